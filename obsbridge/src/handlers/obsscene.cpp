/*
 * Answers requests about the items of a scene: listing them, and reading or changing visibility,
 * lock and transform. The listing runs as a UI task and walks the scene, descending into groups.
 * The other methods go through with_item, which checks the parameters, finds the scene and the
 * item and then runs the method's own action on the calling thread while the scene's source is
 * held. The setters answer with the state read back from OBS. register_methods has to run first,
 * because it stores the server that the listing hands its task to.
 */
#include "obsscene.h"

#include "handlers/params.h"
#include "handlers/uitask.h"
#include "handlers/registration.h"
#include "module/sharedinstance.h"
#include "obsutil/obsutil.h"

#include <obs-frontend-api.h>
#include <obs.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace trevix::handlers {

using obsutil::text_or_empty;

namespace {

// Declared early because append_item and describe_item call each other, which is how nested groups
// are walked.
json describe_item(obs_sceneitem_t *item);

// Returning true keeps OBS enumerating. param must point to a json array, which grows in
// enumeration order.
bool append_item(obs_scene_t *, obs_sceneitem_t *item, void *param)
{
    if (param)
        static_cast<json *>(param)->push_back(describe_item(item));
    return true;
}

json describe_item(obs_sceneitem_t *item)
{
    obs_source_t *source = obs_sceneitem_get_source(item);
    json entry{{"name", text_or_empty(obs_source_get_name(source))},
               {"typeId", text_or_empty(obs_source_get_id(source))},
               {"id", obs_sceneitem_get_id(item)},
               {"visible", obs_sceneitem_visible(item)},
               {"locked", obs_sceneitem_locked(item)},
               {"isGroup", obs_sceneitem_is_group(item)}};
    // Only groups get nestedItems, and an empty group gets an empty array: a group holding one
    // camera gives one entry with isGroup true whose nestedItems has one element.
    if (entry["isGroup"].get<bool>()) {
        json nested = json::array();
        obs_sceneitem_group_enum_items(item, append_item, &nested);
        entry["nestedItems"] = std::move(nested);
    }
    return entry;
}

struct id_search {
    int64_t id;
    obs_sceneitem_t *found = nullptr;
};

bool match_id(obs_scene_t *, obs_sceneitem_t *item, void *param)
{
    auto *search = static_cast<id_search *>(param);
    if (obs_sceneitem_get_id(item) == search->id) {
        search->found = item;
        return false;
    }
    // A false return ends only the enumeration it is returned to. For an item inside a group, the
    // inner walk stops at the match, and the test of found then stops the outer walk as well.
    if (obs_sceneitem_is_group(item)) {
        obs_sceneitem_group_enum_items(item, match_id, search);
        if (search->found)
            return false;
    }
    return true;
}

// Null if no item matches. The pointer carries no reference of its own, so the scene has to be
// held while it is used. If a top-level item and a grouped one share an id, the first one met
// wins.
obs_sceneitem_t *find_item_by_id(obs_scene_t *scene, int64_t id)
{
    id_search search{id};
    obs_scene_enum_items(scene, match_id, &search);
    return search.found;
}

// A scene item named by "scene" and "id" or "name", with the scene's source held while the
// handler works on the item.
struct addressed_item {
    OBSSourceAutoRelease scene_source;
    obs_sceneitem_t *item = nullptr;
};

json item_params(const jsonrpc::request &request)
{
    json params = require_params(request);
    require_string(params, "scene", missing_or_invalid("scene"));
    return params;
}

// Resolves the item; on failure answers "Scene not found" or "Scene item not found".
bool resolve_item(const json &params, const WebSocketServer::response_ptr &response, addressed_item &out)
{
    // item_params has already made sure that scene is a string; without that check, indexing this
    // const json by a missing key would be undefined.
    std::string scene_name = params["scene"].get<std::string>();
    out.scene_source = obs_get_source_by_name(scene_name.c_str());
    obs_scene_t *scene = out.scene_source ? obs_scene_from_source(out.scene_source) : nullptr;
    if (!scene) {
        response->set_error(jsonrpc::codes::invalid_params, "Scene not found");
        return false;
    }
    // The id takes precedence and there is no second try: with an id that matches nothing, the
    // name is not looked at even if it would match. With neither of them the item stays null and
    // is answered as not found.
    if (std::optional<int64_t> id = optional_integer(params, "id"))
        out.item = find_item_by_id(scene, *id);
    else if (std::optional<std::string> name = optional_string(params, "name"))
        out.item = obs_scene_find_source_recursive(scene, name->c_str());
    if (!out.item) {
        response->set_error(jsonrpc::codes::invalid_params, "Scene item not found");
        return false;
    }
    return true;
}

json vec2_json(const vec2 &value)
{
    return json::array({static_cast<double>(value.x), static_cast<double>(value.y)});
}

// Uses the same keys that _item_transform_set reads, so a client can change a member of this
// object and send it back.
json transform_of(obs_sceneitem_t *item)
{
    obs_transform_info info = {};
    obs_sceneitem_get_info(item, &info);
    return {{"pos", vec2_json(info.pos)},
            {"scale", vec2_json(info.scale)},
            {"rotation", static_cast<double>(info.rot)},
            {"alignment", info.alignment},
            {"bounds_type", static_cast<int32_t>(info.bounds_type)},
            {"bounds_alignment", info.bounds_alignment},
            {"bounds", vec2_json(info.bounds)}};
}

// A number for one of OBS's 32-bit float fields: a JSON number, finite as sent and as a float.
float finite_float(const json &value, const char *key)
{
    if (!value.is_number())
        throw jsonrpc::invalid_params_error(missing_or_invalid(key));
    // Read as a double first, so that 1e39, finite as a double but beyond the float limit of about
    // 3.4e38, is refused instead of turning into infinity.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        throw jsonrpc::invalid_params_error(missing_or_invalid(key));
    return static_cast<float>(number);
}

// A pair of numbers, x then y. An array of another length or a member of another type is
// refused, like a number out of range: OBS's vectors have two members.
void read_vec2(const json &transform, const char *key, vec2 &field)
{
    auto it = transform.find(key);
    if (it == transform.end())
        return;
    if (!it->is_array() || it->size() != 2)
        throw jsonrpc::invalid_params_error(missing_or_invalid(key));
    // x is already stored when y is refused, so the field has to belong to a local copy that the
    // exception discards, as in _item_transform_set.
    field.x = finite_float((*it)[0], key);
    field.y = finite_float((*it)[1], key);
}

// Alignment flags and bounds types: a whole number within what OBS knows. A fractional one is
// refused rather than cut, which would set another value than the one asked for.
template <class Field>
void read_enumeration(const json &transform, const char *key, Field &field, int32_t highest)
{
    auto it = transform.find(key);
    if (it == transform.end())
        return;
    if (!it->is_number())
        throw jsonrpc::invalid_params_error(missing_or_invalid(key));
    const double number = it->get<double>();
    // These tests come before the cast because converting a double outside the integer's range is
    // undefined. 2.0 is accepted as 2, while 2.5, -1 and highest + 1 are refused.
    if (!std::isfinite(number) || number != std::trunc(number) || number < 0 || number > highest)
        throw jsonrpc::invalid_params_error(missing_or_invalid(key));
    field = static_cast<Field>(static_cast<int32_t>(number));
}

// The four flags are 1, 2, 4 and 8, so the limit is 15 and each value from 0 to 15 is a
// combination of them; top left is 5.
constexpr int32_t every_alignment = OBS_ALIGN_LEFT | OBS_ALIGN_RIGHT | OBS_ALIGN_TOP | OBS_ALIGN_BOTTOM;

// A UI-free method on one item: checks, resolves, then lets act answer.
void with_item(const WebSocketServer::request_ptr &request, const WebSocketServer::response_ptr &response,
               const char *required_bool, const std::function<void(obs_sceneitem_t *, const json &)> &act)
{
    json params = item_params(*request);
    if (required_bool)
        require_bool(params, required_bool, missing_or_invalid(required_bool));
    // target outlives the call to act, and its destructor releases the scene, also when act
    // throws. act runs before with_item returns, so the handlers' lambdas can capture the response
    // by reference.
    addressed_item target;
    if (resolve_item(params, response, target))
        act(target.item, params);
}

}

