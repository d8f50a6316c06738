#include "inspector/kxtextedit.h"

#include "common/languageutilities.h"
#include "kxlibrary/custommessagebox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>

namespace {

bool isEditingKey(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab: case Qt::Key_Backspace: case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Pause:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta:
    case Qt::Key_Alt: case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock: case Qt::Key_Menu:
        return true;
    case Qt::Key_A:
    case Qt::Key_C:
        return event->modifiers() == Qt::ControlModifier; // select all, copy
    default:
        return false;
    }
}

bool isHexDigit(const QString &text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

void showFormatError()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    CustomMessageBox::showError(texts, nullptr, texts->getTranslation(QStringLiteral("Error"), QStringLiteral("错误")),
                                texts->getTranslation(QStringLiteral("PleaseEnterCorrectFormat"),
                                                      QStringLiteral("请输入正确的格式 0-9 a-f A-F 例如01 0a 0F")),
                                QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace

QString KXTextEdit::hexPairsOf(const QString &text)
{
    static const QRegularExpression pairs(QStringLiteral("^\\s*[0-9a-fA-F]{2}(\\s+[0-9a-fA-F]{2})*\\s*$"));
    if (!pairs.match(text).hasMatch())
        return QString();
    return text.simplified();
}

bool KXTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    if (m_formatting != Hex)
        return QTextEdit::canInsertFromMimeData(source);
    return source->hasText();
}

void KXTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (m_formatting != Hex) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Pasted or dropped text passes no key filter: only whole hexadecimal pairs go in.
    const QString pairs = hexPairsOf(source->text());
    if (pairs.isEmpty()) {
        showFormatError();
        return;
    }
    const QString before = toPlainText().left(textCursor().selectionStart());
    const bool needsSpace = !before.isEmpty() && !before.endsWith(QLatin1Char(' '));
    insertPlainText(needsSpace ? QLatin1Char(' ') + pairs : pairs);
}

KXTextEdit::KXTextEdit(QWidget *parent) : QTextEdit(parent) {}

void KXTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (isEditingKey(event)) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier)
        return; // pasting would bypass the format
    if (!isHexDigit(event->text())) {
        event->ignore();
        showFormatError();
        return;
    }
    const QString text = toPlainText();
    const int n = text.size();
    if (n == 2 || (n >= 3 && text.at(n - 2) != QLatin1Char(' ')))
        insertPlainText(QStringLiteral(" "));
    insertPlainText(event->text());
    event->accept();
}
