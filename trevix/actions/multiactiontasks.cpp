/*
 * Gives each piece of work its own QThread and tracks it in m_runs until the thread is joined and
 * deleted, either by reapFinished() after it ends or by shutdown(), which blocks.
 */
#include "actions/multiactiontasks.h"

#include <QThread>

MultiActionTasks::~MultiActionTasks()
{
    shutdown();
}

QThread *MultiActionTasks::start(Work work)
{
    if (m_stopping)
        return nullptr;
    reapFinished();
    auto token = std::make_shared<MultiActionCancellation>();
    // The lambda shares ownership of the token, and a run cancelled before its thread gets going
    // skips the work.
    QThread *thread = QThread::create([work = std::move(work), token] {
        if (!token->cancelled())
            work(token);
    });
    m_runs.append(Run{thread, token});
    connect(thread, &QThread::finished, this, &MultiActionTasks::reapFinished, Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
    return thread;
}

void MultiActionTasks::reapFinished()
{
    for (int i = 0; i < m_runs.size();) {
        if (!m_runs.at(i).thread->isFinished()) {
            ++i;
            continue;
        }
        QThread *thread = m_runs.at(i).thread;
        // Joins before the delete, because destroying a QThread that still runs aborts the
        // program.
        thread->wait();
        delete thread;
        m_runs.removeAt(i);
    }
}

bool MultiActionTasks::cancelAll()
{
    bool stopped = false;
    for (const Run &run : std::as_const(m_runs)) {
        if (!run.thread->isFinished() && !run.token->cancelled())
            stopped = true;
        run.token->cancel();
    }
    return stopped;
}

void MultiActionTasks::shutdown()
{
    m_stopping = true;
    cancelAll();
    for (const Run &run : std::as_const(m_runs)) {
        // Keeps further reapFinished() calls from being queued for threads deleted here.
        disconnect(run.thread, nullptr, this, nullptr);
        run.thread->wait();
        delete run.thread;
    }
    m_runs.clear();
}
