/*
 * Crashes a helper process in several ways and checks the dump each crash leaves, then hands
 * written dumps to the report task and checks what reaches a fake service on loopback and whether
 * the dump file survives. The service's constructor points the program's requests at itself, so it
 * has to exist before handleDump() runs. Consent, the upload token and the service address are
 * state shared by the whole process, so they are set before the task runs. Dumps are passed on by
 * their path without the .dmp ending, both by the crash handler's signal and to the task.
 */
#include "account/kxhttprequest.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "mainwindow/crashdumpfile.h"
#include "mainwindow/crashhandler.h"
#include "mainwindow/crashreporttask.h"
#include "mainwindow/logfilewriter.h"
#include "httpsstandin.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <httplib.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

// The account service and object storage on loopback: hands out credentials, takes PUTs
// of objects and error reports, and remembers what it was sent.
class FakeCrashService
{
public:
    // The handlers are registered before the server starts, and the address is given to the
    // program last, so the first request already finds every route in place.
    FakeCrashService()
    {
        HttpsStandIn::trust();
        m_server.server().Get("/interface/api/v1/oss/credentials", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tokens << QString::fromStdString(req.get_header_value("token"));
            // The endpoint names this same server and the bucket is the first part of the path, so
            // an object with key K arrives as a PUT of /crashes/K at the handler below.
            const QJsonObject data{{"endpoint", m_server.base()},
                                   {"bucket", "crashes"},
                                   {"accessKeyId", "id-1"},
                                   {"accessKeySecret", "secret-1"},
                                   {"securityToken", "token-1"}};
            res.set_content(QJsonDocument(QJsonObject{{"data", data}}).toJson().toStdString(), "application/json");
        });
        // The pattern takes the whole rest of the path, slashes included, so a key with folders
        // stays one string. Keys are stored decoded to compare with plain names, and a second PUT
        // of the same key replaces the first.
        m_server.server().Put(R"(/crashes/(.+))", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_objects.insert(QUrl::fromPercentEncoding(QByteArray::fromStdString(req.matches[1])),
                             QByteArray::fromStdString(req.body));
            // Sticky: one PUT without the handed-out id or security token turns it false for good.
            // It starts out true, so it says something only together with a check that objects did
            // arrive. Of the Authorization header just the beginning is compared, not the
            // signature after the colon.
            m_authorized = m_authorized && req.get_header_value("Authorization").rfind("OSS id-1:", 0) == 0
                           && req.get_header_value("x-oss-security-token") == "token-1";
            res.status = m_failObjects ? 500 : 200;
        });
        // Tokens of reports go into the same list as those of credential requests; PUTs add none.
        // A body that is not a JSON object is kept as an empty object, so it still counts as a
        // report.
        m_server.server().Post("/interface/api/v1/errorLog/add", [this](const httplib::Request &req, httplib::Response &) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tokens << QString::fromStdString(req.get_header_value("token"));
            m_reports.append(QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object());
        });
        m_server.start();
        KXHttpRequest::setServiceUrl(m_server.base());
    }

    // The server's handlers use the members below: it stops first.
    ~FakeCrashService() { m_server.stop(); }

    // Returns a copy taken under the lock, since the handlers write to the map from the server's
    // threads.
    QMap<QString, QByteArray> objects()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_objects;
    }
    QList<QJsonObject> reports()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    QStringList tokens()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tokens;
    }
    bool authorized() const { return m_authorized; }

private:
    // Declared first and therefore destroyed last, after the lists and the mutex its handlers use.
    // That is why the destructor stops it explicitly.
    HttpsStandIn m_server;
    std::mutex m_mutex;
    QMap<QString, QByteArray> m_objects;
    QList<QJsonObject> m_reports;
    QStringList m_tokens;
    bool m_authorized = true;
    bool m_failObjects = false;
};

QString helperPath()
{
    return TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_crash_helper");
}

