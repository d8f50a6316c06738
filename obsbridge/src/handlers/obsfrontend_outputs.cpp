// Outputs and studio mode.
#include "obsfrontend.h"

#include "handlers/uitask.h"

#include <obs-frontend-api.h>
#include <obs.hpp>
#include <util/config-file.h>
#include <util/platform.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace trevix::handlers {

using jsonrpc::json;

namespace {

constexpr uint64_t mebibyte = 1024 * 1024;
// OBS's frontend starts no recording or replay buffer into a folder with less free space.
constexpr uint64_t least_free_space = 50 * mebibyte;

// One wait for a frontend event; OBS may call the callback on any thread.
struct frontend_event_waiter {
    std::shared_ptr<server::pending_wait> done = std::make_shared<server::pending_wait>();
    int event = -1;
    // For a start: the stopped event, which OBS raises when the output fails as it starts.
    int failure_event = -1;
    std::atomic<bool> failed{false};
    // For a start: the event OBS raises once it has passed its own checks and goes ahead.
    int starting_event = -1;
    std::atomic<bool> starting{false};
};

void waiter_event_callback(enum obs_frontend_event event, void *data)
{
    auto *waiter = static_cast<frontend_event_waiter *>(data);
    if (static_cast<int>(event) == waiter->starting_event)
        waiter->starting = true;
    if (static_cast<int>(event) == waiter->failure_event)
        waiter->failed = true;
    if (static_cast<int>(event) == waiter->event || static_cast<int>(event) == waiter->failure_event)
        waiter->done->finish();
}

std::string output_error(obs_output_t *(*output)())
{
    if (!output)
        return {};
    OBSOutputAutoRelease found = output();
    const char *error = found ? obs_output_get_last_error(found) : nullptr;
    return error ? error : "";
}

// Where the current profile's recordings and replays go, read as OBS's frontend reads it
// before it starts either.
struct recording_target {
    // Null when the profile names none.
    const char *path = nullptr;
    // False for a custom FFmpeg output that sends to a URL: OBS then takes any path.
    bool to_file = true;
    // Whether the recording shares the streaming encoder, which OBS cannot pause.
    bool shares_stream_encoder = false;
};

bool is(const char *value, const char *wanted)
{
    return value && std::strcmp(value, wanted) == 0;
}

recording_target recording_target_of_profile()
{
    recording_target target;
    config_t *profile = obs_frontend_get_profile_config();
    if (!profile)
        return target;
    if (is(config_get_string(profile, "Output", "Mode"), "Advanced")) {
        const bool ffmpeg = is(config_get_string(profile, "AdvOut", "RecType"), "FFmpeg");
        target.path = config_get_string(profile, "AdvOut", ffmpeg ? "FFFilePath" : "RecFilePath");
        target.to_file = !ffmpeg || config_get_bool(profile, "AdvOut", "FFOutputToFile");
        target.shares_stream_encoder = !ffmpeg && is(config_get_string(profile, "AdvOut", "RecEncoder"), "none");
    } else {
        target.path = config_get_string(profile, "SimpleOutput", "FilePath");
        target.shares_stream_encoder = is(config_get_string(profile, "SimpleOutput", "RecQuality"), "Stream");
    }
    return target;
}

// Why OBS could not write into folder, or "" when it can: a file is really created there and
// removed again, as only that tells a read-only mount or a missing right apart.
std::string cannot_write_into(const std::string &folder)
{
    std::string probe = (std::filesystem::path(folder) / ".obsbridge-write-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        // The folder is there: a file system such as /proc that makes no new names says so.
        if (errno == ENOENT)
            return "its file system takes no new files";
        return std::strerror(errno);
    }
    close(fd);
    unlink(probe.c_str());
    return {};
}

std::string in_units(uint64_t bytes)
{
    if (bytes < mebibyte)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes / mebibyte) + " MiB";
}

}

// Why an output did not start, in the words a user can act on.
std::string obs_frontend::why_not_started(const output_kind &kind, bool failed)
{
    std::string error = output_error(kind.output);
    if (!error.empty())
        return std::string(kind.name) + " did not start: " + error;
    if (kind.output && !OBSOutputAutoRelease(kind.output()))
        return kind.missing;
    if (failed)
        return std::string(kind.name) + " stopped as it started; OBS's log tells why";
    return std::string(kind.name) + " did not start within " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(event_wait_timeout_).count()) +
           " s; OBS's log tells why";
}

