/*
 * Links a Google account through the OAuth code flow and sends YouTube Data API requests with the
 * resulting bearer token. Sign-in runs from doOAuth through startLogin, the browser and onGranted;
 * a stored account goes through refreshTokens instead. API calls pass through send, which drops
 * replies of superseded chains, renews a refused token once and hands a parsed Reply to the
 * chain's handler. Viewer counts and chat messages take two steps: look up the live broadcast,
 * then act on it. The token members, the flow object and the settings group mirror one another, so
 * a token change has to reach all three.
 */
#include "youtube.h"

#include "common/desktoplauncher.h"
#include "common/languageutilities.h"
#include "common/settingsstore.h"
#include "kxlibrary/qtaeshandler.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrlQuery>

namespace {

const char *const kNotLinked = "ERROR: Application is not linked!";
const char *const kNoBroadcast = "Could not find an appropriate broadcast. Please make sure that you are live streaming.";
// The two texts differ only in the last character: this one serves the account, broadcast and
// viewer replies, the next one the chat chain.
const char *const kUndefined = "Account response is undefined or null.";
const char *const kUndefinedChat = "Account response is undefined or null!";
// Shared by the broadcast list, the viewer count and the chat message. Both parts are needed:
// runningBroadcast reads the chat id from snippet and lifeCycleStatus from status, and gives up if
// either is absent.
const char *const kBroadcastsPath = "/youtube/v3/liveBroadcasts?part=snippet,status&broadcastStatus=active&broadcastType=all";

// Keys of the settings group "google"; each value is sealed under the installation key.
const char *const kAccessTokenKey = "google/accessToken";
const char *const kRefreshTokenKey = "google/refreshToken";

QString text(const char *latin1) { return QString::fromLatin1(latin1); }

QString translated(const char *key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(text(key), defaultText, QString());
}

// The URL alphabet without padding is the form PKCE expects for both verifier and challenge. 32
// bytes become 43 characters; ordinary Base64 would give 44, ending in "=".
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString bodyText(const QByteArray &body) { return QString::fromUtf8(body); }

// The first broadcast of the list, when it is live: its id and chat id; empty otherwise.
struct Broadcast
{
    QString id;
    QString liveChatId;
};
// Missing or mistyped JSON members turn into empty arrays and objects here, so malformed input
// ends in an empty Broadcast rather than a failure. Callers test id to tell whether one was found.
Broadcast runningBroadcast(const QJsonObject &list)
{
    const QJsonArray items = list.value(QStringLiteral("items")).toArray();
    if (items.isEmpty() || !items.first().isObject())
        return {};
    const QJsonObject first = items.first().toObject();
    const QJsonObject snippet = first.value(QStringLiteral("snippet")).toObject();
    const QJsonObject status = first.value(QStringLiteral("status")).toObject();
    // Only the first item is judged. If it has lifeCycleStatus "testing" and a second item is
    // "live", the result is still empty.
    if (snippet.isEmpty() || status.isEmpty() || status.value(QStringLiteral("lifeCycleStatus")).toString() != QLatin1String("live"))
        return {};
    return {first.value(QStringLiteral("id")).toString(), snippet.value(QStringLiteral("liveChatId")).toString()};
}

} // namespace

// The client values and addresses come from macros that the build must define as string literals.
// redirectPort and transferTimeoutMs are not set here and keep their defaults, 20919 and 3000.
YouTube::Configuration YouTube::buildConfiguration()
{
    Configuration configuration;
    configuration.clientId = QStringLiteral(TREVIX_GOOGLE_CLIENT_ID);
    configuration.clientSecret = QStringLiteral(TREVIX_GOOGLE_CLIENT_SECRET);
    configuration.authorizationUrl = QUrl(QStringLiteral(TREVIX_GOOGLE_AUTHORIZATION_URL));
    configuration.tokenUrl = QUrl(QStringLiteral(TREVIX_GOOGLE_TOKEN_URL));
    configuration.googleApiUrl = QUrl(QStringLiteral(TREVIX_GOOGLE_API_URL));
    configuration.youtubeApiUrl = QUrl(QStringLiteral(TREVIX_YOUTUBE_API_URL));
    return configuration;
}

