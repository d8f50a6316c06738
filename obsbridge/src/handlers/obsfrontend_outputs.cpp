// Outputs and studio mode.
#include "obsfrontend.h"

#include "handlers/uitask.h"

#include <obs-frontend-api.h>
#include <obs.h>

#include <atomic>

namespace trevix::handlers {

using jsonrpc::json;

namespace {

// One wait for a frontend event; OBS may call the callback on any thread.
struct frontend_event_waiter {
    std::shared_ptr<server::pending_wait> done = std::make_shared<server::pending_wait>();
    int event = -1;
};

void waiter_event_callback(enum obs_frontend_event event, void *data)
{
    auto *waiter = static_cast<frontend_event_waiter *>(data);
    if (static_cast<int>(event) == waiter->event)
        waiter->done->finish();
}

// A UI method whose whole work is one OBS call; the reply says "success": true.
void call_on_ui(WebSocketServer *server, const WebSocketServer::response_ptr &response, void (*call)())
{
    run_ui_task(server, response, [call](jsonrpc::response &out) {
        call();
        out.set_result({{"success", true}});
    });
}

void pause_recording() { obs_frontend_recording_pause(true); }
void unpause_recording() { obs_frontend_recording_pause(false); }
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
    call_on_ui(server_, response, obs_frontend_streaming_start);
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
    call_on_ui(server_, response, obs_frontend_recording_start);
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
    call_on_ui(server_, response, pause_recording);
}

void obs_frontend::_recording_unpause(const request_ptr &, const response_ptr &response)
{
    call_on_ui(server_, response, unpause_recording);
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

void obs_frontend::switch_output_and_wait(bool start, bool (*active)(), void (*action)(), int confirming_event,
                                          const response_ptr &response)
{
    // OBS raises the confirming event on its UI thread, so the wait must not run there: the
    // first task starts or stops the output, the server thread waits, a second task reads back.
    auto waiter = std::make_shared<frontend_event_waiter>();
    waiter->event = confirming_event;
    auto acted = std::make_shared<std::atomic<bool>>(false);
    auto &tasks = server_->ui_tasks();
    bool ran = tasks.run([start, active, action, waiter, acted] {
        if (active() == start)
            return;
        obs_frontend_add_event_callback(waiter_event_callback, waiter.get());
        *acted = true;
        action();
    });
    if (ran && *acted)
        tasks.wait(waiter->done, event_wait_timeout_);
    if (!ran) {
        tasks.post([waiter] { obs_frontend_remove_event_callback(waiter_event_callback, waiter.get()); });
        response->set_error(jsonrpc::codes::internal_error, "OBS did not run the request before the server stopped");
        return;
    }
    run_ui_task(server_, response, [waiter, active](jsonrpc::response &out) {
        obs_frontend_remove_event_callback(waiter_event_callback, waiter.get());
        out.set_result({{"active", active()}});
    });
}

void obs_frontend::_virtualcam_start(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(true, obs_frontend_virtualcam_active, obs_frontend_start_virtualcam,
                           OBS_FRONTEND_EVENT_VIRTUALCAM_STARTED, response);
}

void obs_frontend::_virtualcam_stop(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(false, obs_frontend_virtualcam_active, obs_frontend_stop_virtualcam,
                           OBS_FRONTEND_EVENT_VIRTUALCAM_STOPPED, response);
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
    switch_output_and_wait(true, obs_frontend_replay_buffer_active, obs_frontend_replay_buffer_start,
                           OBS_FRONTEND_EVENT_REPLAY_BUFFER_STARTED, response);
}

void obs_frontend::_replaybuffer_stop(const request_ptr &, const response_ptr &response)
{
    switch_output_and_wait(false, obs_frontend_replay_buffer_active, obs_frontend_replay_buffer_stop,
                           OBS_FRONTEND_EVENT_REPLAY_BUFFER_STOPPED, response);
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
