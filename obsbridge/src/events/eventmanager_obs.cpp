// The OBS-facing half of the event manager: which callbacks and signals it attaches to, and
// the event and data each of them produces.
#include "eventmanager.h"

#include "events/eventdata.h"
#include "events/objectids.h"
#include "obsutil/obsutil.h"

#include <obs-frontend-api.h>
#include <obs.h>

#include <array>
#include <vector>

namespace trevix::events {

using nlohmann::json;
using obsutil::text_or;
using obsutil::text_or_empty;

namespace {

// Runs act with the manager and the calldata's "source" (or the pointer under key) when both
// are there.
template <class F>
void with_source(void *data, calldata_t *cd, const char *key, F act)
{
    // data is the this pointer handed to signal_handler_connect, which libobs passes back untyped.
    // calldata_ptr gives null for a key that is not set, so an incomplete signal ends here and act
    // can use both arguments unchecked.
    auto *manager = static_cast<EventManager *>(data);
    auto *source = static_cast<obs_source_t *>(calldata_ptr(cd, key));
    if (manager && source)
        act(*manager, source);
}

// The item counterpart of with_source: act runs only when the manager, "scene" and "item" are all
// there.
template <class F>
void with_item(void *data, calldata_t *cd, F act)
{
    auto *manager = static_cast<EventManager *>(data);
    auto *scene = static_cast<obs_scene_t *>(calldata_ptr(cd, "scene"));
    auto *item = static_cast<obs_sceneitem_t *>(calldata_ptr(cd, "item"));
    if (manager && scene && item)
        act(*manager, scene, item);
}

// A libobs media signal and the state word clients get for it.
struct media_signal {
    const char *name;
    const char *state;
};

// The position in this table ties signal and callback together: on_media<3> serves
// media_signals[3], so "media_stopped" is reported as "stopped". Several signals share a word;
// play, restart, next, previous and started all give "playing". A new row needs the array size
// raised, and its handler then follows from the index sequence.
const std::array<media_signal, 8> media_signals = {{
    {"media_play", "playing"},
    {"media_pause", "paused"},
    {"media_restart", "playing"},
    {"media_stopped", "stopped"},
    {"media_next", "playing"},
    {"media_previous", "playing"},
    {"media_started", "playing"},
    {"media_ended", "ended"},
}};

// One media callback per state word, so the word needs no lookup in the callback.
template <size_t Index>
void on_media(void *data, calldata_t *cd)
{
    with_source(data, cd, "source", [](EventManager &manager, obs_source_t *source) {
        manager.emit_event(event_type::source_media_statechanged,
                           {{"sourceName", text_or_empty(obs_source_get_name(source))},
                            {"state", media_signals[Index].state}});
    });
}

// Expands the indices into an array of function pointers: 0 to 7 yield on_media<0> to on_media<7>.
// A plain function pointer cannot carry an index as captured state, so each index needs its own
// instantiation.
template <size_t... I>
constexpr std::array<signal_callback_t, sizeof...(I)> media_callbacks(std::index_sequence<I...>)
{
    return {&on_media<I>...};
}

const auto media_handlers = media_callbacks(std::make_index_sequence<media_signals.size()>());

// Adapts the C callback to a method; OBS hands back as data the pointer registered in connect_obs.
void frontend_trampoline(enum obs_frontend_event event, void *data)
{
    if (data)
        static_cast<EventManager *>(data)->handle_frontend_event(static_cast<int>(event));
}

// The frontend allocates the returned name with libobs's allocator, and the caller must free it
// with bfree. It is copied into text first, and bfree accepts null, so a missing name needs no
// branch.
std::string current_profile()
{
    char *name = obs_frontend_get_current_profile();
    std::string text = text_or_empty(name);
    bfree(name);
    return text;
}

// Same ownership as in current_profile: copy first, then bfree.
std::string current_scene_collection()
{
    char *name = obs_frontend_get_current_scene_collection();
    std::string text = text_or_empty(name);
    bfree(name);
    return text;
}

}

// Attaches in two steps: the global signals first, then the sources that already exist. A source
// created in between can turn up twice, and connect_source ignores the second time. Must run
// without mutex_ held, because connect_source locks it.
void EventManager::connect_obs()
{
    obs_frontend_add_event_callback(frontend_trampoline, this);
    if (signal_handler_t *global = obs_get_signal_handler()) {
        signal_handler_connect(global, "source_create", on_source_create, this);
        signal_handler_connect(global, "source_destroy", on_source_destroy, this);
    }
    // The enumeration does not include scenes, which is why the scene list is walked separately
    // below. Returning true keeps it going to the next source.
    obs_enum_sources(
        [](void *data, obs_source_t *source) {
            static_cast<EventManager *>(data)->connect_source(source);
            return true;
        },
        this);
    obs_frontend_source_list scenes = {};
    obs_frontend_get_scenes(&scenes);
    for (size_t i = 0; i < scenes.sources.num; ++i)
        connect_source(scenes.sources.array[i]);
    // Releases the references the list holds as well as its memory.
    obs_frontend_source_list_free(&scenes);
}

// Removes the global hooks first, so that on_source_create adds no further sources while the known
// ones are being detached.
void EventManager::disconnect_obs()
{
    obs_frontend_remove_event_callback(frontend_trampoline, this);
    if (signal_handler_t *global = obs_get_signal_handler()) {
        signal_handler_disconnect(global, "source_create", on_source_create, this);
        signal_handler_disconnect(global, "source_destroy", on_source_destroy, this);
    }
    std::set<obs_source *> connected;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Works on a copy: disconnect_source locks mutex_ and erases from connected_sources_,
        // which would invalidate a loop over the set itself.
        connected = connected_sources_;
    }
    for (obs_source *source : connected)
        disconnect_source(source);
}

