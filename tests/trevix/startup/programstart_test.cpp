#include "account/kxhttprequest.h"
#include "common/utilities.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <unistd.h>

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
    qint64 pid() const { return m_process.processId(); }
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

// Inodes of the TCP sockets listening on the port (IPv4 and IPv6), from the kernel's tables.
QSet<QString> listeningInodes(quint16 port)
{
    QSet<QString> inodes;
    const QString portHex = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields.at(1).toUpper().endsWith(portHex.toLatin1()) && fields.at(3) == "0A")
                inodes.insert(QString::fromLatin1(fields.at(9)));
        }
    }
    return inodes;
}

// Inodes of the sockets a process holds.
QSet<QString> socketInodesOf(qint64 pid)
{
    QSet<QString> inodes;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    char buffer[256] = {};
    for (const QString &fd : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + fd);
        const ssize_t length = ::readlink(path.constData(), buffer, sizeof(buffer) - 1);
        if (length <= 0)
            continue;
        const QByteArray link(buffer, int(length));
        if (link.startsWith("socket:["))
            inodes.insert(QString::fromLatin1(link.mid(8, link.size() - 9)));
    }
    return inodes;
}

// Chromium's debugging port lets any local process drive Trevix's pages: a start with the
// default settings never opens it, also once its pages are up.
TEST(ProgramStartTest, TheBrowsersDebuggingPortStaysClosedByDefault)
{
    RunningTrevix trevix;
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    // The watchdog's first look finds a page: the browser is running by then.
    ASSERT_TRUE(QTest::qWaitFor([] { return logText().contains(QStringLiteral("[CefHealthWatcher] attach")); }, 60000))
        << logText().toStdString();
    const QSet<QString> held = socketInodesOf(trevix.pid());
    ASSERT_FALSE(held.isEmpty()) << "the process's sockets can be seen";
    EXPECT_FALSE(held.intersects(listeningInodes(23519))) << "nothing of Trevix listens on 127.0.0.1:23519";
}

// A crash of an earlier run is sent when the program starts again, with consent.
TEST(ProgramStartTest, TheNextStartSendsTheDumpOfTheCrashedRun)
{
    std::mutex mutex;
    QStringList keys;
    httplib::Server server;
    int port = server.bind_to_any_port("127.0.0.1");
    server.Get("/api/v1/oss/credentials", [&port](const httplib::Request &, httplib::Response &res) {
        res.set_content("{\"data\":{\"endpoint\":\"http://127.0.0.1:" + std::to_string(port)
                            + "\",\"bucket\":\"b\",\"accessKeyId\":\"i\",\"accessKeySecret\":\"s\"}}",
                        "application/json");
    });
    server.Put(R"(/b/(.+))", [&](const httplib::Request &req, httplib::Response &) {
        std::lock_guard<std::mutex> lock(mutex);
        keys << QString::fromStdString(req.matches[1]);
    });
    server.Post("/api/v1/errorLog/add", [](const httplib::Request &, httplib::Response &) {});
    std::thread serving([&] { server.listen_after_bind(); });

    const QString dumps = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dumps");
    QProcess crashing;
    crashing.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_crash_helper"),
                   {dumps, QStringLiteral("2026-01-01-00-00-00"), QStringLiteral("segv")});
    ASSERT_TRUE(crashing.waitForFinished(20000));
    ASSERT_EQ(QDir(dumps).entryList({QStringLiteral("*.dmp")}).size(), 1);

    KXHttpRequest::setServiceUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    Utilities::setSettingsValue(QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState"),
                                QStringLiteral("Agree"));
    {
        RunningTrevix again;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            std::lock_guard<std::mutex> lock(mutex);
            return !keys.isEmpty();
        }, 60000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(dumps).entryList({QStringLiteral("*.dmp")}).isEmpty(); }, 20000));
    }
    server.stop();
    serving.join();
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_TRUE(keys.first().startsWith(QStringLiteral("error_log_v2/dmp/"))) << keys.first().toStdString();
}

} // namespace
