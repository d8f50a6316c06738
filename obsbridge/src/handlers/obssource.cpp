/*
 * Answers requests about OBS sources: volume, mute, media playback, filters and lists of inputs.
 * The methods for one source check their parameters, look the source up by name and act on it on
 * the calling thread, so a malformed request is refused before an unknown name is reported. The
 * list methods share list_inputs, which enumerates on the UI thread and lets each method add its
 * own members to an entry. References obtained by name sit in OBSSourceAutoRelease holders and are
 * released when these go out of scope. register_methods stores the server that the lists need.
 */
#include "obssource.h"

#include "handlers/params.h"
#include "handlers/uitask.h"
#include "handlers/registration.h"
#include "module/sharedinstance.h"
#include "obsutil/obsutil.h"

#include <obs.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace trevix::handlers {

using obsutil::text_or_empty;

namespace {

constexpr uint32_t controllable_media = OBS_SOURCE_CONTROLLABLE_MEDIA;

// The parameters every single-source method starts with: the source's name.
std::pair<json, std::string> source_params(const jsonrpc::request &request)
{
    json params = require_params(request);
    std::string name = require_string(params, "source", missing_or_invalid("source"));
    return {params, name};
}

// The named source, or null after answering "Source not found".
OBSSourceAutoRelease find_source(const std::string &name, const WebSocketServer::response_ptr &response)
{
    OBSSourceAutoRelease source = obs_get_source_by_name(name.c_str());
    if (!source)
        response->set_error(jsonrpc::codes::invalid_params, "Source not found");
    return source;
}

// Looks only among the filters of this source; a filter of the same name on another source is not
// found. The result is owned like that of find_source, and null means that the error has been
// answered.
OBSSourceAutoRelease find_filter(obs_source_t *source, const std::string &name,
                                 const WebSocketServer::response_ptr &response)
{
    OBSSourceAutoRelease filter = obs_source_get_filter_by_name(source, name.c_str());
    if (!filter)
        response->set_error(jsonrpc::codes::invalid_params, "Filter not found");
    return filter;
}

json volume_of(obs_source_t *source)
{
    float volume = obs_source_get_volume(source);
    // Silence has no finite level: a multiplier of 1 is 0 dB, but 0 becomes minus infinity, which
    // JSON cannot hold as a number. finite_or_null deals with that.
    return {{"volume", obsutil::finite_or_null(volume)}, {"db", obsutil::finite_or_null(obs_mul_to_db(volume))}};
}

const char *media_state_word(obs_media_state state)
{
    // The order follows OBS's media state values, which start at 1 for playing, so state 4 gives
    // index 3, paused.
    static const std::array<const char *, 7> words = {"playing", "opening", "unknown", "paused",
                                                      "stopped", "ended",   "error"};
    // The cast to int comes first so that state 0 becomes -1 and not a large unsigned number.
    // Values outside the table are answered as unknown.
    int index = static_cast<int>(state) - 1;
    return index >= 0 && index < static_cast<int>(words.size()) ? words[static_cast<size_t>(index)] : "unknown";
}

json media_state_of(obs_source_t *source)
{
    return {{"state", media_state_word(obs_source_media_get_state(source))},
            {"duration_ms", obs_source_media_get_duration(source)},
            {"time_ms", obs_source_media_get_time(source)}};
}

const char *filter_kind(uint32_t flags)
{
    static const std::array<const char *, 4> kinds = {"unknown", "video", "audio", "audio_video"};
    // Bit 0 is video and bit 1 audio, so the masked value is 0 to 3 and always fits the table. A
    // filter with asynchronous video has flags 5, which masks to 1, video.
    return kinds[flags & 3];
}

// The loudest level OBS's own mixer offers: +26 dB, a multiplier of about 20.
constexpr double loudest_db = 26.0;
// 26 dB is 10^(26/20), about 19.95, so this rounded limit lies slightly above the one in dB.
constexpr double loudest_volume = 20.0;

// A new multiplier from "db" (preferred) or "volume". Levels that are no number, not finite,
// negative or louder than OBS's mixer allows are refused instead of silently becoming 0 dB.
float requested_volume(const json &params)
{
    // The presence of db decides, not its validity: a db of null is refused even if a good volume
    // stands beside it. One of the two must be present, which _volume_set checks, because indexing
    // a const json by a missing key is undefined.
    if (params.contains("db")) {
        const json &db = params["db"];
        if (!db.is_number() || !std::isfinite(db.get<double>()) || db.get<double>() > loudest_db)
            throw jsonrpc::invalid_params_error(missing_or_invalid("db"));
        // There is no lower limit, only a floor: -1e300 would not fit a float, so it is raised to
        // -1000, and 10^(-1000/20) is 10^-50, which is 0 as a float.
        return obs_db_to_mul(static_cast<float>(std::max(db.get<double>(), -1000.0)));
    }
    const json &volume = params["volume"];
    if (!volume.is_number() || !std::isfinite(volume.get<double>()) || volume.get<double>() < 0 ||
        volume.get<double>() > loudest_volume)
        throw jsonrpc::invalid_params_error(missing_or_invalid("volume"));
    return volume.get<float>();
}

// Enumerates the input sources on the UI thread and answers {"sources": [...]} with the
// objects describe makes of those that have all the wanted output flags.
void list_inputs(WebSocketServer *server, const WebSocketServer::response_ptr &response, uint32_t wanted_flags,
                 std::function<void(obs_source_t *, json &)> describe)
{
    run_ui_task(server, response, [wanted_flags, describe](jsonrpc::response &out) {
        // obs_enum_sources takes a plain function pointer, and a lambda with captures cannot
        // become one. What the callback needs therefore travels in this struct through the void
        // pointer; found and the task's copy of describe both live until the enumeration has
        // ended.
        struct context {
            uint32_t wanted;
            const std::function<void(obs_source_t *, json &)> *describe;
            json list = json::array();
        } found{wanted_flags, &describe};
        obs_enum_sources(
            [](void *param, obs_source_t *source) {
                auto *ctx = static_cast<context *>(param);
                // True here means skip this one and go on; false would end the whole enumeration.
                if (obs_source_get_type(source) != OBS_SOURCE_TYPE_INPUT)
                    return true;
                // Each wanted bit must be set, not just one of them. With wanted 0, as
                // _source_list passes, the test is never true and no input is skipped here.
                if ((obs_source_get_output_flags(source) & ctx->wanted) != ctx->wanted)
                    return true;
                json entry{{"name", text_or_empty(obs_source_get_name(source))},
                           {"typeId", text_or_empty(obs_source_get_id(source))}};
                (*ctx->describe)(source, entry);
                ctx->list.push_back(std::move(entry));
                return true;
            },
            &found);
        out.set_result({{"sources", std::move(found.list)}});
    });
}

// A media control whose reply is always {"success": true}.
void media_control(const WebSocketServer::request_ptr &request, const WebSocketServer::response_ptr &response,
                   const std::function<void(obs_source_t *)> &control)
{
    auto [params, name] = source_params(*request);
    OBSSourceAutoRelease source = find_source(name, response);
    if (!source)
        return;
    // control is called while the reference is held, and nothing is read back afterwards: success
    // says that OBS was asked, not that playback has already changed.
    control(source);
    response->set_result({{"success", true}});
}

}

