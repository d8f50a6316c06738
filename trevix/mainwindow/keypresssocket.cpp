#include "mainwindow/keypresssocket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtDebug>

#include <unistd.h>

namespace {
constexpr qint64 kMaxRequest = 64;
}

KeyPressSocket::KeyPressSocket(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &KeyPressSocket::onNewConnection);
}

KeyPressSocket::~KeyPressSocket()
{
    m_server->close();
}

QString KeyPressSocket::defaultPath()
{
    QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        runtime = QDir::tempPath() + QStringLiteral("/trevix-%1").arg(::getuid());
    return QDir::cleanPath(runtime + QStringLiteral("/trevix/simulate-key"));
}

bool KeyPressSocket::listen(const QString &path)
{
    // The folder is ours alone: created 0700, and refused when someone else owns it or can
    // write to it.
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(folder);
    if (info.ownerId() != ::getuid() || info.isSymLink()
        || info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadOther)) {
        qWarning().noquote() << "Key press socket not started: the folder is not the user's alone:" << folder;
        return false;
    }
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        qWarning().noquote() << "Key press socket not started:" << m_server->errorString();
        return false;
    }
    m_path = path;
    return true;
}

void KeyPressSocket::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest)
                    socket->disconnectFromServer();
                return;
            }
            const QString line = QString::fromUtf8(socket->readLine(kMaxRequest)).trimmed();
            const QString answer = m_handler ? m_handler(line) : QStringLiteral("error: no device");
            socket->write((answer.isEmpty() ? QStringLiteral("ok") : answer).toUtf8() + '\n');
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

QString KeyPressSocket::press(const QString &path, const QString &key, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return QStringLiteral("error: Trevix is not running (%1)").arg(socket.errorString());
    socket.write(key.toUtf8() + '\n');
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return QStringLiteral("error: no answer");
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}
