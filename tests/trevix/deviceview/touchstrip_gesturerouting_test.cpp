// A Pirrel Pro's touch firmware on the strip in the control-bar mode: the touches its driver
// reads become touches of the strip's items, which run them (a tap, a long press) or leave them
// (a slide, a swipe, a cancel).
#include "touchstriptestsupport.h"

#include "devicemodels/drivers/devicedrivers.h"
#include "kxlibrary/protocol/kxreportcodec.h"

using namespace StripTest;

class TouchStripGestureRouting : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        Utilities::setTouchClick(true);
        loadItems(QJsonArray{itemObject(0, 66, "first"), itemObject(0, 66, "second")});
        DeviceReportReader::Output output;
        output.events = [this](const DeviceKeyEvents &events) {
            for (const DeviceKeyEvent &event : events) {
                if (event.target == DeviceKeyEvent::StripReport)
                    strip->onDeviceTouch(event);
                else
                    keys << event.code;
            }
        };
        output.schedule = [this](int ms, std::function<void()> run) { ActionClock::after(strip.get(), ms, std::move(run)); };
        reader = DeviceDrivers::forModel(QStringLiteral("PirrelPro"))->makeReportReader(output);
    }

    // A finger down at the first point, through the others, up at the last (time: the device's).
    void stroke(const QList<QPoint> &points, quint32 step = 20)
    {
        for (int i = 0; i < points.size(); ++i) {
            DeviceReport report;
            report.modelKey = QStringLiteral("PirrelPro");
            report.firmwareVersion = QStringLiteral("V3.0.1.16");
            report.modes.stripControlBar = true;
            const int kind = i == 0 ? 0 : i == points.size() - 1 ? 2 : 1;
            report.bytes = KXReportCodec::touchReport(kind, points.at(i).x(), points.at(i).y(), start + quint32(i) * step, 1, 64);
            reader->read(report);
        }
        start += 10000;
        ActionClock::advance(100);
    }

    quint32 start = 1000;
    QList<int> keys;
    std::unique_ptr<DeviceReportReader> reader;
};

TEST_F(TouchStripGestureRouting, TapsAndLongPressesRunTheItemAndOtherTouchesLeaveIt)
{
    const struct
    {
        const char *name;
        QList<QPoint> points;
        quint32 step;
        QStringList plugin;
        QList<int> keys;
    } cases[] = {
        {"tap", {{96, 60}, {96, 60}}, 40, {"keyDown", "keyUp"}, {}},
        {"long press", {{230, 60}, {230, 60}}, 700, {"keyDown", "keyUp"}, {}},
        {"tap on a gap", {{180, 60}, {180, 60}}, 40, {}, {}},
        {"slide off the item", {{96, 60}, {120, 60}, {130, 60}}, 20, {}, {}},
        {"swipe left", {{300, 60}, {240, 60}}, 20, {}, {}},
        // Up is the strip's mode key (177): the strip's mode with the touch slides on, the key
        // of code 177 with them off.
        {"swipe up", {{96, 100}, {96, 40}}, 20, {}, {177}},
    };
    for (const auto &c : cases) {
        plugins.clear();
        keys.clear();
        stroke(c.points, c.step);
        EXPECT_EQ(plugins.eventNames().filter("key"), c.plugin) << c.name;
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

TEST_F(TouchStripGestureRouting, ASidewaysMoveScrollsTheStrip)
{
    stroke({{300, 60}, {278, 60}, {238, 60}, {238, 60}});
    EXPECT_EQ(strip->getScrollX(), -20);
    EXPECT_TRUE(plugins.eventNames().filter("key").isEmpty());
}
