// "sendUserInfo": the signed-in user and an access token of the AI service, for plug-ins
// that Trevix started. The token exchange is asynchronous and answers once.
#include "pluginserver/kxpluginserver.h"

#include <QCryptographicHash>

#include "account/aiservicetokenlogin.h"
#include "account/kxuserbutton.h"
#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"

// Sends the signed-in user's details and a service token to started plug-ins, either to one that
// asked or to all that are running. Both ways read the stored account token, exchange it through a
// new AIServiceTokenLogin and build the same payload when the answer arrives. Because time passes
// in between, the receivers are checked under the send lock at the moment of sending.
void KXPluginServer::setUpUserInfo()
{
    connect(this, &KXPluginServer::sigGetUserInfo, this,
            [this](const QPointer<QWebSocket> &sender) { sendUserInfo(sender); });
}

QJsonObject KXPluginServer::userInfoPayload(const QString &token, int expiresIn)
{
    // Without a login the payload is empty, but the callers still send the frame.
    if (!KXUserButton::isLoginState)
        return {};
    return {{QStringLiteral("expires_in"), expiresIn},
            {QStringLiteral("token"), token},
            {QStringLiteral("loginImageUrl"), KXUserButton::loginImageUrl},
            {QStringLiteral("loginName"), KXUserButton::loginName},
            {QStringLiteral("loginID"),
             QString::fromLatin1(
                 QCryptographicHash::hash(KXUserButton::loginID.toUtf8(), QCryptographicHash::Md5).toHex())}};
}

// Takes a plain pointer, so the callers test isUsable first and hold m_sendLock.
void KXPluginServer::sendUserInfoFrame(QWebSocket *socket, const QJsonObject &payload)
{
    sendFrame(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("sendUserInfo")},
                                  {QStringLiteral("payload"), payload}});
}

void KXPluginServer::sendUserInfo(const QPointer<QWebSocket> &socket)
{
    // The access token and the user's identity are for the plug-ins Trevix started, never
    // for pages or sockets that merely connected.
    if (!socket || KXPluginManager::isInstancePointerRelease()
        || !isStartedPlugin(KXPluginManager::instance()->getPluginCode(socket)))
        return;
    const QString accountToken = Utilities::getUserTokenDecryptECB();
    // No account token means no exchange and no reply.
    if (accountToken.isEmpty())
        return;
    auto *login = new AIServiceTokenLogin(this);
    // The captured QPointer becomes null if the socket is destroyed during the exchange.
    // deleteLater is used because the login object is still emitting its signal.
    connect(login, &AIServiceTokenLogin::sigFinished, this, [this, login, socket](const QString &token, int expiresIn) {
        sendUserInfo(socket, token, expiresIn);
        login->deleteLater();
    });
    login->start(accountToken);
}

void KXPluginServer::sendUserInfo(const QPointer<QWebSocket> &socket, const QString &token, int expiresIn)
{
    // Repeats the checks made before the exchange, since the socket or its registration may have
    // gone meanwhile.
    Locker locker(&m_sendLock);
    if (!isUsable(socket) || KXPluginManager::isInstancePointerRelease()
        || !isStartedPlugin(KXPluginManager::instance()->getPluginCode(socket)))
        return;
    sendUserInfoFrame(socket.data(), userInfoPayload(token, expiresIn));
}

void KXPluginServer::sendUserInfo()
{
    if (KXPluginManager::isInstancePointerRelease())
        return;
    const QString accountToken = Utilities::getUserTokenDecryptECB();
    // Logs only whether the token is empty, never its value.
    qInfo().noquote() << QStringLiteral("token.isEmpty() ") + (accountToken.isEmpty() ? QStringLiteral("true")
                                                                                      : QStringLiteral("false"));
    auto *login = new AIServiceTokenLogin(this);
    connect(login, &AIServiceTokenLogin::sigFinished, this, [this, login](const QString &token, int expiresIn) {
        // Scheduled first, so the early return below still frees the login object.
        login->deleteLater();
        Locker locker(&m_sendLock);
        if (KXPluginManager::isInstancePointerRelease())
            return;
        const QJsonObject payload = userInfoPayload(token, expiresIn);
        // The plug-ins running when the answer comes, each once.
        for (const PluginCode &record : KXPluginManager::instance()->getAllPluginCode()) {
            if (isStartedPlugin(record) && isUsable(record.webSocket))
                sendUserInfoFrame(record.webSocket.data(), payload);
        }
    });
    // Started after the connection is made, so even an immediate answer is received.
    login->start(accountToken);
}
