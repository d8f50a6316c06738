#pragma once

// "ping" and "version".
#include "server/websocketserver.h"

#include <memory>

namespace trevix::handlers {

class system : public std::enable_shared_from_this<system> {
public:
    static std::shared_ptr<system> instance();
    void register_methods(WebSocketServer *server);

    WebSocketServer::response_ptr _ping(const WebSocketServer::request_ptr &request);
    void _version(const WebSocketServer::request_ptr &request, const WebSocketServer::response_ptr &response);
};

}
