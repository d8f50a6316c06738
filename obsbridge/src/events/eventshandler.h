#pragma once

// "events.subscribe", "events.unsubscribe", "events.get_subscriptions" and
// "events.get_available": requests turned into calls on the event manager.
#include "events/eventmanager.h"
#include "server/websocketserver.h"

#include <memory>

namespace trevix::events::handlers {

class events : public std::enable_shared_from_this<events> {
public:
    static std::shared_ptr<events> instance();
    void set_event_manager(std::shared_ptr<EventManager> manager);
    void register_methods(WebSocketServer *server);

    void _subscribe(WebSocketServer::connection_hdl hdl, const WebSocketServer::request_ptr &request,
                    const WebSocketServer::response_ptr &response);
    void _unsubscribe(WebSocketServer::connection_hdl hdl, const WebSocketServer::request_ptr &request,
                      const WebSocketServer::response_ptr &response);
    void _get_subscriptions(WebSocketServer::connection_hdl hdl, const WebSocketServer::request_ptr &request,
                            const WebSocketServer::response_ptr &response);
    void _get_available(const WebSocketServer::request_ptr &request, const WebSocketServer::response_ptr &response);

private:
    // The connection's id, or 0 after setting the reply's error.
    uint64_t connection_id(WebSocketServer::connection_hdl hdl, const WebSocketServer::response_ptr &response);

    // The requesting connection's id with the request's event list, or 0 after answering.
    uint64_t connection_and_events(WebSocketServer::connection_hdl hdl, const jsonrpc::request &request,
                                   const WebSocketServer::response_ptr &response, std::set<event_type> &types);

    WebSocketServer *server_ = nullptr;
    std::shared_ptr<EventManager> manager_;
};

}
