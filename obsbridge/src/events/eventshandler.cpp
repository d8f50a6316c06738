/*
 * Answers the JSON-RPC calls with which a client subscribes to events, drops them or asks what
 * there is. register_methods binds the methods to the server; subscribing and unsubscribing then
 * pass ready, read_event_list and connection_id before EventManager changes its tables. Bad
 * parameters are thrown as invalid_params_error, while a missing manager or an unknown connection
 * is written into the response. Both server_ and manager_ must be set before the subscription
 * calls can succeed.
 */
#include "eventshandler.h"

#include "module/sharedinstance.h"

namespace trevix::events::handlers {

using jsonrpc::json;

namespace {
// Collects the event types named in "events". Entries that are not strings and names that map to
// custom are skipped, and repeats merge in the set: one known name given twice plus the number 5
// yields one type. Missing parameters or an "events" that is no array throw.
std::set<event_type> read_event_list(const jsonrpc::request &request)
{
    json params;
    if (!request.get_params(params))
        throw jsonrpc::invalid_params_error("Missing parameters");
    if (!params.is_object() || !params.contains("events") || !params["events"].is_array())
        throw jsonrpc::invalid_params_error("Missing or invalid 'events' parameter");
    std::set<event_type> types;
    for (const auto &entry : params["events"]) {
        if (!entry.is_string())
            continue;
        event_type type = string_to_event_type(entry.get<std::string>());
        if (type != event_type::custom)
            types.insert(type);
    }
    return types;
}

// A subscription to nothing but names no event has is a mistake the client must hear of:
// answering success would leave it waiting for events that never come, or believing it
// stopped ones it still gets.
void refuse_only_unknown_names(const jsonrpc::request &request, const std::set<event_type> &types)
{
    json params;
    request.get_params(params);
    // An empty list is accepted, and so is a mix with at least one known name.
    if (!types.empty() || params["events"].empty())
        return;
    std::string unknown;
    // A list of "foo" and 5, neither of them known, gives "Unknown events: foo, 5"; dump turns the
    // non-string into text.
    for (const auto &entry : params["events"])
        unknown += (unknown.empty() ? "" : ", ") + (entry.is_string() ? entry.get<std::string>() : entry.dump());
    throw jsonrpc::invalid_params_error("Unknown events: " + unknown);
}

json names_of(const std::set<event_type> &types)
{
    json names = json::array();
    for (event_type type : types)
        names.push_back(event_type_to_string(type));
    return names;
}
}

std::shared_ptr<events> events::instance()
{
    return shared_instance<events>();
}

void events::set_event_manager(std::shared_ptr<EventManager> manager)
{
    manager_ = std::move(manager);
}

void events::register_methods(WebSocketServer *server)
{
    if (!server)
        return;
    server_ = server;
    // The bound handlers hold this shared_ptr, so the object lives as long as they do. It must
    // already be owned by a shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    using std::placeholders::_1;
    using std::placeholders::_2;
    using std::placeholders::_3;
    server->register_connection_handler("events.subscribe", std::bind(&events::_subscribe, self, _1, _2, _3));
    server->register_connection_handler("events.unsubscribe", std::bind(&events::_unsubscribe, self, _1, _2, _3));
    server->register_connection_handler("events.get_subscriptions",
                                        std::bind(&events::_get_subscriptions, self, _1, _2, _3));
    server->register_request_handler("events.get_available", std::bind(&events::_get_available, self, _1, _2));
}

uint64_t events::connection_id(WebSocketServer::connection_hdl hdl, const WebSocketServer::response_ptr &response)
{
    uint64_t id = server_->get_connection_id(hdl);
    // An id of 0 stands for no connection; the error is set here, so callers just return.
    if (id == 0)
        response->set_error(jsonrpc::codes::internal_error, "Invalid connection");
    return id;
}

namespace {
bool ready(WebSocketServer *server, const std::shared_ptr<EventManager> &manager,
           const WebSocketServer::response_ptr &response)
{
    if (server && manager)
        return true;
    response->set_error(jsonrpc::codes::internal_error, "Event manager or server not initialized");
    return false;
}
}

// Returns 0 with the error already in the response, or the connection's id with types filled.
// ready goes first because connection_id uses server_.
uint64_t events::connection_and_events(WebSocketServer::connection_hdl hdl, const jsonrpc::request &request,
                                       const WebSocketServer::response_ptr &response, std::set<event_type> &types)
{
    if (!ready(server_, manager_, response))
        return 0;
    types = read_event_list(request);
    return connection_id(hdl, response);
}

void events::_subscribe(WebSocketServer::connection_hdl hdl, const WebSocketServer::request_ptr &request,
                        const WebSocketServer::response_ptr &response)
{
    std::set<event_type> types;
    uint64_t id = connection_and_events(hdl, *request, response, types);
    if (id == 0)
        return;
    // Refusing before subscribe means a rejected request leaves the tables unchanged.
    refuse_only_unknown_names(*request, types);
    bool success = manager_->subscribe(id, types);
    json result{{"success", success}};
    if (success) {
        // Counts the types in this request, not the connection's total.
        result["subscribed_count"] = types.size();
        result["events"] = types.empty() ? json(nullptr) : names_of(types);
    } else {
        result["message"] = "Failed to subscribe to events";
    }
    response->set_result(result);
}

void events::_unsubscribe(WebSocketServer::connection_hdl hdl, const WebSocketServer::request_ptr &request,
                          const WebSocketServer::response_ptr &response)
{
    std::set<event_type> types;
    uint64_t id = connection_and_events(hdl, *request, response, types);
    if (id == 0)
        return;
    refuse_only_unknown_names(*request, types);
    for (event_type type : types)
        manager_->unsubscribe(id, type);
    // The count covers the types named, whether or not the connection had them.
    response->set_result({{"success", true},
                          {"unsubscribed_count", types.size()},
                          {"events", types.empty() ? json(nullptr) : names_of(types)}});
}

void events::_get_subscriptions(WebSocketServer::connection_hdl hdl, const WebSocketServer::request_ptr &,
                                const WebSocketServer::response_ptr &response)
{
    if (!ready(server_, manager_, response))
        return;
    uint64_t id = connection_id(hdl, response);
    if (id == 0)
        return;
    // Without subscriptions this is an empty array, not null.
    response->set_result({{"subscriptions", names_of(manager_->get_subscriptions(id))}});
}

void events::_get_available(const WebSocketServer::request_ptr &, const WebSocketServer::response_ptr &response)
{
    response->set_result({{"events", get_all_event_types()}});
}

}
