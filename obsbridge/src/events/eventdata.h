#pragma once

// The data objects that notifications carry about OBS sources, scenes and scene items.
#include <nlohmann/json.hpp>

#include <optional>

struct obs_source;
struct obs_scene;
struct obs_scene_item;

namespace trevix::events {

// "name", "type", "id"; audio sources add "volume", "db" and "muted". A volume carried by a
// signal replaces the one read from the source.
nlohmann::json source_summary(obs_source *source, std::optional<float> volume = std::nullopt);

// "name", "type": "scene" and the scene's items as "sources".
nlohmann::json scene_summary(obs_source *scene_source);

// "sceneName", "sourceName" and "itemId" of an item in a scene.
nlohmann::json item_reference(obs_scene *scene, obs_scene_item *item);

}
