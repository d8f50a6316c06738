/*
 * Collects the texts that do not fit by walking the widgets below a root and handing each visible
 * one to the check for its class. A check works out the room from the widget's geometry or its
 * style, measures the text in the widget's font, and appends a line made by describe to the shared
 * list when the need is larger. An empty list means that no check found a cut text. The
 * measurements read the current geometry, so the window must be shown and laid out first.
 */
#pragma once

// Whether the texts of a window are shown whole: every visible label, button, check box,
// radio button, combo box, tab and table heading whose text the place it has cannot hold
// (laid out as the widget lays it out: wrapped where it wraps, rich text as rich text, in the
// room its style sheet leaves). What the window shows of one is named with what it needs.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace TextFits {

// Builds one line for each finding, such as: QPushButton ok "Save" needs 60 px, has 52. A line
// break in the text is written as \n to keep it on that line.
inline QString describe(const QWidget *widget, const QString &text, int needed, int has)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char(' ') + widget->objectName();
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(name, QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")))
        .arg(needed)
        .arg(has);
}

// A mnemonic's "&" takes no room.
inline QString shownText(QString text)
{
    // "&&" stands for a real ampersand, so it is parked as \x01 while the single ones go: "Save &&
    // &Quit" becomes "Save & Quit". Removing every "&" at once would lose the visible one.
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

inline void checkLabel(const QLabel *label, QStringList &cut)
{
    const QString text = label->text();
    // A label that holds a pixmap shows that instead of text.
    if (text.trimmed().isEmpty() || !label->pixmap().isNull())
        return;
    // contentsRect() does not take off the label's own margin: 100 px with a margin of 4 leave 92.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // AutoText is settled by the same guess QLabel makes, so that markup is not measured as
    // visible characters.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize needed;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // QTextDocument's default margin would be added to the need on every side.
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (label->wordWrap())
            document.setTextWidth(room.width());
        // With wrapping, idealWidth() tells what the lines really use, which exceeds the room when
        // a word cannot be broken. Rounding up makes 100.2 need 101.
        needed = QSize(int(std::ceil(label->wordWrap() ? document.idealWidth() : document.size().width())),
                       int(std::ceil(document.size().height())));
    } else {
        const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
        // Without wrapping the rectangle is wide enough to set no limit, so lines end only at the
        // text's own line breaks.
        needed = label->fontMetrics().boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000), flags, text).size();
    }
    // Height is compared only when the width fits, so a label is reported at most once.
    if (needed.width() > room.width())
        cut << describe(label, text, needed.width(), room.width());
    else if (needed.height() > room.height())
        cut << describe(label, text, needed.height(), room.height()) + QStringLiteral(" (height)");
}

inline void checkButton(const QAbstractButton *button, QStringList &cut)
{
    const QString text = shownText(button->text());
    if (text.trimmed().isEmpty())
        return;
    QStyleOptionButton option;
    // Fills in the state, font metrics and rectangle from which the style computes the contents
    // rectangle below.
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        // A tool button showing its text asks the style for the room the text needs.
        if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly && tool->width() < tool->sizeHint().width())
            cut << describe(button, text, tool->sizeHint().width(), tool->width());
        // Ends here whether or not it was reported: a tool button is judged by its whole width
        // against its size hint, not by a contents rectangle.
        return;
    } else if (!qobject_cast<const QPushButton *>(button)) {
        // Other button classes are left unchecked, as none of the three contents rectangles is
        // known to apply to them.
        return;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    // What the glyphs cover: a lone "+" draws narrower than it advances.
    int needed = 0;
    // The widest line decides: lines of 40 and 55 px need 55.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QFontMetrics metrics = button->fontMetrics();
        needed = std::max(needed, std::min(metrics.horizontalAdvance(line), metrics.tightBoundingRect(line).width()));
    }
    // The icon shares the contents rectangle with the text: a 16 px icon beside 50 px of text
    // needs 70.
    if (!button->icon().isNull() && contents == QStyle::SE_PushButtonContents)
        needed += button->iconSize().width() + 4;
    if (needed > room.width())
        cut << describe(button, text, needed, room.width());
}

inline void checkComboBox(const QComboBox *combo, QStringList &cut)
{
    const QString text = combo->currentText();
    // An editable box shows its text in a line edit, which scrolls.
    if (text.trimmed().isEmpty() || combo->isEditable())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.currentText = text;
    option.currentIcon = combo->itemIcon(combo->currentIndex());
    option.iconSize = combo->iconSize();
    // The edit field leaves out the arrow, so the arrow's width is not counted as room for the
    // text.
    const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int needed = combo->fontMetrics().horizontalAdvance(text);
    // The icon is drawn inside that same field and takes its share of it.
    if (!option.currentIcon.isNull())
        needed += option.iconSize.width() + 4;
    if (needed > room.width())
        cut << describe(combo, text, needed, room.width());
}

inline void checkTabBar(const QTabBar *tabs, QStringList &cut)
{
    for (int i = 0; i < tabs->count(); ++i) {
        const QString text = shownText(tabs->tabText(i));
        if (text.isEmpty() || !tabs->isTabVisible(i))
            continue;
        // The room the style leaves the text inside its tab; a longer text is shortened.
        QStyleOptionTab option;
        option.initFrom(tabs);
        option.shape = tabs->shape();
        option.text = tabs->tabText(i);
        option.icon = tabs->tabIcon(i);
        option.iconSize = tabs->iconSize();
        // Must follow initFrom, which sets the rectangle of the whole bar; with that one, each tab
        // would seem to have the room of all.
        option.rect = tabs->tabRect(i);
        const QRect room = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
        const int needed = tabs->fontMetrics().horizontalAdvance(text);
        if (needed > room.width())
            cut << describe(tabs, text, needed, room.width());
    }
}

inline void checkHeader(const QHeaderView *header, QStringList &cut)
{
    // Row headings are not checked, and without a model there is no text to ask for.
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    QFont font = header->font();
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        // headerData, isSectionHidden and sectionSize all take the logical index, so text and
        // width still belong together after the user has moved a column.
        const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        // The heading's own room: the section less the style's margins for it.
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // The margin counts on both sides: 60 px of text with a margin of 4 need 68.
        const int needed = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
        if (needed > header->sectionSize(i))
            cut << describe(header, text, needed, header->sectionSize(i));
    }
}

// The texts of the visible widgets of root (root included) that are not shown whole.
inline QStringList cutTexts(const QWidget *root)
{
    QStringList cut;
    // findChildren searches all levels but leaves out root itself, so root is put in first.
    QList<const QWidget *> widgets{root};
    for (const QWidget *child : root->findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *widget : widgets) {
        // isVisible() is false as well when an ancestor is hidden, which leaves out the pages
        // behind the current tab.
        if (!widget->isVisible() || widget->window()->isHidden() || widget->width() <= 0)
            continue;
        // Classes without a branch are passed over; the tab bar or header inside a larger widget
        // comes up as an entry of its own.
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            checkLabel(label, cut);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            checkButton(button, cut);
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            checkComboBox(combo, cut);
        else if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
            checkTabBar(tabs, cut);
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget))
            checkHeader(header, cut);
    }
    return cut;
}

} // namespace TextFits
