#include "streamingpanes/obsdropdownselectbutton.h"

#include "common/interfacelanguage.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

OBSDropDownSelectButton::OBSDropDownSelectButton(QWidget *parent)
    : QPushButton(parent), m_menu(new QMenu), m_selectedIcon(QStringLiteral(":/images/selected.png"))
{
    setStyleSheet(QStringLiteral(
        "QPushButton {    background-color: rgb(61, 61, 61);   background-image: url(:/images/arrow_down_icon.png);   "
        "background-origin: content;   background-position: %1;   background-repeat: no-repeat;   border: 1px "
        "solid rgb(122, 122, 122);   padding-right: 4px;   padding-left: 2px;   text-align: left;   font-size: "
        "12px;   color: rgb(255, 255, 255);}QPushButton:hover { background-color: rgb(71, 71, 71); }")
                      .arg(InterfaceLanguage::trailingSide()));
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }QMenu::spearator { height: 2px; }QMenu::item { "
        "color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 3px 3px 3px 3px; "
        "}QMenu::item:selected { background-color: rgb(0, 120, 255); }"));
}

OBSDropDownSelectButton::~OBSDropDownSelectButton()
{
    m_menu->clear();
    delete m_menu;
}

void OBSDropDownSelectButton::insertOBSOperation(const QString &name) { m_operations.append(name); }

void OBSDropDownSelectButton::insertOBSOperation(const QList<QString> &names) { m_operations.append(names); }

void OBSDropDownSelectButton::removeOBSOperation(const QString &name)
{
    if (name.isEmpty())
        return;
    m_operations.removeOne(name);
    if (text() == name)
        setText(m_operations.isEmpty() ? QString() : m_operations.first());
}

void OBSDropDownSelectButton::clearOBSOperation() { m_operations.clear(); }

void OBSDropDownSelectButton::mousePressEvent(QMouseEvent *event)
{
    // No pressed look and no clicked(): the menu opens on release.
    if (event->button() == Qt::LeftButton && m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void OBSDropDownSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_operations.isEmpty()) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    m_currentText = text();
    refreshMenuBar();
}

void OBSDropDownSelectButton::refreshMenuBar()
{
    m_menu->clear();
    QList<QAction *> actions;
    for (const QString &name : std::as_const(m_operations))
        actions.append(m_menu->addAction(name));
    if (!m_currentText.isEmpty()) {
        for (QAction *action : std::as_const(actions)) {
            if (action->text() == m_currentText) {
                action->setIcon(m_selectedIcon);
                m_menu->setDefaultAction(action);
                break;
            }
        }
    } else if (!actions.isEmpty()) {
        m_menu->setDefaultAction(actions.first());
    }
    m_menu->adjustSize();
    QAction *picked = m_menu->exec(mapToGlobal(QPoint(0, 0)) + QPoint(0, height()));
    if (picked && picked->text() != m_currentText) {
        m_currentText = picked->text();
        emit selectChange(m_currentText);
    }
    setText(m_currentText);
}
