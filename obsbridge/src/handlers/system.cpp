#include "system.h"

#include "module/plugin.h"
#include "module/sharedinstance.h"

#include <obs.h>

namespace trevix::handlers {

std::shared_ptr<system> system::instance()
{
    return shared_instance<system>();
}

void system::register_methods(WebSocketServer *server)
{
    if (!server)
        return;
    auto self = shared_from_this();
    server->register_method("ping", [self](const WebSocketServer::request_ptr &request) { return self->_ping(request); });
    server->register_request_handler(
        "version", [self](const WebSocketServer::request_ptr &request, const WebSocketServer::response_ptr &response) {
            self->_version(request, response);
        });
}

WebSocketServer::response_ptr system::_ping(const WebSocketServer::request_ptr &request)
{
    // A request with an id waits for a reply; a notification gets none.
    if (!request->has_id())
        return nullptr;
    auto response =
        std::make_shared<jsonrpc::response>(jsonrpc::prepare_reply(request->to_json()), request->get_client());
    response->set_result("pong");
    return response;
}

void system::_version(const WebSocketServer::request_ptr &request, const WebSocketServer::response_ptr &response)
{
    jsonrpc::json params;
    if (request->get_params(params) && params.is_object()) {
        auto it = params.find("version");
        if (it != params.end() && it->is_string() && request->get_client())
            request->get_client()->version = it->get<std::string>();
    }
    response->set_result({{"version", plugin::version},
                          {"semver", {plugin::version_major, plugin::version_minor, plugin::version_patch}},
                          {"obsver", obs_get_version()},
                          {"obsverstr", obs_get_version_string()}});
}

}