YouTube::YouTube(QObject *parent) : YouTube(buildConfiguration(), parent) {}

YouTube::YouTube(const Configuration &configuration, QObject *parent) : QObject(parent), m_configuration(configuration)
{
    setUp();
}

YouTube::~YouTube() = default;

void YouTube::setUp()
{
    // This manager carries the API calls and the token refreshes. The flow gets its own below, so
    // that the failure watcher connected to that one does not see these replies.
    m_network = new QNetworkAccessManager(this);
    m_network->setTransferTimeout(m_configuration.transferTimeoutMs);

    m_flow = new QOAuth2AuthorizationCodeFlow(this);
    auto *flowNetwork = new QNetworkAccessManager(m_flow);
    flowNetwork->setTransferTimeout(m_configuration.transferTimeoutMs);
    m_flow->setNetworkAccessManager(flowNetwork);
    m_flow->setAuthorizationUrl(m_configuration.authorizationUrl);
    m_flow->setAccessTokenUrl(m_configuration.tokenUrl);
    m_flow->setClientIdentifier(m_configuration.clientId);
    m_flow->setClientIdentifierSharedKey(m_configuration.clientSecret);
    // The host is put in front of scope paths that begin with a slash; a trailing slash left on it
    // would produce a double slash and thus a different scope name. The arg call fills both %1
    // markers.
    const QString scopeHost = m_configuration.googleApiUrl.toString(QUrl::StripTrailingSlash);
    m_flow->setScope(QStringLiteral("openid %1/auth/userinfo.email %1/auth/youtube").arg(scopeHost));

    // PKCE (S256): the token exchange proves it comes from whoever opened the consent page.
    m_flow->setModifyParametersFunction([this](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
        // The consent page receives only the SHA-256 hash of the verifier, taken over its 43 ASCII
        // characters and not over the 32 random bytes behind them. replace keeps one value per
        // name in the multimap.
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            const QByteArray challenge = base64Url(QCryptographicHash::hash(m_codeVerifier, QCryptographicHash::Sha256));
            parameters->replace(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
            parameters->replace(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            // The server hashes this value and compares it with the earlier challenge, so
            // m_codeVerifier must stay unchanged between the two stages.
            parameters->replace(QStringLiteral("code_verifier"), QString::fromLatin1(m_codeVerifier));
        }
    });
    connect(m_flow, &QAbstractOAuth::authorizeWithBrowser, this, [](const QUrl &url) { DesktopLauncher::openUrl(url); });
    connect(m_flow, &QAbstractOAuth::granted, this, &YouTube::onGranted);
    // A refused code exchange would otherwise end in silence.
    connect(flowNetwork, &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
        if (reply->error() == QNetworkReply::NoError || reply->url().adjusted(QUrl::RemoveQuery) != m_configuration.tokenUrl.adjusted(QUrl::RemoveQuery))
            return;
        qWarning() << "YouTube sign-in: the token exchange failed, code" << int(reply->error());
        emit updateLoginStatus(translated("YouTubeSignInError", QStringLiteral("Unable to sign in! Error: %1")).arg(int(reply->error())));
        emit linkingFailed();
    });
    // Has to come after m_flow is created, because the loaded tokens are also written into it.
    loadTokens();
}

bool YouTube::isConfigured() const
{
    return !m_configuration.clientId.isEmpty() && !m_configuration.clientSecret.isEmpty();
}

bool YouTube::getLinkedStatus() const
{
    // Linked means that a token is held, not that Google still accepts it. Either one is enough: a
    // refresh token alone can obtain a new access token through send or doOAuth.
    return !m_accessToken.isEmpty() || !m_refreshToken.isEmpty();
}

QString YouTube::getEmail() const { return m_email; }

void YouTube::loadTokens()
{
    SettingsStore settings(QSettings().fileName());
    m_accessToken = QtAESHandler::openWithInstallationKey(settings.value(text(kAccessTokenKey)).toString());
    m_refreshToken = QtAESHandler::openWithInstallationKey(settings.value(text(kRefreshTokenKey)).toString());
    // The flow receives the same values as the members, so both start from the stored account.
    m_flow->setToken(m_accessToken);
    m_flow->setRefreshToken(m_refreshToken);
}

