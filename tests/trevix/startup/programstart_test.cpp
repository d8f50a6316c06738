#include "account/kxhttprequest.h"
#include "common/utilities.h"
#include "httpsstandin.h"
#include "testenvironment.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

QString trevixPath()
{
    return TestEnvironment::binaryDir() + QStringLiteral("/trevix/Trevix");
}

QString logText()
{
    QString all;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
    for (const QString &name : QDir(folder).entryList({QStringLiteral("log-*.txt")}, QDir::Files))
        all += QString::fromUtf8(TestEnvironment::readFile(folder + QLatin1Char('/') + name));
    return all;
}

// The environment of a real Trevix of this test: the offscreen platform and a runtime folder
// of its own, so its single-instance socket never meets another Trevix on this machine. The
// folder's path is kept short: a socket path longer than sockaddr_un holds would fall back to
// the shared temporary folder.
QProcessEnvironment trevixEnvironment()
{
    static QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/tvrun-XXXXXX"));
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return env;
}

// The real program, started as a user would, on the offscreen platform.
class RunningTrevix
{
public:
    explicit RunningTrevix(const QStringList &arguments = {})
    {
        m_process.setProcessEnvironment(trevixEnvironment());
        m_process.start(trevixPath(), arguments);
    }
    ~RunningTrevix()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool waitUntilRunning() const
    {
        return QTest::qWaitFor([] { return logText().contains(QStringLiteral("Run a.exec().")); }, 60000);
    }

private:
    QProcess m_process;
};

TEST(ProgramStartTest, ASecondStartHandsItsArgumentsOverAndEndsWithOne)
{
    RunningTrevix first;
    ASSERT_TRUE(first.waitUntilRunning()) << logText().toStdString();
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Info: Qt Version: ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(log.contains(QStringLiteral("Info: App Version: ") + QStringLiteral(TREVIX_SOFTWARE_VERSION)));

    QProcess second;
    second.setProcessEnvironment(trevixEnvironment());
    second.start(trevixPath(), {QStringLiteral("open"), QStringLiteral("file.riDuzoziv")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QTest::qWaitFor([] {
        return logText().contains(QStringLiteral("Started again with: ") + trevixPath()
                                  + QStringLiteral(";open;file.riDuzoziv"));
    }, 20000)) << logText().toStdString();
}

// A crash of an earlier run is sent when the program starts again, with consent.
TEST(ProgramStartTest, TheNextStartSendsTheDumpOfTheCrashedRun)
{
    if (!HttpsStandIn::available())
        GTEST_SKIP() << "openssl is needed to make the test certificate";
    std::mutex mutex;
    QStringList keys;
    HttpsStandIn service;
    const std::string base = service.base().toStdString();
    service.server().Get("/interface/api/v1/oss/credentials", [&base](const httplib::Request &, httplib::Response &res) {
        res.set_content("{\"data\":{\"endpoint\":\"" + base
                            + "\",\"bucket\":\"b\",\"accessKeyId\":\"i\",\"accessKeySecret\":\"s\"}}",
                        "application/json");
    });
    service.server().Put(R"(/b/(.+))", [&](const httplib::Request &req, httplib::Response &) {
        std::lock_guard<std::mutex> lock(mutex);
        keys << QString::fromStdString(req.matches[1]);
    });
    service.server().Post("/interface/api/v1/errorLog/add", [](const httplib::Request &, httplib::Response &) {});
    service.start();

    const QString dumps = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dumps");
    QProcess crashing;
    crashing.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_crash_helper"),
                   {dumps, QStringLiteral("2026-01-01-00-00-00"), QStringLiteral("segv")});
    ASSERT_TRUE(crashing.waitForFinished(20000));
    ASSERT_EQ(QDir(dumps).entryList({QStringLiteral("*.dmp")}).size(), 1);

    KXHttpRequest::setServiceUrl(service.base());
    KXHttpRequest::setCrashUploadToken(QStringLiteral("crash-credential"));
    Utilities::setSettingsValue(QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState"),
                                QStringLiteral("Agree"));
    // The started program trusts the stand-in's certificate the way OpenSSL programs do.
    qputenv("SSL_CERT_FILE", HttpsStandIn::certificatePath().toUtf8());
    {
        RunningTrevix again;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !keys.isEmpty();
        }, 60000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(dumps).entryList({QStringLiteral("*.dmp")}).isEmpty(); }, 20000));
    }
    qunsetenv("SSL_CERT_FILE");
    service.stop();
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_TRUE(keys.first().startsWith(QStringLiteral("error_log_v2/dmp/"))) << keys.first().toStdString();
}

} // namespace
