// Hidden-mode status lines of one upgrade run, as a worker and the engines cause them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFuture>
#include <QSemaphore>
#include <QTest>
#include <QtConcurrent>

#include "controller/statusline.h"
#include "controllerfixture.h"

namespace {

TEST(StatusLine, CompactSortedKeysWithProtocolAndTypeOverridingThePayload)
{
    // The payload brings its own protocol 7 and type "other", and the line still carries 1 and
    // "progress". The other keys pass through unchanged, sorted by name, and a newline ends the
    // line.
    const QByteArray line = StatusLine::format(
        QStringLiteral("progress"),
        QJsonObject{{"zeta", "z"}, {"value", 5}, {"protocol", 7}, {"type", "other"}, {"alpha", "a b"}});
    EXPECT_EQ(line.toStdString(), R"({"alpha":"a b","protocol":1,"type":"progress","value":5,"zeta":"z"})"
                                  "\n");
}

TEST(StatusLines, ARunWritesStartStagesOnceProgressAndOneResult)
{
    // The launch name QARNVarnokPro appears as VarnokPro in the lines below.
    RecordingController controller(true, QStringLiteral("QARNVarnokPro"), QStringLiteral("SN1"));
    // Drops whatever construction wrote, so that the count of lines starts with the run.
    controller.takeLines();

    controller->beginTerminalUpgrade();
    controller->reportTerminalStage(QStringLiteral("PullFimwareStart"), {});
    // A stage is written once per run, so this repeat gives no line.
    controller->reportTerminalStage(QStringLiteral("PullFimwareStart"), {});
    // Download progress drops a repeated value and is held to at most 100: the calls 5, 5, 7 and
    // 130 give 5, 7 and 100.
    controller->onSetDownloadProgressValue(5);
    controller->onSetDownloadProgressValue(5);
    controller->onSetDownloadProgressValue(7);
    controller->onSetDownloadProgressValue(130);
    controller->reportTerminalStage(QStringLiteral("PullFimwareEnd"), {});
    // Device-write progress before the burn start writes nothing.
    controller->onSetprogressBarValue(3);
    controller->reportTerminalBurnStart();
    // Progress of the device write keeps repeats, unlike the download: 40, 40 and -5 give 40, 40
    // and 0.
    controller->onSetprogressBarValue(40);
    controller->onSetprogressBarValue(40);
    controller->onSetprogressBarValue(-5);
    controller->finishTerminalUpgrade(true, QStringLiteral("SUCCESS"), QStringLiteral("Firmware upgrade completed."));
    // After the result nothing of the run is written any more.
    controller->finishTerminalUpgrade(false, QStringLiteral("FLASH_FAILED"), QStringLiteral("x"));
    controller->reportTerminalStage(QStringLiteral("UpgradeTransport"), {});
    controller->onSetDownloadProgressValue(50);

    const QList<QByteArray> lines = controller.takeLines();
    // The lines are compared as whole text, so key order and the spelling of the stage names, such
    // as "PullFimwareStart" and "downing", are part of what is checked. Changing one means
    // changing it for whoever reads the lines.
    const QStringList expected{
        R"({"device":"VarnokPro","mode":"USB","protocol":1,"serial":"SN1","type":"start"})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","type":"PullFimwareStart"})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","stage":"downing","type":"progress","value":5})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","stage":"downing","type":"progress","value":7})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","stage":"downing","type":"progress","value":100})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","type":"PullFimwareEnd"})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","type":"BurnFimwareStart"})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","stage":"upgrading","type":"progress","value":40})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","stage":"upgrading","type":"progress","value":40})",
        R"({"device":"VarnokPro","protocol":1,"serial":"SN1","stage":"upgrading","type":"progress","value":0})",
        R"({"code":"SUCCESS","device":"VarnokPro","message":"Firmware upgrade completed.","protocol":1,"serial":"SN1","success":true,"type":"result"})"};
    // Stops here on a different count, since the loop indexes both lists by the size of the first.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines.at(i).toStdString(), (expected.at(i) + QLatin1Char('\n')).toStdString()) << i;
}