void YouTube::storeTokens()
{
    // Qt's default settings file, replaced only by a checked write.
    SettingsStore settings(QSettings().fileName());
    settings.setValue(text(kAccessTokenKey), QtAESHandler::sealWithInstallationKey(m_accessToken));
    settings.setValue(text(kRefreshTokenKey), QtAESHandler::sealWithInstallationKey(m_refreshToken));
}

// Clears the members, the flow and the settings together. A token left in the settings would be
// read back by loadTokens at the next start. m_email is untouched here; logoutCurrentAccount
// clears it separately.
void YouTube::forgetTokens()
{
    m_accessToken.clear();
    m_refreshToken.clear();
    m_flow->setToken(QString());
    m_flow->setRefreshToken(QString());
    SettingsStore settings(QSettings().fileName());
    settings.remove(text(kAccessTokenKey));
    settings.remove(text(kRefreshTokenKey));
}

// A held token is not taken as proof of a working account: linkingSucceeded follows only once a
// refresh has gone through. With no token at all, the browser sign-in starts instead.
void YouTube::doOAuth()
{
    if (!isConfigured()) {
        qWarning() << "YouTube sign-in is not configured in this build";
        emit updateLoginStatus(translated("YouTubeSignInNotConfigured", QStringLiteral("YouTube sign-in is not configured.")));
        emit linkingFailed();
        return;
    }
    if (!getLinkedStatus()) {
        startLogin();
        return;
    }
    refreshTokens([this](bool refreshed) {
        if (!refreshed)
            return;
        emit linkingSucceeded();
        getGoogleUserInformation();
    });
}

void YouTube::startLogin()
{
    // Checked again because handleAuthenticationRequiredError comes here directly, without passing
    // through doOAuth.
    if (!isConfigured()) {
        emit updateLoginStatus(translated("YouTubeSignInNotConfigured", QStringLiteral("YouTube sign-in is not configured.")));
        emit linkingFailed();
        return;
    }
    // A handler left from an unfinished sign-in is still bound to the port. Creating a second one
    // on the same fixed port would fail to listen, so the existing one is reused.
    if (!m_replyHandler) {
        // Loopback only: the redirect carries the authorisation code.
        m_replyHandler = new QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), m_configuration.redirectPort, this);
        // Plain delete is possible here since the flow has not been given the handler yet.
        // Resetting the pointer lets the next attempt try the port again.
        if (!m_replyHandler->isListening()) {
            delete m_replyHandler;
            m_replyHandler = nullptr;
            qWarning() << "YouTube sign-in: cannot listen on 127.0.0.1 port" << m_configuration.redirectPort;
            emit updateLoginStatus(translated("YouTubeSignInPortInUse", QStringLiteral("Unable to sign in: port %1 on 127.0.0.1 is in use."))
                                       .arg(m_configuration.redirectPort));
            emit linkingFailed();
            return;
        }
        m_flow->setReplyHandler(m_replyHandler);
    }
    // 32 bytes are filled as eight quint32 values, so the size must remain a multiple of four.
    // Leaving the buffer uninitialized is fine because generate overwrites all of it; system()
    // draws from the operating system's generator.
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(random.data()),
                                         reinterpret_cast<quint32 *>(random.data() + random.size()));
    // Must be set before grant(), which runs the parameter function that hashes it. The 43
    // characters are the shortest verifier PKCE allows, so fewer random bytes would not do.
    m_codeVerifier = base64Url(random);
    m_flow->grant();
}

