// The YouTube client against HTTPS stand-ins of Google's token endpoint and the YouTube Data
// API; the "browser" is a plain GET of the redirect address the consent page would send.
#include "googlestandin.h"
#include "logcapture.h"

#include "common/desktoplauncher.h"
#include "common/languageutilities.h"
#include "kxlibrary/qtaeshandler.h"
#include "streaming/youtube/youtube.h"
#include "tcptable.h"
#include "testenvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Whether a socket listens on the port, and on which address ("0100007F" is 127.0.0.1).
QStringList listeningAddresses(quint16 port)
{
    // An empty list means that no listening socket uses the port, which is how the sign-in test
    // sees that the redirect port was closed. Callers compare the whole list, so one extra address
    // is enough to fail them.
    QStringList addresses;
    for (const TcpTable::Entry &entry : TcpTable::listening(port))
        addresses << QString::fromStdString(entry.localAddress);
    return addresses;
}

class YouTubeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        GoogleStandIn::trust();
        google = std::make_unique<GoogleStandIn>();
        // Takes the place of the desktop's browser. The address is only recorded, and true tells
        // the caller that the page was opened, so the client goes on to wait for its redirect.
        DesktopLauncher::setUrlHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
        configuration = configurationFor(*google);
    }
    // The handler holds a pointer to this fixture. It has to be removed before the fixture is
    // destroyed, or a later launch would write into a dead object.
    void TearDown() override { DesktopLauncher::setUrlHandler({}); }

    static YouTube::Configuration configurationFor(const GoogleStandIn &stand)
    {
        YouTube::Configuration c;
        c.clientId = QStringLiteral("client-id");
        c.clientSecret = QStringLiteral("client-secret");
        // The fixture never fetches this page. It only reads the query the client appended to the
        // address.
        c.authorizationUrl = QUrl(stand.base() + QStringLiteral("/consent"));
        c.tokenUrl = QUrl(stand.base() + QStringLiteral("/token"));
        c.googleApiUrl = QUrl(stand.base());
        c.youtubeApiUrl = QUrl(stand.base() + QStringLiteral("/"));
        // Any free port: the client binds it once and names it in the consent address, so no
        // other program can take it between a probe and the sign-in.
        c.redirectPort = 0;
        // Well below the 10000 ms the tests wait, so a request that hangs ends as an error within
        // the wait instead of running the test into its own limit.
        c.transferTimeoutMs = 3000;
        return c;
    }

    // What the browser does once the user agreed: GET the redirect with a code and a state.
    int browserRedirect(const QUrl &consent, const QString &state)
    {
        const QUrlQuery query(consent);
        // The redirect address is percent-encoded inside the consent query, so it must be fully
        // decoded before it is a usable URL. Its port is the one the client really bound, which
        // the configured 0 does not tell.
        QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        // The state is encoded again so that it reaches the client unchanged. A plus sign, for
        // instance, has to travel as %2B, since a receiver may read a bare one as a space.
        redirect.setQuery(QStringLiteral("code=the-code&state=%1").arg(QString::fromLatin1(QUrl::toPercentEncoding(state))));
        QNetworkAccessManager browser;
        QNetworkReply *reply = browser.get(QNetworkRequest(redirect));
        // The reply is delivered through this thread's event loop, so the loop has to run here; a
        // blocking wait would never see it finish.
        TestEnvironment::processEventsUntil([&] { return reply->isFinished(); }, 10000);
        // Without an HTTP answer the attribute is invalid and the result is 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }

    // Signs in through the consent page and the redirect; true once the e-mail arrived.
    bool signIn(YouTube &youtube)
    {
        // The spy has to exist before the sign-in starts, because it records only what is emitted
        // after its construction.
        QSignalSpy email(&youtube, &YouTube::emailChanged);
        youtube.doOAuth();
        // Fails after ten seconds if no page opens. That is also what happens to a client that
        // still has stored tokens, since it refreshes them instead of showing the consent page.
        if (!TestEnvironment::processEventsUntil([&] { return !opened.isEmpty(); }, 10000))
            return false;
        // Taking the address out leaves opened empty, so tests can later use it to tell whether
        // another page was opened.
        const QUrl consent = opened.takeLast();
        browserRedirect(consent, QUrlQuery(consent).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
        return TestEnvironment::processEventsUntil([&] { return email.count() == 1; }, 10000);
    }

    std::unique_ptr<GoogleStandIn> google;
    YouTube::Configuration configuration;
    QList<QUrl> opened;
};

TEST_F(YouTubeTest, WithoutClientIdAndSecretNobodyIsSignedIn)
{
    configuration.clientId.clear();
    configuration.clientSecret.clear();
    YouTube youtube(configuration);
    QSignalSpy status(&youtube, &YouTube::updateLoginStatus);
    QSignalSpy failed(&youtube, &YouTube::linkingFailed);
    youtube.doOAuth();
    EXPECT_FALSE(youtube.isConfigured());
    // No events are processed between the call and this check, so the refusal has to be emitted
    // from within doOAuth itself.
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.first().at(0).toString(), QStringLiteral("YouTube sign-in is not configured."));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(opened.isEmpty());
    // The build itself carries no client id or secret.
    EXPECT_TRUE(YouTube::buildConfiguration().clientSecret.isEmpty());
}

