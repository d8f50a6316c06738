// Scenes, scene collections, profiles, transitions and screenshots.
#include "obsfrontend.h"

#include "handlers/params.h"
#include "handlers/scenelistcache.h"
#include "handlers/uitask.h"
#include "obsutil/obsutil.h"

#include <obs-frontend-api.h>
#include <obs.h>

namespace trevix::handlers {

using obsutil::text_or_empty;

namespace {

// Reads the name on the calling thread, before any UI task is queued, so the task captures a
// finished copy and never looks at the request.
std::string required_name(const jsonrpc::request &request)
{
    json params = require_params(request);
    return require_string(params, "name", missing_or_invalid("name"));
}

// Exact, case-sensitive comparison; an empty list gives false. The names must be a json array of
// strings, because get_ref throws on an entry of another type.
bool list_contains(const json &names, const std::string &name)
{
    for (const auto &entry : names)
        if (entry.get_ref<const std::string &>() == name)
            return true;
    return false;
}

// OBS hands out the current transition with a reference that has to be released here. The name
// goes into the result first, since its text belongs to the source. With no current transition the
// release gets null, which OBS accepts.
json current_transition()
{
    obs_source_t *transition = obs_frontend_get_current_transition();
    json result{{"name", text_or_empty(transition ? obs_source_get_name(transition) : nullptr)},
                {"duration", obs_frontend_get_transition_duration()}};
    obs_source_release(transition);
    return result;
}

// Makes a scene collection or profile current. OBS ignores a name it does not know, so an
// unlisted name is refused and the client learns that nothing changed.
void switch_to_listed_name(WebSocketServer *server, const std::string &name, const WebSocketServer::response_ptr &response,
                           char **(*list)(), void (*make_current)(const char *), const char *not_found)
{
    // Everything is captured by value, so the task depends on nothing from the caller's stack. For
    // not_found that is the pointer and not the text; both callers pass a string literal.
    run_ui_task(server, response, [name, list, make_current, not_found](jsonrpc::response &out) {
        if (!list_contains(obsutil::take_string_list(list()), name)) {
            out.set_error(jsonrpc::codes::invalid_params, not_found);
            return;
        }
        make_current(name.c_str());
        out.set_result({{"success", true}, {"name", name}});
    });
}

constexpr int64_t shortest_transition_ms = 50;
constexpr int64_t longest_transition_ms = 20000;

// Takes ownership of a string that OBS allocated with its own allocator, which is why it goes back
// through bfree and not free or delete. The copy has to be made before that; null may be passed to
// bfree.
std::string take_text(char *text)
{
    std::string copy = text_or_empty(text);
    bfree(text);
    return copy;
}

}

void obs_frontend::_scene_list(const request_ptr &, const response_ptr &response)
{
    // A fresh copy answers here; only a stale one waits for the UI thread.
    scene_list_cache &cache = scene_list_cache::instance();
    if (std::optional<json> scenes = cache.fresh()) {
        response->set_result({{"scenes", std::move(*scenes)}});
        return;
    }
    run_ui_task(server_, response, [&cache](jsonrpc::response &out) {
        // The generation is read before the scenes and handed to store together with the list.
        // Read afterwards, it could already count a change that the list does not show, and an old
        // list would pass as fresh.
        const uint64_t generation = cache.generation();
        obs_frontend_source_list scenes = {};
        obs_frontend_get_scenes(&scenes);
        json list = json::array();
        // The id is only the position in this list: three scenes get 0, 1 and 2, and an id can
        // point to another scene once scenes are added, removed or reordered.
        for (size_t i = 0; i < scenes.sources.num; ++i)
            list.push_back({{"name", text_or_empty(obs_source_get_name(scenes.sources.array[i]))}, {"id", i}});
        // Freeing the list releases the scene references it holds, so the names are put into the
        // json before this.
        obs_frontend_source_list_free(&scenes);
        // Storing comes before the reply because the reply moves the list away and leaves nothing
        // to cache.
        cache.store(generation, list);
        out.set_result({{"scenes", std::move(list)}});
    });
}

void obs_frontend::_scene_get(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) {
        // The returned scene carries a reference, released below once its name has been read; the
        // null path has nothing to release.
        obs_source_t *scene = obs_frontend_get_current_scene();
        if (!scene) {
            out.set_error(jsonrpc::codes::internal_error, "Failed to get current scene");
            return;
        }
        out.set_result({{"name", text_or_empty(obs_source_get_name(scene))}});
        obs_source_release(scene);
    });
}

