// The firmware check and the start of the firmware upgrader: the version rule, the
// document's entries by tool name, one check per device, and a stub Flashwright that records
// its arguments, fails to start or hangs, with the device's writes held while it runs.
#include "devicecontrol/devicecontroller.h"
#include "store/updates/firmwareinformation.h"
#include "store/updates/kxupdatecheckversion.h"
#include "store/updates/updaterfirmware.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "devicemodels/modeltables.h"
#include "settings/kxsetting.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"
#include "updatestandin.h"
#include "devicecontrollertestsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The rows pin a comparison by number, third field first and fourth second: "03.000" beats
// "02.007" although 0 is below 7, and "01.999" loses to it although 999 is above 7. Equal fields
// give false, so a device at the offered version is not offered it again.
TEST(NeedToUpdateFirmware, ComparesOnlyTheThirdAndFourthFields)
{
    struct Case
    {
        const char *version;
        const char *reference;
        bool newer;
    } cases[] = {
        {"V3.VelkorPirrel.02.008", "V3.VelkorPirrel.02.007", true},
        {"V3.VelkorPirrel.02.007", "V3.VelkorPirrel.02.007", false},
        {"V3.VelkorPirrel.03.000", "V3.VelkorPirrel.02.007", true},
        {"V3.VelkorPirrel.01.999", "V3.VelkorPirrel.02.007", false},
        {"V9.Other.02.007", "V3.VelkorPirrel.02.007", false}, // the first two fields take no part
        {"V3.0.2.0", "V3.0.1.1", true},
        {"V3.0.1.1", "V3.0.2.0", false},
        {"V3.0.1", "V3.0.0.5", true},  // a missing fourth field is 0
        {"V3.0", "V3.0.0.0", false},   // missing third and fourth: 0 and 0
        {"V3.0.0.1", "V3.0", true},
        {"", "V3.0.0.0", false},       // an empty version is never newer
        {"", "", false},
        {"V3.0.0.1", "", true},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failing one. The streamed pair
    // tells which row failed, since the rows share one source line.
    for (const Case &c : cases)
        EXPECT_EQ(UpdaterFirmware::needToUpdateFirmware(QString::fromLatin1(c.version), QString::fromLatin1(c.reference)),
                  c.newer)
            << c.version << " vs " << c.reference;
}

TEST(FirmwareInformation, EntriesAreFoundByTheExactToolName)
{
    // The document has two shapes of entry. A plain one carries its "Version" directly. One with
    // "variants" is keyed by the first two fields of the device's own version, so
    // "V3.VelkorPirrelE.02.007" picks the key "V3.VelkorPirrelE" and gets
    // "V3.VelkorPirrelE.02.010".
    const QJsonObject document = FirmwareInformation::parse(R"({"CurrentVersion":{
        "VarnokPro ":{"Version":"V3.Varnok_PRO.00.009"},
        "Orvo-Pirrel E":{"variants":{"V3.VelkorPirrelE":{"Version":"V3.VelkorPirrelE.02.010"}}},
        "Tazmer":{"Version":"V3.0.2.0"}}})");
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "VarnokPro ", "V3.Varnok_PRO.00.005"), "V3.Varnok_PRO.00.009");
    // The trailing space belongs to the key, so the trimmed name finds no entry and the answer is
    // an empty string, which stands for "nothing offered".
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "VarnokPro", "V3.Varnok_PRO.00.005"), QString());
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "Orvo-Pirrel E", "V3.VelkorPirrelE.02.007"),
              "V3.VelkorPirrelE.02.010");
    // Another hardware variant is offered nothing.
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "Orvo-Pirrel E", "V3.Other.02.007"), QString());
    EXPECT_TRUE(FirmwareInformation::hasDevice(document, "Tazmer"));
    // The match is exact the other way round too: a space the document does not have also misses.
    EXPECT_FALSE(FirmwareInformation::hasDevice(document, "Tazmer "));
    // A top level that is no object and text that is no JSON both come back as an empty object, so
    // a caller sees a document without devices.
    EXPECT_TRUE(FirmwareInformation::parse("[1,2]").isEmpty());
    EXPECT_TRUE(FirmwareInformation::parse("{broken").isEmpty());
}

