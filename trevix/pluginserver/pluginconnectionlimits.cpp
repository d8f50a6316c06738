/*
 * Keeps the books on accepted TCP sockets and decides whether another one may stay. A socket
 * enters through admit(), which finds the user of its client end, makes room if it can and records
 * it. Three containers must agree: m_owners holds each counted socket, m_perUser the same sockets
 * summed by user, and m_pending those still in their handshake. handshakeCompleted() takes a
 * socket off the pending list but leaves it counted, while release() takes it out of all three.
 * Disconnection, destruction, the deadline and shedding all end in release().
 */
#include "pluginserver/pluginconnectionlimits.h"

#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QtDebug>

#include <algorithm>
#include <climits>

#include <unistd.h>

namespace {
constexpr long kReservedDescriptors = 256;
constexpr int kMaxTotal = 1024;
constexpr int kMaxPerOtherUser = 16;
} // namespace

PluginConnectionLimits::Caps PluginConnectionLimits::capsForDescriptorLimit(long softLimit)
{
    Caps caps;
    // A soft limit of 1024 gives (1024 - 256) / 2 = 384. A limit at or below the reserve still
    // gives 8, and from 2304 on the result stays at 1024.
    caps.total = int(qBound(8L, (softLimit - kReservedDescriptors) / 2, long(kMaxTotal)));
    // An eighth of the total, at most 16: a total of 384 gives 48, cut to 16, and a total of 8
    // gives 1.
    caps.perOtherUser = qMin(kMaxPerOtherUser, qMax(1, caps.total / 8));
    return caps;
}

PluginConnectionLimits::PluginConnectionLimits(QObject *parent) : QObject(parent)
{
    m_clock.start();
}

void PluginConnectionLimits::setHandshakeTimes(int deadlineMs, int graceMs)
{
    // Unusable values leave both times as they were. A new deadline reaches only sockets admitted
    // later, as their timer starts in admit(); a new grace counts from the next shedding.
    if (deadlineMs <= 0 || graceMs < 0)
        return;
    m_deadlineMs = deadlineMs;
    m_graceMs = qMin(graceMs, deadlineMs);
}

LoopbackPortOwner::LoopbackPeer PluginConnectionLimits::kernelPeerUid(QTcpSocket *socket)
{
    LoopbackPortOwner::LoopbackPeer peer = LoopbackPortOwner::clientOfAcceptedSocket(int(socket->socketDescriptor()));
    // User ids are kept as int from here on. A larger one would turn into another number in the
    // cast, so it becomes -1, which admit() refuses.
    if (peer.uid > INT_MAX)
        peer.uid = -1;
    return peer;
}

void PluginConnectionLimits::logLimited(const std::string &kind, const QString &line)
{
    // A flood would flood the log too.
    const LogThrottle::Verdict verdict = m_logThrottle.take(kind);
    if (verdict.leftOut > 0)
        qWarning().noquote() << QStringLiteral("Plug-in server: %1 more like the following in the last minute, not logged")
                                    .arg(verdict.leftOut);
    if (verdict.write)
        qWarning().noquote() << line;
}

bool PluginConnectionLimits::fits(int uid) const
{
    const bool ownUser = uid == int(::getuid());
    return count() < m_caps.total && (ownUser || m_perUser.value(uid) < m_caps.perOtherUser);
}

void PluginConnectionLimits::close(QTcpSocket *socket, const char *why)
{
    // Counted out now: the socket object goes later.
    release(socket);
    logLimited(std::string("closed: ") + why,
               QStringLiteral("Plug-in server closed a connection that %1").arg(QLatin1String(why)));
    // abort() can emit disconnected before it returns. The handler set in admit() then finds the
    // socket released already and does nothing, so deleteLater() is left to the next line.
    socket->abort();
    socket->deleteLater();
}

bool PluginConnectionLimits::shedOverdueHandshake(int uid)
{
    // With the clock at 3000 ms and a grace of 500, latest is 2500: a socket accepted at 2400 may
    // go, one accepted at 2600 may not.
    const qint64 latest = m_clock.elapsed() - m_graceMs;
    for (const Pending &pending : std::as_const(m_pending)) {
        if (pending.acceptedMs > latest)
            return false; // the rest are younger still
        // A negative uid accepts a socket of any user. The default of -2 keeps a socket without an
        // owner entry from matching a real user id.
        if (pending.socket && (uid < 0 || m_owners.value(pending.socket.data(), -2) == uid)) {
            // close() removes the entry from m_pending through release(), so neither the loop nor
            // the reference may be used after it.
            close(pending.socket.data(), "gave its place to a newer one before completing its handshake");
            return true;
        }
    }
    return false;
}

