/*
 * Declares the manager that sits between OBS's callbacks and the WebSocket server. OBS calls the
 * static on_ functions with the manager as data; those that report something build a JSON payload
 * and pass it to emit_event, which sends it through server_. subscribers_ answers who wants a type
 * and subscriptions_ what a connection wants, so the two must change together under mutex_. The
 * libobs types are named through forward declarations, so pointers to them are enough here.
 */
#pragma once

// Turns OBS events into JSON-RPC notifications and sends each one to the connections that
// subscribed to its type.
#include "events/eventtype.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

class WebSocketServer;
struct obs_source;
struct obs_scene;
struct obs_scene_item;
struct calldata;

namespace trevix::events {

class EventManager {
public:
    // Whether start and stop attach the manager to OBS's callbacks and signals; managers
    // without OBS serve the subscription tables and the sending alone.
    enum class obs_wiring { attached, detached };

    explicit EventManager(obs_wiring wiring = obs_wiring::attached);
    ~EventManager();
    // Copying is disabled because OBS holds the object's address as callback data from start until
    // stop.
    EventManager(const EventManager &) = delete;
    EventManager &operator=(const EventManager &) = delete;

    static std::shared_ptr<EventManager> instance();

    void start(WebSocketServer *server);
    void stop();
    bool is_running();

    bool subscribe(uint64_t connection, const std::set<event_type> &types);
    bool unsubscribe(uint64_t connection, event_type type);
    // Returns false when the connection had no subscription; unsubscribe returns true either way.
    bool unsubscribe_all(uint64_t connection);
    std::set<event_type> get_subscriptions(uint64_t connection);

    void emit_event(event_type type, const nlohmann::json &data);

    // The OBS-facing half.
    void connect_source(obs_source *source);
    void disconnect_source(obs_source *source);
    void handle_frontend_event(int event);

private:
    void connect_obs();
    void disconnect_obs();
    void connect_item_signals(obs_source *scene_source);
    void disconnect_item_signals(obs_source *scene_source);
    void connect_filter(obs_source *filter, obs_source *parent);
    void disconnect_filter(obs_source *filter);
    void on_item_added(obs_scene *scene, obs_scene_item *item);
    void on_item_removed(obs_scene *scene, obs_scene_item *item);
    obs_source *filter_parent(obs_source *filter);

    // A signal name with its callback, kept as a pair so that connecting and disconnecting use the
    // same two.
    struct source_signal {
        const char *name;
        void (*callback)(void *, calldata *);
    };
    static const std::vector<source_signal> &source_signals();

    static void on_source_create(void *data, calldata *cd);
    static void on_source_destroy(void *data, calldata *cd);
    static void on_volume(void *data, calldata *cd);
    static void on_mute(void *data, calldata *cd);
    static void on_rename(void *data, calldata *cd);
    static void on_filter_add(void *data, calldata *cd);
    static void on_filter_remove(void *data, calldata *cd);
    static void on_filter_enable(void *data, calldata *cd);
    static void on_item_add(void *data, calldata *cd);
    static void on_item_remove(void *data, calldata *cd);
    static void on_item_visible(void *data, calldata *cd);
    static void on_item_locked(void *data, calldata *cd);

    std::mutex mutex_;
    // Not owned: whoever calls start must keep the server alive while events can be sent.
    WebSocketServer *server_ = nullptr;
    std::unordered_map<uint64_t, std::set<event_type>> subscriptions_;
    std::map<event_type, std::set<uint64_t>> subscribers_;
    std::set<obs_source *> connected_sources_;
    // Maps a filter to the source it sits on, since the "enable" signal names only the filter.
    std::unordered_map<obs_source *, obs_source *> filter_parents_;
    // Maps a group's source to its scene, whose item signals are connected.
    std::unordered_map<obs_source *, obs_scene *> groups_;
    bool running_ = false;
    obs_wiring wiring_;
};

}