void YouTube::onGranted()
{
    m_accessToken = m_flow->token();
    // A grant may come without a refresh token; the one already held is then kept instead of being
    // overwritten with an empty string.
    if (!m_flow->refreshToken().isEmpty())
        m_refreshToken = m_flow->refreshToken();
    storeTokens();
    // Closing frees the port as soon as the sign-in is done. Deletion is deferred because this
    // slot can run inside a signal that the handler itself set off, and the flow is detached so it
    // keeps no pointer to the dying object.
    if (m_replyHandler) {
        m_replyHandler->close();
        m_replyHandler->deleteLater();
        m_replyHandler = nullptr;
        m_flow->setReplyHandler(nullptr);
    }
    if (!getLinkedStatus())
        return;
    // Additional values of the token answer go out before linkingSucceeded, so a listener already
    // has them when it learns of the success.
    const QVariantMap extra = m_flow->extraTokens();
    if (!extra.isEmpty())
        emit extraTokensReady(extra);
    emit linkingSucceeded();
    getGoogleUserInformation();
}

// Posts the refresh request itself, so the outcome can be handed to done. With no refresh token
// held, done(false) runs before this method returns; otherwise it runs later from the reply.
void YouTube::refreshTokens(std::function<void(bool)> done)
{
    if (m_refreshToken.isEmpty()) {
        done(false);
        return;
    }
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    // Values are percent-encoded by hand because QUrlQuery leaves a plus sign as it is, and a form
    // decoder reads that as a space. For example "a+b" is sent as "a%2Bb".
    form.addQueryItem(QStringLiteral("refresh_token"), QString::fromLatin1(QUrl::toPercentEncoding(m_refreshToken)));
    form.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(m_configuration.clientId)));
    form.addQueryItem(QStringLiteral("client_secret"), QString::fromLatin1(QUrl::toPercentEncoding(m_configuration.clientSecret)));
    QNetworkRequest request(m_configuration.tokenUrl);
    request.setTransferTimeout(m_configuration.transferTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_network->post(request, form.toString(QUrl::FullyEncoded).toLatin1());
    // With this as context object, the callback is dropped if the YouTube object is destroyed
    // first, and done is then not called.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->deleteLater();
        // Without an HTTP answer, as after a timeout, the attribute is invalid and status becomes
        // 0. The tokens then survive a network outage; only 400 or 401 makes the code below forget
        // them.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString accessToken = answer.value(QStringLiteral("access_token")).toString();
        // A successful status is not enough: a body that is no JSON object, or lacks access_token,
        // also counts as a failure, so an empty token cannot replace the current one.
        if (reply->error() != QNetworkReply::NoError || accessToken.isEmpty()) {
            qWarning() << "YouTube: refreshing the sign-in failed, code" << int(reply->error()) << "status" << status;
            // Google refuses a refresh token that is revoked or expired: it is of no further use.
            if (status == 400 || status == 401)
                forgetTokens();
            // Called after any forgetTokens, so the callback already sees the final linked state.
            done(false);
            return;
        }
        m_accessToken = accessToken;
        m_flow->setToken(accessToken);
        const QString refreshToken = answer.value(QStringLiteral("refresh_token")).toString();
        // The answer may leave out the refresh token, which means the present one stays in use. If
        // a new one arrives, it replaces the old one in the member and the flow before both are
        // stored.
        if (!refreshToken.isEmpty()) {
            m_refreshToken = refreshToken;
            m_flow->setRefreshToken(refreshToken);
        }
        storeTokens();
        // What remains after the standard members are removed is passed on. An answer with
        // access_token, expires_in, scope, token_type and id_token leaves just id_token.
        QVariantMap extra = answer.toVariantMap();
        for (const char *standard : {"access_token", "refresh_token", "expires_in", "token_type", "scope"})
            extra.remove(text(standard));
        if (!extra.isEmpty())
            emit extraTokensReady(extra);
        done(true);
    });
}

// Works locally: no request goes to Google. Listeners receive an empty address as the sign that no
// account is shown any more.
void YouTube::logoutCurrentAccount()
{
    forgetTokens();
    m_email.clear();
    emit emailChanged(m_email);
}

void YouTube::handleAuthenticationRequiredError()
{
    // The tokens have to go first; otherwise the refused ones would stay in the settings if the
    // user abandoned the browser page.
    forgetTokens();
    startLogin();
}

bool YouTube::requireLinked()
{
    if (getLinkedStatus())
        return true;
    qWarning() << kNotLinked;
    emit linkingFailed();
    return false;
}

