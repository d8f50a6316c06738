// KXDeviceDisplayWidget: the device objects, opening and closing, and the device's signals.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/linklosslogger.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxdevice.h"

#include <QDebug>
#include <QTimer>

namespace {

QString hex(int value, int digits)
{
    return QStringLiteral("%1").arg(uint(value) & (digits == 4 ? 0xFFFFu : 0xFFu), digits, 16, QLatin1Char('0'));
}

} // namespace

void KXDeviceDisplayWidget::printLog(QtMsgType type, const QString &text)
{
    // The program log and, through sigPrintLog, the debug log window.
    switch (type) {
    case QtWarningMsg:
        qWarning().noquote() << text;
        break;
    case QtCriticalMsg:
        qCritical().noquote() << text;
        break;
    default:
        qInfo().noquote() << text;
        break;
    }
    emit sigPrintLog(text);
}

QSharedPointer<KXDevice> KXDeviceDisplayWidget::makeDevice()
{
    // The view is the device's parent (keys find their view through it), but the shared
    // pointers are its one owner: the view lets go of its children before Qt would delete them.
    QSharedPointer<KXDevice> device(new KXDevice(LanguageUtilities::instance(), this));
    // The view answers sigTurnOffTheScreen with what the model needs (screen-off command or
    // sleep packet), so the layer must not send its own as well.
    device->setAutoSleepEnabled(false);
    device->setSoftwareUUID(KXCoreConfiguration::getSoftwareUUID());
    device->setCurrentDeviceUUID(d->m_modelKey);
    device->setSupportAdjustBrightness(Utilities::getSupportAdjustBrightnessDevices().contains(d->m_modelKey));
    device->setSupportDisplayLogoAfterUpload(Utilities::isSupportDisplayLogoAfterUpload(d->m_modelKey), 3000);
    device->setSupportGetDeviceVersion(Utilities::getSupportGetDeviceVersionDevices().contains(d->m_modelKey));
    device->setIsLampControlDevice(false);
    return device;
}

QSharedPointer<KXDevice> KXDeviceDisplayWidget::createDevicePtr()
{
    const QSharedPointer<KXDevice> device = makeDevice();
    device->setMaxPacketSubtractLenght(263);
    connectDeviceSignals(device.data(), true);
    d->m_devices.append(device);
    d->m_controllers.append(QSharedPointer<DeviceController>::create(device));
    return device;
}

QSharedPointer<KXDevice> KXDeviceDisplayWidget::currentDeviceShared() const
{
    for (const QSharedPointer<KXDevice> &device : d->m_devices) {
        if (device.data() == d->m_device.data() && d->m_device)
            return device;
    }
    return {};
}

bool KXDeviceDisplayWidget::isDeviceOpen() const
{
    return d->m_device && d->m_device->isHidDeviceOpen();
}

bool KXDeviceDisplayWidget::setCurrentDevice(const QPointer<KXDevice> &device)
{
    if (!device)
        return false;
    // A device that came from elsewhere is kept alive by its shared owner; the view only
    // needs to know it.
    d->m_device = device;
    {
        QMutexLocker locker(&deviceWriteMutex());
        d->m_frameDevice = device.data();
    }
    for (DeviceViewKey *key : std::as_const(d->m_keys)) {
        if (key)
            key->setCurrentDevice(DeviceController::forDevice(device.data()));
    }
    if (d->m_transferLabel)
        d->m_transferLabel->setCurrentDevice(DeviceController::forDevice(device.data()));
    return true;
}

