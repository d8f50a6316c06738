/*
 * Numbers the subscribable events from 0 without gaps, so that a value can serve directly as an
 * index into the name table, with one extra value for everything else.
 */
#pragma once

// The OBS events a client can subscribe to, by their wire names.
#include <string>
#include <vector>

namespace trevix::events {

enum class event_type : int {
    streaming_starting = 0,
    streaming_started,
    streaming_stopping,
    streaming_stopped,
    recording_starting,
    recording_started,
    recording_stopping,
    recording_stopped,
    recording_paused,
    recording_resumed,
    scene_changed,
    scene_listchanged,
    scene_transitionstarted,
    scene_transitionended,
    source_created,
    source_destroyed,
    source_volumechanged,
    source_mutestatechanged,
    source_added,
    source_removed,
    transition_changed,
    transition_durationchanged,
    virtualcam_started,
    virtualcam_stopped,
    replaybuffer_started,
    replaybuffer_stopped,
    replaybuffer_saved,
    exit_started,
    studiomode_enabled,
    studiomode_disabled,
    profile_changed,
    scenecollection_changed,
    replaybuffer_starting,
    replaybuffer_stopping,
    transition_listchanged,
    scenecollection_listchanged,
    scenecollection_renamed,
    profile_listchanged,
    profile_renamed,
    obs_loaded,
    scene_previewchanged,
    screenshot_taken,
    source_filter_enabledchanged,
    scene_item_visibilitychanged,
    scene_item_lockedchanged,
    source_media_statechanged,
    source_renamed,
    // Equals event_type_count, so it lies just outside the named range and is missing from
    // get_all_event_types().
    custom = 47,
};

// Sizes the name table and bounds its loops; a new event needs this, custom and the table changed
// together.
inline constexpr int event_type_count = 47;

std::string event_type_to_string(event_type type);
// Matches the whole name, case included: "scene.changed" gives scene_changed, "Scene.Changed"
// gives custom.
event_type string_to_event_type(const std::string &name);
// The 47 names, each once, in value order.
std::vector<std::string> get_all_event_types();

}