// Two quick viewer requests get the ids 1 and 2. When the reply for 1 arrives, send finds 2 in the
// slot and discards it, while the Chat slot is unaffected. Call it once per operation, not for
// follow-up steps.
quint64 YouTube::beginChain(Chain chain)
{
    return ++m_chainIds[static_cast<int>(chain)];
}

// The text is joined before parsing, so a question mark in pathAndQuery starts a real query
// instead of being encoded as part of the path.
QUrl YouTube::apiUrl(const QUrl &host, const QString &pathAndQuery) const
{
    return QUrl(host.toString(QUrl::StripTrailingSlash) + pathAndQuery);
}

// Calls handler at most once, and not at all when a newer start has taken over the chain. A
// handler can therefore rely on its chain still being current.
void YouTube::send(Chain chain, quint64 id, const Step &step, ReplyHandler handler, bool mayRefresh)
{
    QNetworkRequest request(step.url);
    request.setTransferTimeout(m_configuration.transferTimeoutMs);
    // Read at the time of sending, so the repeat after a refresh carries the new token without any
    // change to the step.
    request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());
    if (step.verb == "POST") {
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", "application/json");
    }
    QNetworkReply *reply = m_network->sendCustomRequest(request, step.verb, step.body);
    // The copy capture matters: step refers to a temporary of the caller that is gone when the
    // reply arrives, and the lambda holds its own copy for a possible repeat.
    connect(reply, &QNetworkReply::finished, this, [=] {
        reply->deleteLater();
        if (m_chainIds[static_cast<int>(chain)] != id)
            return;
        Reply answer;
        answer.error = reply->error();
        // A reply aborted by the transfer timeout may already be closed, and reading from a closed
        // device only produces a warning.
        answer.body = reply->isOpen() ? reply->readAll() : QByteArray();
        // A body that is not a JSON object gives an empty object, which handlers treat as an
        // undefined response when there is no network error.
        answer.object = QJsonDocument::fromJson(answer.body).object();
        answer.hasErrorMember = answer.object.contains(QStringLiteral("error"));
        // An access token that is no longer accepted is renewed once before the step fails.
        if (answer.error == QNetworkReply::AuthenticationRequiredError && mayRefresh && !m_refreshToken.isEmpty()) {
            // The chain is checked once more because a newer start can happen while the refresh is
            // under way. If the refresh fails, the handler gets the original refusal and can begin
            // a new sign-in.
            refreshTokens([=](bool refreshed) {
                if (m_chainIds[static_cast<int>(chain)] != id)
                    return;
                // Passing false limits the renewal to one: a second refusal goes to the handler
                // instead of looping between refresh and request.
                if (refreshed)
                    send(chain, id, step, handler, false);
                else
                    handler(answer);
            });
            return;
        }
        handler(answer);
    });
}

void YouTube::logFailure(const char *operation, const Reply &reply) const
{
    // Codes and Google's error text only: bodies carry account data.
    const QJsonValue error = reply.object.value(QStringLiteral("error"));
    // Both shapes of error are read: {"error":{"message":"x"}} gives x, and {"error":"x"} gives x
    // as well. Without an error member the message is empty and only the code tells what happened.
    const QString message = error.isObject() ? error.toObject().value(QStringLiteral("message")).toString() : error.toString();
    qWarning().noquote() << "YouTube:" << operation << "failed, code" << int(reply.error) << message;
}

void YouTube::getGoogleUserInformation()
{
    emit updateLoginStatus(translated("LoggingInPleaseWait", QStringLiteral("正在登录，请稍候...")));
    if (!requireLinked())
        return;
    QUrl url = apiUrl(m_configuration.googleApiUrl, QStringLiteral("/oauth2/v1/userinfo"));
    url.setQuery(QString());
    send(Chain::UserInfo, beginChain(Chain::UserInfo), {"GET", url, {}},
         [this](const Reply &reply) { onGetGoogleInformationFinished(reply); });
}

