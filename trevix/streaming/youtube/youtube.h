#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QNetworkAccessManager;
class QOAuth2AuthorizationCodeFlow;
class QOAuthHttpServerReplyHandler;

// Signs in to a Google account (OAuth 2 authorisation code with PKCE, the browser's redirect
// received on 127.0.0.1 only) and calls the YouTube Data API: the running broadcast's viewer
// count and a chat message to it. Every operation is asynchronous and ends in a signal that
// carries a text for the user. Tokens are kept sealed under this installation's key in the
// settings group "google"; they never appear in an address or a log line.
class YouTube : public QObject
{
    Q_OBJECT

public:
    struct Configuration
    {
        QString clientId;
        QString clientSecret;
        QUrl authorizationUrl;
        QUrl tokenUrl;
        // User information and most YouTube calls.
        QUrl googleApiUrl;
        // Channel details and chat messages.
        QUrl youtubeApiUrl;
        // 0: any free port, named in the consent address.
        quint16 redirectPort = 20919;
        int transferTimeoutMs = 3000;
    };
    // The values this program was built with.
    static Configuration buildConfiguration();

    explicit YouTube(QObject *parent = nullptr);
    explicit YouTube(const Configuration &configuration, QObject *parent = nullptr);
    ~YouTube() override;

    // Whether the build carries a client id and secret; without them nobody can sign in.
    bool isConfigured() const;
    bool getLinkedStatus() const;
    QString getEmail() const;

public slots:
    // Refreshes the tokens of a signed-in account, otherwise opens Google's consent page.
    void doOAuth();
    void logoutCurrentAccount();
    // Forgets the tokens and signs in afresh in the browser.
    void handleAuthenticationRequiredError();
    void getGoogleUserInformation();
    void getYouTubeUserInformation();
    void getUserChannelInfo();
    void getLiveBroadcasts();
    // Both look up the running broadcast themselves; the ids are not used.
    void getViewersCounts(const QString &video_id = QString());
    void sendChatMessage(const QString &live_chat_id = QString(), const QString &message = QString());

signals:
    void extraTokensReady(const QVariantMap &extraTokens);
    void linkingFailed();
    void linkingSucceeded();
    void updateLoginStatus(const QString &status);
    void emailChanged(const QString &email);
    void sigGetGoogleInformationFinished(bool ok, QNetworkReply::NetworkError error, const QByteArray &replyData);
    void sigGetYouTubeInformationFinished(bool ok, QNetworkReply::NetworkError error, const QByteArray &replyData);
    void sigGetChannelInfoFinished(bool ok, QNetworkReply::NetworkError error, const QByteArray &replyData);
    void sigGetLiveBroadcastsFinished(bool ok, QNetworkReply::NetworkError error, const QByteArray &replyData);
    void sigGetViewersCountsFinished(bool ok, QNetworkReply::NetworkError error, const QByteArray &replyData);
    void updateViewersCounts(const QString &counts);
    void updateGetViewersCountsRequestResult(const QString &result);
    void sigSendChatMessageFinished(bool ok, QNetworkReply::NetworkError error, const QByteArray &replyData);
    void updateSendChatMessageRequestResult(const QString &result);

private:
    // Each chain keeps its own current request: a newer start of the same chain voids the
    // older one's replies, and chains of different kinds never void each other.
    enum class Chain { UserInfo, YouTubeInfo, ChannelInfo, Broadcasts, Viewers, Chat, Count };
    struct Step
    {
        QByteArray verb;
        QUrl url;
        QByteArray body;
    };
    // How a reply reads: a network error (HTTP status 400 and above included), a top-level
    // "error" member, an empty object, or a usable answer.
    struct Reply
    {
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QByteArray body;
        QJsonObject object;
        bool hasErrorMember = false;
    };
    using ReplyHandler = std::function<void(const Reply &)>;

    void setUp();
    void startLogin();
    void onGranted();
    void refreshTokens(std::function<void(bool)> done);
    void storeTokens();
    void loadTokens();
    void forgetTokens();
    // Whether the account is signed in; when not, logs and signals so (and returns false).
    bool requireLinked();
    quint64 beginChain(Chain chain);
    void send(Chain chain, quint64 id, const Step &step, ReplyHandler handler, bool mayRefresh = true);
    void logFailure(const char *operation, const Reply &reply) const;
    static QString stepFailure(const Reply &reply, const QString &errorPrefix, const QString &errorMemberPrefix,
                               const QString &emptyText);
    void reportFailedStep(const char *operation, const Reply &reply, void (YouTube::*resultSignal)(const QString &),
                          const QString &result);

    void onStartGetViewersCounts(const Reply &reply);
    void onGetViewersCountsFinished(const Reply &reply);
    void onStartSendChatMessage(const Reply &reply);
    void onSendChatMessageFinished(const Reply &reply);
    void onGetGoogleInformationFinished(const Reply &reply);

    QUrl apiUrl(const QUrl &host, const QString &pathAndQuery) const;

    Configuration m_configuration;
    QOAuth2AuthorizationCodeFlow *m_flow = nullptr;
    QOAuthHttpServerReplyHandler *m_replyHandler = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QString m_accessToken;
    QString m_refreshToken;
    QByteArray m_codeVerifier;
    quint64 m_chainIds[static_cast<int>(Chain::Count)] = {};
    QString m_email;
    QString m_pendingChatMessage;
};
