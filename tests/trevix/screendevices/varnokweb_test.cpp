// The Varnokpro keyboard's web page folder: seeding from the copy installed with the
// program, and the background update against a local HTTPS server with real archives (flat,
// nested, with an escaping entry, older, newer, a wrong digest), a held lock and a failed
// swap that puts the old page back.
#include "httpsstandin.h"
#include "rawzip.h"
#include "testenvironment.h"

#include "common/utilities.h"
#include "pluginmanager/hostedpages.h"
#include "screendevices/varnokpro/varnokprowebwidget.h"
#include "screendevices/varnokpro/varnokwebupdatejob.h"
#include "store/download/downloader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>

namespace {

// The same call builds the version file of a page folder and the one packed into an archive, so
// both hold the same bytes for a given version.
QByteArray versionJson(const char *version)
{
    return QJsonDocument(QJsonObject{{"version", version}}).toJson(QJsonDocument::Compact);
}

// The version also goes into index.html, so pages of different versions differ in both files.
// These two files together make a page that the widget accepts as valid.
void writePage(const QString &folder, const char *version)
{
    TestEnvironment::writeFile(folder + QStringLiteral("/index.html"), QByteArray("<html>") + version + "</html>");
    TestEnvironment::writeFile(folder + QStringLiteral("/version.json"), versionJson(version));
}

// A local HTTPS server answers /info.json and /page.zip from the members information and archive.
// A test calls publish() to fill both, then runUpdate() to let a widget fetch them, and then reads
// the version file on disk. The server's handlers run on its own threads, so the mutex guards
// these two members and the request counter. The settings made in SetUp are static and outlast the
// fixture, which is why TearDown takes them back.
class VarnokWeb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestEnvironment::beginIsolatedTest(
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The skip returns from SetUp and the test body does not run, but GoogleTest still calls
        // TearDown.
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        Downloader::setTrustedCertificates(QSslCertificate::fromPath(HttpsStandIn::certificatePath()));
        VarnokWebUpdateJob::setLingerMs(0);
        VarnokproWebWidget::setShippedCopyFolder(shipped.path());
        // The handler reads the member at each request, so a later publish() takes effect without
        // restarting the server.
        server.server().Get("/info.json", [this](const httplib::Request &, httplib::Response &response) {
            std::lock_guard lock(mutex);
            response.set_content(information.toStdString(), "application/json");
        });
        server.server().Get("/page.zip", [this](const httplib::Request &, httplib::Response &response) {
            std::lock_guard lock(mutex);
            ++archiveRequests;
            response.set_content(archive.toStdString(), "application/zip");
        });
        server.start();
        VarnokproWebWidget::setUpdateInformationAddress(server.base() + QStringLiteral("/info.json"));
    }

    void TearDown() override
    {
        // The handlers use this fixture's members, so the server stops before the rest is undone.
        server.stop();
        VarnokproWebWidget::setUpdateInformationAddress(QString());
        VarnokproWebWidget::setShippedCopyFolder(QString());
        // The mover set in the failed-swap test holds a reference to a local counter; it must not
        // stay installed after that test returns.
        VarnokWebUpdateJob::setFolderMover({});
        VarnokWebUpdateJob::setLingerMs(10000);
        Downloader::setTrustedCertificates({});
    }

    // Archive and information change under one lock. An empty digest leaves the sha256 key out
    // altogether, and an empty address stands for this server's own /page.zip.
    void publish(const char *version, const QByteArray &zip, const QString &digest = QString(), const QString &address = QString())
    {
        std::lock_guard lock(mutex);
        archive = zip;
        QJsonObject web{{"Version", version},
                        {"downloadURL", address.isEmpty() ? server.base() + QStringLiteral("/page.zip") : address}};
        if (!digest.isEmpty())
            web.insert("sha256", digest);
        information = QJsonDocument(QJsonObject{{"VarnokWeb", web}}).toJson();
    }

    // One widget's update attempt, run to its end.
    void runUpdate()
    {
        VarnokproWebWidget widget(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-1"));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return widget.updateJob() != nullptr; }, 5000)
                    || !widget.updateJob());
        // Events are processed until the widget has no job left, so a caller can check the page
        // folder as soon as runUpdate() returns.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return widget.updateJob() == nullptr; }, 30000));
    }

    // Read from the folder on disk at each call, so it shows what an update really left there.
    QString installedVersion() const { return VarnokWebUpdateJob::pageVersion(VarnokproWebWidget::pageFolder()); }
    int archivesFetched()
    {
        std::lock_guard lock(mutex);
        return archiveRequests;
    }

    QTemporaryDir shipped;
    HttpsStandIn server;
    std::mutex mutex;
    QString information;
    QByteArray archive;
    int archiveRequests = 0;
};

// The archive says 1.10.0 inside. The "older" and "the same" cases publish another number with it,
// which does not matter because they are turned down before the archive is fetched.
const QList<QPair<QByteArray, QByteArray>> kFlat{{"index.html", "<html>new</html>"}, {"version.json", versionJson("1.10.0")}};

} // namespace

