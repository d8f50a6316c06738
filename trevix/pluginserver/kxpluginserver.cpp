// Listening, connections, disconnects and the one send path of the plug-in server.
#include "pluginserver/kxpluginserver.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "os/descriptorlimit.h"
#include "pluginmanager/hostedpages.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/pluginconnectionlimits.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace {
KXPluginServer *g_server = nullptr;
quint16 g_instancePort = KXPluginServer::kDefaultPort;
} // namespace

KXPluginServer *KXPluginServer::instance()
{
    if (!g_server)
        g_server = new KXPluginServer(nullptr, g_instancePort);
    return g_server;
}

bool KXPluginServer::hasInstance() { return g_server != nullptr; }

void KXPluginServer::release()
{
    delete g_server;
    g_server = nullptr;
}

void KXPluginServer::setInstancePort(quint16 port) { g_instancePort = port; }

KXPluginServer::KXPluginServer(QObject *parent, quint16 port, int retryInterval)
    : QObject(parent), m_port(port), m_retryInterval(retryInterval)
{
    // The keyboards' pages that the program shows itself, under the origin of this run alone.
    m_hostedPageOrigins = {HostedPages::origin()};
    m_urlOpener = [](const QString &url) { Utilities::openWebUrl(url); };
    m_server = new QWebSocketServer(QStringLiteral("KXPluginServer"), QWebSocketServer::NonSecureMode);
    connect(this, &QObject::destroyed, m_server, &QObject::deleteLater);
    // Connections are accepted here and handed to the WebSocket server only while they fit
    // under the caps, so that a flood never takes the descriptors Trevix needs.
    m_tcpServer = new QTcpServer(this);
    m_connectionLimits = new PluginConnectionLimits(this);
    m_connectionLimits->setCaps(PluginConnectionLimits::capsForDescriptorLimit(DescriptorLimit::soft()));
    connect(m_tcpServer, &QTcpServer::newConnection, this, &KXPluginServer::handleNewTcpConnection);
    // Out of descriptors after all: the listener pauses; try again a moment later.
    connect(m_tcpServer, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        qWarning() << "Plug-in server could not accept a connection:" << error;
        QTimer::singleShot(100, m_tcpServer, [server = m_tcpServer] { server->resumeAccepting(); });
    });
    connect(m_server, &QWebSocketServer::newConnection, this, &KXPluginServer::handleNewConnection);
    // Any local program or web page may open a connection; pages from other web origins
    // are refused during the handshake. Plug-ins send no Origin.
    connect(m_server, &QWebSocketServer::originAuthenticationRequired, this,
            &KXPluginServer::onOriginAuthenticationRequired, Qt::DirectConnection);
    setUpScreenAndAudio();
    setUpUserInfo();
    startListen(port);
}

