#include "eventdata.h"

#include "events/objectids.h"
#include "obsutil/obsutil.h"

#include <obs.h>

namespace trevix::events {

using obsutil::text_or;
using obsutil::text_or_empty;

nlohmann::json source_summary(obs_source *source, std::optional<float> volume)
{
    nlohmann::json summary{{"name", text_or_empty(obs_source_get_name(source))},
                           {"type", text_or(obs_source_get_id(source), "unknown")},
                           {"id", opaque_id(source)}};
    if (obs_source_get_output_flags(source) & OBS_SOURCE_AUDIO) {
        float level = volume ? *volume : obs_source_get_volume(source);
        summary["volume"] = static_cast<double>(level);
        summary["db"] = obsutil::finite_or_null(static_cast<double>(obs_mul_to_db(level)));
        summary["muted"] = obs_source_muted(source);
    }
    return summary;
}

nlohmann::json scene_summary(obs_source *scene_source)
{
    nlohmann::json summary{{"name", text_or_empty(obs_source_get_name(scene_source))}, {"type", "scene"}};
    obs_scene_t *scene = obs_scene_from_source(scene_source);
    if (!scene)
        return summary;
    auto items = nlohmann::json::array();
    obs_scene_enum_items(
        scene,
        [](obs_scene_t *, obs_sceneitem_t *item, void *param) {
            obs_source_t *source = obs_sceneitem_get_source(item);
            if (source) {
                static_cast<nlohmann::json *>(param)->push_back(
                    {{"name", text_or_empty(obs_source_get_name(source))},
                     {"type", text_or(obs_source_get_id(source), "unknown")},
                     {"id", opaque_id(item)}});
            }
            return true;
        },
        &items);
    summary["sources"] = std::move(items);
    return summary;
}

nlohmann::json item_reference(obs_scene *scene, obs_scene_item *item)
{
    nlohmann::json reference{{"itemId", obs_sceneitem_get_id(item)}};
    if (obs_source_t *scene_source = obs_scene_get_source(scene))
        reference["sceneName"] = text_or_empty(obs_source_get_name(scene_source));
    if (obs_source_t *source = obs_sceneitem_get_source(item))
        reference["sourceName"] = text_or_empty(obs_source_get_name(source));
    return reference;
}

}
