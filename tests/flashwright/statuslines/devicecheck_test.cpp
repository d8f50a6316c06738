// The periodic device check around the discovery seam, and the configuration error of the
// third launch mode that the first check reports once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QtConcurrent>

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "controllerfixture.h"
#include "widgets/customcombobox.h"
#include "widgets/textwindow.h"

namespace {

// Stands in for the real discovery: it counts scans, notes the refilling state during a scan and
// reports one fixed device.
class CountingDiscovery : public DeviceDiscovery
{
public:
    QList<DetectedDevice> scanConnectedDevices(DiscoveryControl &controller) override
    {
        // The cast holds only because a FlashwrightController passes itself to the scan; another
        // DiscoveryControl would make it undefined.
        auto &flash = static_cast<FlashwrightController &>(controller);
        refillingDuringScan = flash.isSelectorRefilling();
        ++scans;
        // A refresh that arrives while the selector refills must not scan again.
        if (refreshDuringScan) {
            // The flag is cleared before the nested call, so a nested scan would show up as one
            // more count and not as endless recursion.
            refreshDuringScan = false;
            flash.refreshConnectedDevices();
        }
        DetectedDevice device;
        device.key = QStringLiteral("key-1");
        return {device};
    }
    void updateAfterScan(DiscoveryControl &, const QList<DetectedDevice> &devices) override { updated = devices.size(); }
    bool applySelectedDevice(DiscoveryControl &) override { return true; }
    void refreshSelectedDeviceStatus(DiscoveryControl &) override {}

    int scans = 0;
    // Starts at -1 so that a call with no devices, which gives 0, differs from no call.
    qsizetype updated = -1;
    bool refillingDuringScan = false;
    bool refreshDuringScan = false;
};

TEST(DeviceCheck, ScansOnlyWhileWantedAndNotRefilling)
{
    RecordingController controller(true);
    CountingDiscovery discovery;
    controller->setDeviceDiscovery(&discovery);

    controller->refreshConnectedDevices();
    EXPECT_EQ(discovery.scans, 1);
    EXPECT_TRUE(discovery.refillingDuringScan);
    EXPECT_FALSE(controller->isSelectorRefilling());
    EXPECT_EQ(discovery.updated, 1);
    EXPECT_EQ(controller->selection().detectedDevices.size(), 1);

    // The refresh from inside the scan has to be dropped: scans goes from 1 to 2, and a nested
    // scan would make it 3.
    discovery.refreshDuringScan = true;
    controller->refreshConnectedDevices();
    EXPECT_EQ(discovery.scans, 2);
    // With the check switched off a direct refresh does not scan either, so the count stays at 2
    // until the check is wanted again.
    controller->onStartCheckDeviceQTimer(false);
    controller->refreshConnectedDevices();
    EXPECT_EQ(discovery.scans, 2);

    controller->onStartCheckDeviceQTimer(true);
    controller->refreshConnectedDevices();
    EXPECT_EQ(discovery.scans, 3);
}

TEST(DeviceCheck, StartAndStopOfTheCheckDriveTheTimerAndTheControls)
{
    RecordingController controller(true);
    controller->selection().detectedDevices.append(DetectedDevice());
    controller->onStartCheckDeviceQTimer(true);
    EXPECT_TRUE(controller->isDeviceCheckTimerActive());
    EXPECT_EQ(controller->deviceCheckInterval(), 3000);
    EXPECT_TRUE(controller.window().deviceSelector->isEnabled());

    // Stopping ends both the running state and the timer, and locks the start button and the
    // selector.
    controller->StopCheckConnectTimer();
    EXPECT_FALSE(controller->isDeviceCheckRunning());
    EXPECT_FALSE(controller->isDeviceCheckTimerActive());
    EXPECT_FALSE(controller.window().startButton->isEnabled());
    EXPECT_FALSE(controller.window().deviceSelector->isEnabled());

    // The signal alone gives the start button back, without the check being started again.
    emit controller->sigSetBtnEnable(true);
    EXPECT_TRUE(controller.window().startButton->isEnabled());
}

TEST(DeviceCheck, ConfigurationErrorOfTheThirdModeIsReportedOnce)
{
    // Both lists are declared before the controller, because its callbacks write into them by
    // reference.
    QList<QByteArray> lines;
    QList<int> exits;
    ControllerEnvironment environment;
    environment.statusOutput = [&lines](const QByteArray &line) { lines.append(line); };
    environment.exitRequest = [&exits](int code) { exits.append(code); };
    // Built directly because RecordingController fixes the second launch mode. 96 and 12610 are
    // the PID and VID that the table maps to Halvu and HalvuPro, so the launch keeps an empty
    // device name.
    FlashwrightController controller(false, false, true, 96, 12610, QString(), QStringLiteral("SN"), QString(), true,
                                     environment);
    bringToForeground window(nullptr, controller);
    EXPECT_TRUE(controller.launch().trevixMode);
    EXPECT_TRUE(controller.launch().deviceName.isEmpty());

    controller.refreshConnectedDevices();
    // The second refresh must add neither a line nor an exit code.
    controller.refreshConnectedDevices();
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject result = QJsonDocument::fromJson(lines.first()).object();
    EXPECT_EQ(result.value("code"), "AMBIGUOUS_VPID");
    // The id goes out as decimal text, not as a JSON number or in hex.
    EXPECT_EQ(result.value("usb_pid"), "96");
    EXPECT_EQ(exits, QList<int>{2});
    EXPECT_EQ(window.statusTitle->property("statusTranslationKey").toString(), "Status.ConfigurationError");
}

TEST(DeviceCheck, LogLinesFromAWorkerArriveOnTheGuiThread)
{
    ControllerEnvironment environment;
    environment.statusOutput = [](const QByteArray &) {};
    environment.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
    FlashwrightController controller(false, true, false, -1, -1, QStringLiteral("Lubrec"), QString(), QString(), true,
                                     environment);
    bringToForeground window(nullptr, controller);
    // The signal is emitted on a pool thread, while the log widget may be touched on the GUI
    // thread alone. Waiting makes sure the emit has happened before processEvents delivers what
    // was queued.
    QtConcurrent::run([&controller] { emit controller.sigAppendLog(QStringLiteral("from worker")); })
        .waitForFinished();
    QCoreApplication::processEvents();
    // Checking the end leaves room for what the log puts before the message.
    EXPECT_TRUE(window.logWindow->textArea()->toPlainText().endsWith("from worker"));
}

} // namespace