void YouTube::onGetGoogleInformationFinished(const Reply &reply)
{
    if (reply.error != QNetworkReply::NoError) {
        logFailure("user information", reply);
        emit updateLoginStatus(translated("YouTubeUserInfoError", QStringLiteral("Unable to get google user information! Error: %1"))
                                   .arg(int(reply.error)));
        // Comes after the status text because startLogin may emit its own, such as the port being
        // in use, and that should be the last one shown.
        if (reply.error == QNetworkReply::AuthenticationRequiredError)
            handleAuthenticationRequiredError();
        return;
    }
    if (reply.hasErrorMember) {
        logFailure("user information", reply);
        emit updateLoginStatus(translated("YouTubeUserInfoRefused", QStringLiteral("Unable to get google user information! ")) + bodyText(reply.body));
        return;
    }
    if (reply.object.isEmpty()) {
        qWarning() << kUndefined;
        emit updateLoginStatus(translated("YouTubeEmptyResponse", text(kUndefined)));
        return;
    }
    qInfo() << "Successfully obtained google user information!";
    // An answer without an email member leaves an empty string, which is still emitted to both
    // listeners.
    m_email = reply.object.value(QStringLiteral("email")).toString();
    emit updateLoginStatus(m_email);
    emit emailChanged(m_email);
}

void YouTube::getYouTubeUserInformation()
{
    if (!requireLinked())
        return;
    const QUrl url = apiUrl(m_configuration.youtubeApiUrl,
                            QStringLiteral("/youtube/v3/channels?part=contentDetails&part=snippet&part=statistics&mine=true"));
    send(Chain::YouTubeInfo, beginChain(Chain::YouTubeInfo), {"GET", url, {}}, [this](const Reply &reply) {
        if (reply.error != QNetworkReply::NoError) {
            logFailure("channel details", reply);
            if (reply.error == QNetworkReply::AuthenticationRequiredError)
                handleAuthenticationRequiredError();
        } else if (reply.hasErrorMember) {
            logFailure("channel details", reply);
            // ok is false although the code is NoError: the HTTP exchange succeeded, and the
            // refusal is found in the body, which is passed along.
            emit sigGetYouTubeInformationFinished(false, QNetworkReply::NoError, reply.body);
        } else if (reply.object.isEmpty()) {
            qWarning() << kUndefined;
        }
    });
}

void YouTube::getUserChannelInfo()
{
    if (!requireLinked())
        return;
    const QUrl url = apiUrl(m_configuration.googleApiUrl, QStringLiteral("/youtube/v3/channels?part=status&mine=true"));
    send(Chain::ChannelInfo, beginChain(Chain::ChannelInfo), {"GET", url, {}}, [this](const Reply &reply) {
        // Errors are tested before emptiness, since a failed request without a JSON body has an
        // empty object too and would otherwise miss the sign-in step below.
        if (reply.error != QNetworkReply::NoError || reply.hasErrorMember) {
            logFailure("Unable to get channel info!", reply);
            if (reply.error == QNetworkReply::AuthenticationRequiredError)
                handleAuthenticationRequiredError();
        } else if (reply.object.isEmpty()) {
            qWarning() << kUndefined;
        }
    });
}

void YouTube::getLiveBroadcasts()
{
    if (!requireLinked())
        return;
    const QUrl url = apiUrl(m_configuration.googleApiUrl, text(kBroadcastsPath));
    send(Chain::Broadcasts, beginChain(Chain::Broadcasts), {"GET", url, {}}, [this](const Reply &reply) {
        if (reply.error != QNetworkReply::NoError || reply.hasErrorMember) {
            logFailure("Unable to get live broadcasts!", reply);
            if (reply.error == QNetworkReply::AuthenticationRequiredError)
                handleAuthenticationRequiredError();
        } else if (reply.object.isEmpty()) {
            qWarning() << kUndefined;
        } else if (reply.object.value(QStringLiteral("items")).toArray().isEmpty()) {
            qWarning() << "Could not find broadcast. Please make sure that you are live streaming.";
        }
    });
}

void YouTube::getViewersCounts(const QString &)
{
    // requireLinked has already emitted linkingFailed; the extra signal gives whoever waits for
    // this request its own result text.
    if (!requireLinked()) {
        emit updateGetViewersCountsRequestResult(translated("YouTubeNotLinked", text(kNotLinked)));
        return;
    }
    send(Chain::Viewers, beginChain(Chain::Viewers), {"GET", apiUrl(m_configuration.googleApiUrl, text(kBroadcastsPath)), {}},
         [this](const Reply &reply) { onStartGetViewersCounts(reply); });
}

