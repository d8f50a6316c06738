/*
 * Binds the wire names of the frontend requests to the member functions that answer them.
 * Registration stores the server first, because the handlers later use it to queue work on OBS's
 * UI thread and to answer from other threads.
 */
#include "obsfrontend.h"

#include "handlers/registration.h"
#include "module/sharedinstance.h"

namespace trevix::handlers {

std::shared_ptr<obs_frontend> obs_frontend::instance()
{
    return shared_instance<obs_frontend>();
}

// Needs an object already owned by a shared_ptr, as instance() returns, since shared_from_this()
// throws otherwise. A null server leaves everything unregistered.
void obs_frontend::register_methods(WebSocketServer *server)
{
    if (!server)
        return;
    // Set before any method is registered, so a request cannot reach a handler while the pointer
    // is still null. The pointer is not owned: the server must outlive the handlers' use of it.
    server_ = server;
    // The strings are what clients send, so changing one breaks them, while the member names are
    // free to differ: "recording.addchapter" runs _recording_add_chapter. A handler missing from
    // this table compiles but gets no name here.
    register_request_methods<obs_frontend>(server, shared_from_this(), {
        {"streaming.start", &obs_frontend::_streaming_start},
        {"streaming.stop", &obs_frontend::_streaming_stop},
        {"streaming.active", &obs_frontend::_streaming_active},
        {"recording.start", &obs_frontend::_recording_start},
        {"recording.stop", &obs_frontend::_recording_stop},
        {"recording.active", &obs_frontend::_recording_active},
        {"recording.pause", &obs_frontend::_recording_pause},
        {"recording.unpause", &obs_frontend::_recording_unpause},
        {"recording.paused", &obs_frontend::_recording_paused},
        {"scene.list", &obs_frontend::_scene_list},
        {"scene.get", &obs_frontend::_scene_get},
        {"scene.set", &obs_frontend::_scene_set},
        {"transition.list", &obs_frontend::_transition_list},
        {"screenshot", &obs_frontend::_screenshot},
        {"virtualcam.start", &obs_frontend::_virtualcam_start},
        {"virtualcam.stop", &obs_frontend::_virtualcam_stop},
        {"virtualcam.active", &obs_frontend::_virtualcam_active},
        {"replaybuffer.enabled", &obs_frontend::_replaybuffer_enabled},
        {"replaybuffer.start", &obs_frontend::_replaybuffer_start},
        {"replaybuffer.save", &obs_frontend::_replaybuffer_save},
        {"replaybuffer.stop", &obs_frontend::_replaybuffer_stop},
        {"replaybuffer.active", &obs_frontend::_replaybuffer_active},
        {"scenecollection.list", &obs_frontend::_scenecollection_list},
        {"scenecollection.get", &obs_frontend::_scenecollection_get},
        {"scenecollection.set", &obs_frontend::_scenecollection_set},
        {"profile.list", &obs_frontend::_profile_list},
        {"profile.get", &obs_frontend::_profile_get},
        {"profile.set", &obs_frontend::_profile_set},
        {"studiomode.enable", &obs_frontend::_studiomode_enable},
        {"studiomode.disable", &obs_frontend::_studiomode_disable},
        {"studiomode.active", &obs_frontend::_studiomode_active},
        {"transition.get", &obs_frontend::_transition_get},
        {"transition.set", &obs_frontend::_transition_set},
        {"transition.studio", &obs_frontend::_transition_studio},
        {"recording.addchapter", &obs_frontend::_recording_add_chapter},
        {"recording.splitfile", &obs_frontend::_recording_split_file},
    });
}

}
