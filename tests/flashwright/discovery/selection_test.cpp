// The selector and the launch device on a real controller: rescans keep the chosen key, the
// command line picks and starts its device, a lone boot loader is started, the status shows.
#include "discoveryfixture.h"

#include "aicrun/aicburnflow.h"
#include "controller/bringtoforeground.h"
#include "discovery/flashwrightdiscovery.h"
#include "language/languageutilities.h"
#include "widgets/customcombobox.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

// Replaces the real upgrade: it burns nothing and records how often it was asked and for which
// device.
class CountingStarter : public UpgradeStarter
{
public:
    void startUpgrade(UpgradeControl &controller) override
    {
        ++starts;
        // The key is copied during the call, because a later rescan may change the selection. It
        // therefore also proves that the device was selected before the start was requested.
        startedWith = controller.selection().selectedDeviceKey;
    }
    int starts = 0;
    QString startedWith;
};

// Tests fill this with positional braces, so the field order is part of its use: pid stands before
// vid, as in the controller's constructor call.
struct Launch
{
    bool lubrec = false;
    bool trevix = false;
    bool dovrin = false;
    qint32 pid = -1;
    qint32 vid = -1;
    QString device;
    QString serial;
};

class Selection : public DiscoveryTest
{
protected:
    // May run several times in one test. Each run makes a new controller and window, while the
    // simulated bus, the starter's count and the collected lines carry over, so later expectations
    // are running totals.
    void start(const Launch &launch = Launch(), bool hidden = false)
    {
        ControllerEnvironment environment;
        // Each status line is parsed as it arrives; text that is not a JSON object would be stored
        // as an empty object.
        environment.statusOutput = [this](const QByteArray &line) { lines << QJsonDocument::fromJson(line).object(); };
        environment.exitRequest = [this](int code) { exitCodes << code; };
        environment.systemLocaleName = QStringLiteral("en_US");
        if (!controllerMakesItsAccess)
            environment.deviceAccess = &m_access;
        // Lubrec and Mundrik are on and Yandrel is off; the test of the control list counts on
        // exactly this.
        environment.controlDeviceList = TestEnvironment::writeFile(
            TestEnvironment::currentHome() + QStringLiteral("/ControlDevList.json"),
            R"({"devices":[{"id":"Lubrec","is_on":true},{"id":"Mundrik","is_on":true},{"id":"Yandrel","is_on":false}]})");
        window.reset(); // a window of an earlier start refers to that start's controller
        controller = std::make_unique<FlashwrightController>(launch.lubrec, launch.trevix, launch.dovrin, launch.pid,
                                                             launch.vid, launch.device, launch.serial, QString(), hidden,
                                                             environment);
        window = std::make_unique<bringToForeground>(nullptr, *controller);
        controller->setDeviceDiscovery(&discovery);
        controller->setUpgradeStarter(&starter);
    }

    // Reads the rows back from the widget instead of the controller's list, so it also checks that
    // the window followed the scan.
    QStringList selectorTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window->deviceSelector->count(); ++i)
            texts << window->deviceSelector->itemText(i);
        return texts;
    }

    // On: the controller is given no access and makes its own.
    bool controllerMakesItsAccess = false;
    // The controller is given the addresses of the discovery and the starter. Both are declared
    // before it and so are destroyed after it; the window, which refers to the controller, is
    // declared later and goes first.
    FlashwrightDiscovery discovery;
    CountingStarter starter;
    std::unique_ptr<FlashwrightController> controller;
    std::unique_ptr<bringToForeground> window;
    QList<QJsonObject> lines;
    QList<int> exitCodes;
};

}

