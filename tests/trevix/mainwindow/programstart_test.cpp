#include "account/kxhttprequest.h"
#include "common/utilities.h"
#include "httpsstandin.h"
#include "runningtrevix.h"
#include "tcptable.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QJsonObject>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <unistd.h>

namespace {

TEST(ProgramStartTest, ASecondStartHandsItsArgumentsOverAndEndsWithZero)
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
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] {
        return logText().contains(QStringLiteral("Started again with: ") + trevixPath()
                                  + QStringLiteral(";open;file.riDuzoziv"));
    }, 20000)) << logText().toStdString();
}

// Inodes of the TCP sockets listening on the port (IPv4 and IPv6), from the kernel's tables.
QSet<QString> listeningInodes(quint16 port)
{
    QSet<QString> inodes;
    for (const TcpTable::Entry &entry : TcpTable::listening(port))
        inodes.insert(QString::fromStdString(entry.inode));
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

// The account service's stand-in for a real run: credentials, objects, error reports and
// usage reports, each remembered by path with its body.
class RecordingService
{
public:
    RecordingService()
    {
        const std::string base = m_server.base().toStdString();
        auto record = [this, base](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.append({QString::fromStdString(req.path), QByteArray::fromStdString(req.body)});
            }
            if (req.path == "/interface/api/v1/oss/credentials")
                res.set_content("{\"data\":{\"endpoint\":\"" + base
                                    + "\",\"bucket\":\"b\",\"accessKeyId\":\"i\",\"accessKeySecret\":\"s\"}}",
                                "application/json");
            if (req.path == "/interface/usage/software/add")
                res.set_content(R"({"data":{"softwareId":"sw-1"}})", "application/json");
        };
        m_server.server().Get(R"(/.*)", record);
        m_server.server().Post(R"(/.*)", record);
        m_server.server().Put(R"(/.*)", record);
        m_server.start();
        KXHttpRequest::setServiceUrl(m_server.base());
        KXHttpRequest::setCrashUploadToken(QStringLiteral("crash-credential"));
        // The started program trusts the stand-in's certificate the way OpenSSL programs do.
        qputenv("SSL_CERT_FILE", HttpsStandIn::certificatePath().toUtf8());
    }
    ~RecordingService()
    {
        qunsetenv("SSL_CERT_FILE");
        m_server.stop();
    }
    QString base() const { return m_server.base(); }
    QStringList paths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QStringList all;
        for (const auto &request : m_requests)
            all << request.first;
        return all;
    }
    QByteArray body(const QString &path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &request : m_requests)
            if (request.first == path)
                return request.second;
        return {};
    }

private:
    HttpsStandIn m_server;
    std::mutex m_mutex;
    QList<QPair<QString, QByteArray>> m_requests;
};

QString crashAnEarlierRun()
{
    const QString dumps = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dumps");
    QProcess crashing;
    crashing.start(TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_crash_helper"),
                   {dumps, QStringLiteral("2026-01-01-00-00-00"), QStringLiteral("segv")});
    EXPECT_TRUE(crashing.waitForFinished(20000));
    EXPECT_EQ(QDir(dumps).entryList({QStringLiteral("*.dmp")}).size(), 1);
    return dumps;
}

// With consent: the start report, the dump of the crashed run and its error record naming the
// uploaded dump, and the stop report when the program is ended.
TEST(ProgramStartTest, WithConsentTheRunReportsItsStartTheEarlierCrashAndItsStop)
{
    if (!HttpsStandIn::available())
        GTEST_SKIP() << "openssl is needed to make the test certificate";
    RecordingService service;
    const QString dumps = crashAnEarlierRun();
    Utilities::setSettingsValue(QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState"),
                                QStringLiteral("Agree"));
    {
        RunningTrevix again;
        EXPECT_TRUE(QTest::qWaitFor([&] { return service.paths().contains(QStringLiteral("/interface/api/v1/errorLog/add")); },
                                    60000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(dumps).entryList({QStringLiteral("*.dmp")}).isEmpty(); }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([] { return logText().contains(QStringLiteral("Usage report of the start accepted")); },
                                    20000));
    }
    EXPECT_TRUE(service.paths().contains(QStringLiteral("/interface/usage/software/quit"))) << logText().toStdString();
    QString dumpObject;
    for (const QString &path : service.paths())
        if (path.startsWith(QLatin1String("/b/error_log_v2/dmp/")))
            dumpObject = path;
    ASSERT_FALSE(dumpObject.isEmpty());
    const QJsonObject report = QJsonDocument::fromJson(service.body(QStringLiteral("/interface/api/v1/errorLog/add"))).object();
    EXPECT_EQ(QUrl(report.value(QStringLiteral("errorDmp")).toString()).path(), dumpObject);
    EXPECT_EQ(QJsonDocument::fromJson(service.body(QStringLiteral("/interface/usage/software/quit")))
                  .object()
                  .value(QStringLiteral("softwareId"))
                  .toString(),
              QStringLiteral("sw-1"));
}

