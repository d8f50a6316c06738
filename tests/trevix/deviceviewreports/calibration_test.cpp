// The Grelp calibration acknowledgements on a simulated pad: progress 1 to 15 goes to the open
// dialog, and only the finishing "OK" sets the pad up again, 100 ms later.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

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
        int result;
    };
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
        EXPECT_EQ(KXDeviceDisplayWidget::calibrationAck(c.report), c.result) << c.report.toHex().toStdString();
}

TEST(CalibrationAcks, ASimulatedGrelpCompletesItsCalibration)
{
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Grelp")).value();
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    {
        KXDeviceDisplayWidget view(QStringLiteral("Grelp"), model.serialNumber);
        std::vector<std::pair<int, std::function<void()>>> delayed;
        view.setTouchBarSchedule([&delayed](int ms, std::function<void()> run) { delayed.emplace_back(ms, std::move(run)); });
        QList<int> progress;
        int updates = 0;
        view.setCalibrationProgressSink([&progress](int step) { progress.append(step); });
        QObject::connect(&view, &KXDeviceDisplayWidget::sigUpdateDialog, &view, [&updates] { ++updates; });
        view.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(view.isDeviceOpen());
        KXDevice *device = view.getCurrentDevice().data();
        const auto settle = [device] {
            return TestEnvironment::processEventsUntil([device] { return !device->isBusy(); }, 10000);
        };
        ASSERT_TRUE(settle());
        simulated->clearRequests();

        for (int step = 1; step <= 15; ++step)
            simulated->injectReport(ack(QByteArray(1, char(step)) + '\x03'));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&progress] { return progress.size() == 15; }, 10000));
        QList<int> expected;
        for (int step = 1; step <= 15; ++step)
            expected.append(step);
        EXPECT_EQ(progress, expected);
        EXPECT_TRUE(delayed.empty());
        ASSERT_TRUE(settle());
        EXPECT_EQ(simulated->requestCount(), 0); // progress alone sets nothing up

        simulated->injectReport(ack("OK"));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&delayed] { return !delayed.empty(); }, 10000));
        ASSERT_EQ(delayed.size(), 1u);
        EXPECT_EQ(delayed.front().first, KXDeviceDisplayWidget::kCalibrationEndDelayMs);
        EXPECT_EQ(updates, 0);
        delayed.front().second();
        EXPECT_EQ(updates, 1);
        ASSERT_TRUE(settle());
        // The keys are cleared and written again and the stored brightness is set.
        bool cleared = false;
        bool lit = false;
        for (const KXSimulatedRequest &request : simulated->requests()) {
            cleared = cleared || request.record.payload.startsWith(QByteArray("CRT\0\0CLE", 8));
            lit = lit || request.record.payload.startsWith(QByteArray("CRT\0\0LIG", 8));
        }
        EXPECT_TRUE(cleared);
        EXPECT_TRUE(lit);
    }
    KXSimulatedDeviceHub::instance().detach(simulated);
}