// The checks every step of a chain makes before it reads its reply: the text to report, or
// an empty one when the reply can be read.
QString YouTube::stepFailure(const Reply &reply, const QString &errorPrefix, const QString &errorMemberPrefix,
                             const QString &emptyText)
{
    // The network error goes first because such replies often carry an error member as well. With
    // the English texts, a 401 on the lookup reads "Unable to get live broadcasts! Error: 204",
    // 204 being Qt's code and not the HTTP status.
    if (reply.error != QNetworkReply::NoError)
        return errorPrefix + translated("YouTubeErrorCode", QStringLiteral("Error: %1")).arg(int(reply.error));
    if (reply.hasErrorMember)
        return errorMemberPrefix + bodyText(reply.body);
    if (reply.object.isEmpty())
        return emptyText;
    return QString();
}

// A failed step ends its chain: logged, reported through the chain's result signal, and a
// refused token sends the user to sign in again.
void YouTube::reportFailedStep(const char *operation, const Reply &reply, void (YouTube::*resultSignal)(const QString &),
                               const QString &result)
{
    // Also used when the reply itself was fine but held no live broadcast; the log then shows code
    // 0 and no sign-in follows. The result is emitted before signing in again, so the caller hears
    // of the failure before any sign-in signals.
    logFailure(operation, reply);
    emit (this->*resultSignal)(result);
    if (reply.error == QNetworkReply::AuthenticationRequiredError)
        handleAuthenticationRequiredError();
}

void YouTube::onStartGetViewersCounts(const Reply &reply)
{
    // Captures by reference, which holds because fail is used only while this method runs and is
    // not kept by the next request.
    const auto fail = [&](const QString &result) {
        reportFailedStep("live broadcasts", reply, &YouTube::updateGetViewersCountsRequestResult, result);
    };
    const QString broadcastsFailed = translated("YouTubeBroadcastsFailed", QStringLiteral("Unable to get live broadcasts! "));
    if (const QString failure = stepFailure(reply, broadcastsFailed, broadcastsFailed,
                                            translated("YouTubeEmptyResponse", text(kUndefined)));
        !failure.isEmpty())
        return fail(failure);
    const Broadcast broadcast = runningBroadcast(reply.object);
    if (broadcast.id.isEmpty())
        return fail(translated("YouTubeNoBroadcast", text(kNoBroadcast)));
    const QUrl url = apiUrl(m_configuration.googleApiUrl,
                            QStringLiteral("/youtube/v3/videos?part=snippet,liveStreamingDetails&id=%1")
                                .arg(QString::fromLatin1(QUrl::toPercentEncoding(broadcast.id))));
    // The next step goes out under the id already current, which send has just matched to this
    // reply. A new start before the answer raises the id and voids this step too.
    send(Chain::Viewers, m_chainIds[static_cast<int>(Chain::Viewers)], {"GET", url, {}},
         [this](const Reply &next) { onGetViewersCountsFinished(next); });
}

void YouTube::onGetViewersCountsFinished(const Reply &reply)
{
    const auto fail = [&](const QString &result) {
        reportFailedStep("viewer count", reply, &YouTube::updateGetViewersCountsRequestResult, result);
    };
    const QString viewersFailed = translated("YouTubeViewersFailed", QStringLiteral("Unable to get viewers counts! "));
    if (const QString failure = stepFailure(reply, viewersFailed, viewersFailed,
                                            translated("YouTubeEmptyResponse", text(kUndefined)));
        !failure.isEmpty())
        return fail(failure);
    const QJsonArray items = reply.object.value(QStringLiteral("items")).toArray();
    // An empty item list, or a video without streaming details, ends up as the same empty object
    // and is reported as no broadcast.
    const QJsonObject details = items.isEmpty() ? QJsonObject()
                                                : items.first().toObject().value(QStringLiteral("liveStreamingDetails")).toObject();
    if (details.isEmpty())
        return fail(translated("YouTubeNoBroadcast", text(kNoBroadcast)));
    // The API delivers this number as a JSON string. A missing member gives an empty string, which
    // is emitted unchanged rather than as zero.
    const QString counts = details.value(QStringLiteral("concurrentViewers")).toString();
    emit updateViewersCounts(counts);
    emit updateGetViewersCountsRequestResult(translated("YouTubeViewersCounted", QStringLiteral("Succeeded in get viewers counts.")));
    qInfo() << "Viewers counts:" << counts;
}