void obs_frontend::_scene_set(const request_ptr &request, const response_ptr &response)
{
    std::string name = required_name(*request);
    run_ui_task(server_, response, [name](jsonrpc::response &out) {
        obs_source_t *source = obs_get_source_by_name(name.c_str());
        // Only scenes can be made current: handing OBS another source would show it as the
        // program scene.
        if (!source || !obs_scene_from_source(source)) {
            // source is null here when the name is unknown, which the release accepts, and
            // non-null when it names something else, such as an input, whose reference must be
            // given back.
            obs_source_release(source);
            out.set_error(jsonrpc::codes::invalid_params, "Scene not found");
            return;
        }
        obs_frontend_set_current_scene(source);
        obs_source_release(source);
        out.set_result({{"success", true}, {"scene", name}});
    });
}

void obs_frontend::_transition_list(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response,
                [](jsonrpc::response &out) { out.set_result({{"transitions", obsutil::transition_names()}}); });
}

void obs_frontend::_screenshot(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) {
        // This only asks OBS for a screenshot, so success means that the request was made and not
        // that an image file exists yet.
        obs_frontend_take_screenshot();
        out.set_result({{"success", true}});
    });
}

void obs_frontend::_scenecollection_list(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) {
        out.set_result({{"collections", obsutil::take_string_list(obs_frontend_get_scene_collections())}});
    });
}

void obs_frontend::_scenecollection_get(const request_ptr &, const response_ptr &response)
{
    response->set_result({{"name", take_text(obs_frontend_get_current_scene_collection())}});
}

void obs_frontend::_scenecollection_set(const request_ptr &request, const response_ptr &response)
{
    switch_to_listed_name(server_, required_name(*request), response, obs_frontend_get_scene_collections,
                          obs_frontend_set_current_scene_collection, "Scene collection not found");
}

void obs_frontend::_profile_list(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) {
        out.set_result({{"profiles", obsutil::take_string_list(obs_frontend_get_profiles())}});
    });
}

void obs_frontend::_profile_get(const request_ptr &, const response_ptr &response)
{
    response->set_result({{"name", take_text(obs_frontend_get_current_profile())}});
}

void obs_frontend::_profile_set(const request_ptr &request, const response_ptr &response)
{
    switch_to_listed_name(server_, required_name(*request), response, obs_frontend_get_profiles,
                          obs_frontend_set_current_profile, "Profile not found");
}

void obs_frontend::_transition_get(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) { out.set_result(current_transition()); });
}

void obs_frontend::_transition_set(const request_ptr &request, const response_ptr &response)
{
    json params = require_params(*request);
    // Null asks for no change, as an empty object does; an array or a value names no member,
    // and answering it with the current transition would tell of a change never made.
    if (!params.is_object() && !params.is_null())
        throw jsonrpc::invalid_params_error("Invalid parameters: 'params' must be an object");
    // A member that is given must be what it names: ignoring it would answer success for a
    // change never made.
    std::optional<std::string> name = present_string(params, "name");
    // Either member may be left out: a request with only a duration of 300 keeps the transition
    // and changes its length, and an empty object changes nothing and just reports the current
    // state.
    std::optional<int64_t> duration = present_integer(params, "duration");
    // OBS's own transition duration box goes from 50 ms to 20 s; a number outside it would be
    // cut to 32 bits or make every scene change hang.
    if (duration && (*duration < shortest_transition_ms || *duration > longest_transition_ms))
        throw jsonrpc::invalid_params_error(missing_or_invalid("duration"));
    run_ui_task(server_, response, [name, duration](jsonrpc::response &out) {
        if (name) {
            obs_frontend_source_list transitions = {};
            obs_frontend_get_transitions(&transitions);
            obs_source_t *wanted = nullptr;
            for (size_t i = 0; i < transitions.sources.num && !wanted; ++i) {
                const char *candidate = obs_source_get_name(transitions.sources.array[i]);
                // A null name has to be tested first, since comparing a std::string with a null
                // pointer is undefined.
                if (candidate && *name == candidate)
                    wanted = transitions.sources.array[i];
            }
            // A name OBS does not list changes nothing, the duration included.
            if (wanted)
                obs_frontend_set_current_transition(wanted);
            // wanted is borrowed from this list, so the transition is made current before the list
            // and its references are freed. After this line the pointer is only tested for null,
            // never dereferenced.
            obs_frontend_source_list_free(&transitions);
            if (!wanted) {
                out.set_error(jsonrpc::codes::invalid_params, "Transition not found");
                return;
            }
        }
        if (duration)
            obs_frontend_set_transition_duration(static_cast<int>(*duration));
        // The reply is read back from OBS, so it also shows the part that the request left alone.
        out.set_result(current_transition());
    });
}

void obs_frontend::_transition_studio(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) {
        // Outside studio mode there is no preview to move to program, so nothing is triggered and
        // the reply is still success.
        if (obs_frontend_preview_program_mode_active())
            obs_frontend_preview_program_trigger_transition();
        out.set_result({{"success", true}});
    });
}

}