TEST_F(Selection, TheChosenDeviceStaysChosenAcrossRescans)
{
    application(0x6603, 0x1008, QStringLiteral("LUB0001"), {2});
    // The handle is kept to compare the HID path and to detach this very device later.
    auto second = application(0x6603, 0x1008, QStringLiteral("LUB0002"), {3});
    start();
    controller->refreshConnectedDevices();
    ASSERT_EQ(selectorTexts(), (QStringList{"Lubrec_0001", "Lubrec_0002"}));
    // With no earlier choice the first row is taken. The key joins the two USB ids in hex and the
    // serial in lower case, so LUB0001 becomes lub0001.
    EXPECT_EQ(controller->selection().selectedDeviceKey, QStringLiteral("device:6603:1008:lub0001"));

    // The row is changed in the widget, as a user would do it, and the choice has to reach the
    // controller from there.
    window->deviceSelector->setCurrentIndex(1);
    EXPECT_EQ(controller->selection().selectedDeviceKey, QStringLiteral("device:6603:1008:lub0002"));
    EXPECT_EQ(controller->selection().selectedSerial, QStringLiteral("LUB0002"));
    EXPECT_EQ(controller->selection().selectedHidPath, QString::fromUtf8(second->description().hidPath()));
    EXPECT_EQ(controller->selection().selectedProfile.name, QStringLiteral("Lubrec"));

    // A third device sorts in front: the selection follows the key, not the position.
    application(0x6603, 0x1008, QStringLiteral("LUB0000"), {4});
    controller->refreshConnectedDevices();
    // The rows are now 0000, 0001 and 0002, so the chosen device moved from index 1 to 2.
    EXPECT_EQ(window->deviceSelector->currentIndex(), 2);
    EXPECT_EQ(controller->selection().selectedDeviceKey, QStringLiteral("device:6603:1008:lub0002"));
    EXPECT_EQ(window->deviceStatusLabel->text(), flashwrightText("Device Detected", QStringLiteral("发现设备")));
    EXPECT_EQ(window->modelLabel->text(), flashwrightText("Device Model", QStringLiteral("设备型号: ")) + QStringLiteral("Lubrec"));
    EXPECT_TRUE(window->startButton->isEnabled());
    // Three rows make 78, which is 26 for each row.
    EXPECT_EQ(window->deviceSelector->popupListHeight(), 78);

    // The chosen one vanishes: the first listed device takes over.
    KXSimulatedUsbBus::instance().detach(second);
    controller->refreshConnectedDevices();
    EXPECT_EQ(controller->selection().selectedDeviceKey, QStringLiteral("device:6603:1008:lub0000"));

    KXSimulatedUsbBus::instance().detachAll();
    controller->refreshConnectedDevices();
    EXPECT_TRUE(controller->selection().selectedDeviceKey.isEmpty());
    // An empty scan leaves one placeholder row rather than none, so the selector must be disabled
    // to keep it from being taken for a device.
    EXPECT_EQ(selectorTexts(), QStringList{flashwrightText("No device", QStringLiteral("未检测到"))});
    EXPECT_FALSE(window->deviceSelector->isEnabled());
    EXPECT_FALSE(window->startButton->isEnabled());
    EXPECT_EQ(window->deviceStatusLabel->text(), flashwrightText("Device not detected", QStringLiteral("未发现设备")));
    // The launch named no device, so neither the scans nor the pick may start an upgrade.
    EXPECT_EQ(starter.starts, 0);
}

TEST_F(Selection, AControllerGivenNoAccessScansTheBusTheEnvironmentSelects)
{
    // As a child copy of the program finds its bus: the devices come from the environment.
    qputenv(KXSimulatedUsbBus::environmentVariable(), "aic-app-usb@1:2?vid=0x6603&pid=0x1008&serial=LUB0001");
    controllerMakesItsAccess = true;
    start();
    // The variable is gone before the scan, so the devices found below come from the bus that was
    // picked during start(). Removing it also keeps it from reaching later tests.
    qunsetenv(KXSimulatedUsbBus::environmentVariable());
    controller->refreshConnectedDevices();
    EXPECT_EQ(selectorTexts(), QStringList{"Lubrec_0001"});
    EXPECT_EQ(controller->selection().selectedSerial, QStringLiteral("LUB0001"));
}

TEST_F(Selection, TheControlListDecidesInTheDefaultModeAndLongListsScroll)
{
    // Serials MUN00 to MUN11 and ports 10 to 21 make twelve distinct devices.
    for (int i = 0; i < 12; ++i)
        application(0x5548, 0x6667, QStringLiteral("MUN%1").arg(i, 2, 10, QLatin1Char('0')), {10 + i});
    application(0x3142, 0x0A06, QStringLiteral("YAN1"), {30}); // Yandrel is off
    start();
    controller->refreshConnectedDevices();
    // Thirteen devices are attached, and the one that is switched off in the control list is
    // missing here.
    EXPECT_EQ(controller->selection().detectedDevices.size(), 12);
    // At 26 for each row twelve rows would need 312; the popup stops at 208, the height of eight.
    EXPECT_EQ(window->deviceSelector->popupListHeight(), 208);
}

TEST_F(Selection, TheLaunchDeviceIsPickedOnceAndStarted)
{
    application(0x5548, 0x6667, QStringLiteral("MUN1"), {5});
    // The device spells its serial Lub0007 and the launch asks for LUB0007: matching ignores case,
    // while the selection reports the device's own spelling.
    application(0x6603, 0x1008, QStringLiteral("Lub0007"), {2});
    start({false, true, false, -1, -1, QStringLiteral("Lubrec"), QStringLiteral("LUB0007")});
    controller->refreshConnectedDevices();
    // Nothing but the rescan was called, so the scan itself has to trigger the start.
    EXPECT_EQ(starter.starts, 1);
    EXPECT_EQ(starter.startedWith, QStringLiteral("device:6603:1008:lub0007"));
    EXPECT_TRUE(controller->selection().commandLineDeviceSelected);
    EXPECT_EQ(controller->selection().selectedSerial, QStringLiteral("Lub0007"));
    // The device is still attached and still matches, yet a second scan must not start it again.
    controller->refreshConnectedDevices();
    EXPECT_EQ(starter.starts, 1);
}

