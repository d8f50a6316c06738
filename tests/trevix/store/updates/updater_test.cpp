// The software update check against a local https update server: which versions are
// offered, what the user is told, the checked package, cancel and re-entry.
#include "store/updates/updater.h"

#include "pluginmanager/webenginestartup.h"
#include "settings/kxsetting.h"
#include "testenvironment.h"
#include "updatestandin.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The address the release-notes view's browser shows.
QUrl notesAddress(const Updater *updater)
{
    // Looks the browser up by type below the notes widget. Without a notes view, or without a
    // browser in it, the result is an empty QUrl, so a waiting test goes on waiting instead of
    // reading a null pointer.
    const QWebEngineView *browser = updater->notesView() ? updater->notesView()->findChild<QWebEngineView *>() : nullptr;
    return browser ? browser->url() : QUrl();
}

// The lambda runs while the file's globals are initialised, ahead of the test bodies, because
// Chromium reads these variables when it starts and later changes have no effect. The bool itself
// carries no information.
const bool g_browserPrepared = [] {
    // Chromium refuses to start as root with its sandbox on, so a run as root, common in
    // containers, switches it off. Other users keep it.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

// A fresh server and updater for each test. The two openers are replaced by recorders, so opened
// and pages show what would have been launched while nothing is started.
class UpdaterCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip leaves SetUp early with server and updater still null, but gtest calls TearDown
        // all the same.
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed for the https stand-in";
        // Forces the answer to online, so the result does not depend on the network of the
        // machine. The setter is static and outlives the fixture, hence the reset in TearDown.
        Downloader::setOnlineProbe([] { return std::optional<bool>(true); });
        server = std::make_unique<UpdateStandIn>();
        updater = std::make_unique<Updater>();
        updater->setInformationUrl(server->url("/update.json"));
        updater->setCurrentVersion(QStringLiteral("3.10.206.1103"));
        updater->setWorkFolder(QDir(TestEnvironment::currentHome()).filePath(QStringLiteral("update")));
        // Both openers write into this fixture's lists through the captured this, so the updater
        // must not outlive the fixture.
        updater->setPackageOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
        updater->setPageOpener([this](const QUrl &url) {
            pages << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The updater goes first because it may still be talking to the server. After a skipped
        // SetUp both pointers are null, which reset() accepts.
        updater.reset();
        server.reset();
        Downloader::setOnlineProbe(nullptr);
    }

    // The defaults describe a good offer. An empty sha256 stands for the real hash of package_, so
    // a document without a hash has to be written by hand. A package beginning with a slash is a
    // path on the local server; other text goes in unchanged.
    QByteArray information(const QString &version, const QString &sha256 = QString(),
                           const QString &package = QStringLiteral("/package.deb")) const
    {
        const QString packageUrl = package.startsWith('/') ? server->url(package.toLatin1().constData()) : package;
        // The arg() overload with several strings replaces all placeholders in one pass, so a
        // percent sign inside an inserted address cannot be taken for a later placeholder.
        return QStringLiteral(R"({"Software":{"Version":"%1","packageURL":"%2","sha256":"%3","notesURL":"%4"},)"
                              R"("VarnokWeb":{"Version":"1.0.0","downloadURL":"https://x.example/page.zip"}})")
            .arg(version, packageUrl, sha256.isEmpty() ? UpdateStandIn::sha256(package_) : sha256,
                 server->url("/notes.html"))
            .toUtf8();
    }

    // Runs one check to its end; whether the window offered a version.
    bool check(int mode)
    {
        // The spy exists before the call, so a check that ends at once is noticed too.
        QSignalSpy finished(updater.get(), &Updater::sigCheckFinished);
        // Mode 1 is the check the user asked for and passes false as first argument; mode 2 is the
        // background check and passes true.
        updater->checkForUpdates(mode != 1, mode);
        // An ASSERT needs a void function, so this is an EXPECT. After a timeout the function
        // returns false, but the failure is already recorded and cannot pass for "no offer".
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 20000));
        return !finished.isEmpty() && finished.first().first().toBool();
    }

    QByteArray package_ = QByteArray(300 * 1024, 'p');
    std::unique_ptr<UpdateStandIn> server;
    std::unique_ptr<Updater> updater;
    QList<QUrl> opened;
    QList<QUrl> pages;
};