// A Flashwright stand-in: writes each argument on a line of "args.txt" beside itself, then
// stays until "release" appears there when "hang" does.
class StubFlashwright
{
public:
    // Writes the script, makes it executable and points the "Flashwright/Program" setting at it.
    // The tests therefore create the stub before the object that will start the upgrader.
    StubFlashwright()
    {
        folder = QDir(TestEnvironment::currentHome()).filePath("flashwright");
        // The list is built in "args.tmp" and then renamed, so once "args.txt" exists it is
        // complete and a test polling for it cannot read half a list. The quoted "$@" and printf
        // keep spaces inside an argument. The check for "hang" comes after the rename, so a
        // hanging stub already counts as started.
        program = TestEnvironment::writeFile(folder + "/Flashwright",
                                             "#!/bin/sh\n"
                                             "dir=$(dirname \"$0\")\n"
                                             ": > \"$dir/args.tmp\"\n"
                                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/args.tmp\"; done\n"
                                             "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n"
                                             "if [ -e \"$dir/hang\" ]; then\n"
                                             "  while [ ! -e \"$dir/release\" ]; do sleep 0.02; done\n"
                                             "fi\n");
        // The script is started directly through its "#!" line, which needs the execute bit. The
        // bit is added to whatever permissions the file already has.
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        Utilities::setSettingsValue("Flashwright/Program", program);
    }
    // Call this before the start: the script looks for the file once, right after writing its
    // arguments, and exits at once when it is not there.
    void hang() { TestEnvironment::writeFile(folder + "/hang", "1"); }
    // The waiting script polls for this file every 0.02 seconds, so the end follows shortly after
    // the call and not within it. The file stays, so a later run of the same stub would not hang.
    void release() { TestEnvironment::writeFile(folder + "/release", "1"); }
    // True from the first run on, also after the script has ended, because nothing in the stub
    // removes the file. A test that starts the stub more than once deletes it in between.
    bool started() const { return QFile::exists(folder + "/args.txt"); }
    // Each argument ends with a newline, so the last one is cut before splitting. Otherwise
    // "a\nb\n" would give a third, empty entry and the comparison with the three expected
    // arguments would fail. An argument that itself held a newline would be read as two.
    QStringList arguments() const
    {
        QString text = QString::fromUtf8(TestEnvironment::readFile(folder + "/args.txt"));
        text.chop(1);
        return text.split('\n');
    }

    QString folder;
    QString program;
};

// The expected third argument, looked up through the program's own configuration, so the tests
// hold in whatever language is set.
QString language() { return Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()); }

TEST(RunUpgradeFirmware, StartsFlashwrightWithExactlyThreeArgumentsWithoutAShell)
{
    StubFlashwright stub;
    // The names carry a trailing space, an inner space and shell characters. A shell would split
    // the second at its space, and would end the command at ";" and expand "$(x)" in the third.
    // Each has to arrive unchanged as one argument.
    for (const QString &name : {QStringLiteral("VarnokPro "), QStringLiteral("Orvo-Pirrel E"), QStringLiteral("a;b $(x)")}) {
        SCOPED_TRACE(name.toStdString());
        // Removes the list of the previous name, so that a start that never happened cannot pass
        // on old arguments.
        QFile::remove(stub.folder + "/args.txt");
        MessageLog messages;
        kxUpdateCheckVersion checker;
        checker.runUpgradeFirmware(name);
        // The call returns while the process is still running, and its end is noticed through the
        // event loop, so the test keeps processing events until the checker says it is done.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !checker.isUpgradeRunning(); }, 20000));
        // A start that works and ends by itself shows the user no message.
        EXPECT_TRUE(messages.kinds.isEmpty());
        EXPECT_EQ(stub.arguments(), QStringList({"TrevixUpDate", name, language()}));
    }
}