KXPluginServer::~KXPluginServer()
{
    m_shuttingDown = true;
    if (m_tcpServer)
        m_tcpServer->close();
    if (m_server) {
        m_server->disconnect();
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (g_server == this)
        g_server = nullptr;
}

bool KXPluginServer::startListen(quint16 port)
{
    if (m_shuttingDown || !m_server)
        return false;
    if (m_tcpServer->isListening())
        return true;
    if (m_tcpServer->listen(QHostAddress(QHostAddress::LocalHost), port)) {
        m_port = m_tcpServer->serverPort();
        return true;
    }
    qCritical() << "Faild to listen plugin websocket server with port" << port << "because of"
                << m_tcpServer->errorString();
    quint16 next = port;
    while (next == port)
        next = Utilities::getsARandomServerPort();
    m_port = next;
    QTimer::singleShot(m_retryInterval, this, [this] { startListen(m_port); });
    return false;
}

quint16 KXPluginServer::getServerPort() const { return m_port; }

bool KXPluginServer::isListening() const { return m_tcpServer && m_tcpServer->isListening(); }

void KXPluginServer::setIsSleeping(bool sleeping) { m_sleeping = sleeping; }

void KXPluginServer::removeWebsocketDisconnection(QWebSocket *socket) { m_closedSockets.removeOne(socket); }

bool KXPluginServer::isAllowedOrigin(const QString &origin) const
{
    // Plug-in processes send no Origin; local pages (HTML plug-ins and inspectors in the
    // embedded browser) send "file://" or the opaque "null".
    if (origin.isEmpty() || origin == QLatin1String("null") || origin.startsWith(QLatin1String("file://")))
        return true;
    return m_hostedPageOrigins.contains(origin);
}

void KXPluginServer::onOriginAuthenticationRequired(QWebSocketCorsAuthenticator *authenticator)
{
    const bool allowed = isAllowedOrigin(authenticator->origin());
    if (!allowed)
        qWarning() << "Plug-in server refused a connection from the web origin" << authenticator->origin();
    authenticator->setAllowed(allowed);
}

void KXPluginServer::handleNewTcpConnection()
{
    while (QTcpSocket *connection = m_tcpServer->nextPendingConnection()) {
        if (m_shuttingDown || !m_connectionLimits->admit(connection)) {
            connection->abort();
            connection->deleteLater();
            continue;
        }
        m_server->handleConnection(connection);
    }
}

bool KXPluginServer::isLocalPageOrigin(const QString &origin)
{
    return origin == QLatin1String("null") || origin.startsWith(QLatin1String("file://"));
}

void KXPluginServer::handleNewConnection()
{
    while (m_server->hasPendingConnections())
        acceptWebSocket(m_server->nextPendingConnection());
}

void KXPluginServer::acceptWebSocket(QWebSocket *socket)
{
    if (!socket)
        return;
    // A new socket can be given the address of one that was deleted.
    m_closedSockets.removeOne(socket);
    // Its handshake is done: the connection keeps its place under the caps while it is open.
    SocketBudget budget;
    budget.uid = m_connectionLimits->handshakeCompleted(socket);
    m_budgets.insert(socket, budget);
    forgetHandedOver(socket);
    connect(socket, &QObject::destroyed, this, [this](QObject *gone) {
        m_budgets.remove(static_cast<QWebSocket *>(gone));
        forgetHandedOver(static_cast<QWebSocket *>(gone));
    });
    // Until it registers, a socket may send only small frames and little in all; Trevix's
    // own keyboard pages of the user's own session never register and are trusted as they are.
    socket->setMaxAllowedIncomingFrameSize(kUnregisteredFrameSize);
    socket->setMaxAllowedIncomingMessageSize(kUnregisteredFrameSize);
    if (isHostedPage(socket) && isOwnUsersSocket(socket))
        trustSocket(socket);
    connect(this, &QObject::destroyed, socket, &QObject::deleteLater);
    const QPointer<QWebSocket> guarded(socket);
    connect(socket, &QWebSocket::disconnected, this, [this, guarded] { onSocketDisconnected(guarded); },
            Qt::DirectConnection);
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, guarded](const QByteArray &message) { onBinaryMessageReceived(guarded, message); },
            Qt::DirectConnection);
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, guarded](const QString &message) { onTextMessageReceived(guarded, message); },
            Qt::DirectConnection);
}

void KXPluginServer::forgetHandedOver(const QWebSocket *socket)
{
    QMutexLocker locker(&m_handedOverLock);
    m_handedOver.remove(socket);
}

void KXPluginServer::onBinaryMessageReceived(const QPointer<QWebSocket> &socket, const QByteArray &message)
{
    onTextMessageReceived(socket, QString::fromUtf8(message));
}

void KXPluginServer::trustSocket(QWebSocket *socket)
{
    if (!socket)
        return;
    m_budgets[socket].trusted = true;
    socket->setMaxAllowedIncomingFrameSize(kMaxFrameSize);
    socket->setMaxAllowedIncomingMessageSize(kMaxFrameSize);
}

