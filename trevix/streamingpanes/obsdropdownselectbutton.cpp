/*
 * Shows one name on a button and lets the user replace it from a popup list that is built anew for
 * each opening. A left release copies the shown text into m_currentText, which the popup then uses
 * to mark its entry and to restore the text when it goes away. A pick updates m_currentText first
 * and reports through selectChange only when the name differs.
 */
#include "streamingpanes/obsdropdownselectbutton.h"

#include "common/interfacelanguage.h"
#include "common/languageutilities.h"
#include "controls/searchablelistpopup.h"

#include <QListWidget>
#include <QMouseEvent>

namespace {

QString buttonStyle(const char *textColour)
{
    // %1 is the text colour and %2 the arrow's side, read from InterfaceLanguage each time the
    // style sheet is built.
    return QStringLiteral(
               "QPushButton {    background-color: rgb(61, 61, 61);   background-image: url(:/images/arrow_down_icon.png);   "
               "background-origin: content;   background-position: %2;   background-repeat: no-repeat;   border: 1px "
               "solid rgb(122, 122, 122);   padding-right: 4px;   padding-left: 2px;   text-align: left;   font-size: "
               "12px;   color: %1;}QPushButton:hover { background-color: rgb(71, 71, 71); }")
        .arg(QLatin1String(textColour), InterfaceLanguage::trailingSide());
}

} // namespace

OBSDropDownSelectButton::OBSDropDownSelectButton(QWidget *parent)
    : QPushButton(parent), m_selectedIcon(QStringLiteral(":/images/selected.png"))
{
    setStyleSheet(buttonStyle("rgb(255, 255, 255)"));
}

void OBSDropDownSelectButton::setPickMissing(const QString &why)
{
    // The same reason again leaves the style sheet alone, so callers can repeat the check freely.
    if (why == m_missingWhy)
        return;
    m_missingWhy = why;
    setStyleSheet(buttonStyle(why.isEmpty() ? "rgb(255, 255, 255)" : "rgb(255, 170, 60)"));
    setToolTip(why);
}

OBSDropDownSelectButton::~OBSDropDownSelectButton()
{
    // The popup's destroyed signal runs a lambda that reads m_currentText. Disconnecting and
    // deleting it here keeps that lambda from running once the members are gone.
    if (m_popup) {
        m_popup->disconnect(this);
        delete m_popup;
    }
}

void OBSDropDownSelectButton::insertOBSOperation(const QString &name) { m_operations.append(name); }

void OBSDropDownSelectButton::insertOBSOperation(const QList<QString> &names) { m_operations.append(names); }

void OBSDropDownSelectButton::removeOBSOperation(const QString &name)
{
    if (name.isEmpty())
        return;
    // Only the first of equal names goes. With A and B listed and A shown, removing A shows B; no
    // selectChange is emitted for that.
    m_operations.removeOne(name);
    if (text() == name)
        setText(m_operations.isEmpty() ? QString() : m_operations.first());
}

void OBSDropDownSelectButton::clearOBSOperation() { m_operations.clear(); }

void OBSDropDownSelectButton::mousePressEvent(QMouseEvent *)
{
    // No pressed look and no clicked(): the list opens on release, at least as wide as the button.
}

void OBSDropDownSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_operations.isEmpty()) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    // Callers may have changed the text with setText since the last opening; without this copy,
    // closing the list would put the older name back.
    m_currentText = text();
    refreshMenuBar();
}

void OBSDropDownSelectButton::refreshMenuBar()
{
    delete m_popup;
    // The entries in the list's order; the shown name, when listed, is marked (its first
    // entry) and current, else the first entry is current without a mark.
    const auto fill = [this](QListWidget *list, const QString &keyword) {
        bool marked = false;
        for (const QString &name : std::as_const(m_operations)) {
            if (!keyword.isEmpty() && !name.contains(keyword, Qt::CaseInsensitive))
                continue;
            auto *item = new QListWidgetItem(name, list);
            if (!marked && !m_currentText.isEmpty() && name == m_currentText) {
                item->setIcon(m_selectedIcon);
                list->setCurrentItem(item);
                marked = true;
            }
        }
    };
    m_popup = new SearchableListPopup(LanguageUtilities::text("Search", "搜索"), fill, this);
    connect(m_popup, &SearchableListPopup::sigPicked, this, [this](QListWidgetItem *item) { onPicked(item->text()); });
    // A dismissed list keeps the text as it was.
    connect(m_popup, &QObject::destroyed, this, [this] { setText(m_currentText); });
    m_popup->showUnder(this);
}

// Picking the name already shown clears the missing mark but emits nothing. While selectChange is
// being emitted, text() can still give the old name, so receivers should use the argument.
void OBSDropDownSelectButton::onPicked(const QString &name)
{
    // What the list offers is there.
    setPickMissing(QString());
    if (name != m_currentText) {
        m_currentText = name;
        emit selectChange(m_currentText);
    }
    setText(m_currentText);
}
