// The real Flashwright, hidden, in the Trevix launch on a simulated running Lubrec: document
// and image from a loopback server, then switch, wait, burn and reset, ending with SUCCESS.
#include <gtest/gtest.h>

#include "kxlibrary/kxaicimagebuilder.h"
#include "testenvironment.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

#include <memory>
#include <thread>

TEST(ExecutableRun, HiddenTrevixLaunchUpgradesASimulatedLubrec)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRun"));
    const QByteArray image = KXAicImageBuilder::typical(50000).build();
    const std::string body(image.constData(), std::size_t(image.size()));
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    const std::string document =
        QStringLiteral(R"({"CurrentVersion":{"Lubrec":{"fileURL":"http://127.0.0.1:%1/dev.img","md5":"%2"}}})")
            .arg(port)
            .arg(QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()))
            .toStdString();
    server.Get("/doc.json", [&](const httplib::Request &, httplib::Response &r) { r.set_content(document, "application/json"); });
    server.Get("/dev.img", [&](const httplib::Request &, httplib::Response &r) { r.set_content(body, "application/octet-stream"); });
    std::thread thread([&server] { server.listen_after_bind(); });

    {
        QSettings settings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"));
        settings.setValue(QStringLiteral("firmwareInfoUrl"), QStringLiteral("http://127.0.0.1:%1/doc.json").arg(port));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its own temporary folder: other Flashwright starts empty the shared one.
    const QString temporary = TestEnvironment::currentHome() + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"), QStringLiteral("aic-app-usb@1:2?vid=0x6603&pid=0x1008&serial=LUB0001"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright"),
                  {QStringLiteral("TrevixUpDate"), QStringLiteral("Lubrec"), QStringLiteral("hide")});
    const bool started = process.waitForStarted(10000);
    EXPECT_TRUE(started) << process.errorString().toStdString() << " " << process.program().toStdString();
    const bool ended = started && process.waitForFinished(60000);
    if (!ended)
        process.kill();
    process.waitForFinished(5000);
    server.stop();
    thread.join();
    QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright")).remove(QStringLiteral("firmwareInfoUrl"));

    ASSERT_TRUE(ended);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    QStringList types;
    QJsonObject result;
    for (const QByteArray &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        types << object.value(QStringLiteral("type")).toString();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            result = object;
    }
    EXPECT_EQ(result.value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << lines.join('\n').toStdString();
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(types.first(), QStringLiteral("ready"));
    EXPECT_LT(types.indexOf(QStringLiteral("start")), types.indexOf(QStringLiteral("PullFimwareStart")));
    EXPECT_LT(types.indexOf(QStringLiteral("PullFimwareEnd")), types.indexOf(QStringLiteral("BurnFimwareStart")));
    EXPECT_LT(types.indexOf(QStringLiteral("BurnFimwareStart")), types.indexOf(QStringLiteral("result")));
    EXPECT_TRUE(process.readAllStandardError().isEmpty());
}

// A hidden launch for a model Flashwright has no profile of ends at once with a result that
// says so, instead of looking for it in vain.
TEST(ExecutableRun, HiddenLaunchOfAnUnknownModelSaysSo)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRunUnknown"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString temporary = TestEnvironment::currentHome() + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"), QStringLiteral("empty"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright"),
                  {QStringLiteral("TrevixUpDate"), QStringLiteral("Nosuchmodel"), QStringLiteral("hide")});
    ASSERT_TRUE(process.waitForStarted(10000));
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    process.waitForFinished(5000);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    ASSERT_TRUE(ended) << QByteArray(lines.join('\n')).toStdString();
    QJsonObject result;
    for (const QByteArray &line : lines) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            result = object;
    }
    EXPECT_EQ(result.value(QStringLiteral("code")).toString(), QStringLiteral("UNSUPPORTED_DEVICE"))
        << QByteArray(lines.join('\n')).toStdString();
    EXPECT_EQ(result.value(QStringLiteral("device")).toString(), QStringLiteral("Nosuchmodel"));
    EXPECT_FALSE(result.value(QStringLiteral("success")).toBool(true));
    EXPECT_EQ(process.exitCode(), 2);
}