TEST(StatusLines, ANewRunStartsWithAnEmptyStageSet)
{
    RecordingController controller(true);
    controller.takeLines();
    controller->beginTerminalUpgrade();
    controller->reportTerminalBurnStart();
    // A failed download writes two lines, PullFimwareError and then the closing result, which is
    // why the expected types hold four entries for the first run.
    controller->finishTerminalFirmwarePullFailure(QStringLiteral("MD5_FAILED"), QStringLiteral("Firmware file validation failed."));
    // The new run may write BurnFimwareStart again although the first already did, and it may
    // write at all although a result was sent.
    controller->beginTerminalUpgrade();
    controller->reportTerminalBurnStart();

    const QList<QJsonObject> objects = controller.takeObjects();
    QStringList types;
    for (const QJsonObject &object : objects)
        types.append(object.value("type").toString());
    EXPECT_EQ(types, (QStringList{"start", "BurnFimwareStart", "PullFimwareError", "result", "start", "BurnFimwareStart"}));
    EXPECT_EQ(objects.at(2).value("code"), "MD5_FAILED");
    EXPECT_EQ(objects.at(2).value("success"), false);
    EXPECT_EQ(objects.at(3).value("message"), "Firmware file validation failed.");
    // The launch gave no serial, so the key is absent and not an empty text.
    EXPECT_FALSE(objects.at(3).contains("serial"));
}

TEST(StatusLines, WindowModeWritesNothingWhateverHappens)
{
    // The same calls as in a hidden run are made on a window launch. None may leave a line or an
    // exit request.
    RecordingController controller(false);
    controller->Printargv();
    controller->beginTerminalUpgrade();
    controller->reportTerminalBurnStart();
    controller->onSetDownloadProgressValue(5);
    controller->onSetprogressBarValue(5);
    controller->finishTerminalUpgrade(true, QStringLiteral("SUCCESS"), QString());
    controller->scheduleHiddenTerminalExit(0);
    // Gives a queued line or exit request the chance to arrive before the lists are found empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.takeLines().isEmpty());
    EXPECT_TRUE(controller.exitCodes.isEmpty());
}

