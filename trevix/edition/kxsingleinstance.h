#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Time-outs of the single-instance hand-over. They are behaviour (a second start waits for a
// slow first instance), so they stay adjustable for tests.
struct KXSingleInstanceTimings
{
    int connectTimeoutMs = 1500;
    int retryDelayMs = 3000;
    int writeTimeoutMs = 30000;
};

// The local socket through which a second start hands its arguments to the running instance.
// Only processes of the same user may take part, on either side: the socket file is private
// to the owner, and each end checks the other's user id (SO_PEERCRED) before trusting it.
namespace KXSingleInstance {

// Where a server name lives: the user's private runtime folder ($XDG_RUNTIME_DIR, when it is
// a folder of this user closed to others), else a folder of the user's own, made with mode
// 0700 and checked for its owner and mode: "trevix-sockets" in the user's cache folder, or
// "trevix-<uid>" in the temporary folder when that path is too long for a socket. Empty
// when there is none. Names holding a "/" are taken as paths.
QString socketPath(const QString &serverName);

// True when the process at the other end of a connected local socket runs as this user.
bool isPeerSameUser(const QLocalSocket &socket);

// Connects within the time-out to a server of this user.
bool isAnswering(const QString &serverName, int connectTimeoutMs);

enum class HandOverResult { NotAnswering, Written, WriteTimedOut, TooLarge };

// Connects and writes the message, waiting up to the write time-out. A message larger than
// the server takes is not sent at all (TooLarge).
HandOverResult handOver(const QString &serverName, const QByteArray &message,
                        const KXSingleInstanceTimings &timings);

} // namespace KXSingleInstance

// The running instance's end: accepts connections of the same user only and emits what each
// connection wrote once it closes.
class KXSingleInstanceServer : public QObject
{
    Q_OBJECT

public:
    // A message larger than this is not a list of arguments; the connection is dropped.
    static constexpr qint64 kMaximumMessageSize = 1024 * 1024;

    explicit KXSingleInstanceServer(QObject *parent = nullptr);
    ~KXSingleInstanceServer() override;

    // Listens under the name; ask first whether an instance answers there. A socket file left
    // by an instance that ended is replaced, but only when it is this user's; any other file in
    // its place is kept and listening fails.
    bool listen(const QString &serverName);
    QString fullServerName() const;
    QString errorString() const;

signals:
    void sigMessageReceived(const QByteArray &message);

private:
    void onNewConnection();

    QLocalServer *m_server = nullptr;
    QString m_errorString;
};