TEST(RunUpgradeFirmware, AFailedStartIsToldAndReleasesTheDevice)
{
    // Two ways to fail a start: no file at the path, and a file that exists but was not given the
    // execute bit. Both have to end in the same message and the same released device.
    for (const bool notExecutable : {false, true}) {
        SCOPED_TRACE(notExecutable ? "not executable" : "missing");
        const QString path = QDir(TestEnvironment::currentHome()).filePath("nothing/Flashwright");
        // Clears the path first, so the "missing" round really finds nothing there.
        QFile::remove(path);
        if (notExecutable)
            TestEnvironment::writeFile(path, "#!/bin/sh\n");
        Utilities::setSettingsValue("Flashwright/Program", path);
        // The controller shares ownership of the device. The reference taken next stays valid to
        // the end of the round because the shared pointer lives as long.
        auto shared = QSharedPointer<KXDevice>::create();
        KXDevice &device = *shared;
        DeviceController controller(shared);
        MessageLog messages;
        kxUpdateCheckVersion checker;
        // Must come before the start: this names the device whose writes the checker holds while
        // the upgrader runs.
        checker.setDevice(&controller);
        checker.runUpgradeFirmware("Tazmer");
        // A failed start also has to end the running state. If it did not, this wait would time
        // out and the device would stay held.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !checker.isUpgradeRunning(); }, 20000));
        // One message, no more: the failure must not be reported both as a failed start and as an
        // ended process. ASSERT guards the access to the first entry below.
        ASSERT_EQ(messages.kinds.size(), 1);
        EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
        EXPECT_FALSE(device.writesHeld());
    }
}

TEST(RunUpgradeFirmware, AHangingUpgraderNeitherBlocksNorStartsTwiceAndHoldsTheDeviceUntilItEnds)
{
    StubFlashwright stub;
    // Set before the start, as the script checks for it only once. Without it the stub could end
    // before the second call and there would be nothing to refuse.
    stub.hang();
    auto shared = QSharedPointer<KXDevice>::create();
    KXDevice &device = *shared;
    DeviceController controller(shared);
    kxUpdateCheckVersion checker;
    checker.setDevice(&controller);
    checker.runUpgradeFirmware("Tazmer");
    // Returned without waiting for the start; the device is held from the start on.
    EXPECT_TRUE(checker.isUpgradeRunning());
    // Checked before any event is processed, so the hold has to be set inside the call itself.
    // Otherwise there would be a gap in which the view could still write to the device.
    EXPECT_TRUE(device.writesHeld());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return stub.started(); }, 20000));
    // Read after the stub has reported its start, so it is the number of a process that really
    // runs.
    const qint64 pid = checker.process()->processId();
    // A second request during a run must be dropped. The unchanged process number shows that no
    // new process replaced the first, and the hold stays as it was.
    checker.runUpgradeFirmware("Tazmer");
    EXPECT_EQ(checker.process()->processId(), pid);
    EXPECT_TRUE(checker.isUpgradeRunning());
    EXPECT_TRUE(device.writesHeld());
    stub.release();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !checker.isUpgradeRunning(); }, 20000));
    // The hold ends with the process: it was still there before the release and is gone once the
    // checker reports the end.
    EXPECT_FALSE(device.writesHeld());
}

TEST(RunUpgradeFirmware, ARunningUpgraderOutlivesTheProgramsEnd)
{
    StubFlashwright stub;
    stub.hang();
    auto shared = QSharedPointer<KXDevice>::create();
    KXDevice &device = *shared;
    DeviceController controller(shared);
    // Declared outside the block because the process object is reached through the checker, which
    // the block destroys.
    qint64 pid = 0;
    {
        // The inner block stands for the end of the program: leaving it destroys the checker while
        // the stub still hangs. A plain QProcess kills its child when destroyed, so the checker
        // has to let go of the process first.
        kxUpdateCheckVersion checker;
        checker.setDevice(&controller);
        checker.runUpgradeFirmware("Tazmer");
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return stub.started(); }, 20000));
        // Kept for the kill call after the block. Signal 0 delivers nothing, and a return of 0
        // means that a process with this number exists.
        pid = checker.process()->processId();
    }
    // Not killed with its starter: still there, and the device no longer held by it.
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);
    EXPECT_FALSE(device.writesHeld());
    // Lets the script leave its loop. Nobody else would end it, since its starter is gone.
    stub.release();
}

