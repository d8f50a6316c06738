#include "kxsingleinstance.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <memory>

#include <cerrno>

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

// A folder only this user can enter, for sockets: made with mode 0700 when missing; one that
// exists must be a folder itself (not a link) owned by this user, and is closed to others
// when it was open. Another user's folder in its place is never used.
bool preparePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        qWarning() << "Single instance: the folder" << path << "is not this user's own; not used";
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return isPrivateFolderOfThisUser(path);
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
    const QString path = KXSingleInstance::socketPath(serverName);
    if (path.isEmpty())
        return false;
    socket.connectToServer(path);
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
    const auto fits = [&serverName](const QString &folder) {
        // A socket path must fit into sockaddr_un.
        return QFile::encodeName(folder + QLatin1Char('/') + serverName).size() < kMaximumSocketPathLength;
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolderOfThisUser(runtime) && fits(QDir::cleanPath(runtime)))
        return QDir::cleanPath(runtime) + QLatin1Char('/') + serverName;
    // No runtime folder: a folder of this user's own, never a name in a folder others can
    // write to, where anyone could bind it first. In the cache folder of the user's home, or,
    // when that path is too long for a socket, below the temporary folder.
    QStringList candidates;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        candidates << QDir::cleanPath(cache) + QStringLiteral("/trevix-sockets");
    candidates << QStringLiteral("%1/trevix-%2").arg(QDir::cleanPath(QDir::tempPath())).arg(::geteuid());
    for (const QString &folder : std::as_const(candidates)) {
        if (fits(folder) && preparePrivateFolder(folder))
            return folder + QLatin1Char('/') + serverName;
    }
    return QString();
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
    if (path.isEmpty()) {
        m_errorString = QStringLiteral("There is no folder of this user's own for the socket %1").arg(serverName);
        return false;
    }
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (!isOwnSocketFile(path)) {
            m_errorString = QStringLiteral("%1 exists and is not a socket of this user").arg(path);
            return false;
        }
        // Nobody answered on it (the caller asked first): left behind by an instance that ended.
        QLocalServer::removeServer(path);
    }
    // In a folder only this user can enter, nobody else reaches the socket while it is made:
    // it is closed to others right after (Qt's own way, binding in a temporary folder and
    // moving the socket from there, costs a start milliseconds).
    const bool privateFolder = isPrivateFolderOfThisUser(QFileInfo(path).absolutePath());
    m_server->setSocketOptions(privateFolder ? QLocalServer::NoOptions : QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        return false;
    if (privateFolder && ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) != 0) {
        m_errorString = QStringLiteral("Cannot close the socket %1 to others").arg(path);
        m_server->close();
        return false;
    }
    return true;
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
