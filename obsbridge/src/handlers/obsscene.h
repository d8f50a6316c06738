/*
 * Declares the class whose handler methods answer JSON-RPC requests about scene items, each taking
 * the request and the response to fill in. instance() gives the shared object, and
 * register_methods ties its handlers to a server.
 */
#pragma once

// Methods on the items of OBS scenes: listing, visibility, lock and transform.
#include "server/websocketserver.h"

#include <memory>

namespace trevix::handlers {

class obs_scene : public std::enable_shared_from_this<obs_scene> {
public:
    using request_ptr = WebSocketServer::request_ptr;
    using response_ptr = WebSocketServer::response_ptr;

    static std::shared_ptr<obs_scene> instance();
    void register_methods(WebSocketServer *server);

    void _item_list(const request_ptr &request, const response_ptr &response);
    void _item_visible_get(const request_ptr &request, const response_ptr &response);
    void _item_visible_set(const request_ptr &request, const response_ptr &response);
    void _item_locked_get(const request_ptr &request, const response_ptr &response);
    void _item_locked_set(const request_ptr &request, const response_ptr &response);
    void _item_transform_get(const request_ptr &request, const response_ptr &response);
    void _item_transform_set(const request_ptr &request, const response_ptr &response);

private:
    // Null until register_methods stores a server; a pointer without ownership, so the server must
    // outlive its use here.
    WebSocketServer *server_ = nullptr;
};

}
