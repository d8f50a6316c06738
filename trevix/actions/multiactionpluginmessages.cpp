#include "actions/multiactionpluginmessages.h"

#include <QCoreApplication>
#include <QWebSocket>

void MultiActionPluginMessages::post(const QPointer<QWebSocket> &socket, const QString &text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.append(Message{socket, text});
    }
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return; // sent by the next flush
    std::shared_ptr<MultiActionPluginMessages> self = shared_from_this();
    QMetaObject::invokeMethod(application, [self] { self->flush(); }, Qt::QueuedConnection);
}

void MultiActionPluginMessages::flush()
{
    QList<Message> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        taken.swap(m_pending);
    }
    for (const Message &message : std::as_const(taken)) {
        if (!message.socket || message.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        message.socket->sendTextMessage(message.text);
        if (message.socket)
            message.socket->flush();
    }
}

int MultiActionPluginMessages::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_pending.size());
}