TEST_F(YouTubeTest, SignsInWithPkceOnLoopbackOnlyAndChecksTheState)
{
    // Starts before the client exists, so that the checks at the end cover the lines of the whole
    // sign-in.
    LogCapture log;
    YouTube youtube(configuration);
    QSignalSpy succeeded(&youtube, &YouTube::linkingSucceeded);
    QSignalSpy email(&youtube, &YouTube::emailChanged);
    QSignalSpy extra(&youtube, &YouTube::extraTokensReady);
    QSignalSpy status(&youtube, &YouTube::updateLoginStatus);
    youtube.doOAuth();
    // The consent page must be requested before doOAuth returns, as the event loop has not run
    // yet.
    ASSERT_EQ(opened.size(), 1);
    const QUrl consent = opened.first();
    const QUrlQuery query(consent);
    EXPECT_EQ(consent.adjusted(QUrl::RemoveQuery).toString(), google->base() + QStringLiteral("/consent"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    const QString challenge = query.queryItemValue(QStringLiteral("code_challenge"));
    // A SHA-256 digest has 32 bytes. Base64 makes 44 characters of them, the last one a padding
    // sign, and 43 remain once the padding is dropped.
    EXPECT_EQ(challenge.size(), 43);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    EXPECT_FALSE(state.isEmpty());
    EXPECT_TRUE(query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded).contains(QStringLiteral("/auth/youtube")));
    EXPECT_EQ(QUrl(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).host(), QStringLiteral("127.0.0.1"));
    // The redirect is received on 127.0.0.1 only, never on every interface.
    const int redirectPort = QUrl(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).port();
    // The configuration asked for port 0, so a positive number shows that the client put the port
    // it was given into the address. QUrl returns -1 when an address names no port.
    ASSERT_GT(redirectPort, 0);
    // Comparing with a one-element list rules out a second listener on the same port as well as a
    // wildcard one.
    EXPECT_EQ(listeningAddresses(quint16(redirectPort)), QStringList{QStringLiteral("0100007F")});

    // A redirect with another state is not taken: no code exchange follows.
    browserRedirect(consent, QStringLiteral("forged-state"));
    // The forged redirect must also leave the listener running, because the genuine redirect below
    // goes to the same port.
    EXPECT_EQ(google->seen().tokenRequests, 0);
    EXPECT_EQ(succeeded.count(), 0);

    browserRedirect(consent, state);
    // The e-mail is waited for because it needs a further request with the new access token. The
    // signals of the token exchange have been emitted by then and can be counted directly.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return email.count() == 1; }, 10000));
    EXPECT_EQ(email.first().at(0).toString(), QStringLiteral("viewer@example.com"));
    EXPECT_EQ(youtube.getEmail(), QStringLiteral("viewer@example.com"));
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("viewer@example.com"));
    EXPECT_EQ(succeeded.count(), 1);
    ASSERT_EQ(extra.count(), 1);
    EXPECT_EQ(extra.first().at(0).toMap().value(QStringLiteral("id_token")).toString(), QStringLiteral("identity"));
    // The verifier sent with the code is the one the challenge was made from.
    const GoogleStandIn::Seen seen = google->seen();
    EXPECT_EQ(seen.tokenRequests, 1);
    EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(seen.codeVerifier.toLatin1(), QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
              challenge);
    EXPECT_EQ(seen.authorizations.last(), QStringLiteral("Bearer access-one"));
    EXPECT_TRUE(youtube.getLinkedStatus());
    // The redirect port is closed again once signed in.
    EXPECT_TRUE(listeningAddresses(quint16(redirectPort)).isEmpty());

    // Tokens are stored sealed, never in the clear, and never logged or put in an address.
    QSettings settings;
    // Writes pending changes to disk. The file is read directly further down, past QSettings, and
    // could otherwise lack the newest values.
    settings.sync();
    const QString storedRefresh = settings.value(QStringLiteral("google/refreshToken")).toString();
    // An empty value would pass the next check as well, so it has to be ruled out first.
    EXPECT_FALSE(storedRefresh.isEmpty());
    EXPECT_FALSE(storedRefresh.contains(QStringLiteral("refresh-one")));
    EXPECT_EQ(QtAESHandler::openWithInstallationKey(storedRefresh), QStringLiteral("refresh-one"));
    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searching the raw bytes of the whole file finds a plain token under whatever key it was
    // stored, not just the one read above.
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("refresh-one"));
    EXPECT_FALSE(stored.contains("access-one"));
    for (const QString &target : seen.targets)
        EXPECT_FALSE(target.contains(QStringLiteral("access-one")));
    EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("access-one")).isEmpty());
    EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("refresh-one")).isEmpty());
    EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("viewer@example.com")).isEmpty());

    // A new client of the same installation is signed in from the stored tokens.
    YouTube again(configuration);
    // Asked right after construction, before any event runs, so the linked state has to come from
    // the stored tokens without a network reply.
    EXPECT_TRUE(again.getLinkedStatus());
}

