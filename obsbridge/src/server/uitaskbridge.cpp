/*
 * Passes work to a queue function and blocks the caller until the work has finished or abandon_all
 * ends the wait. The bridge's mutex guards pending_, abandoned_ and queue_, while each
 * pending_wait guards its own flags; the two locks are never held together.
 */
#include "uitaskbridge.h"

#include <obs.h>

#include <algorithm>

namespace trevix::server {

void pending_wait::finish()
{
    {
        // Setting the flag under the lock keeps a waiter from missing the notification between its
        // check and its sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
}

ui_task_bridge::ui_task_bridge() : ui_task_bridge(obs_ui_queue()) {}

ui_task_bridge::ui_task_bridge(queue_function queue) : queue_(std::move(queue)) {}

void ui_task_bridge::set_queue(queue_function queue)
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_ = std::move(queue);
}

bool ui_task_bridge::run(std::function<void()> work)
{
    auto done = std::make_shared<pending_wait>();
    queue_function queue;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (abandoned_)
            return false;
        // Copied so the queue runs unlocked: one that executes work at once may call the bridge
        // again without deadlock.
        queue = queue_;
    }
    // The task shares ownership of done, so finish stays valid after an abandoned run has
    // returned.
    queue([done, work = std::move(work)] {
        work();
        done->finish();
    });
    return wait(done, std::chrono::nanoseconds::max());
}

void ui_task_bridge::post(std::function<void()> work)
{
    queue_function queue;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue = queue_;
    }
    queue(std::move(work));
}

bool ui_task_bridge::wait(const std::shared_ptr<pending_wait> &wait, std::chrono::nanoseconds timeout)
{
    if (!enter(wait))
        return false;
    bool done;
    {
        std::unique_lock<std::mutex> lock(wait->mutex_);
        auto finished = [&] { return wait->done_ || wait->abandoned_; };
        // Adding the maximum duration to the current time would overflow, so it means no deadline.
        if (timeout == std::chrono::nanoseconds::max())
            wait->changed_.wait(lock, finished);
        else
            wait->changed_.wait_for(lock, timeout, finished);
        done = wait->done_ && !wait->abandoned_;
    }
    leave(wait);
    return done;
}

void ui_task_bridge::abandon_all()
{
    std::vector<std::shared_ptr<pending_wait>> pending;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Flag and swap share one lock: a wait is either in the swapped list or refused by enter.
        abandoned_ = true;
        pending.swap(pending_);
    }
    for (auto &wait : pending) {
        {
            std::lock_guard<std::mutex> lock(wait->mutex_);
            wait->abandoned_ = true;
        }
        wait->changed_.notify_all();
    }
}

bool ui_task_bridge::enter(const std::shared_ptr<pending_wait> &wait)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (abandoned_)
        return false;
    pending_.push_back(wait);
    return true;
}

void ui_task_bridge::leave(const std::shared_ptr<pending_wait> &wait)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.erase(std::remove(pending_.begin(), pending_.end(), wait), pending_.end());
}

ui_task_bridge::queue_function ui_task_bridge::obs_ui_queue()
{
    return [](std::function<void()> work) {
        // obs_queue_task takes a plain function pointer and a void pointer, so the work lives on
        // the heap until the task deletes it.
        auto *task = new std::function<void()>(std::move(work));
        obs_queue_task(
            OBS_TASK_UI,
            [](void *param) {
                auto *queued = static_cast<std::function<void()> *>(param);
                (*queued)();
                delete queued;
            },
            task, false);
    };
}

}
