// "TP" reports of a simulated Pirrel Pro through the view's recogniser to the strip.
#include "deviceviewfixture.h"

#include "actions/actionclock.h"
#include "recordingplugineventsender.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "capture/touchgesturerecognizer.h"
#include "common/utilities.h"
#include "deviceview/pirrelprotouchreports.h"
#include "devicemodels/drivers/pirrelstripdriver.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/protocol/kxreportcodec.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A report as the device layer reads it, then as the view's reader takes the touch.
std::optional<TouchGestureRecognizer::InputEvent> toInput(PirrelProTouchReports &reader, const QByteArray &report)
{
    // Either stage can refuse a report, the decoder or the reader, and both refusals come out as
    // an empty optional, so callers see only that no input resulted.
    const std::optional<DeviceReports::StripTouch> touch = DeviceReports::stripTouch(report);
    return touch ? reader.toInput(*touch) : std::nullopt;
}

} // namespace

TEST(PirrelProTouchReportsTest, ReportsBecomeInputsTimedFromThePress)
{
    // One reader serves the whole sequence because the press time it keeps is what later reports
    // are measured against; reordering the calls changes the expected times.
    PirrelProTouchReports reports;
    EXPECT_FALSE(toInput(reports, QByteArray("TP")).has_value());
    EXPECT_FALSE(toInput(reports, KXReportCodec::touchReport(4, 10, 10, 0, 1, 64)).has_value()) << "unknown kind";
    EXPECT_FALSE(toInput(reports, KXReportCodec::touchReport(0, 800, 10, 0, 1, 64)).has_value()) << "beyond x 799";
    EXPECT_FALSE(toInput(reports, KXReportCodec::touchReport(0, 10, 130, 0, 1, 64)).has_value()) << "beyond y 129";
    // 799 and 129 are the last valid coordinates, one inside the values refused above. The device
    // time 5000 becomes the base, so the press itself is at 0.
    auto press = toInput(reports, KXReportCodec::touchReport(0, 799, 129, 5000, 7, 64));
    ASSERT_TRUE(press);
    EXPECT_EQ(press->time, 0);
    EXPECT_TRUE(reports.isTouchBaseValid());
    EXPECT_EQ(reports.lastTouchId(), 7);
    auto move = toInput(reports, KXReportCodec::touchReport(1, 700, 100, 5040, 7, 64));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, TouchGestureRecognizer::InputEventType::Moved);
    EXPECT_EQ(move->time, 40);
    EXPECT_EQ(move->position.x(), 700);
    // The release is still timed against the base, 5100 - 5000 = 100, and only then drops it. That
    // is why the cancel at 9000 below reads 0.
    auto release = toInput(reports, KXReportCodec::touchReport(2, 700, 100, 5100, 7, 64));
    EXPECT_EQ(release->time, 100);
    EXPECT_FALSE(reports.isTouchBaseValid());
    auto cancel = toInput(reports, KXReportCodec::touchReport(3, 700, 100, 9000, 7, 64));
    EXPECT_EQ(cancel->time, 0) << "no base: no duration";

    struct Firmware
    {
        const char *text;
        int number;
    };
    // The number is the last run of digits, so 16 and not 1 for "V1.0.16"; trailing blanks are
    // skipped, and text without digits gives -1.
    for (const Firmware &f : {Firmware{"V1.0.16", 16}, Firmware{" build 9 ", 9}, Firmware{"none", -1}, Firmware{"", -1}})
        EXPECT_EQ(PirrelStripDriver::firmwareNumber(f.text), f.number) << f.text;
}