// Why OBS's frontend would refuse to start a recording or the replay buffer into the current
// profile's folder, with a box of its own: the same checks in the same order (a path set, a
// folder that is there, enough free space), and whether a file can be made there.
std::string obs_frontend::recording_folder_refusal()
{
    const recording_target target = recording_target_of_profile();
    if (target.to_file) {
        if (!target.path || !*target.path)
            return "no recording folder is set in OBS's Settings > Output";
        const std::string folder = target.path;
        std::error_code error;
        if (!std::filesystem::exists(folder, error))
            return "the recording folder " + folder + " does not exist";
        if (!std::filesystem::is_directory(folder, error))
            return "the recording folder " + folder + " is not a folder";
        if (std::string why = cannot_write_into(folder); !why.empty())
            return "the recording folder " + folder + " cannot be written (" + why + ")";
    }
    if (!target.path)
        return {};
    const uint64_t left = os_get_free_disk_space(target.path);
    if (left < least_free_space)
        return "the recording folder " + std::string(target.path) + " has " + in_units(left) +
               " free, and OBS starts nothing with less than " + in_units(least_free_space);
    return {};
}

// What keeps OBS from starting an output before it is asked to: asking would only open one
// of OBS's own dialogs, which nobody at a remote control can answer.
std::string obs_frontend::start_refusal(const output_kind &kind)
{
    if (kind.output == obs_frontend_get_recording_output || kind.output == obs_frontend_get_replay_buffer_output) {
        // A replay buffer that is not enabled has nothing to check: OBS ignores its start.
        if (!OBSOutputAutoRelease(kind.output()))
            return kind.missing;
        std::string why = recording_folder_refusal();
        return why.empty() ? why : std::string(kind.name) + " did not start: " + why;
    }
    if (kind.output != obs_frontend_get_streaming_output)
        return {};
    obs_service_t *service = obs_frontend_get_streaming_service(); // not a new reference
    const char *url = service ? obs_service_get_url(service) : nullptr;
    if (!url || !*url)
        return "Streaming did not start: no stream server is set in OBS's Settings > Stream";
    return {};
}

std::string obs_frontend::why_not_paused(bool pause)
{
    if (!pause)
        return "Recording was not resumed: OBS kept it paused; OBS's log tells why";
    if (recording_target_of_profile().shares_stream_encoder)
        return "Recording was not paused: OBS cannot pause a recording that uses the streaming encoder "
               "(Settings > Output, recording quality or encoder)";
    return "Recording was not paused: OBS did not pause it; OBS's log tells why";
}

namespace {

// A UI method whose whole work is one OBS call; the reply says "success": true.
void call_on_ui(WebSocketServer *server, const WebSocketServer::response_ptr &response, void (*call)())
{
    run_ui_task(server, response, [call](jsonrpc::response &out) {
        call();
        out.set_result({{"success", true}});
    });
}

void enable_studio_mode() { obs_frontend_set_preview_program_mode(true); }
void disable_studio_mode() { obs_frontend_set_preview_program_mode(false); }

void set_studio_mode(WebSocketServer *server, const WebSocketServer::response_ptr &response, bool enable)
{
    run_ui_task(server, response, [enable](jsonrpc::response &out) {
        if (obs_frontend_preview_program_mode_active() != enable)
            (enable ? enable_studio_mode : disable_studio_mode)();
        out.set_result({{"active", obs_frontend_preview_program_mode_active()}});
    });
}

}

void obs_frontend::_streaming_start(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(true, streaming_output, response, result_shape::success);
}

void obs_frontend::_streaming_stop(const request_ptr &, const response_ptr &response)
{
    call_on_ui(server_, response, obs_frontend_streaming_stop);
}

void obs_frontend::_streaming_active(const request_ptr &, const response_ptr &response)
{
    response->set_result({{"active", obs_frontend_streaming_active()}});
}

void obs_frontend::_recording_start(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(true, recording_output, response, result_shape::success);
}

void obs_frontend::_recording_stop(const request_ptr &, const response_ptr &response)
{
    call_on_ui(server_, response, obs_frontend_recording_stop);
}

void obs_frontend::_recording_active(const request_ptr &, const response_ptr &response)
{
    bool active = obs_frontend_recording_active();
    bool paused = obs_frontend_recording_paused();
    response->set_result({{"active", active}, {"paused", paused}});
}

void obs_frontend::_recording_pause(const request_ptr &, const response_ptr &response)
{
    set_recording_paused(true, response);
}

void obs_frontend::_recording_unpause(const request_ptr &, const response_ptr &response)
{
    set_recording_paused(false, response);
}

