// The YouTube pane on the YouTube client, against HTTPS stand-ins of Google's token endpoint
// and the YouTube Data API; the "browser" is a plain GET of the redirect address.
#include "googlestandin.h"

#include "common/desktoplauncher.h"
#include "kxlibrary/qtaeshandler.h"
#include "streamingpanes/youtubepluginwidget.h"
#include "testenvironment.h"
#include "youtubesignin.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the pane against a local HTTPS server built anew for each test. The configuration made from
// that server's base address steers the pane's requests to it, and addresses the pane would open
// in a browser are collected in a list that the sign-in helper works from. The tests then press
// through the pane's public methods and read the result from its labels, its signals and the
// requests the server saw.
class YouTubePaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip here returns from SetUp and the test body is not run, but TearDown still is, so
        // it has to cope with a pane that was never made.
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        QtAESHandler::setSecretServiceEnabled(false);
        GoogleStandIn::trust();
        google = std::make_unique<GoogleStandIn>();
        // The handler captures this fixture, so it must not outlive the test; TearDown replaces it
        // with an empty one.
        DesktopLauncher::setUrlHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
        configuration = youTubeStandInConfiguration(google->base());
        pane = std::make_unique<YouTubePluginWidget>(configuration, nullptr);
    }
    void TearDown() override
    {
        // The pane goes first, while the server it talks to still exists.
        pane.reset();
        DesktopLauncher::setUrlHandler({});
    }

    bool signIn() { return signInYouTubePane(*pane, opened); }
    QPushButton *logout() { return pane->findChild<QPushButton *>("youTubeLogout"); }
    QLabel *label(const char *name) { return pane->findChild<QLabel *>(name); }
    int requestsTo(const QString &path)
    {
        int count = 0;
        // Matches by prefix, so a request counts whatever query string follows the path.
        for (const QString &target : google->seen().targets)
            count += target.startsWith(path) ? 1 : 0;
        return count;
    }

    std::unique_ptr<GoogleStandIn> google;
    YouTube::Configuration configuration;
    QList<QUrl> opened;
    std::unique_ptr<YouTubePluginWidget> pane;
};

TEST_F(YouTubePaneTest, TheMessageCountsItsFirst200Characters)
{
    QSignalSpy changed(pane.get(), &KXYouTubePaneHost::chatMessageChanged);
    auto *edit = pane->findChild<QTextEdit *>("youTubeMessage");
    edit->setPlainText(QString(250, QLatin1Char('m')));
    // The editor keeps all 250 characters; only the counter and the emitted message stop at 200.
    EXPECT_EQ(edit->toPlainText().size(), 250);
    EXPECT_EQ(label("youTubeCounter")->text(), QStringLiteral("200/200"));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toString().size(), 200);
    pane->setChatMessage(QStringLiteral("twelve chars"), 12);
    EXPECT_EQ(label("youTubeCounter")->text(), QStringLiteral("12/200"));
}

TEST_F(YouTubePaneTest, SignedOutAPressReportsItAndTheNextPressRunsAgain)
{
    pane->sendChatMessage(QStringLiteral("hello"));
    EXPECT_EQ(label("youTubeChatResult")->toolTip(), QStringLiteral("ERROR: Application is not linked!"));
    EXPECT_EQ(label("youTubeAccount")->toolTip(), QStringLiteral("User login failure!"));
    // Cleared so that the second check cannot pass on the text left by the first press.
    label("youTubeChatResult")->setToolTip(QString());
    pane->sendChatMessage(QStringLiteral("hello"));
    EXPECT_EQ(label("youTubeChatResult")->toolTip(), QStringLiteral("ERROR: Application is not linked!"))
        << "a finished chain leaves nothing busy";
}

TEST_F(YouTubePaneTest, SignedInBusyPressesAreIgnoredAndTheCountGoesToTheKeys)
{
    ASSERT_TRUE(signIn());
    EXPECT_EQ(label("youTubeAccount")->text(), QStringLiteral("viewer@example.com"));
    QSignalSpy counts(pane.get(), &KXYouTubePaneHost::viewersCountsChanged);
    google->stall("/youtube/v3/liveBroadcasts", 300);
    pane->showViewersCounts();
    // No event loop runs between the two presses, so the first is still waiting for its answer.
    pane->showViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return counts.count() == 1; }, 15000));
    EXPECT_EQ(counts.first().at(0).toString(), QStringLiteral("1234"));
    EXPECT_EQ(requestsTo(QStringLiteral("/youtube/v3/liveBroadcasts")), 1) << "the second press was ignored";
    // Waited for separately, since the count's signal may come before the result label is set.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return label("youTubeViewersResult")->toolTip() == QStringLiteral("Succeeded in get viewers counts."); },
        15000));

    // A stored message is posted as it stands.
    QSignalSpy typed(pane.get(), &KXYouTubePaneHost::chatMessageChanged);
    pane->setChatMessage(QStringLiteral("Hello \"chat\"\nbye"), 16);
    pane->sendChatMessage(QStringLiteral("Hello \"chat\"\nbye"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return label("youTubeChatResult")->toolTip() == QStringLiteral("Send chat message successfully!"); },
        15000));
    // The raw literal holds real backslashes: the quotes and the line break must arrive
    // JSON-escaped exactly once.
    EXPECT_TRUE(google->seen().chatBody.contains(R"(Hello \"chat\"\nbye)")) << google->seen().chatBody.toStdString();

    QTest::mouseClick(logout(), Qt::LeftButton);
    // isHidden reports an explicit hide, while isVisible would also be false for a button whose
    // window is not shown.
    EXPECT_TRUE(logout()->isHidden());
    EXPECT_FALSE(pane->client().getLinkedStatus());
}

} // namespace