class StripTouchViewReports : public DeviceViewTest
{
protected:
    void SetUp() override
    {
        // The manual clock comes first, so that what the view times through it moves only when a
        // test calls advance.
        ActionClock::setManual(true);
        // The mode is stored before the view opens, so the view comes up with the strip already in
        // control-bar mode.
        Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), true);
        Utilities::setTouchClick(true);
        KXSimulatedDeviceModel model = modelFor(QStringLiteral("PirrelPro"));
        model.firmwareVersion = QStringLiteral("V1.0.16");
        openView(QStringLiteral("PirrelPro"), model);
        view->initWidget(QStringLiteral("PirrelPro"), 0);
        strip = view->touchStrip();
        ASSERT_NE(strip, nullptr);
        // Twelve items of 71 + 5 screen pixels make a row 912 long, which leaves the slide test
        // something to scroll.
        for (int n = 0; n < 12; ++n) {
            ActionData record;
            record.UUID = QStringLiteral("com.example.plugin.action");
            record.ActionID = QStringLiteral("item-%1").arg(n);
            record.Width = 142;
            record.States = QJsonArray{QJsonObject{}};
            strip->appendItem(record);
        }
        // Drops whatever was recorded while the items were added, so a test sees only events it
        // caused.
        plugins.clear();
    }

    void TearDown() override
    {
        // The mode is a stored setting that outlives the view, so it is put back for the tests
        // that follow.
        Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), false);
        DeviceViewTest::TearDown();
        ActionClock::setManual(false);
    }

    // The report reaches the view on the GUI thread from the device's reader thread.
    void touch(int kind, int x, quint32 time)
    {
        // Waits until the view has logged one more report, which keeps injected touches in step
        // with the GUI thread. The count moves only after watchReports has been called; without it
        // this wait cannot succeed.
        const int before = reports;
        simulated->injectTouch(kind, x, 60, time, 3);
        ASSERT_TRUE(processUntil([&] { return reports > before; }));
    }

    void watchReports()
    {
        QObject::connect(view.get(), &KXDeviceDisplayWidget::sigPrintLog, [this](const QString &line) {
            // The view logs other lines too; those starting with "x " stand for touch reports.
            if (line.startsWith(QLatin1String("x ")))
                ++reports;
        });
    }

    RecordingPluginEventSender plugins;
    KXActionTouchBarWidget *strip = nullptr;
    int reports = 0;
};

TEST_F(StripTouchViewReports, TheViewSetsTheStripThresholds)
{
    TouchGestureRecognizer *recognizer = view->touchGestureRecognizer();
    ASSERT_NE(recognizer, nullptr);
    EXPECT_EQ(recognizer->tapMoveTolerance(), 20.0);
    EXPECT_EQ(recognizer->swipeMinimumDistance(), 45.0) << "the Pirrel Pro family swipes at 45";
}

TEST_F(StripTouchViewReports, AnInjectedTapRunsItsItemOnceAndASlideScrollsTheStrip)
{
    watchReports();
    // The first item covers device x 25 to 166, so 96 is its middle.
    touch(0, 96, 1000); // device x 96: the first item
    touch(2, 96, 1080);
    EXPECT_EQ(plugins.eventNames().filter("key"), QStringList{"keyDown"});
    // Stopping at 49 and then adding 1 pins the key-up to exactly 50 ms, which a real clock could
    // not do reliably.
    ActionClock::advance(49);
    EXPECT_EQ(plugins.eventNames().filter("key"), QStringList{"keyDown"});
    ActionClock::advance(1);
    EXPECT_EQ(plugins.eventNames().filter("key"), (QStringList{"keyDown", "keyUp"})) << "key-up 50 ms later";
    ASSERT_EQ(plugins.eventsNamed("keyDown").size(), 1);
    EXPECT_EQ(plugins.eventsNamed("keyDown").first().context, strip->getListLable().first()->getContext());

    plugins.clear();
    const int scroll = strip->getScrollX();
    touch(0, 600, 2000);
    // The first move is already 40 pixels, twice the tap tolerance of 20, so the touch can no
    // longer end as a tap.
    touch(1, 560, 2020);
    touch(1, 500, 2040);
    touch(1, 440, 2060);
    touch(2, 440, 2080);
    // Goes well past the 50 ms key-up delay, so a late key event would show up in the check below.
    ActionClock::advance(100);
    EXPECT_LT(strip->getScrollX(), scroll) << "sliding left scrolls the row";
    EXPECT_TRUE(plugins.eventNames().filter("key").isEmpty()) << "a slide runs nothing";
}
