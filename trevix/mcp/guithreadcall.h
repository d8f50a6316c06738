#pragma once

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Runs a step on the GUI thread for another thread and waits for its result, at most
// timeout() or the wait given. A step that has not started when the time is up never runs (the caller
// reports the failure); one already running is waited for, so nothing runs after its
// caller answered. On the GUI thread itself the step runs at once.
namespace GuiThreadCall {

// GUI thread: makes the queue the steps pass through (otherwise the first post does).
void prepare();
std::chrono::milliseconds timeout();
void setTimeout(std::chrono::milliseconds timeout);
// Any thread: queues the step for the GUI thread.
void post(std::function<void()> step);

template <typename R>
std::optional<R> call(std::function<R()> step, std::chrono::milliseconds wait)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return std::nullopt;
    if (QThread::currentThread() == application->thread())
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

// Waiting at most timeout(), the server's wait.
template <typename R>
std::optional<R> call(std::function<R()> step)
{
    return call<R>(std::move(step), timeout());
}

} // namespace GuiThreadCall