// Adds an https server with a firmware document to the simulated view. Each test points its window
// at that server with setInformationUrl before the first check, so no request goes to another
// address.
class FirmwareCheck : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed for the https stand-in";
        // Answers "online" whatever the network of the machine looks like, so a check on a host
        // without a connection still goes through to the local server.
        Downloader::setOnlineProbe([] { return std::optional<bool>(true); });
        server = std::make_unique<UpdateStandIn>();
        server->setInformation(R"({"CurrentVersion":{"Tazmer":{"Version":"V3.0.2.0"},)"
                               R"("Orvo-Pirrel E":{"Version":"V3.Orvo_Pirrel.00.009"}}})");
    }
    // The base class goes first, while the server still exists. The probe is static and would
    // carry over into later tests, so it is taken back here.
    void TearDown() override
    {
        SimulatedViewTest<>::TearDown();
        server.reset();
        Downloader::setOnlineProbe(nullptr);
    }

    std::unique_ptr<UpdateStandIn> server;
};

// Follows three background calls through one window. The first is checked at once, the second
// waits its turn, and the third repeats the first and is dropped.
TEST_F(FirmwareCheck, ASecondDeviceWaitsAndTheSameDeviceIsCheckedOnce)
{
    UpdaterFirmware window;
    window.setInformationUrl(server->url("/update.json"));
    QSignalSpy finished(&window, &UpdaterFirmware::sigCheckFinished);
    // Its first argument is the name handed on for the upgrade, which shows which device the
    // user's click was taken for.
    QSignalSpy start(&window, &UpdaterFirmware::sigStartTheFirmwareUpgrade);
    window.checkForUpdates(true, 1, "Tazmer", "V3.0.1.1", 0x5548, 0x1028);
    // The model is "Orvo-PirrelE", while the document's key and the window's tool name are
    // "Orvo-Pirrel E". The model has to be translated before the entry is looked up.
    window.checkForUpdates(true, 1, "Orvo-PirrelE", "V3.Orvo_Pirrel.00.005", 1, 2);
    window.checkForUpdates(true, 1, "Tazmer", "V3.0.1.1", 0x5548, 0x1028);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window.isVisible(); }, 20000));
    EXPECT_EQ(window.checkedModel(), "Tazmer");
    EXPECT_EQ(window.offeredVersion(), "V3.0.2.0");
    // One and not two: only the second device waits, as the repeated call for the first added
    // nothing.
    EXPECT_EQ(window.waitingChecks(), 1);
    // The second device's turn comes only after the answer; the dialog is never retargeted.
    EXPECT_EQ(server->informationRequests.load(), 1);
    EXPECT_EQ(window.checkedModel(), "Tazmer");
    // Accepting emits the start signal for the device shown and makes way for the waiting one. The
    // dialog becomes visible again below with the second device, without another call to
    // checkForUpdates.
    window.upgradeButton()->click();
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(start.first().first().toString(), "Tazmer");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window.isVisible(); }, 20000));
    EXPECT_EQ(window.checkedToolName(), "Orvo-Pirrel E");
    // Declining emits nothing, so the count stays at the one start from before.
    window.laterButton()->click();
    EXPECT_EQ(start.size(), 1);
    // Connected again after the upgrade: no second background check for that device.
    window.checkForUpdates(true, 1, "Tazmer", "V3.0.1.1", 0x5548, 0x1028);
    // The repeated call neither queued nor began a check. The two requests in all are one for each
    // device.
    EXPECT_EQ(window.waitingChecks(), 0);
    EXPECT_FALSE(window.isChecking());
    EXPECT_EQ(server->informationRequests.load(), 2);
}

