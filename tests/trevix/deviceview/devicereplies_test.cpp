// Device replies the view acts on: the Grelp calibration acknowledgements on a simulated pad
// (progress 1 to 15 goes to the open dialog, only the finishing "OK" synchronises the
// restarted pad again and sends it everything anew, 100 ms later) and the touches of the
// Jorsk card screen.
#include "devicecontrollertestsupport.h"
#include "keys/screendevicewidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "devicemodels/devicedatasheet.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Builds a 64-byte report for a two-byte status: 12 fixed bytes, the status at offsets 12 and 13,
// then 50 zero bytes.
QByteArray ack(const QByteArray &status)
{
    return QByteArray::fromHex("41434B00415258434845434B") + status + QByteArray(50, '\0');
}

} // namespace

TEST(CalibrationAcks, TheStatusBytesDecide)
{
    struct Case
    {
        QByteArray report;
        // 0 means finished, 1 to 15 is the step reached, and -1 stands for a report that is no
        // valid calibration acknowledgement.
        int result;
    };
    // A step counts only from 1 to 15 and only with 3 as its second byte, so 16, 0 and the pair 5,
    // 2 all give -1. Cutting the report to 13 bytes loses the second status byte, and one wrong
    // prefix byte is enough for a refusal. The explicit lengths keep zero bytes that would
    // otherwise end the string.
    const Case cases[] = {
        {ack("OK"), 0},
        {ack(QByteArray("\x05\x03", 2)), 5},
        {ack(QByteArray("\x0F\x03", 2)), 15},
        {ack(QByteArray("\x10\x03", 2)), -1},
        {ack(QByteArray("\x00\x03", 2)), -1},
        {ack(QByteArray("\x05\x02", 2)), -1},
        {ack("OK").left(13), -1},
        {QByteArray("ACK\0ARXCHECX", 12) + "OK", -1},
        {QByteArray(), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeviceController::calibrationProgress(c.report), c.result) << c.report.toHex().toStdString();
}

TEST(CalibrationAcks, ASimulatedGrelpCompletesItsCalibration)
{
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Grelp")).value();
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    {
        KXDeviceDisplayWidget view(QStringLiteral("Grelp"), model.serialNumber);
        std::vector<std::pair<int, std::function<void()>>> delayed;
        // Delayed work is collected here and not run by a timer. The test can read the requested
        // delay and decide itself when the work happens.
        view.setSchedule([&delayed](int ms, std::function<void()> run) { delayed.emplace_back(ms, std::move(run)); });
        QList<int> progress;
        int updates = 0;
        view.setCalibrationProgressSink([&progress](int step) { progress.append(step); });
        QObject::connect(&view, &KXDeviceDisplayWidget::sigUpdateDialog, &view, [&updates] { ++updates; });
        view.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(view.isDeviceOpen());
        KXDevice *device = ControllerTest::deviceOf(view.currentController());
        // Waits until the device has no work left. The request counts below mean something only
        // after this has succeeded.
        const auto settle = [device] {
            return TestEnvironment::processEventsUntil([device] { return !device->isBusy(); }, 10000);
        };
        ASSERT_TRUE(settle());
        // Opening the device has already produced requests. Dropping them makes the later count
        // cover the progress reports alone.
        simulated->clearRequests();

        for (int step = 1; step <= 15; ++step)
            simulated->injectReport(ack(QByteArray(1, char(step)) + '\x03'));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&progress] { return progress.size() == 15; }, 10000));
        QList<int> expected;
        for (int step = 1; step <= 15; ++step)
            expected.append(step);
        EXPECT_EQ(progress, expected);
        // Progress reports do not schedule any follow-up work; that is left to the finishing
        // status.
        EXPECT_TRUE(delayed.empty());
        ASSERT_TRUE(settle());
        EXPECT_EQ(simulated->requestCount(), 0); // progress alone sets nothing up

        simulated->injectReport(ack("OK"));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&delayed] { return !delayed.empty(); }, 10000));
        // One finishing report schedules one piece of work, and the dialog is not updated until
        // that work runs.
        ASSERT_EQ(delayed.size(), 1u);
        EXPECT_EQ(delayed.front().first, KXDeviceDisplayWidget::kCalibrationEndDelayMs);
        EXPECT_EQ(updates, 0);

        // The pad restarted with other firmware, while writes made before it were still on
        // their way: one is on the wire, one waits behind it.
        simulated->setVersions(QStringLiteral("V3.0.9.9"), QStringLiteral("V3"));
        // The text contains two zero bytes, so the length is given: 3 + 2 + 4 = 9. Without it the
        // array would end after the first three letters.
        const QByteArray onTheWire("CRT\0\0WIRE", 9);
        const QByteArray waiting("CRT\0\0WAIT", 9);
        // Writes have to be held before the first record is submitted, or it could complete before
        // the second one is queued.
        simulated->holdWrites(true);
        device->submitRecord(DeviceProtocol::commandRecord(onTheWire));
        // Only when the first write is known to be held does the second record reliably land
        // behind it in the queue.
        ASSERT_TRUE(simulated->waitUntilWriteHeld(10000));
        device->submitRecord(DeviceProtocol::commandRecord(waiting));
        EXPECT_GT(device->pendingRecordCount(), 0);
        // Runs the collected work by hand while one write is still held, so the queue is not empty
        // when the new start begins.
        delayed.front().second();
        EXPECT_EQ(updates, 1);
        // The held write has to be released before waiting, as the device would stay busy
        // otherwise.
        simulated->holdWrites(false);
        ASSERT_TRUE(settle());
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&view] { return view.currentController()->firmwareVersion() == QStringLiteral("V3.0.9.9"); }, 10000))
            << "the firmware version is asked again";
        // What waited is dropped; the full refresh clears and writes the keys again and the stored brightness is set.
        bool wire = false;
        bool waited = false;
        bool cleared = false;
        bool lit = false;
        // Each flag stays set after its first match, so the position among the requests does not
        // matter. Comparing only the start of the payload ignores whatever follows the command.
        for (const KXSimulatedRequest &request : simulated->requests()) {
            wire = wire || request.record.payload.startsWith(onTheWire);
            waited = waited || request.record.payload.startsWith(waiting);
            cleared = cleared || request.record.payload.startsWith(QByteArray("CRT\0\0CLE", 8));
            lit = lit || request.record.payload.startsWith(QByteArray("CRT\0\0LIG", 8));
        }
        // A write already handed over cannot be called back and still arrives, unlike the one that
        // was queued behind it.
        EXPECT_TRUE(wire);
        EXPECT_FALSE(waited);
        EXPECT_TRUE(cleared);
        EXPECT_TRUE(lit);
        // A screen-off time of 0 or less means that no timer is expected; with a positive one it
        // must be running again.
        EXPECT_TRUE(device->isScreenOffTimerActive() || device->getScreenOffTime() <= 0);
    }
    // The block above has ended, so the view is destroyed before its simulated device leaves the
    // hub.
    KXSimulatedDeviceHub::instance().detach(simulated);
}

