/*
 * Answers sign-in, token refresh and YouTube calls with canned JSON and notes what was asked. The
 * constructor registers the routes, fills in the default answers and starts the server last; from
 * then on a test steers the replies with set(), stall(), accept() and refreshGives() and checks
 * them with seen(). The state that handlers and test share is guarded by m_mutex. API calls pass
 * for one accepted token at a time, which a refresh does not change by itself.
 */
#pragma once

// Google's OAuth token endpoint and the YouTube Data API calls the client makes, as one
// cpp-httplib HTTPS stand-in on loopback. Its handlers run on the server's threads; the test
// reads what they saw through the accessors.
#include "httpsstandin.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSslConfiguration>

#include <chrono>
#include <thread>

class GoogleStandIn
{
public:
    struct Seen
    {
        int tokenRequests = 0;
        int refreshRequests = 0;
        QString codeVerifier;
        QString redirectUri;
        QStringList authorizations;
        // Full request targets with their query strings, in step with authorizations: entry i of
        // both lists belongs to the same API call.
        QStringList targets;
        QByteArray chatBody;
    };

    GoogleStandIn()
    {
        auto &server = m_https.server();
        server.Post("/token", [this](const httplib::Request &request, httplib::Response &response) {
            // Held for the whole handler, which never sleeps, so counting, checking and answering
            // see one consistent state.
            QMutexLocker lock(&m_mutex);
            const std::string grant = request.get_param_value("grant_type");
            if (grant == "authorization_code") {
                ++m_seen.tokenRequests;
                m_seen.codeVerifier = QString::fromStdString(request.get_param_value("code_verifier"));
                m_seen.redirectUri = QString::fromStdString(request.get_param_value("redirect_uri"));
                if (request.get_param_value("code") != "the-code" || request.get_param_value("client_secret") != "client-secret") {
                    response.status = 400;
                    response.set_content(R"({"error":"invalid_grant"})", "application/json");
                    return;
                }
                response.set_content(R"({"access_token":"access-one","refresh_token":"refresh-one","expires_in":3600,"token_type":"Bearer","id_token":"identity"})",
                                     "application/json");
            } else if (grant == "refresh_token") {
                ++m_seen.refreshRequests;
                // A refresh fails for an unknown refresh token or when the test asked for refusal;
                // both give the same invalid_grant answer.
                if (request.get_param_value("refresh_token") != "refresh-one" || refuseRefresh) {
                    response.status = 400;
                    response.set_content(R"({"error":"invalid_grant"})", "application/json");
                    return;
                }
                response.set_content(QStringLiteral(R"({"access_token":"%1","expires_in":3600,"token_type":"Bearer"})")
                                         .arg(refreshedToken).toStdString(), "application/json");
            }
        });
        // One handler serves all the API routes and tells them apart by request.path, which leaves
        // out the query string.
        auto api = [this](const httplib::Request &request, httplib::Response &response) {
            int stall = 0;
            QByteArray answer;
            {
                QMutexLocker lock(&m_mutex);
                m_seen.authorizations << QString::fromStdString(request.get_header_value("Authorization"));
                m_seen.targets << QString::fromStdString(request.target);
                if (request.path == "/youtube/v3/liveChat/messages")
                    m_seen.chatBody = QByteArray::fromStdString(request.body);
                // A wrong token is answered at once, with neither the stall nor the canned answer
                // of the path.
                if (request.get_header_value("Authorization") != "Bearer " + acceptedToken.toStdString()) {
                    response.status = 401;
                    response.set_content(R"({"error":{"code":401,"message":"Invalid Credentials"}})", "application/json");
                    return;
                }
                // Copied under the lock, so a later set() or stall() does not alter a request
                // already being served. A path without an entry gives no stall and an empty body.
                stall = stallMs.value(QString::fromStdString(request.path));
                answer = answers.value(QString::fromStdString(request.path));
            }
            // Sleeps after the lock is released; otherwise a stalled call would hold up the other
            // handlers and the test's own accessors.
            if (stall > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(stall));
            response.set_content(answer.toStdString(), "application/json");
        };
        for (const char *path : {"/oauth2/v1/userinfo", "/youtube/v3/liveBroadcasts", "/youtube/v3/videos", "/youtube/v3/channels"})
            server.Get(path, api);
        server.Post("/youtube/v3/liveChat/messages", api);

        // Filled without the lock, as no handler can run before start() below.
        answers.insert(QStringLiteral("/oauth2/v1/userinfo"), R"({"email":"viewer@example.com","name":"Someone"})");
        answers.insert(QStringLiteral("/youtube/v3/liveBroadcasts"),
                       R"({"items":[{"id":"broadcast-1","snippet":{"liveChatId":"chat-1","channelId":"c"},"status":{"lifeCycleStatus":"live"}}]})");
        answers.insert(QStringLiteral("/youtube/v3/videos"), R"({"items":[{"id":"broadcast-1","liveStreamingDetails":{"concurrentViewers":"1234"}}]})");
        answers.insert(QStringLiteral("/youtube/v3/liveChat/messages"), R"({"kind":"youtube#liveChatMessage","id":"m1"})");
        m_https.start();
    }

    // Its handlers use the members after the server, which go first: the server stops before.
    ~GoogleStandIn() { m_https.stop(); }

    // Trusts the stand-in's certificate for every later connection of this process.
    static void trust()
    {
        // Starts from the present default, so certificates already in it stay.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(HttpsStandIn::certificatePath(), QSsl::Pem);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    QString base() const { return m_https.base(); }
    // Returns a copy, which the test can examine while handlers go on recording.
    Seen seen()
    {
        QMutexLocker lock(&m_mutex);
        return m_seen;
    }
    // Replaces the body for later calls to path, given without a query: "/youtube/v3/videos"
    // matches whatever parameters follow. The token route does not use these answers.
    void set(const char *path, const QByteArray &answer)
    {
        QMutexLocker lock(&m_mutex);
        answers.insert(QString::fromLatin1(path), answer);
    }
    void stall(const char *path, int milliseconds)
    {
        QMutexLocker lock(&m_mutex);
        stallMs.insert(QString::fromLatin1(path), milliseconds);
    }
    // Replaces the accepted token. To let a client through after a default refresh, pass
    // "access-two"; "access-one" then gets 401, which is also how a test makes a token expire.
    void accept(const QString &token)
    {
        QMutexLocker lock(&m_mutex);
        acceptedToken = token;
    }
    // Sets both values each time, so a call without refuse ends an earlier refusal.
    void refreshGives(const QString &token, bool refuse = false)
    {
        QMutexLocker lock(&m_mutex);
        refreshedToken = token;
        refuseRefresh = refuse;
    }

private:
    HttpsStandIn m_https;
    QMutex m_mutex;
    Seen m_seen;
    QHash<QString, QByteArray> answers;
    QHash<QString, int> stallMs;
    QString acceptedToken = QStringLiteral("access-one");
    QString refreshedToken = QStringLiteral("access-two");
    bool refuseRefresh = false;
};
