/*
 * Keeps the subscription tables and delivers events to the connections that asked for them. start
 * stores the server and attaches to OBS, subscribe and unsubscribe edit both tables together, and
 * emit_event looks up the connections for a type and sends them one serialized text. A single
 * non-recursive mutex guards this state, so a method must release it before calling another that
 * locks it. emit_event sends nothing before start has finished or after stop.
 */
#include "eventmanager.h"

#include "jsonrpc/jsonrpc.h"
#include "module/plugin.h"
#include "module/sharedinstance.h"
#include "server/websocketserver.h"

#include <util/base.h>

#include <vector>

namespace trevix::events {

EventManager::EventManager(obs_wiring wiring) : wiring_(wiring) {}

EventManager::~EventManager()
{
    stop();
}

std::shared_ptr<EventManager> EventManager::instance()
{
    return shared_instance<EventManager>();
}

void EventManager::start(WebSocketServer *server)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (running_)
            return;
        server_ = server;
    }
    // The lock is released by now because connect_obs reaches connect_source, which takes mutex_
    // itself. running_ turns true only afterwards, so an event raised while connecting is dropped
    // by emit_event.
    if (wiring_ == obs_wiring::attached)
        connect_obs();
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
}

void EventManager::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_)
            return;
    }
    // Detaching comes first and without the lock, as disconnect_source locks mutex_ too.
    if (wiring_ == obs_wiring::attached)
        disconnect_obs();
    std::lock_guard<std::mutex> lock(mutex_);
    subscriptions_.clear();
    subscribers_.clear();
    running_ = false;
}

bool EventManager::is_running()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

bool EventManager::subscribe(uint64_t connection, const std::set<event_type> &types)
{
    if (types.empty())
        return true;
    std::lock_guard<std::mutex> lock(mutex_);
    auto &mine = subscriptions_[connection];
    // Both tables get the pair: after connection 7 asks for scene_changed, subscriptions_[7] holds
    // scene_changed and subscribers_[scene_changed] holds 7.
    for (event_type type : types) {
        mine.insert(type);
        subscribers_[type].insert(connection);
    }
    return true;
}

bool EventManager::unsubscribe(uint64_t connection, event_type type)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = subscriptions_.find(connection); it != subscriptions_.end()) {
        it->second.erase(type);
        // Empty sets are removed from both tables, so a connection with an entry has at least one
        // subscription, which unsubscribe_all relies on for its result.
        if (it->second.empty())
            subscriptions_.erase(it);
    }
    if (auto it = subscribers_.find(type); it != subscribers_.end()) {
        it->second.erase(connection);
        if (it->second.empty())
            subscribers_.erase(it);
    }
    return true;
}

bool EventManager::unsubscribe_all(uint64_t connection)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = subscriptions_.find(connection);
    if (it == subscriptions_.end())
        return false;
    for (event_type type : it->second) {
        auto subscribers = subscribers_.find(type);
        if (subscribers == subscribers_.end())
            continue;
        subscribers->second.erase(connection);
        if (subscribers->second.empty())
            subscribers_.erase(subscribers);
    }
    subscriptions_.erase(it);
    return true;
}

std::set<event_type> EventManager::get_subscriptions(uint64_t connection)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = subscriptions_.find(connection);
    return it == subscriptions_.end() ? std::set<event_type>() : it->second;
}

void EventManager::emit_event(event_type type, const nlohmann::json &data)
{
    // Called from OBS's callbacks: nothing may leave this function.
    std::vector<uint64_t> failed;
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!server_ || !running_)
            return;
        auto it = subscribers_.find(type);
        if (it == subscribers_.end())
            return;
        nlohmann::json notification{{"jsonrpc", "2.0"},
                                    {"method", "event"},
                                    {"params", {{"event_type", event_type_to_string(type)}, {"data", data}}}};
        std::string text = jsonrpc::serialize(notification);
        for (uint64_t connection : it->second) {
            try {
                server_->send_to_connection(connection, text);
            } catch (...) {
                // unsubscribe_all would lock mutex_ again and change the set this loop walks, so
                // failures are noted here and handled once the lock is gone.
                failed.push_back(connection);
            }
        }
    } catch (const std::exception &e) {
        plugin_log(LOG_WARNING, "Could not send the event %s: %s", event_type_to_string(type).c_str(), e.what());
    }
    for (uint64_t connection : failed)
        unsubscribe_all(connection);
}

}
