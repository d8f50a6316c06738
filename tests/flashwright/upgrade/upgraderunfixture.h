#pragma once

// A controller with the upgrade starter on the simulated bus, with fake clocks, and a
// loopback server for the firmware document, the image and the chooser's list.
#include "discoveryfixture.h"

#include "controller/bringtoforeground.h"
#include "discovery/flashwrightdiscovery.h"
#include "upgrade/flashwrightupgradestarter.h"
#include "widgets/textwindow.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <thread>

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;


class UpgradeRun : public DiscoveryTest
{
protected:
    // How the program was launched.
    struct Launch
    {
        bool lubrec = false;
        bool trevix = false;
        bool hidden = false;
        QString device = QStringLiteral("Lubrec");
        // How long a hidden launch looks for its device before it reports none.
        int deviceWaitMs = 30000;
    };

    void start(bool trevix, bool hidden, const QString &documentUrl = QStringLiteral("http://127.0.0.1:9/none.json"))
    {
        start(Launch{false, trevix, hidden}, documentUrl);
    }

    void start(const Launch &launch, const QString &documentUrl = QStringLiteral("http://127.0.0.1:9/none.json"))
    {
        // A temporary folder of the test's own: every Flashwright start empties the shared one.
        const QString temporary = TestEnvironment::currentHome() + QStringLiteral("/tmp");
        QDir().mkpath(temporary);
        qputenv("TMPDIR", QFile::encodeName(temporary));
        ControllerEnvironment environment;
        environment.statusOutput = [this](const QByteArray &line) { lines << QJsonDocument::fromJson(line).object(); };
        environment.exitRequest = [this](int code) { exitCodes << code; };
        environment.systemLocaleName = QStringLiteral("en_US");
        environment.launchDeviceWaitMs = launch.deviceWaitMs;
        environment.deviceAccess = &m_access;
        environment.controlDeviceList = TestEnvironment::writeFile(
            TestEnvironment::currentHome() + QStringLiteral("/ControlDevList.json"),
            R"({"devices":[{"id":"Lubrec","is_on":true},{"id":"VarnokPro","is_on":true},{"id":"Tazmer","is_on":true}],)"
            R"("WriteType":[{"id":"USB","is_on":true},{"id":"HID","is_on":true}]})");
        const bool named = launch.lubrec || launch.trevix;
        // A window of an earlier start refers to that start's controller, which refers to its starter.
        window.reset();
        controller.reset();
        controller = std::make_unique<FlashwrightController>(launch.lubrec, launch.trevix, false, -1, -1,
                                                             named ? launch.device : QString(), QString(), QString(),
                                                             launch.hidden, environment);
        window = std::make_unique<bringToForeground>(nullptr, *controller);
        starter = std::make_unique<FlashwrightUpgradeStarter>(documentUrl);
        starter->setFlowFactory([this](const BootloaderWait::Log &log) {
            BootloaderWait::Clock clock{[this] { return now.load(); }, [this](int ms) { now += ms; }};
            BurnRunner::Hooks hooks;
            hooks.sleep = [this](int ms) { now += ms; };
            hooks.clockMs = [this] { return now.load(); };
            hooks.usbBurn = [this](const UsbUpgrader::Request &request, const HidUpgrader::Callbacks &callbacks) {
                return UsbUpgrader::upgrade(m_access, request, callbacks, &backend);
            };
            hooks.usbReset = [this](const QString &port, const HidUpgrader::Callbacks &callbacks, int timeoutMs) {
                return UsbUpgrader::reset(m_access, port, callbacks, timeoutMs, &backend);
            };
            return AicBurnFlow(m_access, log, clock, hooks);
        });
        starter->setSleep([this](int ms) { now += ms; });
        starter->setAccessoryPrompt([this] { ++accessoryPrompts; });
        controller->setDeviceDiscovery(&discovery);
        controller->setUpgradeStarter(starter.get());
    }

    QString logText() const { return window->logWindow->textArea()->toPlainText(); }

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

    FlashwrightDiscovery discovery;
    std::unique_ptr<FlashwrightUpgradeStarter> starter;
    std::unique_ptr<FlashwrightController> controller;
    std::unique_ptr<bringToForeground> window;
    ClockedUsbBackend backend{m_access};
    std::atomic<qint64> now{0};
    QList<QJsonObject> lines;
    QList<int> exitCodes;
    int accessoryPrompts = 0;
};

// The document and the image on a loopback server.
class FirmwareServer
{
public:
    // md5: the document's; the image's own (in upper case) unless given.
    explicit FirmwareServer(const QByteArray &image, const QString &md5 = QString())
        : m_image(image.constData(), std::size_t(image.size()))
    {
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        const QString documentMd5 =
            md5.isNull() ? QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()).toUpper() : md5;
        m_document = QStringLiteral(R"({"CurrentVersion":{"Lubrec":{"fileURL":"http://127.0.0.1:%1/dev.img","md5":"%2"}}})")
                         .arg(m_port)
                         .arg(documentMd5)
                         .toStdString();
        // The chooser's list: plain nodes are listed, a node with variants is not.
        m_list = R"({"CurrentVersion":{"Lubrec":{"downloadURL":"x"},"Bravo":{"downloadURL":"y"},"Vario":{"variants":{}}}})";
        m_server.Get("/doc.json", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_document, "application/json"); });
        m_server.Get("/list.json", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_list, "application/json"); });
        m_server.Get("/dev.img", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_image, "application/octet-stream"); });
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FirmwareServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString documentUrl() const { return QStringLiteral("http://127.0.0.1:%1/doc.json").arg(m_port); }
    QString listUrl() const { return QStringLiteral("http://127.0.0.1:%1/list.json").arg(m_port); }

private:
    std::string m_image;
    std::string m_document;
    std::string m_list;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};
