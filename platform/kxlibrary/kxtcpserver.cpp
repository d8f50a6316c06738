#include "kxlibrary/kxtcpserver.h"

#include "kxlibrary/localserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

namespace {

// Values that are not JSON strings count as empty, as the admission list treats them.
QString stringMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

bool intMember(const QJsonObject &object, const char *key, int *out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < -1e6 || number > 1e6)
        return false;
    *out = int(number);
    return true;
}

constexpr int kMaxTicksPerLine = 32;

} // namespace

KXTcpServer *KXTcpServer::instance()
{
    return LocalServer::shared<KXTcpServer>("Network device server");
}

void KXTcpServer::release()
{
    LocalServer::releaseShared<KXTcpServer>();
}

KXTcpServer::KXTcpServer(QObject *parent) : QObject(parent)
{
    m_server.setMaxPendingConnections(8);
    connect(&m_server, &QTcpServer::newConnection, this, &KXTcpServer::onNewConnection);
}

KXTcpServer::~KXTcpServer()
{
    close();
}

bool KXTcpServer::listen(const QHostAddress &address, quint16 port)
{
    QString logLine;
    const bool ok = LocalServer::listenAnew(m_server, address, port, QStringLiteral("Network device server"), logLine);
    emit sigPrintLog(logLine);
    return ok;
}

void KXTcpServer::close()
{
    m_server.close();
    const QList<QTcpSocket *> sockets = m_clients.keys();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        const bool introduced = m_clients.value(socket).introduced;
        m_clients.remove(socket);
        if (introduced)
            emit sigClientDisconnected(socket);
        socket->abort();
        retire(socket);
    }
}

void KXTcpServer::retire(QTcpSocket *socket)
{
    if (m_reportDepth > 0)
        m_retired << socket;
    else
        socket->deleteLater();
}

void KXTcpServer::releaseRetired()
{
    const QList<QTcpSocket *> sockets = std::exchange(m_retired, {});
    for (QTcpSocket *socket : sockets)
        socket->deleteLater();
}

QList<QTcpSocket *> KXTcpServer::connectedClients() const
{
    QList<QTcpSocket *> result;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (it->introduced)
            result << it.key();
    }
    return result;
}

QString KXTcpServer::describe(QTcpSocket *socket) const
{
    return QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
}

void KXTcpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        if (m_clients.size() >= m_maxClients) {
            emit sigPrintLog(QStringLiteral("Network device %1 refused: too many clients").arg(describe(socket)));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Client &client = m_clients[socket];
        client.helloTimer = new QTimer(socket);
        client.helloTimer->setSingleShot(true);
        connect(client.helloTimer, &QTimer::timeout, this, [this, socket] {
            drop(socket, QStringLiteral("it did not say who it is"));
        });
        client.helloTimer->start(m_helloTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        emit sigPrintLog(QStringLiteral("Network device %1 connected").arg(describe(socket)));
    }
}

void KXTcpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    ++m_reportDepth;
    const auto reported = qScopeGuard([this] {
        if (--m_reportDepth == 0)
            releaseRetired();
    });
    it->pending.append(socket->readAll());
    qsizetype newline;
    while ((newline = it->pending.indexOf('\n')) >= 0) {
        QByteArray line = it->pending.left(newline);
        it->pending.remove(0, newline + 1);
        if (line.size() > m_maxLineBytes) {
            drop(socket, QStringLiteral("a line is longer than %1 bytes").arg(m_maxLineBytes));
            return;
        }
        handleLine(socket, *it, line);
        it = m_clients.find(socket);
        if (it == m_clients.end())
            return; // the receiver closed the client
    }
    if (it->pending.size() > m_maxLineBytes)
        drop(socket, QStringLiteral("a line is longer than %1 bytes").arg(m_maxLineBytes));
}

void KXTcpServer::handleLine(QTcpSocket *socket, Client &client, const QByteArray &rawLine)
{
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (!document.isObject()) {
        emit sigPrintLog(QStringLiteral("Network device %1 sent a line that is not a JSON object").arg(describe(socket)));
        return;
    }
    const QJsonObject message = document.object();
    const QString event = stringMember(message, "event");
    if (event == QLatin1String("connect")) {
        if (client.introduced) {
            emit sigPrintLog(QStringLiteral("Network device %1 introduced itself twice; the first introduction holds").arg(describe(socket)));
            return;
        }
        client.introduced = true;
        client.helloTimer->stop();
        emit sigClientConnected(socket, stringMember(message, "VID"), stringMember(message, "PID"),
                                stringMember(message, "DeviceID"));
        return;
    }
    if (!client.introduced) {
        emit sigPrintLog(QStringLiteral("Network device %1 sent \"%2\" before saying who it is").arg(describe(socket), event));
        return;
    }
    handleEvent(socket, event, message);
}

void KXTcpServer::handleEvent(QTcpSocket *socket, const QString &event, const QJsonObject &message)
{
    int location = 0;
    if (!intMember(message, "location", &location) || location < 0) {
        emit sigPrintLog(QStringLiteral("Network device %1 sent \"%2\" without a valid location").arg(describe(socket), event));
        return;
    }
    if (event == QLatin1String("keyDown")) {
        emit sigClientKeyDown(socket, location, 1);
    } else if (event == QLatin1String("keyUp")) {
        emit sigClientKeyUp(socket, location, 0);
    } else if (event == QLatin1String("keyTap")) {
        emit sigClientKeyDown(socket, location, 2);
    } else if (event == QLatin1String("dialDown")) {
        emit sigClientDialPressed(socket, location, 1);
    } else if (event == QLatin1String("dialUp")) {
        emit sigClientDialPressed(socket, location, 0);
    } else if (event == QLatin1String("dialRotate")) {
        int ticks = 0;
        if (!intMember(message, "ticks", &ticks) || ticks == 0) {
            emit sigPrintLog(QStringLiteral("Network device %1 sent a dial turn without ticks").arg(describe(socket)));
            return;
        }
        const bool pressed = message.value(QLatin1String("pressed")).toBool(false);
        const int direction = ticks > 0 ? 1 : -1;
        const int steps = qMin(qAbs(ticks), kMaxTicksPerLine);
        QPointer<QTcpSocket> guard(socket);
        for (int i = 0; i < steps && guard && m_clients.contains(socket); ++i)
            emit sigClientDialRotate(socket, location, direction, pressed);
    } else {
        emit sigPrintLog(QStringLiteral("Network device %1 sent the unknown event \"%2\"").arg(describe(socket), event));
    }
}

void KXTcpServer::drop(QTcpSocket *socket, const QString &why)
{
    if (!m_clients.contains(socket))
        return;
    emit sigPrintLog(QStringLiteral("Network device %1 dropped: %2").arg(describe(socket), why));
    socket->abort();
    onDisconnected(socket);
}

void KXTcpServer::onDisconnected(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end())
        return;
    const bool introduced = it->introduced;
    m_clients.erase(it);
    socket->disconnect(this);
    if (introduced)
        emit sigClientDisconnected(socket);
    emit sigPrintLog(QStringLiteral("Network device %1 disconnected").arg(describe(socket)));
    retire(socket);
}
