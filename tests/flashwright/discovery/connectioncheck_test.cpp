// The connection check on a real controller and the simulated bus: IAP boot loaders first,
// then ArtInChip boot loaders, then the table's devices; titles, starts and the device logs.
#include "discoveryfixture.h"

#include "controller/bringtoforeground.h"
#include "controller/flashwrightpaths.h"
#include "discovery/connectioncheck.h"
#include "kxlibrary/kxsimulatediapdevice.h"
#include "language/languageutilities.h"
#include "widgets/textwindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

class CountingStarter : public UpgradeStarter
{
public:
    void startUpgrade(UpgradeControl &) override { ++starts; }
    int starts = 0;
};

class ConnectionCheckTest : public DiscoveryTest
{
protected:
    void start(bool lubrec, bool trevix = false, const QString &device = QString())
    {
        ControllerEnvironment environment;
        environment.statusOutput = [](const QByteArray &) {};
        environment.exitRequest = [](int) {};
        environment.systemLocaleName = QStringLiteral("en_US");
        environment.deviceAccess = &m_access;
        environment.controlDeviceList = TestEnvironment::writeFile(
            TestEnvironment::currentHome() + QStringLiteral("/ControlDevList.json"),
            R"({"devices":[{"id":"Mundrik","is_on":true},{"id":"Yandrel","is_on":true}]})");
        window.reset(); // a window of an earlier start refers to that start's controller
        controller = std::make_unique<FlashwrightController>(lubrec, trevix, false, -1, -1, device, QString(), QString(),
                                                             false, environment);
        window = std::make_unique<bringToForeground>(nullptr, *controller);
        controller->setUpgradeStarter(&starter);
    }

    void check()
    {
        ConnectionCheck(*controller, m_access).UpDateConnectAndTitle();
        QCoreApplication::processEvents();
    }

    QString status() const { return window->deviceStatusLabel->text(); }
    QString logText() const { return window->logWindow->textArea()->toPlainText(); }

    std::unique_ptr<FlashwrightController> controller;
    std::unique_ptr<bringToForeground> window;
    CountingStarter starter;
};

}

TEST_F(ConnectionCheckTest, IapBootLoadersComeFirst)
{
    application(0x5548, 0x1031, QStringLiteral("IAPB1"), {2}, 0, 0, QByteArray(), 0x0200);
    hidBootloader({3});
    start(false);
    QCoreApplication::processEvents();
    check();
    EXPECT_EQ(status(), flashwrightText("Find IAP Bootloader", QStringLiteral("发现IAP Bootloader设备")));
    EXPECT_EQ(controller->selection().selectedProfile.vid, 0x5548);
    EXPECT_EQ(controller->selection().selectedProfile.pid, 0x1031);
    EXPECT_EQ(controller->selection().selectedProfile.method, int(SupportedDeviceRow::Iap));
    EXPECT_TRUE(controller->selection().isFindIapBootloader);
    EXPECT_FALSE(controller->selection().bootloaderFound);
    EXPECT_TRUE(logText().contains(QStringLiteral("Find IAP Bootloader Dev.!!, bootloader Count: 1"))) << logText().toStdString();

    // The IAP run's own boot loader id counts too: two make too many.
    application(0x5548, 0x1019, QStringLiteral("IAPB2"), {4}, 0, 0, QByteArray(), 0x0200);
    check();
    EXPECT_EQ(status(), flashwrightText("Bootloader>1", QStringLiteral("bootloader设备过多")));
    EXPECT_TRUE(logText().contains(QStringLiteral("warnning: iapBootloaderCount>1")));
    EXPECT_EQ(starter.starts, 0);
}

