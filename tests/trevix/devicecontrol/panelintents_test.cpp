// The panel, screen and keyboard intents of the controller, on simulated devices of several
// models: which model takes which packet, byte for byte, and nothing for another family or a
// closed device.
#include "devicecontrol/devicecontroller.h"
#include "devicecontrol/devicetransferhandle.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <QColor>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray packet(const char *hex, int size)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    bytes.resize(size, '\0');
    return bytes;
}

class PanelIntents : public ::testing::Test
{
protected:
    void TearDown() override
    {
        controller.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    // The controller of an opened simulated device of that model, its requests cleared.
    DeviceController *open(const QString &modelKey)
    {
        const KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey).value();
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        auto device = QSharedPointer<KXDevice>::create();
        device->setCurrentDeviceUUID(modelKey);
        EXPECT_TRUE(device->openHidDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage,
                                          model.usage, 0))
            << modelKey.toStdString();
        controller = std::make_unique<DeviceController>(device);
        settle();
        simulated->clearRequests();
        return controller.get();
    }

    void settle()
    {
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !controller->isBusy(); }, 10000));
    }

    // The payloads of the command records the device received, in order.
    QList<QByteArray> sent()
    {
        settle();
        QList<QByteArray> out;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::CommandPacket)
                out.append(request.record.payload);
        return out;
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<DeviceController> controller;
};

struct IntentCase
{
    const char *model;
    const char *intent;
    std::function<void(DeviceController &)> call;
    QList<QByteArray> expected;
};

TEST_F(PanelIntents, EachModelTakesTheBytesOfItsIntents)
{
    const QList<IntentCase> cases = {
        // LED brightness: a change is 12 bytes, switching the light the long form; a pad
        // without LED control takes nothing.
        {"Tazmer", "LED brightness", [](DeviceController &c) { c.setLedBrightness(40); },
         {packet("43525400004c424c4947" "28", 12)}},
        {"Tazmer", "LED off", [](DeviceController &c) { c.setLedBrightness(0, true); },
         {packet("43525400004c424c4947" "00", 1024)}},
        {"Grelp", "LED brightness", [](DeviceController &c) { c.setLedBrightness(40); }, {}},
        // The settings window's slider: its 64-byte form.
        {"Grelp", "light brightness", [](DeviceController &c) { c.setLightBrightness(300); },
         {packet("43525400004c424c4947" "2c", 64)}},
        // The colour strip: mode (0 sends nothing), the device's own colours, one colour on
        // every LED of the model with its value capped at 120.
        {"Tazmer", "strip mode", [](DeviceController &c) { c.setLightStripMode(3); c.setLightStripMode(0); },
         {packet("43525400005155434d44" "03", 1024)}},
        {"Tazmer", "strip's own colours", [](DeviceController &c) { c.restoreLightStripColours(); },
         {packet("435254000044454c4544", 12)}},
        {"Tazmer", "strip colour", [](DeviceController &c) { c.setLightStripColour(QColor(255, 0, 0)); },
         {packet("43525400005345544c42" "780000780000780000780000780000780000", 1024)}},
        {"TazmerMini", "strip colour", [](DeviceController &c) { c.setLightStripColour(QColor(0, 0, 60)); },
         {packet("43525400005345544c42" "00003c00003c00003c00003c00003c00003c00003c00003c00003c00003c", 1024)}},
        {"Grelp", "strip colour", [](DeviceController &c) { c.setLightStripColour(Qt::red); c.setLightStripMode(2); },
         {}},
        // The Pirrel Pro's four segments and its light control and vibration; no other family.
        {"PirrelPro", "segments",
         [](DeviceController &c) { c.setLightStripSegments({Qt::red, Qt::green, Qt::blue, Qt::white}); },
         {packet("43525400005345544c42" "ff000000ff000000ffffffff", 64)}},
        {"Tazmer", "segments", [](DeviceController &c) { c.setLightStripSegments({Qt::red}); }, {}},
        {"PirrelPro", "light control", [](DeviceController &c) { c.setLightControlAndVibration(true, false); },
         {packet("43525400005155434d44" "1f" "11" "00" "ff" "00" "11", 64)}},
        {"Grelp", "light control", [](DeviceController &c) { c.setLightControlAndVibration(true, true); }, {}},
        // Dial pads: a knob's sensitivity and the status request; key sensitivity.
        {"Orvo-Hadrix-Dialpod", "knob sensitivity", [](DeviceController &c) { c.setKnobSensitivity(2, 30); },
         {packet("43525400004b4559" "0000" "021e", 64)}},
        {"Orvo-Hadrix-Dialpod", "status request", [](DeviceController &c) { c.requestDialPadStatus(); },
         {packet("43525400004b4559" "0000" "5354", 64)}},
        {"Grelp", "key sensitivity", [](DeviceController &c) { c.setKeySensitivity(4); },
         {packet("435254000053454e53" "00" "05", 64)}},
        // Key-cap skins and key styles: which stored one shows.
        {"VarnokPro", "key-cap skin", [](DeviceController &c) { c.selectKeycapSkin(2); },
         {packet("43525400005354594c" "00" "02" "00000000", 15)}},
        {"Orvo-Lorva", "key style", [](DeviceController &c) { c.selectKeyStyle(3); }, {packet("4d5f5603", 4)}},
        // A video upload's stop, the screen windows' short and long forms.
        {"Brodvak", "stop video", [](DeviceController &c) { c.stopVideoUpload(); },
         {packet("4352540000494e5456494400", 12)}},
        {"KeldrunDevice", "stop video (long)", [](DeviceController &c) { c.stopVideoUpload(true); },
         {packet("4352540000494e54564944", 1024)}},
    };
    for (const IntentCase &row : cases) {
        SCOPED_TRACE(std::string(row.model) + ": " + row.intent);
        DeviceController *made = open(QString::fromLatin1(row.model));
        ASSERT_TRUE(made);
        row.call(*made);
        const QList<QByteArray> packets = sent();
        ASSERT_EQ(packets.size(), row.expected.size());
        for (int i = 0; i < packets.size(); ++i)
            EXPECT_EQ(packets.at(i).toHex().toStdString(), row.expected.at(i).toHex().toStdString()) << i;
        controller.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }
}