TEST_F(YouTubeTest, ASignedInAccountIsRefreshedNotSentToTheBrowserAgain)
{
    {
        // The inner scope destroys the first client, so the second one can know of the account
        // only through what was stored.
        YouTube first(configuration);
        ASSERT_TRUE(signIn(first));
    }
    // From here on the stored access-one is out of date, and the e-mail can arrive only with the
    // token obtained by the refresh.
    google->accept(QStringLiteral("access-two"));
    YouTube youtube(configuration);
    QSignalSpy succeeded(&youtube, &YouTube::linkingSucceeded);
    QSignalSpy email(&youtube, &YouTube::emailChanged);
    youtube.doOAuth();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return email.count() == 1; }, 10000));
    EXPECT_EQ(succeeded.count(), 1);
    EXPECT_EQ(google->seen().refreshRequests, 1);
    // signIn already removed its own consent address, so an entry here would be a new page.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(google->seen().authorizations.last(), QStringLiteral("Bearer access-two"));

    // A refresh token Google no longer accepts signs the account out.
    google->refreshGives(QString(), true);
    youtube.doOAuth();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return google->seen().refreshRequests == 2; }, 10000));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !youtube.getLinkedStatus(); }, 10000));
}

TEST_F(YouTubeTest, ARedirectPortInUseIsReported)
{
    QTcpServer taken;
    // Port 0 lets the system choose a free port, and the open listener keeps it occupied until the
    // test ends.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    configuration.redirectPort = taken.serverPort();
    YouTube youtube(configuration);
    QSignalSpy status(&youtube, &YouTube::updateLoginStatus);
    QSignalSpy failed(&youtube, &YouTube::linkingFailed);
    youtube.doOAuth();
    // The failed bind is reported before doOAuth returns, and no consent page may follow, since
    // nothing could receive its redirect.
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.first().at(0).toString(),
              QStringLiteral("Unable to sign in: port %1 on 127.0.0.1 is in use.").arg(configuration.redirectPort));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(YouTubeTest, ViewerCountOfTheRunningBroadcast)
{
    YouTube youtube(configuration);
    ASSERT_TRUE(signIn(youtube));
    // Created after the sign-in, so both spies see the viewer request alone.
    QSignalSpy counts(&youtube, &YouTube::updateViewersCounts);
    QSignalSpy result(&youtube, &YouTube::updateGetViewersCountsRequestResult);
    youtube.getViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result.count() == 1; }, 10000));
    EXPECT_EQ(result.first().at(0).toString(), QStringLiteral("Succeeded in get viewers counts."));
    // The count has to be emitted before the final result, because the wait above ends on the
    // result only.
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.first().at(0).toString(), QStringLiteral("1234"));
    // The id in this address comes from the broadcast list, which shows that the second request
    // was built from the reply to the first.
    EXPECT_TRUE(google->seen().targets.contains(QStringLiteral("/youtube/v3/videos?part=snippet,liveStreamingDetails&id=broadcast-1")));
}

TEST_F(YouTubeTest, OnlyALiveFirstBroadcastCounts)
{
    YouTube youtube(configuration);
    ASSERT_TRUE(signIn(youtube));
    QSignalSpy result(&youtube, &YouTube::updateGetViewersCountsRequestResult);
    // Puts a testing broadcast in front of a live one. The client judges the first item only, so
    // the live b1 does not help and the request ends with the message below.
    google->set("/youtube/v3/liveBroadcasts",
                R"({"items":[{"id":"b0","snippet":{"liveChatId":"c0"},"status":{"lifeCycleStatus":"testing"}},{"id":"b1","snippet":{"liveChatId":"c1"},"status":{"lifeCycleStatus":"live"}}]})");
    youtube.getViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result.count() == 1; }, 10000));
    EXPECT_EQ(result.first().at(0).toString(),
              QStringLiteral("Could not find an appropriate broadcast. Please make sure that you are live streaming."));
}