namespace {

// One device's own firmware: a document and an image on a loopback server of their own.
class LubrecFirmwareServer
{
public:
    explicit LubrecFirmwareServer(const QByteArray &image) : m_body(image.constData(), std::size_t(image.size()))
    {
        m_server.set_keep_alive_max_count(1);
        port = m_server.bind_to_any_port("127.0.0.1");
        m_document = QStringLiteral(R"({"CurrentVersion":{"Lubrec":{"fileURL":"http://127.0.0.1:%1/dev.img","md5":"%2"}}})")
                         .arg(port)
                         .arg(QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex()))
                         .toStdString();
        m_server.Get("/doc.json", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_document, "application/json"); });
        m_server.Get("/dev.img", [this](const httplib::Request &, httplib::Response &r) { r.set_content(m_body, "application/octet-stream"); });
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~LubrecFirmwareServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString documentUrl() const { return QStringLiteral("http://127.0.0.1:%1/doc.json").arg(port); }

    int port = 0;

private:
    std::string m_body;
    std::string m_document;
    httplib::Server m_server;
    std::thread m_thread;
};

QJsonObject resultLine(const QByteArray &output)
{
    QJsonObject result;
    for (const QByteArray &line : output.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("result"))
            result = object;
    }
    return result;
}

} // namespace

// Two devices of one user upgraded at once, as Trevix starts one hidden Flashwright per device:
// each run downloads, checks and burns its own image although both share the user's
// temporary folder, and each device ends up holding the image of its own server.
TEST(ExecutableRun, TwoHiddenUpgradesAtOnceEachBurnTheirOwnImage)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("ExecutableRunTwo"));
    const QString home = TestEnvironment::currentHome();
    const QString temporary = home + QStringLiteral("/tmp");
    QDir().mkpath(temporary);

    struct Run
    {
        QString serial;
        KXAicImageBuilder image;
        std::unique_ptr<LubrecFirmwareServer> server;
        std::unique_ptr<QProcess> process;
        QString flashFolder;
    };
    Run runs[] = {{QStringLiteral("LUB0001"), KXAicImageBuilder::typical(600000), nullptr, nullptr, QString()},
                  {QStringLiteral("LUB0002"), KXAicImageBuilder::typical(700000), nullptr, nullptr, QString()}};
    for (Run &run : runs) {
        run.server = std::make_unique<LubrecFirmwareServer>(run.image.build());
        // Each device's own settings name its own server; the temporary folder is the same.
        const QString config = home + QStringLiteral("/config-") + run.serial;
        QSettings settings(config + QStringLiteral("/RuRoziZuderUv/Flashwright.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("firmwareInfoUrl"), run.server->documentUrl());
        settings.sync();
        run.flashFolder = home + QStringLiteral("/flash-") + run.serial;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("TREVIX_SIMULATED_USB_BUS"),
                           QStringLiteral("aic-app-usb@1:2?vid=0x6603&pid=0x1008&serial=%1&flash=%2").arg(run.serial, run.flashFolder));
        run.process = std::make_unique<QProcess>();
        run.process->setProcessEnvironment(environment);
        run.process->start(TestEnvironment::binaryDir() + QStringLiteral("/flashwright/Flashwright"),
                           {QStringLiteral("TrevixUpDate"), QStringLiteral("Lubrec"), run.serial, QStringLiteral("hide")});
    }
    for (Run &run : runs) {
        ASSERT_TRUE(run.process->waitForStarted(10000)) << run.process->errorString().toStdString();
    }
    for (Run &run : runs) {
        const bool ended = run.process->waitForFinished(90000);
        if (!ended)
            run.process->kill();
        run.process->waitForFinished(5000);
        const QByteArray output = run.process->readAllStandardOutput();
        EXPECT_TRUE(ended) << output.toStdString();
        EXPECT_EQ(resultLine(output).value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << output.toStdString();
        EXPECT_EQ(run.process->exitCode(), 0) << run.serial.toStdString();
    }
    for (const Run &run : runs) {
        for (const KXAicImageBuilder::Component &component : run.image.components()) {
            if (!component.name.startsWith(QLatin1String("image.target.")))
                continue;
            QFile held(QDir(run.flashFolder).filePath(component.name));
            ASSERT_TRUE(held.open(QIODevice::ReadOnly)) << run.serial.toStdString() << " " << component.name.toStdString();
            EXPECT_TRUE(held.readAll() == component.data) << run.serial.toStdString() << " " << component.name.toStdString();
        }
    }
}
