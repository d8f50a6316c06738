/*
 * Queues steps under a mutex and runs one per queued call on the mailbox's own thread.
 */
#include "actions/guithreadmailbox.h"

void GuiThreadMailbox::post(std::function<void()> step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.append(std::move(step));
    }
    QMetaObject::invokeMethod(this, [this] { runNext(); }, Qt::QueuedConnection);
}

void GuiThreadMailbox::runNext()
{
    std::function<void()> step;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_steps.isEmpty())
            return;
        step = m_steps.takeFirst();
    }
    // Runs with the mutex released, so a step may itself call post().
    step();
}
