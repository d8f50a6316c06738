#include "kxlibrary/kxwebsocketserver.h"

#include "kxlibrary/localserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QWebSocketCorsAuthenticator>

namespace {

constexpr qint64 kMaxMessageBytes = 16 * 1024;
constexpr int kMaxTokenLength = 8 * 1024;

} // namespace

KXWebsocketServer *KXWebsocketServer::instance()
{
    return LocalServer::shared<KXWebsocketServer>("Token server");
}

void KXWebsocketServer::release()
{
    LocalServer::releaseShared<KXWebsocketServer>();
}

KXWebsocketServer::KXWebsocketServer(QObject *parent)
    : QObject(parent), m_server(QStringLiteral("KXWebsocketServer"), QWebSocketServer::NonSecureMode)
{
    qRegisterMetaType<QPointer<QWebSocket>>("QPointer<QWebSocket>");
    m_server.setMaxPendingConnections(8);
    connect(&m_server, &QWebSocketServer::newConnection, this, &KXWebsocketServer::onNewConnection);
    connect(&m_server, &QWebSocketServer::originAuthenticationRequired, this,
            [this](QWebSocketCorsAuthenticator *authenticator) {
                const QString origin = normalisedOrigin(authenticator->origin());
                const bool allowed = !origin.isEmpty() && m_allowedOrigins.contains(origin);
                authenticator->setAllowed(allowed);
                if (!allowed)
                    emit sigPrintLog(QStringLiteral("Token server refused a page from \"%1\"").arg(authenticator->origin()));
            });
}

KXWebsocketServer::~KXWebsocketServer()
{
    close();
}

bool KXWebsocketServer::listen(const QHostAddress &address, quint16 port)
{
    QString logLine;
    const bool ok = LocalServer::listenAnew(m_server, address, port, QStringLiteral("Token server"), logLine);
    emit sigPrintLog(logLine);
    return ok;
}

void KXWebsocketServer::close()
{
    m_server.close();
}

QString KXWebsocketServer::normalisedOrigin(const QString &origin)
{
    const QUrl url(origin.trimmed());
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return QString();
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    const int port = url.port(defaultPort);
    QString result = scheme + QStringLiteral("://") + url.host().toLower();
    if (port != defaultPort && port >= 0)
        result += QLatin1Char(':') + QString::number(port);
    return result;
}

void KXWebsocketServer::setAllowedOrigins(const QStringList &origins)
{
    m_allowedOrigins.clear();
    for (const QString &origin : origins) {
        const QString normalised = normalisedOrigin(origin);
        if (!normalised.isEmpty())
            m_allowedOrigins << normalised;
    }
}

void KXWebsocketServer::onNewConnection()
{
    while (QWebSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &message) { onTextMessage(socket, message); });
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void KXWebsocketServer::onTextMessage(QWebSocket *socket, const QString &message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    const QJsonValue token = document.object().value(QLatin1String("token"));
    if (!document.isObject() || !token.isString() || token.toString().size() > kMaxTokenLength) {
        emit sigPrintLog(QStringLiteral("Token server ignored a message without a token"));
        return;
    }
    // The token itself never reaches the log.
    emit sigPrintLog(QStringLiteral("Token server received a user token"));
    emit sigGetUserToken(QPointer<QWebSocket>(socket), token.toString());
}
