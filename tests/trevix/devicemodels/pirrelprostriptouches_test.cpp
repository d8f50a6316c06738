// The strip of a Pirrel Pro with its touch firmware, as its driver reads it: the "TP" touches
// (times from the press, points beyond the strip dropped), the gestures it recognises in them
// on a clock the test moves, and the events they give in the control-bar mode and in the knob
// mode, the swipes decoded as the pad's own keys by the modes the report carries. And the one
// rule that tells the touch firmware.
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/devicereports.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "devicemodels/drivers/striptouchreports.h"
#include "kxlibrary/protocol/kxreportcodec.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr char kModel[] = "PirrelPro";
constexpr char kTouchFirmware[] = "V3.0.1.16";

QString describe(const DeviceKeyEvent &event)
{
    QString text;
    switch (event.target) {
    case DeviceKeyEvent::StripReport:
        switch (event.stripStep) {
        case DeviceKeyEvent::StripMode: text = QStringLiteral("mode %1").arg(event.value); break;
        case DeviceKeyEvent::StripSlide: text = QStringLiteral("slide %1").arg(event.value); break;
        case DeviceKeyEvent::StripPress: text = QStringLiteral("press %1").arg(event.value); break;
        case DeviceKeyEvent::StripHold: text = QStringLiteral("hold %1").arg(event.value); break;
        case DeviceKeyEvent::StripLift: text = QStringLiteral("lift %1").arg(event.value); break;
        case DeviceKeyEvent::StripMove: text = QStringLiteral("move"); break;
        case DeviceKeyEvent::StripLongPress: text = QStringLiteral("long press"); break;
        case DeviceKeyEvent::StripRelease: text = QStringLiteral("release"); break;
        case DeviceKeyEvent::StripCancel: text = QStringLiteral("cancel"); break;
        case DeviceKeyEvent::StripKnobTap:
            text = QStringLiteral("knob tap %1,%2%3").arg(event.point.x()).arg(event.point.y()).arg(event.value ? " hold" : "");
            break;
        }
        break;
    case DeviceKeyEvent::SceneStep: text = QStringLiteral("scene %1").arg(event.step); break;
    case DeviceKeyEvent::PageStep: text = QStringLiteral("page %1").arg(event.step); break;
    case DeviceKeyEvent::Key: text = QStringLiteral("key at %1").arg(event.location); break;
    default: text = QStringLiteral("target %1").arg(int(event.target)); break;
    }
    if (event.gate == DeviceKeyEvent::TouchSlideOn)
        text += QStringLiteral(" (slide on)");
    else if (event.gate == DeviceKeyEvent::TouchSlideOff)
        text += QStringLiteral(" (slide off)");
    return text;
}

class StripTouches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeviceReportReader::Output output;
        output.events = [this](const DeviceKeyEvents &made) {
            for (const DeviceKeyEvent &event : made)
                events << describe(event);
        };
        output.log = [this](const QString &line) { logs << line; };
        output.schedule = [this](int ms, std::function<void()> run) { steps.push_back({now + ms, std::move(run)}); };
        reader = DeviceDrivers::forModel(QLatin1String(kModel))->makeReportReader(output);
        ASSERT_TRUE(reader);
    }

    // A touch of the strip, as the device reports it (time: the device's clock).
    bool touch(int kind, int x, int y, quint32 time)
    {
        DeviceReport report;
        report.modelKey = QLatin1String(kModel);
        report.serialNumber = QStringLiteral("SER0001");
        report.firmwareVersion = firmware;
        report.modes = modes;
        report.bytes = KXReportCodec::touchReport(kind, x, y, time, 9, 64);
        return reader->read(report);
    }

    // A finger that goes down at the first point, through the others, and up at the last.
    void stroke(const QList<QPoint> &points, quint32 step = 20)
    {
        for (int i = 0; i < points.size(); ++i)
            touch(i == 0 ? 0 : i == points.size() - 1 ? 2 : 1, points.at(i).x(), points.at(i).y(), start + quint32(i) * step);
        start += 10000;
    }

    // Moves the test's clock, running the reader's steps that fall due.
    void advance(int ms)
    {
        now += ms;
        for (size_t i = 0; i < steps.size();) {
            if (steps[i].at <= now) {
                auto run = std::move(steps[i].run);
                steps.erase(steps.begin() + long(i));
                run();
            } else {
                ++i;
            }
        }
    }

    struct Step
    {
        int at;
        std::function<void()> run;
    };
    QString firmware = QLatin1String(kTouchFirmware);
    DeviceInputModes modes;
    quint32 start = 5000;
    int now = 0;
    std::vector<Step> steps;
    QStringList events;
    QStringList logs;
    std::unique_ptr<DeviceReportReader> reader;
};

} // namespace

