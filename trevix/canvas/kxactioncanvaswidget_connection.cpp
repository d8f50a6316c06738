// A view's device became ready for writing or lost its connection: scene re-selection of
// keyboards, the first full refresh, animations, and the plug-ins' connection events.
#include "canvas/kxactioncanvaswidget_p.h"

#include "devicecontrol/devicecontroller.h"

#include "devicemodels/drivers/familytraits.h"
#include "deviceview/deviceinterfacesmanage.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginserver/kxpluginserver.h"
#include "model/profiledata.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

bool isKeyboard(const QString &modelKey)
{
    return FamilyTraits::isKeyboard(modelKey);
}

QList<KXActionCanvasLabel *> labelsOf(KXDeviceDisplayWidget *view)
{
    QList<KXActionCanvasLabel *> keys;
    if (!view)
        return keys;
    for (DeviceViewKey *key : view->deviceViewKeys()) {
        if (auto *label = dynamic_cast<KXActionCanvasLabel *>(key))
            keys.append(label);
    }
    return keys;
}

} // namespace

DeviceController *KXActionCanvasWidget::firstKeyboardDevice() const { return d->m_firstKeyboardDevice.data(); }

void KXActionCanvasWidget::onUsbDeviceConnected(const QPointer<DeviceController> &device)
{
    if (!device)
        return;
    KXDeviceDisplayWidget *view = viewOfController(device.data());
    // The device's input reaches the canvas from its controller from now on.
    if (view)
        listenToController(device.data(), view);
    const QString model = device->modelKey();
    if (!isKeyboard(model)) {
        emit sigDeviceConnected(device.data());
        finishConnect(device);
        return;
    }
    if (!d->m_firstKeyboardDevice)
        d->m_firstKeyboardDevice = device.data();
    // The keyboard's web page notice (keyBoardDeviceConnect to the socket bound to this
    // view) comes with the keyboard web pages.
    usbConnected = true;
    if (view)
        view->updateVarnokproWebMode(ProfileInformation());
    emit sigDeviceConnected(device.data());
    // The keyboard needs a moment before its scene is selected again: a single-shot timer,
    // so the GUI thread and other devices' key events go on meanwhile.
    QTimer::singleShot(d->m_keyboardConnectDelayMs, this, [this, device] {
        if (device)
            continueKeyboardConnect(device);
    });
}

void KXActionCanvasWidget::continueKeyboardConnect(const QPointer<DeviceController> &device)
{
    QAbstractButton *button = d->m_sceneBar ? d->m_sceneBar->getCurrentClickedButton() : nullptr;
    const int position = button && d->m_sceneBar ? d->m_sceneBar->buttonPosition(button) : -1;
    if (position == 0)
        usbConnected = false;
    if (button && position >= 0) {
        button->click();
        refreshDisplay(device.data());
    }
    finishConnect(device);
}

void KXActionCanvasWidget::finishConnect(const QPointer<DeviceController> &device)
{
    if (!device)
        return;
    KXDeviceDisplayWidget *view = viewOfController(device.data());
    const QString model = device->modelKey();
    // The scene's recorded background comes back with the device.
    if (view)
        view->UpdateBackground();

    if (isDeferredRefreshModel(model)) {
        if (view) {
            view->instructModeAfterConnected(-1); // the key pad's stored display mode
            QPointer<KXDeviceDisplayWidget> guarded = view;
            QTimer::singleShot(kListNRefreshDelayMs, view, [guarded] {
                if (guarded)
                    guarded->refreshDisplay();
            });
        }
    } else {
        refreshDisplay(device.data());
    }

    if (view && view->helpButton())
        view->helpButton()->hide(); // the device is usable
    for (KXActionCanvasLabel *key : labelsOf(view))
        static_cast<DeviceViewSceneKey &>(*key).tryToStartMotionGraphMovie();

    QString serial = device->serialNumber();
    if (serial.isEmpty() && view)
        serial = view->getCurrentDeviceSerialNumber();
    d->m_announcedDevices.insert(device.data());
    if (KXPluginServer::hasInstance())
        KXPluginServer::instance()->deviceDidConnect(model, KXCoreConfiguration::getDeviceInfoName(model), serial);
    if (view) {
        // A big-screen pad's plug-in background comes back, and its calibration when due
        // (first connection or new firmware).
        view->performActionOneInteractiveBackgroundLabel();
        view->checkGrelpCalibrationDialog(false, nullptr);
    }
    emit sigDeviceReady(device.data());
}

void KXActionCanvasWidget::onUsbDeviceDisconnected(const QPointer<DeviceController> &device)
{
    KXDeviceDisplayWidget *view = viewOfController(device.data());
    releaseHeldKeys(view);
    for (KXActionCanvasLabel *key : labelsOf(view))
        static_cast<DeviceViewSceneKey &>(*key).tryToStopMotionGraphMovie();
    if (view)
        view->closeGrelpCalibrationDialog();
    if (device && d->m_interfaces && d->m_interfaces->isSupportDevices(device->productId(), device->vendorId())) {
        d->m_interfaces->DeleteDeviceInterfaces(device->productId(), device->vendorId(), device->serialNumber(),
                                             device->modelKey(), view);
    }
    d->m_announcedDevices.remove(device.data());
    emit sigDeviceDisconnected(device.data());
    if (device && KXPluginServer::hasInstance())
        KXPluginServer::instance()->deviceDidDisconnect(device->modelKey(), device->serialNumber());
}
