// Usage and crash reports leave only with consent, against a counting HTTPS stand-in.
#include "account/kxhttprequest.h"
#include "account/kxuserinfoanddeviceinfoupload.h"
#include "common/utilities.h"
#include "httpsstandin.h"
#include "mainwindow/crashreporttask.h"
#include "testenvironment.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace {

// The consent test writes or removes this setting directly, so it can try a missing key and
// unexpected text; the other tests only go through setConsent.
const QString kConsentKey = QStringLiteral("PrivacySecurityAgreeState/PrivacySecurityAgreeState");

// Counts every request by path and keeps the JSON bodies; the start report gets a software id.
class CountingService
{
public:
    // Both flags are atomic because the test thread sets them while a request handler on a server
    // thread reads them.
    std::atomic_bool stallQuit{false};
    std::atomic_bool released{false};

    // One handler serves POST, GET and PUT on every path and is registered before the server
    // starts. KXHttpRequest is then pointed at this server, so a new CountingService also
    // redirects the reports that follow.
    CountingService()
    {
        HttpsStandIn::trust();
        auto record = [this](const httplib::Request &req, httplib::Response &res) {
            {
                // The lock covers only the bookkeeping. If it were still held during the quit
                // stall below, count() in the test thread would block for as long as the handler
                // waits.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_paths << QString::fromStdString(req.path);
                // A later request to the same path replaces the earlier body, and a body that is
                // not a JSON object is kept as an empty object.
                m_bodies.insert(QString::fromStdString(req.path),
                                QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object());
            }
            if (req.path == "/interface/usage/software/add")
                res.set_content(R"({"data":{"softwareId":"sw-77"}})", "application/json");
            // The credentials name this same server as the storage endpoint and "b" as the bucket,
            // so the upload that uses them is recorded here too, under a path that starts with
            // /b/.
            if (req.path == "/interface/api/v1/oss/credentials")
                res.set_content("{\"data\":{\"endpoint\":\"" + m_server.base().toStdString()
                                    + "\",\"bucket\":\"b\",\"accessKeyId\":\"i\",\"accessKeySecret\":\"s\"}}",
                                "application/json");
            // The request is already recorded when the stall begins, so it counts as arrived
            // although no answer goes out until the destructor sets released.
            if (req.path == "/interface/usage/software/quit" && stallQuit)
                while (!released)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        m_server.server().Post(R"(/.*)", record);
        m_server.server().Get(R"(/.*)", record);
        m_server.server().Put(R"(/.*)", record);
        m_server.start();
        KXHttpRequest::setServiceUrl(m_server.base());
    }
    // The flag has to be set before stop(), since a stalled quit handler leaves its loop only when
    // it sees it.
    ~CountingService()
    {
        released = true;
        m_server.stop();
    }

    QStringList paths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }
    // Matches by prefix on a copy of the paths: "/b/" finds an upload whatever its object name,
    // and an empty prefix counts every request.
    int count(const QString &prefix)
    {
        const QStringList all = paths();
        return int(std::count_if(all.begin(), all.end(), [&](const QString &p) { return p.startsWith(prefix); }));
    }
    // A path that was never requested gives an empty object, so a check on one of its values fails
    // instead of crashing.
    QJsonObject body(const QString &path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bodies.value(path);
    }

private:
    // Declared first and therefore destroyed last, after the mutex and containers its handlers
    // use. That is why the destructor body has to stop it explicitly.
    HttpsStandIn m_server;
    std::mutex m_mutex;
    QStringList m_paths;
    QMap<QString, QJsonObject> m_bodies;
};