TEST_F(StripTouches, InTheControlBarModeTheGesturesTouchTheStripsItems)
{
    modes.stripControlBar = true;
    const struct
    {
        const char *name;
        QList<QPoint> points;
        QStringList events;
    } cases[] = {
        {"tap", {{96, 60}, {96, 60}}, {"press 96", "release"}},
        {"tap within the tolerance", {{96, 60}, {116, 60}}, {"press 96", "release"}},
        {"slide off the item", {{96, 60}, {118, 60}, {124, 60}, {130, 60}}, {"press 96", "slide 118", "slide 124", "cancel"}},
        {"move down off the item", {{96, 40}, {96, 70}, {96, 70}}, {"press 96", "move", "cancel"}},
        {"swipe left", {{300, 60}, {278, 60}, {238, 60}}, {"press 300", "slide 278", "move", "cancel"}},
        // Up and down are the strip's mode key (177, 178), read for both touch-slide settings.
        {"swipe up", {{96, 100}, {96, 40}}, {"press 96", "move", "mode 1 (slide on)", "key at 177 (slide off)", "cancel"}},
        {"swipe down", {{96, 40}, {96, 100}}, {"press 96", "move", "mode 1 (slide on)", "key at 178 (slide off)", "cancel"}},
    };
    for (const auto &c : cases) {
        events.clear();
        stroke(c.points);
        EXPECT_EQ(events, c.events) << c.name;
    }
    // A finger held still is a long press once the recogniser's 650 ms have passed.
    events.clear();
    touch(0, 230, 60, 1000);
    advance(649);
    EXPECT_EQ(events, QStringList{"press 230"});
    advance(1);
    EXPECT_EQ(events, (QStringList{"press 230", "long press"}));
    touch(2, 230, 60, 1900);
    EXPECT_EQ(events, (QStringList{"press 230", "long press", "release"}));
    // A cancelled touch ends without a tap; the next one times from its own press.
    events.clear();
    touch(0, 96, 60, 3000);
    touch(3, 96, 60, 3010);
    EXPECT_EQ(events, (QStringList{"press 96", "cancel"}));
}

TEST_F(StripTouches, InTheKnobModeATapIsTheKnobsAndASwipeOneOfThePadsKeys)
{
    const struct
    {
        const char *name;
        bool swipeTurnsPages;
        QList<QPoint> points;
        QStringList events;
    } cases[] = {
        {"tap", false, {{250, 40}, {251, 41}}, {"knob tap 251,41"}},
        {"swipe left", false, {{700, 60}, {600, 60}, {100, 60}}, {"scene -1 (slide on)"}},
        {"swipe right", false, {{100, 60}, {700, 60}}, {"scene 1 (slide on)"}},
        {"swipe right, pages", true, {{100, 60}, {700, 60}}, {"page 1 (slide on)"}},
        {"swipe up", false, {{96, 100}, {96, 40}}, {"mode 0 (slide on)", "key at 177 (slide off)"}},
        {"swipe down", false, {{96, 40}, {96, 100}}, {"mode 0 (slide on)", "key at 178 (slide off)"}},
        {"neither tap nor swipe", false, {{96, 60}, {126, 60}}, {}},
        // The strip's swipe is 45 units long, its tap tolerance 20.
        {"44 units: no swipe", false, {{96, 60}, {140, 60}}, {}},
        {"45 units: a swipe", false, {{96, 60}, {141, 60}}, {"scene 1 (slide on)"}},
        {"20 units: a tap", false, {{96, 60}, {116, 60}}, {"knob tap 116,60"}},
        {"21 units: no tap", false, {{96, 60}, {117, 60}}, {}},
    };
    for (const auto &c : cases) {
        events.clear();
        modes.swipeTurnsPages = c.swipeTurnsPages;
        stroke(c.points);
        EXPECT_EQ(events, c.events) << c.name;
    }
    // A long press is held at least 650 ms of the device's time.
    events.clear();
    touch(0, 410, 60, 100);
    touch(2, 410, 60, 800);
    EXPECT_EQ(events, QStringList{"knob tap 410,60 hold"});
}