TEST_F(YouTubeTest, ChatMessageIsPostedByteExactAndAnEchoedErrorWordIsNoFailure)
{
    YouTube youtube(configuration);
    ASSERT_TRUE(signIn(youtube));
    // Mixes what breaks a hand-built JSON body: quotes, a backslash, a newline, a tab, an accented
    // letter and a character that takes two UTF-16 units. It also contains the word error.
    const QString message = QStringLiteral("Say \"hi\" \\ to\nthe error-free chat\t\u00e9\U0001F600");
    google->set("/youtube/v3/liveChat/messages",
                QJsonDocument(QJsonObject{{QStringLiteral("snippet"),
                                           QJsonObject{{QStringLiteral("displayMessage"), message}}}}).toJson(QJsonDocument::Compact));
    QSignalSpy result(&youtube, &YouTube::updateSendChatMessageRequestResult);
    youtube.sendChatMessage(QString(), message);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result.count() == 1; }, 10000));
    EXPECT_EQ(result.first().at(0).toString(), QStringLiteral("Send chat message successfully!"));
    const QJsonObject posted = QJsonDocument::fromJson(google->seen().chatBody).object();
    const QJsonObject snippet = posted.value(QStringLiteral("snippet")).toObject();
    EXPECT_EQ(snippet.value(QStringLiteral("liveChatId")).toString(), QStringLiteral("chat-1"));
    EXPECT_EQ(snippet.value(QStringLiteral("type")).toString(), QStringLiteral("textMessageEvent"));
    // Parsing the body undoes the JSON escaping, so equality here means that each character
    // survived the trip.
    EXPECT_EQ(snippet.value(QStringLiteral("textMessageDetails")).toObject().value(QStringLiteral("messageText")).toString(), message);

    // A reply with an "error" member is a failure, with the body for the user.
    const QByteArray refusal = R"({"error":{"code":403,"message":"The live chat is no longer live."}})";
    google->set("/youtube/v3/liveChat/messages", refusal);
    youtube.sendChatMessage(QString(), QStringLiteral("second"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result.count() == 2; }, 10000));
    // The user sees the fixed sentence followed by the unchanged body of the reply.
    EXPECT_EQ(result.last().at(0).toString(),
              QStringLiteral("Unable to send chat message. Please make sure that live chat is enabled. ") + QString::fromUtf8(refusal));
}

TEST_F(YouTubeTest, SignedOutAndEmptyMessagesAreRefusedWithoutARequest)
{
    YouTube youtube(configuration);
    QSignalSpy result(&youtube, &YouTube::updateSendChatMessageRequestResult);
    QSignalSpy viewers(&youtube, &YouTube::updateGetViewersCountsRequestResult);
    QSignalSpy failed(&youtube, &YouTube::linkingFailed);
    youtube.sendChatMessage(QString(), QStringLiteral("hello"));
    youtube.getViewersCounts();
    ASSERT_EQ(result.count(), 1);
    EXPECT_EQ(result.first().at(0).toString(), QStringLiteral("ERROR: Application is not linked!"));
    EXPECT_EQ(viewers.first().at(0).toString(), QStringLiteral("ERROR: Application is not linked!"));
    // Each of the two refused calls reports the failed link once.
    EXPECT_EQ(failed.count(), 2);

    ASSERT_TRUE(signIn(youtube));
    // The sign-in made requests of its own, so this number is the baseline for the check after the
    // empty message.
    const int requests = google->seen().targets.size();
    youtube.sendChatMessage(QString(), QString());
    ASSERT_EQ(result.count(), 2);
    // The expected text goes through the translation lookup too, so the check does not depend on
    // one fixed language.
    EXPECT_EQ(result.last().at(0).toString(),
              LanguageUtilities::instance()->getTranslation(QStringLiteral("ChatMessageCannotBeEmpty"),
                                                            QStringLiteral("聊天消息不能为空！"), QString()));
    EXPECT_EQ(google->seen().targets.size(), requests);

    youtube.logoutCurrentAccount();
    EXPECT_FALSE(youtube.getLinkedStatus());
    EXPECT_TRUE(youtube.getEmail().isEmpty());
    // Signing out has to remove the key itself; storing an empty value would still fail this
    // check.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("google/refreshToken")));
}

