#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

#include "kxlibrary/logthrottle.h"

class QJsonObject;
class QTimer;

// The server network devices connect to. A client speaks newline-ended JSON lines (format
// in docs/kxlibrary-data.md): first a "connect" line with its VID, PID and DeviceID, then key
// and dial events. The server reports the client with sigClientConnected; whoever receives it
// decides about admission (and closes a refused socket). Clients stay owned by the server.
//
// Listens on the loopback interface unless told otherwise: devices on the local network need
// an explicit listen address, chosen by the user.
class KXTcpServer : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 27315;

    // The process-wide server, listening on 127.0.0.1:defaultPort from its first use.
    static KXTcpServer *instance();

    explicit KXTcpServer(QObject *parent = nullptr);
    ~KXTcpServer() override;

    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = defaultPort);
    void close();
    QHostAddress serverAddress() const { return m_server.serverAddress(); }
    quint16 serverPort() const { return m_server.serverPort(); }
    QString errorString() const { return m_server.errorString(); }

    // Limits: devices at a time (clients that have said who they are), bytes per line, and how
    // long a client may take to say who it is before it is dropped (2 s).
    void setMaxClients(int count) { m_maxClients = count; }
    // Sockets that have not said who they are wait apart from the devices' slots: at most
    // perPeer from one peer address and total from all. A new socket beyond either takes
    // the place of the oldest waiting one of that address (of any address at the total)
    // that has sent nothing, so that a flood of silent sockets only ever pushes out its own.
    // A waiting socket is safe from silent newcomers for its first grace milliseconds (250),
    // so a device whose connect line is on its way is never pushed out before it lands; a
    // silent newcomer that finds no place to take is refused. A newcomer whose line has
    // arrived already takes the oldest silent place, young or not.
    void setMaxWaitingSockets(int perPeer, int total)
    {
        m_maxWaitingPerPeer = qMax(1, perPeer);
        m_maxWaiting = qMax(1, total);
    }
    int waitingSocketCount() const { return int(m_waiting.size()); }
    void setPushOutGrace(int milliseconds) { m_pushOutGraceMs = qMax(0, milliseconds); }
    int pushOutGrace() const { return m_pushOutGraceMs; }
    void setMaxLineBytes(int bytes) { m_maxLineBytes = bytes; }
    void setHelloTimeout(int milliseconds) { m_helloTimeoutMs = milliseconds; }
    int helloTimeout() const { return m_helloTimeoutMs; }
    // Log lines about one client's bad input: at most lines per interval, then one line that
    // says the rest is not logged until the interval has passed.
    void setLogRateLimit(int lines, int intervalMs);
    // All the server's log lines together, whatever client or address they are about: at most
    // lines a minute (100), then one line a minute with the count of those left out, so that
    // sockets from ever new addresses cannot fill the log. Tests set the clock both limits go by.
    void setServerLogLimit(int linesPerMinute) { m_serverLog.setBurst(linesPerMinute, kServerLogIntervalMs); }
    void setLogClock(LogThrottle::Clock clock);

    // Clients that have said who they are.
    QList<QTcpSocket *> connectedClients() const;

signals:
    void sigClientConnected(QTcpSocket *socket, const QString &vid, const QString &pid, const QString &deviceId);
    void sigClientDisconnected(QTcpSocket *socket);
    // (socket, key location, state: 1 pressed, 0 released, 2 a whole press and release)
    void sigClientKeyDown(QTcpSocket *socket, int location, int state);
    void sigClientKeyUp(QTcpSocket *socket, int location, int state);
    // (socket, dial location, 1 pressed or 0 released)
    void sigClientDialPressed(QTcpSocket *socket, int location, int state);
    // (socket, dial location, direction 1 or -1, whether the dial is held down while turning)
    void sigClientDialRotate(QTcpSocket *socket, int location, int direction, bool pressed);
    void sigPrintLog(const QString &text);

private:
    struct Client
    {
        QByteArray pending;
        bool introduced = false;
        QTimer *helloTimer = nullptr;
        bool continuationQueued = false;
        int loggedInWindow = 0;
        qint64 windowStartMs = -1;
        qint64 acceptedMs = 0;
    };

    void onNewConnection();
    // Makes room for one more waiting socket from the address; false when every waiting
    // socket there has sent something not yet read (the new one is then refused).
    // speaking: the newcomer's first bytes are there already.
    bool makeRoomToWait(const QHostAddress &peer, bool speaking);
    QTcpSocket *oldestSilentWaiting(const std::function<bool(QTcpSocket *)> &among, bool speaking) const;
    int introducedCount() const;
    void onReadyRead(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void handleLine(QTcpSocket *socket, Client &client, const QByteArray &line);
    void handleEvent(QTcpSocket *socket, const QString &event, const QJsonObject &message);
    void drop(QTcpSocket *socket, const QString &why);
    // A log line about a client's input, within that client's log budget.
    void logAbout(QTcpSocket *socket, const QString &text);
    // Every log line of the server, within the server's budget.
    void printLog(const QString &text);
    qint64 logClockNow() const;
    void continueLater(QTcpSocket *socket);
    void retire(QTcpSocket *socket);
    void releaseRetired();
    QString describe(QTcpSocket *socket) const;

    QTcpServer m_server;
    QHash<QTcpSocket *, Client> m_clients;
    // Sockets that have not introduced themselves, oldest first.
    QList<QTcpSocket *> m_waiting;
    int m_maxClients = 16;
    int m_maxWaitingPerPeer = 4;
    int m_maxWaiting = 64;
    int m_maxLineBytes = 64 * 1024;
    int m_helloTimeoutMs = 2000;
    int m_pushOutGraceMs = 250;
    quint64 m_refusedAtDoor = 0;
    int m_logLinesPerInterval = 20;
    int m_logIntervalMs = 10000;
    int m_linesPerSlice = 64;
    QElapsedTimer m_clock;
    static constexpr qint64 kServerLogIntervalMs = 60000;
    LogThrottle m_serverLog{100, kServerLogIntervalMs};
    LogThrottle::Clock m_logClock; // none: m_clock
    // Receivers of the reports may run a local event loop (the admission downloads its list),
    // in which the client can go away. Its socket is kept until the outermost report has
    // returned, so the receiver's pointer stays valid until then.
    int m_reportDepth = 0;
    QList<QTcpSocket *> m_retired;
};