TEST_F(StripTouches, TouchesBeyondTheStripAreDroppedAndEveryTouchIsLogged)
{
    modes.stripControlBar = true;
    EXPECT_TRUE(touch(0, 800, 60, 100)) << "beyond x 799: the strip's report, no touch";
    EXPECT_TRUE(touch(0, 60, 130, 100)) << "beyond y 129";
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(logs.isEmpty());
    EXPECT_TRUE(touch(0, 799, 129, 100));
    EXPECT_TRUE(touch(2, 799, 129, 140));
    EXPECT_EQ(events, (QStringList{"press 799", "release"}));
    EXPECT_EQ(logs, (QStringList{"x 799, y 129", "x 799, y 129"}));
    // Not a touch: not the reader's.
    EXPECT_FALSE(touch(7, 10, 10, 100));
    DeviceReport other;
    other.modelKey = QLatin1String(kModel);
    other.firmwareVersion = firmware;
    other.bytes = QByteArray("TP");
    EXPECT_FALSE(reader->read(other));
}

// The touches count their time from the press of the touch; a move or release without a press
// counts from the last press, a cancel without one has no time.
TEST(StripTouchReportsTest, TimesCountFromThePressOfTheTouch)
{
    StripTouchReports reports(StripTouchReports::kPirrelProLast);
    const auto read = [&](int kind, int x, int y, quint32 time) {
        return reports.read(*DeviceReports::stripTouch(KXReportCodec::touchReport(kind, x, y, time, 7, 64)));
    };
    EXPECT_FALSE(read(0, 800, 10, 0)) << "beyond x 799";
    EXPECT_FALSE(read(0, 10, 130, 0)) << "beyond y 129";
    const std::optional<StripTouchInput> press = read(0, 799, 129, 5000);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->timeMs, 0);
    EXPECT_TRUE(reports.hasBase());
    EXPECT_EQ(reports.lastTouchIdentifier(), 7);
    const std::optional<StripTouchInput> move = read(1, 700, 100, 5040);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, StripTouchInput::Moved);
    EXPECT_EQ(move->timeMs, 40);
    EXPECT_EQ(move->point.x(), 700);
    EXPECT_EQ(read(2, 700, 100, 5100)->timeMs, 100);
    EXPECT_FALSE(reports.hasBase());
    EXPECT_EQ(read(3, 700, 100, 9000)->timeMs, 0) << "no base: no duration";
    // The device's clock wraps.
    read(0, 10, 10, 0xFFFFFFF0u);
    EXPECT_EQ(read(2, 10, 10, 0x10)->timeMs, 0x20);
}

// One rule tells the touch firmware, for the strip's reader and for the device's other
// replies: a Pirrel Pro whose firmware number (the last digits of its version text, or of the
// text's dotted form) is 16 or more.
TEST(PirrelTouchFirmware, OneRuleTellsItByTheFirmwareNumber)
{
    const struct
    {
        const char *model;
        const char *firmware;
        bool touches;
    } cases[] = {
        {"PirrelPro", "V3.0.1.16", true}, {"PirrelPro", "3.0.1.16", true},  {"PirrelProE", "V3.0.1.22", true},
        {"PirrelPro", "V1.0.16", true},   {"PirrelPro", "V3.0.1.15", false}, {"PirrelPro", "V3.0.1.2", false},
        {"PirrelPro", " build 9 ", false}, {"PirrelPro", "none", false},    {"PirrelPro", "", false},
        {"Orvo-Pirrel", "V3.0.1.16", false}, {"Tazmer", "V3.0.1.16", false},
    };
    for (const auto &c : cases) {
        DeviceReport report;
        report.modelKey = QLatin1String(c.model);
        report.firmwareVersion = QLatin1String(c.firmware);
        EXPECT_EQ(PirrelStripDriver::reportsTouches(report), c.touches) << c.model << " " << c.firmware;
    }
    struct Number
    {
        const char *text;
        int number;
    };
    for (const Number &f : {Number{"V1.0.16", 16}, Number{" build 9 ", 9}, Number{"none", -1}, Number{"", -1}})
        EXPECT_EQ(PirrelStripDriver::firmwareNumber(f.text), f.number) << f.text;
}
