/*
 * Feeds the touch reports of a Pirrel Pro strip to a gesture recogniser and turns the gestures
 * into strip events or key codes. read keeps the report as context and passes its touch on; the
 * recogniser answers through route, at once or later from its scheduled steps, and route picks the
 * handler by the strip's mode. Gestures that stand for a key go through the driver's own decoding,
 * so they come out like its key reports. m_tapPending links a tap to the release that follows it.
 */
#include "devicemodels/drivers/pirrelprostriptouches.h"

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/devicereports.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/drivers/stripgesturesteps.h"

#include <QtDebug>

PirrelProStripTouches::PirrelProStripTouches(const DeviceDriver &driver, Output output)
    : m_driver(driver), m_output(std::move(output))
{
    TouchGestureRecognizer::Clock clock;
    clock.after = m_output.schedule;
    m_recognizer = std::make_unique<TouchGestureRecognizer>(std::move(clock));
    // The tolerance goes first: it must stay below the distance, which starts at 45.
    m_recognizer->setTapMoveTolerance(kTapTolerance);
    m_recognizer->setSwipeMinimumDistance(kSwipeDistance);
    // The recogniser is also the context object, so the connection ends with it. It is declared
    // after m_reports and m_context and therefore destroyed before them, which keeps the lambda's
    // use of this valid.
    QObject::connect(m_recognizer.get(), &TouchGestureRecognizer::gestureEventReady, m_recognizer.get(),
                     [this](const TouchGestureEvent &gesture) { route(gesture); });
}

PirrelProStripTouches::~PirrelProStripTouches() = default;

bool PirrelProStripTouches::read(const DeviceReport &report)
{
    const std::optional<DeviceReports::StripTouch> touch = DeviceReports::stripTouch(report.bytes);
    if (!touch)
        return false;
    // Stored before the touch is processed, because route and key read the mode and the device
    // from here and not from a parameter.
    m_context = report;
    const std::optional<StripTouchInput> input = m_reports.read(*touch);
    // A touch report that yields no input is still this reader's own, hence true.
    if (!input)
        return true;
    if (m_output.log)
        m_output.log(QStringLiteral("x %1, y %2").arg(int(input->point.x())).arg(int(input->point.y())));
    if (input->kind == StripTouchInput::Cancelled)
        qInfo().noquote() << "[Tolvane Input] Canceled:" << input->point.x() << input->point.y();
    TouchGestureRecognizer::InputEvent event;
    // Converted by number: the kinds of StripTouchInput must keep the same values as the
    // recogniser's event types.
    event.type = TouchGestureRecognizer::InputEventType(input->kind);
    event.position = input->point;
    // One finger: the strip's touch identifiers are not told apart.
    event.touchId = 1;
    event.time = input->timeMs;
    m_recognizer->processInputEvent(event);
    return true;
}

void PirrelProStripTouches::route(const TouchGestureEvent &gesture)
{
    const QPoint point = StripGestureSteps::rounded(gesture.current);
    // The mode is that of the last report read, so a long press that fires from a timer follows
    // that mode even if the touch began in another.
    if (m_context.modes.stripControlBar)
        routeControlBar(gesture, point);
    else
        routeKnobMode(gesture, point);
}

void PirrelProStripTouches::strip(DeviceKeyEvent::StripStep step, int value, QPoint point)
{
    DeviceKeyEvent event;
    event.target = DeviceKeyEvent::StripReport;
    event.kind = DeviceKeyEvent::Touch;
    event.stripStep = step;
    event.value = value;
    event.point = point;
    // No key report of the device: neither a press nor a release.
    event.reportedValue = -1;
    if (m_output.events)
        m_output.events({event});
}

void PirrelProStripTouches::key(int code)
{
    // The copy keeps the device, firmware and modes of the last report. Its touch bytes are
    // dropped and the value is 1, so the driver sees a plain key press.
    DeviceReport report = m_context;
    report.bytes.clear();
    report.code = code;
    report.value = 1;
    const DeviceKeyEvents events = m_driver.decodeReport(report);
    if (!events.isEmpty() && m_output.events)
        m_output.events(events);
}

void PirrelProStripTouches::routeControlBar(const TouchGestureEvent &gesture, QPoint point)
{
    using G = TouchGestureEvent::GestureType;
    switch (gesture.type) {
    case G::Pressed:
        // Clears what an earlier touch may have left, so that only a tap or long press of this
        // touch can turn its release into StripRelease.
        m_tapPending = false;
        strip(DeviceKeyEvent::StripPress, point.x());
        break;
    case G::Moved:
        if (StripGestureSteps::isSidewaysStep(gesture))
            strip(DeviceKeyEvent::StripSlide, point.x());
        else
            strip(DeviceKeyEvent::StripMove);
        break;
    case G::Tap:
        // Nothing is sent yet: the item runs on the release. Press, tap, release gives StripPress
        // then StripRelease; without the tap the last step is StripCancel.
        m_tapPending = true;
        break;
    case G::LongPress:
        m_tapPending = true;
        strip(DeviceKeyEvent::StripLongPress);
        break;
    case G::Swipe:
        m_tapPending = false;
        // The pressed item is let go before the mode key is sent. A swipe left or right ends here
        // without a key, and the release that follows is a StripCancel.
        strip(DeviceKeyEvent::StripMove);
        if (gesture.direction == TouchGestureEvent::SwipeDirection::Up)
            key(PirrelStripDriver::kSlideLeft);
        else if (gesture.direction == TouchGestureEvent::SwipeDirection::Down)
            key(PirrelStripDriver::kSlideRight);
        break;
    case G::Released:
        strip(m_tapPending ? DeviceKeyEvent::StripRelease : DeviceKeyEvent::StripCancel);
        m_tapPending = false;
        break;
    case G::Canceled:
        m_reports.invalidateTouchBase();
        strip(DeviceKeyEvent::StripCancel);
        m_tapPending = false;
        break;
    }
}

void PirrelProStripTouches::routeKnobMode(const TouchGestureEvent &gesture, QPoint point)
{
    using G = TouchGestureEvent::GestureType;
    switch (gesture.type) {
    case G::Tap:
    case G::LongPress:
        m_tapPending = false;
        // The value tells the two apart, 1 for a long press and 0 for a tap; the point carries the
        // place on the strip that was touched.
        strip(DeviceKeyEvent::StripKnobTap, gesture.type == G::LongPress ? 1 : 0, point);
        break;
    case G::Swipe: {
        m_tapPending = false;
        using P = PirrelStripDriver;
        // By direction: none, up, down, left, right.
        static const int codes[] = {0, P::kSlideLeft, P::kSlideRight, P::kSwipeLeft, P::kSwipeRight};
        if (gesture.direction != TouchGestureEvent::SwipeDirection::None)
            key(codes[int(gesture.direction)]);
        break;
    }
    case G::Canceled:
        m_reports.invalidateTouchBase();
        m_tapPending = false;
        break;
    // The one gesture that leaves m_tapPending alone; the others clear it, so a tap made in this
    // mode cannot become a StripRelease if the mode changes before the finger lifts.
    case G::Moved:
        break;
    default:
        m_tapPending = false;
        break;
    }
}