QPointer<KXDevice> KXDeviceDisplayWidget::openDevice(int vendorId, int productId, const QString &serialNumber,
                                                     int usagePage, int usage, int reportId)
{
    printLog(QtInfoMsg, QStringLiteral("%1\tvid: %2\tpid: %3\tserialNumber: %4\tusagePage: %5\tusage: %6\treportId: %7")
                            .arg(QStringLiteral("openDevice"), hex(vendorId, 4), hex(productId, 4), serialNumber,
                                 QString::number(usagePage), QString::number(usage), hex(reportId, 2)));
    KXDevice *device = d->m_device.data();
    if (!device) {
        printLog(QtInfoMsg, QStringLiteral("openDevice : Exception situation, kxCurrentDevice data null"));
        return {};
    }
    device->setOpenFlag(!(vendorId == 0x5548 && productId == 0x6667));
    if (DeviceDatasheet::getOriginType(d->m_modelKey) != OriginVarnok)
        device->setScreenOffTime(Utilities::getScreenOffTime(d->m_modelKey, d->m_serialNumber));
    device->setInitialBrightness(
        Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), d->m_modelKey, d->m_serialNumber));
    const bool receiverMode = (vendorId == 0x6603 && productId == 0x1021) || (vendorId == 0x5548 && productId == 0x1037);
    device->openHidDevice(vendorId, productId, serialNumber, usagePage, usage, quint8(reportId),
                          receiverMode ? KXDevice::ModeWireless : KXDevice::ModeWired);
    if (device->isHidDeviceOpen()) {
        printLog(QtInfoMsg, QStringLiteral("openDevice Open USB device successfully."));
        if (DeviceViewServices::instance().afterDeviceOpened)
            DeviceViewServices::instance().afterDeviceOpened(device);
    } else {
        printLog(QtWarningMsg, QStringLiteral("openDevice Open USB device failed."));
    }
    return d->m_device;
}

bool KXDeviceDisplayWidget::closeDevice()
{
    KXDevice *device = d->m_device.data();
    if (!device) {
        printLog(QtInfoMsg, QStringLiteral("closeDevice : kxCurrentDevice 已经被释放"));
        return true;
    }
    if (device->isHidDeviceOpen()) {
        device->stopScreenOffTimer();
        device->sendScreenOffCommand();
        device->closeHidDevice();
    }
    return !device->isHidDeviceOpen();
}

void KXDeviceDisplayWidget::connectDeviceSignals(KXDevice *device, bool secondInterface)
{
    const QPointer<KXDevice> guarded(device);
    connect(device, &KXDevice::sigTurnOffTheScreen, this, &KXDeviceDisplayWidget::onTurnOffTheScreen);
    connect(device, &KXDevice::sigPrintLog, this, &KXDeviceDisplayWidget::sigPrintLog);
    connect(device, &KXDevice::sigSoftwareNotification, this,
            [this, guarded](const QString &text) { emit sigSoftwareNotification(guarded, text); });
    connect(device, &KXDevice::sigWriteThreadHasStarted, this,
            [this, guarded] { emit sigWriteThreadHasStarted(guarded); });
    connect(device, &KXDevice::sigClosedHidDeviceConnection, this, [this, guarded](const QString &) {
        LinkLossLogger::instance().logNormalDisconnect(guarded.data());
        emit sigClosedHidDeviceConnection(guarded);
    });
    connect(device, &KXDevice::sigClosedHidDeviceConnectionOnError, this,
            [this, guarded](const QString &, const QString &error) {
                LinkLossLogger::instance().logUnexpectedDisconnect(guarded.data(), error);
                emit sigClosedHidDeviceConnection(guarded);
            });
    connect(device, &KXDevice::sigRefreshDisplay, this, &KXDeviceDisplayWidget::refreshDisplay);
    connectKeyEventRelay(device);
    device->setKeyEventsEnabled(true);
    connect(device, &KXDevice::sigReadData, this,
            [this, guarded](const QByteArray &report) { onDeviceReport(guarded.data(), report); });
    if (secondInterface) {
        connect(device, &KXDevice::sigNearLinkConnectStatus, this,
                [this, guarded](int status) { onNearLinkConnectStatus(guarded.data(), status); },
                Qt::QueuedConnection);
        return;
    }
    connect(device, &KXDevice::sigTooMuchDataWaitingToBeSent, this,
            &KXDeviceDisplayWidget::onTooMuchDataWaitingToBeSent);
    connect(device, &KXDevice::sigErrorIOPending, this,
            [this](const QString &text) { printLog(QtCriticalMsg, QStringLiteral("ErrorIOPending ") + text); });
}

void KXDeviceDisplayWidget::onTooMuchDataWaitingToBeSent()
{
    printLog(QtCriticalMsg, QStringLiteral("TooMuchDataWaitingToBeSent 出现了这个问题  sigTooMuchDataWaitingToBeSent"));
    QTimer::singleShot(kTooMuchDataClearDelayMs, this, [this] {
        if (d->m_device)
            d->m_device->clearPendingWrites();
    });
}

void KXDeviceDisplayWidget::connectKeyEventRelay(KXDevice *device)
{
    const QPointer<KXDevice> guarded = device;
    connect(device, &KXDevice::sigHandleKeyEvents, this,
            [this, guarded](int location, int event) { emit sigHandleKeyEvents(guarded, location, event); });
}
