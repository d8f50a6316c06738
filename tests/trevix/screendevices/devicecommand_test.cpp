// The device commands on simulated devices of each family: which device takes which command,
// byte for byte, and nothing for a closed device or another family.
#include "common/utilities.h"
#include "deviceview/deviceviewservices.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "devicecontrol/devicecontroller.h"
#include "screendevices/devicecommand.h"
#include "simulatedviewtest.h"

#include <gtest/gtest.h>

namespace {

// Drives the command methods of DeviceController against a simulated device and compares the bytes
// that arrive with packets written out in hex. open() opens a view on the given model, drops the
// traffic of opening and returns the view's controller; a test calls commands on it, and sent()
// gives back the recorded command payloads in order. The test of the opening defaults calls
// openView() directly to keep that traffic. The last test needs no device and checks how
// calibration replies are read.
class DeviceCommands : public SimulatedViewTest<>
{
protected:
    void SetUp() override
    {
        // No strip widget (its frames would mix into the transcript), no installed answers.
        DeviceViewServices::instance() = DeviceViewServices();
        // A fixed clock makes the bytes of the clock packet predictable.
        DeviceController::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)); });
    }
    void TearDown() override
    {
        // The clock is set for the whole class, not for one controller, so it would stay fixed for
        // later tests.
        DeviceController::setClock({});
        SimulatedViewTest<>::TearDown();
    }

    // The simulated Tolvane answers every connect packet; a test that answers it itself
    // silences that before the device opens.
    void beforeOpen() override
    {
        if (silentConnect)
            simulated->setReply("DIS", {});
    }
    // Has to be set before open(), because beforeOpen() reads it while the device is being opened.
    bool silentConnect = false;

    DeviceController *open(const QString &model)
    {
        openView(model);
        simulated->clearRequests();
        return view->currentController();
    }

    // The payloads of the command records the device received, in order.
    QList<QByteArray> sent()
    {
        settle();
        QList<QByteArray> out;
        // A payload counts only if one of these tags follows "CRT" and two nulls; a command with
        // another tag does not show up in sent(). No tag is the beginning of another, so a payload
        // is added at most once.
        static const QList<QByteArray> tags{"LAYER", "DIS", "RTCT", "QUCMD", "SENS", "SLIDE", "CHECK"};
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.command != ImageStructCommand::CommandPacket)
                continue;
            for (const QByteArray &tag : tags)
                if (request.record.payload.startsWith(QByteArray("CRT\0\0", 5) + tag))
                    out.append(request.record.payload);
        }
        return out;
    }

    // Pads the bytes with nulls to the full packet size, so a comparison checks the length and the
    // padding as well as the content.
    static QByteArray packet(const char *hex, int size)
    {
        QByteArray bytes = QByteArray::fromHex(hex);
        bytes.resize(size, '\0');
        return bytes;
    }
};

TEST_F(DeviceCommands, TheTolvaneTakesItsPageConnectAndClock)
{
    DeviceController *device = open(QStringLiteral("Tolvane"));
    // Page 260 is 0x104, and the packet expected below holds its low byte, 04.
    device->selectTolvanePage(260);
    device->connectTolvane();
    device->sendTolvaneClock();
    // Not of its family: nothing.
    device->setLightControlAndVibration(true, true);
    const QList<QByteArray> packets = sent();
    ASSERT_EQ(packets.size(), 3);
    EXPECT_EQ(packets.at(0), packet("43525400004c41594552" "04", 128));
    // The keyboard's connect; the simulated keyboard answers with "ACK\0\0CONSUC".
    EXPECT_EQ(packets.at(1), packet("4352540000444953", 129));
    // After the tag and a null come the fields of the fixed clock: 07e8 is 2024, 0305 is 5 March
    // and 070809 is 07:08:09.
    EXPECT_EQ(packets.at(2), packet("435254000052544354" "00" "07e8" "0305" "070809", 129));
}

TEST_F(DeviceCommands, TheConnectAcknowledgementIsAnsweredWithTheClockOnly)
{
    // SetUp() emptied the services, so a test that needs the view's own answers installs them
    // before the device opens.
    DeviceCommand::installDeviceViewServices();
    silentConnect = true;
    DeviceController *device = open(QStringLiteral("Tolvane"));
    device->connectTolvane();
    // Reading does not clear the records, so each count covers everything received since open().
    const auto count = [this](const char *tag) {
        int n = 0;
        for (const QByteArray &payload : sent())
            n += payload.startsWith(QByteArray("CRT\0\0", 5) + tag) ? 1 : 0;
        return n;
    };
    // The keyboard's acknowledgement: the view answers with the clock, and a connect packet
    // sent back would come before it.
    simulated->injectReport(QByteArray("ACK\0\0CONSUC", 11) + QByteArray(53, '\0'));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return count("RTCT") == 1; }, 10000));
    // The one connect packet is the test's own connectTolvane() call.
    EXPECT_EQ(count("DIS"), 1);
}