TEST_F(PanelIntents, TheSorvandsFunctionKeysGoAsOneTableWithItsChecksum)
{
    DeviceController *sorvand = open(QStringLiteral("Sorvand"));
    // F1 brightness down, F2 the "none" code, an index outside the table counts as none.
    sorvand->setFunctionKeys({0, DeviceController::kFunctionCount - 1, 99});
    const QList<QByteArray> packets = sent();
    ASSERT_EQ(packets.size(), 1);
    const QByteArray table = packets.first();
    ASSERT_EQ(table.size(), 63);
    EXPECT_EQ(table.mid(5, 6), QByteArray("KEYNUM"));
    quint32 sum = 0;
    for (int i = 15; i < table.size(); ++i)
        sum += quint8(table.at(i));
    const QByteArray checksum = table.mid(11, 4);
    EXPECT_EQ(quint32(quint8(checksum[0])) << 24 | quint32(quint8(checksum[1])) << 16
                  | quint32(quint8(checksum[2])) << 8 | quint32(quint8(checksum[3])),
              sum);
    EXPECT_NE(table.mid(15, 4), QByteArray(4, '\0'));
    EXPECT_EQ(table.mid(19, 4), QByteArray(4, '\0'));
    EXPECT_EQ(table.mid(23, 4 * 10), QByteArray(40, '\0'));
}

