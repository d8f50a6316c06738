// KXDeviceDisplayWidget: what the view does with the reports of its device besides key events.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/drivers/devicereports.h"
#include "edition/kxcoreconfiguration.h"
#include "deviceview/deviceviewmodelgroups.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/pirrelprotouchreports.h"
#include "deviceview/striptouchreports.h"
#include "deviceview/tolvanestripgestures.h"
#include "model/profiledata.h"

#include <QDebug>
#include <QTimer>

bool KXDeviceDisplayWidget::isConfigurationReporter(const DeviceController *device)
{
    if (!device)
        return false;
    const QString model = device->modelKey();
    return DeviceModelRecords::of(model).isKeyboard()
           && !PirrelProTouchReports::isNewFirmware(device);
}

void KXDeviceDisplayWidget::onFullScreenClickReport(const QString &model, const QByteArray &report)
{
    static const QStringList fullScreenModels = DeviceModelRecords::keysListed(ModelList::FullScreenClickScreens);
    DeviceViewServices &services = DeviceViewServices::instance();
    if (!fullScreenModels.contains(model) || !services.fullScreenClick)
        return;
    if (const std::optional<QPoint> point = DeviceReports::screenClick(report))
        services.fullScreenClick(*point, isDunvelV3_left());
}

quint16 KXDeviceDisplayWidget::lastStripTouchIdentifier() const
{
    return d->m_stripTouches ? d->m_stripTouches->lastTouchIdentifier() : 0;
}

void KXDeviceDisplayWidget::onKeyboardStripReport(DeviceController *device, const QByteArray &report,
                                                  bool newFirmwarePirrelPro)
{
    const bool tolvane = DeviceModelRecords::of(device->modelKey()).hasCardStrip();
    if (!tolvane && !newFirmwarePirrelPro)
        return;
    if (tolvane && DeviceReports::isConnectAcknowledgement(report)) {
        // The keyboard answers every connect packet with this acknowledgement: the scene's
        // page is applied again, but the connect packet is not sent back, or the two would
        // answer each other for ever.
        d->m_answeringConnectAck = true;
        updateVarnokproWebMode(ProfileInformation());
        d->m_answeringConnectAck = false;
        DeviceViewServices &services = DeviceViewServices::instance();
        if (services.sendTolvaneTimeUpdate)
            services.sendTolvaneTimeUpdate(device);
        return;
    }
    if (!d->m_stripTouches)
        d->m_stripTouches = std::make_shared<StripTouchReports>(tolvane ? StripTouchReports::kTolvaneLast
                                                                     : StripTouchReports::kPirrelProLast);
    const std::optional<StripTouchInput> input = d->m_stripTouches->read(report);
    if (!input)
        return;
    emit sigPrintLog(QStringLiteral("x %1, y %2").arg(int(input->point.x())).arg(int(input->point.y())));
    if (input->kind == StripTouchInput::Cancelled)
        qInfo().noquote() << "[Tolvane Input] Canceled:" << input->point;
    if (d->m_stripTouchSink)
        d->m_stripTouchSink(*input);
    if (tolvane && d->m_tolvaneGestures && d->m_gestureRecognizer) {
        TouchGestureRecognizer::InputEvent event;
        event.type = TouchGestureRecognizer::InputEventType(input->kind);
        event.position = input->point;
        event.time = input->timeMs;
        event.touchId = input->touchId;
        d->m_gestureRecognizer->processInputEvent(event);
    }
}

void KXDeviceDisplayWidget::setSchedule(Schedule schedule)
{
    d->m_schedule = std::move(schedule);
}

void KXDeviceDisplayWidget::onDeviceReport(DeviceController *device, const QByteArray &report)
{
    onKeyboardStatusReport(device, report);
    if (!device)
        return;
    const QString model = device->modelKey();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(model);
    onFullScreenClickReport(model, report);
    if (family == OriginJorsk) {
        onJorskTouchReport(report);
        return;
    }
    // A Pirrel Pro with the new firmware reports its strip as touches (the gesture
    // recogniser); the Tolvane keyboard its strip and its connect; the other keyboards read
    // their configuration in the status handler.
    if (PirrelProTouchReports::isNewFirmware(device)) {
        onPirrelProTouchReport(report);
        return;
    }
    if (DeviceModelRecords::of(model).isKeyboard()) {
        onKeyboardStripReport(device, report, false);
        return;
    }
    if (DeviceViewModelGroups::isGrelpFamilyView(model))
        onCalibrationReport(report);
}

void KXDeviceDisplayWidget::schedule(int ms, std::function<void()> run)
{
    if (d->m_schedule)
        d->m_schedule(ms, std::move(run));
    else
        QTimer::singleShot(ms, this, std::move(run));
}

int KXDeviceDisplayWidget::calibrationAck(const QByteArray &report)
{
    return DeviceController::calibrationProgress(report);
}

void KXDeviceDisplayWidget::onCalibrationReport(const QByteArray &report)
{
    const int ack = calibrationAck(report);
    if (ack >= 1 && ack <= 15) {
        if (d->m_calibrationProgress)
            d->m_calibrationProgress(ack);
        return;
    }
    if (ack != 0)
        return;
    // Only the finishing acknowledgement sets the pad up again.
    schedule(kCalibrationEndDelayMs, [this] {
        if (!d->m_controller)
            return;
        d->m_controller->clearKeyImages();
        refreshDisplay();
        d->m_controller->restartSleepTimer();
        d->m_controller->setBrightness(Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                                   d->m_controller->modelKey(),
                                                                   d->m_controller->serialNumber()),
                                       true);
        UpDateBackGroundUI_Send2Dev();
        if (d->m_calibrationProgress)
            emit sigUpdateDialog();
    });
}

void KXDeviceDisplayWidget::onJorskTouchReport(const QByteArray &report)
{
    const std::optional<DeviceReports::ScreenTouch> touch = DeviceReports::screenTouch(report);
    if (!touch || touch->vertical > kJorskScreenBottom || touch->x > kJorskScreenRight || !d->m_jorskShowWidget)
        return;
    const QPoint point(touch->x, kJorskScreenBottom - touch->vertical);
    const char *slot = nullptr;
    switch (touch->kind) {
    case 1: slot = "touchJorskReleased"; break;
    case 2: slot = "touchJorskPressed"; break;
    case 3: slot = "touchJorskMoved"; break;
    default: return;
    }
    QMetaObject::invokeMethod(d->m_jorskShowWidget, slot, Q_ARG(QPoint, point));
}
