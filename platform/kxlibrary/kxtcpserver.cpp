#include "kxlibrary/kxtcpserver.h"

#include "kxlibrary/localserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <sys/socket.h>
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
    // The range first: converting a value outside it to an integer is undefined.
    if (!std::isfinite(number) || number < -1e6 || number > 1e6 || number != std::trunc(number))
        return false;
    *out = int(number);
    return true;
}

constexpr int kMaxTicksPerLine = 32;
// A client's own text in a log line (an event name) is cut here: a line of the protocol may
// be 64 KiB long.
constexpr int kLoggedClientText = 64;

QString loggedText(const QString &text)
{
    return text.size() <= kLoggedClientText ? text : text.left(kLoggedClientText) + QStringLiteral("...");
}
// What one client may have waiting in the socket's buffer; beyond it the kernel holds the
// rest back, so a flood cannot fill memory.
constexpr qint64 kReadBufferBytes = 256 * 1024;

} // namespace

KXTcpServer *KXTcpServer::instance()
{
    return LocalServer::shared<KXTcpServer>("Network device server");
}

KXTcpServer::KXTcpServer(QObject *parent) : QObject(parent)
{
    m_clock.start();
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
    printLog(logLine);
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
        m_waiting.removeOne(socket);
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

int KXTcpServer::introducedCount() const
{
    return int(m_clients.size() - m_waiting.size());
}

namespace {

// Whether the peer has sent bytes that are still in the kernel, unread: such a socket may be
// introducing itself right now and is never pushed out.
bool hasUnreadInput(QTcpSocket *socket)
{
    if (socket->bytesAvailable() > 0)
        return true;
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0)
        return false;
    char byte = 0;
    return ::recv(int(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// One key per peer, whether it reached us over IPv4 or as an IPv4-mapped IPv6 address.
QString addressKey(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

QTcpSocket *KXTcpServer::oldestSilentWaiting(const std::function<bool(QTcpSocket *)> &among, bool speaking) const
{
    // A silent newcomer may take only a place that has had its grace: the one in it may be a
    // device whose line is still on its way.
    const qint64 latestAccept = m_clock.elapsed() - m_pushOutGraceMs;
    for (QTcpSocket *socket : m_waiting) {
        const Client client = m_clients.value(socket);
        if (!speaking && client.acceptedMs > latestAccept)
            break; // the waiting list is in the order of acceptance
        if (among(socket) && client.pending.isEmpty() && !hasUnreadInput(socket))
            return socket;
    }
    return nullptr;
}

bool KXTcpServer::makeRoomToWait(const QHostAddress &peer, bool speaking)
{
    const QString key = addressKey(peer);
    const auto samePeer = [&key](QTcpSocket *socket) { return addressKey(socket->peerAddress()) == key; };
    const qsizetype fromPeer = std::count_if(m_waiting.cbegin(), m_waiting.cend(), samePeer);
    if (fromPeer >= m_maxWaitingPerPeer) {
        QTcpSocket *oldest = oldestSilentWaiting(samePeer, speaking);
        if (!oldest)
            return false;
        drop(oldest, QStringLiteral("it did not say who it is, and its address opened more sockets"));
    }
    if (m_waiting.size() >= m_maxWaiting) {
        // The address with the most waiting sockets gives one up.
        QHash<QString, int> perAddress;
        for (QTcpSocket *socket : std::as_const(m_waiting))
            ++perAddress[addressKey(socket->peerAddress())];
        int most = 0;
        for (int count : std::as_const(perAddress))
            most = qMax(most, count);
        QTcpSocket *oldest = oldestSilentWaiting(
            [&](QTcpSocket *socket) { return perAddress.value(addressKey(socket->peerAddress())) == most; }, speaking);
        if (!oldest)
            oldest = oldestSilentWaiting([](QTcpSocket *) { return true; }, speaking);
        if (!oldest)
            return false;
        drop(oldest, QStringLiteral("it did not say who it is, and too many sockets are waiting"));
    }
    return true;
}

void KXTcpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // Devices' slots are taken only by an introduction; a socket that has not said who it
        // is waits apart, limited per address, so silent sockets never keep devices out.
        if (!makeRoomToWait(socket->peerAddress(), hasUnreadInput(socket))) {
            // A flood is refused at the door again and again: the first refusal and every
            // thousandth are logged.
            if (m_refusedAtDoor++ % 1000 == 0)
                printLog(QStringLiteral("Network device %1 refused: too many sockets of its address are waiting"
                                                " (%2 refused so far)")
                                     .arg(describe(socket))
                                     .arg(m_refusedAtDoor));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(qMax<qint64>(kReadBufferBytes, m_maxLineBytes + 1));
        Client &client = m_clients[socket];
        client.acceptedMs = m_clock.elapsed();
        m_waiting.append(socket);
        client.helloTimer = new QTimer(socket);
        client.helloTimer->setSingleShot(true);
        connect(client.helloTimer, &QTimer::timeout, this, [this, socket] {
            drop(socket, QStringLiteral("it did not say who it is"));
        });
        client.helloTimer->start(m_helloTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        printLog(QStringLiteral("Network device %1 connected").arg(describe(socket)));
    }
}

void KXTcpServer::setLogRateLimit(int lines, int intervalMs)
{
    m_logLinesPerInterval = lines;
    m_logIntervalMs = intervalMs;
}

void KXTcpServer::setLogClock(LogThrottle::Clock clock)
{
    m_logClock = clock;
    m_serverLog.setClock(std::move(clock));
}

qint64 KXTcpServer::logClockNow() const
{
    return m_logClock ? m_logClock() : m_clock.elapsed();
}

void KXTcpServer::printLog(const QString &text)
{
    const LogThrottle::Verdict verdict = m_serverLog.take();
    if (verdict.leftOut > 0)
        emit sigPrintLog(QStringLiteral("Network device server: %1 log lines left out in the last minute").arg(verdict.leftOut));
    if (verdict.write)
        emit sigPrintLog(text);
}

void KXTcpServer::logAbout(QTcpSocket *socket, const QString &text)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end()) {
        printLog(text);
        return;
    }
    const qint64 now = logClockNow();
    if (it->windowStartMs < 0 || now - it->windowStartMs >= m_logIntervalMs) {
        it->windowStartMs = now;
        it->loggedInWindow = 0;
    }
    ++it->loggedInWindow;
    if (it->loggedInWindow <= m_logLinesPerInterval)
        printLog(text);
    else if (it->loggedInWindow == m_logLinesPerInterval + 1)
        printLog(QStringLiteral("Network device %1 sends more bad input; not logged for now").arg(describe(socket)));
}

void KXTcpServer::continueLater(QTcpSocket *socket)
{
    auto it = m_clients.find(socket);
    if (it == m_clients.end() || it->continuationQueued)
        return;
    it->continuationQueued = true;
    // Queued behind what other clients have sent meanwhile, so one cannot starve the rest.
    QMetaObject::invokeMethod(this, [this, guard = QPointer<QTcpSocket>(socket)] {
        if (!guard)
            return;
        auto found = m_clients.find(guard.data());
        if (found == m_clients.end())
            return;
        found->continuationQueued = false;
        onReadyRead(guard.data());
    }, Qt::QueuedConnection);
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
    // One slice: what fits beside the lines waiting already, at most m_linesPerSlice lines.
    if (it->pending.size() <= m_maxLineBytes)
        it->pending.append(socket->read(m_maxLineBytes + 1 - it->pending.size()));
    int handled = 0;
    qsizetype newline;
    while ((newline = it->pending.indexOf('\n')) >= 0) {
        if (handled == m_linesPerSlice) {
            continueLater(socket);
            return;
        }
        QByteArray line = it->pending.left(newline);
        it->pending.remove(0, newline + 1);
        if (line.size() > m_maxLineBytes) {
            drop(socket, QStringLiteral("a line is longer than %1 bytes").arg(m_maxLineBytes));
            return;
        }
        handleLine(socket, *it, line);
        ++handled;
        it = m_clients.find(socket);
        if (it == m_clients.end())
            return; // the receiver closed the client
    }
    if (it->pending.size() > m_maxLineBytes) {
        drop(socket, QStringLiteral("a line is longer than %1 bytes").arg(m_maxLineBytes));
        return;
    }
    if (socket->bytesAvailable() > 0)
        continueLater(socket);
}

void KXTcpServer::handleLine(QTcpSocket *socket, Client &client, const QByteArray &rawLine)
{
    const QByteArray line = rawLine.trimmed();
    if (line.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (!document.isObject()) {
        logAbout(socket, QStringLiteral("Network device %1 sent a line that is not a JSON object").arg(describe(socket)));
        return;
    }
    const QJsonObject message = document.object();
    const QString event = stringMember(message, "event");
    if (event == QLatin1String("connect")) {
        if (client.introduced) {
            logAbout(socket, QStringLiteral("Network device %1 introduced itself twice; the first introduction holds").arg(describe(socket)));
            return;
        }
        if (introducedCount() >= m_maxClients) {
            drop(socket, QStringLiteral("too many devices are connected"));
            return;
        }
        client.introduced = true;
        client.helloTimer->stop();
        m_waiting.removeOne(socket);
        emit sigClientConnected(socket, stringMember(message, "VID"), stringMember(message, "PID"),
                                stringMember(message, "DeviceID"));
        return;
    }
    if (!client.introduced) {
        logAbout(socket, QStringLiteral("Network device %1 sent \"%2\" before saying who it is").arg(describe(socket), loggedText(event)));
        return;
    }
    handleEvent(socket, event, message);
}

void KXTcpServer::handleEvent(QTcpSocket *socket, const QString &event, const QJsonObject &message)
{
    int location = 0;
    if (!intMember(message, "location", &location) || location < 0) {
        logAbout(socket, QStringLiteral("Network device %1 sent \"%2\" without a valid location").arg(describe(socket), loggedText(event)));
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
            logAbout(socket, QStringLiteral("Network device %1 sent a dial turn without ticks").arg(describe(socket)));
            return;
        }
        const bool pressed = message.value(QLatin1String("pressed")).toBool(false);
        const int direction = ticks > 0 ? 1 : -1;
        const int steps = qMin(qAbs(ticks), kMaxTicksPerLine);
        QPointer<QTcpSocket> guard(socket);
        for (int i = 0; i < steps && guard && m_clients.contains(socket); ++i)
            emit sigClientDialRotate(socket, location, direction, pressed);
    } else {
        logAbout(socket, QStringLiteral("Network device %1 sent the unknown event \"%2\"").arg(describe(socket), loggedText(event)));
    }
}

void KXTcpServer::drop(QTcpSocket *socket, const QString &why)
{
    if (!m_clients.contains(socket))
        return;
    printLog(QStringLiteral("Network device %1 dropped: %2").arg(describe(socket), why));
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
    m_waiting.removeOne(socket);
    socket->disconnect(this);
    if (introduced)
        emit sigClientDisconnected(socket);
    printLog(QStringLiteral("Network device %1 disconnected").arg(describe(socket)));
    retire(socket);
}
