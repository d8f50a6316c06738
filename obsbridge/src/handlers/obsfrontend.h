#pragma once

// Methods that drive OBS Studio's frontend: outputs, studio mode, scenes, scene collections,
// profiles, transitions and screenshots.
#include "server/websocketserver.h"

#include <obs.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace trevix::handlers {

class obs_frontend : public std::enable_shared_from_this<obs_frontend> {
public:
    using request_ptr = WebSocketServer::request_ptr;
    using response_ptr = WebSocketServer::response_ptr;

    static std::shared_ptr<obs_frontend> instance();
    void register_methods(WebSocketServer *server);

    void _streaming_start(const request_ptr &request, const response_ptr &response);
    void _streaming_stop(const request_ptr &request, const response_ptr &response);
    void _streaming_active(const request_ptr &request, const response_ptr &response);
    void _recording_start(const request_ptr &request, const response_ptr &response);
    void _recording_stop(const request_ptr &request, const response_ptr &response);
    void _recording_active(const request_ptr &request, const response_ptr &response);
    void _recording_pause(const request_ptr &request, const response_ptr &response);
    void _recording_unpause(const request_ptr &request, const response_ptr &response);
    void _recording_paused(const request_ptr &request, const response_ptr &response);
    void _recording_add_chapter(const request_ptr &request, const response_ptr &response);
    void _recording_split_file(const request_ptr &request, const response_ptr &response);
    void _virtualcam_start(const request_ptr &request, const response_ptr &response);
    void _virtualcam_stop(const request_ptr &request, const response_ptr &response);
    void _virtualcam_active(const request_ptr &request, const response_ptr &response);
    void _replaybuffer_enabled(const request_ptr &request, const response_ptr &response);
    void _replaybuffer_start(const request_ptr &request, const response_ptr &response);
    void _replaybuffer_save(const request_ptr &request, const response_ptr &response);
    void _replaybuffer_stop(const request_ptr &request, const response_ptr &response);
    void _replaybuffer_active(const request_ptr &request, const response_ptr &response);
    void _studiomode_enable(const request_ptr &request, const response_ptr &response);
    void _studiomode_disable(const request_ptr &request, const response_ptr &response);
    void _studiomode_active(const request_ptr &request, const response_ptr &response);

    void _scene_list(const request_ptr &request, const response_ptr &response);
    void _scene_get(const request_ptr &request, const response_ptr &response);
    void _scene_set(const request_ptr &request, const response_ptr &response);
    void _transition_list(const request_ptr &request, const response_ptr &response);
    void _screenshot(const request_ptr &request, const response_ptr &response);
    void _scenecollection_list(const request_ptr &request, const response_ptr &response);
    void _scenecollection_get(const request_ptr &request, const response_ptr &response);
    void _scenecollection_set(const request_ptr &request, const response_ptr &response);
    void _profile_list(const request_ptr &request, const response_ptr &response);
    void _profile_get(const request_ptr &request, const response_ptr &response);
    void _profile_set(const request_ptr &request, const response_ptr &response);
    void _transition_get(const request_ptr &request, const response_ptr &response);
    void _transition_set(const request_ptr &request, const response_ptr &response);
    void _transition_studio(const request_ptr &request, const response_ptr &response);

private:
    // One of OBS's outputs as the frontend drives it.
    struct output_kind {
        const char *name;
        bool (*active)();
        void (*start)();
        void (*stop)();
        obs_output_t *(*output)();
        int started_event;
        int stopped_event;
        // Raised once OBS has passed its own checks; -1 when OBS has none for this output.
        int starting_event;
        // Why it cannot start when OBS has no such output.
        const char *missing;
    };
    static const output_kind streaming_output;
    static const output_kind recording_output;
    static const output_kind virtualcam_output;
    static const output_kind replaybuffer_output;
    enum class result_shape { active, success };

    // The outputs whose start is under way, from the request until its answer. OBS may answer
    // a start with a dialog of its own and run queued tasks inside it: a second start of the
    // same output reaching OBS then would update an output that is still being set up.
    class starts_under_way {
    public:
        // False when a start of this output is under way already.
        bool begin(const output_kind *output);
        void end(const output_kind *output);

    private:
        std::mutex mutex_;
        std::set<const output_kind *> outputs_;
    };

    // Starts or stops an output on the UI thread, waits on a thread of its own for OBS's
    // confirming frontend event and answers whether the output is active then, and why not.
    void switch_output_and_wait(bool start, const output_kind &kind, const response_ptr &response,
                                result_shape shape);
    std::string why_not_started(const output_kind &kind, bool failed);
    static std::string start_refusal(const output_kind &kind);
    static std::string recording_folder_refusal();
    // Pauses or resumes the recording and answers whether the recording is in that state then.
    void set_recording_paused(bool pause, const response_ptr &response);
    static std::string why_not_paused(bool pause);

    WebSocketServer *server_ = nullptr;
    starts_under_way starts_;
    // How long "virtualcam.*" and "replaybuffer.start/stop" wait for OBS to confirm.
    std::chrono::nanoseconds event_wait_timeout_ = std::chrono::seconds(3);
};

}