std::shared_ptr<obs_scene> obs_scene::instance()
{
    return shared_instance<obs_scene>();
}

void obs_scene::register_methods(WebSocketServer *server)
{
    if (!server)
        return;
    // Set before the methods are registered, so that a request arriving right away finds it.
    // shared_from_this needs an object owned by a shared_ptr, such as the one instance() returns.
    server_ = server;
    register_request_methods<obs_scene>(server, shared_from_this(), {
        {"scene.item.list", &obs_scene::_item_list},
        {"scene.item.visible.get", &obs_scene::_item_visible_get},
        {"scene.item.visible.set", &obs_scene::_item_visible_set},
        {"scene.item.locked.get", &obs_scene::_item_locked_get},
        {"scene.item.locked.set", &obs_scene::_item_locked_set},
        {"scene.item.transform.get", &obs_scene::_item_transform_get},
        {"scene.item.transform.set", &obs_scene::_item_transform_set},
    });
}

void obs_scene::_item_list(const request_ptr &request, const response_ptr &response)
{
    json params;
    std::string scene_name;
    if (request->get_params(params))
        scene_name = optional_string(params, "scene").value_or("");
    run_ui_task(server_, response, [scene_name](jsonrpc::response &out) {
        // Both calls return a reference that the holder releases. A missing scene member and an
        // empty name both select the current scene.
        OBSSourceAutoRelease source =
            scene_name.empty() ? obs_frontend_get_current_scene() : obs_get_source_by_name(scene_name.c_str());
        obs_scene_t *scene = source ? obs_scene_from_source(source) : nullptr;
        if (!scene) {
            out.set_error(jsonrpc::codes::invalid_params, "Scene not found");
            return;
        }
        json items = json::array();
        obs_scene_enum_items(scene, append_item, &items);
        out.set_result({{"items", std::move(items)}});
    });
}

