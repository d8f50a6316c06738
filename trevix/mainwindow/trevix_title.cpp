// The window title with the current device's state, and bringing the panes to a device.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceinterfacesmanage.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"

namespace {

QString text(const QString &key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(key, fallback);
}

QString connectedText() { return text(QStringLiteral("DeviceConnected"), QStringLiteral("设备已连接")); }
QString notDetectedText() { return text(QStringLiteral("DeviceNotDetected"), QStringLiteral("未检测到设备！")); }

} // namespace

QString Trevix::productTitle()
{
    QString title = KXCoreConfiguration::getSoftwareName();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // For this edition left(1) is "Q", so the title ends in " - Q3.10.206.1103".
    if (edition == QLatin1String("QUEMO"))
        title += QStringLiteral(" - ") + edition.left(1) + QStringLiteral("3.10.206.1103");
    return title;
}

QString Trevix::titleFor(const QString &stateText) { return productTitle() + QStringLiteral(" - ") + stateText; }

// Device must not be null; both callers in this file test it first.
QString Trevix::deviceStateText(DeviceController *device) const
{
    const QString model = device->modelKey();
    // The on-screen virtual device has no hardware to detect: while it is shown it is there.
    if (DeviceModelRecords::of(model).isVirtualDevice())
        return connectedText();
    // This first answer stands only for models the interface manager doesn't support; for the
    // others each branch below replaces it.
    QString state = device->isOpen() ? connectedText() : notDetectedText();
    DeviceInterfacesManage *interfaces = DeviceInterfacesManage::getInstance();
    if (interfaces && interfaces->isSupportDevices(model)) {
        // No controller under this serial number means not detected, even if the device reports
        // itself open. With a controller, status 1 reads as connected and any other status as not
        // connected.
        if (!interfaces->controllerFromSerialNumber(model, device->serialNumber()))
            state = notDetectedText();
        else if (device->connectStatus() == 1)
            state = connectedText();
        else
            state = text(QStringLiteral("deviceNotConnected"), QStringLiteral("对应设备未连接"));
    }
    return state;
}

void Trevix::updateTitleDisplay(DeviceController *device)
{
    if (device)
        setWindowTitle(titleFor(deviceStateText(device)));
}

// Keeps the last known state of each open dial pad by serial number, and sets the title only on
// request: with setTitle false a dial pad's state is still recorded.
void Trevix::updateWindowTiteDeviceStatus(DeviceController *device, bool setTitle, int status)
{
    if (!device)
        return;
    QString state = deviceStateText(device);
    if (DeviceModelRecords::of(device->modelKey()).isDialPad() && device->isOpen()) {
        const QString serial = device->serialNumber();
        // A pad first seen without a status starts as disconnected, so the lookup below always
        // finds an entry.
        if (!d->dialPodStates.contains(serial))
            d->dialPodStates.insert(serial, status == StatusNone ? StatusDisconnected : status);
        // StatusNone brings no news and reads back the stored state. A pad reported as None,
        // Sleeping, None is thus shown as not detected, sleeping, sleeping.
        if (status != StatusNone)
            d->dialPodStates[serial] = status;
        else
            status = d->dialPodStates.value(serial);
        // For an open dial pad the stored state overrides the text from deviceStateText.
        if (status == StatusSleeping)
            state = text(QStringLiteral("DeviceSleeping"), QStringLiteral("设备睡眠状态"));
        else if (status == StatusConnected)
            state = connectedText();
        else
            state = notDetectedText();
    }
    if (setTitle)
        setWindowTitle(titleFor(state));
}

// Canvas and inspector must exist before this is called: unlike in updateDeviceStyle, they are
// used without a test.
void Trevix::updateDisplay(const QString &modelKey, const QString &serialNumber, const QString &kindTag)
{
    Q_UNUSED(kindTag)
    QString model = modelKey;
    if (!Utilities::isSoftwareSupportDevice(model)) {
        // The fallback model is also saved as the current device, so that later readers of the
        // current device agree with the view shown here.
        model = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serialNumber);
    }
    canvas()->setPropertyInspector(inspector());
    // With no view for this model and serial number the canvas keeps its current one, but the
    // inspector still goes back to its tips.
    if (KXDeviceDisplayWidget *view = canvas()->getDeviceWidget(model, serialNumber))
        canvas()->setCurrentDeviceWidget(view);
    inspector()->showSelectActionTipsWidget();
}

void Trevix::updateDeviceStyle(QString modelKey)
{
    if (inspector())
        inspector()->updateDeviceStyle(modelKey);
    if (sceneBar())
        sceneBar()->updateDeviceStyle(modelKey);
}
