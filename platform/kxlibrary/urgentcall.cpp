/*
 * Delivers a function to a receiver's thread as a high-priority event. post wraps the function in
 * an UrgentCallEvent and queues it to a Runner living in the receiver's thread, whose event
 * handler runs it there if the receiver still exists. Runners are created on first use, kept in a
 * locked table by thread, and removed when their thread finishes.
 */
#include "kxlibrary/urgentcall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMutex>
#include <QThread>

namespace {

const QEvent::Type kUrgentCallEvent = QEvent::Type(QEvent::registerEventType());

class UrgentCallEvent : public QEvent
{
public:
    UrgentCallEvent(QObject *receiver, std::function<void()> function)
        : QEvent(kUrgentCallEvent), receiver(receiver), function(std::move(function))
    {
    }
    // Becomes null when the receiver is destroyed while the event waits; the runner then drops the
    // call.
    QPointer<QObject> receiver;
    std::function<void()> function;
};

// One per thread that receives urgent calls: the receivers themselves do not know the event.
class Runner : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() != kUrgentCallEvent)
            return QObject::event(event);
        auto *call = static_cast<UrgentCallEvent *>(event);
        if (call->receiver)
            call->function();
        return true;
    }
};

QObject *runnerFor(QThread *thread)
{
    static QMutex lock;
    static QHash<QThread *, Runner *> runners;
    const QMutexLocker locker(&lock);
    // A reference into the table, so assigning the new runner below also stores it.
    Runner *&runner = runners[thread];
    if (!runner) {
        runner = new Runner;
        runner->moveToThread(thread);
        // Direct, so the cleanup runs in the finishing thread itself, whose event loop has ended
        // and could no longer take a queued call. Removing the entry also matters because a later
        // QThread may get the same address and needs a runner of its own.
        QObject::connect(thread, &QThread::finished, runner, [thread] {
            const QMutexLocker locker(&lock);
            delete runners.take(thread);
        }, Qt::DirectConnection);
    }
    return runner;
}

} // namespace

void UrgentCall::post(QObject *receiver, std::function<void()> function)
{
    if (!receiver || !receiver->thread())
        return;
    QCoreApplication::postEvent(runnerFor(receiver->thread()), new UrgentCallEvent(receiver, std::move(function)),
                                Qt::HighEventPriority);
}
