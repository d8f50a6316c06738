/*
 * Translates event types to their wire names and back. Both directions rest on one array indexed
 * by enum value; the reverse map is built from it, so a name is written in one place only. Values
 * and names outside the table meet in the custom type.
 */
#include "eventtype.h"

#include <array>
#include <unordered_map>

namespace trevix::events {

namespace {
// Position is meaning: entry 10, "scene.changed", belongs to scene_changed = 10. A name out of
// order mislabels events without a compile error, and a missing one leaves a null pointer at the
// end.
const std::array<const char *, event_type_count> names = {
    "streaming.starting",
    "streaming.started",
    "streaming.stopping",
    "streaming.stopped",
    "recording.starting",
    "recording.started",
    "recording.stopping",
    "recording.stopped",
    "recording.paused",
    "recording.resumed",
    "scene.changed",
    "scene.listchanged",
    "scene.transitionstarted",
    "scene.transitionended",
    "source.created",
    "source.destroyed",
    "source.volumechanged",
    "source.mutestatechanged",
    "source.added",
    "source.removed",
    "transition.changed",
    "transition.durationchanged",
    "virtualcam.started",
    "virtualcam.stopped",
    "replaybuffer.started",
    "replaybuffer.stopped",
    "replaybuffer.saved",
    "exit.started",
    "studiomode.enabled",
    "studiomode.disabled",
    "profile.changed",
    "scenecollection.changed",
    "replaybuffer.starting",
    "replaybuffer.stopping",
    "transition.listchanged",
    "scenecollection.listchanged",
    "scenecollection.renamed",
    "profile.listchanged",
    "profile.renamed",
    "obs.loaded",
    "scene.previewchanged",
    "screenshot.taken",
    "source.filter.enabledchanged",
    "scene.item.visibilitychanged",
    "scene.item.lockedchanged",
    "source.media.statechanged",
    "source.renamed",
};

const std::unordered_map<std::string, event_type> &by_name()
{
    // Built on the first lookup and kept; C++ makes this initialisation run once even when threads
    // race.
    static const std::unordered_map<std::string, event_type> table = [] {
        std::unordered_map<std::string, event_type> built;
        for (int i = 0; i < event_type_count; ++i)
            built.emplace(names[static_cast<size_t>(i)], static_cast<event_type>(i));
        return built;
    }();
    return table;
}
}

std::string event_type_to_string(event_type type)
{
    int value = static_cast<int>(type);
    // Guards the array index: custom is 47, one past the last entry, and gives "custom".
    if (value < 0 || value >= event_type_count)
        return "custom";
    return names[static_cast<size_t>(value)];
}

event_type string_to_event_type(const std::string &name)
{
    auto it = by_name().find(name);
    // An unknown name is no error here; callers must check for custom, which "custom" itself also
    // yields.
    return it == by_name().end() ? event_type::custom : it->second;
}

std::vector<std::string> get_all_event_types()
{
    return {names.begin(), names.end()};
}

}
