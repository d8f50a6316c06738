// Whole runs from the start button on a controller and the simulated bus: the ArtInChip road
// with a local image and with the document and image from a loopback server, and the
// refusals before any worker starts.
#include "../discovery/discoveryfixture.h"

#include "controller/bringtoforeground.h"
#include "discovery/flashwrightdiscovery.h"
#include "upgrade/flashwrightupgradestarter.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <thread>

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;

namespace {

class UpgradeRun : public DiscoveryTest
{
protected:
    void start(bool trevix, bool hidden, const QString &documentUrl = QStringLiteral("http://127.0.0.1:9/none.json"))
    {
        // A temporary folder of the test's own: every Flashwright start empties the shared one.
        const QString temporary = TestEnvironment::currentHome() + QStringLiteral("/tmp");
        QDir().mkpath(temporary);
        qputenv("TMPDIR", QFile::encodeName(temporary));
        ControllerEnvironment environment;
        environment.statusOutput = [this](const QByteArray &line) { lines << QJsonDocument::fromJson(line).object(); };
        environment.exitRequest = [this](int code) { exitCodes << code; };
        environment.systemLocaleName = QStringLiteral("en_US");
        environment.controlDeviceList = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/ControlDevList.json"),
                                                                   R"({"devices":[{"id":"Lubrec","is_on":true}]})");
        controller = std::make_unique<bringToForeground>(nullptr, false, trevix, false, -1, -1,
                                                         trevix ? QStringLiteral("Lubrec") : QString(), QString(), QString(), hidden,
                                                         environment);
        starter = std::make_unique<FlashwrightUpgradeStarter>(documentUrl);
        starter->setFlowFactory([this](const BootloaderWait::Log &log) {
            BootloaderWait::Clock clock{[this] { return now.load(); }, [this](int ms) { now += ms; }};
            BurnRunner::Hooks hooks;
            hooks.sleep = [this](int ms) { now += ms; };
            hooks.clockMs = [this] { return now.load(); };
            hooks.usbBurn = [this](const UsbUpgrader::Request &request, const HidUpgrader::Callbacks &callbacks) {
                return UsbUpgrader::upgrade(request, callbacks, &backend);
            };
            hooks.usbReset = [this](const QString &port, const HidUpgrader::Callbacks &callbacks, int timeoutMs) {
                return UsbUpgrader::reset(port, callbacks, timeoutMs, &backend);
            };
            return AicBurnFlow(m_access, log, clock, hooks);
        });
        controller->setDeviceDiscovery(&discovery);
        controller->setUpgradeStarter(starter.get());
    }

    void waitForTheRun()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !controller->isStepRunning(); }, 30000));
        QCoreApplication::processEvents();
    }

    QJsonObject result() const
    {
        for (const QJsonObject &line : lines)
            if (line.value(QStringLiteral("type")).toString() == QLatin1String("result"))
                return line;
        return {};
    }

    FlashwrightDiscovery discovery{&m_access};
    std::unique_ptr<FlashwrightUpgradeStarter> starter;
    std::unique_ptr<bringToForeground> controller;
    ClockedUsbBackend backend;
    std::atomic<qint64> now{0};
    QList<QJsonObject> lines;
    QList<int> exitCodes;
};

// The document and the image on a loopback server.
class FirmwareServer
{
public:
    explicit FirmwareServer(const QByteArray &image)
        : m_image(image.constData(), std::size_t(image.size()))
    {
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()).toUpper();
        m_document = QStringLiteral(R"({"CurrentVersion":{"Lubrec":{"fileURL":"http://127.0.0.1:%1/dev.img","md5":"%2"}}})")
                         .arg(m_port)
                         .arg(md5)
                         .toStdString();
        m_server.Get("/doc.json", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_document, "application/json"); });
        m_server.Get("/dev.img", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_image, "application/octet-stream"); });
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FirmwareServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString documentUrl() const { return QStringLiteral("http://127.0.0.1:%1/doc.json").arg(m_port); }

private:
    std::string m_image;
    std::string m_document;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

