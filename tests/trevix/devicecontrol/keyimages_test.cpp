// A key's images through its device's controller, checked on the simulated device of several
// models: one submission per call, the follow-up record only when asked, nothing when closed.
#include "devicecontrol/devicecontroller.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

namespace {

// Each model name in the instantiation runs every TEST_P below once. A test gives the controller
// orders and then reads what arrived from the simulated device, so the two members are the two
// ends of one connection.
class ControllerKeyImages : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // The hub is one shared instance, so a device left attached by an earlier test would still
        // be there.
        KXSimulatedDeviceHub::instance().detachAll();
        const QString model = QString::fromLatin1(GetParam());
        const std::optional<KXSimulatedDeviceModel> description = SimulatedDeviceStartup::descriptionForModel(model);
        // A fatal failure here ends SetUp and skips the test body, so the optional is never
        // dereferenced empty below.
        ASSERT_TRUE(description.has_value()) << GetParam();
        // The device is attached before it is opened, because the open names it by the ids and
        // serial number of this same description.
        simulated = KXSimulatedDeviceHub::instance().attach(*description);
        QSharedPointer<KXDevice> device(new KXDevice());
        device->setCurrentDeviceUUID(model);
        device->setOpenFlag(false);
        ASSERT_TRUE(device->openHidDevice(description->vendorId, description->productId, description->serialNumber,
                                          description->usagePage, description->usage, 0, 1));
        controller = std::make_unique<DeviceController>(device);
        // Whatever opening and constructing the controller sent is waited for and then dropped, so
        // the exact counts in the tests start at zero.
        settle();
        simulated->clearRequests();
    }

    void TearDown() override
    {
        // The controller goes first, while its device is still attached. Resetting is harmless if
        // SetUp stopped before making one.
        controller.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    // Runs the event loop until the controller is idle and returns all requests since the last
    // clearRequests. It uses EXPECT because ASSERT cannot be used in a function that returns a
    // value; after a timeout the caller still gets what has arrived.
    QList<KXSimulatedRequest> settle()
    {
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return !controller->isBusy(); }, 10000));
        return simulated->requests();
    }

    // The payload is plain text, not a real picture: the tests only compare bytes, and different
    // words tell the records apart.
    static ImageStruct keyImage(int location, const char *bytes)
    {
        ImageStruct record;
        record.command = ImageStructCommand::KeyImage;
        record.keyIndex = location;
        record.payload = QByteArray(bytes);
        return record;
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<DeviceController> controller;
};

TEST_P(ControllerKeyImages, OneImageWithOrWithoutItsFollowUp)
{
    // The follow-up is asked of the device rather than written out here, so the same test serves
    // every model.
    const ImageStruct followUp = controller->device()->imageFollowUpRecord();
    controller->setKeyImage(keyImage(3, "first"));
    QList<KXSimulatedRequest> requests = settle();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).record.keyIndex, 3);
    EXPECT_EQ(requests.at(0).record.payload, QByteArray("first"));
    EXPECT_EQ(requests.at(1).record.command, followUp.command);

    simulated->clearRequests();
    // With false as the second argument the follow-up is left out: one request instead of the two
    // above.
    controller->setKeyImage(keyImage(4, "second"), false);
    requests = settle();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).record.payload, QByteArray("second"));
}

TEST_P(ControllerKeyImages, SeveralImagesGoInOneSubmissionWithOneFollowUp)
{
    // Two images make three requests, not four: the follow-up comes once, after the last image.
    controller->setKeyImages({keyImage(1, "one"), keyImage(2, "two")});
    const QList<KXSimulatedRequest> requests = settle();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests.at(0).record.keyIndex, 1);
    EXPECT_EQ(requests.at(1).record.keyIndex, 2);
    EXPECT_EQ(requests.at(2).record.command, controller->device()->imageFollowUpRecord().command);
}

TEST_P(ControllerKeyImages, NothingReachesAClosedDevice)
{
    // The requests are cleared after closing, so anything the close itself sends is not counted
    // against the calls below.
    controller->device()->closeHidDevice();
    simulated->clearRequests();
    controller->setKeyImage(keyImage(3, "late"));
    controller->setKeyImages({keyImage(1, "one")});
    controller->clearKeyImage(3);
    controller->clearAllKeyImages();
    controller->refreshKeyImages();
    EXPECT_TRUE(simulated->requests().isEmpty());
    // True does not mean delivered, since the device is closed; false is kept for data the model
    // cannot take, as with the 200 entries in the keyboard test below.
    EXPECT_TRUE(controller->sendLightStripColours({1, 2, 3})) << "closed: nothing to refuse";
}

INSTANTIATE_TEST_SUITE_P(Models, ControllerKeyImages, ::testing::Values("Orvo-Lorva", "Tazmer", "PirrelPro", "Orvo-Tebbin"));

// What the keyboard families cannot hold is refused whole, never cut.
TEST(ControllerKeyboardCommands, OversizedReportsAndStripsAreRefused)
{
    KXSimulatedDeviceHub::instance().detachAll();
    const std::optional<KXSimulatedDeviceModel> description =
        SimulatedDeviceStartup::descriptionForModel(QStringLiteral("VarnokPro"));
    ASSERT_TRUE(description.has_value());
    std::shared_ptr<KXSimulatedDevice> simulated = KXSimulatedDeviceHub::instance().attach(*description);
    QSharedPointer<KXDevice> device(new KXDevice());
    device->setCurrentDeviceUUID(QStringLiteral("VarnokPro"));
    device->setOpenFlag(false);
    ASSERT_TRUE(device->openHidDevice(description->vendorId, description->productId, description->serialNumber,
                                      description->usagePage, description->usage, 0, 1));
    DeviceController controller(device);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !controller.isBusy(); }, 10000));
    simulated->clearRequests();

    // Codes 4 to 13 make ten keys in one report, which is more than this model takes.
    DeviceController::KeyPairs tooMany;
    for (quint8 code = 4; code < 14; ++code)
        tooMany.append({code, false});
    EXPECT_FALSE(controller.pressKeyboardKeys(tooMany));
    EXPECT_FALSE(controller.sendLightStripColours(QList<quint8>(200, 7)));
    // A single key fits, and its report is the one request counted below; a shortened form of
    // either refused call would raise that count.
    EXPECT_TRUE(controller.pressKeyboardKeys({{4, false}}));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !controller.isBusy(); }, 10000));
    EXPECT_EQ(simulated->requests().size(), 1) << "only the report that fits";
    KXSimulatedDeviceHub::instance().detachAll();
}

} // namespace
