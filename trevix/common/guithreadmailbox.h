#pragma once

#include <QList>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Hands steps from worker threads to the thread the mailbox lives on (the GUI thread), one
// step per queued call and in post order. The steps themselves pass under a mutex of our own,
// so the hand-over is also visible to the ThreadSanitizer build (Qt's event queue is not).
// Steps still waiting when the mailbox goes away are dropped.
//
// call() also waits for the step's result, at most the wait given: a step that has not started
// when the time is up never runs (the caller reports the failure); one already running is
// waited for, so nothing runs after its caller answered. On the mailbox's own thread the step
// runs at once.
class GuiThreadMailbox : public QObject
{
    Q_OBJECT
public:
    explicit GuiThreadMailbox(QObject *parent = nullptr) : QObject(parent) {}

    // The mailbox of the GUI thread that callers without one of their own share. Made on the
    // first caller's thread and handed to the GUI thread (make it early on the GUI thread when
    // the first caller may be a worker that the GUI thread waits for).
    static GuiThreadMailbox &gui();

    // Any thread.
    void post(std::function<void()> step);

    // Any thread: the step's result, or none when it did not start within the wait (or there
    // is no application to run it).
    template <typename R>
    std::optional<R> call(std::function<R()> step, std::chrono::milliseconds wait);
    // The same through the GUI thread's shared mailbox; none before or after the application.
    template <typename R>
    static std::optional<R> callOnGuiThread(std::function<R()> step, std::chrono::milliseconds wait)
    {
        if (!hasApplication())
            return std::nullopt;
        return gui().call<R>(std::move(step), wait);
    }

private:
    void runNext();
    bool onOwnThread() const;
    static bool hasApplication();

    std::mutex m_mutex;
    QList<std::function<void()>> m_steps;
};

template <typename R>
std::optional<R> GuiThreadMailbox::call(std::function<R()> step, std::chrono::milliseconds wait)
{
    if (!hasApplication())
        return std::nullopt;
    if (onOwnThread())
        return step();

    struct Pending
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool started = false;
        bool done = false;
        bool cancelled = false;
        std::optional<R> result;
    };
    auto pending = std::make_shared<Pending>();
    post([pending, step] {
        {
            std::lock_guard<std::mutex> lock(pending->mutex);
            if (pending->cancelled)
                return;
            pending->started = true;
        }
        R result = step();
        {
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->result = std::move(result);
            pending->done = true;
        }
        pending->finished.notify_all();
    });
    std::unique_lock<std::mutex> lock(pending->mutex);
    if (!pending->finished.wait_for(lock, wait, [&] { return pending->done; })) {
        if (!pending->started) {
            pending->cancelled = true;
            return std::nullopt;
        }
        pending->finished.wait(lock, [&] { return pending->done; });
    }
    return pending->result;
}