TEST(StatusLines, WorkerLinesArriveInOrderThroughTheGuiThread)
{
    RecordingController controller(true);
    controller.takeLines();
    controller->beginTerminalUpgrade();
    // The worker reports from a pool thread and the test thread plays the GUI thread.
    QFuture<void> worker = QtConcurrent::run([&controller] {
        controller->reportTerminalStage(QStringLiteral("PullFimwareStart"), {});
        controller->reportTerminalStage(QStringLiteral("PullFimwareEnd"), {});
        controller->finishTerminalUpgrade(false, QStringLiteral("FLASH_FAILED"), QStringLiteral("Firmware upgrade failed."));
    });
    // Events are handled while the worker runs, so that its reports can be delivered here. The
    // result must come last, because nothing after it would be written.
    while (!worker.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QStringList types;
    for (const QJsonObject &object : controller.takeObjects())
        types.append(object.value("type").toString());
    EXPECT_EQ(types, (QStringList{"start", "PullFimwareStart", "PullFimwareEnd", "result"}));
}

TEST(StatusLines, AnExitScheduledDuringTheStepWaitsForItWithTheLastCode)
{
    RecordingController controller(true);
    // Holds the step open until the test has seen that no exit was requested. It is declared
    // before the step, which uses it by reference.
    QSemaphore release;
    QFuture<void> step = QtConcurrent::run([&controller, &release] {
        // Two exits are asked for while the step runs. They end in one request with the later
        // code, 2.
        controller->scheduleHiddenTerminalExit(0);
        controller->scheduleHiddenTerminalExit(2);
        release.acquire();
    });
    // From here the controller knows the step and can hold the exit back until it has finished.
    controller->watchStep(step);
    // Let the queued exit requests reach the GUI thread while the step still runs.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(controller.exitCodes.isEmpty());
    // Only now may the step return; finishing it is what lets the held exit go out.
    release.release();
    step.waitForFinished();
    // The end of the step is noticed through the event loop, so events are handled until the exit
    // shows up. The bound of 20 passes keeps a failure from hanging the test.
    for (int i = 0; i < 20 && controller.exitCodes.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(controller.exitCodes, QList<int>{2});
    EXPECT_FALSE(controller->isStepRunning());
}

TEST(StatusLines, AnExitWithoutAStepIsRequestedAtOnce)
{
    RecordingController controller(true);
    controller->scheduleHiddenTerminalExit(0);
    // No events are handled in between: without a step the request is made inside the call.
    EXPECT_EQ(controller.exitCodes, QList<int>{0});
}

TEST(StatusLines, EngineReportsEndInBurnStartAndTheIapResult)
{
    RecordingController controller(true);
    controller.takeLines();
    controller->beginTerminalUpgrade();
    // The handshake stage writes no line. The erase start is the engine stage that is reported as
    // BurnFimwareStart.
    controller->onHidOtaStageChanged(QStringLiteral("Status.Handshake"), QStringLiteral("设备握手"));
    controller->onHidOtaStageChanged(QStringLiteral("Status.EraseStart"), QStringLiteral("开始擦除"));
    // A failed end writes the result and also asks for exit code 2, at once because no step is
    // being watched.
    controller->onIapFinished(false);
    QStringList types;
    QList<QJsonObject> objects = controller.takeObjects();
    for (const QJsonObject &object : objects)
        types.append(object.value("type").toString());
    EXPECT_EQ(types, (QStringList{"start", "BurnFimwareStart", "result"}));
    EXPECT_EQ(objects.last().value("code"), "IAP_FAILED");
    EXPECT_EQ(objects.last().value("message"), "IAP firmware upgrade failed.");
    EXPECT_EQ(controller.exitCodes, QList<int>{2});
}

TEST(StatusLines, ReadyLineNamesOnlyWhatTheLaunchGave)
{
    // The blanks around the serial are cut off before it reaches the line.
    RecordingController controller(true, QStringLiteral("Lubrec"), QStringLiteral(" SN9 "));
    controller.takeLines();
    controller->Printargv();
    // value(0) gives an empty object when nothing was written, so a missing line fails the type
    // check and does not crash the test.
    const QJsonObject ready = controller.takeObjects().value(0);
    EXPECT_EQ(ready.value("type"), "ready");
    EXPECT_EQ(ready.value("serial"), "SN9");
    // The process id is sent as text, not as a number.
    EXPECT_EQ(ready.value("pid"), QString::number(QCoreApplication::applicationPid()));
    EXPECT_FALSE(ready.contains("language"));
    EXPECT_FALSE(ready.contains("command"));
}

TEST(StatusLines, ALibraryThatDoesNotStartIsAFailure)
{
    ControllerEnvironment environment;
    // Stands in for a USB library that fails to start: a negative return becomes the failure code
    // USB_INIT_FAILED.
    environment.usbInit = [] { return -99; };
    environment.statusOutput = [](const QByteArray &) {};
    FlashwrightController usbFails(false, true, false, -1, -1, QStringLiteral("Lubrec"), QString(), QString(), true,
                                   environment);
    EXPECT_EQ(usbFails.startupFailureCode(), "USB_INIT_FAILED");
    // Nothing starts: no device check runs.
    EXPECT_FALSE(usbFails.isDeviceCheckTimerActive());

    // USB now succeeds with 0, so the failure can only come from the HID library.
    environment.usbInit = [] { return 0; };
    environment.hidInit = [] { return -1; };
    FlashwrightController hidFails(false, true, false, -1, -1, QStringLiteral("Lubrec"), QString(), QString(), true,
                                   environment);
    EXPECT_EQ(hidFails.startupFailureCode(), "HID_INIT_FAILED");
}

} // namespace

// A hidden launch whose device never comes says so in the end and exits, instead of printing
// "ready" and nothing more; a window launch keeps looking.
TEST(StatusLines, AHiddenLaunchWithoutItsDeviceReportsItInTheEnd)
{
    // Without a serial the line names none, as every other line does.
    for (const QString &serial : {QStringLiteral("LUB0001"), QString()}) {
        // The wait for the device is cut from the default 30000 ms to 200 ms, so the missing
        // device is reported quickly.
        RecordingController hidden(true, QStringLiteral("Lubrec"), serial, 200);
        hidden->refreshConnectedDevices();
        // Runs the event loop until the exit request comes, for ten seconds at most. The result
        // line is looked for after that.
        ASSERT_TRUE(QTest::qWaitFor([&hidden] { return !hidden.exitCodes.isEmpty(); }, 10000));
        EXPECT_EQ(hidden.exitCodes, QList<int>{2});
        QJsonObject result;
        for (const QJsonObject &line : hidden.takeObjects())
            if (line.value(QStringLiteral("type")).toString() == QLatin1String("result"))
                result = line;
        EXPECT_EQ(result.value(QStringLiteral("code")).toString(), QStringLiteral("DEVICE_NOT_FOUND"));
        EXPECT_EQ(result.value(QStringLiteral("device")).toString(), QStringLiteral("Lubrec"));
        // A missing key also reads as an empty text, so its absence is checked separately from its
        // value.
        EXPECT_EQ(result.contains(QStringLiteral("serial")), !serial.isEmpty()) << serial.toStdString();
        EXPECT_EQ(result.value(QStringLiteral("serial")).toString(), serial);
        // The default of true makes a missing or non-boolean value fail the check.
        EXPECT_FALSE(result.value(QStringLiteral("success")).toBool(true));
    }

    RecordingController window(false, QStringLiteral("Lubrec"), QString(), 200);
    window->refreshConnectedDevices();
    // Twice the 200 ms wait, so a window launch that wrongly gave up would have asked for its exit
    // by now.
    QTest::qWait(400);
    EXPECT_TRUE(window.exitCodes.isEmpty());
}
