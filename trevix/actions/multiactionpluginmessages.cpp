/*
 * Collects messages from worker threads and sends them in batches on the mailbox's thread.
 */
#include "actions/multiactionpluginmessages.h"

#include "common/guithreadmailbox.h"

#include <QWebSocket>

MultiActionPluginMessages::MultiActionPluginMessages()
    : m_mailbox(new GuiThreadMailbox)
{
}

MultiActionPluginMessages::~MultiActionPluginMessages()
{
    m_mailbox->deleteLater();
}

// The queue must be owned by a shared_ptr, which shared_from_this() relies on. After two quick
// posts the first flush may send both and the second find nothing.
void MultiActionPluginMessages::post(const QPointer<QWebSocket> &socket, const QString &text)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.append(Message{socket, text});
    }
    // Each post schedules its own flush; the flush call holds the queue alive until it ran.
    std::shared_ptr<MultiActionPluginMessages> self = shared_from_this();
    m_mailbox->post([self] { self->flush(); });
}

void MultiActionPluginMessages::flush()
{
    QList<Message> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The list is emptied in one step so that sending runs without the mutex and posts do not
        // wait for sockets.
        taken.swap(m_pending);
    }
    for (const Message &message : std::as_const(taken)) {
        if (!message.socket || message.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        message.socket->sendTextMessage(message.text);
        // Checked again because the socket may have gone away during the send.
        if (message.socket)
            message.socket->flush();
    }
}

int MultiActionPluginMessages::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_pending.size());
}