TEST_F(FirmwareCheck, TheSameVersionIsSilentInTheBackgroundAndToldWhenAsked)
{
    UpdaterFirmware window;
    window.setInformationUrl(server->url("/update.json"));
    QSignalSpy finished(&window, &UpdaterFirmware::sigCheckFinished);
    MessageLog messages;
    window.checkForUpdates(true, 1, "Tazmer", "V3.0.2.0", 1, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() == 1; }, 20000));
    EXPECT_TRUE(messages.texts.isEmpty());
    // The same device and version, now asked for by the user. The rule of one check per device
    // applies in the background only, so this one runs and its result is told.
    window.checkForUpdates(false, 1, "Tazmer", "V3.0.2.0", 1, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() == 2; }, 20000));
    // The log covers both checks, so one message in total means that the background check added
    // none.
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FirmwareCheck, AMandatoryUpgradeStartsWithoutAsking)
{
    UpdaterFirmware window;
    window.setInformationUrl(server->url("/update.json"));
    QSignalSpy start(&window, &UpdaterFirmware::sigStartTheFirmwareUpgrade);
    // The version passed equals the document's, and still the start signal has to come, without
    // the dialog appearing. In an ordinary check that version would end with no offer.
    window.MandatoryFirmwareUpgrade("Tazmer", "V3.0.2.0");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !start.isEmpty(); }, 20000));
    EXPECT_EQ(start.first().first().toString(), "Tazmer");
    EXPECT_FALSE(window.isVisible());
}

// The whole road: a simulated Tazmer at "V3.0.1.1" connects, the local document offers
// "V3.0.2.0", the user accepts, the stub Flashwright starts with the Trevix arguments and
// the device receives nothing until it ends.
TEST_F(FirmwareCheck, ConnectingOffersTheUpgradeAndTheDeviceGetsNoImageUntilFlashwrightEnds)
{
    StubFlashwright stub;
    // Keeps the upgrader running, so that the quiet period below has a definite beginning and end.
    stub.hang();
    openView("Tazmer");
    KXDevice *device = ControllerTest::deviceOf(view->currentController());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->getFirmwareVersion(), "V3.0.1.1");

    KXSetting setting;
    // Set before the check starts, or the request would go to the default address.
    setting.updaterFirmware()->setInformationUrl(server->url("/update.json"));
    setting.checkForUpdaterFirmwaresInBackground("Tazmer", device->getFirmwareVersion(), device->getVendorId(),
                                                 device->getProductId(), DeviceController::forDevice(device));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return setting.updaterFirmware()->isVisible(); }, 20000));
    // Offered because the third field, 2, is above the device's 1. The fourth, 0 against 1, no
    // longer counts.
    EXPECT_EQ(setting.updaterFirmware()->offeredVersion(), "V3.0.2.0");

    // One click runs the whole chain: the window emits its start signal, and the settings object
    // passes it to its checker, which holds the device and starts the program.
    setting.updaterFirmware()->upgradeButton()->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return stub.started(); }, 20000));
    EXPECT_EQ(stub.arguments(), QStringList({"TrevixUpDate", "Tazmer", language()}));
    EXPECT_TRUE(device->writesHeld());

    // Drops what the view sent while connecting, so that the count below covers only the time of
    // the hold.
    simulated->clearRequests();
    view->refreshDisplay();
    // Asks for a refresh by the second way, from the device's side, so that the view's own call is
    // not the only path tested. settle then gives anything queued the time to go out.
    emit device->sigRefreshDisplay();
    settle();
    EXPECT_EQ(simulated->requestCount(), 0);

    stub.release();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !setting.updateCheckVersion()->isUpgradeRunning(); }, 20000));
    EXPECT_FALSE(device->writesHeld());
    // Released, the view writes its keys again.
    EXPECT_TRUE(simulated->waitForRequests(1, 20000));
}

