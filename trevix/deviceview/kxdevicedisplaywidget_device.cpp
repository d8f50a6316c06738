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
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelfeatures.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewkeys.h"
#include "deviceview/deviceviewfamily.h"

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

QSharedPointer<DeviceController> KXDeviceDisplayWidget::makeController()
{
    // The view is the device object's parent (keys find their view through it), but the
    // controller is its one owner: the view lets go of its children before Qt would delete them.
    DeviceController::Setup setup;
    setup.modelKey = d->m_modelKey;
    setup.softwareUuid = KXCoreConfiguration::getSoftwareUUID();
    setup.adjustableBrightness = Utilities::getSupportAdjustBrightnessDevices().contains(d->m_modelKey);
    setup.logoAfterUpload = Utilities::isSupportDisplayLogoAfterUpload(d->m_modelKey);
    setup.askVersion = ModelFeatures::asksVersionAtOpen(d->m_modelKey);
    return DeviceController::create(setup, this);
}

QSharedPointer<DeviceController> KXDeviceDisplayWidget::createController()
{
    const QSharedPointer<DeviceController> controller = makeController();
    controller->setReservedReportBytes(263);
    connectDeviceSignals(controller.data(), true);
    d->m_controllers.append(controller);
    return controller;
}

QList<DeviceController *> KXDeviceDisplayWidget::deviceControllers() const
{
    QList<DeviceController *> controllers;
    for (const QSharedPointer<DeviceController> &controller : d->m_controllers)
        controllers.append(controller.data());
    return controllers;
}

namespace {

// The input modes stored for the device.
DeviceInputModes storedInputModes(const QString &modelKey, const QString &serialNumber)
{
    DeviceInputModes modes;
    modes.stripControlBar = Utilities::isTouchBarMode(modelKey, serialNumber);
    modes.swipeTurnsPages = Utilities::getSlideSwitchMode(serialNumber) != 0;
    return modes;
}

} // namespace

void KXDeviceDisplayWidget::applyInputModes()
{
    const DeviceInputModes modes = storedInputModes(d->m_modelKey, d->m_serialNumber);
    for (const QSharedPointer<DeviceController> &controller : std::as_const(d->m_controllers))
        controller->setInputModes(modes);
    // A controller shared from elsewhere is the view's current one too.
    if (d->m_controller)
        d->m_controller->setInputModes(modes);
}

QSharedPointer<DeviceController> KXDeviceDisplayWidget::currentControllerShared() const
{
    for (const QSharedPointer<DeviceController> &controller : d->m_controllers) {
        if (d->m_controller && controller.data() == d->m_controller.data())
            return controller;
    }
    return {};
}

DeviceController *KXDeviceDisplayWidget::currentController() const
{
    return d->m_controller.data();
}

bool KXDeviceDisplayWidget::isDeviceOpen() const
{
    return d->m_controller && d->m_controller->isOpen();
}

bool KXDeviceDisplayWidget::setCurrentController(DeviceController *controller)
{
    if (!controller)
        return false;
    // A controller that came from elsewhere is kept alive by its shared owner; the view only
    // needs to know it.
    d->m_controller = controller;
    d->m_frameController = controller;
    for (DeviceViewKey *key : std::as_const(d->m_keys))
        DeviceViewKeys::bind(key, controller);
    DeviceViewKeys::bind(d->m_transferLabel, controller);
    // So is the Grelp family's hidden extra key, though no refresh writes it.
    if (d->hiddenExtraKey())
        DeviceViewKeys::bind(d->hiddenExtraKey().key(), controller);
    return true;
}

DeviceController *KXDeviceDisplayWidget::openDevice(int vendorId, int productId, const QString &serialNumber,
                                                    int usagePage, int usage, int reportId)
{
    printLog(QtInfoMsg, QStringLiteral("%1\tvid: %2\tpid: %3\tserialNumber: %4\tusagePage: %5\tusage: %6\treportId: %7")
                            .arg(QStringLiteral("openDevice"), hex(vendorId, 4), hex(productId, 4), serialNumber,
                                 QString::number(usagePage), QString::number(usage), hex(reportId, 2)));
    DeviceController *controller = d->m_controller.data();
    if (!controller) {
        printLog(QtInfoMsg, QStringLiteral("openDevice : Exception situation, kxCurrentDevice data null"));
        return nullptr;
    }
    const UsbInterface face = DeviceModelRecords::usbInterface(quint32(vendorId), quint32(productId));
    openInterface(controller, vendorId, productId, serialNumber, usagePage, usage, reportId, face.opensAsReceiver);
    return d->m_controller.data();
}

