#pragma once

// Registers a family's member handlers with the server, each bound to the family object so it
// lives as long as the server can dispatch to it.
#include "server/websocketserver.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace trevix::handlers {

template <class Family>
using family_handler = void (Family::*)(const WebSocketServer::request_ptr &, const WebSocketServer::response_ptr &);

template <class Family>
void register_request_methods(WebSocketServer *server, const std::shared_ptr<Family> &self,
                              std::initializer_list<std::pair<const char *, family_handler<Family>>> methods)
{
    for (const auto &[name, handler] : methods) {
        server->register_request_handler(
            name, [self, handler = handler](const WebSocketServer::request_ptr &request,
                                            const WebSocketServer::response_ptr &response) {
                ((*self).*handler)(request, response);
            });
    }
}

}