// Without consent, whether refused or not answered yet, a whole run sends nothing.
TEST(ProgramStartTest, WithoutConsentARunSendsNothing)
{
    if (!HttpsStandIn::available())
        GTEST_SKIP() << "openssl is needed to make the test certificate";
    for (const char *state : {"", "Disagree"}) {
        RecordingService service;
        const QString dumps = crashAnEarlierRun();
        if (*state)
            Utilities::setSettingsValue(QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState"),
                                        QString::fromLatin1(state));
        else
            Utilities::removeSettingsValue(QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState"));
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs"));
        {
            RunningTrevix run;
            ASSERT_TRUE(run.waitUntilRunning()) << logText().toStdString();
            // The dump has been seen and kept by the time this line is written.
            EXPECT_TRUE(QTest::qWaitFor([] { return logText().contains(QStringLiteral("Crash dump kept")); }, 20000));
        }
        EXPECT_TRUE(service.paths().isEmpty()) << state << ": " << service.paths().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(QDir(dumps).entryList({QStringLiteral("*.dmp")}).size(), 1);
        QDir(dumps).removeRecursively();
    }
}

// The browser engine, and the OpenGL context its pages share, start after the window is
// shown: nothing before the window pays for them. Neither Qt WebEngine nor Qt finds the
// context missing or set up late.
// The C libraries nothing before the window calls are loaded on first use: the process that
// has shown its window holds none of them yet (read as soon as the log says the window is
// shown; nothing of the start calls them soon after either).
TEST(ProgramStartTest, TheWindowIsShownWithoutTheLibrariesLoadedOnFirstUse)
{
#ifndef TREVIX_LAZY_LIBRARIES_ON
    GTEST_SKIP() << "the programs link every library as usual in this build";
#endif
    const int shownBefore = int(logText().count(QStringLiteral("Start timing: window shown")));
    RunningTrevix trevix;
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().count(QStringLiteral("Start timing: window shown")) > shownBefore; },
                                60000))
        << logText().toStdString();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(trevix.pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromUtf8(maps.readAll());
    ASSERT_TRUE(mapped.contains(QStringLiteral("libQt6Widgets.so"))) << "the maps name the libraries";
    for (const char *library : {"libavformat.so", "libavcodec.so", "libavutil.so", "libswscale.so", "libswresample.so",
                                "libcurl.so", "libzip.so", "libarchive.so", "libfftw3f.so", "libsecret-1.so"})
        EXPECT_FALSE(mapped.contains(QLatin1String(library))) << library << " is loaded at the window";
}

TEST(ProgramStartTest, TheBrowserStartsAfterTheWindowIsShown)
{
    RunningTrevix trevix;
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return logText().contains(QStringLiteral("Start timing: browser profile")); }, 60000))
        << logText().toStdString();
    // This run's marks: the last of each in the log.
    const QString log = logText();
    const auto markMs = [&log](const QString &step) {
        const QRegularExpression mark(QStringLiteral("Start timing: %1 (\\d+) ms").arg(QRegularExpression::escape(step)));
        int ms = -1;
        for (auto it = mark.globalMatch(log); it.hasNext();)
            ms = it.next().captured(1).toInt();
        return ms;
    };
    const int shown = markMs(QStringLiteral("window shown"));
    ASSERT_GE(shown, 0) << log.toStdString();
    EXPECT_GE(markMs(QStringLiteral("browser profile")), shown);
    EXPECT_FALSE(log.contains(QStringLiteral("seems to be initialized from a plugin"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("AA_ShareOpenGLContexts"))) << log.toStdString();
    // Where the display has OpenGL, the browser found the shared context made.
    if (!log.contains(QStringLiteral("GL Type: disabled"))) {
        EXPECT_FALSE(log.contains(QStringLiteral("used before QtWebEngineCore::initialize"))) << log.toStdString();
    }
}