std::shared_ptr<obs_source> obs_source::instance()
{
    return shared_instance<obs_source>();
}

void obs_source::register_methods(WebSocketServer *server)
{
    if (!server)
        return;
    server_ = server;
    register_request_methods<obs_source>(server, shared_from_this(), {
        {"source.volume.get", &obs_source::_volume_get},
        {"source.volume.set", &obs_source::_volume_set},
        {"source.mute.get", &obs_source::_mute_get},
        {"source.mute.set", &obs_source::_mute_set},
        {"source.media.play", &obs_source::_media_play},
        {"source.media.pause", &obs_source::_media_pause},
        {"source.media.restart", &obs_source::_media_restart},
        {"source.media.stop", &obs_source::_media_stop},
        {"source.media.next", &obs_source::_media_next},
        {"source.media.previous", &obs_source::_media_previous},
        {"source.media.getstate", &obs_source::_media_getstate},
        {"source.filter.list", &obs_source::_filter_list},
        {"source.filter.setenabled", &obs_source::_filter_setenabled},
        {"source.filter.getenabled", &obs_source::_filter_getenabled},
        {"source.list", &obs_source::_source_list},
        {"source.volume.list", &obs_source::_volume_list},
        {"source.media.list", &obs_source::_media_list},
    });
}

void obs_source::_volume_get(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    // The holder declared in the condition keeps the source until the reply is built; on null,
    // find_source has already answered.
    if (OBSSourceAutoRelease source = find_source(name, response))
        response->set_result(volume_of(source));
}

void obs_source::_volume_set(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    if (!params.contains("volume") && !params.contains("db"))
        throw jsonrpc::invalid_params_error("Missing 'volume' or 'db' parameter");
    float multiplier = requested_volume(params);
    OBSSourceAutoRelease source = find_source(name, response);
    if (!source)
        return;
    obs_source_set_volume(source, multiplier);
    // Read back rather than echoed: a request with db 0 sets the multiplier 1 and is answered with
    // both forms, volume 1 and db 0.
    response->set_result(volume_of(source));
}

void obs_source::_mute_get(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    if (OBSSourceAutoRelease source = find_source(name, response))
        response->set_result({{"muted", obs_source_muted(source)}});
}

