// Devices with two USB interfaces: two simulated interfaces of one serial number.
#include "devicecontrollertestsupport.h"
#include "deviceviewfixture.h"

#include "deviceview/deviceinterfacesmanage.h"
#include "deviceview/deviceviewservices.h"

namespace {

// The vendor and product ids have to match what the registry holds for kModel, because it refuses
// an insertion whose ids and model do not belong together.
constexpr int kVendor = 0x6603;
constexpr int kDirect = 0x1020;
constexpr int kSecond = 0x1021;
const QString kModel = QStringLiteral("VarnokProWUS");

} // namespace

// Plays one device that appears as two USB interfaces sharing a serial number. The tests plug
// simulated interfaces into the hub and then report the arrival or departure to the registry,
// which decides whose controller the view uses. Plugging alone does not tell the registry
// anything. The registry is a member and not the shared instance, so no state passes from one test
// to the next.
class DeviceInterfacesTest : public DeviceViewTest
{
protected:
    // Replaces the base set-up without calling it. The view is made for the model and serial
    // number, but no device is opened until a test inserts an interface.
    void SetUp() override
    {
        view = std::make_unique<KXDeviceDisplayWidget>(kModel, serial);
    }

    // Both interfaces start from the same description and differ only in the product id. The
    // handle goes into direct for kDirect and into second for any other id.
    std::shared_ptr<KXSimulatedDevice> plug(int productId)
    {
        KXSimulatedDeviceModel model = modelFor(kModel, serial);
        model.vendorId = kVendor;
        model.productId = productId;
        auto device = KXSimulatedDeviceHub::instance().attach(model);
        (productId == kDirect ? direct : second) = device;
        return device;
    }

    // Takes the interface off the hub but keeps the handle and does not inform the registry. A
    // test calls remove() afterwards to do that.
    void unplug(int productId)
    {
        KXSimulatedDeviceHub::instance().detach(productId == kDirect ? direct : second);
        // The condition is never true, so events are processed for the whole time span.
        processUntil([] { return false; }, 30); // the close reaches the GUI thread
    }

    // The product id comes before the vendor id in these calls. Both are plain integers, so the
    // compiler would not notice a swap.
    bool insert(int productId) { return registry.InsertDeviceInterfaces(productId, kVendor, serial, kModel, view.get()); }
    bool remove(int productId) { return registry.DeleteDeviceInterfaces(productId, kVendor, serial, kModel, view.get()); }

    // These two read the registry's own record, while device() gives the one the view uses.
    // Comparing them shows which interface drives.
    KXDevice *directDevice() const { return ControllerTest::deviceOf(registry.RDeviceBasicsInfos(serial).direct.device.data()); }
    KXDevice *secondDevice() const { return ControllerTest::deviceOf(registry.RDeviceBasicsInfos(serial).second.device.data()); }

    QString serial = QStringLiteral("TWOFACE1");
    DeviceInterfacesManage registry;
    std::shared_ptr<KXSimulatedDevice> direct;
    std::shared_ptr<KXSimulatedDevice> second;
};

TEST_F(DeviceInterfacesTest, TheSecondInterfaceDrivesUntilTheDirectOneArrives)
{
    plug(kSecond);
    ASSERT_TRUE(insert(kSecond));
    ASSERT_NE(secondDevice(), nullptr);
    // With no direct interface present, the second one is opened at once and given to the view.
    EXPECT_EQ(device(), secondDevice());
    EXPECT_TRUE(secondDevice()->isHidDeviceOpen());
    EXPECT_EQ(secondDevice()->getCurrentConnectMethod(), 2);
    EXPECT_EQ(ControllerTest::deviceOf(registry.controllerFromSerialNumber(kModel, serial)), secondDevice());
    // The link flag follows the device's own after-open commands.
    EXPECT_TRUE(processUntil([&] { return second->transcript().contains(QByteArray("BLEF").toHex()); }));

    plug(kDirect);
    ASSERT_TRUE(insert(kDirect));
    EXPECT_EQ(device(), directDevice());
    // The takeover leaves the second interface's device object in the record next to the direct
    // one, ready for a later switch back.
    EXPECT_NE(directDevice(), secondDevice());
    EXPECT_TRUE(directDevice()->isHidDeviceOpen());
    EXPECT_EQ(directDevice()->getCurrentConnectMethod(), 1);
    EXPECT_EQ(ControllerTest::deviceOf(registry.controllerFromSerialNumber(kModel, serial)), directDevice());
}