// The lines a first run used to print that read as failures, though nothing had failed.
const char *const kFalseFailures[] = {
    "Press Ctrl+C to stop the server",
    "Auto-launch file does not exist",
    "TrevixSupportDevice.txt Failed to open file",
    "QFont::setPixelSize: Pixel size <= 0",
    "has no key on this system",
};

// A run on this test's fresh home with these arguments, until its deferred start work (the
// settings window, the application icons) is done and, with a device, that device opened: the
// lines of what it printed and logged that read as failures.
QStringList falseFailuresOfAFirstRun(const QStringList &arguments, bool withDevice)
{
    RunningTrevix trevix(arguments);
    if (!trevix.waitUntilRunning())
        return {QStringLiteral("(it did not start) ") + trevix.terminalOutput()};
    const auto started = [withDevice] {
        const QString log = lastRunLog();
        return log.contains(QStringLiteral("Start timing: deferred start work done"))
               && (!withDevice || log.contains(QStringLiteral("openDevice Open USB device successfully.")));
    };
    if (!QTest::qWaitFor(started, 60000))
        return {QStringLiteral("(its start did not end) ") + lastRunLog()};
    QStringList found;
    const QStringList lines = (trevix.terminalOutput() + QLatin1Char('\n') + lastRunLog()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        for (const char *failure : kFalseFailures) {
            if (line.contains(QLatin1String(failure)))
                found << line;
        }
    }
    return found;
}

TEST(ProgramStartTest, AFirstRunWithASimulatedPadPrintsNothingThatReadsAsAFailure)
{
    const QStringList found = falseFailuresOfAFirstRun({QStringLiteral("--simulate-device"), QStringLiteral("Tazmer")}, true);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// Obrech cannot be simulated (network ids only): its refusal is the one line of the run, the
// support file is written all the same.
TEST(ProgramStartTest, AFirstRunRefusingANetworkModelSaysOnlyWhy)
{
    const QStringList found = falseFailuresOfAFirstRun({QStringLiteral("--simulate-device"), QStringLiteral("Obrech")}, false);
    EXPECT_TRUE(found.isEmpty()) << found.size() << " lines, the first: " << found.value(0).toStdString();
    EXPECT_TRUE(QFile::exists(Utilities::getTrevixConfigPath() + QStringLiteral("/TrevixSupportDevice.txt")));
}

} // namespace

// Two Trevix of the same user, each a program of its own (its own runtime folder, so neither
// hands over to the other), told the same MCP port: the first serves it, the second cannot
// bind it and says so in the log, so every AI tool reaches the first.
TEST(ProgramStartTest, ASecondTrevixCannotTakeTheMcpPortOfTheFirstAndSaysSo)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    const QString listening = QStringLiteral("MCP server: listening on 127.0.0.1:") + port;
    const QString refused = QStringLiteral("MCP server: cannot listen on 127.0.0.1:") + port;

    QProcessEnvironment firstEnvironment = trevixEnvironment();
    firstEnvironment.insert(QStringLiteral("TREVIX_MCP_PORT"), port);
    RunningTrevix first({}, firstEnvironment);
    ASSERT_TRUE(first.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logText().contains(listening); }, 60000)) << logText().toStdString();

    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/tvrun2-XXXXXX"));
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment secondEnvironment = firstEnvironment;
    secondEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    RunningTrevix second({}, secondEnvironment);
    ASSERT_TRUE(second.waitUntilRunning()) << logText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return logText().contains(refused); }, 60000))
        << "the second says that it has no port";
    EXPECT_EQ(logText().count(listening), 1) << "only the first listens on the port";
    EXPECT_TRUE(first.isRunning());
    EXPECT_TRUE(second.isRunning()) << "the second goes on without the tools";
}