TEST_F(ConnectionCheckTest, ALoneBootLoaderStartsALaunchRunAndTwoAreTooMany)
{
    usbBootloader({2});
    start(true);
    check();
    EXPECT_TRUE(controller->selection().bootloaderFound);
    EXPECT_EQ(status(), flashwrightText("FindBootloader", QStringLiteral("发现bootloader设备")));
    EXPECT_EQ(starter.starts, 1);

    hidBootloader({3});
    start(true);
    check();
    EXPECT_TRUE(logText().contains(QStringLiteral("warnning: bootloaderCount>1")));
    EXPECT_EQ(status(), flashwrightText("Bootloader>1", QStringLiteral("bootloader设备过多")));
    EXPECT_EQ(starter.starts, 1);

    // Outside a launch mode a lone boot loader is only shown.
    KXSimulatedUsbBus::instance().detachAll();
    usbBootloader({2});
    start(false);
    check();
    EXPECT_EQ(starter.starts, 1);
}

TEST_F(ConnectionCheckTest, TheLubrecLaunchStartsItsDeviceWhateverTheList)
{
    application(0x6603, 0x1008, QStringLiteral("LUB1"), {2});
    start(true);
    check();
    EXPECT_EQ(controller->selection().selectedProfile.name, QStringLiteral("Lubrec"));
    EXPECT_EQ(status(), flashwrightText("Device Detected", QStringLiteral("发现设备")));
    EXPECT_EQ(starter.starts, 1);

    // The same device without a launch mode is not in the list: nothing detected.
    start(false);
    check();
    EXPECT_EQ(status(), flashwrightText("Device not detected", QStringLiteral("未发现设备")));
    EXPECT_TRUE(controller->selection().selectedProfile.name.isEmpty());
    EXPECT_EQ(starter.starts, 1);
}

TEST_F(ConnectionCheckTest, ListedIapDevicesAndHidDrivenModelsInTheDefaultMode)
{
    application(0x3142, 0x0A06, QStringLiteral("YAN1"), {2});
    start(false);
    check();
    EXPECT_EQ(status(), flashwrightText("IAP Device Detected", QStringLiteral("发现IAP设备")));
    EXPECT_EQ(controller->selection().selectedProfile.name, QStringLiteral("Yandrel"));

    KXSimulatedUsbBus::instance().detachAll();
    const QString logFile = FlashwrightPaths::writableLogFilePath(QStringLiteral("log.txt"));
    QFile::remove(logFile);
    application(0x6603, 0x1015, QStringLiteral("VP1"), {3}, 0);
    auto upgrade = application(0x6603, 0x1015, QStringLiteral("VP1"), {3}, 1);
    start(false, true, QStringLiteral("varnok"));
    ConnectionCheck connection(*controller, m_access);
    EXPECT_TRUE(connection.CheckUSBConnect(false));
    EXPECT_EQ(controller->selection().selectedProfile.name, QStringLiteral("VarnokPro"));
    EXPECT_TRUE(controller->selection().duoDevice);
    ASSERT_TRUE(controller->selection().duo.handle);
    EXPECT_EQ(controller->selection().duo.path, upgrade->description().hidPath());
    EXPECT_EQ(TestEnvironment::readFile(logFile),
              "Found device: VID: 26115 PID: 4117Path:sim-hid:1:3:0\nFound device: VID: 26115 PID: 4117Path:sim-hid:1:3:1\n");
}

TEST_F(ConnectionCheckTest, DescriptorsGoToTheDeviceLogOnRequest)
{
    application(0x5548, 0x6667, QStringLiteral("M1"), {2}, 0, 0, QByteArray(), 0x0123);
    start(false);
    const QString logFile = FlashwrightPaths::writableLogFilePath(QStringLiteral("UPDLog.txt"));
    QFile::remove(logFile);
    EXPECT_TRUE(ConnectionCheck(*controller, m_access).CheckUSBConnect(true));
    const QString block = QString::fromUtf8(TestEnvironment::readFile(logFile));
    EXPECT_TRUE(block.startsWith(QStringLiteral("get_device_descriptor.PID: 26215\nget_device_descriptor.VID: 21832\n")))
        << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("get_device_descriptor.bcdDevice: 291\n")));
    EXPECT_TRUE(block.contains(QStringLiteral("get_device_descriptor.iSerialNumber: 3\n")));
    EXPECT_TRUE(block.endsWith(QString(41, QLatin1Char('-')) + QLatin1Char('\n')));
}
