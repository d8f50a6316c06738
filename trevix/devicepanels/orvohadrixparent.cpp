/*
 * Supplies what the dial pages share: a fixed page with a centred picture, key lookups and hover
 * handling. Entering the page shows its keys through the virtual setAllActionBtnisShow, and
 * leaving hides them unless a popup is open or a key is selected. Derived pages fill m_keys and
 * m_markers in the same order, since a marker is found by its key's index.
 */
#include "devicepanels/orvohadrixparent.h"

#include "devicepanels/hadrixsettingsedlabel.h"
#include "keys/kxactioncanvaslabel.h"

#include <QApplication>
#include <QLabel>

OrvoHadrixParent::OrvoHadrixParent(QList<KXActionCanvasLabel *> &viewKeys, const QString &picturePath,
                                   KXDeviceDisplayWidget *view, QWidget *parent)
    : QWidget(parent), m_view(view), m_viewKeys(viewKeys)
{
    setFixedSize(570, 400);
    m_background = new QLabel(this);
    m_background->setPixmap(QPixmap(picturePath));
    m_background->setScaledContents(true);
    m_background->setFixedSize(350, 350);
    // Centres the picture at (110, 25): (570 - 350) / 2 and (400 - 350) / 2.
    m_background->move((width() - m_background->width()) / 2, (height() - m_background->height()) / 2);
}

void OrvoHadrixParent::setAllActionBtnisShow(bool)
{
}

HadrixSettingsedLabel *OrvoHadrixParent::findSettingsedForAction(const KXActionCanvasLabel *key) const
{
    if (!key)
        return nullptr;
    const int index = m_keys.indexOf(const_cast<KXActionCanvasLabel *>(key));
    // A key from another page gives index -1 and so no marker.
    if (index < 0 || index >= m_markers.size())
        return nullptr;
    return m_markers.at(index);
}

KXActionCanvasLabel *OrvoHadrixParent::RActionCanvasLabelForActionList(int location) const
{
    // Searches the view's whole list, not just this page's keys; the first key with the location
    // wins.
    for (KXActionCanvasLabel *key : m_viewKeys) {
        if (key && key->getLocation() == location)
            return key;
    }
    return nullptr;
}

void OrvoHadrixParent::RealseBtnClicked()
{
    for (KXActionCanvasLabel *key : std::as_const(m_keys))
        static_cast<DeviceViewSceneKey &>(*key).changeToReleaseStyles();
}

void OrvoHadrixParent::enterEvent(QEnterEvent *event)
{
    setAllActionBtnisShow(true);
    QWidget::enterEvent(event);
}

void OrvoHadrixParent::leaveEvent(QEvent *event)
{
    // A context menu over the page keeps the keys as they are.
    if (QApplication::activePopupWidget())
        return;
    // One selected key is enough to keep all the page's keys visible.
    bool selected = false;
    for (KXActionCanvasLabel *key : std::as_const(m_keys))
        selected = selected || key->isOnClickStyles();
    if (!selected)
        setAllActionBtnisShow(false);
    QWidget::leaveEvent(event);
}
