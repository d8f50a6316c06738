/*
 * Builds a page of six keys around a device picture, with a marker beside each key. The
 * constructor sets the dial-pad model on the view's controller, creates keys and markers in one
 * index order, then places them through layoutFor. Each key is held both in the page's own list
 * and in the view's list. Private plugin signals from a key show or hide the marker at the same
 * index, while setAllActionBtnisShow touches the keys alone. setCurrentDevice applies the same
 * model to the view and to the controller it has at that moment.
 */
#include "devicepanels/orvohadrixdialpodwidget.h"

#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicepanels/hadrixactionringactioncanvaslabel.h"
#include "devicepanels/hadrixsettingsedlabel.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/deviceviewkey.h"
#include "devicecontrol/devicecontroller.h"

#include <QLabel>

// Keys 0 to 2 stand left of the picture and 3 to 5 right of it; the markers are offset from their
// keys. With the base page's picture at (110, 25) and side 350, key 0 is at x = 110 - 165 / 2 = 28
// and key 2 at y = 25 + 350 - 55 - 2 = 318.
OrvoHadrixDialpodWidget::Layout OrvoHadrixDialpodWidget::layoutFor(QPoint pictureAt, int pictureSize)
{
    const int key = kKeySize;
    const int marker = kMarkerSize;
    const int px = pictureAt.x();
    const int py = pictureAt.y();
    Layout l;
    l.keys[0] = {px - (3 * key) / 2, py};
    l.keys[1] = {l.keys[0].x(), l.keys[0].y() + key + 2};
    l.keys[2] = {l.keys[0].x(), py + pictureSize - key - 2};
    // For the same picture x is 110 + 350 + 55 = 515, so a 55 wide key ends exactly at the page's
    // right edge of 570; a larger key or picture would be cut off.
    l.keys[3] = {px + pictureSize + key, py + 10};
    l.keys[4] = {l.keys[3].x(), py + pictureSize / 2};
    l.keys[5] = {l.keys[3].x(), l.keys[2].y()};
    l.markers[0] = {l.keys[0].x() + key + 4, l.keys[0].y() + key - marker};
    l.markers[1] = {l.keys[1].x() + key + 10, l.keys[1].y() + key / 2};
    l.markers[2] = {l.markers[1].x(), l.keys[2].y() + key / 2 - 5};
    l.markers[3] = {l.keys[3].x() - marker - 15, l.keys[3].y() + key / 2 - 5};
    l.markers[4] = {l.keys[4].x() - marker - 10, l.keys[4].y() + key / 2};
    l.markers[5] = {l.markers[3].x(), l.markers[2].y()};
    return l;
}

OrvoHadrixDialpodWidget::OrvoHadrixDialpodWidget(QList<KXActionCanvasLabel *> &viewKeys, KXDeviceDisplayWidget *view,
                                                 QWidget *parent)
    : OrvoHadrixParent(viewKeys, QStringLiteral(":/images/HadrixDevices/Hadrix_Dialpod_Device.png"), view, parent)
{
    const QString model = DeviceModelRecords::dialPadKey();
    DeviceController *controller = view ? view->currentController() : nullptr;
    // Without a view or a controller the page keeps its picture but gets no keys or markers, so
    // both lists stay empty.
    if (!controller) {
        hide();
        return;
    }
    controller->setModelKey(model);
    // The keys bind to the view's own controller (null when the current one is shared from elsewhere).
    DeviceController *own = view->currentControllerShared().data();
    for (int i = 0; i < kKeyCount; ++i) {
        auto *key = new HadrixActionRingActionCanvasLabel(own, this);
        key->setIsRingSlot(false);
        key->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
        key->setLocation(Utilities::mapToDeviceLocation(model, i));
        // Where the scene keeps the key's action, as for the keys a view makes itself: the
        // start loads the stored action back from there.
        const QPoint cell = Utilities::getCoordinatesByLocation(model, key->getLocation());
        // A negative column or row is not a usable cell, so such a key keeps its default scene
        // coordinates. Column 2, row 1 is stored as "2,1".
        if (cell.x() >= 0 && cell.y() >= 0) {
            auto &sceneKey = static_cast<DeviceViewSceneKey &>(*key);
            sceneKey.setColumn(cell.x());
            sceneKey.setRow(cell.y());
            sceneKey.setProfileStorageCoordinates(QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y()));
        }
        key->setFixedSize(kKeySize, kKeySize);
        // The view sees the key's events before the key does.
        key->installEventFilter(view);
        key->setController((i == 3 || i == 4) ? QStringLiteral("Knob") : QStringLiteral("Keypad"));
        m_viewKeys.append(key);
        m_keys.append(key);
        auto *marker = new HadrixSettingsedLabel(QStringLiteral(":/images/HadrixDevices/Hadrix_actionBtn_Settingsed.png"),
                                                 this);
        m_markers.append(marker);
        // An explicit hide keeps the marker from appearing together with its parent page; it waits
        // for its key's signal.
        marker->hide();
        // The marker is looked up when the signal arrives, by the key's index, so m_keys and
        // m_markers must stay in step.
        connect(key, &KXActionCanvasLabel::sigWillAppearForPrivatePluginAction, this, [this, key] {
            if (HadrixSettingsedLabel *m = findSettingsedForAction(key))
                m->show();
        });
        connect(key, &KXActionCanvasLabel::sigWillDisappearForPrivatePluginAction, this, [this, key] {
            if (HadrixSettingsedLabel *m = findSettingsedForAction(key))
                m->hide();
        });
        connect(key, &KXActionCanvasLabel::doubleClickedActionRingAction, view,
                &KXDeviceDisplayWidget::displayActionWidget);
    }
    const Layout layout = layoutFor(m_background->pos(), m_background->width());
    for (int i = 0; i < kKeyCount; ++i)
        m_keys.at(i)->move(layout.keys[i]);
    for (int i = 0; i < kKeyCount; ++i)
        m_markers.at(i)->move(layout.markers[i]);
    hide();
}

void OrvoHadrixDialpodWidget::setAllActionBtnisShow(bool show)
{
    // The keys come up while the pointer is over the page or a drag is over the pad; the
    // markers keep their own state.
    for (KXActionCanvasLabel *key : std::as_const(m_keys))
        key->setVisible(show);
}

void OrvoHadrixDialpodWidget::setCurrentDevice()
{
    if (!m_view)
        return;
    DeviceController *controller = m_view->currentController();
    if (!controller)
        return;
    const QString model = DeviceModelRecords::dialPadKey();
    m_view->setCurrentDeviceUUID(model);
    controller->setModelKey(model);
}
