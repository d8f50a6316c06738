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
#include "settings/kxsetting.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"
#include "updatestandin.h"
#include "devicecontrollertestsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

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
    for (const Case &c : cases)
        EXPECT_EQ(UpdaterFirmware::needToUpdateFirmware(QString::fromLatin1(c.version), QString::fromLatin1(c.reference)),
                  c.newer)
            << c.version << " vs " << c.reference;
}

TEST(FirmwareInformation, EntriesAreFoundByTheExactToolName)
{
    const QJsonObject document = FirmwareInformation::parse(R"({"CurrentVersion":{
        "VarnokPro ":{"Version":"V3.Varnok_PRO.00.009"},
        "Orvo-Pirrel E":{"variants":{"V3.VelkorPirrelE":{"Version":"V3.VelkorPirrelE.02.010"}}},
        "Tazmer":{"Version":"V3.0.2.0"}}})");
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "VarnokPro ", "V3.Varnok_PRO.00.005"), "V3.Varnok_PRO.00.009");
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "VarnokPro", "V3.Varnok_PRO.00.005"), QString());
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "Orvo-Pirrel E", "V3.VelkorPirrelE.02.007"),
              "V3.VelkorPirrelE.02.010");
    // Another hardware variant is offered nothing.
    EXPECT_EQ(FirmwareInformation::offeredVersion(document, "Orvo-Pirrel E", "V3.Other.02.007"), QString());
    EXPECT_TRUE(FirmwareInformation::hasDevice(document, "Tazmer"));
    EXPECT_FALSE(FirmwareInformation::hasDevice(document, "Tazmer "));
    EXPECT_TRUE(FirmwareInformation::parse("[1,2]").isEmpty());
    EXPECT_TRUE(FirmwareInformation::parse("{broken").isEmpty());
}

// A Flashwright stand-in: writes each argument on a line of "args.txt" beside itself, then
// stays until "release" appears there when "hang" does.
class StubFlashwright
{
public:
    StubFlashwright()
    {
        folder = QDir(TestEnvironment::currentHome()).filePath("flashwright");
        program = TestEnvironment::writeFile(folder + "/Flashwright",
                                             "#!/bin/sh\n"
                                             "dir=$(dirname \"$0\")\n"
                                             ": > \"$dir/args.tmp\"\n"
                                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/args.tmp\"; done\n"
                                             "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n"
                                             "if [ -e \"$dir/hang\" ]; then\n"
                                             "  while [ ! -e \"$dir/release\" ]; do sleep 0.02; done\n"
                                             "fi\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        Utilities::setSettingsValue("Flashwright/Program", program);
    }
    void hang() { TestEnvironment::writeFile(folder + "/hang", "1"); }
    void release() { TestEnvironment::writeFile(folder + "/release", "1"); }
    bool started() const { return QFile::exists(folder + "/args.txt"); }
    QStringList arguments() const
    {
        QString text = QString::fromUtf8(TestEnvironment::readFile(folder + "/args.txt"));
        text.chop(1);
        return text.split('\n');
    }

    QString folder;
    QString program;
};

QString language() { return Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()); }

TEST(RunUpgradeFirmware, StartsFlashwrightWithExactlyThreeArgumentsWithoutAShell)
{
    StubFlashwright stub;
    for (const QString &name : {QStringLiteral("VarnokPro "), QStringLiteral("Orvo-Pirrel E"), QStringLiteral("a;b $(x)")}) {
        SCOPED_TRACE(name.toStdString());
        QFile::remove(stub.folder + "/args.txt");
        MessageLog messages;
        kxUpdateCheckVersion checker;
        checker.runUpgradeFirmware(name);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !checker.isUpgradeRunning(); }, 20000));
        EXPECT_TRUE(messages.kinds.isEmpty());
        EXPECT_EQ(stub.arguments(), QStringList({"TrevixUpDate", name, language()}));
    }
}

TEST(RunUpgradeFirmware, AFailedStartIsToldAndReleasesTheDevice)
{
    for (const bool notExecutable : {false, true}) {
        SCOPED_TRACE(notExecutable ? "not executable" : "missing");
        const QString path = QDir(TestEnvironment::currentHome()).filePath("nothing/Flashwright");
        QFile::remove(path);
        if (notExecutable)
            TestEnvironment::writeFile(path, "#!/bin/sh\n");
        Utilities::setSettingsValue("Flashwright/Program", path);
        auto shared = QSharedPointer<KXDevice>::create();
        KXDevice &device = *shared;
        DeviceController controller(shared);
        MessageLog messages;
        kxUpdateCheckVersion checker;
        checker.setDevice(&controller);
        checker.runUpgradeFirmware("Tazmer");
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !checker.isUpgradeRunning(); }, 20000));
        ASSERT_EQ(messages.kinds.size(), 1);
        EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
        EXPECT_FALSE(device.writesHeld());
    }
}

