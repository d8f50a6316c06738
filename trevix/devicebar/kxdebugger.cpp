#include "devicebar/kxdebugger.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "common/languageutilities.h"

namespace {
constexpr int kMaxBlocks = 1000;
constexpr int kStampLength = 23; // "yyyy.MM.dd hh:mm:ss.zzz"
} // namespace

KXDebugger::KXDebugger(QWidget *parent) : QMainWindow(parent)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    m_text = new QTextEdit(this);
    m_text->document()->setMaximumBlockCount(kMaxBlocks);
    m_text->setContextMenuPolicy(Qt::NoContextMenu);
    setCentralWidget(m_text);
    setWindowTitle(LanguageUtilities::text("DebuggerTitle", QStringLiteral("Debugger")));
    setMinimumSize(800, 400);
    setStyleSheet(QStringLiteral("QMainWindow { background-color: rgb(255, 255, 255); }QTextEdit { color: rgb(0, 0, 0); }"));
}

void KXDebugger::onPrintLog(const QString &message)
{
    if (m_hidden)
        return;
    const QString line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz")) + QLatin1Char(' ') + message;
    // As plain text: a line that looks like markup is shown as it came, never rendered.
    QTextCursor cursor(m_text->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_text->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line);
    m_text->ensureCursorVisible();
}

QStringList KXDebugger::lines() const
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
    QStringList result;
    if (m_text->document()->isEmpty())
        return result;
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // The later lines of a message with line breaks carry no stamp of their own.
        result << (stamp.match(text).hasMatch() ? text.mid(kStampLength + 1) : text);
    }
    return result;
}

void KXDebugger::closeEvent(QCloseEvent *event)
{
    m_hidden = true;
    QMainWindow::closeEvent(event);
}

void KXDebugger::showEvent(QShowEvent *event)
{
    m_hidden = false;
    QMainWindow::showEvent(event);
}

void KXDebugger::hideEvent(QHideEvent *event)
{
    m_hidden = true;
    QMainWindow::hideEvent(event);
}
