// KXDeviceDisplayWidget: what the view does with its device's replies and touches, as the
// device's controller decoded them.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "deviceview/deviceviewservices.h"
#include "devicemodels/drivers/striptouchreports.h"
#include "deviceview/tolvanestripgestures.h"
#include "keys/screendevicewidget.h"
#include "model/profiledata.h"

#include <QDebug>
#include <QTimer>

// Routes what a device controller has decoded to the view's handlers, which pass it on to screens,
// hooks and gestures. connectDeviceReplies makes the connections, so it must run once per
// controller: a second call would run each handler twice. Tolvane strip touches pass through one
// stateful reader, then to an optional sink and, when gestures are set up, to the recogniser. An
// acknowledged connect applies the scene page again under a flag, and a finished calibration
// resynchronises the device after a delay. Services and callbacks are optional and tested before
// use.
void KXDeviceDisplayWidget::connectDeviceReplies(DeviceController *controller)
{
    using C = DeviceController;
    const QPointer<DeviceController> guarded(controller);
    connect(controller, &C::sigKeyboardConfiguration, this, &KXDeviceDisplayWidget::applyKeyboardConfiguration);
    connect(controller, &C::sigScreenClick, this, &KXDeviceDisplayWidget::onScreenClick);
    connect(controller, &C::sigScreenTouch, this, &KXDeviceDisplayWidget::onJorskTouch);
    // The signal does not say which controller sent it, so the lambda carries it along. It is held
    // as a QPointer, so the handler gets null instead of a dangling pointer if the controller is
    // gone by then.
    connect(controller, &C::sigConnectAcknowledged, this, [this, guarded] { onConnectAcknowledged(guarded.data()); });
    connect(controller, &C::sigCalibrationProgress, this, &KXDeviceDisplayWidget::onCalibrationProgress);
    // The Tolvane's strip touches go to its card strip.
    connect(controller, &C::sigStripTouch, this, &KXDeviceDisplayWidget::onTolvaneStripTouch);
}

void KXDeviceDisplayWidget::onScreenClick(const QPoint &point, bool leftHanded)
{
    DeviceViewServices &services = DeviceViewServices::instance();
    if (services.fullScreenClick)
        services.fullScreenClick(point, leftHanded);
}

quint16 KXDeviceDisplayWidget::lastStripTouchIdentifier() const
{
    // The reader is created with a strip touch, so 0 also stands for "no touch read yet".
    return d->m_stripTouches ? d->m_stripTouches->lastTouchIdentifier() : 0;
}

void KXDeviceDisplayWidget::onConnectAcknowledged(DeviceController *device)
{
    // The keyboard answers every connect packet with this acknowledgement: the scene's page
    // is applied again, but the connect packet is not sent back, or the two would answer each
    // other for ever.
    d->m_answeringConnectAck = true;
    // The flag is up only while this call runs. Work that the call puts off until later would find
    // it lowered again.
    updateVarnokproWebMode(ProfileInformation());
    d->m_answeringConnectAck = false;
    DeviceViewServices &services = DeviceViewServices::instance();
    if (device && services.sendTolvaneTimeUpdate)
        services.sendTolvaneTimeUpdate(device);
}

void KXDeviceDisplayWidget::onTolvaneStripTouch(const DeviceReports::StripTouch &touch)
{
    // The reader is kept between touches because it holds state, such as the last touch identifier
    // and the touch base that a gesture can invalidate.
    if (!d->m_stripTouches)
        d->m_stripTouches = std::make_shared<StripTouchReports>(StripTouchReports::kTolvaneLast);
    // A report that yields no input ends here: it is not logged and reaches neither the sink nor
    // the recogniser.
    const std::optional<StripTouchInput> input = d->m_stripTouches->read(touch);
    if (!input)
        return;
    emit sigPrintLog(QStringLiteral("x %1, y %2").arg(int(input->point.x())).arg(int(input->point.y())));
    if (input->kind == StripTouchInput::Cancelled)
        qInfo().noquote() << "[Tolvane Input] Canceled:" << input->point;
    if (d->m_stripTouchSink)
        d->m_stripTouchSink(*input);
    // Both are needed: connecting a null target drops the hooks but keeps the recogniser, and
    // input must not be fed to it then.
    if (d->m_tolvaneGestures && d->m_gestureRecognizer) {
        TouchGestureRecognizer::InputEvent event;
        // The cast goes by number, so StripTouchInput's kinds and InputEventType must keep
        // matching values. A kind added to one enum needs the same value in the other.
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

void KXDeviceDisplayWidget::schedule(int ms, std::function<void()> run)
{
    // An installed scheduler takes the place of the timer. The timer has the view as its context
    // and so drops the call when the view is destroyed. A replacement must take care of that
    // itself, as the calibration step captures the view.
    if (d->m_schedule)
        d->m_schedule(ms, std::move(run));
    else
        QTimer::singleShot(ms, this, std::move(run));
}

void KXDeviceDisplayWidget::onCalibrationProgress(int ack)
{
    // Values 1 to 15 are progress steps and 0 is the end: 7 calls the progress callback with 7, 0
    // goes on to the steps below, and 16 or -1 does nothing.
    if (ack >= 1 && ack <= 15) {
        if (d->m_calibrationProgress)
            d->m_calibrationProgress(ack);
        return;
    }
    if (ack != 0)
        return;
    // The pad restarts once it has calibrated: what was queued before is lost on it, so
    // the device is synchronised again and is sent everything anew.
    schedule(kCalibrationEndDelayMs, [this] {
        // Tested when the delay has passed, not when it starts, since the controller may have gone
        // in between.
        if (!d->m_controller)
            return;
        // Must come before the pictures, background and brightness, which would otherwise go to a
        // device that is not yet synchronised.
        d->m_controller->resyncDevice();
        refreshDisplay();
        UpDateBackGroundUI_Send2Dev();
        d->m_controller->restartSleepTimer();
        d->m_controller->setBrightness(Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                                   d->m_controller->modelKey(),
                                                                   d->m_controller->serialNumber()),
                                       true);
        if (d->m_calibrationProgress)
            emit sigUpdateDialog();
    });
}

void KXDeviceDisplayWidget::onJorskTouch(const DeviceReports::ScreenTouch &touch)
{
    ScreenDeviceWidget *screen = ScreenDeviceWidget::of(d->m_jorskShowWidget.data());
    // Both edges still count as on the screen. The test also keeps the flipped y below from going
    // negative.
    if (touch.vertical > kJorskScreenBottom || touch.x > kJorskScreenRight || !screen)
        return;
    // Reports count upwards from the bottom edge, while widgets count downwards: vertical 0
    // becomes y = kJorskScreenBottom, and vertical = kJorskScreenBottom becomes y = 0.
    const QPoint point(touch.x, kJorskScreenBottom - touch.vertical);
    switch (touch.kind) {
    case 1: screen->touchJorskReleased(point); break;
    case 2: screen->touchJorskPressed(point); break;
    case 3: screen->touchJorskMoved(point); break;
    default: break;
    }
}