TEST(RunUpgradeFirmware, AHangingUpgraderNeitherBlocksNorStartsTwiceAndHoldsTheDeviceUntilItEnds)
{
    StubFlashwright stub;
    stub.hang();
    auto shared = QSharedPointer<KXDevice>::create();
    KXDevice &device = *shared;
    DeviceController controller(shared);
    kxUpdateCheckVersion checker;
    checker.setDevice(&controller);
    checker.runUpgradeFirmware("Tazmer");
    // Returned without waiting for the start; the device is held from the start on.
    EXPECT_TRUE(checker.isUpgradeRunning());
    EXPECT_TRUE(device.writesHeld());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return stub.started(); }, 20000));
    const qint64 pid = checker.process()->processId();
    checker.runUpgradeFirmware("Tazmer");
    EXPECT_EQ(checker.process()->processId(), pid);
    EXPECT_TRUE(checker.isUpgradeRunning());
    EXPECT_TRUE(device.writesHeld());
    stub.release();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !checker.isUpgradeRunning(); }, 20000));
    EXPECT_FALSE(device.writesHeld());
}

TEST(RunUpgradeFirmware, ARunningUpgraderOutlivesTheProgramsEnd)
{
    StubFlashwright stub;
    stub.hang();
    auto shared = QSharedPointer<KXDevice>::create();
    KXDevice &device = *shared;
    DeviceController controller(shared);
    qint64 pid = 0;
    {
        kxUpdateCheckVersion checker;
        checker.setDevice(&controller);
        checker.runUpgradeFirmware("Tazmer");
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return stub.started(); }, 20000));
        pid = checker.process()->processId();
    }
    // Not killed with its starter: still there, and the device no longer held by it.
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);
    EXPECT_FALSE(device.writesHeld());
    stub.release();
}

class FirmwareCheck : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed for the https stand-in";
        Downloader::setOnlineProbe([] { return std::optional<bool>(true); });
        server = std::make_unique<UpdateStandIn>();
        server->setInformation(R"({"CurrentVersion":{"Tazmer":{"Version":"V3.0.2.0"},)"
                               R"("Orvo-Pirrel E":{"Version":"V3.Orvo_Pirrel.00.009"}}})");
    }
    void TearDown() override
    {
        SimulatedViewTest<>::TearDown();
        server.reset();
        Downloader::setOnlineProbe(nullptr);
    }

    std::unique_ptr<UpdateStandIn> server;
};

TEST_F(FirmwareCheck, ASecondDeviceWaitsAndTheSameDeviceIsCheckedOnce)
{
    UpdaterFirmware window;
    window.setInformationUrl(server->url("/update.json"));
    QSignalSpy finished(&window, &UpdaterFirmware::sigCheckFinished);
    QSignalSpy start(&window, &UpdaterFirmware::sigStartTheFirmwareUpgrade);
    window.checkForUpdates(true, 1, "Tazmer", "V3.0.1.1", 0x5548, 0x1028);
    window.checkForUpdates(true, 1, "Orvo-PirrelE", "V3.Orvo_Pirrel.00.005", 1, 2);
    window.checkForUpdates(true, 1, "Tazmer", "V3.0.1.1", 0x5548, 0x1028);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window.isVisible(); }, 20000));
    EXPECT_EQ(window.checkedModel(), "Tazmer");
    EXPECT_EQ(window.offeredVersion(), "V3.0.2.0");
    EXPECT_EQ(window.waitingChecks(), 1);
    // The second device's turn comes only after the answer; the dialog is never retargeted.
    EXPECT_EQ(server->informationRequests.load(), 1);
    EXPECT_EQ(window.checkedModel(), "Tazmer");
    window.upgradeButton()->click();
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(start.first().first().toString(), "Tazmer");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return window.isVisible(); }, 20000));
    EXPECT_EQ(window.checkedToolName(), "Orvo-Pirrel E");
    window.laterButton()->click();
    EXPECT_EQ(start.size(), 1);
    // Connected again after the upgrade: no second background check for that device.
    window.checkForUpdates(true, 1, "Tazmer", "V3.0.1.1", 0x5548, 0x1028);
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
    window.checkForUpdates(false, 1, "Tazmer", "V3.0.2.0", 1, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() == 2; }, 20000));
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FirmwareCheck, AMandatoryUpgradeStartsWithoutAsking)
{
    UpdaterFirmware window;
    window.setInformationUrl(server->url("/update.json"));
    QSignalSpy start(&window, &UpdaterFirmware::sigStartTheFirmwareUpgrade);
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
    stub.hang();
    openView("Tazmer");
    KXDevice *device = ControllerTest::deviceOf(view->currentController());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->getFirmwareVersion(), "V3.0.1.1");

    KXSetting setting;
    setting.updaterFirmware()->setInformationUrl(server->url("/update.json"));
    setting.checkForUpdaterFirmwaresInBackground("Tazmer", device->getFirmwareVersion(), device->getVendorId(),
                                                 device->getProductId(), DeviceController::forDevice(device));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return setting.updaterFirmware()->isVisible(); }, 20000));
    EXPECT_EQ(setting.updaterFirmware()->offeredVersion(), "V3.0.2.0");

    setting.updaterFirmware()->upgradeButton()->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return stub.started(); }, 20000));
    EXPECT_EQ(stub.arguments(), QStringList({"TrevixUpDate", "Tazmer", language()}));
    EXPECT_TRUE(device->writesHeld());

    simulated->clearRequests();
    view->refreshDisplay();
    emit device->sigRefreshDisplay();
    settle();
    EXPECT_EQ(simulated->requestCount(), 0);

    stub.release();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !setting.updateCheckVersion()->isUpgradeRunning(); }, 20000));
    EXPECT_FALSE(device->writesHeld());
    // Released, the view writes its keys again.
    EXPECT_TRUE(simulated->waitForRequests(1, 20000));
}

