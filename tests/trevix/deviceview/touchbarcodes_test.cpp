/*
 * Feeds 16-byte device reports to TouchBarKeyCodes and compares the event:code pairs it emits with
 * the expected sequence. Strip reports give event 121; a touch gives 151 on press, then 152 for
 * the hold and 153 for the release. The delays go to a ManualClock instead of real timers, so a
 * test decides when they expire. The last test sends touches through two display widgets that
 * share one clock.
 */
#include "devicecontrollertestsupport.h"
#include "deviceview/touchbarkeycodes.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "common/utilities.h"
#include "kxlibrary/kxdevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The length is passed because the header contains a zero byte, where a plain C string would end.
// The code is stored high byte first at offsets 10 and 11: 300 becomes 1 and 44.
QByteArray arx(int code)
{
    QByteArray report = QByteArray("ACK\0ARX", 7) + QByteArray(9, '\0');
    report[10] = char(code >> 8);
    report[11] = char(code & 0xFF);
    return report;
}

// Offset 10 holds the state, 1 for a press and 0 for a release, which puts the code at 11 and 12,
// one further than in arx().
QByteArray touch(int state, int code)
{
    QByteArray report = QByteArray("ACK\0\0OK", 7) + QByteArray(9, '\0');
    report[10] = char(state);
    report[11] = char(code >> 8);
    report[12] = char(code & 0xFF);
    return report;
}

// Delays run when the test moves its clock past them.
class ManualClock
{
public:
    void schedule(int ms, std::function<void()> run) { pending.push_back({now + ms, std::move(run)}); }
    // Runs due jobs in the order they were scheduled, not by deadline. A job is moved out and
    // erased before it runs, and the loop uses an index, because run() may call schedule() and
    // make the vector reallocate. After an erase the index stays, as the next job has slid into
    // that place.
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

class StripCodes : public ::testing::Test
{
protected:
    ManualClock clock;
    QStringList events;
    TouchBarKeyCodes codes{[this](int event, int code) { events << QStringLiteral("%1:%2").arg(event).arg(code); },
                           [this](int ms, std::function<void()> run) { clock.schedule(ms, std::move(run)); }};
};

} // namespace

TEST_F(StripCodes, StripCodesAreReportedOncePerChange)
{
    EXPECT_TRUE(codes.handleReport(arx(7)));
    EXPECT_TRUE(codes.handleReport(arx(7)));
    EXPECT_TRUE(codes.handleReport(arx(9)));
    // Twelve bytes still contain the code at offsets 10 and 11, yet the cut report is refused. The
    // repeated 7 above returned true: it was recognised, just not emitted.
    EXPECT_FALSE(codes.handleReport(arx(9).left(12)));
    EXPECT_FALSE(codes.handleReport(QByteArray("TP") + QByteArray(14, '\0')));
    EXPECT_EQ(events.join(' ').toStdString(), "121:7 121:9");
}

TEST_F(StripCodes, AShortTouchGivesPressHoldAndReleaseInOrder)
{
    codes.handleReport(touch(1, 5));
    clock.advance(100);
    // Released at 100 ms, before the hold is due at 500, so the release emits the missing 152
    // itself and delays 153 by 50 ms.
    codes.handleReport(touch(0, 5));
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
    codes.handleReport(touch(1, 5));
    clock.advance(499);
    EXPECT_EQ(events.join(' ').toStdString(), "151:5");
    clock.advance(1);
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5");
    // The hold was already reported, so 153 follows at once, without the 50 ms gap.
    codes.handleReport(touch(0, 5));
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5 153:5");
    // A release of another code is no release of this touch.
    codes.handleReport(touch(1, 6));
    codes.handleReport(touch(0, 8));
    EXPECT_EQ(events.last().toStdString(), "151:6");
}

TEST_F(StripCodes, APressInsideTheReleaseGapKeepsItsOwnState)
{
    // Code 5 is released at 0 ms and its 153 falls due at 50; code 6 is pressed at 20, released at
    // 150 and finished at 200. The delayed 153 must carry 5 although 6 is the current touch by
    // then.
    codes.handleReport(touch(1, 5));
    codes.handleReport(touch(0, 5));
    clock.advance(20);
    codes.handleReport(touch(1, 6)); // the next touch, before the delayed 153 of the first
    clock.advance(30);
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5 151:6 153:5");
    clock.advance(100);
    codes.handleReport(touch(0, 6));
    EXPECT_EQ(events.join(' ').toStdString(), "151:5 152:5 151:6 153:5 152:6");
    clock.advance(50);
    EXPECT_EQ(events.last().toStdString(), "153:6");
    // The first touch's hold timer never speaks for the second one.
    clock.advance(1000);
    EXPECT_EQ(events.size(), 6);
}

TEST(StripCodesOfViews, TwoDevicesInTouchBarModeKeepTheirTouchesApart)
{
    const QString model = QStringLiteral("Tazmer");
    KXDeviceDisplayWidget first(model, QStringLiteral("SER0001"));
    KXDeviceDisplayWidget second(model, QStringLiteral("SER0002"));
    ManualClock clock;
    QStringList events;
    for (KXDeviceDisplayWidget *view : {&first, &second}) {
        Utilities::setTouchBarMode(model, view->getCurrentDeviceSerialNumber(), true);
        view->setTouchBarSchedule([&clock](int ms, std::function<void()> run) { clock.schedule(ms, std::move(run)); });
        QObject::connect(view, &KXDeviceDisplayWidget::sigHandleKeyEvents, view,
                         [&events, view](const QPointer<DeviceController> &, int event, int code) {
                             events << QStringLiteral("%1 %2:%3").arg(view->getCurrentDeviceSerialNumber()).arg(event).arg(code);
                         });
    }
    KXDevice *firstDevice = ControllerTest::deviceOf(first.currentController());
    KXDevice *secondDevice = ControllerTest::deviceOf(second.currentController());
    ASSERT_TRUE(firstDevice && secondDevice);
    firstDevice->setCurrentDeviceUUID(model);
    secondDevice->setCurrentDeviceUUID(model);
    // The touches overlap with equal codes, so shared state would mix them up. Both 153 jobs fall
    // due at 50 ms and run in scheduling order, which puts SER0002, released first, ahead.
    first.onDeviceReport(first.currentController(), touch(1, 5));
    second.onDeviceReport(second.currentController(), touch(1, 5));
    second.onDeviceReport(second.currentController(), touch(0, 5));
    first.onDeviceReport(first.currentController(), touch(0, 5));
    clock.advance(50);
    EXPECT_EQ(events.join(", ").toStdString(),
              "SER0001 151:5, SER0002 151:5, SER0002 152:5, SER0001 152:5, SER0002 153:5, SER0001 153:5");
    // Outside touch-bar mode the view leaves strip reports alone.
    events.clear();
    Utilities::setTouchBarMode(model, QStringLiteral("SER0001"), false);
    first.onDeviceReport(first.currentController(), arx(3));
    EXPECT_TRUE(events.isEmpty());
    Utilities::setTouchBarMode(model, QStringLiteral("SER0002"), false);
}