bool KXDeviceDisplayWidget::openInterface(DeviceController *controller, int vendorId, int productId,
                                          const QString &serialNumber, int usagePage, int usage, int reportId,
                                          bool receiverMode)
{
    if (!controller)
        return false;
    const bool screenOffTime = DeviceDatasheet::getOriginType(d->m_modelKey) != OriginVarnok;
    const UsbInterface face = DeviceModelRecords::usbInterface(quint32(vendorId), quint32(productId));
    controller->prepareOpen(!face.opensWithoutOpenFlag,
                            screenOffTime ? Utilities::getScreenOffTime(d->m_modelKey, d->m_serialNumber) : 0,
                            screenOffTime,
                            Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), d->m_modelKey,
                                                           d->m_serialNumber));
    if (!controller->open(vendorId, productId, serialNumber, usagePage, usage, reportId, receiverMode)) {
        printLog(QtWarningMsg, QStringLiteral("openDevice Open USB device failed."));
        return false;
    }
    printLog(QtInfoMsg, QStringLiteral("openDevice Open USB device successfully."));
    if (DeviceViewServices::instance().afterDeviceOpened)
        DeviceViewServices::instance().afterDeviceOpened(controller);
    if (d->m_family && controller == d->m_controller.data())
        d->m_family->deviceOpened();
    return true;
}

bool KXDeviceDisplayWidget::closeDevice()
{
    DeviceController *controller = d->m_controller.data();
    if (!controller) {
        printLog(QtInfoMsg, QStringLiteral("closeDevice : kxCurrentDevice 已经被释放"));
        return true;
    }
    return controller->close();
}

void KXDeviceDisplayWidget::connectDeviceSignals(DeviceController *controller, bool secondInterface)
{
    const QPointer<DeviceController> guarded(controller);
    using C = DeviceController;
    connect(controller, &C::sigTurnOffTheScreen, this, &KXDeviceDisplayWidget::onTurnOffTheScreen);
    connect(controller, &C::sigPrintLog, this, &KXDeviceDisplayWidget::sigPrintLog);
    connect(controller, &C::sigSoftwareNotification, this,
            [this, guarded](const QString &text) { emit sigSoftwareNotification(guarded, text); });
    connect(controller, &C::sigWriteThreadHasStarted, this,
            [this, guarded] { emit sigWriteThreadHasStarted(guarded); });
    connect(controller, &C::sigClosedHidDeviceConnection, this, [this, guarded](const QString &) {
        LinkLossLogger::instance().logNormalDisconnect(guarded.data());
        emit sigClosedHidDeviceConnection(guarded);
    });
    connect(controller, &C::sigClosedHidDeviceConnectionOnError, this,
            [this, guarded](const QString &, const QString &error) {
                LinkLossLogger::instance().logUnexpectedDisconnect(guarded.data(), error);
                emit sigClosedHidDeviceConnection(guarded);
            });
    connect(controller, &C::sigRefreshDisplay, this, &KXDeviceDisplayWidget::refreshDisplay);
    connect(controller, &C::keyEvent, this,
            [this, guarded](const DeviceKeyEvent &event) { emit sigDeviceKeyEvent(guarded, event); });
    controller->setKeyEventsEnabled(true);
    controller->setInputModes(storedInputModes(d->m_modelKey, d->m_serialNumber));
    connectDeviceReplies(controller);
    emit sigControllerAdded(guarded);
    if (secondInterface) {
        connect(controller, &C::sigNearLinkConnectStatus, this,
                [this, guarded](int status) { onNearLinkConnectStatus(guarded.data(), status); },
                Qt::QueuedConnection);
        return;
    }
    connect(controller, &C::sigTooMuchDataWaitingToBeSent, this,
            &KXDeviceDisplayWidget::onTooMuchDataWaitingToBeSent);
    connect(controller, &C::sigErrorIOPending, this,
            [this](const QString &text) { printLog(QtCriticalMsg, QStringLiteral("ErrorIOPending ") + text); });
}

void KXDeviceDisplayWidget::onTooMuchDataWaitingToBeSent()
{
    printLog(QtCriticalMsg, QStringLiteral("TooMuchDataWaitingToBeSent 出现了这个问题  sigTooMuchDataWaitingToBeSent"));
    QTimer::singleShot(kTooMuchDataClearDelayMs, this, [this] {
        if (d->m_controller)
            d->m_controller->dropPendingWrites();
    });
}