TEST_F(YouTubeTest, AnExpiredTokenIsRefreshedOnceBeforeTheStepFails)
{
    YouTube youtube(configuration);
    ASSERT_TRUE(signIn(youtube));
    // The client still holds access-one, so its next API request is refused. It then has to
    // refresh and repeat that step with access-two.
    google->accept(QStringLiteral("access-two"));
    QSignalSpy result(&youtube, &YouTube::updateGetViewersCountsRequestResult);
    QSignalSpy counts(&youtube, &YouTube::updateViewersCounts);
    youtube.getViewersCounts();
    // Exactly one result is expected: the refused first attempt must stay invisible to the user.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result.count() == 1; }, 10000));
    EXPECT_EQ(result.first().at(0).toString(), QStringLiteral("Succeeded in get viewers counts."));
    EXPECT_EQ(counts.first().at(0).toString(), QStringLiteral("1234"));
    // The sign-in does not add to this number, because exchanging a code is not a refresh.
    EXPECT_EQ(google->seen().refreshRequests, 1);
    EXPECT_EQ(google->seen().authorizations.last(), QStringLiteral("Bearer access-two"));
    EXPECT_TRUE(opened.isEmpty());
    // The new token must also replace the stored one, or the next client would start with a token
    // that is already refused.
    EXPECT_EQ(QtAESHandler::openWithInstallationKey(QSettings().value(QStringLiteral("google/accessToken")).toString()),
              QStringLiteral("access-two"));

    // Refused even after a refresh: the failure is reported, then a fresh sign-in opens.
    google->accept(QStringLiteral("nobody"));
    google->refreshGives(QStringLiteral("access-three"));
    youtube.getViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result.count() == 2; }, 10000));
    // The number is a QNetworkReply error code, as in the time-out test, and not an HTTP status.
    EXPECT_EQ(result.last().at(0).toString(), QStringLiteral("Unable to get live broadcasts! Error: 204"));
    // The total goes from 1 to 2: a second refusal must not start another refresh, or the client
    // would loop.
    EXPECT_EQ(google->seen().refreshRequests, 2);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return opened.size() == 1; }, 10000));
    EXPECT_FALSE(youtube.getLinkedStatus());
}

TEST_F(YouTubeTest, AStalledReplyEndsAtTheTransferTimeOut)
{
    // Has to be set before the client is constructed. It applies to the sign-in as well, which is
    // why the stall is added only afterwards.
    configuration.transferTimeoutMs = 300;
    YouTube youtube(configuration);
    ASSERT_TRUE(signIn(youtube));
    // The delay is ten times the client's limit of 300 ms, so the time-out is certain to come
    // before the reply.
    google->stall("/youtube/v3/liveBroadcasts", 3000);
    QSignalSpy result(&youtube, &YouTube::updateGetViewersCountsRequestResult);
    youtube.getViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return result.count() == 1; }, 10000));
    EXPECT_EQ(result.first().at(0).toString(),
              QStringLiteral("Unable to get live broadcasts! Error: %1").arg(int(QNetworkReply::OperationCanceledError)));
}

TEST_F(YouTubeTest, OverlappingChainsEachReachTheirEnd)
{
    YouTube youtube(configuration);
    ASSERT_TRUE(signIn(youtube));
    QSignalSpy chat(&youtube, &YouTube::updateSendChatMessageRequestResult);
    QSignalSpy viewers(&youtube, &YouTube::updateGetViewersCountsRequestResult);
    youtube.sendChatMessage(QString(), QStringLiteral("first"));
    // Starts while the chat chain is still waiting for its first reply. Neither chain may cancel
    // the other or take over its result.
    youtube.getViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return chat.count() == 1 && viewers.count() == 1; }, 10000));
    EXPECT_EQ(chat.first().at(0).toString(), QStringLiteral("Send chat message successfully!"));
    EXPECT_EQ(viewers.first().at(0).toString(), QStringLiteral("Succeeded in get viewers counts."));

    // Within one chain the newer request wins.
    youtube.getViewersCounts();
    // Replaces the request just made, before any event could finish it. Together the two calls
    // give one result, so the count goes from 1 to 2 and not to 3.
    youtube.getViewersCounts();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return viewers.count() == 2; }, 10000));
    // Waits for a result that must not come, so a passing run spends the full 500 ms here.
    EXPECT_FALSE(TestEnvironment::processEventsUntil([&] { return viewers.count() > 2; }, 500));
}

} // namespace