TEST_F(DeviceInterfacesTest, UnpluggingTheDirectInterfaceHandsTheViewToTheSecond)
{
    plug(kDirect);
    plug(kSecond);
    ASSERT_TRUE(insert(kDirect));
    ASSERT_TRUE(insert(kSecond));
    EXPECT_EQ(device(), directDevice());
    EXPECT_FALSE(secondDevice()->isHidDeviceOpen()); // waits while the direct one drives

    KXDevice *chosen = nullptr;
    // The callback runs during remove() and writes to a local variable, so it is uninstalled right
    // after that call.
    DeviceViewServices::instance().settingsWindowDeviceChanged = [&](DeviceController *c, const QString &, const QString &) {
        chosen = ControllerTest::deviceOf(c);
    };
    // The order matters: the direct device is closed first, and only then does the registry look
    // for a replacement.
    unplug(kDirect);
    EXPECT_TRUE(remove(kDirect));
    DeviceViewServices::instance().settingsWindowDeviceChanged = nullptr;
    EXPECT_EQ(device(), secondDevice());
    EXPECT_TRUE(secondDevice()->isHidDeviceOpen());
    EXPECT_EQ(secondDevice()->getCurrentConnectMethod(), 2);
    EXPECT_EQ(chosen, secondDevice());
    // The record for the serial number survives the removal and only its flag is cleared.
    EXPECT_FALSE(registry.RDeviceBasicsInfos(serial).direct.connected);
}

TEST_F(DeviceInterfacesTest, TheSecondInterfaceLeavingTheDirectOneDrivingChangesOnlyItsFlag)
{
    plug(kDirect);
    plug(kSecond);
    ASSERT_TRUE(insert(kDirect));
    ASSERT_TRUE(insert(kSecond));
    unplug(kSecond);
    // The result is true although nothing is switched, since the direct interface was already
    // driving.
    EXPECT_TRUE(remove(kSecond));
    EXPECT_EQ(device(), directDevice());
    EXPECT_TRUE(directDevice()->isHidDeviceOpen());
    EXPECT_FALSE(registry.RDeviceBasicsInfos(serial).second.connected);
    EXPECT_TRUE(registry.RDeviceBasicsInfos(serial).direct.connected);
}

TEST_F(DeviceInterfacesTest, TheSecondInterfaceLeavingWhileItDrivesClosesTheView)
{
    plug(kSecond);
    ASSERT_TRUE(insert(kSecond));
    ASSERT_EQ(device(), secondDevice());
    second->holdWrites(true); // the device stays open on our side until we close it
    // Detached on the hub itself, not through unplug(), which would also process events. The close
    // checked below therefore has to come from remove().
    KXSimulatedDeviceHub::instance().detach(second);
    EXPECT_TRUE(remove(kSecond));
    EXPECT_FALSE(secondDevice()->isHidDeviceOpen());
    // Neither interface is connected any more, so the registry has no controller to offer for this
    // serial number.
    EXPECT_EQ(ControllerTest::deviceOf(registry.controllerFromSerialNumber(kModel, serial)), nullptr);
}

TEST_F(DeviceInterfacesTest, RepeatsUnknownIdsAndFailedSwitchOversChangeNothing)
{
    plug(kDirect);
    ASSERT_TRUE(insert(kDirect));
    // Waits for the first request, since a count that is still 0 could be taken for one that has
    // stopped growing.
    ASSERT_TRUE(processUntil([&] { return !direct->requests().isEmpty(); }));
    KXDevice *first = device();
    // The first open's writes may still be arriving on a busy machine: count once they stopped.
    qint64 before = -1;
    // Starting at -1 forces at least one round. With 12 requests, before becomes 12, the loop
    // waits, and it ends only if the count is still 12 afterwards.
    while (before != direct->requestCount()) {
        before = direct->requestCount();
        processUntil([] { return false; }, 300);
    }
    EXPECT_TRUE(insert(kDirect)); // again: nothing is opened
    EXPECT_EQ(device(), first);
    EXPECT_EQ(direct->requestCount(), before);

    // Four calls that must be refused: an unknown product id, known ids under another model, a
    // missing view, and the removal of a serial number never inserted.
    EXPECT_FALSE(registry.InsertDeviceInterfaces(0x9999, kVendor, serial, kModel, view.get()));
    EXPECT_FALSE(registry.InsertDeviceInterfaces(kDirect, kVendor, serial, QStringLiteral("Tazmer"), view.get()));
    EXPECT_FALSE(registry.InsertDeviceInterfaces(kDirect, kVendor, serial, kModel, nullptr));
    EXPECT_FALSE(registry.DeleteDeviceInterfaces(kDirect, kVendor, QStringLiteral("NOPE"), kModel, view.get()));
    EXPECT_EQ(ControllerTest::deviceOf(registry.controllerFromSerialNumber(kModel, QStringLiteral("NOPE"))), nullptr);
    // Asking for an unknown serial number yields a record whose ids read -1, so a caller can tell
    // it from a real entry.
    const DeviceBasicsInfo unknown = registry.RDeviceBasicsInfos(QStringLiteral("NOPE"));
    EXPECT_EQ(unknown.direct.productId, -1);
    EXPECT_EQ(unknown.second.vendorId, -1);

    // The second interface is registered but gone when the switch-over opens it.
    plug(kSecond);
    ASSERT_TRUE(insert(kSecond));
    // The registry is not told of this detachment and still believes the second interface is
    // connected, so it will try to switch to it.
    KXSimulatedDeviceHub::instance().detach(second);
    unplug(kDirect);
    // False reports that the switch-over could not open the second interface. The direct flag is
    // cleared all the same, while the second one stays set because no removal was reported for it.
    EXPECT_FALSE(remove(kDirect));
    EXPECT_FALSE(registry.RDeviceBasicsInfos(serial).direct.connected);
    EXPECT_TRUE(registry.RDeviceBasicsInfos(serial).second.connected);
}