TEST_F(Selection, WithoutSerialTheRunningDeviceWinsAndALoneBootLoaderIsStarted)
{
    // The boot loader is attached first and on another port, so the running device cannot win by
    // order of arrival alone.
    usbBootloader({9});
    application(0x6603, 0x1008, QStringLiteral("LUB0003"), {2});
    start({false, true, false, -1, -1, QStringLiteral("Lubrec"), QString()});
    controller->refreshConnectedDevices();
    EXPECT_EQ(starter.startedWith, QStringLiteral("device:6603:1008:lub0003"));

    // Only the boot loader a failed burn left: the run starts from it.
    KXSimulatedUsbBus::instance().detachAll();
    usbBootloader({2});
    // A new controller is needed because the launch device is picked once per controller. The
    // starter is the same object, so the next start makes its count 2.
    start({false, true, false, -1, -1, QStringLiteral("Lubrec"), QString()});
    controller->refreshConnectedDevices();
    EXPECT_EQ(starter.starts, 2);
    // A boot loader is keyed by its USB ids and port instead of a serial. The key writes the port
    // as 1-2, the frozen target below as 1:2.
    EXPECT_EQ(starter.startedWith, QStringLiteral("boot:33c3:6677:1-2"));
    EXPECT_EQ(controller->selection().selectedBootloaderState, 1);
    EXPECT_TRUE(controller->selection().bootloaderFound);
    EXPECT_EQ(window->deviceStatusLabel->text(), flashwrightText("FindBootloader", QStringLiteral("发现bootloader设备")));
    // What the run freezes: the boot loader's own port.
    const FrozenUpgradeTarget target = AicBurnFlow::freezeTarget(m_access, controller->selection(), false);
    EXPECT_TRUE(target.usbTransport);
    EXPECT_EQ(target.usbTarget.portPath, QStringLiteral("1:2"));
    EXPECT_TRUE(target.usbTarget.requirePortPath);

    // Two boot loaders: nothing is started.
    usbBootloader({3});
    // The boot loader on port 2 is still attached, so the scan sees two that fit equally well, and
    // the count stays at 2.
    start({false, true, false, -1, -1, QStringLiteral("Lubrec"), QString()});
    controller->refreshConnectedDevices();
    EXPECT_EQ(starter.starts, 2);
    EXPECT_FALSE(controller->selection().commandLineDeviceSelected);
}

TEST_F(Selection, DovrinWithoutSerialIsRefusedOnce)
{
    application(0x6603, 0x1008, QStringLiteral("LUB0003"), {2});
    start({false, true, true, 0x1008, 0x6603, QStringLiteral("Lubrec"), QString()}, true);
    // The scan is repeated to show that the refusal is reported once and not again with each
    // rescan.
    controller->refreshConnectedDevices();
    controller->refreshConnectedDevices();
    EXPECT_EQ(starter.starts, 0);
    QList<QJsonObject> results;
    // Other kinds of status lines may be among those collected, so the results are picked out by
    // their type.
    for (const QJsonObject &line : lines)
        if (line.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            results << line;
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().value(QStringLiteral("code")).toString(), QStringLiteral("MISSING_SERIAL"));
    EXPECT_EQ(results.first().value(QStringLiteral("message")).toString(), QStringLiteral("DovrinUpDate requires a device serial number."));
    EXPECT_FALSE(results.first().contains(QStringLiteral("usb_pid")));
    // Lets an exit request that waits in the event queue arrive before the codes are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(exitCodes, QList<int>{2});
}

TEST_F(Selection, FreezingAnApplicationDeviceTakesItsPortFromTheHidPath)
{
    auto device = application(0x6603, 0x1008, QStringLiteral("LUB0001"), {6});
    start();
    controller->refreshConnectedDevices();
    const FrozenUpgradeTarget target = AicBurnFlow::freezeTarget(m_access, controller->selection(), false);
    EXPECT_FALSE(target.usbTransport);
    EXPECT_EQ(target.usbTarget.portPath, QStringLiteral("1:6"));
    // The frozen HID target carries no path and insists on the location instead, so the device is
    // found again by its port.
    EXPECT_TRUE(target.hidTarget.path.isEmpty());
    EXPECT_TRUE(target.hidTarget.requireLocation);
    EXPECT_EQ(target.model, QStringLiteral("Lubrec"));
    // The same selection frozen with true as the last argument goes over USB, although the device
    // runs its application.
    EXPECT_TRUE(AicBurnFlow::freezeTarget(m_access, controller->selection(), true).usbTransport);
}
