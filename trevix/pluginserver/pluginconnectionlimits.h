#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

#include "kxlibrary/logthrottle.h"
#include "os/loopbackportowner.h"

#include <functional>

class QTcpSocket;
class QWebSocket;

// How many loopback connections the plug-in server holds at once: in total, and per user
// that owns the client end, both well below the process's descriptor limit, so that a flood
// is refused at the door and Trevix keeps the descriptors it needs for itself. A connection
// is counted from the accept while its socket is open, handshakes included: however it ends
// (a close frame, a reset, a time-out, a refusal), its place is free again at once. One
// whose client end the kernel does not list as an established socket is refused.
//
// A connection that has not completed its WebSocket handshake holds its place only for a
// while: it is closed at the handshake deadline (5 s), and once it has waited the grace
// (500 ms) a newcomer that finds the caps full takes its place (the oldest such one first).
// So connections a flood leaves open never keep a plug-in out for long; a plug-in's own
// handshake on loopback takes milliseconds.
class PluginConnectionLimits : public QObject
{
    Q_OBJECT
public:
    struct Caps
    {
        int total = 0;
        int perOtherUser = 0; // for each user other than Trevix's own
    };
    // Caps for a soft descriptor limit: half of what is left after a reserve for the rest
    // of Trevix (browser, devices, files), at most 1024 in total.
    static Caps capsForDescriptorLimit(long softLimit);

    static constexpr int kDefaultHandshakeDeadlineMs = 5000;
    static constexpr int kDefaultHandshakeGraceMs = 500;

    explicit PluginConnectionLimits(QObject *parent = nullptr);

    void setCaps(const Caps &caps) { m_caps = caps; }
    Caps caps() const { return m_caps; }
    // Both in milliseconds; the grace at most the deadline.
    void setHandshakeTimes(int deadlineMs, int graceMs);
    // Who owns the client end of an accepted connection (user id -1 and the reason when none
    // is found); the kernel's answer unless a test sets another.
    using PeerUidLookup = std::function<LoopbackPortOwner::LoopbackPeer(QTcpSocket *socket)>;
    void setPeerUidLookup(PeerUidLookup lookup) { m_peerUid = std::move(lookup); }
    static LoopbackPortOwner::LoopbackPeer kernelPeerUid(QTcpSocket *socket);
    // Refusals and closes are logged by kind: the first of each kind, then a count a minute.
    LogThrottle &logThrottle() { return m_logThrottle; }

    // Counts the socket when its client end is found and it fits under the caps, if need be
    // in the place of a connection whose handshake is overdue.
    bool admit(QTcpSocket *socket);
    // The connection has become this WebSocket: it keeps its place while open, and its TCP
    // socket goes with the WebSocket. Returns the user found at admission (-1 when unknown).
    int handshakeCompleted(QWebSocket *socket);
    int count() const { return int(m_owners.size()); }
    int pendingHandshakes() const { return int(m_pending.size()); }

private:
    struct Pending
    {
        const QObject *key = nullptr; // the socket's address, also while it is being destroyed
        QPointer<QTcpSocket> socket;
        QHostAddress peerAddress;
        quint16 peerPort = 0;
        qint64 acceptedMs = 0;
    };

    bool fits(int uid) const;
    bool isPending(const QObject *socket) const;
    // Closes the oldest connection still in its handshake that has had its grace (of this
    // user when uid >= 0); false when there is none.
    bool shedOverdueHandshake(int uid);
    void release(const QObject *socket);
    void close(QTcpSocket *socket, const char *why);
    // A refusal or close of the kind, within the log's budget for that kind.
    void logLimited(const std::string &kind, const QString &line);

    Caps m_caps;
    PeerUidLookup m_peerUid = &PluginConnectionLimits::kernelPeerUid;
    QHash<const QObject *, int> m_owners; // socket -> user id
    QHash<int, int> m_perUser;
    QList<Pending> m_pending; // in the order of acceptance
    QElapsedTimer m_clock;
    int m_deadlineMs = kDefaultHandshakeDeadlineMs;
    int m_graceMs = kDefaultHandshakeGraceMs;
    LogThrottle m_logThrottle;
};
