// The title row: the title of the shown key (or selected sub-action) and its style. The
// key stores everything and tells its plug-in; the panel only redraws afterwards.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "appearance/fontstylewidget.h"
#include "common/languageutilities.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "keys/kxactioncanvaslabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

void KXPropertyInspectorWidget::createTitleRow()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    d->m_titleRow = new QWidget(d->m_content);
    d->m_titleRow->setObjectName(QStringLiteral("titleRow"));
    auto *label = new QLabel(texts->getTranslation(QStringLiteral("Title_"), QStringLiteral("标题：")), d->m_titleRow);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedSize(80, 24);
    d->m_titleEdit = new QTextEdit(d->m_titleRow);
    d->m_titleEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->m_titleEdit->setFixedHeight(24);
    d->m_titleEdit->setAcceptRichText(false);
    // Tab moves on to the next control, as in every other form; Return still breaks the line.
    d->m_titleEdit->setTabChangesFocus(true);
    d->m_titleStyleButton = new QPushButton(d->m_titleRow);
    d->m_titleStyleButton->setObjectName(QStringLiteral("titleStyleButton"));
    d->m_titleStyleButton->setIcon(QIcon(QStringLiteral(":/images/title_icon.png")));
    d->m_titleStyleButton->setToolTip(texts->getTranslation(QStringLiteral("ChangeTitleStyle"), QStringLiteral("修改标题样式")));
    auto *row = new QHBoxLayout(d->m_titleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(d->m_titleEdit, 1);
    row->addWidget(d->m_titleStyleButton);
    connect(d->m_titleEdit, &QTextEdit::textChanged, this, [this] {
        if (!d->m_filling)
            titleChanged();
    });
    connect(d->m_titleStyleButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::showTitleStyleDialog);
}

// The title style popup is made when first opened (or asked for), not with the inspector.
FontStyleWidget *KXPropertyInspectorWidget::titleStylePopup() const
{
    ensureBody();
    if (!d->m_titleStylePopup) {
        auto *self = const_cast<KXPropertyInspectorWidget *>(this);
        d->m_titleStylePopup = new FontStyleWidget(self);
        d->m_titleStylePopup->hide();
        connect(d->m_titleStylePopup, &FontStyleWidget::sendChangeTitleStyle, self, &KXPropertyInspectorWidget::changeTitleStyle);
        connect(d->m_titleStylePopup, &FontStyleWidget::sendRestoreDefaultTitleStyle, self,
                &KXPropertyInspectorWidget::restoreDefaultTitleStyle);
    }
    return d->m_titleStylePopup;
}

namespace {

// A title holds text and line breaks only: a pasted tab becomes a blank, a carriage return a
// line break, and any other control character is dropped.
QString cleanTitle(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                continue;
            clean.append(QLatin1Char('\n'));
        } else if (c == QLatin1Char('\t')) {
            clean.append(QLatin1Char(' '));
        } else if (c == QLatin1Char('\n') || c.category() != QChar::Other_Control) {
            clean.append(c);
        }
    }
    return clean;
}

// The popup filled with the key's effective title style of its current state (its own
// values, the device's global style elsewhere).
void fillTitleStylePopup(FontStyleWidget *popup, const KXActionCanvasLabel *key)
{
    const QString alignment = key->getTitleAlignment(-1);
    const int flags = alignment == QLatin1String("bottom") ? 68 : alignment == QLatin1String("top") ? 36 : 132;
    popup->initControlState(key->getShowTitleState(-1) ? Qt::Unchecked : Qt::Checked, flags,
                            key->getTitleFontFramily(-1), key->getTitleFontSize(-1), key->getTitleBoldState(-1),
                            key->getTitleItalicState(-1), key->getTitleUnderlineState(-1), key->getTitleColor(-1));
}

} // namespace

void KXPropertyInspectorWidget::refreshPreviewAfterTitleChange(KXActionCanvasLabel *key)
{
    key->updateThisPixmap();
    key->sendThisPixmap();
    if (inSubActionMode())
        d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(d->m_selectedSubAction));
    else
        d->m_iconLabel->setPixmap(key->pixmap());
}

void KXPropertyInspectorWidget::titleChanged()
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key || (!key->userTitleEnabled() && !inSubActionMode()) || !d->m_titleEdit->isEnabled())
        return;
    const QString typed = d->m_titleEdit->toPlainText();
    const QString text = cleanTitle(typed);
    if (text != typed) {
        // The edit shows what the key stores, the cursor where it was.
        QTextCursor cursor = d->m_titleEdit->textCursor();
        const int position = qMin(cursor.position(), int(text.size()));
        const QSignalBlocker blocker(d->m_titleEdit);
        d->m_titleEdit->setPlainText(text);
        cursor = d->m_titleEdit->textCursor();
        cursor.setPosition(position);
        d->m_titleEdit->setTextCursor(cursor);
    }
    if (text == key->getTitle(-1))
        return;
    key->setTitle(text);
    if (inSubActionMode())
        emit sigMultiActionItemTitleChanged(text, d->m_selectedSubAction);
    refreshPreviewAfterTitleChange(key);
}

void KXPropertyInspectorWidget::showTitleStyleDialog()
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    fillTitleStylePopup(titleStylePopup(), key);
    // Below the button, right-aligned with it, kept on the inspector's screen side.
    const QPoint corner = d->m_titleStyleButton->mapToGlobal(QPoint(d->m_titleStyleButton->width(), d->m_titleStyleButton->height()));
    const QPoint inspector = mapToGlobal(QPoint(0, 0));
    d->m_titleStylePopup->move(qMax(inspector.x(), corner.x() - d->m_titleStylePopup->width()), corner.y());
    d->m_titleStylePopup->show();
}

void KXPropertyInspectorWidget::changeTitleStyle(Qt::CheckState show, int alignment, const QString &family, int size,
                                                 bool bold, bool italic, bool underline, const QColor &color)
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    key->setTitleStyle(show, alignment, family, size, bold, italic, underline, color);
    if (inSubActionMode())
        d->m_iconLabel->setPixmap(key->getMultiActionItemPixmap(d->m_selectedSubAction));
    else
        key->updateThisPixmap();
    key->sendThisPixmap();
}

void KXPropertyInspectorWidget::restoreDefaultTitleStyle()
{
    ensureBody();
    KXActionCanvasLabel *key = shownActionCanvasLabel();
    if (!key)
        return;
    key->deleteTitleStyle();
    if (d->m_titleStylePopup)
        fillTitleStylePopup(d->m_titleStylePopup, key);
    refreshPreviewAfterTitleChange(key);
}