TEST_F(UpdaterCheck, OffersOnlyANewerVersionAndTellsTheUserOnlyWhenAsked)
{
    struct Case
    {
        const char *current;
        const char *remote;
        bool offered;
    } cases[] = {
        {"3.10.206.1103", "3.11.0.1", true},
        {"3.10.206.1103", "3.10.206.1103", false},
        {"3.10.206.1103", "3.9.999.9", false},
        {"1.2.3", "1.2.3.1", true},
        {"1.2.3.1", "1.2.3", false},
    };
    for (const Case &c : cases) {
        for (int mode : {1, 2}) {
            SCOPED_TRACE(std::string(c.current) + " -> " + c.remote + " mode " + std::to_string(mode));
            MessageLog messages;
            // An offer from the previous pass leaves the window open; hiding it makes isVisible()
            // speak for this check alone.
            updater->hide();
            updater->setCurrentVersion(QString::fromLatin1(c.current));
            server->setInformation(information(QString::fromLatin1(c.remote)));
            EXPECT_EQ(check(mode), c.offered);
            EXPECT_EQ(updater->isVisible(), c.offered);
            // The user who asked hears "latest"; the background check stays silent.
            EXPECT_EQ(messages.texts.size(), !c.offered && mode == 1 ? 1 : 0);
            if (c.offered) {
                EXPECT_EQ(updater->offered().version, QString::fromLatin1(c.remote));
                ASSERT_TRUE(updater->notesView());
                const QUrl notes(server->url("/notes.html"));
                // The page loads after the check has finished, so its address is waited for rather
                // than compared once.
                EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return notesAddress(&*updater) == notes; }, 20000));
            }
        }
    }
}