// The uploader is one instance shared by all tests, so the fixture resets it on both sides of each
// test and sets the waits again every time.
class UsageReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_HTTPS_STAND_IN();
        upload()->reset();
        upload()->setQuitWaitMs(3000);
        // Thirty minutes, far longer than a test runs, so no periodic report mixes with the
        // counted ones unless a test shortens the period.
        upload()->setUpdatePeriodMs(30 * 60 * 1000);
        KXHttpRequest::setCrashUploadToken(QStringLiteral("crash-credential"));
        TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/machine-id"),
                                   "0123456789abcdef0123456789abcdef\n");
        KXUserInfoAndDeviceInfoUpload::setMachineIdPath(TestEnvironment::currentHome() + QStringLiteral("/machine-id"));
    }
    void TearDown() override
    {
        upload()->reset();
        KXUserInfoAndDeviceInfoUpload::setMachineIdPath(QString());
    }
    static KXUserInfoAndDeviceInfoUpload *upload() { return KXUserInfoAndDeviceInfoUpload::instance(); }
    static KXUserInfoAndDeviceInfoUpload::Device simulatedDevice()
    {
        return {QStringLiteral("Trevix VelkorS"), 0x33c3, 0x0a9b, QStringLiteral("3.0.1.22"), QStringLiteral("SN-1")};
    }
    // The file is written as d.dmp, but handleDump gets the path without that suffix.
    void crashDump()
    {
        const QString dumps = TestEnvironment::currentHome() + QStringLiteral("/dumps");
        TestEnvironment::writeFile(dumps + QStringLiteral("/d.dmp"), "TREVIX-CRASH-DUMP 1\nsignal: 11\naddress: 0x10\n");
        CrashReportTask task;
        task.setLogFolder(TestEnvironment::currentHome() + QStringLiteral("/logs"));
        task.handleDump(dumps + QStringLiteral("/d"));
    }
};

TEST_F(UsageReportTest, NothingLeavesUntilTheUserAgreedAndWithdrawingStopsTheNextReport)
{
    // An invalid consent value means the key is absent. The expected prefixes must stand in the
    // order of the list below, because seen is built in that order and not in order of arrival.
    struct Case { const char *name; QVariant consent; bool withdrawAfterStart; QStringList expected; };
    const QStringList everything{QStringLiteral("/interface/usage/software/add"),
                                 QStringLiteral("/interface/usage/device/add"),
                                 QStringLiteral("/interface/api/v1/oss/credentials"),
                                 QStringLiteral("/b/"),
                                 QStringLiteral("/interface/api/v1/errorLog/add"),
                                 QStringLiteral("/interface/usage/software/quit")};
    // Only the exact text "Agree" counts as consent; lower-case "agree" must send nothing. In the
    // withdrawn case the start report has gone out, but the device, crash and quit reports must
    // not follow.
    const Case cases[] = {
        {"no answer yet", QVariant(), false, {}},
        {"disagreed", QStringLiteral("Disagree"), false, {}},
        {"something else", QStringLiteral("agree"), false, {}},
        {"agreed", QStringLiteral("Agree"), false, everything},
        {"withdrawn mid-run", QStringLiteral("Agree"), true, {QStringLiteral("/interface/usage/software/add")}},
    };
    for (const Case &c : cases) {
        CountingService service;
        upload()->reset();
        if (c.consent.isValid())
            Utilities::setSettingsValue(kConsentKey, c.consent);
        else
            Utilities::removeSettingsValue(kConsentKey);
        upload()->uploadSoftwareAdd();
        // The start report has to finish before consent is withdrawn, or the withdrawn case could
        // not count on seeing it.
        upload()->waitForReports();
        if (c.withdrawAfterStart)
            KXUserInfoAndDeviceInfoUpload::setConsent(false);
        upload()->upLoadDeviceInfo(simulatedDevice());
        upload()->waitForReports();
        crashDump();
        upload()->uploadSoftwareQuit();

        QStringList seen;
        for (const QString &prefix : everything)
            if (service.count(prefix) > 0)
                seen << prefix;
        EXPECT_EQ(seen, c.expected) << c.name;
        // The empty prefix also counts paths outside the list, so without consent even an
        // unforeseen request fails the test.
        EXPECT_EQ(service.count(QString()) == 0, c.expected.isEmpty()) << c.name;
    }
}