TEST_F(VarnokWeb, AMissingOrInvalidPageIsSeededFromTheInstalledCopy)
{
    writePage(shipped.path() + QStringLiteral("/page"), "1.2.0");
    // A page without its version file is no page.
    TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/index.html"), "<html>old</html>");
    publish("", {});
    // No events are processed before the next check, so the seeding has to be finished when the
    // constructor returns.
    VarnokproWebWidget widget(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-1"));
    EXPECT_EQ(installedVersion(), QStringLiteral("1.2.0"));
    // A valid page stays as it is.
    writePage(VarnokproWebWidget::pageFolder(), "1.3.0");
    VarnokproWebWidget second(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-1"));
    EXPECT_EQ(installedVersion(), QStringLiteral("1.3.0"));
    const QUrl address = second.pageAddress();
    EXPECT_EQ(address.query(QUrl::FullyEncoded), QStringLiteral("serialNumber=SN-1&deviceUUID=VarnokproWUS"));
    // The program's own page address, naming the page's file.
    EXPECT_FALSE(address.isLocalFile());
    // The expected path is made canonical, so a test folder reached through a symbolic link still
    // compares equal.
    EXPECT_EQ(HostedPages::localFileOf(address),
              QFileInfo(VarnokproWebWidget::pageFolder() + QStringLiteral("/index.html")).canonicalFilePath());
}

TEST_F(VarnokWeb, ArchivesAreInstalledOnlyWhenNewerAndWhole)
{
    // The fields fetched and after tell two refusals apart: an old version costs no download,
    // while a bad archive is downloaded and then dropped with the page left at 1.2.0.
    struct Case
    {
        const char *name;
        const char *remote;
        QList<QPair<QByteArray, QByteArray>> entries;
        bool fetched;
        const char *after;
    };
    // Versions compare part by part as numbers: 10 is more than 2, so 1.10.0 is newer than 1.2.0,
    // although as text it would sort before it.
    const QList<Case> cases{
        {"newer by number, flat", "1.10.0", kFlat, true, "1.10.0"},
        {"nested in one folder", "1.10.0",
         {{"web/index.html", "<html>new</html>"}, {"web/version.json", versionJson("1.10.0")}}, true, "1.10.0"},
        {"an entry that leaves the folder", "1.10.0",
         {{"index.html", "<html>x</html>"}, {"version.json", versionJson("1.10.0")}, {"../escaped.txt", "x"}}, true,
         "1.2.0"},
        {"no page inside", "1.10.0", {{"readme.txt", "nothing"}}, true, "1.2.0"},
        {"older", "1.1.9", kFlat, false, "1.2.0"},
        {"the same", "1.2.0", kFlat, false, "1.2.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(VarnokproWebWidget::webRoot()).removeRecursively();
        writePage(VarnokproWebWidget::pageFolder(), "1.2.0");
        publish(c.remote, RawZip::zipWith(c.entries));
        // The counter runs on through all the cases, so the difference is what counts.
        const int before = archivesFetched();
        runUpdate();
        EXPECT_EQ(archivesFetched() - before, c.fetched ? 1 : 0);
        EXPECT_EQ(installedVersion(), QLatin1String(c.after));
        EXPECT_FALSE(QFileInfo::exists(VarnokproWebWidget::webRoot() + QStringLiteral("/escaped.txt")));
        // The work folders' names start with a dot; without QDir::Hidden the list could be empty
        // although one was left behind.
        EXPECT_TRUE(QDir(VarnokproWebWidget::webRoot()).entryList({".page-update-*"}, QDir::Dirs | QDir::Hidden).isEmpty())
            << "the work folder goes with the job";
    }
}

TEST_F(VarnokWeb, APublishedDigestAndHttpsAreRequired)
{
    writePage(VarnokproWebWidget::pageFolder(), "1.2.0");
    const QByteArray zip = RawZip::zipWith(kFlat);
    publish("1.10.0", zip, QString(64, QLatin1Char('0')));
    runUpdate();
    EXPECT_EQ(installedVersion(), QStringLiteral("1.2.0")) << "a wrong digest is refused";

    publish("1.10.0", zip, QString(), QStringLiteral("http://127.0.0.1:%1/page.zip").arg(server.port()));
    const int before = archivesFetched();
    runUpdate();
    EXPECT_EQ(archivesFetched(), before) << "plain HTTP is never fetched";

    // Upper-case digits must match too, as toHex() gives lower-case ones.
    publish("1.10.0", zip, QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex().toUpper()));
    runUpdate();
    EXPECT_EQ(installedVersion(), QStringLiteral("1.10.0"));
}

TEST_F(VarnokWeb, AHeldLockEndsTheAttemptSilently)
{
    writePage(VarnokproWebWidget::pageFolder(), "1.2.0");
    publish("1.10.0", RawZip::zipWith(kFlat));
    QLockFile held(VarnokproWebWidget::webRoot() + QStringLiteral("/page-update.lock"));
    ASSERT_TRUE(held.tryLock(0));
    VarnokproWebWidget widget(QStringLiteral("VarnokproWUS"), QStringLiteral("SN-1"));
    widget.updateWebFile();
    // Checked straight after the call, with no events processed between: the attempt has to give
    // up inside updateWebFile() itself.
    EXPECT_EQ(widget.updateJob(), nullptr);
    EXPECT_EQ(installedVersion(), QStringLiteral("1.2.0"));
}

TEST_F(VarnokWeb, AFailedSwapPutsTheOldPageBack)
{
    writePage(VarnokproWebWidget::pageFolder(), "1.2.0");
    publish("1.10.0", RawZip::zipWith(kFlat));
    int moves = 0;
    // Move 1 takes the old page aside, move 2 would bring the new one in and fails here, and move
    // 3 takes the old page back. That makes the three moves expected below.
    VarnokWebUpdateJob::setFolderMover([&moves](const QString &from, const QString &to) {
        // The new page's move fails; taking the old one aside and back works.
        return ++moves == 2 ? false : QDir().rename(from, to);
    });
    runUpdate();
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(installedVersion(), QStringLiteral("1.2.0"));
}