const std::vector<EventManager::source_signal> &EventManager::source_signals()
{
    // One list serves both connect_source and disconnect_source. libobs finds the connection to
    // remove by signal name, callback and data pointer, so all three must be the same in both
    // places.
    static const std::vector<source_signal> signals = {{"volume", on_volume},
                                                       {"mute", on_mute},
                                                       {"rename", on_rename},
                                                       {"filter_add", on_filter_add},
                                                       {"filter_remove", on_filter_remove}};
    return signals;
}

// Attaches the manager to a source's own signals, to the item signals of a scene or group, and to
// the "enable" signal of its filters. Null is ignored, and a source already in connected_sources_
// is left as it is.
void EventManager::connect_source(obs_source *source)
{
    if (!source)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // insert reports false for a pointer already present, so checking and recording are one
        // step under the lock. Two threads bringing the same source cannot both get past it.
        if (!connected_sources_.insert(source).second)
            return;
    }
    signal_handler_t *handler = obs_source_get_signal_handler(source);
    if (!handler)
        return;
    for (const auto &signal : source_signals())
        signal_handler_connect(handler, signal.name, signal.callback, this);
    for (size_t i = 0; i < media_signals.size(); ++i)
        signal_handler_connect(handler, media_signals[i].name, media_handlers[i], this);
    // obs_scene_from_source gives null for a group, so groups are handled by the branch after this
    // one.
    if (obs_scene_from_source(source))
        connect_item_signals(source);
    if (obs_scene_t *group = obs_group_from_source(source)) {
        connect_item_signals(obs_scene_get_source(group));
        // This lock ends with the block, before connect_filter below takes mutex_ again. The entry
        // lets disconnect_source and on_item_removed find the group's scene later.
        std::lock_guard<std::mutex> lock(mutex_);
        groups_[source] = group;
    }
    // Filters present now get their parent recorded as well, so their events name the source
    // just like those of filters added later.
    std::vector<obs_source_t *> filters;
    obs_source_enum_filters(
        source,
        [](obs_source_t *, obs_source_t *filter, void *param) {
            static_cast<std::vector<obs_source_t *> *>(param)->push_back(filter);
        },
        &filters);
    // The enumeration only collects pointers; connect_filter runs after it has returned, outside
    // the libobs callback.
    for (obs_source_t *filter : filters)
        connect_filter(filter, source);
}

