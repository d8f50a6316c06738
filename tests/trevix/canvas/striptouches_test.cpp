// The strip of a simulated Pirrel Pro E with its touch firmware (V3.0.1.16), on the whole road
// a key press takes: the device's touches go to its controller, its driver recognises their
// gestures, and the decoded events come out of the controller to the canvas, which runs them on
// the device's view. In the knob mode a tap is the knob's below it and a swipe steps the scene
// or the page; in the control-bar mode a tap runs the strip's item and a slide scrolls the row.
#include "canvastestsupport.h"

#include "actions/actionclock.h"
#include "common/utilities.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "recordingplugineventsender.h"

#include <QRadioButton>
#include <QSignalSpy>

namespace {
constexpr char kModel[] = "PirrelProE";
constexpr char kFirmware[] = "V3.0.1.16";
} // namespace

class StripTouches : public CanvasFixture
{
protected:
    void open(bool controlBar)
    {
        ActionClock::setManual(true);
        Utilities::setTouchBarMode(QLatin1String(kModel), QStringLiteral("SER0001"), controlBar);
        Utilities::setTouchClick(true);
        ASSERT_TRUE(show(QLatin1String(kModel), QLatin1String(kFirmware)));
        ASSERT_TRUE(processUntil([this] { return device()->getFirmwareVersion() == QLatin1String(kFirmware); }));
        // The recogniser's long press and time-out run on the keys' clock, which the test moves.
        controller()->setReportSchedule(
            [this](int ms, std::function<void()> run) { ActionClock::after(controller(), ms, std::move(run)); });
        events = std::make_unique<QSignalSpy>(controller(), &DeviceController::keyEvent);
        QObject::connect(view, &KXDeviceDisplayWidget::sigPrintLog, [this](const QString &line) {
            if (line.startsWith(QLatin1String("x ")))
                ++touches;
        });
        plugins.clear();
    }

    void TearDown() override
    {
        events.reset();
        CanvasFixture::TearDown();
        ActionClock::setManual(false);
    }

    // A touch as the device reports it; it reaches the view's log window when the GUI thread
    // has taken it from the device's reader.
    void touch(int kind, int x, int y, quint32 time)
    {
        const int before = touches;
        simulated->injectTouch(kind, x, y, time, 3);
        ASSERT_TRUE(processUntil([&] { return touches > before; }));
    }

    KXActionCanvasLabel *knob(int location) const
    {
        for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
            if (key->getController() == QLatin1String("Knob") && key->getLocation() == location)
                return key;
        }
        return nullptr;
    }

    // What the controller emitted: every event names its device, strip events by their step.
    QList<DeviceKeyEvent> emitted() const
    {
        QList<DeviceKeyEvent> made;
        for (const QList<QVariant> &arguments : *events)
            made << arguments.at(0).value<DeviceKeyEvent>();
        return made;
    }

    RecordingPluginEventSender plugins;
    std::unique_ptr<QSignalSpy> events;
    int touches = 0;
};

TEST_F(StripTouches, AKnobModeTapComesFromTheControllerAndTapsTheKnobBelowIt)
{
    open(false);
    KXActionCanvasLabel *second = knob(2);
    ASSERT_TRUE(second);
    touch(0, 250, 40, 1000); // above knob 2 (x 200 to 399)
    touch(2, 250, 40, 1060);
    ActionClock::advance(10);
    const QList<RecordingPluginEventSender::Event> taps = plugins.eventsNamed("touchTap");
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps.first().context, second->getContext());
    EXPECT_EQ(taps.first().fields.value("tapPos").toArray(), (QJsonArray{50, 40})) << "the point within the knob's part";
    EXPECT_FALSE(taps.first().fields.value("hold").toBool());

    const QList<DeviceKeyEvent> made = emitted();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first().target, DeviceKeyEvent::StripReport);
    EXPECT_EQ(made.first().stripStep, DeviceKeyEvent::StripKnobTap);
    EXPECT_EQ(made.first().point, QPoint(250, 40));
    EXPECT_EQ(made.first().modelKey, QLatin1String(kModel));
    EXPECT_EQ(made.first().serialNumber, QStringLiteral("SER0001"));

    // Held past the long press: the knob's tap says so.
    touch(0, 650, 40, 3000);
    ActionClock::advance(700);
    touch(2, 650, 40, 3700);
    ASSERT_EQ(plugins.eventsNamed("touchTap").size(), 2);
    EXPECT_TRUE(plugins.eventsNamed("touchTap").last().fields.value("hold").toBool());
    EXPECT_EQ(plugins.eventsNamed("touchTap").last().context, knob(4)->getContext());
}

TEST_F(StripTouches, AKnobModeSwipeStepsTheSceneOrThePageAsTheViewSetsIt)
{
    canvas->setEnableTouchSlide(true);
    open(false);
    const auto swipe = [this](int from, int to, quint32 time) {
        touch(0, from, 60, time);
        touch(1, (from + to) / 2, 60, time + 20);
        touch(2, to, 60, time + 40);
    };
    swipe(100, 700, 1000);
    swipe(700, 100, 2000);
    EXPECT_EQ(log, (QStringList{"scene next", "scene previous"}));
    log.clear();
    view->slideSwitchRadio(true)->click();
    swipe(100, 700, 3000);
    EXPECT_EQ(log, QStringList{"page next"});
}

TEST_F(StripTouches, AControlBarTapRunsTheItemOnceAndASlideScrollsTheRow)
{
    open(true);
    KXActionTouchBarWidget *strip = view->touchStrip();
    ASSERT_TRUE(strip);
    for (int n = 0; n < 12; ++n) {
        ActionData record;
        record.UUID = QStringLiteral("com.example.plugin.action");
        record.ActionID = QStringLiteral("item-%1").arg(n);
        record.Width = 142;
        record.States = QJsonArray{QJsonObject{}};
        strip->appendItem(record);
    }
    plugins.clear();
    touch(0, 96, 60, 1000); // the first item
    touch(2, 96, 60, 1080);
    EXPECT_EQ(plugins.eventNames().filter("key"), QStringList{"keyDown"});
    ActionClock::advance(49);
    EXPECT_EQ(plugins.eventNames().filter("key"), QStringList{"keyDown"});
    ActionClock::advance(1);
    EXPECT_EQ(plugins.eventNames().filter("key"), (QStringList{"keyDown", "keyUp"})) << "key-up 50 ms later";
    ASSERT_EQ(plugins.eventsNamed("keyDown").size(), 1);
    EXPECT_EQ(plugins.eventsNamed("keyDown").first().context, strip->getListLable().first()->getContext());
    for (const DeviceKeyEvent &event : emitted())
        EXPECT_EQ(event.target, DeviceKeyEvent::StripReport);

    plugins.clear();
    const int scroll = strip->getScrollX();
    touch(0, 600, 60, 2000);
    touch(1, 560, 60, 2020);
    touch(1, 500, 60, 2040);
    touch(1, 440, 60, 2060);
    touch(2, 440, 60, 2080);
    ActionClock::advance(100);
    EXPECT_LT(strip->getScrollX(), scroll) << "sliding left scrolls the row";
    EXPECT_TRUE(plugins.eventNames().filter("key").isEmpty()) << "a slide runs nothing";
}