TEST_F(PanelIntents, AClosedDeviceTakesNothingAndTheFramesSayTheyWereNotSent)
{
    DeviceController *tazmer = open(QStringLiteral("Tazmer"));
    controller->sharedDevice()->closeHidDevice();
    settle();
    simulated->clearRequests();
    tazmer->setLedBrightness(10);
    tazmer->setLightStripColour(Qt::blue);
    tazmer->setKnobSensitivity(1, 2);
    tazmer->requestDialPadStatus();
    tazmer->startCalibration();
    EXPECT_FALSE(tazmer->sendScreenFrame(QByteArray("jpeg")));
    EXPECT_FALSE(tazmer->sendStripFrame({ImageStruct()}));
    EXPECT_FALSE(tazmer->transferHandle().isOpen());
    EXPECT_FALSE(tazmer->transferHandle().beginKeycapSkin(1));
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST_F(PanelIntents, TheUploadSignalsOfTheDeviceReachTheControllersListeners)
{
    DeviceController *tazmer = open(QStringLiteral("Tazmer"));
    QSignalSpy steps(tazmer, &DeviceController::sigUploadSteps);
    QSignalSpy finished(tazmer, &DeviceController::sigUploadFinished);
    QSignalSpy failed(tazmer, &DeviceController::sigUploadError);
    ImageStruct logo;
    logo.command = ImageStructCommand::Logo;
    logo.payload = QByteArray(4096, '\x5a');
    tazmer->uploadBootLogo({logo}, false);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.size() + failed.size() > 0; }, 10000));
    EXPECT_EQ(failed.size(), 0);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_GE(steps.size(), 1);
    // The logo and the trailing record, as one upload.
    settle();
    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests.first().record.payload, logo.payload);
}

} // namespace

// What plug-ins and pages relay: a packet as it stands, typed keys and light-strip bytes as
// commands of no key, and nothing (false) once the device is closed.
TEST_F(PanelIntents, RelaysSendThePacketAsItStandsAndNothingToAClosedDevice)
{
    DeviceController *made = open(QStringLiteral("Tazmer"));
    ASSERT_TRUE(made);
    const QByteArray raw = QByteArray::fromHex("435254000041424301");
    EXPECT_TRUE(made->relayPacket(raw));
    const QByteArray typed = DeviceController::typedKeysPacket(0x02, QByteArray("\x04\x05", 2));
    EXPECT_EQ(typed.toHex().toStdString(), "4352540000" "4b455900" "00" "02" "00" "0405");
    EXPECT_EQ(DeviceController::typedMediaKeyPacket(0xE9).toHex().toStdString(), "4352540000" "4b455900" "02" "e9" "00");
    EXPECT_TRUE(made->sendTypedKeyPacket(typed));
    made->relayLightStrip({1, 2, 3});
    made->setLightStrip({1, 2, 3});
    settle();
    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests.at(0).record.payload, raw);
    EXPECT_EQ(requests.at(1).record.payload, typed);
    EXPECT_EQ(requests.at(1).record.keyIndex, -1);
    // The relayed strip is the light-strip packet the device view sends, marked as no key's.
    EXPECT_EQ(requests.at(2).record.payload, requests.at(3).record.payload);
    EXPECT_EQ(requests.at(2).record.keyIndex, -1);

    made->closeLamp();
    EXPECT_FALSE(made->isOpen());
    EXPECT_FALSE(made->relayPacket(raw));
    EXPECT_FALSE(made->sendTypedKeyPacket(typed));
    made->relayLightStrip({1, 2, 3});
    EXPECT_EQ(simulated->requests().size(), 4);
}

// A lamp opens by its serial number, wired, as a lamp-control device; an absent one gives none.
TEST_F(PanelIntents, LampsOpenBySerialNumberAndTakeTheirControlData)
{
    KXSimulatedDeviceModel model;
    model.vendorId = 0x6603;
    model.productId = 0x0001;
    model.serialNumber = QStringLiteral("LAMP-9");
    simulated = KXSimulatedDeviceHub::instance().attach(model);
    EXPECT_FALSE(DeviceController::openLamp(0x6603, 0x0001, QStringLiteral("ABSENT"), QString()));
    const QSharedPointer<DeviceController> lamp =
        DeviceController::openLamp(0x6603, 0x0001, QStringLiteral("LAMP-9"), QString());
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(lamp->isOpen());
    EXPECT_TRUE(lamp->device()->isLampControlDevice());
    EXPECT_EQ(lamp->reportedSerialNumber(), QStringLiteral("LAMP-9"));
    EXPECT_EQ(DeviceController::forDevice(lamp->device()), lamp.data());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !lamp->isBusy(); }, 10000));
    simulated->clearRequests();
    lamp->sendLampControlData(QList<quint8>{0x10, 0x20}, false);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !lamp->isBusy(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(simulated->requests().isEmpty());
    lamp->closeLamp();
    EXPECT_FALSE(lamp->isOpen());
}
