#include "kxsingleinstance.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaximumSocketPathLength = sizeof(sockaddr_un::sun_path);

bool isPrivateFolderOfThisUser(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// A socket file that may be removed: a socket, owned by this user.
bool isOwnSocketFile(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
}

bool connectToOwnServer(QLocalSocket &socket, const QString &serverName, int timeoutMs)
{
    socket.connectToServer(KXSingleInstance::socketPath(serverName));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!KXSingleInstance::isPeerSameUser(socket)) {
        qWarning() << "Single instance: the server" << socket.fullServerName() << "runs as another user; ignored";
        socket.abort();
        return false;
    }
    return true;
}

} // namespace

QString KXSingleInstance::socketPath(const QString &serverName)
{
    if (serverName.contains(QLatin1Char('/')))
        return serverName;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString inRuntime = QDir::cleanPath(runtime) + QLatin1Char('/') + serverName;
    // A socket path must fit into sockaddr_un.
    if (isPrivateFolderOfThisUser(runtime) && QFile::encodeName(inRuntime).size() < kMaximumSocketPathLength)
        return inRuntime;
    // The temporary folder is shared by every user: the name carries this user's id, so
    // another user's socket there never stands in the way.
    return QStringLiteral("%1/%2-%3").arg(QDir::cleanPath(QDir::tempPath()), serverName).arg(::geteuid());
}

bool KXSingleInstance::isPeerSameUser(const QLocalSocket &socket)
{
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return false;
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

bool KXSingleInstance::isAnswering(const QString &serverName, int connectTimeoutMs)
{
    QLocalSocket socket;
    if (!connectToOwnServer(socket, serverName, connectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

KXSingleInstance::HandOverResult KXSingleInstance::handOver(const QString &serverName, const QByteArray &message,
                                                            const KXSingleInstanceTimings &timings)
{
    if (message.size() > KXSingleInstanceServer::kMaximumMessageSize)
        return HandOverResult::TooLarge;
    QLocalSocket socket;
    if (!connectToOwnServer(socket, serverName, timings.connectTimeoutMs))
        return HandOverResult::NotAnswering;
    socket.write(message);
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(timings.writeTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timings.writeTimeoutMs);
    return written ? HandOverResult::Written : HandOverResult::WriteTimedOut;
}

KXSingleInstanceServer::KXSingleInstanceServer(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    // The socket file is created readable and writable by the owner only.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &KXSingleInstanceServer::onNewConnection);
}

KXSingleInstanceServer::~KXSingleInstanceServer() = default;

bool KXSingleInstanceServer::listen(const QString &serverName)
{
    m_errorString.clear();
    const QString path = KXSingleInstance::socketPath(serverName);
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (!isOwnSocketFile(path)) {
            m_errorString = QStringLiteral("%1 exists and is not a socket of this user").arg(path);
            return false;
        }
        // Nobody answered on it (the caller asked first): left behind by an instance that ended.
        QLocalServer::removeServer(path);
    }
    return m_server->listen(path);
}

QString KXSingleInstanceServer::fullServerName() const
{
    return m_server->fullServerName();
}

QString KXSingleInstanceServer::errorString() const
{
    return m_errorString.isEmpty() ? m_server->errorString() : m_errorString;
}

void KXSingleInstanceServer::onNewConnection()
{
    struct Pending
    {
        QByteArray data;
        bool finished = false;
        bool dropped = false;
    };
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!KXSingleInstance::isPeerSameUser(*socket)) {
            qWarning() << "Single instance: refused a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto pending = std::make_shared<Pending>();
        auto read = [socket, pending]() {
            if (pending->dropped)
                return;
            pending->data.append(socket->read(kMaximumMessageSize + 1 - pending->data.size()));
            if (pending->data.size() > kMaximumMessageSize) {
                // Not a list of arguments: the connection goes, so nothing more of it is kept.
                qWarning() << "Single instance: a hand-over message is too large; connection closed";
                pending->dropped = true;
                pending->data.clear();
                pending->data.squeeze();
                socket->abort();
            }
        };
        // The message is complete when the other side closes its end.
        auto finish = [this, socket, pending, read]() {
            if (pending->finished)
                return;
            pending->finished = true;
            read();
            socket->deleteLater();
            if (!pending->dropped && !pending->data.isEmpty())
                emit sigMessageReceived(pending->data);
        };
        connect(socket, &QLocalSocket::readyRead, socket, read);
        connect(socket, &QLocalSocket::disconnected, this, finish);
        if (socket->state() != QLocalSocket::ConnectedState)
            finish();
    }
}