TEST_F(UpdaterCheck, BadInformationIsAClearErrorWhenAskedAndSilenceInTheBackground)
{
    const QByteArray bad[] = {
        "not json at all",
        R"({"Software":{"packageURL":"x"}})",
        R"(["Software"])",
        QStringLiteral(R"({"Software":{"Version":"9.0.0.0","packageURL":"http://127.0.0.1/p.deb","sha256":"%1"}})")
            .arg(QString(64, 'a'))
            .toUtf8(),
        R"({"Software":{"Version":"9.0.0.0","packageURL":"https://127.0.0.1/p.deb"}})",
    };
    for (const QByteArray &document : bad) {
        SCOPED_TRACE(document.toStdString());
        server->setInformation(document);
        {
            // The inner block ends this log before the background log begins, so each records its
            // own check.
            MessageLog messages;
            EXPECT_FALSE(check(1));
            ASSERT_EQ(messages.kinds.size(), 1);
            EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
        }
        MessageLog background;
        EXPECT_FALSE(check(2));
        EXPECT_TRUE(background.texts.isEmpty());
        EXPECT_FALSE(updater->isVisible());
    }
}

TEST_F(UpdaterCheck, AnInformationAddressThatIsNotHttpsIsNeverFetched)
{
    // This document would lead to an offer, so the scheme of the address is the one thing that can
    // stop the check.
    server->setInformation(information("9.0.0.0"));
    updater->setInformationUrl(server->url("/update.json").replace("https://", "http://"));
    MessageLog messages;
    EXPECT_FALSE(check(1));
    EXPECT_EQ(server->informationRequests.load(), 0);
    ASSERT_EQ(messages.kinds.size(), 1);
    EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
}

TEST_F(UpdaterCheck, OfflineAsksNoServerAndSaysSoOnlyWhenAsked)
{
    // Replaces the probe from SetUp. The server still holds a valid offer, so a false result comes
    // from being offline.
    Downloader::setOnlineProbe([] { return std::optional<bool>(false); });
    server->setInformation(information("9.0.0.0"));
    {
        MessageLog messages;
        EXPECT_FALSE(check(1));
        EXPECT_EQ(messages.texts.size(), 1);
    }
    MessageLog background;
    EXPECT_FALSE(check(2));
    EXPECT_TRUE(background.texts.isEmpty());
    EXPECT_EQ(server->informationRequests.load(), 0);
}

TEST_F(UpdaterCheck, ASecondCheckWhileOneRunsReturnsAtOnce)
{
    server->setInformation(information("9.0.0.0"));
    QSignalSpy finished(updater.get(), &Updater::sigCheckFinished);
    // The test processes no events between the three calls, so the first check is still open when
    // the others arrive. The third shows that even a check asked for by the user does not start a
    // second one.
    updater->checkForUpdates(true, 2);
    updater->checkForUpdates(true, 2);
    updater->checkForUpdates(false, 1);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 20000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(server->informationRequests.load(), 1);
}

TEST_F(UpdaterCheck, TheCheckedPackageGoesToTheInstallerAndThenTheProgramQuits)
{
    server->setPackage(package_);
    server->setInformation(information("9.0.0.0"));
    ASSERT_TRUE(check(2));
    QSignalSpy install(updater.get(), &Updater::sigStartInstallNewVersion);
    MessageLog messages;
    updater->installButton()->click();
    EXPECT_TRUE(updater->isDownloading());
    // Waiting for either outcome lets a failed download end the wait with its message, which the
    // next line prints, instead of a bare timeout.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !install.isEmpty() || !messages.texts.isEmpty(); }, 20000));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('\n').toStdString();
    ASSERT_EQ(opened.size(), 1);
    // The opener gets a file address. The file must still exist after the opener has returned, and
    // its 307200 bytes must equal package_.
    EXPECT_EQ(TestEnvironment::readFile(opened.first().toLocalFile()), package_);
    EXPECT_EQ(install.size(), 1);
}

TEST_F(UpdaterCheck, APackageWithAnotherSha256IsDeletedAndNeverOpened)
{
    // Eight bytes more than package_, while the information still names the hash of package_. The
    // transfer itself succeeds and the comparison has to fail.
    server->setPackage(package_ + "tampered");
    server->setInformation(information("9.0.0.0"));
    ASSERT_TRUE(check(2));
    QSignalSpy install(updater.get(), &Updater::sigStartInstallNewVersion);
    MessageLog messages;
    updater->installButton()->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !messages.texts.isEmpty(); }, 20000));
    EXPECT_EQ(messages.kinds.first(), CustomMessageBox::Kind::Error);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(install.isEmpty());
    // Neither the final name nor the part name may remain, or a later attempt could find the bad
    // bytes.
    EXPECT_FALSE(QFile::exists(updater->packagePath()));
    EXPECT_FALSE(QFile::exists(Downloader::partPath(updater->packagePath())));
    // The offer stays, so the user may try again.
    EXPECT_TRUE(updater->isVisible());
    EXPECT_TRUE(updater->installButton()->isEnabled());
}

TEST_F(UpdaterCheck, CancelStopsTheDownloadAndLeavesNothing)
{
    server->setPackage(package_);
    // Set before the click, so the download cannot finish before the buttons are looked at and
    // cancel is pressed.
    server->stallPackage = true;
    server->setInformation(information("9.0.0.0"));
    ASSERT_TRUE(check(2));
    MessageLog messages;
    updater->installButton()->click();
    EXPECT_TRUE(updater->cancelButton()->isVisible());
    EXPECT_TRUE(updater->progressBar()->isVisible());
    // A check asked for during the download returns at once.
    const int before = server->informationRequests.load();
    // Compared with the earlier count and not with zero, because check(2) above has already made a
    // request.
    updater->checkForUpdates(false, 1);
    EXPECT_EQ(server->informationRequests.load(), before);
    updater->cancelButton()->click();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !updater->isDownloading(); }, 20000));
    // The user cancelled on purpose, so no message follows.
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(updater->packagePath()));
    EXPECT_FALSE(QFile::exists(Downloader::partPath(updater->packagePath())));
    EXPECT_TRUE(updater->installButton()->isEnabled());
    EXPECT_TRUE(updater->isVisible());

    // Closing the window during a download cancels it too, and the window stays closed.
    updater->installButton()->click();
    // Closing proves something only while a download is running, hence the ASSERT.
    ASSERT_TRUE(updater->isDownloading());
    updater->close();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !updater->isDownloading(); }, 20000));
    EXPECT_FALSE(updater->isVisible());
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(QFile::exists(Downloader::partPath(updater->packagePath())));
}

