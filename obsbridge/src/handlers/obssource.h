#pragma once

// Methods on single OBS sources (volume, mute, media, filters) and the source lists.
#include "server/websocketserver.h"

#include <memory>

namespace trevix::handlers {

class obs_source : public std::enable_shared_from_this<obs_source> {
public:
    using request_ptr = WebSocketServer::request_ptr;
    using response_ptr = WebSocketServer::response_ptr;

    static std::shared_ptr<obs_source> instance();
    void register_methods(WebSocketServer *server);

    void _volume_get(const request_ptr &request, const response_ptr &response);
    void _volume_set(const request_ptr &request, const response_ptr &response);
    void _mute_get(const request_ptr &request, const response_ptr &response);
    void _mute_set(const request_ptr &request, const response_ptr &response);
    void _media_play(const request_ptr &request, const response_ptr &response);
    void _media_pause(const request_ptr &request, const response_ptr &response);
    void _media_restart(const request_ptr &request, const response_ptr &response);
    void _media_stop(const request_ptr &request, const response_ptr &response);
    void _media_next(const request_ptr &request, const response_ptr &response);
    void _media_previous(const request_ptr &request, const response_ptr &response);
    void _media_getstate(const request_ptr &request, const response_ptr &response);
    void _filter_list(const request_ptr &request, const response_ptr &response);
    void _filter_setenabled(const request_ptr &request, const response_ptr &response);
    void _filter_getenabled(const request_ptr &request, const response_ptr &response);
    void _source_list(const request_ptr &request, const response_ptr &response);
    void _volume_list(const request_ptr &request, const response_ptr &response);
    void _media_list(const request_ptr &request, const response_ptr &response);

private:
    WebSocketServer *server_ = nullptr;
};

}