void YouTube::sendChatMessage(const QString &, const QString &message)
{
    if (!requireLinked()) {
        emit updateSendChatMessageRequestResult(translated("YouTubeNotLinked", text(kNotLinked)));
        return;
    }
    // Rejected before beginChain, so an empty message does not void a send that is still under
    // way. Text made only of spaces is not empty and passes.
    if (message.isEmpty()) {
        const QString result = translated("ChatMessageCannotBeEmpty", QStringLiteral("聊天消息不能为空！"));
        qWarning().noquote() << result;
        emit updateSendChatMessageRequestResult(result);
        return;
    }
    // Kept in a member until the broadcast lookup answers. A second call before then replaces the
    // text and voids the first lookup, so only the newer message is posted; a message already
    // posted merely loses its reply.
    m_pendingChatMessage = message;
    send(Chain::Chat, beginChain(Chain::Chat), {"GET", apiUrl(m_configuration.googleApiUrl, text(kBroadcastsPath)), {}},
         [this](const Reply &reply) { onStartSendChatMessage(reply); });
}

void YouTube::onStartSendChatMessage(const Reply &reply)
{
    const auto fail = [&](const QString &result) {
        reportFailedStep("live broadcasts", reply, &YouTube::updateSendChatMessageRequestResult, result);
    };
    const QString broadcastsFailed = translated("YouTubeBroadcastsFailed", QStringLiteral("Unable to get live broadcasts! "));
    if (const QString failure = stepFailure(reply, broadcastsFailed, broadcastsFailed,
                                            translated("YouTubeEmptyChatResponse", text(kUndefinedChat)));
        !failure.isEmpty())
        return fail(failure);
    const Broadcast broadcast = runningBroadcast(reply.object);
    if (broadcast.id.isEmpty())
        return fail(translated("YouTubeNoBroadcast", text(kNoBroadcast)));
    const QJsonObject body{
        {QStringLiteral("snippet"),
         QJsonObject{{QStringLiteral("liveChatId"), broadcast.liveChatId},
                     {QStringLiteral("type"), QStringLiteral("textMessageEvent")},
                     {QStringLiteral("textMessageDetails"), QJsonObject{{QStringLiteral("messageText"), m_pendingChatMessage}}}}}};
    const QUrl url = apiUrl(m_configuration.youtubeApiUrl, QStringLiteral("/youtube/v3/liveChat/messages?part=snippet"));
    // send adds the JSON headers because the verb is POST. If the token is refused, the same body
    // is posted again after the renewal.
    send(Chain::Chat, m_chainIds[static_cast<int>(Chain::Chat)],
         {"POST", url, QJsonDocument(body).toJson(QJsonDocument::Compact)},
         [this](const Reply &next) { onSendChatMessageFinished(next); });
}

void YouTube::onSendChatMessageFinished(const Reply &reply)
{
    const auto fail = [&](const QString &result) {
        reportFailedStep("chat message", reply, &YouTube::updateSendChatMessageRequestResult, result);
    };
    // The hint about enabling live chat appears only when an error member comes with a successful
    // HTTP status; a status of 400 or above takes the first prefix and a code.
    if (const QString failure = stepFailure(reply, translated("YouTubeChatFailed", QStringLiteral("Unable to send chat message. ")),
                                            translated("YouTubeChatRefused", QStringLiteral("Unable to send chat message. Please make sure that live chat is enabled. ")),
                                            translated("YouTubeEmptyChatResponse", text(kUndefinedChat)));
        !failure.isEmpty())
        return fail(failure);
    emit updateSendChatMessageRequestResult(translated("YouTubeChatSent", QStringLiteral("Send chat message successfully!")));
}