// The settings window's Update firmware button, model by model: a model no row of the
// upgrader admits by name or ids (the VarnokProNewer goes as "VarnokPro ", 0x5548/0x1049) is
// never offered an update on connecting, and its button is greyed with the reason before it is
// pressed, so Flashwright is never started and the keyboard keeps taking its keys. The others
// are offered, and the user's yes starts Flashwright with the name its table admits: the
// QARNTazmer's tool name "QARNTazmer" is Flashwright's row "QARN Tazmer" (0x5548/0x1034).
TEST_F(FirmwareCheck, TheUpdateButtonStartsFlashwrightWithTheNameItAdmitsOrIsGreyedWithTheReason)
{
    struct Case
    {
        const char *model;
        // The name the upgrader has to receive, which can differ from the model: "QARNTazmer" is
        // handed over as "QARN Tazmer".
        const char *flashwrightName; // nullptr: refused
    };
    const Case cases[] = {
        {"VarnokProNewer", nullptr},
        {"Tazmer", "Tazmer"},
        {"QARNTazmer", "QARN Tazmer"},
    };
    // The versions are far above any real one, so an offer never fails for being too old.
    // "VarnokPro " has an entry as well, so the refused model is not refused for lack of one.
    server->setInformation(R"({"CurrentVersion":{"Tazmer":{"Version":"V9.0.9.9"},"QARNTazmer":{"Version":"V9.0.9.9"},)"
                           R"("VarnokPro ":{"Version":"V3.Varnok_PRO.09.009"}}})");
    const QString refusal =
        LanguageUtilities::text("FirmwareNotUpdatableHere", QStringLiteral("此型号的固件无法在此更新。"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        // GTEST_SKIP returns from the test body, so the models after this one are not run either.
        if (!SimulatedDeviceStartup::descriptionForModel(c.model))
            GTEST_SKIP() << "no simulated " << c.model;
        StubFlashwright stub;
        QFile::remove(stub.folder + "/args.txt"); // the previous model's start
        // The old view goes before the next one is opened, so that two simulated devices are never
        // connected at once.
        view.reset();
        openView(c.model);
        KXDevice *device = ControllerTest::deviceOf(view->currentController());
        ASSERT_TRUE(device);
        // Makes this the current device in the stored settings before the settings window is
        // built.
        Utilities::saveCurrentDevice(c.model);
        Utilities::saveCurrentSerialNumber(device->getSerialNumber());

        // Answers each question with Yes, which stands for the user agreeing once the button is
        // pressed.
        MessageLog messages(QMessageBox::Yes);
        KXSetting setting;
        // The background window and the checker behind the button each keep their own address.
        // Setting only one would send the other's request to the default address.
        setting.updaterFirmware()->setInformationUrl(server->url("/update.json"));
        setting.updateCheckVersion()->setInformationUrl(server->url("/update.json"));
        setting.setCurrentDevice(DeviceController::forDevice(device));
        // As the main window shows the device on the settings window.
        setting.updateDisplay(c.model, device->getSerialNumber());
        // The server serves all models of the loop, so the refused case compares against the count
        // before its own call.
        const int requestsBefore = server->informationRequests.load();
        setting.checkForUpdaterFirmwaresInBackground(c.model, device->getFirmwareVersion(), device->getVendorId(),
                                                     device->getProductId(), DeviceController::forDevice(device));
        if (!c.flashwrightName) {
            // The refusal is made before anything is sent: no check is running and the server has
            // seen no new request.
            EXPECT_FALSE(setting.updaterFirmware()->isChecking());
            EXPECT_EQ(server->informationRequests.load(), requestsBefore);
        } else {
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return setting.updaterFirmware()->isVisible(); }, 20000));
            // Declines the background offer, so that the start seen further down can only come
            // from the settings button.
            setting.updaterFirmware()->laterButton()->click();
        }

        // The user asks from the settings window's device page.
        QPushButton *update = nullptr;
        // The button is found by its text, looked up in the same way as the label itself, so the
        // search follows the language in use.
        for (QPushButton *button : setting.findChildren<QPushButton *>())
            if (button->text() == LanguageUtilities::text("UpdateFirmware", QStringLiteral("更新固件")))
                update = button;
        ASSERT_TRUE(update);
        if (!c.flashwrightName) {
            EXPECT_FALSE(update->isEnabled());
            EXPECT_EQ(update->toolTip(), refusal);
            // Qt ignores click() on a disabled button. The checks after it confirm that no
            // message, start or hold came of it.
            update->click();
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
            EXPECT_FALSE(stub.started());
            EXPECT_FALSE(device->writesHeld());
            continue;
        }
        EXPECT_TRUE(update->isEnabled());
        EXPECT_TRUE(update->toolTip().isEmpty());
        update->click();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return stub.started(); }, 20000))
            << messages.texts.join(" | ").toStdString();
        EXPECT_FALSE(messages.texts.contains(refusal));
        EXPECT_EQ(stub.arguments(), QStringList({"TrevixUpDate", c.flashwrightName, language()}));
        // Waits for the end before the round closes, as the settings object, its checker and the
        // stub are destroyed there.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !setting.updateCheckVersion()->isUpgradeRunning(); }, 20000));
    }
}

