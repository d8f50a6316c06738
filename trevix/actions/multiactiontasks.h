#pragma once

#include "actions/multiactioncancellation.h"

#include <QList>
#include <QObject>

#include <functional>

class QThread;

// The task runner of one key: every multi-action run gets a worker thread of its own with a
// cancellation token. Finished workers are joined and deleted on the GUI thread; a shutdown
// cancels every run and joins every worker. GUI thread only (the run list has no lock).
class MultiActionTasks : public QObject
{
public:
    using Work = std::function<void(const MultiActionToken &)>;

    MultiActionTasks() = default;
    ~MultiActionTasks() override;

    // Starts one run; null (nothing started) after shutdown.
    QThread *start(Work work);
    void reapFinished();
    // Cancels every run; true when one still running was stopped by this call.
    bool cancelAll();
    // Stops for good: every run cancelled and joined, no further runs.
    void shutdown();

    bool isStopping() const { return m_stopping; }
    // Runs not reaped yet (finished or not).
    int runCount() const { return int(m_runs.size()); }

private:
    struct Run
    {
        QThread *thread = nullptr;
        MultiActionToken token;
    };
    QList<Run> m_runs;
    bool m_stopping = false;
};
