#pragma once

// Hands work from the server thread to OBS's UI thread and waits for it. Every wait can be
// abandoned: when the server stops (often on the UI thread itself) a waiting handler returns
// at once instead of blocking the shutdown, and the work, if OBS still runs it, only touches
// what it holds itself.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace trevix::server {

// One wait that another thread ends by finish() and that stop can abandon.
class pending_wait {
public:
    void finish();

private:
    friend class ui_task_bridge;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    bool abandoned_ = false;
};

class ui_task_bridge {
public:
    // Queues a function on OBS's UI thread without waiting; the default uses obs_queue_task.
    using queue_function = std::function<void(std::function<void()>)>;

    ui_task_bridge();
    explicit ui_task_bridge(queue_function queue);

    void set_queue(queue_function queue);

    // Runs work on the UI thread and blocks until it has run. False when the wait was
    // abandoned (the work may still run later).
    bool run(std::function<void()> work);

    // Queues work without waiting, also after the bridge was abandoned (clean-up work that
    // must reach the UI thread whatever happens to the request).
    void post(std::function<void()> work);

    // Blocks until wait is finished (true), the timeout passes or the bridge is abandoned.
    bool wait(const std::shared_ptr<pending_wait> &wait, std::chrono::nanoseconds timeout);

    // Ends every current wait and makes later ones return false at once.
    void abandon_all();

    static queue_function obs_ui_queue();

private:
    bool enter(const std::shared_ptr<pending_wait> &wait);
    void leave(const std::shared_ptr<pending_wait> &wait);

    std::mutex mutex_;
    std::vector<std::shared_ptr<pending_wait>> pending_;
    bool abandoned_ = false;
    queue_function queue_;
};

}