// The real Flashwright, hidden, started as Trevix starts it for each model of the tool-name
// table, on a simulated bus holding that model's device. A model that a row of Flashwright's
// table admits by its USB ids or its tool name is offered the update; started with the name
// Trevix hands it, Flashwright takes the name and finds the device by the model's ids (it
// begins the upgrade: its "start" line). Only a model no row admits is refused.
TEST(FirmwareUpgraderName, EveryModelOfTheToolTableThatFlashwrightListsReachesItWithANameItAdmits)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("FirmwareUpgraderName"));
    int modelRowCount = 0;
    const ModelTables::VidPidRow *modelRows = ModelTables::vidPidRows(&modelRowCount);
    int upgraderRowCount = 0;
    const ModelTables::VidPidRow *upgraderRows = ModelTables::firmwareUpgraderRows(&upgraderRowCount);
    // Both ids have to match in the same row. A vendor id from one row and a product id from
    // another do not admit a device.
    const auto carried = [&](quint32 vid, quint32 pid) {
        for (int r = 0; r < upgraderRowCount; ++r)
            if (upgraderRows[r].vid == vid && upgraderRows[r].pid == pid)
                return true;
        return false;
    };
    struct Launch
    {
        QString model;
        QString name;
        quint32 vid;
        quint32 pid;
    };
    QList<Launch> launches;
    const ModelTables::KeyTextSpan table = ModelTables::firmwareToolNames();
    // Pins the size of the table, so that an added or removed model is noticed here and its
    // launches are looked at again.
    ASSERT_EQ(table.count, 89);
    for (int i = 0; i < table.count; ++i) {
        const QString model = QString::fromUtf8(table.items[i].key);
        SCOPED_TRACE(model.toStdString());
        const QString name = KXCoreConfiguration::firmwareUpgraderName(model);
        // The two functions have to agree for each model: an empty name means that the upgrade is
        // refused, and a name that it is possible.
        EXPECT_EQ(KXCoreConfiguration::canUpgradeFirmwareHere(model), !name.isEmpty());
        std::optional<Launch> launch;
        // A model can have several rows of ids. The first one that the upgrader also carries is
        // taken, and rows it does not carry are passed over.
        for (int m = 0; m < modelRowCount && !launch; ++m) {
            if (model.toUtf8() == modelRows[m].key && carried(modelRows[m].vid, modelRows[m].pid))
                launch = Launch{model, name, modelRows[m].vid, modelRows[m].pid};
        }
        // This goes one way only: ids the upgrader carries demand a name, but a model may have a
        // name without such ids, being admitted by tool name. That model is not launched, as there
        // are no matching ids to simulate.
        if (launch) {
            EXPECT_FALSE(name.isEmpty());
            launches << *launch;
        }
    }
    EXPECT_EQ(KXCoreConfiguration::firmwareUpgraderName("QARNTazmer"), "QARN Tazmer");
    EXPECT_EQ(KXCoreConfiguration::firmwareUpgraderName("Tazmer"), "Tazmer");
    EXPECT_TRUE(KXCoreConfiguration::firmwareUpgraderName("VarnokProNewer").isEmpty());
    // Keeps the launches below from passing on an empty or much shortened list: there must be at
    // least 49.
    ASSERT_GT(launches.size(), 48);

    // Nothing leaves the machine: the document address goes nowhere.
    QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"))
        .setValue(QStringLiteral("firmwareInfoUrl"), QStringLiteral("http://127.0.0.1:9/doc.json"));
    // A guard and not a last line, so that the setting is also removed when an ASSERT leaves the
    // test early.
    const auto restore = qScopeGuard(
        [] { QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright")).remove(QStringLiteral("firmwareInfoUrl")); });
    const QString program = TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright");
    // Limits how many upgraders run side by side. With 49 launches there would be 13 rounds, the
    // last holding a single process, which is why the inner loop is bounded by qMin.
    constexpr int kAtOnce = 4;
    for (int first = 0; first < launches.size(); first += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = first; i < qMin(first + kAtOnce, int(launches.size())); ++i) {
            const Launch &launch = launches.at(i);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            // Each process gets its own temporary folder, so that those running at the same time
            // do not share files there.
            const QString temporary = TestEnvironment::currentHome() + QStringLiteral("/tmp%1").arg(i);
            QDir().mkpath(temporary);
            environment.insert(QStringLiteral("TMPDIR"), temporary);
            // The index fills both the port and the serial number, so each process sees its own
            // device. The ids are written in decimal: 0x5548 and 0x1034 become
            // "vid=21832&pid=4148".
            environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"),
                               QStringLiteral("kx@1:%1?vid=%2&pid=%3&serial=FW%1&interface=3")
                                   .arg(i + 1)
                                   .arg(launch.vid)
                                   .arg(launch.pid));
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            // The first two arguments are those Trevix passes. The third is "hide" where Trevix
            // passes the language.
            process->start(program, {QStringLiteral("TrevixUpDate"), launch.name, QStringLiteral("hide")});
            processes.push_back(std::move(process));
        }
        for (std::size_t j = 0; j < processes.size(); ++j) {
            const Launch &launch = launches.at(first + int(j));
            SCOPED_TRACE((launch.model + " as " + launch.name).toStdString());
            QProcess &process = *processes[j];
            QByteArray output;
            QJsonObject start;
            QJsonObject result;
            QElapsedTimer clock;
            clock.start();
            // Ends at the first "start" or "result" record, or after 30 seconds. Each process has
            // its own clock, started when its turn to be read comes.
            while (start.isEmpty() && result.isEmpty() && clock.elapsed() < 30000) {
                process.waitForReadyRead(200);
                // The output is collected and split anew each time, because a read can end in the
                // middle of a line. A cut line parses to an empty object without a type and is
                // recognised once the rest has arrived.
                output += process.readAllStandardOutput();
                for (const QByteArray &line : output.split('\n')) {
                    const QJsonObject object = QJsonDocument::fromJson(line).object();
                    const QString type = object.value(QStringLiteral("type")).toString();
                    if (type == QLatin1String("start"))
                        start = object;
                    else if (type == QLatin1String("result"))
                        result = object;
                }
                if (process.state() == QProcess::NotRunning)
                    break;
            }
            // The "start" line is all that is wanted, so the upgrade is not left to run on. The
            // wait collects the process before its object is destroyed.
            process.kill();
            process.waitForFinished(5000);
            EXPECT_FALSE(start.isEmpty()) << output.toStdString();
            // Also holds when no result came: the code is then an empty string. It fails when the
            // upgrader took the name but did not know the device.
            EXPECT_NE(result.value(QStringLiteral("code")).toString(), QStringLiteral("UNSUPPORTED_DEVICE"));
        }
    }
}

} // namespace