// Takes the source's records out of the tables under the lock, then detaches the signals without
// it. A callback on another thread may hold the libobs signal lock while it waits for mutex_, so
// calling signal_handler_disconnect with mutex_ held could deadlock.
void EventManager::disconnect_source(obs_source *source)
{
    if (!source)
        return;
    std::vector<obs_source *> filters;
    obs_scene *group = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connected_sources_.erase(source);
        for (auto it = filter_parents_.begin(); it != filter_parents_.end();) {
            if (it->second == source) {
                filters.push_back(it->first);
                // erase returns the next valid iterator; advancing the erased one would be
                // undefined behaviour.
                it = filter_parents_.erase(it);
            } else {
                ++it;
            }
        }
        if (auto it = groups_.find(source); it != groups_.end()) {
            group = it->second;
            groups_.erase(it);
        }
    }
    if (signal_handler_t *handler = obs_source_get_signal_handler(source)) {
        for (const auto &signal : source_signals())
            signal_handler_disconnect(handler, signal.name, signal.callback, this);
        for (size_t i = 0; i < media_signals.size(); ++i)
            signal_handler_disconnect(handler, media_signals[i].name, media_handlers[i], this);
        if (obs_scene_from_source(source))
            disconnect_item_signals(source);
    }
    if (group)
        disconnect_item_signals(obs_scene_get_source(group));
    // The list may already hold filters taken from filter_parents_, and the enumeration adds those
    // on the source now. A filter found both ways is disconnected twice, and the second time finds
    // nothing to remove.
    obs_source_enum_filters(
        source,
        [](obs_source_t *, obs_source_t *filter, void *param) {
            static_cast<std::vector<obs_source *> *>(param)->push_back(filter);
        },
        &filters);
    for (obs_source *filter : filters)
        disconnect_filter(filter);
}

// Item signals are raised on the scene's own source. A null source or one without a handler is
// skipped, so callers can pass the result of obs_scene_get_source straight in.
// disconnect_item_signals must name the same signals and callbacks.
void EventManager::connect_item_signals(obs_source *scene_source)
{
    signal_handler_t *handler = scene_source ? obs_source_get_signal_handler(scene_source) : nullptr;
    if (!handler)
        return;
    signal_handler_connect(handler, "item_add", on_item_add, this);
    signal_handler_connect(handler, "item_remove", on_item_remove, this);
    signal_handler_connect(handler, "item_visible", on_item_visible, this);
    signal_handler_connect(handler, "item_locked", on_item_locked, this);
}

void EventManager::disconnect_item_signals(obs_source *scene_source)
{
    signal_handler_t *handler = scene_source ? obs_source_get_signal_handler(scene_source) : nullptr;
    if (!handler)
        return;
    signal_handler_disconnect(handler, "item_add", on_item_add, this);
    signal_handler_disconnect(handler, "item_remove", on_item_remove, this);
    signal_handler_disconnect(handler, "item_visible", on_item_visible, this);
    signal_handler_disconnect(handler, "item_locked", on_item_locked, this);
}

void EventManager::connect_filter(obs_source *filter, obs_source *parent)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The parent is recorded before the signal is connected, so the first "enable" already
        // finds it. For a filter known from before, the assignment replaces its parent.
        filter_parents_[filter] = parent;
    }
    if (signal_handler_t *handler = obs_source_get_signal_handler(filter)) {
        // Connecting twice would double the events, so an earlier connection is dropped first.
        signal_handler_disconnect(handler, "enable", on_filter_enable, this);
        signal_handler_connect(handler, "enable", on_filter_enable, this);
    }
}

// Touches the signal only; disconnect_source and on_filter_remove erase the filter_parents_ entry
// themselves.
void EventManager::disconnect_filter(obs_source *filter)
{
    if (signal_handler_t *handler = obs_source_get_signal_handler(filter))
        signal_handler_disconnect(handler, "enable", on_filter_enable, this);
}

// Gives null for a filter that is not recorded; on_filter_enable then leaves out "sourceName".
obs_source *EventManager::filter_parent(obs_source *filter)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = filter_parents_.find(filter);
    return it == filter_parents_.end() ? nullptr : it->second;
}

