#include "mainwindow/keypresssocket.h"

#include "edition/kxsingleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <unistd.h>

namespace {

// A request line: an input, or a folder for the records' pictures.
constexpr qint64 kMaxRequest = 4096;

const QEvent::Type kRequestEvent = QEvent::Type(QEvent::registerEventType());

// One request line on its way to the handler; the answer goes back to the connection on the
// socket's thread (the connection may be gone by then).
class RequestEvent : public QEvent
{
public:
    RequestEvent(QString line, QLocalSocket *connection)
        : QEvent(kRequestEvent), line(std::move(line)), connection(connection)
    {
    }
    QString line;
    QPointer<QLocalSocket> connection;
};

void answer(QLocalSocket *connection, const QString &text)
{
    connection->write((text.isEmpty() ? QStringLiteral("ok") : text).toUtf8() + '\n');
    connection->flush();
    connection->disconnectFromServer();
}

} // namespace

KeyPressSocket::KeyPressSocket(QObject *parent) : QObject(parent), m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("KeyPressSocket"));
    m_thread->start();
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->moveToThread(m_thread);
    connect(m_server, &QLocalServer::newConnection, m_server, [this] { onNewConnection(); });
}

KeyPressSocket::~KeyPressSocket()
{
    // The server and its connections end on their own thread, before the thread does.
    QMetaObject::invokeMethod(m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QString KeyPressSocket::defaultPath()
{
    // In the folder of this instance's single-instance socket: without a runtime folder, a
    // shared temporary folder would let another Trevix of the user (another HOME) take the
    // socket over, and the inputs would reach that one's device.
    return KXSingleInstance::socketPath(QStringLiteral("trevix-simulate-key"));
}

bool KeyPressSocket::listen(const QString &path)
{
    if (path.isEmpty()) {
        qWarning().noquote() << "Key press socket not started: no private folder for it";
        return false;
    }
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
    bool listening = false;
    QString error;
    QMetaObject::invokeMethod(m_server, [&] {
        listening = m_server->listen(path);
        error = m_server->errorString();
    }, Qt::BlockingQueuedConnection);
    if (!listening) {
        qWarning().noquote() << "Key press socket not started:" << error;
        return false;
    }
    return true;
}

// On the socket's thread.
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
            QCoreApplication::postEvent(this, new RequestEvent(line, socket), Qt::HighEventPriority);
        });
    }
}

// On this object's thread: the handler's answer goes back to the socket's thread.
bool KeyPressSocket::event(QEvent *event)
{
    if (event->type() != kRequestEvent)
        return QObject::event(event);
    auto *request = static_cast<RequestEvent *>(event);
    const QString text = m_handler ? m_handler(request->line) : QStringLiteral("error: no device");
    const QPointer<QLocalSocket> connection = request->connection;
    QMetaObject::invokeMethod(m_server, [connection, text] {
        if (connection)
            answer(connection, text);
    });
    return true;
}

QString KeyPressSocket::press(const QString &path, const QString &key, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMs))
        return QStringLiteral("error: Trevix is not running (%1)").arg(socket.errorString());
    socket.write(key.toUtf8() + '\n');
    socket.flush();
    // The answer is a line, or for the records many: all of it comes before the server
    // closes the connection.
    QByteArray answer;
    while (socket.state() == QLocalSocket::ConnectedState) {
        if (!socket.waitForReadyRead(timeoutMs))
            break;
        answer += socket.readAll();
    }
    answer += socket.readAll();
    if (answer.isEmpty())
        return QStringLiteral("error: no answer");
    return QString::fromUtf8(answer).trimmed();
}
