// Frames to the keyboard web pages that Trevix serves: device reports, connection, language
// and page changes. They carry "event" and their own members only.
#include "pluginserver/kxpluginserver.h"

#include "pluginmanager/kxpluginmanager.h"

// Only an exact match of the Origin counts, and an empty Origin fails even if the list held an
// empty string. A null socket gives false.
bool KXPluginServer::isHostedPage(const QPointer<QWebSocket> &socket) const
{
    return socket && !socket->origin().isEmpty() && m_hostedPageOrigins.contains(socket->origin());
}

// The send lock is taken before the checks because onSocketDisconnected adds to the closed list
// under it, so no disconnect is recorded between check and send. The lock is recursive, as
// sendFrame can close an over-limit socket and re-enter that handler.
void KXPluginServer::sendToPage(const QPointer<QWebSocket> &socket, const QJsonObject &frame)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease() || !isUsable(socket))
        return;
    sendFrame(socket.data(), frame);
}

void KXPluginServer::onDeviceSendToWeb(const QByteArray &data, const QPointer<QWebSocket> &socket)
{
    // Device reports are binary; Base64 carries every byte intact.
    sendToPage(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("onDeviceSendToWeb")},
                                   {QStringLiteral("command"), QString::fromLatin1(data.toBase64())}});
}

// With no page socket set, the pointer is null and sendToPage drops the frame.
void KXPluginServer::onDeviceSendToWeb(const QByteArray &data) { onDeviceSendToWeb(data, m_webPageSocket); }

void KXPluginServer::onKeyBoardDeviceConnect(int productId, int vendorId, const QPointer<QWebSocket> &socket)
{
    // Only the pair -1/-1 passes: product -1 with vendor 5 returns here.
    if (productId != -1 || vendorId != -1)
        return;
    // A null argument, the declared default, falls back to the shared page socket.
    sendToPage(socket ? socket : m_webPageSocket,
               QJsonObject{{QStringLiteral("event"), QStringLiteral("keyBoardDeviceConnect")},
                           {QStringLiteral("pid"), -1},
                           {QStringLiteral("vid"), -1}});
}

void KXPluginServer::onKeyBoardDeviceLanguage(const QString &language, const QPointer<QWebSocket> &socket)
{
    sendToPage(socket, QJsonObject{{QStringLiteral("event"), QStringLiteral("updateLanguage")},
                                   {QStringLiteral("language"), language}});
}

void KXPluginServer::sendChangeWebPage(const QPointer<QWebSocket> &socket, int page)
{
    sendToPage(socket,
               QJsonObject{{QStringLiteral("event"), QStringLiteral("changeWebPage")}, {QStringLiteral("page"), page}});
}