// Translates a frontend event into event types and their data. Events without details pass
// nullptr, which becomes JSON null in the notification's "data". The int parameter keeps the
// frontend enum out of the header, and the cast below restores it.
void EventManager::handle_frontend_event(int event)
{
    switch (static_cast<obs_frontend_event>(event)) {
    case OBS_FRONTEND_EVENT_STREAMING_STARTING:
        emit_event(event_type::streaming_starting, {{"alwaysOn", false}});
        break;
    case OBS_FRONTEND_EVENT_STREAMING_STARTED:
        emit_event(event_type::streaming_started, nullptr);
        break;
    case OBS_FRONTEND_EVENT_STREAMING_STOPPING:
        emit_event(event_type::streaming_stopping, nullptr);
        break;
    case OBS_FRONTEND_EVENT_STREAMING_STOPPED:
        emit_event(event_type::streaming_stopped, nullptr);
        break;
    case OBS_FRONTEND_EVENT_RECORDING_STARTING:
        emit_event(event_type::recording_starting, nullptr);
        break;
    case OBS_FRONTEND_EVENT_RECORDING_STARTED:
        emit_event(event_type::recording_started, nullptr);
        break;
    case OBS_FRONTEND_EVENT_RECORDING_STOPPING:
        emit_event(event_type::recording_stopping, nullptr);
        break;
    case OBS_FRONTEND_EVENT_RECORDING_STOPPED:
        emit_event(event_type::recording_stopped, nullptr);
        break;
    case OBS_FRONTEND_EVENT_RECORDING_PAUSED:
        emit_event(event_type::recording_paused, nullptr);
        break;
    case OBS_FRONTEND_EVENT_RECORDING_UNPAUSED:
        emit_event(event_type::recording_resumed, nullptr);
        break;
    case OBS_FRONTEND_EVENT_SCENE_CHANGED:
        // The frontend returns the scene with a reference added, which must be released once. The
        // summary is finished JSON by then, so the release can come before sending. Without a
        // current scene no event goes out.
        if (obs_source_t *scene = obs_frontend_get_current_scene()) {
            json data = scene_summary(scene);
            obs_source_release(scene);
            emit_event(event_type::scene_changed, data);
        }
        break;
    case OBS_FRONTEND_EVENT_SCENE_LIST_CHANGED:
        emit_event(event_type::scene_listchanged, nullptr);
        break;
    case OBS_FRONTEND_EVENT_TRANSITION_CHANGED: {
        emit_event(event_type::scene_transitionstarted, nullptr);
        // data stays JSON null when there is no current transition, and transition_changed is sent
        // all the same. The duration is in milliseconds and is asked of the frontend, not of the
        // transition source.
        json data = nullptr;
        if (obs_source_t *transition = obs_frontend_get_current_transition()) {
            data = {{"transitionName", text_or_empty(obs_source_get_name(transition))},
                    {"duration", obs_frontend_get_transition_duration()}};
            obs_source_release(transition);
        }
        emit_event(event_type::transition_changed, data);
        break;
    }
    case OBS_FRONTEND_EVENT_TRANSITION_STOPPED:
        emit_event(event_type::scene_transitionended, nullptr);
        break;
    case OBS_FRONTEND_EVENT_TRANSITION_DURATION_CHANGED:
        emit_event(event_type::transition_durationchanged, {{"duration", obs_frontend_get_transition_duration()}});
        break;
    case OBS_FRONTEND_EVENT_VIRTUALCAM_STARTED:
        emit_event(event_type::virtualcam_started, nullptr);
        break;
    case OBS_FRONTEND_EVENT_VIRTUALCAM_STOPPED:
        emit_event(event_type::virtualcam_stopped, nullptr);
        break;
    case OBS_FRONTEND_EVENT_REPLAY_BUFFER_STARTED:
        emit_event(event_type::replaybuffer_started, nullptr);
        break;
    case OBS_FRONTEND_EVENT_REPLAY_BUFFER_STOPPED:
        emit_event(event_type::replaybuffer_stopped, nullptr);
        break;
    case OBS_FRONTEND_EVENT_REPLAY_BUFFER_SAVED:
        emit_event(event_type::replaybuffer_saved, nullptr);
        break;
    case OBS_FRONTEND_EVENT_REPLAY_BUFFER_STARTING:
        emit_event(event_type::replaybuffer_starting, nullptr);
        break;
    case OBS_FRONTEND_EVENT_REPLAY_BUFFER_STOPPING:
        emit_event(event_type::replaybuffer_stopping, nullptr);
        break;
    case OBS_FRONTEND_EVENT_EXIT:
        emit_event(event_type::exit_started, nullptr);
        break;
    case OBS_FRONTEND_EVENT_STUDIO_MODE_ENABLED:
        emit_event(event_type::studiomode_enabled, nullptr);
        break;
    case OBS_FRONTEND_EVENT_STUDIO_MODE_DISABLED:
        emit_event(event_type::studiomode_disabled, nullptr);
        break;
    case OBS_FRONTEND_EVENT_PROFILE_CHANGED:
        // The frontend event carries no name, so the profile that is current at this moment is
        // read.
        emit_event(event_type::profile_changed, {{"profileName", current_profile()}});
        break;
    case OBS_FRONTEND_EVENT_PROFILE_RENAMED:
        emit_event(event_type::profile_renamed, {{"profileName", current_profile()}});
        break;
    case OBS_FRONTEND_EVENT_PROFILE_LIST_CHANGED:
        emit_event(event_type::profile_listchanged, {{"profiles", obsutil::take_string_list(obs_frontend_get_profiles())}});
        break;
    case OBS_FRONTEND_EVENT_SCENE_COLLECTION_CHANGED:
        emit_event(event_type::scenecollection_changed, {{"sceneCollectionName", current_scene_collection()}});
        break;
    case OBS_FRONTEND_EVENT_SCENE_COLLECTION_RENAMED:
        emit_event(event_type::scenecollection_renamed, {{"sceneCollectionName", current_scene_collection()}});
        break;
    case OBS_FRONTEND_EVENT_SCENE_COLLECTION_LIST_CHANGED:
        emit_event(event_type::scenecollection_listchanged,
                   {{"sceneCollections", obsutil::take_string_list(obs_frontend_get_scene_collections())}});
        break;
    case OBS_FRONTEND_EVENT_TRANSITION_LIST_CHANGED:
        emit_event(event_type::transition_listchanged, {{"transitions", obsutil::transition_names()}});
        break;
    case OBS_FRONTEND_EVENT_FINISHED_LOADING:
        emit_event(event_type::obs_loaded, nullptr);
        break;
    case OBS_FRONTEND_EVENT_PREVIEW_SCENE_CHANGED: {
        // Outside studio mode there is no preview scene, and the event then carries null, unlike
        // scene_changed, which is not sent without a scene. An existing preview scene comes with a
        // reference to release.
        json data = nullptr;
        if (obs_source_t *preview = obs_frontend_get_current_preview_scene()) {
            data = {{"name", text_or_empty(obs_source_get_name(preview))}};
            obs_source_release(preview);
        }
        emit_event(event_type::scene_previewchanged, data);
        break;
    }
    case OBS_FRONTEND_EVENT_SCREENSHOT_TAKEN:
        emit_event(event_type::screenshot_taken, nullptr);
        break;
    // Frontend events without a case here are dropped silently.
    default:
        break;
    }
}

