#include "kxlibrary/kxwebsocketserver.h"

#include "kxlibrary/localserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <utility>
#include <QWebSocketCorsAuthenticator>

namespace {

constexpr qint64 kMaxMessageBytes = 16 * 1024;
constexpr int kMaxTokenLength = 8 * 1024;

QStringList &defaultOrigins()
{
    static QStringList origins;
    return origins;
}

} // namespace

void KXWebsocketServer::setDefaultAllowedOrigins(const QStringList &origins)
{
    defaultOrigins() = origins;
    if (KXWebsocketServer *shared = LocalServer::sharedSlot<KXWebsocketServer>().data())
        shared->setAllowedOrigins(origins);
}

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
    setAllowedOrigins(defaultOrigins());
    // Connections are accepted here and counted from their first byte; the WebSocket server
    // only does the opening handshake of those let in.
    m_listener.setMaxPendingConnections(m_limits.maxConnections);
    m_server.setMaxPendingConnections(m_limits.maxConnections);
    m_server.setHandshakeTimeout(m_limits.handshakeTimeoutMs);
    connect(&m_listener, &QTcpServer::newConnection, this, &KXWebsocketServer::onIncomingConnection);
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
    // The connections still in their opening handshake belong to the listener, which goes
    // last of the members: ended now, their ends reach no handler of a server half gone.
    const QList<QTcpSocket *> handshaking = std::exchange(m_handshaking, {});
    for (QTcpSocket *socket : handshaking) {
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        delete socket;
    }
}

bool KXWebsocketServer::listen(const QHostAddress &address, quint16 port)
{
    QString logLine;
    const bool ok = LocalServer::listenAnew(m_listener, address, port, QStringLiteral("Token server"), logLine);
    emit sigPrintLog(logLine);
    return ok;
}

void KXWebsocketServer::close()
{
    m_listener.close();
}

void KXWebsocketServer::setLimits(const Limits &limits)
{
    m_limits = limits;
    m_listener.setMaxPendingConnections(limits.maxConnections);
    m_server.setMaxPendingConnections(limits.maxConnections);
    m_server.setHandshakeTimeout(limits.handshakeTimeoutMs);
}

int KXWebsocketServer::connectionCount() const
{
    return int(m_handshaking.size()) + m_live;
}

void KXWebsocketServer::onIncomingConnection()
{
    while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
        if (connectionCount() >= m_limits.maxConnections) {
            // Said once per run of refusals, so a flood does not flood the log as well.
            if (!m_refusalLogged)
                emit sigPrintLog(QStringLiteral("Token server is full (%1 connections), refusing new ones")
                                     .arg(m_limits.maxConnections));
            m_refusalLogged = true;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_refusalLogged = false;
        m_handshaking.append(socket);
        const auto drop = [this, socket] {
            if (!m_handshaking.removeOne(socket))
                return false; // it became a WebSocket meanwhile
            socket->abort();
            socket->deleteLater();
            return true;
        };
        connect(socket, &QTcpSocket::disconnected, this, drop);
        // Whoever has not finished the opening handshake in time is dropped.
        QTimer::singleShot(m_limits.handshakeTimeoutMs, socket, [this, drop] {
            if (drop())
                emit sigPrintLog(QStringLiteral("Token server dropped a connection without a handshake"));
        });
        m_server.handleConnection(socket);
    }
}

void KXWebsocketServer::adoptUpgraded(QWebSocket *socket)
{
    // The connection it was made from is the WebSocket's now: counted and watched through it.
    for (qsizetype i = 0; i < m_handshaking.size(); ++i) {
        QTcpSocket *raw = m_handshaking.at(i);
        if (raw && raw->peerPort() == socket->peerPort() && raw->peerAddress() == socket->peerAddress()) {
            disconnect(raw, nullptr, this, nullptr);
            m_handshaking.removeAt(i);
            break;
        }
    }
    ++m_live;
    connect(socket, &QObject::destroyed, this, [this] { --m_live; });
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
        adoptUpgraded(socket);
        watchIdle(socket);
    }
}

void KXWebsocketServer::watchIdle(QWebSocket *socket)
{
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_limits.idleTimeoutMs);
    const auto restart = [idle] { idle->start(); };
    connect(socket, &QWebSocket::textFrameReceived, idle, restart);
    connect(socket, &QWebSocket::binaryFrameReceived, idle, restart);
    connect(socket, &QWebSocket::pong, idle, restart);
    connect(idle, &QTimer::timeout, socket, [this, socket] {
        emit sigPrintLog(QStringLiteral("Token server closed an idle connection"));
        socket->abort();
    });
    idle->start();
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