// The id follows one path: the service answers the start report with sw-77, the uploader keeps it,
// and the device and quit reports must send it back.
TEST_F(UsageReportTest, ReportsCarryTheSoftwareIdTheHashedSystemIdAndTheDeviceIds)
{
    CountingService service;
    KXUserInfoAndDeviceInfoUpload::setConsent(true);
    upload()->uploadSoftwareAdd();
    upload()->waitForReports();
    EXPECT_EQ(upload()->softwareId(), QStringLiteral("sw-77"));
    upload()->upLoadDeviceInfo(simulatedDevice());
    upload()->waitForReports();
    upload()->uploadSoftwareQuit();

    const QString systemId = KXUserInfoAndDeviceInfoUpload::systemId();
    EXPECT_EQ(systemId.size(), 32);
    // The raw machine id also has 32 characters, so the size check alone would accept it; this one
    // shows that it was not passed through.
    EXPECT_FALSE(systemId.contains(QStringLiteral("0123456789abcdef")));
    const QJsonObject start = service.body(QStringLiteral("/interface/usage/software/add"));
    EXPECT_EQ(start.value("platform").toString(), QStringLiteral("linux"));
    EXPECT_EQ(start.value("systemId").toString(), systemId);
    const QJsonObject device = service.body(QStringLiteral("/interface/usage/device/add"));
    // Both ids are written in lower-case hex with four digits, so 0x0a9b keeps its leading zero.
    EXPECT_EQ(device.value("pidvid").toString(), QStringLiteral("0x33c3-0x0a9b"));
    EXPECT_EQ(device.value("softwareId").toString(), QStringLiteral("sw-77"));
    EXPECT_EQ(device.value("serialNumber").toString(), QStringLiteral("SN-1"));
    EXPECT_EQ(device.value("firmwareVersion").toString(), QStringLiteral("3.0.1.22"));
    EXPECT_EQ(service.body(QStringLiteral("/interface/usage/software/quit")).value("softwareId").toString(),
              QStringLiteral("sw-77"));
}

TEST_F(UsageReportTest, ThePeriodicReportFollowsTheStartWhileConsentHolds)
{
    CountingService service;
    KXUserInfoAndDeviceInfoUpload::setConsent(true);
    // Shortened before the start report, which is what the periodic reports follow.
    upload()->setUpdatePeriodMs(20);
    upload()->uploadSoftwareAdd();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return service.count(QStringLiteral("/interface/usage/software/update")) >= 2; }, 30000));
    KXUserInfoAndDeviceInfoUpload::setConsent(false);
    // A report already under way may still arrive after the withdrawal. Waiting for it before
    // reading the count keeps it from looking like a new one.
    upload()->waitForReports();
    const int before = service.count(QStringLiteral("/interface/usage/software/update"));
    // Three more periods pass without a report.
    int ticks = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&ticks] { ++ticks; });
    counter.start(20);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ticks >= 3; }, 30000));
    // Gives a report wrongly sent in those periods time to arrive before the counts are compared.
    upload()->waitForReports();
    EXPECT_EQ(service.count(QStringLiteral("/interface/usage/software/update")), before);
}

// A zero-delay timer serves as the probe: it can fire only if something runs an event loop while
// the quit report waits.
TEST_F(UsageReportTest, TheStopReportToAStallingServiceEndsAtItsWaitWithoutAnEventLoop)
{
    CountingService service;
    KXUserInfoAndDeviceInfoUpload::setConsent(true);
    upload()->uploadSoftwareAdd();
    upload()->waitForReports();
    // Set only now, after the start report has been answered.
    service.stallQuit = true;
    // Long enough for the request to reach the stand-in over TLS on a busy machine; the
    // service then stalls, so the report can only end at this wait.
    upload()->setQuitWaitMs(2000);
    bool ranDuringQuit = false;
    QTimer::singleShot(0, [&ranDuringQuit] { ranDuringQuit = true; });
    upload()->uploadSoftwareQuit();
    EXPECT_FALSE(ranDuringQuit) << "the stop report ran an event loop";
    EXPECT_EQ(service.count(QStringLiteral("/interface/usage/software/quit")), 1);
    // The timer fires here, which proves it was pending during the quit and makes the earlier
    // false result meaningful.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ranDuringQuit);
}

} // namespace