// Connects before announcing, so signals that follow the creation are already heard.
void EventManager::on_source_create(void *data, calldata_t *cd)
{
    with_source(data, cd, "source", [](EventManager &manager, obs_source_t *source) {
        manager.connect_source(source);
        manager.emit_event(event_type::source_created, source_summary(source));
    });
}

// The summary is taken first, while the source can still be read. Clearing the records matters
// because memory is reused: a new source at the same address would otherwise look connected
// already, and connect_source would skip it.
void EventManager::on_source_destroy(void *data, calldata_t *cd)
{
    with_source(data, cd, "source", [](EventManager &manager, obs_source_t *source) {
        manager.emit_event(event_type::source_destroyed, source_summary(source));
        manager.disconnect_source(source);
        forget_opaque_id(source);
    });
}

// libobs raises this signal before it applies the new level, so the source can still report the
// old one. The value is therefore taken from the calldata, whose double is narrowed to the float
// that source_summary takes.
void EventManager::on_volume(void *data, calldata_t *cd)
{
    with_source(data, cd, "source", [cd](EventManager &manager, obs_source_t *source) {
        auto volume = static_cast<float>(calldata_float(cd, "volume"));
        manager.emit_event(event_type::source_volumechanged, source_summary(source, volume));
    });
}

// Takes nothing but the source from the signal; the muted state in the event is the one
// source_summary reads.
void EventManager::on_mute(void *data, calldata_t *cd)
{
    with_source(data, cd, "source", [](EventManager &manager, obs_source_t *source) {
        manager.emit_event(event_type::source_mutestatechanged, source_summary(source));
    });
}

// Both names come from the calldata, since the source itself can give only one of them.
void EventManager::on_rename(void *data, calldata_t *cd)
{
    with_source(data, cd, "source", [cd](EventManager &manager, obs_source_t *source) {
        manager.emit_event(event_type::source_renamed,
                           {{"name", text_or_empty(calldata_string(cd, "new_name"))},
                            {"prevName", text_or_empty(calldata_string(cd, "prev_name"))},
                            {"type", text_or(obs_source_get_id(source), "unknown")}});
    });
}

