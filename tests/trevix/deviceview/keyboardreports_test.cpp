// Reports of keyboards and screen strips on simulated devices: strip touches ("TP"), the
// Tolvane connect acknowledgement and clicks on the Dunvel full-screen image.
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "devicemodels/drivers/striptouchreports.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a 16-byte report: "TP", the kind at byte 2, x at 4-5, y at 6-7, the device time at 8-11
// and the touch id at 12-13, all numbers big-endian. The bytes not named stay zero.
QByteArray touchReport(int kind, int x, int y, quint32 time, quint16 id = 7)
{
    QByteArray report("TP", 2);
    report.append(QByteArray(14, '\0'));
    report[2] = char(kind);
    qToBigEndian<quint16>(quint16(x), report.data() + 4);
    qToBigEndian<quint16>(quint16(y), report.data() + 6);
    qToBigEndian<quint32>(time, report.data() + 8);
    qToBigEndian<quint16>(id, report.data() + 12);
    return report;
}

class KeyboardReports : public SimulatedViewTest<>
{
};

// A report as the device layer reads it, then as the strip's reader takes the touch.
std::optional<StripTouchInput> readReport(StripTouchReports &reader, const QByteArray &report)
{
    // Two filters in a row: the device layer refuses a malformed report, then the reader refuses a
    // touch outside its strip. A caller sees nullopt either way.
    const std::optional<DeviceReports::StripTouch> touch = DeviceReports::stripTouch(report);
    return touch ? reader.read(*touch) : std::nullopt;
}

} // namespace

TEST(StripTouchReportsTest, LimitsKindsAndTimesFromThePress)
{
    StripTouchReports tolvane(StripTouchReports::kTolvaneLast);
    // The limits are the last valid coordinates: x may reach 1679 and y 171, so 1680 and 172 are
    // each one too far.
    EXPECT_FALSE(readReport(tolvane, touchReport(0, 1680, 10, 0)));
    EXPECT_FALSE(readReport(tolvane, touchReport(0, 10, 172, 0)));
    // Kinds run from 0 to 3. The next line cuts the report to 13 bytes, which loses the second
    // half of the touch id.
    EXPECT_FALSE(readReport(tolvane, touchReport(4, 10, 10, 0)));
    EXPECT_FALSE(readReport(tolvane, touchReport(0, 10, 10, 0).left(13)));
    EXPECT_FALSE(readReport(tolvane, QByteArray("XP") + touchReport(0, 10, 10, 0).mid(2)));
    // None of the refused presses may have set the time from which a touch is measured.
    EXPECT_FALSE(tolvane.hasBase());

    // A cancel with no press before it has time 0.
    std::optional<StripTouchInput> input = readReport(tolvane, touchReport(3, 5, 5, 9000));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->timeMs, 0);

    // The columns are kind, device time, expected time since the press, and whether a base remains
    // afterwards. The move at 1250 gives 1250 - 1000 = 250; the release still gets its 300 and
    // then drops the base.
    const QList<std::tuple<int, quint32, qint64, bool>> touch = {
        {0, 1000, 0, true}, {1, 1250, 250, true}, {2, 1300, 300, false}};
    for (const auto &[kind, time, expected, base] : touch) {
        input = readReport(tolvane, touchReport(kind, 1679, 171, time, 42));
        ASSERT_TRUE(input) << kind;
        EXPECT_EQ(input->kind, StripTouchInput::Kind(kind));
        EXPECT_EQ(input->timeMs, expected) << kind;
        // The recogniser is always given touch id 1 here; the device's own id, 42, is kept apart
        // in lastTouchIdentifier().
        EXPECT_EQ(input->touchId, 1);
        EXPECT_EQ(input->point, QPointF(1679, 171));
        EXPECT_EQ(tolvane.hasBase(), base);
    }
    EXPECT_EQ(tolvane.lastTouchIdentifier(), 42);

    // Pressed on the device clock just before it wraps.
    ASSERT_TRUE(readReport(tolvane, touchReport(0, 1, 1, 0xFFFFFFF0u)));
    // The difference is taken in unsigned 32-bit arithmetic: 0x10 - 0xFFFFFFF0 wraps to 0x20, or
    // 32 ms, where a wider type would give a large negative time.
    EXPECT_EQ(readReport(tolvane, touchReport(3, 1, 1, 0x10))->timeMs, 0x20);

    // The other strip is smaller: the last valid point is 799, 129.
    StripTouchReports pirrel(StripTouchReports::kPirrelProLast);
    EXPECT_FALSE(readReport(pirrel, touchReport(0, 800, 10, 0)));
    EXPECT_FALSE(readReport(pirrel, touchReport(0, 10, 130, 0)));
    EXPECT_TRUE(readReport(pirrel, touchReport(0, 799, 129, 0)));
}