// Runs the helper, which crashes; returns the dumps it left.
QStringList crashChild(const QString &dumps, const QString &stamp, const QString &how)
{
    QProcess child;
    child.start(helperPath(), {dumps, stamp, how});
    EXPECT_TRUE(child.waitForFinished(20000));
    // The child has to die of its signal: a handler that wrote the dump and then exited normally
    // would fail here. The checks do not end the function, so callers still get the list and test
    // its size themselves.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Bare file names, not paths; callers put the folder in front. A folder that does not exist
    // gives an empty list.
    return QDir(dumps).entryList({QStringLiteral("*.dmp")}, QDir::Files);
}

TEST(CrashHandlerTest, ACrashingChildLeavesOneDumpNamingItsRun)
{
    const QString dumps = TestEnvironment::currentHome() + QStringLiteral("/dumps");
    struct Case { const char *how; int signal; };
    for (const Case &c : {Case{"segv", SIGSEGV}, Case{"abort", SIGABRT}}) {
        // Emptied before each case, or the second crash would find the first one's dump as well
        // and the count of one would fail.
        QDir(dumps).removeRecursively();
        const QStringList found = crashChild(dumps, QStringLiteral("2026-05-06-07-08-09"), QString::fromLatin1(c.how));
        // Stops the test here, because first() on an empty list is not allowed.
        ASSERT_EQ(found.size(), 1) << c.how;
        const CrashDumpFile dump = CrashDumpFile::read(dumps + QLatin1Char('/') + found.first());
        ASSERT_TRUE(dump.isValid());
        EXPECT_EQ(dump.signalNumber(), c.signal);
        EXPECT_EQ(dump.logFileName(), QStringLiteral("2026-05-06-07-08-09"));
        EXPECT_EQ(dump.logFileIndex(), 1);
        EXPECT_FALSE(dump.value(QStringLiteral("version")).isEmpty());
        EXPECT_TRUE(TestEnvironment::readFile(dumps + QLatin1Char('/') + found.first()).contains("maps:\n"));
    }
}

// An overflowed stack has no room left for a signal handler, so a dump can only appear if the
// handler runs on an alternate stack. On POSIX systems such a stack is set per thread, so having
// one on the main thread does not help the others.
TEST(CrashHandlerTest, AStackOverflowOnAnotherThreadLeavesADump)
{
    const QString dumps = TestEnvironment::currentHome() + QStringLiteral("/dumps");
    for (const char *how : {"overflow-thread", "overflow-qthread"}) {
        QDir(dumps).removeRecursively();
        const QStringList found = crashChild(dumps, QStringLiteral("2026-05-06-07-08-09"), QString::fromLatin1(how));
        ASSERT_EQ(found.size(), 1) << how;
        const CrashDumpFile dump = CrashDumpFile::read(dumps + QLatin1Char('/') + found.first());
        ASSERT_TRUE(dump.isValid()) << how;
        EXPECT_EQ(dump.signalNumber(), SIGSEGV) << how;
        // The thread that overflowed, not the main one.
        EXPECT_NE(dump.value(QStringLiteral("thread")), dump.value(QStringLiteral("pid"))) << how;
    }
}

TEST(CrashHandlerTest, PendingDumpsAreReportedButNotTheRunsOwn)
{
    const QString dumps = TestEnvironment::currentHome() + QStringLiteral("/pending");
    // Set before currentDumpFile() is asked for below, so that the run's own dump lies in the same
    // folder as the earlier one.
    CrashHandler::instance()->setDumpPath(dumps);
    TestEnvironment::writeFile(dumps + QStringLiteral("/earlier.dmp"), "TREVIX-CRASH-DUMP 1\nsignal: 11\n");
    // Both dumps have the same content; only the file name tells the run's own from the one left
    // by an earlier run.
    TestEnvironment::writeFile(CrashHandler::instance()->currentDumpFile(), "TREVIX-CRASH-DUMP 1\nsignal: 11\n");
    QStringList reported;
    auto connection = QObject::connect(CrashHandler::instance(), &CrashHandler::sigDumpCallback,
                                       [&reported](const QString &path) { reported << path; });
    EXPECT_EQ(CrashHandler::instance()->reportPendingDumps(), 1);
    // The handler outlives this test and the lambda refers to a local list, so the connection must
    // not remain after the test returns.
    QObject::disconnect(connection);
    EXPECT_EQ(reported, QStringList{dumps + QStringLiteral("/earlier")});
}