TEST_F(UpdaterCheck, WithoutALinuxPackageTheDownloadPageOpens)
{
    // No packageURL and no sha256, yet this is a valid offer because it names a downloadPage. A
    // package address without a hash, as in the bad documents, is refused.
    server->setInformation(
        R"({"Software":{"Version":"9.0.0.0","downloadPage":"https://www.trevix.example/download"}})");
    ASSERT_TRUE(check(2));
    QSignalSpy install(updater.get(), &Updater::sigStartInstallNewVersion);
    updater->installButton()->click();
    // No events are processed after the click, so the page has to be opened within it.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first(), QUrl("https://www.trevix.example/download"));
    EXPECT_TRUE(install.isEmpty());
}

TEST_F(UpdaterCheck, TheNotesViewComesWithTheFirstOfferAndReleaseWebViewDeletesIt)
{
    // The view is made on demand, so releaseWebView() must also cope with having nothing to
    // delete.
    EXPECT_FALSE(updater->notesView());
    updater->releaseWebView();
    server->setInformation(information("9.0.0.0"));
    ASSERT_TRUE(check(2));
    // A QPointer becomes null when its widget is deleted. As no events run between
    // releaseWebView() and the check, a deletion put off with deleteLater() would not pass.
    QPointer<QWidget> view = updater->notesView();
    ASSERT_TRUE(view);
    QWebEngineView *browser = view->findChild<QWebEngineView *>();
    ASSERT_TRUE(browser);
    // The notes view (here the first view of the process) is set up as every page of the
    // program is: the default profile carries Trevix's user agent.
    EXPECT_EQ(browser->page()->profile()->httpUserAgent().toStdString(), WebEngineStartup::userAgent().toStdString());
    updater->releaseWebView();
    EXPECT_FALSE(view);
    EXPECT_FALSE(updater->notesView());
    // A later offer shows its notes in a new view.
    updater->hide();
    ASSERT_TRUE(check(2));
    ASSERT_TRUE(updater->notesView());
    const QUrl notes(server->url("/notes.html"));
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return notesAddress(&*updater) == notes; }, 20000));
}

// What the main window calls at start: the settings window's background check shows the
// window with its notes for a newer version, and the window's install request is the
// settings window's.
TEST_F(UpdaterCheck, TheStartUpCheckThroughTheSettingsWindowShowsTheOfferWithItsNotes)
{
    server->setInformation(information("9.0.0.0"));
    KXSetting setting;
    // This test leaves the fixture's updater idle and uses the one that belongs to the settings
    // window; the server and the online probe are still the fixture's.
    Updater *owned = setting.updater();
    ASSERT_TRUE(owned);
    // The settings window is not shown in this test, yet the updater has to become visible by
    // itself.
    EXPECT_FALSE(owned->parent());
    owned->setInformationUrl(server->url("/update.json"));
    QSignalSpy finished(owned, &Updater::sigCheckFinished);
    QSignalSpy install(&setting, &KXSetting::sigStartInstallNewVersion);
    setting.checkForUpdatesInBackground2(2);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !finished.isEmpty(); }, 20000));
    EXPECT_TRUE(owned->isVisible());
    ASSERT_TRUE(owned->notesView());
    const QUrl notes(server->url("/notes.html"));
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return notesAddress(&*owned) == notes; }, 20000));
    // Emitted by hand to test the forwarding alone, without a download.
    emit owned->sigStartInstallNewVersion();
    EXPECT_EQ(install.size(), 1);
}

} // namespace
