// A KXDevice on a simulated device as the program uses it: set-up, a scripted run,
// the device's replies, unplugging, enumeration and start-up selection.
#include "simulateddevicefixture.h"

#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>

namespace {

using DeviceUseTest = SimulatedDeviceTest;

ImageStruct record(int command, int key, const QByteArray &payload)
{
    ImageStruct r;
    r.command = command;
    r.keyIndex = key;
    r.payload = payload;
    return r;
}

QByteArray readFixture(const QString &name)
{
    QFile file(TestEnvironment::fixturePath(QStringLiteral("platform/kxdevice/fixtures/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DeviceUseTest, ScriptedRunIsRecordedByteForByte)
{
    device = std::make_unique<KXDevice>();
    device->setSoftwareUUID(QStringLiteral("Quenby"));
    device->setCurrentDeviceUUID(QStringLiteral("Tazmer"));
    device->setSupportAdjustBrightness(true);
    device->setOpenFlag(true);
    device->setInitialBrightness(70);
    QSignalSpy refresh(device.get(), &KXDevice::sigRefreshDisplay);
    QSignalSpy screenOff(device.get(), &KXDevice::sigTurnOffTheScreen);
    const KXSimulatedDeviceModel &model = simulated->model();
    ASSERT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber, 0xFFA0, 1, 0, 1));

    device->submitRequest(record(ImageStructCommand::KeyImage, 3, QByteArray("\xff\xd8key3", 6)), false);
    device->submitRecord(device->imageFollowUpRecord());
    ImageStruct full = record(ImageStructCommand::KeyImage, kFullScreenKeyIndex, "full");
    ImageStruct onStrip = record(ImageStructCommand::SecondaryScreenImage, 2, "strip");
    onStrip.targetRect = QRect(176, 0, 176, 124);
    device->submitRequests({full, onStrip, device->getTrailingRecord()}, false);
    device->submitRecord(ImageStruct()); // an empty payload sends nothing
    device->sendChangeDirectionCommand(0, 1);
    device->addModeChangedCommand(0x32);
    device->clearKeyImage(4);
    device->sendClearAllCommand();
    device->sendRefreshCommand();
    device->setBrightness(40, true);
    device->increaseBrightness(10);
    device->decreaseBrightness(100);
    device->sendTextCommand(QStringLiteral("lamp on"), true);
    device->sendLampControlData(QList<quint8>{1, 2, 3}, true);
    ImageStruct settingsImage = record(ImageStructCommand::SettingsImage, 5, "png5");
    settingsImage.extraValue1 = 5;
    settingsImage.extraValue2 = 2;
    ImageStruct address;
    address.command = ImageStructCommand::AddressDocument;
    address.extraData1 = "{\"5\":\"a.png\"}";
    device->insertSettings({settingsImage, address, device->getUploadFinishedCommand()});
    ImageStruct sleep = record(ImageStructCommand::CommandPacket, 0, QByteArray("CRT\0\0sleep\0", 11));
    device->writeImageStruct(sleep, false);
    ImageStruct timed = record(ImageStructCommand::CommandPacket, 0, "timed");
    timed.sendParameters[0] = 1;
    device->sendCommandRecord(timed, false);
    device->enterSleep();
    device->noteUserActivity(-1);
    device->sendScreenOffCommand();
    device->closeHidDevice();

    EXPECT_EQ(refresh.size(), 1);
    EXPECT_EQ(screenOff.size(), 1);
    EXPECT_EQ(device->getBrightness(), 0);
    const QByteArray expected = readFixture(QStringLiteral("scripted_run.txt"));
    const QByteArray actual = simulated->transcript();
    if (actual != expected) {
        QFile dump(QDir::temp().filePath(QStringLiteral("scripted_run.actual.txt")));
        if (dump.open(QIODevice::WriteOnly))
            dump.write(actual);
    }
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

TEST_F(DeviceUseTest, OpenReportsIdsSerialVersionsAndPacketSize)
{
    KXSimulatedDeviceModel model;
    model.vendorId = 0x6603;
    model.productId = 0x1016;
    model.serialNumber = QStringLiteral("VP-0042");
    model.firmwareVersion = QStringLiteral("V25.1.2.17");
    model.hardwareVersion = QStringLiteral("V25.3");
    model.reportSize = 1024;
    attach(model);
    device = std::make_unique<KXDevice>();
    EXPECT_FALSE(device->isHidDeviceOpen());
    EXPECT_EQ(device->getMaxPacket(), 0);
    EXPECT_EQ(device->getCurrentConnectStatus(), KXDevice::StatusClosed);
    device->setSupportGetDeviceVersion(true);
    // The serial number the interface reports wins over an empty one given.
    ASSERT_TRUE(device->openHidDeviceBySerialNumber(0x6603, 0x1016, QString(), 2));
    EXPECT_TRUE(device->isHidDeviceOpen());
    EXPECT_FALSE(device->isUnsupportedDevice());
    EXPECT_EQ(device->getVendorId(), 0x6603);
    EXPECT_EQ(device->getProductId(), 0x1016);
    EXPECT_EQ(device->getSerialNumber(), QStringLiteral("VP-0042"));
    EXPECT_EQ(device->readSerialNumber(), device->currentSerialNumber());
    EXPECT_EQ(device->getFirmwareVersion(), QStringLiteral("V25.1.2.17"));
    EXPECT_EQ(device->getFirmwareVersionDotted(), QStringLiteral("25.1.2.17"));
    EXPECT_EQ(device->getHardwareFirmwareVersion(), QStringLiteral("V25.3"));
    EXPECT_EQ(device->getDeviceVersion(), QStringLiteral("V25.3"));
    EXPECT_EQ(device->getMaxPacket(), 1024);
    EXPECT_EQ(device->getCurrentConnectMethod(), KXDevice::ModeWireless);
    EXPECT_EQ(device->getCurrentConnectStatus(), KXDevice::StatusConnected);
}

TEST_F(DeviceUseTest, VersionQueryIsAnsweredBySignalAndUpdatesTheStoredVersion)
{
    device = std::make_unique<KXDevice>();
    device->setSoftwareUUID(QStringLiteral("Flashwright"));
    device->setCurrentDeviceUUID(simulated->model().serialNumber);
    // Without version support nothing is asked at opening.
    const KXSimulatedDeviceModel &model = simulated->model();
    ASSERT_TRUE(device->open(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0, 1));
    EXPECT_TRUE(device->getStoredFirmwareVersion().isEmpty());
    simulated->setVersions(QStringLiteral(" V3.0.2.5 "), QStringLiteral("V3"));
    QSignalSpy version(device.get(), &KXDevice::sigUpdateFirmwareVersionDisplay);
    device->sendGetHardwareFirmwareVersion();
    ASSERT_TRUE(version.wait(kWaitMs));
    EXPECT_EQ(version.at(0).at(0).toString(), QStringLiteral("V3.0.2.5"));
    EXPECT_EQ(device->getStoredFirmwareVersion(), QStringLiteral("V3.0.2.5"));

    // A closed device answers at once, with nothing.
    device->closeHidDevice();
    device->sendGetHardwareFirmwareVersion();
    ASSERT_TRUE(version.wait(kWaitMs));
    EXPECT_TRUE(version.at(1).at(0).toString().isEmpty());
}

TEST_F(DeviceUseTest, DeviceRepliesReachTheProgramAsReports)
{
    openDevice();
    QList<QByteArray> reports;
    QObject::connect(device.get(), &KXDevice::sigReadData, [&](const QByteArray &r) { reports << r; });
    QSignalSpy link(device.get(), &KXDevice::sigNearLinkConnectStatus);

    ImageStruct check = packet(QByteArray("CRT\0\0CHECK", 10).leftJustified(64, '\0'));
    device->submitImageStruct(check, false);
    ASSERT_TRUE(processUntil([&] { return reports.size() == 16; }));
    const QByteArray ack("ACK\0ARXCHECK", 12);
    for (int step = 1; step <= 15; ++step) {
        EXPECT_TRUE(reports.at(step - 1).startsWith(ack));
        EXPECT_EQ(reports.at(step - 1).at(12), char(step));
        EXPECT_EQ(reports.at(step - 1).at(13), char(3));
    }
    EXPECT_EQ(reports.last().mid(12, 2), QByteArray("OK"));

    reports.clear();
    device->writeCommand(packet(QByteArray("CRT\0\0INFO", 9)), false);
    ASSERT_TRUE(processUntil([&] { return reports.size() == 1; }));
    ASSERT_TRUE(reports.at(0).startsWith("DEVCFG"));
    QByteArray json = reports.at(0).mid(7);
    json.replace('\0', "");
    const QJsonObject config = QJsonDocument::fromJson(json.trimmed()).object();
    EXPECT_EQ(config.value("led_info").toObject().value("brightness").toInt(), 3);
    EXPECT_EQ(config.value("os").toString(), QStringLiteral("Windows"));

    device->notifyNearLinkConnected();
    ASSERT_TRUE(link.wait(kWaitMs));
    EXPECT_EQ(link.at(0).at(0).toInt(), 1);

    // Replies can be scripted; an empty list removes one.
    simulated->setReply("CHECK", {});
    simulated->setReply("PING", {QByteArray("PONG")});
    reports.clear();
    device->sendByteCommand(QByteArray("CRT\0\0CHECK", 10));
    device->sendByteCommand(QByteArray("CRT\0\0PING", 9));
    ASSERT_TRUE(processUntil([&] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QList<QByteArray>{QByteArray("PONG")});
}

TEST_F(DeviceUseTest, TolvaneConnectIsAcknowledged)
{
    KXSimulatedDeviceModel model;
    model.modelKey = QStringLiteral("Tolvane");
    model.vendorId = 0x6603;
    model.productId = 0x1022;
    model.reportSize = 1024;
    attach(model);
    openDevice();
    QSignalSpy read(device.get(), &KXDevice::sigReadData);
    device->submitImageStruct(packet(QByteArray("CRT\0\0DIS", 8).leftJustified(129, '\0')), false);
    ASSERT_TRUE(read.wait(kWaitMs));
    EXPECT_TRUE(read.at(0).at(0).toByteArray().startsWith(QByteArray("ACK\0\0CONSUC", 11)));
}

TEST_F(DeviceUseTest, KeyKnobAndTouchReportsBecomeSignals)
{
    openDevice();
    QList<QPair<int, int>> keys;
    QList<QByteArray> reports;
    QObject::connect(device.get(), &KXDevice::sigHandleKeyEvents, [&](int code, int value) { keys << qMakePair(code, value); });
    QObject::connect(device.get(), &KXDevice::sigReadData, [&](const QByteArray &r) { reports << r; });

    // Key events are decoded only once the program has asked for them.
    simulated->injectKeyEvent(1, 1);
    ASSERT_TRUE(processUntil([&] { return reports.size() == 1; }));
    EXPECT_TRUE(keys.isEmpty());

    device->setKeyEventsEnabled(true);
    simulated->injectKeyEvent(7, 1);
    simulated->injectKeyEvent(7, 0);
    simulated->injectKnobEvent(0x90, 2);
    simulated->injectTouch(0, 1200, 100, 5000, 9);
    ASSERT_TRUE(processUntil([&] { return reports.size() == 5; }));
    EXPECT_EQ(keys, (QList<QPair<int, int>>{{7, 1}, {7, 0}, {0x90, 2}}));
    const QByteArray touch = reports.last();
    ASSERT_GE(touch.size(), 14);
    EXPECT_TRUE(touch.startsWith("TP"));
    EXPECT_EQ(touch.at(2), char(0));
    EXPECT_EQ((quint8(touch.at(4)) << 8) | quint8(touch.at(5)), 1200);
    EXPECT_EQ((quint8(touch.at(6)) << 8) | quint8(touch.at(7)), 100);
    EXPECT_EQ((quint8(touch.at(12)) << 8) | quint8(touch.at(13)), 9);

    // The read-report switch silences sigReadData but not key events.
    device->setReadReportEnabled(false);
    simulated->injectKeyEvent(8, 1);
    ASSERT_TRUE(processUntil([&] { return keys.size() == 4; }));
    EXPECT_EQ(reports.size(), 5);
}

TEST_F(DeviceUseTest, UnpluggingClosesOnceWithTheErrorAndDropsLaterWrites)
{
    openDevice();
    int normal = 0;
    QStringList errors;
    QObject::connect(device.get(), &KXDevice::sigClosedHidDeviceConnection, [&] { ++normal; });
    QObject::connect(device.get(), &KXDevice::sigClosedHidDeviceConnectionOnError,
                     [&](const QString &serial, const QString &error) { errors << serial + ": " + error; });
    simulated->holdWrites(true);
    device->submitRecord(packet("in flight"));
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    simulated->unplug(QStringLiteral("No such device"));
    ASSERT_TRUE(processUntil([&] { return !errors.isEmpty(); }));
    device->closeHidDevice(); // already closed: nothing more
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, QStringList{QStringLiteral("SIM000001: No such device")});
    EXPECT_EQ(normal, 0);
    EXPECT_FALSE(device->isHidDeviceOpen());
    EXPECT_EQ(device->getLastError(), QStringLiteral("No such device"));
    device->submitRecord(packet("after"));
    EXPECT_FALSE(device->isBusy());
    // An unplugged device cannot be opened again.
    EXPECT_FALSE(device->openHidDeviceBySerialNumber(simulated->model().vendorId, simulated->model().productId,
                                                     simulated->model().serialNumber));
}

TEST_F(DeviceUseTest, AFailureOfTheOldConnectionNeverClosesTheReopenedOne)
{
    openDevice();
    QStringList closes;
    QObject::connect(device.get(), &KXDevice::sigClosedHidDeviceConnection, [&] { closes << "normal"; });
    QObject::connect(device.get(), &KXDevice::sigClosedHidDeviceConnectionOnError, [&] { closes << "error"; });
    simulated->unplug(QStringLiteral("No such device"));
    // The failure is found (the write hits the unplugged device) but not handled yet, since
    // no event has run, when the device is opened again on the replugged one.
    device->submitRecord(packet("lost"));
    QDeadlineTimer deadline(kWaitMs);
    while (device->isBusy() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_FALSE(device->isBusy());
    KXSimulatedDeviceHub::instance().detachAll();
    simulated = KXSimulatedDeviceHub::instance().attach(KXSimulatedDeviceModel());
    const KXSimulatedDeviceModel &model = simulated->model();
    ASSERT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber, -1, -1, 0));

    ASSERT_TRUE(processUntil([&] { return !closes.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, QStringList{"normal"});
    EXPECT_TRUE(device->isHidDeviceOpen());
    device->submitRecord(packet("after"));
    ASSERT_TRUE(simulated->waitForRequests(1, kWaitMs));
    EXPECT_EQ(simulated->requests().at(0).record.payload, "after");
}

TEST_F(DeviceUseTest, OpenFailuresLeaveTheDeviceClosedWithAReason)
{
    device = std::make_unique<KXDevice>();
    struct Case { const char *name; int vid; int pid; QString serial; int usagePage; };
    const QList<Case> cases{
        {"no such device", 0x1234, 0x5678, QStringLiteral("nothing"), -1},
        {"wrong usage page", simulated->model().vendorId, simulated->model().productId, QString(), 0x0001},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(device->openHidDevice(c.vid, c.pid, c.serial, c.usagePage, -1, 0)) << c.name;
        EXPECT_FALSE(device->isHidDeviceOpen()) << c.name;
        EXPECT_FALSE(device->getLastError().isEmpty()) << c.name;
        device->submitRecord(packet("dropped"));
    }
    EXPECT_EQ(simulated->requestCount(), 0);

    // A simulated device is opened by one KXDevice at a time.
    openDevice();
    KXDevice second;
    EXPECT_FALSE(second.openHidDeviceBySerialNumber(simulated->model().vendorId, simulated->model().productId,
                                                    simulated->model().serialNumber));
}

TEST_F(DeviceUseTest, AnInterfaceWithoutOutputReportsIsUnsupported)
{
    KXSimulatedDeviceModel model;
    model.writable = false;
    attach(model);
    openDevice(true);
    EXPECT_TRUE(device->isUnsupportedDevice());
    EXPECT_EQ(simulated->requestCount(), 0); // no wake-up sent to it
}

TEST_F(DeviceUseTest, ScreenOffTimerFollowsSettingsAndActivity)
{
    device = std::make_unique<KXDevice>();
    device->setScreenOffTime(60000);
    const KXSimulatedDeviceModel &model = simulated->model();
    ASSERT_TRUE(device->openHidDeviceBySerialNumber(model.vendorId, model.productId, model.serialNumber));
    EXPECT_TRUE(device->isScreenOffTimerActive());
    QSignalSpy off(device.get(), &KXDevice::sigTurnOffTheScreen);
    QSignalSpy refresh(device.get(), &KXDevice::sigRefreshDisplay);
    device->onScreenOffTimeout();
    EXPECT_EQ(off.size(), 1);
    EXPECT_TRUE(device->isScreenOff());
    EXPECT_FALSE(device->isScreenOffTimerActive());
    device->resetSleepTimer(-1);
    EXPECT_FALSE(device->isScreenOff());
    EXPECT_EQ(refresh.size(), 1);
    EXPECT_TRUE(device->isScreenOffTimerActive());
    // Both activity calls the program makes wake a sleeping screen.
    device->enterSleep();
    device->noteUserActivity();
    EXPECT_FALSE(device->isScreenOff());
    EXPECT_EQ(refresh.size(), 2);
    EXPECT_EQ(off.size(), 2);

    for (qint64 never : {KXDevice::kScreenOffNever, KXDevice::kScreenOffFollowSystem}) {
        device->applyScreenOffTime(never);
        EXPECT_FALSE(device->isScreenOffTimerActive()) << never;
    }
    device->applyScreenOffTime(30000);
    EXPECT_TRUE(device->isScreenOffTimerActive());
    // Automatic sleep only decides who sends the screen-off command; the time still counts.
    device->setAutoSleepEnabled(false);
    EXPECT_TRUE(device->isScreenOffTimerActive());
    device->stopScreenOffTimer();
    device->closeHidDevice();
    EXPECT_FALSE(device->isScreenOffTimerActive());
}

TEST_F(DeviceUseTest, WithAutomaticSleepOffTheReceiverDarkensTheScreen)
{
    openDevice();
    // Automatic sleep on (the default): the layer darkens the screen itself.
    device->enterSleep();
    ASSERT_TRUE(simulated->waitForRequests(1, kWaitMs));
    EXPECT_EQ(simulated->requests().at(0).record.payload, QByteArray("CRT\0\0HAN", 8));
    device->noteUserActivity(-1);
    ASSERT_TRUE(simulated->waitForRequests(2, kWaitMs));
    simulated->clearRequests();

    // Off, as every device view sets it: the timer still runs, and a view that sends a
    // keyboard's own sleep packet gets only the request.
    device->setAutoSleepEnabled(false);
    device->applyScreenOffTime(60000);
    EXPECT_TRUE(device->isScreenOffTimerActive());
    const QByteArray sleepPacket("CRT\0\0sleep\0", 11);
    QObject::connect(device.get(), &KXDevice::sigTurnOffTheScreen, device.get(),
                     [&] { device->submitRecordDirect(packet(sleepPacket), false); });
    device->onScreenOffTimeout();
    EXPECT_TRUE(device->isScreenOff());
    ASSERT_TRUE(simulated->waitForRequests(1, kWaitMs));
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    const auto requests = simulated->requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).record.payload, sleepPacket);
}

TEST_F(DeviceUseTest, RestartingTheScreenOffTimerLeavesAnOffScreenToTheCaller)
{
    openDevice();
    device->applyScreenOffTime(60000);
    device->enterSleep();
    ASSERT_TRUE(device->isScreenOff());
    ASSERT_FALSE(device->isScreenOffTimerActive());
    ASSERT_TRUE(simulated->waitForRequests(1, kWaitMs));
    simulated->clearRequests();
    QSignalSpy refresh(device.get(), &KXDevice::sigRefreshDisplay);

    // A press on the main window restarts the countdown, then wakes the screen itself.
    device->restartScreenOffTimer(-1);
    EXPECT_TRUE(device->isScreenOffTimerActive());
    EXPECT_TRUE(device->isScreenOff());
    EXPECT_EQ(refresh.size(), 0);
    device->wakeScreen();
    EXPECT_FALSE(device->isScreenOff());
    ASSERT_TRUE(simulated->waitForRequests(1, kWaitMs));
    EXPECT_EQ(simulated->requests().size(), 1); // only the wake, nothing from the restart

    for (qint64 never : {KXDevice::kScreenOffNever, KXDevice::kScreenOffFollowSystem}) {
        device->setScreenOffTime(never);
        device->restartScreenOffTimer(-1);
        EXPECT_FALSE(device->isScreenOffTimerActive()) << never;
    }
    device->setScreenOffTime(60000);
    device->restartScreenOffTimer(-1);
    EXPECT_TRUE(device->isScreenOffTimerActive());
}

TEST_F(DeviceUseTest, ResyncAfterADeviceRestartDropsStaleWritesAndAsksVersionsAgain)
{
    openDevice();
    simulated->holdWrites(true);
    device->submitRecord(packet(QByteArray(4 * 512, 'a'))); // several reports: stopped part-way
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    device->enterSleep();
    device->submitRecord(packet("stale"));
    ASSERT_TRUE(device->isScreenOff());
    simulated->setVersions(QStringLiteral("V3.0.2.5"), QStringLiteral("V25.1"));
    QSignalSpy version(device.get(), &KXDevice::sigUpdateFirmwareVersionDisplay);

    device->resyncDevice();
    EXPECT_FALSE(device->isScreenOff());
    simulated->holdWrites(false);
    device->submitRecord(packet("fresh"));
    ASSERT_TRUE(version.wait(kWaitMs));
    EXPECT_EQ(version.at(0).at(0).toString(), QStringLiteral("V3.0.2.5"));
    EXPECT_EQ(device->getFirmwareVersion(), QStringLiteral("V3.0.2.5"));
    EXPECT_EQ(device->getHardwareFirmwareVersion(), QStringLiteral("V25.1"));

    ASSERT_TRUE(simulated->waitForRequests(2, kWaitMs));
    ASSERT_TRUE(processUntil([&] { return !device->isBusy(); }));
    const auto requests = simulated->requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests.at(0).completed);
    EXPECT_EQ(requests.at(1).record.payload, "fresh");

    // A closed device has nothing to resync.
    device->closeHidDevice();
    device->resyncDevice();
    QCoreApplication::processEvents();
    EXPECT_EQ(version.size(), 1);
}

TEST_F(DeviceUseTest, TooMuchQueuedDataIsReportedOncePerCrossing)
{
    openDevice();
    device->setQueueLimitBytes(1000);
    QSignalSpy overflow(device.get(), &KXDevice::sigTooMuchDataWaitingToBeSent);
    simulated->holdWrites(true);
    device->submitRecord(packet(QByteArray(10, 'a')));
    ASSERT_TRUE(simulated->waitUntilWriteHeld(kWaitMs));
    for (int i = 0; i < 5; ++i)
        device->submitRecord(packet(QByteArray(400, 'b')));
    ASSERT_TRUE(processUntil([&] { return overflow.size() == 1; }));
    device->clearPendingWrites();
    simulated->holdWrites(false);
    for (int i = 0; i < 3; ++i)
        device->submitRecord(packet(QByteArray(400, 'c')));
    QCoreApplication::processEvents();
    EXPECT_LE(overflow.size(), 2);
}

TEST_F(DeviceUseTest, EnumerationListsSimulatedDevicesWithTheirFields)
{
    const QList<QJsonObject> devices = KXDevice::getAllConnectedDevices();
    const auto it = std::find_if(devices.cbegin(), devices.cend(), [](const QJsonObject &o) {
        return o.value("SerialNumber").toString() == QLatin1String("SIM000001");
    });
    ASSERT_NE(it, devices.cend());
    EXPECT_EQ(it->value("VID").toInt(), 0x5548);
    EXPECT_EQ(it->value("PID").toInt(), 0x1028);
    EXPECT_EQ(it->value("UsagePage").toInt(), 0xFFA0);
    EXPECT_EQ(it->value("Usage").toInt(), 1);
    for (const char *key : {"InterfaceNumber", "ReleaseNumber"})
        EXPECT_TRUE(it->value(key).isDouble()) << key;
    for (const char *key : {"ProductString", "ManufacturerString"})
        EXPECT_TRUE(it->value(key).isString()) << key;
    // Every real interface carries the same members.
    for (const QJsonObject &entry : devices) {
        for (const char *key : {"VID", "PID", "UsagePage", "Usage", "InterfaceNumber", "ReleaseNumber",
                                "SerialNumber", "ProductString", "ManufacturerString"})
            EXPECT_TRUE(entry.contains(key)) << key;
    }

    QSignalSpy removed(&KXSimulatedDeviceHub::instance(), &KXSimulatedDeviceHub::sigDeviceRemoved);
    KXSimulatedDeviceHub::instance().detach(simulated);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_TRUE(simulated->isUnplugged());
    const QList<QJsonObject> after = KXDevice::getAllConnectedDevices();
    EXPECT_TRUE(std::none_of(after.cbegin(), after.cend(), [](const QJsonObject &o) {
        return o.value("SerialNumber").toString() == QLatin1String("SIM000001");
    }));
}

TEST(SimulatedDeviceSelection, CommandLineWinsOverTheSetting)
{
    struct Case { QStringList arguments; QString setting; QString expected; };
    const QList<Case> cases{
        {{"Trevix"}, {}, {}},
        {{"Trevix"}, QStringLiteral(" Tazmer "), QStringLiteral("Tazmer")},
        {{"Trevix", "--simulate-device", "Trevix[VelkorV2]"}, QStringLiteral("Tazmer"), QStringLiteral("Trevix[VelkorV2]")},
        {{"Trevix", "--simulate-device=Orvo-Tebbin "}, {}, QStringLiteral("Orvo-Tebbin")},
        {{"Trevix", "--RunInBackground", "--simulate-device"}, QStringLiteral("Tazmer"), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KXSimulatedDeviceHub::requestedModel(c.arguments, c.setting), c.expected)
            << c.arguments.join(' ').toStdString();
    EXPECT_EQ(KXSimulatedDeviceHub::settingKey(), QStringLiteral("Device/SimulateDevice"));

    // Given more than once, the option names one device each, in order; the setting is not added.
    struct Several { QStringList arguments; QStringList expected; };
    const QList<Several> several{
        {{"Trevix", "--simulate-device", "Tazmer", "--simulate-device=PirrelPro"}, {"Tazmer", "PirrelPro"}},
        {{"Trevix", "--simulate-device", "Tazmer", "--simulate-device", "Tazmer"}, {"Tazmer", "Tazmer"}},
        {{"Trevix", "--simulate-device=", "--simulate-device", "Jorsk"}, {"Jorsk"}},
        {{"Trevix", "--simulate-device="}, {}},
    };
    for (const Several &c : several)
        EXPECT_EQ(KXSimulatedDeviceHub::requestedModels(c.arguments, QStringLiteral("Orvo-Lorva")), c.expected)
            << c.arguments.join(' ').toStdString();
    EXPECT_EQ(KXSimulatedDeviceHub::requestedModels({"Trevix"}, QStringLiteral("Orvo-Lorva")), QStringList{"Orvo-Lorva"});
}

TEST_F(DeviceUseTest, EveryNameOfAWriteQueuesTheSameWay)
{
    openDevice();
    using Single = void (KXDevice::*)(const ImageStruct &, bool);
    using List = void (KXDevice::*)(const QList<ImageStruct> &, bool);
    const QList<QPair<const char *, Single>> singles{
        {"submitRecord", &KXDevice::submitRecord},
        {"submitRequest", &KXDevice::submitRequest},
        {"writeCommand", &KXDevice::writeCommand},
        {"writeImageStruct", &KXDevice::writeImageStruct},
        {"submitImageStruct", &KXDevice::submitImageStruct},
        {"sendCommandRecord", &KXDevice::sendCommandRecord},
        {"sendControlPacket", &KXDevice::sendControlPacket},
        {"submitLampRecord", &KXDevice::submitLampRecord},
        {"submitRecordDirect", &KXDevice::submitRecordDirect},
    };
    const QList<QPair<const char *, List>> lists{
        {"submitRecordList", &KXDevice::submitRecordList},
        {"submitRequests", &KXDevice::submitRequests},
        {"submitImageStructList", &KXDevice::submitImageStructList},
        {"sendImageStructs", &KXDevice::sendImageStructs},
    };
    QList<QByteArray> expected;
    for (const auto &[name, write] : singles) {
        (device.get()->*write)(packet(name), false);
        ASSERT_TRUE(simulated->waitForRequests(expected.size() + 1, kWaitMs)) << name;
        expected << name;
    }
    for (const auto &[name, write] : lists) {
        (device.get()->*write)({packet(QByteArray(name) + "/1"), packet(QByteArray(name) + "/2")}, false);
        expected << QByteArray(name) + "/1" << QByteArray(name) + "/2";
    }
    ASSERT_TRUE(simulated->waitForRequests(expected.size(), kWaitMs));
    QList<QByteArray> received;
    for (const KXSimulatedRequest &request : simulated->requests())
        received << request.record.payload;
    EXPECT_EQ(received, expected);
    EXPECT_EQ(device->getTrailingRecord(), device->imageFollowUpRecord());
    device->setScreenBrightness(30, false);
    EXPECT_EQ(device->currentBrightness(), 30);
    device->applyBrightness(60, false);
    EXPECT_EQ(device->getBrightness(), 60);
}
