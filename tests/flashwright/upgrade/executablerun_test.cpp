// The real Flashwright, hidden, in the Trevix launch on a simulated running Lubrec: document
// and image from a loopback server, then switch, wait, burn and reset, ending with SUCCESS.
#include <gtest/gtest.h>

#include "kxlibrary/kxaicimagebuilder.h"
#include "testenvironment.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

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
