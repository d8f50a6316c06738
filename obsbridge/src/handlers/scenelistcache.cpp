#include "handlers/scenelistcache.h"

#include <obs-frontend-api.h>
#include <obs.h>

namespace trevix::handlers {

namespace {

void on_frontend_event(enum obs_frontend_event event, void *)
{
    switch (event) {
    case OBS_FRONTEND_EVENT_SCENE_LIST_CHANGED:
    case OBS_FRONTEND_EVENT_SCENE_COLLECTION_CHANGING:
    case OBS_FRONTEND_EVENT_SCENE_COLLECTION_CHANGED:
    case OBS_FRONTEND_EVENT_SCENE_COLLECTION_CLEANUP:
    case OBS_FRONTEND_EVENT_FINISHED_LOADING:
    case OBS_FRONTEND_EVENT_EXIT:
        scene_list_cache::instance().invalidate();
        break;
    default:
        break;
    }
}

// Creation, removal, destruction and renaming of any scene (groups are scenes too).
void on_source_signal(void *, calldata_t *data)
{
    auto *source = static_cast<obs_source_t *>(calldata_ptr(data, "source"));
    if (source && obs_source_get_type(source) == OBS_SOURCE_TYPE_SCENE)
        scene_list_cache::instance().invalidate();
}

const char *const kSourceSignals[] = {"source_create", "source_remove", "source_destroy", "source_rename"};

}

scene_list_cache &scene_list_cache::instance()
{
    static scene_list_cache cache;
    return cache;
}

void scene_list_cache::attach()
{
    obs_frontend_add_event_callback(on_frontend_event, nullptr);
    if (signal_handler_t *global = obs_get_signal_handler())
        for (const char *signal : kSourceSignals)
            signal_handler_connect(global, signal, on_source_signal, nullptr);
    std::lock_guard lock(mutex_);
    attached_ = true;
    wired_ = true;
    ++generation_;
    scenes_.reset();
}

void scene_list_cache::detach()
{
    bool wired;
    {
        std::lock_guard lock(mutex_);
        wired = wired_;
        attached_ = false;
        wired_ = false;
        ++generation_;
        scenes_.reset();
    }
    if (!wired)
        return;
    obs_frontend_remove_event_callback(on_frontend_event, nullptr);
    if (signal_handler_t *global = obs_get_signal_handler())
        for (const char *signal : kSourceSignals)
            signal_handler_disconnect(global, signal, on_source_signal, nullptr);
}

std::optional<nlohmann::json> scene_list_cache::fresh() const
{
    std::lock_guard lock(mutex_);
    if (!attached_ || !scenes_ || std::chrono::steady_clock::now() - stored_at_ > max_age_)
        return std::nullopt;
    return scenes_;
}

uint64_t scene_list_cache::generation() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

void scene_list_cache::store(uint64_t generation, nlohmann::json scenes)
{
    std::lock_guard lock(mutex_);
    if (!attached_ || generation != generation_)
        return;
    scenes_ = std::move(scenes);
    stored_at_ = std::chrono::steady_clock::now();
}

void scene_list_cache::invalidate()
{
    std::lock_guard lock(mutex_);
    ++generation_;
    scenes_.reset();
}

}
