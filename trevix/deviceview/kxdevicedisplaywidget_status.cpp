// KXDeviceDisplayWidget: wireless link and keyboard status reports, Tolvane strip frames.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/tolvanestripframe.h"
#include "edition/kxcoreconfiguration.h"

#include <QJsonObject>

namespace {

// Follows the wireless link, takes over the keyboard's reported configuration and sends Tolvane
// strip pictures. The last link status is remembered per device, so that repeated "connected"
// reports do not set the keyboard up again. Configuration values are copied into the view's state
// and announced by signal. Strip pictures are encoded into parts and numbered by one shared
// counter.
constexpr int kConnected = 1;
const QString kWirelessDisconnected = QStringLiteral("无线设备断开连接");

// One counter for every Tolvane strip picture of the program, as the device expects.
qint8 nextStripFrameCounter()
{
    static quint8 counter = 0;
    // Counts as unsigned, so it wraps cleanly from 255 to 0, and the first picture gets 1. A count
    // of 128 leaves here as -128, which the caller's quint8 cast turns back into 128.
    return qint8(++counter);
}

} // namespace

void KXDeviceDisplayWidget::onNearLinkConnectStatus(DeviceController *device, int status)
{
    if (!device)
        return;
    const QPointer<DeviceController> guarded(device);
    emit sigVarnokProChangeControl(guarded);
    // Asking the receiver for its link (notifyNearLinkConnected) is answered with the
    // status again: only a change to "connected" sets the keyboard up, once.
    const int previous = d->m_nearLinkStatus.value(device, -1);
    // Stored before anything is sent, so that an answer to the request below already finds the new
    // status. The reports 1, 1, 0, 1 cause two set-ups and one disconnect notice. A device not
    // seen before counts as -1.
    d->m_nearLinkStatus.insert(device, status);
    if (status != kConnected) {
        emit sigDeviceDisconnectNotification(guarded, kWirelessDisconnected);
        return;
    }
    if (previous == kConnected)
        return;
    device->requestLinkState();
    device->setBrightness(Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                         device->modelKey(), device->serialNumber()),
                          true);
    if (DeviceModelRecords::of(d->m_modelKey).asksInformationWithBrightness())
        device->requestKeyboardInformation();
    // The key pictures are left alone while the keyboard is in web mode.
    if (!d->m_keyboardWebMode)
        refreshDisplay();
}

void KXDeviceDisplayWidget::applyKeyboardConfiguration(const QJsonObject &status)
{
    // A missing object or field reads as 0, so a report without led_info sets brightness, mode and
    // speed to 0.
    const QJsonObject led = status.value(QLatin1String("led_info")).toObject();
    d->m_ledBrightness = led.value(QLatin1String("brightness")).toInt();
    d->m_ledMode = led.value(QLatin1String("mode")).toInt();
    d->m_ledSpeed = led.value(QLatin1String("speed")).toInt();
    d->m_keycapStyle = status.value(QLatin1String("style")).toInt();
    Utilities::saveSkinCap(d->m_keycapStyle);
    emit sigUpdateKeycapSkinWidget();
    const QString os = status.value(QLatin1String("os")).toString();
    // Another or missing system name leaves the current layout as it is.
    if (os == QLatin1String("Mac")) {
        ControlqWincMac(false);
        d->m_windowsLayout = false;
    } else if (os == QLatin1String("Windows")) {
        ControlqWincMac(true);
        d->m_windowsLayout = true;
    }
}

void KXDeviceDisplayWidget::onSendTolvaneStripImage(const QImage &picture)
{
    if (picture.isNull())
        return;
    const QList<QByteArray> parts = TolvaneStripFrame::encodeParts(picture);
    // Taken before the device is tested, so a picture that cannot be sent still uses up a number.
    const qint8 counter = nextStripFrameCounter();
    DeviceController *device = d->m_controller.data();
    if (!device || !device->isOpen())
        return;
    device->setTolvaneStripImage(parts, quint8(counter));
}
