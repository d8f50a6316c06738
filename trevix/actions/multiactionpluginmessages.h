#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <mutex>

class GuiThreadMailbox;
class QWebSocket;

// The plug-in messages of a key's multi-action runs. Runs post them from their workers; they
// are written to the sockets on the GUI thread, in post order. A message for a socket that is
// gone or not connected is dropped.
class MultiActionPluginMessages : public std::enable_shared_from_this<MultiActionPluginMessages>
{
public:
    // Made on the GUI thread: the flushes run there.
    MultiActionPluginMessages();
    ~MultiActionPluginMessages();

    // Any thread: appends the message and schedules a flush on the GUI thread.
    void post(const QPointer<QWebSocket> &socket, const QString &text);
    // GUI thread: sends every pending message.
    void flush();
    int pendingCount() const;

private:
    struct Message
    {
        QPointer<QWebSocket> socket;
        QString text;
    };
    mutable std::mutex m_mutex;
    QList<Message> m_pending;
    GuiThreadMailbox *m_mailbox = nullptr; // deleted later: the last flush may run inside it
};