const QStringList kAllComponents{"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os",
                                 "image.target.data"};

}

TEST_F(UpgradeRun, TheStartButtonTakesADeviceToALocalImage)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(false, false);
    controller->refreshConnectedDevices();
    const KXAicImageBuilder image = KXAicImageBuilder::typical(100000);
    controller->localImageMode = true;
    controller->firmwareImagePath = writeImage(image);
    controller->startButton->click();
    EXPECT_FALSE(controller->deviceCheckRunning);
    EXPECT_FALSE(controller->startButton->isEnabled());
    waitForTheRun();
    // A Lubrec keeps its data partition; the rest of the image is burned.
    expectFlashHolds(*device, image, {"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os"});
    EXPECT_FALSE(device->flash().contains(QStringLiteral("image.target.data")));
    EXPECT_TRUE(device->isApplication());
    EXPECT_TRUE(controller->deviceCheckRunning); // re-armed in the window
    EXPECT_TRUE(controller->startButton->isEnabled());
}

TEST_F(UpgradeRun, HiddenLaunchDownloadsChecksAndBurns)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(100000);
    FirmwareServer server(image.build());
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(true, true, server.documentUrl());
    controller->refreshConnectedDevices(); // picks the launch device and presses start
    waitForTheRun();

    const QJsonObject line = result();
    EXPECT_EQ(line.value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << QJsonDocument(line).toJson().toStdString();
    EXPECT_TRUE(line.value(QStringLiteral("success")).toBool());
    expectFlashHolds(*device, image, kAllComponents);
    EXPECT_EQ(exitCodes, QList<int>{0});
    QStringList types;
    for (const QJsonObject &l : lines)
        types << l.value(QStringLiteral("type")).toString();
    EXPECT_TRUE(types.contains(QStringLiteral("PullFimwareStart")));
    EXPECT_TRUE(types.contains(QStringLiteral("PullFimwareEnd")));
    EXPECT_TRUE(types.contains(QStringLiteral("BurnFimwareStart")));
}

TEST_F(UpgradeRun, RefusalsBeforeAnyWorker)
{
    start(false, true);
    controller->startButton->setEnabled(true);
    controller->startButton->click();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("NO_DEVICE"));
    EXPECT_FALSE(controller->isStepRunning());

    lines.clear();
    application(0x6603, 0x1008, QStringLiteral("LUB1"), {2});
    usbBootloader({3});
    start(false, true);
    controller->refreshConnectedDevices();
    controller->startButton->click();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("BOOTLOADER_CONFLICT"));
    EXPECT_TRUE(controller->deviceCheckRunning);
}

TEST_F(UpgradeRun, AMissingDocumentIsFirmwareUnavailable)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(true, true);
    controller->refreshConnectedDevices();
    waitForTheRun();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("FIRMWARE_UNAVAILABLE"));
    EXPECT_TRUE(device->applicationReports().isEmpty());
    EXPECT_EQ(exitCodes, QList<int>{2});
}

TEST_F(UpgradeRun, AMidBurnFaultFailsAndTheNextLaunchBurnsFromTheBootLoader)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(200000);
    FirmwareServer server(image.build());
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    KXSimulatedAicFault fault;
    fault.kind = KXSimulatedAicFault::Kind::Unplug;
    fault.atByte = 100000;
    device->setFault(fault);
    start(true, true, server.documentUrl());
    controller->refreshConnectedDevices();
    waitForTheRun();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("FLASH_FAILED"));
    EXPECT_EQ(exitCodes, QList<int>{2});

    // A second launch finds only the boot loader the fault left, names it by the launch and burns.
    KXSimulatedUsbBus::instance().enumerate();
    lines.clear();
    exitCodes.clear();
    start(true, true, server.documentUrl());
    controller->refreshConnectedDevices();
    waitForTheRun();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS"));
    EXPECT_EQ(exitCodes, QList<int>{0});
    expectFlashHolds(*device, image, kAllComponents);
    EXPECT_TRUE(device->isApplication());
}