TEST(CrashHandlerTest, RelativeDumpFolderIsBelowTheApplicationFolder)
{
    CrashHandler::instance()->setDumpPath(QStringLiteral("dumps-relative-test"));
    EXPECT_EQ(CrashHandler::instance()->getDumpPath(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/dumps-relative-test"));
    // This folder lies beside the test program and not below the test's home, so the test removes
    // it itself.
    QDir(CrashHandler::instance()->getDumpPath()).removeRecursively();
}

class CrashReportTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        // Set anew for each test, so one that clears the token does not affect those after it.
        KXHttpRequest::setCrashUploadToken(QStringLiteral("crash-credential"));
        m_dumps = TestEnvironment::currentHome() + QStringLiteral("/dumps");
        m_logs = TestEnvironment::currentHome() + QStringLiteral("/logs");
        m_task.setLogFolder(m_logs);
        m_task.setTimeoutsMs(10000, 10000);
    }
    void consent(const char *state)
    {
        Utilities::setSettingsValue(QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState"),
                                    QString::fromLatin1(state));
    }
    // A dump of a run with the given number of log files, each written.
    QString crashedRun(int logFiles)
    {
        const QString stamp = QStringLiteral("2026-03-04-05-06-07");
        TestEnvironment::writeFile(m_logs + QLatin1Char('/') + LogFileWriter::firstFileName(stamp), "first log\r\n");
        // For three log files this runs with n = 1 and n = 2, which makes three together with the
        // first; for one it does not run at all.
        for (int n = 1; n < logFiles; ++n)
            TestEnvironment::writeFile(m_logs + QLatin1Char('/') + LogFileWriter::continuationFileName(stamp, n), "more\r\n");
        // The index written is the number of log files, that is, the last file the run had
        // reached. The task is expected to find the earlier ones from it.
        TestEnvironment::writeFile(m_dumps + QStringLiteral("/abc.dmp"),
                                   QStringLiteral("TREVIX-CRASH-DUMP 1\nsignal: 11\nlogFileName: %1\nlogFileIndex: %2\n"
                                                  "backtrace:\n0x1\nmaps:\n")
                                       .arg(stamp)
                                       .arg(logFiles)
                                       .toUtf8());
        return m_dumps + QStringLiteral("/abc");
    }

    CrashReportTask m_task;
    QString m_dumps, m_logs;
    // A fixed time makes the object keys predictable: the day folder is 2026-07-08, and the tests
    // derive the milliseconds from this same value, so the time zone does not matter.
    const QDateTime m_now = QDateTime(QDate(2026, 7, 8), QTime(9, 10, 11));
};