void obs_source::_mute_set(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    bool muted = require_bool(params, "muted", missing_or_invalid("muted"));
    OBSSourceAutoRelease source = find_source(name, response);
    if (!source)
        return;
    obs_source_set_muted(source, muted);
    response->set_result({{"muted", obs_source_muted(source)}});
}

void obs_source::_media_play(const request_ptr &request, const response_ptr &response)
{
    // The flag means pause, so false starts playback. Play and pause each state the result they
    // want, so repeating a request does not toggle.
    media_control(request, response, [](obs_source_t *source) { obs_source_media_play_pause(source, false); });
}

void obs_source::_media_pause(const request_ptr &request, const response_ptr &response)
{
    media_control(request, response, [](obs_source_t *source) { obs_source_media_play_pause(source, true); });
}

void obs_source::_media_restart(const request_ptr &request, const response_ptr &response)
{
    media_control(request, response, obs_source_media_restart);
}

void obs_source::_media_stop(const request_ptr &request, const response_ptr &response)
{
    media_control(request, response, obs_source_media_stop);
}

void obs_source::_media_next(const request_ptr &request, const response_ptr &response)
{
    media_control(request, response, obs_source_media_next);
}

void obs_source::_media_previous(const request_ptr &request, const response_ptr &response)
{
    media_control(request, response, obs_source_media_previous);
}

void obs_source::_media_getstate(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    if (OBSSourceAutoRelease source = find_source(name, response))
        response->set_result(media_state_of(source));
}

void obs_source::_filter_list(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    OBSSourceAutoRelease source = find_source(name, response);
    if (!source)
        return;
    // Starts as an array and not as a default json, so a source without filters is answered with
    // an empty list rather than null.
    json filters = json::array();
    obs_source_enum_filters(
        source,
        [](obs_source_t *, obs_source_t *filter, void *param) {
            // OBS treats a filter as a source, which is why name, id and flags come from
            // obs_source calls. The type is the same for all entries; filterType tells video from
            // audio.
            static_cast<json *>(param)->push_back({{"name", text_or_empty(obs_source_get_name(filter))},
                                                   {"id", text_or_empty(obs_source_get_id(filter))},
                                                   {"enabled", obs_source_enabled(filter)},
                                                   {"type", "filter"},
                                                   {"filterType", filter_kind(obs_source_get_output_flags(filter))}});
        },
        &filters);
    response->set_result({{"filters", filters}});
}

void obs_source::_filter_setenabled(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    std::string filter_name = require_string(params, "filter", missing_or_invalid("filter"));
    bool enabled = require_bool(params, "enabled", missing_or_invalid("enabled"));
    OBSSourceAutoRelease source = find_source(name, response);
    if (!source)
        return;
    // Two lookups can fail, and each answers with its own error, so a client can tell a wrong
    // source from a wrong filter.
    OBSSourceAutoRelease filter = find_filter(source, filter_name, response);
    if (!filter)
        return;
    obs_source_set_enabled(filter, enabled);
    response->set_result({{"success", true}, {"enabled", obs_source_enabled(filter)}});
}

void obs_source::_filter_getenabled(const request_ptr &request, const response_ptr &response)
{
    auto [params, name] = source_params(*request);
    std::string filter_name = require_string(params, "filter", missing_or_invalid("filter"));
    OBSSourceAutoRelease source = find_source(name, response);
    if (!source)
        return;
    if (OBSSourceAutoRelease filter = find_filter(source, filter_name, response))
        response->set_result({{"enabled", obs_source_enabled(filter)}});
}

void obs_source::_source_list(const request_ptr &, const response_ptr &response)
{
    list_inputs(server_, response, 0, [](obs_source_t *source, json &entry) {
        uint32_t flags = obs_source_get_output_flags(source);
        // flags is a bit mask, and the comparison with 0 turns each test into a json boolean;
        // without it the client would get numbers such as 2 for audio.
        entry["capabilities"] = {{"video", (flags & OBS_SOURCE_VIDEO) != 0},
                                 {"audio", (flags & OBS_SOURCE_AUDIO) != 0},
                                 {"async", (flags & OBS_SOURCE_ASYNC) != 0},
                                 {"controllable", (flags & controllable_media) != 0}};
    });
}

void obs_source::_volume_list(const request_ptr &, const response_ptr &response)
{
    list_inputs(server_, response, OBS_SOURCE_AUDIO, [](obs_source_t *source, json &entry) {
        // update merges volume and db into the entry itself, next to name and typeId, and does not
        // nest them.
        entry.update(volume_of(source));
        entry["muted"] = obs_source_muted(source);
    });
}

void obs_source::_media_list(const request_ptr &, const response_ptr &response)
{
    // The wanted flag limits the list to inputs that offer media controls, so a source without
    // them, such as a plain colour, is left out.
    list_inputs(server_, response, controllable_media,
                [](obs_source_t *source, json &entry) { entry.update(media_state_of(source)); });
}

}