bool KXPluginServer::isOwnUsersSocket(const QPointer<QWebSocket> &socket) const
{
    return socket && m_budgets.value(socket.data()).uid == int(::getuid());
}

bool KXPluginServer::takeFromBudget(const QPointer<QWebSocket> &socket, qint64 bytes)
{
    if (!socket)
        return false;
    const auto it = m_budgets.find(socket.data());
    if (it == m_budgets.end() || it->trusted)
        return true;
    it->received += bytes;
    if (it->received <= kUnregisteredBudget)
        return true;
    closeOverBudget(socket.data(), QStringLiteral("Too much data before registration"));
    return false;
}

void KXPluginServer::closeOverBudget(QWebSocket *socket, const QString &why)
{
    if (socket->state() == QAbstractSocket::UnconnectedState)
        return; // closed already
    qWarning().noquote() << "Plug-in server closed a socket:" << why;
    m_budgets.remove(socket);
    socket->close(QWebSocketProtocol::CloseCodeTooMuchData, why);
    socket->flush();
    socket->abort();
}

void KXPluginServer::onSocketDisconnected(const QPointer<QWebSocket> &socket)
{
    Locker locker(&m_sendLock);
    if (!socket)
        return;
    if (socket->closeCode() != QWebSocketProtocol::CloseCodeNormal)
        qCritical() << "onSocketDisconnected" << socket.data() << socket->closeCode() << socket->closeReason();
    m_closedSockets.append(socket.data());
    if (KXPluginManager::isInstancePointerRelease() || !KXPluginManager::instance()) {
        socket->deleteLater();
        return;
    }
    KXPluginManager *manager = KXPluginManager::instance();
    const PluginCode record = manager->getPluginCode(socket);
    if (record.pluginUUID.isEmpty()) {
        socket->deleteLater();
        return;
    }
    qInfo() << "onSocketDisconnected"
            << (record.isPropertyInspector ? QStringLiteral("Property inspector %1 %2 is now disconnected")
                                           : QStringLiteral("Plugin %1 %2 is now disconnected"))
                   .arg(record.pluginUUID, record.isPropertyInspector ? record.inspectedPluginName : record.pluginName);
    if (m_sleeping) {
        // A page plug-in registers again after wake; backgrounds are left alone meanwhile.
        if (record.webView) {
            manager->updatePluginCodeSocket(socket, nullptr);
            socket->deleteLater();
        } else {
            manager->removePluginCode(socket);
        }
        return;
    }
    // Every device whose background the closing socket painted gets its own background back.
    for (auto it = m_backgroundOwners.constBegin(); it != m_backgroundOwners.constEnd(); ++it) {
        if (it.value() == socket)
            emit sigStopBackGround(it.key(), true, true);
    }
    qInfo() << "Trying to reload the plug-in or remove its data";
    manager->removePluginCode(socket);
}

bool KXPluginServer::isUsable(const QPointer<QWebSocket> &socket) const
{
    return socket && !isClosed(socket.data());
}