void obs_frontend::set_recording_paused(bool pause, const response_ptr &response)
{
    // OBS pauses only some recordings and says nothing when it does not: the state is read
    // back, and the reply tells what it is.
    run_ui_task(server_, response, [pause](jsonrpc::response &out) {
        if (!obs_frontend_recording_active()) {
            out.set_result({{"success", false},
                            {"message", std::string("Recording was not ") + (pause ? "paused" : "resumed") +
                                            ": no recording is running"}});
            return;
        }
        if (obs_frontend_recording_paused() != pause)
            obs_frontend_recording_pause(pause);
        const bool paused = obs_frontend_recording_paused();
        json result{{"success", paused == pause}};
        if (paused != pause)
            result["message"] = why_not_paused(pause);
        out.set_result(result);
    });
}

void obs_frontend::_recording_paused(const request_ptr &, const response_ptr &response)
{
    response->set_result({{"paused", obs_frontend_recording_paused()}});
}

void obs_frontend::_recording_add_chapter(const request_ptr &, const response_ptr &response)
{
    // OBS Studio 29 has no chapter markers, so no chapter can be added. The name the client
    // may send is never an error.
    response->set_result({{"success", false}});
}

void obs_frontend::_recording_split_file(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response,
                [](jsonrpc::response &out) { out.set_result({{"success", obs_frontend_recording_split_file()}}); });
}

bool obs_frontend::starts_under_way::begin(const output_kind *output)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return outputs_.insert(output).second;
}

void obs_frontend::starts_under_way::end(const output_kind *output)
{
    std::lock_guard<std::mutex> lock(mutex_);
    outputs_.erase(output);
}

void obs_frontend::switch_output_and_wait(bool start, const output_kind &kind, const response_ptr &response,
                                          result_shape shape)
{
    // A second start of an output whose first start is still under way never reaches OBS.
    const output_kind *started = start ? &kind : nullptr;
    if (started && !starts_.begin(started)) {
        json result = shape == result_shape::active ? json{{"active", kind.active()}} : json{{"success", false}};
        result["message"] = std::string(kind.name) + " is being started already: an earlier request waits for OBS";
        response->set_result(result);
        return;
    }
    // OBS raises the confirming event on its UI thread, so the wait must not run there, nor on
    // the server thread, which answers the other clients meanwhile: the first task starts or
    // stops the output, a thread of its own waits, a second task reads back.
    server_->answer_later(response, [this, self = shared_from_this(), start, kind, response, shape, started] {
        // Ends with the answer, whichever way the work leaves.
        struct start_finished {
            starts_under_way &starts;
            const output_kind *output;
            ~start_finished()
            {
                if (output)
                    starts.end(output);
            }
        } finished{starts_, started};
        auto waiter = std::make_shared<frontend_event_waiter>();
        waiter->event = start ? kind.started_event : kind.stopped_event;
        waiter->failure_event = start ? kind.stopped_event : -1;
        waiter->starting_event = start ? kind.starting_event : -1;
        auto acted = std::make_shared<std::atomic<bool>>(false);
        auto refusal = std::make_shared<std::string>();
        auto &tasks = server_->ui_tasks();
        bool ran = tasks.run([start, kind, waiter, acted, refusal] {
            if (kind.active() == start)
                return;
            if (start)
                *refusal = start_refusal(kind);
            if (!refusal->empty())
                return;
            obs_frontend_add_event_callback(waiter_event_callback, waiter.get());
            *acted = true;
            (start ? kind.start : kind.stop)();
            // OBS runs its checks inside the call: one that failed (and perhaps showed a box
            // meanwhile) ends it before the starting event, and nothing is left to wait for.
            if (start && waiter->starting_event >= 0 && !waiter->starting && !kind.active())
                *refusal = std::string(kind.name) + " did not start: OBS refused it; OBS's window or log tells why";
        });
        if (ran && *acted && refusal->empty())
            tasks.wait(waiter->done, event_wait_timeout_);
        if (!ran) {
            tasks.post([waiter] { obs_frontend_remove_event_callback(waiter_event_callback, waiter.get()); });
            response->set_error(jsonrpc::codes::internal_error, "OBS did not run the request before the server stopped");
            return;
        }
        auto removed = std::make_shared<std::atomic<bool>>(false);
        run_ui_task(server_, response, [this, self, start, kind, waiter, refusal, shape, removed](jsonrpc::response &out) {
            obs_frontend_remove_event_callback(waiter_event_callback, waiter.get());
            *removed = true;
            const bool active = kind.active();
            json result = shape == result_shape::active ? json{{"active", active}} : json{{"success", active == start}};
            if (active != start) {
                if (!refusal->empty())
                    result["message"] = *refusal;
                else if (start)
                    result["message"] = why_not_started(kind, waiter->failed);
                else
                    result["message"] = std::string(kind.name) + " has not stopped yet";
            }
            out.set_result(result);
        });
        // A server stopping meanwhile abandons the read-back: the callback must still go
        // before the waiter does, so its removal is queued with the waiter held.
        if (!*removed)
            tasks.post([waiter] { obs_frontend_remove_event_callback(waiter_event_callback, waiter.get()); });
    });
}