void obs_scene::_item_visible_get(const request_ptr &request, const response_ptr &response)
{
    with_item(request, response, nullptr, [&](obs_sceneitem_t *item, const json &) {
        response->set_result({{"visible", obs_sceneitem_visible(item)}});
    });
}

void obs_scene::_item_visible_set(const request_ptr &request, const response_ptr &response)
{
    with_item(request, response, "visible", [&](obs_sceneitem_t *item, const json &params) {
        obs_sceneitem_set_visible(item, params["visible"].get<bool>());
        response->set_result({{"visible", obs_sceneitem_visible(item)}});
    });
}

void obs_scene::_item_locked_get(const request_ptr &request, const response_ptr &response)
{
    with_item(request, response, nullptr, [&](obs_sceneitem_t *item, const json &) {
        response->set_result({{"locked", obs_sceneitem_locked(item)}});
    });
}

void obs_scene::_item_locked_set(const request_ptr &request, const response_ptr &response)
{
    with_item(request, response, "locked", [&](obs_sceneitem_t *item, const json &params) {
        obs_sceneitem_set_locked(item, params["locked"].get<bool>());
        response->set_result({{"locked", obs_sceneitem_locked(item)}});
    });
}

void obs_scene::_item_transform_get(const request_ptr &request, const response_ptr &response)
{
    with_item(request, response, nullptr, [&](obs_sceneitem_t *item, const json &) {
        response->set_result({{"transform", transform_of(item)}});
    });
}

void obs_scene::_item_transform_set(const request_ptr &request, const response_ptr &response)
{
    with_item(request, response, nullptr, [&](obs_sceneitem_t *item, const json &params) {
        obs_transform_info info = {};
        // Starting from the item's current values means that members the request leaves out are
        // written back unchanged. Without a transform member, nothing is changed and the reply
        // gives the current transform.
        obs_sceneitem_get_info(item, &info);
        auto transform = params.find("transform");
        if (transform != params.end() && !transform->is_object())
            throw jsonrpc::invalid_params_error(missing_or_invalid("transform"));
        if (transform != params.end()) {
            read_vec2(*transform, "pos", info.pos);
            read_vec2(*transform, "scale", info.scale);
            if (auto rotation = transform->find("rotation"); rotation != transform->end())
                info.rot = finite_float(*rotation, "rotation");
            read_enumeration(*transform, "alignment", info.alignment, every_alignment);
            read_enumeration(*transform, "bounds_type", info.bounds_type, OBS_BOUNDS_MAX_ONLY);
            read_enumeration(*transform, "bounds_alignment", info.bounds_alignment, every_alignment);
            read_vec2(*transform, "bounds", info.bounds);
        }
        // Every member is read before anything is written: a refused one changes nothing.
        obs_sceneitem_set_info(item, &info);
        response->set_result({{"transform", transform_of(item)}});
    });
}

}