void KXPluginServer::sendFrame(QWebSocket *socket, const QJsonObject &frame)
{
    // QJsonObject keeps its keys sorted, so the compact form lists them in ascending order.
    const QByteArray utf8 = QJsonDocument(frame).toJson(QJsonDocument::Compact);
    const QString text = QString::fromUtf8(utf8);
    if (QThread::currentThread() == socket->thread()) {
        writeFrame(socket, text);
        return;
    }
    // A socket is used only on its own thread: a sender on a worker thread hands the frame
    // over in order. Until it is written, it counts against the socket's limit like the bytes
    // the socket holds, so a peer that stops reading cannot make the hand-over queue grow.
    const qint64 bytes = utf8.size();
    bool overLimit = false;
    {
        QMutexLocker locker(&m_handedOverLock);
        qint64 &handedOver = m_handedOver[socket];
        overLimit = handedOver + bytes > m_queuedBytesLimit;
        if (!overLimit)
            handedOver += bytes;
    }
    const QPointer<KXPluginServer> server(this);
    if (overLimit) {
        QMetaObject::invokeMethod(socket, [server, socket] {
            if (server)
                server->closeOverBudget(socket, QStringLiteral("The peer does not read its frames"));
        }, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(socket, [server, socket, text, bytes] {
        if (!server)
            return;
        {
            QMutexLocker locker(&server->m_handedOverLock);
            server->m_handedOver[socket] -= bytes;
        }
        server->writeFrame(socket, text);
    }, Qt::QueuedConnection);
}

void KXPluginServer::writeFrame(QWebSocket *socket, const QString &text)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    qint64 handedOver = 0;
    {
        QMutexLocker locker(&m_handedOverLock);
        handedOver = m_handedOver.value(socket);
    }
    // A peer that stops reading would make its queue grow without end.
    if (socket->bytesToWrite() + handedOver > m_queuedBytesLimit) {
        closeOverBudget(socket, QStringLiteral("The peer does not read its frames"));
        return;
    }
    socket->sendTextMessage(text);
    // Out now, not when the event loop next polls: a key press must not wait for the
    // work that follows it (the press look).
    socket->flush();
}

PluginCode KXPluginServer::pluginCodeOfAction(const QString &actionUUID) const
{
    KXPluginManager *manager = KXPluginManager::instance();
    const QString folder = manager->findPluginPathByUUID(actionUUID);
    return manager->getPluginCode(QString(), folder);
}

void KXPluginServer::sendToActionPlugin(const QString &actionUUID, const std::function<QJsonObject()> &build)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    const PluginCode record = pluginCodeOfAction(actionUUID);
    if (!isUsable(record.webSocket))
        return;
    sendFrame(record.webSocket.data(), build());
}

void KXPluginServer::sendToRegistration(const QString &registrationId, const std::function<QJsonObject()> &build)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease() || registrationId.isEmpty())
        return;
    const PluginCode record = KXPluginManager::instance()->getPluginCode(registrationId);
    if (!isUsable(record.webSocket))
        return;
    sendFrame(record.webSocket.data(), build());
}

void KXPluginServer::sendToEveryRecord(bool includeInspectors, const std::function<QJsonObject()> &build)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    const QHash<QString, PluginCode> records = KXPluginManager::instance()->getAllPluginCode();
    for (const PluginCode &record : records) {
        if (!isUsable(record.webSocket) || (record.isPropertyInspector && !includeInspectors))
            continue;
        sendFrame(record.webSocket.data(), build());
    }
}

bool KXPluginServer::getPluginActionUUIDIsConnected(const QString &actionUUID)
{
    if (KXPluginManager::isInstancePointerRelease())
        return false;
    return isUsable(pluginCodeOfAction(actionUUID).webSocket);
}

QString KXPluginServer::backgroundDeviceKey(const QString &modelKey, const QString &serialNumber)
{
    const QString id = Utilities::getDeviceInfo(modelKey, serialNumber).value(QStringLiteral("id")).toString();
    return id.isEmpty() ? modelKey + serialNumber : id;
}

bool KXPluginServer::appendBackgroundDeviceSocket(const QString &actionUUID, const QString &modelKey,
                                                  const QString &serialNumber)
{
    if (KXPluginManager::isInstancePointerRelease())
        return false;
    const PluginCode record = pluginCodeOfAction(actionUUID);
    if (!isUsable(record.webSocket))
        return false;
    m_backgroundOwners.insert(backgroundDeviceKey(modelKey, serialNumber), record.webSocket);
    return true;
}

void KXPluginServer::appendLockScreenListener(const QPointer<QWebSocket> &socket)
{
    Locker locker(&m_sendLock);
    if (socket && !m_lockScreenListeners.contains(socket))
        m_lockScreenListeners.append(socket);
}