// A model whose firmware-tool name no row of the upgrader admits (the VarnokProNewer goes
// as "VarnokPro ") is never offered an update on connecting, and the settings window's
// Update firmware button says it cannot be updated here: Flashwright is not started and the
// keyboard keeps taking its keys. An admitted model is still offered its update.
TEST_F(FirmwareCheck, AModelTheUpgraderRefusesIsToldSoAndNothingStarts)
{
    struct Case
    {
        const char *model;
        const char *version;
        bool refused;
    };
    const Case cases[] = {
        {"VarnokProNewer", "V3.Varnok_PRO.00.005", true},
        {"Tazmer", "V3.0.1.1", false},
    };
    server->setInformation(R"({"CurrentVersion":{"Tazmer":{"Version":"V3.0.2.0"},)"
                           R"("VarnokPro ":{"Version":"V3.Varnok_PRO.00.009"}}})");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        if (!SimulatedDeviceStartup::descriptionForModel(c.model))
            GTEST_SKIP() << "no simulated " << c.model;
        StubFlashwright stub;
        view.reset();
        openView(c.model);
        KXDevice *device = ControllerTest::deviceOf(view->currentController());
        ASSERT_TRUE(device);
        Utilities::saveCurrentDevice(c.model);
        Utilities::saveCurrentSerialNumber(device->getSerialNumber());

        MessageLog messages;
        KXSetting setting;
        setting.updaterFirmware()->setInformationUrl(server->url("/update.json"));
        setting.updateCheckVersion()->setInformationUrl(server->url("/update.json"));
        setting.setCurrentDevice(DeviceController::forDevice(device));
        const int requestsBefore = server->informationRequests.load();
        setting.checkForUpdaterFirmwaresInBackground(c.model, c.version, device->getVendorId(), device->getProductId(),
                                                     DeviceController::forDevice(device));
        if (c.refused) {
            EXPECT_FALSE(setting.updaterFirmware()->isChecking());
            EXPECT_EQ(server->informationRequests.load(), requestsBefore);
        } else {
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return setting.updaterFirmware()->isVisible(); }, 20000));
            setting.updaterFirmware()->laterButton()->click();
        }

        // The user asks from the settings window's device page.
        QPushButton *update = nullptr;
        for (QPushButton *button : setting.findChildren<QPushButton *>())
            if (button->text() == LanguageUtilities::text("UpdateFirmware", QStringLiteral("更新固件")))
                update = button;
        ASSERT_TRUE(update);
        update->click();
        const QString refusal =
            LanguageUtilities::text("FirmwareNotUpdatableHere", QStringLiteral("此型号的固件无法在此更新。"));
        if (c.refused) {
            EXPECT_TRUE(messages.texts.contains(refusal)) << messages.texts.join(" | ").toStdString();
            EXPECT_FALSE(device->writesHeld());
        } else {
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !messages.texts.isEmpty(); }, 20000));
            EXPECT_FALSE(messages.texts.contains(refusal));
        }
        EXPECT_FALSE(stub.started());
    }
}

} // namespace