TEST_F(DeviceInterfacesTest, TheRegistryKnowsTheThreeModelsByKeyAndIds)
{
    for (const char *model : {"VarnokProWUS", "TazmerMiniW", "Orvo-Hadrix-Dialpod"})
        EXPECT_TRUE(registry.isSupportDevices(QString::fromLatin1(model))) << model;
    // The key is matched as a whole: this name is only the beginning of a supported one and is
    // refused.
    EXPECT_FALSE(registry.isSupportDevices(QStringLiteral("Tazmer")));
    EXPECT_TRUE(registry.isSupportDevices(kDirect, kVendor));
    EXPECT_TRUE(registry.isSupportDevices(kSecond, kVendor));
    EXPECT_FALSE(registry.isSupportDevices(0x1028, 0x5548)); // Tazmer
    EXPECT_EQ(DeviceInterfacesManage::getInstance(), DeviceInterfacesManage::getInstance());
    EXPECT_TRUE(registry.ResetDevsDirectConnectState(true));
}

// The connection mode each interface is opened in, per model: the second interface through
// the receiver (mode 2), except the dial pod's when it arrives first; every switch-over uses 2.
TEST(DeviceInterfacesModes, EachModelOpensItsInterfacesInItsOwnMode)
{
    // The last field is the mode expected when the second interface arrives before the direct one.
    // The other modes are the same for all rows and are written into the checks.
    struct Case { QString model; int vendor; int direct; int second; int secondFirstMode; };
    const QList<Case> cases{
        {QStringLiteral("VarnokProWUS"), 0x6603, 0x1020, 0x1021, 2},
        {QStringLiteral("TazmerMiniW"), 0x5548, 0x1040, 0x1037, 2},
        {QStringLiteral("Orvo-Hadrix-Dialpod"), 0x5548, 0x1015, 0x1016, 1},
    };
    // Each model gets its own registry, view and serial number, such as MODE-TazmerMiniW, so
    // nothing from one round can satisfy a check in the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        DeviceInterfacesManage registry;
        const QString serial = QStringLiteral("MODE-") + c.model;
        auto attach = [&](int productId) {
            KXSimulatedDeviceModel model;
            model.modelKey = c.model;
            model.serialNumber = serial;
            model.vendorId = c.vendor;
            model.productId = productId;
            return KXSimulatedDeviceHub::instance().attach(model);
        };
        KXDeviceDisplayWidget view(c.model, serial);
        auto secondInterface = attach(c.second);
        ASSERT_TRUE(registry.InsertDeviceInterfaces(c.second, c.vendor, serial, c.model, &view));
        EXPECT_EQ(ControllerTest::deviceOf(view.currentController())->getCurrentConnectMethod(), c.secondFirstMode);

        auto directInterface = attach(c.direct);
        ASSERT_TRUE(registry.InsertDeviceInterfaces(c.direct, c.vendor, serial, c.model, &view));
        KXDevice *directDevice = ControllerTest::deviceOf(view.currentController());
        EXPECT_EQ(directDevice->getCurrentConnectMethod(), 1);
        EXPECT_EQ(ControllerTest::deviceOf(registry.controllerFromSerialNumber(c.model, serial)), directDevice);

        // The second device is closed and the direct one leaves: the switch-over reopens it in mode 2.
        KXDevice *secondDevice = ControllerTest::deviceOf(registry.RDeviceBasicsInfos(serial).second.device.data());
        // Closing it first means that the open state checked below can only come from the
        // switch-over. For the dial pod the mode also changes from 1 to 2, which shows that it is
        // chosen anew.
        secondDevice->closeHidDevice();
        KXSimulatedDeviceHub::instance().detach(directInterface);
        ASSERT_TRUE(registry.DeleteDeviceInterfaces(c.direct, c.vendor, serial, c.model, &view));
        EXPECT_EQ(ControllerTest::deviceOf(view.currentController()), secondDevice);
        EXPECT_TRUE(secondDevice->isHidDeviceOpen());
        EXPECT_EQ(secondDevice->getCurrentConnectMethod(), 2);
        // The second interface is still attached at this point and has to leave the hub before the
        // next model is set up.
        KXSimulatedDeviceHub::instance().detachAll();
    }
}
