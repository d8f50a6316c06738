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

class CountingDiscovery : public DeviceDiscovery
{
public:
    QList<DetectedDevice> scanConnectedDevices(bringToForeground &controller) override
    {
        refillingDuringScan = controller.selectorRefilling;
        ++scans;
        DetectedDevice device;
        device.key = QStringLiteral("key-1");
        return {device};
    }
    void updateAfterScan(bringToForeground &, const QList<DetectedDevice> &devices) override { updated = devices.size(); }
    bool applySelectedDevice(bringToForeground &) override { return true; }
    void refreshSelectedDeviceStatus(bringToForeground &) override {}

    int scans = 0;
    qsizetype updated = -1;
    bool refillingDuringScan = false;
};

TEST(DeviceCheck, ScansOnlyWhileWantedAndNotRefilling)
{
    RecordingController controller(true);
    CountingDiscovery discovery;
    controller->setDeviceDiscovery(&discovery);

    controller->refreshConnectedDevices();
    EXPECT_EQ(discovery.scans, 1);
    EXPECT_TRUE(discovery.refillingDuringScan);
    EXPECT_FALSE(controller->selectorRefilling);
    EXPECT_EQ(discovery.updated, 1);
    EXPECT_EQ(controller->detectedDevices.size(), 1);

    controller->selectorRefilling = true;
    controller->refreshConnectedDevices();
    controller->selectorRefilling = false;
    controller->onStartCheckDeviceQTimer(false);
    controller->refreshConnectedDevices();
    EXPECT_EQ(discovery.scans, 1);

    controller->onStartCheckDeviceQTimer(true);
    controller->refreshConnectedDevices();
    EXPECT_EQ(discovery.scans, 2);
}

TEST(DeviceCheck, StartAndStopOfTheCheckDriveTheTimerAndTheControls)
{
    RecordingController controller(true);
    controller->detectedDevices.append(DetectedDevice());
    controller->onStartCheckDeviceQTimer(true);
    EXPECT_TRUE(controller->deviceCheckTimer->isActive());
    EXPECT_EQ(controller->deviceCheckTimer->interval(), 3000);
    EXPECT_TRUE(controller->deviceSelector->isEnabled());

    controller->StopCheckConnectTimer();
    EXPECT_FALSE(controller->deviceCheckRunning);
    EXPECT_FALSE(controller->deviceCheckTimer->isActive());
    EXPECT_FALSE(controller->startButton->isEnabled());
    EXPECT_FALSE(controller->deviceSelector->isEnabled());

    emit controller->sigSetBtnEnable(controller->startButton, true);
    EXPECT_TRUE(controller->startButton->isEnabled());
}

TEST(DeviceCheck, ConfigurationErrorOfTheThirdModeIsReportedOnce)
{
    QList<QByteArray> lines;
    QList<int> exits;
    ControllerEnvironment environment;
    environment.statusOutput = [&lines](const QByteArray &line) { lines.append(line); };
    environment.exitRequest = [&exits](int code) { exits.append(code); };
    bringToForeground controller(nullptr, false, false, true, 96, 12610, QString(), QStringLiteral("SN"), QString(), true,
                                 environment);
    EXPECT_TRUE(controller.trevixMode);
    EXPECT_TRUE(controller.deviceName.isEmpty());
    EXPECT_EQ(controller.pendingErrorCode, "AMBIGUOUS_VPID");

    controller.refreshConnectedDevices();
    controller.refreshConnectedDevices();
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject result = QJsonDocument::fromJson(lines.first()).object();
    EXPECT_EQ(result.value("code"), "AMBIGUOUS_VPID");
    EXPECT_EQ(result.value("usb_pid"), "96");
    EXPECT_EQ(exits, QList<int>{2});
    EXPECT_EQ(controller.statusTitle->property("statusTranslationKey").toString(), "Status.ConfigurationError");
}

TEST(DeviceCheck, LogLinesFromAWorkerArriveOnTheGuiThread)
{
    ControllerEnvironment environment;
    environment.statusOutput = [](const QByteArray &) {};
    environment.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
    bringToForeground controller(nullptr, false, true, false, -1, -1, QStringLiteral("Lubrec"), QString(), QString(), true,
                                 environment);
    QtConcurrent::run([&controller] { emit controller.sigAppendLog(controller.logWindow, QStringLiteral("from worker")); })
        .waitForFinished();
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.logWindow->textArea()->toPlainText().endsWith("from worker"));
}

} // namespace