namespace {

// Takes the place of the card screen and writes down each touch as text, so that the kind, the
// coordinates and the order can be compared in one string.
class JorskScreenStandIn : public QWidget, public ScreenDeviceWidget
{
    Q_OBJECT
public:
    QStringList touches;
    void touchJorskReleased(const QPoint &point) override { touches << QStringLiteral("up %1,%2").arg(point.x()).arg(point.y()); }
    void touchJorskPressed(const QPoint &point) override { touches << QStringLiteral("down %1,%2").arg(point.x()).arg(point.y()); }
    void touchJorskMoved(const QPoint &point) override { touches << QStringLiteral("move %1,%2").arg(point.x()).arg(point.y()); }
    void hideWidget() override { hide(); }
};

// Builds a 16-byte touch report: the kind at offset 11, then v and x as two bytes each, high byte
// first. A v of 461 becomes 0x01 and 0xCD. The gap after the prefix is filled with zeros, and a
// prefix longer than 11 bytes would be partly overwritten.
QByteArray jorskTouch(const QByteArray &prefix, int kind, int v, int x)
{
    QByteArray report = prefix + QByteArray(16 - prefix.size(), '\0');
    report[11] = char(kind);
    report[12] = char(v >> 8);
    report[13] = char(v & 0xFF);
    report[14] = char(x >> 8);
    report[15] = char(x & 0xFF);
    return report;
}

} // namespace

TEST(JorskTouches, TouchesReachTheCardScreenTurnedUpright)
{
    const QString model = QStringLiteral("Jorsk");
    KXDeviceDisplayWidget view(model, QStringLiteral("SER0001"));
    JorskScreenStandIn screen;
    view.setJorskShowWidget(&screen);
    KXDevice *device = ControllerTest::deviceOf(view.currentController());
    ASSERT_NE(device, nullptr);
    // The data sheet looks the model up by this identifier. If it does not report the Jorsk type,
    // the test is skipped and not failed.
    device->setCurrentDeviceUUID(model);
    if (DeviceDatasheet::getOriginType(model) != OriginJorsk)
        GTEST_SKIP() << "no Jorsk model of that name";
    const QByteArray touch("ACK\0\0touch", 10);
    const QByteArray ok("ACK\0\0OK", 7);
    // The signal is emitted directly, without a simulated pad. Kind 2 is a press, 3 a move and 1 a
    // release, under either prefix. The screen's y is 461 - v while x is kept: v = 0 gives 461, v
    // = 61 gives 400 and v = 461 gives 0.
    emit device->sigReadData(jorskTouch(touch, 2, 0, 100));
    emit device->sigReadData(jorskTouch(ok, 3, 61, 1919));
    emit device->sigReadData(jorskTouch(touch, 1, 461, 0));
    emit device->sigReadData(jorskTouch(touch, 2, 462, 10));   // below the screen
    emit device->sigReadData(jorskTouch(touch, 2, 10, 1920));  // right of it
    emit device->sigReadData(jorskTouch(touch, 4, 10, 10));    // no such kind
    // One byte short, so the low half of x is missing and the report is ignored.
    emit device->sigReadData(jorskTouch(touch, 2, 10, 10).left(15));
    // Only the first three reports arrive. No events are processed in between, so each touch has
    // to be delivered while the signal is being emitted.
    EXPECT_EQ(screen.touches.join(", ").toStdString(), "down 100,461, move 1919,400, up 0,0");
}

#include "devicereplies_test.moc"
