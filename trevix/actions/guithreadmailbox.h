#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <mutex>

// Hands steps from worker threads to the thread the mailbox lives on (the GUI thread), one
// step per queued call and in post order. The steps themselves pass under a mutex of our own,
// so the hand-over is also visible to the ThreadSanitizer build (Qt's event queue is not).
// Steps still waiting when the mailbox goes away are dropped.
class GuiThreadMailbox : public QObject
{
    Q_OBJECT
public:
    explicit GuiThreadMailbox(QObject *parent = nullptr) : QObject(parent) {}

    // Any thread.
    void post(std::function<void()> step);

private:
    void runNext();

    std::mutex m_mutex;
    QList<std::function<void()>> m_steps;
};