TEST_F(KeyboardReports, TheTolvaneStripGoesToTheRecogniserAndItsConnectIsAnswered)
{
    openView(QStringLiteral("Tolvane"));
    QList<StripTouchInput> touches;
    QStringList logs;
    view->setStripTouchInputSink([&touches](const StripTouchInput &input) { touches.append(input); });
    QObject::connect(view.get(), &KXDeviceDisplayWidget::sigPrintLog, view.get(),
                     [&logs](const QString &line) { logs.append(line); });
    int timeUpdates = 0;
    int connects = 0;
    DeviceViewServices &services = DeviceViewServices::instance();
    services.sendTolvaneTimeUpdate = [&timeUpdates](DeviceController *) { ++timeUpdates; };
    services.sendTolvaneConnect = [&connects](DeviceController *) { ++connects; };

    simulated->injectReport(touchReport(0, 10, 20, 500, 9));
    simulated->injectReport(touchReport(2, 1700, 20, 600, 9)); // beyond the strip: dropped
    simulated->injectReport(touchReport(2, 12, 22, 640, 9));
    // Three touches are injected but two are awaited, as the one at x 1700 lies beyond 1679.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&touches] { return touches.size() == 2; }, 10000));
    EXPECT_EQ(touches.at(1).kind, StripTouchInput::Released);
    // 640 - 500 = 140: the dropped release in between must not have ended the touch or taken its
    // base away.
    EXPECT_EQ(touches.at(1).timeMs, 140);
    EXPECT_TRUE(logs.contains(QStringLiteral("x 10, y 20")));
    EXPECT_EQ(view->lastStripTouchIdentifier(), 9);

    // The length is passed explicitly because the literal contains zero bytes, at the first of
    // which a plain C string would end. Five more zeros fill the report up to 16 bytes.
    simulated->injectReport(QByteArray("ACK\0\0CONSUC", 11) + QByteArray(5, '\0'));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&timeUpdates] { return timeUpdates == 1; }, 10000));
    // No keyboard scene: the acknowledgement answers the connect packet, which is not sent
    // again (the keyboard would acknowledge it again, for ever).
    EXPECT_EQ(connects, 0);
}

TEST_F(KeyboardReports, AFullScreenClickNeedsTheAcknowledgementWithinElevenBytes)
{
    openView(QStringLiteral("DunvelV3"));
    QList<QPoint> clicks;
    DeviceViewServices::instance().fullScreenClick = [&clicks](QPoint point, bool) { clicks.append(point); };
    // The point sits at bytes 10-13; a prefix starting at byte 4 ends on byte 10.
    auto click = [](int offset, int x, int y) {
        QByteArray report(16, '\0');
        qToBigEndian<quint16>(quint16(x), report.data() + 10);
        qToBigEndian<quint16>(quint16(y), report.data() + 12);
        report.replace(offset, 7, QByteArray("ACK\0ARX", 7));
        return report;
    };
    // Offset 5 puts the end of the acknowledgement on byte 11, one beyond the eleven bytes
    // searched, so this click is refused.
    simulated->injectReport(click(5, 1, 2));
    simulated->injectReport(click(4, 0x0021, 200)); // byte 10 becomes 'X'
    simulated->injectReport(click(0, 0x1234, 0x0101).left(13)); // too short for the point
    simulated->injectReport(click(0, 0x1234, 0x0101));
    // A valid click is injected last, so a refused one that got through would take a place in the
    // list and fail the comparison.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&clicks] { return clicks.size() == 2; }, 10000));
    // 'X' is 0x58, which turns the x value 0x0021 into 0x5821; the second point arrives as it was
    // written.
    EXPECT_EQ(clicks, (QList<QPoint>{QPoint(0x5821, 200), QPoint(0x1234, 0x0101)}));
}