// On false this socket has not been recorded and is still open; disposing of it is left to the
// caller.
bool PluginConnectionLimits::admit(QTcpSocket *socket)
{
    if (!socket)
        return false;
    const LoopbackPortOwner::LoopbackPeer peer = m_peerUid ? m_peerUid(socket) : LoopbackPortOwner::LoopbackPeer();
    const int uid = peer.uid >= 0 ? int(peer.uid) : -1;
    if (uid < 0) {
        // Closed again already, or from another network namespace: no user to count it for.
        logLimited(std::string("unmatched: ") + LoopbackPortOwner::describe(peer.miss),
                   QStringLiteral("Plug-in server refused the connection from %1:%2: %3")
                       .arg(socket->peerAddress().toString())
                       .arg(socket->peerPort())
                       .arg(QLatin1String(LoopbackPortOwner::describe(peer.miss))));
        return false;
    }
    const bool ownUser = uid == int(::getuid());
    // Full: a connection whose handshake is overdue makes room, of the same user first when
    // that user is at its own cap.
    if (!ownUser && m_perUser.value(uid) >= m_caps.perOtherUser)
        shedOverdueHandshake(uid);
    // The count is read anew because the step above may have freed a place. The newcomer's own
    // user gives way first, then anyone.
    if (count() >= m_caps.total && !shedOverdueHandshake(uid))
        shedOverdueHandshake(-1);
    if (!fits(uid)) {
        const bool userFull = !ownUser && m_perUser.value(uid) >= m_caps.perOtherUser;
        logLimited(userFull ? "refused: the user's cap" : "refused: the total cap",
                   QStringLiteral("Plug-in server refused a connection of user %1: %2")
                       .arg(uid)
                       .arg(userFull ? QStringLiteral("that user has %1 connections open, its most")
                                           .arg(m_perUser.value(uid))
                                     : QStringLiteral("%1 connections open, the most it holds").arg(count())));
        return false;
    }
    m_owners.insert(socket, uid);
    ++m_perUser[uid];
    // The address and port are noted because handshakeCompleted() gets a QWebSocket and has only
    // these to find the TCP socket by.
    m_pending.append({socket, socket, socket->peerAddress(), socket->peerPort(), m_clock.elapsed()});
    // The place is given back when the connection ends, whoever ends it; a socket that never
    // became a WebSocket goes with it.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
        // Must be asked before release(), which drops the pending entry. After the handshake the
        // WebSocket is the parent and deletes the socket.
        const bool pending = isPending(socket);
        release(socket);
        if (pending)
            socket->deleteLater();
    });
    // Covers a socket deleted without a disconnected signal. Only its address is used as a key
    // here, since the derived parts are already gone.
    connect(socket, &QObject::destroyed, this, [this](QObject *gone) { release(gone); });
    // A handshake that never comes ends at the deadline.
    auto *deadline = new QTimer(socket);
    // handshakeCompleted() finds the timer by this name, so the two strings must stay equal.
    deadline->setObjectName(QStringLiteral("HandshakeDeadline"));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, guarded = QPointer<QTcpSocket>(socket)] {
        if (guarded && m_owners.contains(guarded.data()))
            close(guarded.data(), "did not complete its handshake in time");
    });
    deadline->start(m_deadlineMs);
    return true;
}

int PluginConnectionLimits::handshakeCompleted(QWebSocket *webSocket)
{
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const Pending &pending = m_pending.at(i);
        if (pending.peerPort != webSocket->peerPort() || pending.peerAddress != webSocket->peerAddress())
            continue;
        QTcpSocket *socket = pending.socket.data();
        m_pending.removeAt(i);
        if (!socket)
            return -1;
        // The socket stays in m_owners, so a timer left running would close the working connection
        // at the deadline.
        if (auto *deadline = socket->findChild<QTimer *>(QStringLiteral("HandshakeDeadline"), Qt::FindDirectChildrenOnly))
            deadline->stop();
        // The WebSocket does not own the socket it was made from: without a parent of its
        // own the socket would stay with the listener until the server ends.
        socket->setParent(webSocket);
        return m_owners.value(socket, -1);
    }
    return -1;
}

bool PluginConnectionLimits::isPending(const QObject *socket) const
{
    return std::any_of(m_pending.cbegin(), m_pending.cend(), [socket](const Pending &p) { return p.key == socket; });
}

// May run more than once for a socket: a second call finds no entry and returns before the user's
// count is lowered again.
void PluginConnectionLimits::release(const QObject *socket)
{
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).key == socket) {
            m_pending.removeAt(i);
            break;
        }
    }
    const auto it = m_owners.constFind(socket);
    if (it == m_owners.constEnd())
        return;
    // Users at zero are removed, so the hash does not grow with each user ever seen. The erase
    // comes last because the iterator still supplies the user id here.
    if (--m_perUser[it.value()] <= 0)
        m_perUser.remove(it.value());
    m_owners.erase(it);
}