TEST_F(DeviceCommands, OpeningADeviceSendsItsFamilysDefaultsOnly)
{
    DeviceCommand::installDeviceViewServices();
    // Both settings are stored before the device opens, since the packet sent on opening is
    // expected to reflect them.
    Utilities::setLightControlMode(0);
    Utilities::setEnableVibration(false);
    // open() would clear the very packet this test looks for.
    openView(QStringLiteral("PirrelPro"));
    settle();
    QList<QByteArray> quick;
    for (const KXSimulatedRequest &request : simulated->requests())
        if (request.record.payload.startsWith(QByteArray("CRT\0\0QUCMD", 10)))
            quick.append(request.record.payload);
    ASSERT_EQ(quick.size(), 1);
    EXPECT_EQ(quick.first(), packet("43525400005155434d44" "11" "11" "00" "ff" "00" "11", 64));
    for (const KXSimulatedRequest &request : simulated->requests()) {
        EXPECT_FALSE(request.record.payload.startsWith(QByteArray("CRT\0\0RTCT", 9)));
        EXPECT_FALSE(request.record.payload.startsWith(QByteArray("CRT\0\0SENS", 9)));
    }

    Utilities::setLightControlMode(1);
    Utilities::setEnableVibration(true);
    simulated->clearRequests();
    view->currentController()->setLightControlAndVibration(Utilities::getLightControlMode() != 0, Utilities::getEnableVibration());
    // With both settings on, the first byte after the tag goes from 11 to 1f and the fourth from
    // ff to 11; the other four stay as they were.
    EXPECT_EQ(sent(), QList<QByteArray>{packet("43525400005155434d44" "1f" "11" "00" "11" "00" "11", 64)});
}

TEST_F(DeviceCommands, AGrelpPadTakesItsStoredSensitivityPlusOne)
{
    DeviceController *device = open(QStringLiteral("Grelp"));
    // Stored per model key and serial number. 255 plus one is 256, which leaves 00 in a single
    // byte, as the packet below expects.
    Utilities::setSensitivityValue(device->modelKey(), device->serialNumber(), 255);
    device->sendOpenDefaults();
    device->sendTolvaneClock();
    device->startCalibration();
    EXPECT_EQ(sent(), (QList<QByteArray>{packet("435254000053454e53" "00" "00", 64),
                                         packet("4352540000434845434b", 64)}));
}

TEST_F(DeviceCommands, TheScreenSwitchGoesToTheZebrunOnlyByItsExactModelKey)
{
    DeviceController *device = open(QStringLiteral("Zebrun"));
    EXPECT_TRUE(device->switchScreen(false));
    // Switching with false is sent as 01, in a packet of 1024 bytes.
    EXPECT_EQ(sent(), QList<QByteArray>{packet("4352540000534c494445" "01", 1024)});

    simulated->clearRequests();
    // Differs from the model's name only in the case of its first letter, which is enough for the
    // command to be refused.
    device->setModelKey(QStringLiteral("zebrun"));
    EXPECT_FALSE(device->switchScreen(true));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(DeviceCommands, AClosedDeviceTakesNothing)
{
    DeviceController *device = open(QStringLiteral("Tolvane"));
    view->closeDevice();
    settle();
    // Whatever closing the device sent is dropped here, so the check below can demand no request
    // of any kind, not just no tagged command.
    simulated->clearRequests();
    device->selectTolvanePage(1);
    device->connectTolvane();
    device->sendTolvaneClock();
    device->startCalibration();
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST(DeviceCommandReplies, OnlyTheCalibrationAcknowledgementCounts)
{
    // The prefix is 12 bytes long and what follows decides: "OK" gives 0, 05 03 gives progress 5,
    // and 05 02 gives -1. left(13) returns just the 12 bytes, a reply with nothing after the
    // prefix, which also gives -1.
    const QByteArray prefix("ACK\0ARXCHECK", 12);
    EXPECT_EQ(DeviceController::calibrationProgress(prefix + "OK"), 0);
    EXPECT_EQ(DeviceController::calibrationProgress(prefix + QByteArray::fromHex("0503")), 5);
    EXPECT_EQ(DeviceController::calibrationProgress(prefix + QByteArray::fromHex("0502")), -1);
    EXPECT_EQ(DeviceController::calibrationProgress(prefix.left(13)), -1);
    EXPECT_EQ(DeviceController::calibrationProgress(QByteArray("ACK\0\0CONSUC", 11)), -1);
}

} // namespace