// In this signal "source" is the parent, so with_source looks under "filter" and the parent is
// checked separately. No event is sent to clients; the call prepares for later "enable" signals.
void EventManager::on_filter_add(void *data, calldata_t *cd)
{
    with_source(data, cd, "filter", [cd](EventManager &manager, obs_source_t *filter) {
        if (auto *parent = static_cast<obs_source_t *>(calldata_ptr(cd, "source")))
            manager.connect_filter(filter, parent);
    });
}

void EventManager::on_filter_remove(void *data, calldata_t *cd)
{
    with_source(data, cd, "filter", [cd](EventManager &manager, obs_source_t *filter) {
        if (!calldata_ptr(cd, "source"))
            return;
        // Runs before mutex_ is taken, for the deadlock reason given at disconnect_source. The
        // erase then needs the lock, as filter_parent reads the same map.
        manager.disconnect_filter(filter);
        std::lock_guard<std::mutex> lock(manager.mutex_);
        manager.filter_parents_.erase(filter);
    });
}

// The filter raises this signal itself, so "source" is the filter here and the parent has to come
// from filter_parents_. Turning off a filter "Blur" on "Cam" gives filterName "Blur", enabled
// false and sourceName "Cam".
void EventManager::on_filter_enable(void *data, calldata_t *cd)
{
    with_source(data, cd, "source", [cd](EventManager &manager, obs_source_t *filter) {
        json payload{{"filterName", text_or_empty(obs_source_get_name(filter))},
                     {"enabled", calldata_bool(cd, "enabled")}};
        if (obs_source_t *parent = manager.filter_parent(filter))
            payload["sourceName"] = text_or_empty(obs_source_get_name(parent));
        manager.emit_event(event_type::source_filter_enabledchanged, payload);
    });
}

void EventManager::on_item_add(void *data, calldata_t *cd)
{
    with_item(data, cd, [](EventManager &manager, obs_scene_t *scene, obs_sceneitem_t *item) {
        manager.on_item_added(scene, item);
    });
}

// Announces the item and, if it is a group, starts listening to the items inside it. "sourceType"
// is left out when the item has no source.
void EventManager::on_item_added(obs_scene *scene, obs_scene_item *item)
{
    json payload = item_reference(scene, item);
    obs_source_t *source = obs_sceneitem_get_source(item);
    if (source)
        payload["sourceType"] = text_or(obs_source_get_id(source), "unknown");
    emit_event(event_type::source_added, payload);
    if (obs_scene_t *group = source ? obs_group_from_source(source) : nullptr) {
        connect_item_signals(obs_scene_get_source(group));
        std::lock_guard<std::mutex> lock(mutex_);
        groups_[source] = group;
    }
}

void EventManager::on_item_remove(void *data, calldata_t *cd)
{
    with_item(data, cd, [](EventManager &manager, obs_scene_t *scene, obs_sceneitem_t *item) {
        manager.on_item_removed(scene, item);
    });
}

// Reverses on_item_added for a group: its entry leaves groups_ under the lock, and the signals are
// detached after the lock is released. forget_opaque_id comes last, once item_reference has
// finished with the item.
void EventManager::on_item_removed(obs_scene *scene, obs_scene_item *item)
{
    obs_source_t *source = obs_sceneitem_get_source(item);
    obs_scene_t *group = nullptr;
    if (source) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = groups_.find(source); it != groups_.end()) {
            group = it->second;
            groups_.erase(it);
        }
    }
    if (group)
        disconnect_item_signals(obs_scene_get_source(group));
    emit_event(event_type::source_removed, item_reference(scene, item));
    forget_opaque_id(item);
}

// The new state is read from the signal; item_reference adds only what identifies the item.
void EventManager::on_item_visible(void *data, calldata_t *cd)
{
    with_item(data, cd, [cd](EventManager &manager, obs_scene_t *scene, obs_sceneitem_t *item) {
        json payload = item_reference(scene, item);
        payload["visible"] = calldata_bool(cd, "visible");
        manager.emit_event(event_type::scene_item_visibilitychanged, payload);
    });
}

void EventManager::on_item_locked(void *data, calldata_t *cd)
{
    with_item(data, cd, [cd](EventManager &manager, obs_scene_t *scene, obs_sceneitem_t *item) {
        json payload = item_reference(scene, item);
        payload["locked"] = calldata_bool(cd, "locked");
        manager.emit_event(event_type::scene_item_lockedchanged, payload);
    });
}

}