TEST_F(CrashReportTaskTest, WithConsentTheDumpAndAllLogsLeaveAndTheDumpIsRemoved)
{
    FakeCrashService service;
    consent("Agree");
    const CrashReportTask::Outcome outcome = m_task.handleDump(crashedRun(3), m_now);
    EXPECT_TRUE(outcome.dumpUploaded);
    EXPECT_EQ(outcome.logsUploaded, 3);
    EXPECT_TRUE(outcome.reported);

    const QString uuid = CrashReportTask::keyUuid(KXCoreConfiguration::getSoftwareUUID());
    const QString version = QStringLiteral(TREVIX_SOFTWARE_VERSION);
    const QString ms = QString::number(m_now.toMSecsSinceEpoch());
    const QMap<QString, QByteArray> objects = service.objects();
    // The version goes in twice, as a folder and inside the file name. All three values are filled
    // in by one arg() call, so a percent sign within one of them is not taken for a placeholder.
    EXPECT_TRUE(objects.contains(QStringLiteral("error_log_v2/dmp/%1/%2/2026-07-08/%3_mac_Trevix_%2_abc.dmp")
                                     .arg(uuid, version, ms)));
    // A missing key yields an empty array, so this checks presence and content at once.
    EXPECT_EQ(objects.value(QStringLiteral("error_log_v2/txt/%1/%2/2026-07-08/%3_mac_log-2026-03-04-05-06-07.txt")
                                .arg(uuid, version, ms)),
              QByteArray("first log\r\n"));
    EXPECT_TRUE(objects.contains(QStringLiteral("error_log_v2/txt/%1/%2/2026-07-08/%3_mac_log-2026-03-04-05-06-07-2.txt")
                                     .arg(uuid, version, ms)));
    EXPECT_TRUE(service.authorized());
    ASSERT_EQ(service.reports().size(), 1);
    const QJsonObject report = service.reports().first();
    // The report counts all three logs but names just the first one in errorTxt.
    EXPECT_EQ(report.value("errorTxtCount").toInt(), 3);
    EXPECT_TRUE(report.value("errorDmp").toString().endsWith(QStringLiteral("_abc.dmp")));
    EXPECT_TRUE(report.value("errorTxt").toString().endsWith(QStringLiteral("log-2026-03-04-05-06-07.txt")));
    EXPECT_FALSE(QFile::exists(m_dumps + QStringLiteral("/abc.dmp")));
    for (const QString &token : service.tokens())
        EXPECT_EQ(token, QStringLiteral("crash-credential"));
}

TEST_F(CrashReportTaskTest, WithoutACrashCredentialNothingIsAttemptedAndTheDumpStays)
{
    FakeCrashService service;
    consent("Agree");
    // Has to come after SetUp(), which has stored a token.
    KXHttpRequest::setCrashUploadToken(QString());
    const CrashReportTask::Outcome outcome = m_task.handleDump(crashedRun(1), m_now);
    EXPECT_FALSE(outcome.dumpUploaded);
    EXPECT_FALSE(outcome.reported);
    // The service notes even an empty token header, so an empty list means that no credentials
    // were asked for and no report was sent.
    EXPECT_TRUE(service.tokens().isEmpty());
    EXPECT_TRUE(service.objects().isEmpty());
    EXPECT_TRUE(QFile::exists(m_dumps + QStringLiteral("/abc.dmp")));
}

TEST_F(CrashReportTaskTest, WithoutConsentNothingLeavesAndTheDumpStays)
{
    FakeCrashService service;
    consent("Disagree");
    const CrashReportTask::Outcome outcome = m_task.handleDump(crashedRun(1), m_now);
    EXPECT_FALSE(outcome.consented);
    EXPECT_TRUE(service.objects().isEmpty());
    EXPECT_TRUE(service.reports().isEmpty());
    EXPECT_TRUE(QFile::exists(m_dumps + QStringLiteral("/abc.dmp")));
}

TEST_F(CrashReportTaskTest, AnUnreachableServiceKeepsTheDumpForTheNextStart)
{
    consent("Agree");
    // No fake service here: the address is a loopback port where normally nothing listens. It must
    // be set, because an earlier test may have left the address of its own stopped server.
    KXHttpRequest::setServiceUrl(QStringLiteral("https://127.0.0.1:1"));
    const CrashReportTask::Outcome outcome = m_task.handleDump(crashedRun(1), m_now);
    EXPECT_FALSE(outcome.dumpUploaded);
    EXPECT_TRUE(QFile::exists(m_dumps + QStringLiteral("/abc.dmp")));
}

TEST(CrashReportKeysTest, SoftwareIdsLoseBlanksAndSlashes)
{
    // A blank, a slash and a backslash each become an underscore. A slash left in the id would add
    // a folder level to the object key.
    EXPECT_EQ(CrashReportTask::keyUuid(QStringLiteral("A b/c\\d")), QStringLiteral("A_b_c_d"));
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(CrashReportTask::dumpKey(QStringLiteral("U"), QStringLiteral("1.2"), now, QStringLiteral("x.dmp")),
              QStringLiteral("error_log_v2/dmp/U/1.2/2026-01-02/%1_mac_Trevix_1.2_x.dmp").arg(now.toMSecsSinceEpoch()));
}

} // namespace
