// The strip reports of a Pirrel pad in its control-bar mode (before its touch firmware): the
// strip codes and touches its driver's reader turns into the family's key reports, with the
// hold and release delays on a clock the test moves, and what the driver makes of those.
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/pirrelstripcodes.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "pirrelstripreports.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr char kModel[] = "PirrelPro";
constexpr char kSerial[] = "SER0001";

using PirrelStripReports::code;
using PirrelStripReports::touch;

// Delays run when the test moves its clock past them.
class ManualClock
{
public:
    void schedule(int ms, std::function<void()> run) { pending.push_back({now + ms, std::move(run)}); }
    void advance(int ms)
    {
        now += ms;
        for (size_t i = 0; i < pending.size();) {
            if (pending[i].at <= now) {
                auto run = std::move(pending[i].run);
                pending.erase(pending.begin() + long(i));
                run();
            } else {
                ++i;
            }
        }
    }

    struct Job
    {
        int at;
        std::function<void()> run;
    };
    int now = 0;
    std::vector<Job> pending;
};

} // namespace

class StripCodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reader = std::make_unique<PirrelStripCodes>(
            [this](int code, int value) { events << QStringLiteral("%1:%2").arg(code).arg(value); },
            [this](int ms, std::function<void()> run) { clock.schedule(ms, std::move(run)); });
    }

    bool read(const QByteArray &bytes, const QString &firmware = QStringLiteral("V3.0.1.2"))
    {
        DeviceReport report;
        report.modelKey = QLatin1String(kModel);
        report.serialNumber = QLatin1String(kSerial);
        report.firmwareVersion = firmware;
        report.modes.stripControlBar = controlBar;
        report.bytes = bytes;
        return reader->read(report);
    }

    bool controlBar = true;
    ManualClock clock;
    QStringList events;
    std::unique_ptr<DeviceReportReader> reader;
};

TEST_F(StripCodes, StripCodesAreReportedOncePerChange)
{
    EXPECT_TRUE(read(code(7)));
    EXPECT_TRUE(read(code(7)));
    EXPECT_TRUE(read(code(9)));
    EXPECT_FALSE(read(code(9).left(12)));
    EXPECT_FALSE(read(QByteArray("TP") + QByteArray(14, '\0')));
    EXPECT_EQ(events.join(' ').toStdString(), "121:7 121:9");
}

TEST_F(StripCodes, AShortTouchGivesPressHoldAndReleaseInOrder)
{
    read(touch(1, 5));
    clock.advance(100);
    read(touch(0, 5));
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5");
    clock.advance(49);
    EXPECT_EQ(events.size(), 2);
    clock.advance(1);
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5 153:5");
    // The old hold timer finds no pending press.
    clock.advance(1000);
    EXPECT_EQ(events.size(), 3);
}

TEST_F(StripCodes, AHeldTouchGivesTheHoldAfterHalfASecond)
{
    read(touch(1, 5));
    clock.advance(499);
    EXPECT_EQ(events.join(' ').toStdString(), "151:5");
    clock.advance(1);
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5");
    read(touch(0, 5));
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5 153:5");
    // A release of another code is no release of this touch.
    read(touch(1, 6));
    read(touch(0, 8));
    EXPECT_EQ(events.last().toStdString(), "151:6");
}

TEST_F(StripCodes, APressInsideTheReleaseGapKeepsItsOwnState)
{
    read(touch(1, 5));
    read(touch(0, 5));
    clock.advance(20);
    read(touch(1, 6)); // the next touch, before the delayed 153 of the first
    clock.advance(30);
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5 151:6 153:5");
    clock.advance(100);
    read(touch(0, 6));
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5 151:6 153:5 152:6");
    clock.advance(50);
    EXPECT_EQ(events.last().toStdString(), "153:6");
    // The first touch's hold timer never speaks for the second one.
    clock.advance(1000);
    EXPECT_EQ(events.size(), 6);
}

TEST_F(StripCodes, OnlyTheControlBarModeOfTheOlderFirmwareReportsCodes)
{
    // The touch firmware reports touches; its own reader reads them.
    EXPECT_FALSE(read(touch(1, 5), QStringLiteral("V3.0.1.16")));
    EXPECT_FALSE(read(code(3), QStringLiteral("V3.0.1.16")));
    controlBar = false;
    EXPECT_FALSE(read(touch(1, 5)));
    EXPECT_FALSE(read(code(3)));
    EXPECT_TRUE(events.isEmpty());
    clock.advance(1000);
    EXPECT_TRUE(events.isEmpty());
    // Families without such reports have no reader.
    EXPECT_FALSE(DeviceDrivers::forModel(QStringLiteral("Tazmer"))->makeReportReader({}));
}

TEST_F(StripCodes, TheDriverReadsTheCodesAsStepsOfTheStrip)
{
    struct Case
    {
        int code;
        DeviceKeyEvent::StripStep step;
    };
    const Case cases[] = {{PirrelStripDriver::kStripTouch, DeviceKeyEvent::StripSlide},
                          {PirrelStripDriver::kStripPress, DeviceKeyEvent::StripPress},
                          {PirrelStripDriver::kStripHold, DeviceKeyEvent::StripHold},
                          {PirrelStripDriver::kStripLift, DeviceKeyEvent::StripLift},
                          {PirrelStripDriver::kSlideLeft, DeviceKeyEvent::StripMode}};
    for (const char *model : {"Orvo-Pirrel", kModel}) {
        for (const Case &c : cases) {
            DeviceReport report;
            report.modelKey = QLatin1String(model);
            report.serialNumber = QLatin1String(kSerial);
            report.modes.stripControlBar = true;
            report.code = c.code;
            report.value = 248;
            const DeviceKeyEvents events = DeviceDrivers::forModel(report.modelKey)->decodeReport(report);
            ASSERT_FALSE(events.isEmpty()) << model << " " << c.code;
            // The Pirrel Pro reads a slide and the mode key for the window's touch-slide setting.
            const DeviceKeyEvent &event = events.first();
            EXPECT_EQ(event.target, DeviceKeyEvent::StripReport) << model << " " << c.code;
            EXPECT_EQ(event.stripStep, c.step) << model << " " << c.code;
            EXPECT_EQ(event.value, c.step == DeviceKeyEvent::StripMode ? 1 : 248) << model << " " << c.code;
        }
    }
}