const obs_frontend::output_kind obs_frontend::streaming_output{
    "Streaming", obs_frontend_streaming_active, obs_frontend_streaming_start, obs_frontend_streaming_stop,
    obs_frontend_get_streaming_output, OBS_FRONTEND_EVENT_STREAMING_STARTED, OBS_FRONTEND_EVENT_STREAMING_STOPPED,
    OBS_FRONTEND_EVENT_STREAMING_STARTING, "Streaming did not start: OBS has no streaming output"};
const obs_frontend::output_kind obs_frontend::recording_output{
    "Recording", obs_frontend_recording_active, obs_frontend_recording_start, obs_frontend_recording_stop,
    obs_frontend_get_recording_output, OBS_FRONTEND_EVENT_RECORDING_STARTED, OBS_FRONTEND_EVENT_RECORDING_STOPPED,
    OBS_FRONTEND_EVENT_RECORDING_STARTING, "Recording did not start: OBS has no recording output"};
const obs_frontend::output_kind obs_frontend::virtualcam_output{
    "The virtual camera", obs_frontend_virtualcam_active, obs_frontend_start_virtualcam, obs_frontend_stop_virtualcam,
    obs_frontend_get_virtualcam_output, OBS_FRONTEND_EVENT_VIRTUALCAM_STARTED, OBS_FRONTEND_EVENT_VIRTUALCAM_STOPPED,
    -1, "The virtual camera did not start: OBS has none (on Linux it needs the v4l2loopback kernel module)"};
const obs_frontend::output_kind obs_frontend::replaybuffer_output{
    "The replay buffer", obs_frontend_replay_buffer_active, obs_frontend_replay_buffer_start,
    obs_frontend_replay_buffer_stop, obs_frontend_get_replay_buffer_output, OBS_FRONTEND_EVENT_REPLAY_BUFFER_STARTED,
    OBS_FRONTEND_EVENT_REPLAY_BUFFER_STOPPED, OBS_FRONTEND_EVENT_REPLAY_BUFFER_STARTING,
    "The replay buffer did not start: it is not enabled in OBS's Settings > Output"};

void obs_frontend::_virtualcam_start(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(true, virtualcam_output, response, result_shape::active);
}

void obs_frontend::_virtualcam_stop(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(false, virtualcam_output, response, result_shape::active);
}
void obs_frontend::_virtualcam_active(const request_ptr &, const response_ptr &response)
{
    response->set_result({{"active", obs_frontend_virtualcam_active()}});
}

void obs_frontend::_replaybuffer_enabled(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) {
        obs_output_t *output = obs_frontend_get_replay_buffer_output();
        out.set_result({{"enabled", output != nullptr}});
        obs_output_release(output);
    });
}

void obs_frontend::_replaybuffer_start(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(true, replaybuffer_output, response, result_shape::active);
}

void obs_frontend::_replaybuffer_stop(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(false, replaybuffer_output, response, result_shape::active);
}

void obs_frontend::_replaybuffer_save(const request_ptr &, const response_ptr &response)
{
    run_ui_task(server_, response, [](jsonrpc::response &out) {
        obs_output_t *output = obs_frontend_get_replay_buffer_output();
        bool active = obs_frontend_replay_buffer_active();
        obs_output_release(output);
        bool save = output && active;
        if (save)
            obs_frontend_replay_buffer_save();
        out.set_result({{"success", save}});
    });
}

void obs_frontend::_replaybuffer_active(const request_ptr &, const response_ptr &response)
{
    response->set_result({{"active", obs_frontend_replay_buffer_active()}});
}

void obs_frontend::_studiomode_enable(const request_ptr &, const response_ptr &response)
{
    set_studio_mode(server_, response, true);
}

void obs_frontend::_studiomode_disable(const request_ptr &, const response_ptr &response)
{
    set_studio_mode(server_, response, false);
}

void obs_frontend::_studiomode_active(const request_ptr &, const response_ptr &response)
{
    response->set_result({{"active", obs_frontend_preview_program_mode_active()}});
}

}
