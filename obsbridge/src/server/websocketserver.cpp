#include "websocketserver.h"

#include "events/eventmanager.h"
#include "module/plugin.h"

#include <util/base.h>

#include <future>

using trevix::jsonrpc::json;
namespace jsonrpc = trevix::jsonrpc;

WebSocketServer::WebSocketServer(trevix::server::server_settings settings) : settings_(std::move(settings)) {}

WebSocketServer::~WebSocketServer()
{
    try {
        stop();
    } catch (...) {
    }
}

bool WebSocketServer::start(uint16_t port)
{
    if (running_)
        return false;
    // The access log names connections only: their opening, closing and failure.
    endpoint_.clear_access_channels(websocketpp::log::alevel::all);
    if (settings_.access_log)
        endpoint_.set_access_channels(websocketpp::log::alevel::connect | websocketpp::log::alevel::disconnect
                                      | websocketpp::log::alevel::fail);
    try {
        endpoint_.init_asio();
        // Replies are small single frames: without no-delay each one waits for the peer's
        // delayed acknowledgement.
        endpoint_.set_socket_init_handler([](connection_hdl, asio::ip::tcp::socket &socket) {
            asio::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        });
        endpoint_.set_validate_handler([this](connection_hdl hdl) { return on_validate(hdl); });
        endpoint_.set_message_handler(
            [this](connection_hdl hdl, endpoint_type::message_ptr message) { on_message(hdl, message); });
        endpoint_.set_open_handler([this](connection_hdl hdl) { on_open(hdl); });
        endpoint_.set_close_handler([this](connection_hdl hdl) { on_close(hdl); });
        endpoint_.set_fail_handler([this](connection_hdl hdl) { on_fail(hdl); });
        asio::ip::tcp::endpoint where(asio::ip::make_address(settings_.address), port);
        // The connections of an OBS that was killed stay in TIME-WAIT on the port for about a
        // minute: without address reuse an OBS started again at once could not listen there.
        // On Linux reuse never lets a second server listen on a port one listens on.
        endpoint_.set_reuse_addr(true);
        endpoint_.listen(where);
        endpoint_.start_accept();
        work_ = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
            endpoint_.get_io_service().get_executor());
        running_ = true;
        thread_finished_ = false;
        thread_ = std::thread(&WebSocketServer::run, this);
        if (settings_.listens_on_all_interfaces())
            plugin_log(LOG_WARNING, "Listening on all interfaces: other machines can control OBS Studio");
        return true;
    } catch (const websocketpp::exception &e) {
        plugin_log(LOG_ERROR, "WebSocket server exception: %s", e.what());
        note_start_failure(port, e.what());
    } catch (const std::exception &e) {
        plugin_log(LOG_ERROR, "Standard exception: %s", e.what());
        note_start_failure(port, e.what());
    } catch (...) {
        plugin_log(LOG_ERROR, "Unknown exception while starting WebSocket server");
        note_start_failure(port, "unknown error");
    }
    running_ = false;
    work_.reset();
    return false;
}

void WebSocketServer::note_start_failure(uint16_t port, std::string reason)
{
    // The library reports a failed bind only as a transport error: binding once more here
    // tells the user what the system said ("Address already in use").
    asio::error_code ec;
    asio::io_context probe_context;
    asio::ip::tcp::acceptor probe(probe_context);
    const auto address = asio::ip::make_address(settings_.address, ec);
    if (!ec) {
        asio::ip::tcp::endpoint where(address, port);
        probe.open(where.protocol(), ec);
        if (!ec)
            probe.bind(where, ec);
        if (ec)
            reason = ec.message();
    }
    keep_start_failure(std::to_string(port), reason);
}

void WebSocketServer::keep_start_failure(const std::string &port, const std::string &reason)
{
    // An IPv6 address is written in brackets before its port.
    const bool ipv6 = settings_.address.find(':') != std::string::npos;
    std::string where = (ipv6 ? "[" + settings_.address + "]" : settings_.address) + ":" + port;
    std::lock_guard<std::mutex> lock(mutex_);
    start_failure_ = where + ": " + reason;
}

bool WebSocketServer::start_on_settings_port()
{
    if (settings_.refused_port.empty())
        return start(settings_.port);
    keep_start_failure(settings_.refused_port, settings_.refused_port_reason);
    return false;
}

std::string WebSocketServer::start_failure()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return start_failure_;
}

void WebSocketServer::run()
{
    try {
        endpoint_.run();
    } catch (const std::exception &e) {
        plugin_log(LOG_ERROR, "WebSocket server thread exception: %s", e.what());
    }
    thread_finished_ = true;
}

void WebSocketServer::guarded_stop_step(const std::function<void()> &step)
{
    // Every step runs even when an earlier one failed: the loop must stop and the thread must
    // be joined before this object can be destroyed.
    try {
        step();
    } catch (const websocketpp::exception &e) {
        plugin_log(LOG_ERROR, "WebSocket exception during stop: %s", e.what());
    } catch (const std::exception &e) {
        plugin_log(LOG_ERROR, "Standard exception during stop: %s", e.what());
    } catch (...) {
        plugin_log(LOG_ERROR, "Unknown exception during stop");
    }
}

void WebSocketServer::stop()
{
    std::future<void> listening_closed;
    if (running_.exchange(false)) {
        // A handler waiting for OBS's UI thread must not hold the server thread: stop itself
        // often runs on that UI thread.
        ui_tasks_.abandon_all();
        // Their waits have just ended: they send their replies while the connections are open.
        join_later_answers();
        guarded_stop_step([this] { close_all_connections(); });
        // The close handshakes run on the server thread, which may still be finishing a
        // handler: stopping the loop before they end would drop the going-away frames and
        // leave the clients' sockets open. Wait for them, within the grace.
        {
            std::unique_lock<std::mutex> lock(mutex_);
            open_changed_.wait_for(lock, close_grace_, [this] { return open_.empty(); });
        }
        // The acceptor belongs to the server thread: closing it from here would race with
        // the accept the thread has pending.
        guarded_stop_step([this, &listening_closed] {
            auto closed = std::make_shared<std::promise<void>>();
            listening_closed = closed->get_future();
            asio::post(endpoint_.get_io_service(), [this, closed] {
                websocketpp::lib::error_code ec;
                endpoint_.stop_listening(ec);
                closed->set_value();
            });
            listening_closed.wait_for(std::chrono::milliseconds(100));
        });
        guarded_stop_step([this] { work_.reset(); });
        guarded_stop_step([this] { endpoint_.stop(); });
    }
    join_later_answers();
    if (thread_.joinable()) {
        if (!join_with_timeout(std::chrono::milliseconds(100), std::chrono::milliseconds(50)))
            plugin_log(LOG_WARNING, "WebSocket server thread did not stop in time, continuing anyway");
        thread_.join();
    }
    // A loop that stopped before it got to close the acceptor leaves that to this thread.
    if (listening_closed.valid() &&
        listening_closed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        websocketpp::lib::error_code ec;
        endpoint_.stop_listening(ec);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    open_.clear();
    clients_.clear();
    ids_.clear();
    handle_ids_.clear();
}

bool WebSocketServer::join_with_timeout(std::chrono::milliseconds limit, std::chrono::milliseconds step)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!thread_finished_) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

uint16_t WebSocketServer::port()
{
    websocketpp::lib::error_code ec;
    auto local = endpoint_.get_local_endpoint(ec);
    return ec ? 0 : local.port();
}

void WebSocketServer::close_all_connections()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto &hdl : open_) {
        try {
            endpoint_.close(hdl, websocketpp::close::status::going_away, "OBS is shutting down");
        } catch (...) {
        }
    }
}

bool WebSocketServer::on_validate(connection_hdl hdl)
{
    auto connection = endpoint_.get_con_from_hdl(hdl);
    std::string origin = connection->get_request_header("Origin");
    if (settings_.origin_allowed(origin))
        return true;
    plugin_log(LOG_WARNING, "Refused a connection from the web page origin %s", origin.c_str());
    connection->set_status(websocketpp::http::status_code::forbidden);
    return false;
}

void WebSocketServer::on_open(connection_hdl hdl)
{
    std::lock_guard<std::mutex> lock(mutex_);
    open_.insert(hdl);
    uint64_t id = next_id_++;
    ids_[id] = hdl;
    handle_ids_[hdl] = id;
    clients_[hdl] = std::make_shared<jsonrpc::client>();
}

void WebSocketServer::on_close(connection_hdl hdl)
{
    forget_connection(hdl);
}

void WebSocketServer::on_fail(connection_hdl hdl)
{
    forget_connection(hdl);
}

void WebSocketServer::forget_connection(connection_hdl hdl)
{
    uint64_t id = 0;
    std::shared_ptr<trevix::events::EventManager> manager;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handle_ids_.find(hdl);
        if (it != handle_ids_.end()) {
            id = it->second;
            ids_.erase(id);
            handle_ids_.erase(it);
        }
        open_.erase(hdl);
        clients_.erase(hdl);
        manager = event_manager_;
    }
    open_changed_.notify_all();
    // The manager's lock comes before ours, so it is called only after ours is released.
    if (id != 0 && manager)
        manager->unsubscribe_all(id);
}

void WebSocketServer::on_message(connection_hdl hdl, endpoint_type::message_ptr message)
{
    try {
        const std::string &text = message->get_payload();
        // Refused before a value exists: building, copying or printing one nested this deep
        // would overflow the stack.
        if (jsonrpc::nests_deeper_than(text, jsonrpc::max_nesting_depth)) {
            endpoint_.send(hdl, jsonrpc::serialize(jsonrpc::too_deep_reply()), websocketpp::frame::opcode::text);
            return;
        }
        json value;
        try {
            value = json::parse(text);
        } catch (const json::exception &) {
            // Not JSON, or a number beyond double range (out_of_range, not parse_error).
            endpoint_.send(hdl, jsonrpc::serialize(jsonrpc::parse_error_reply()), websocketpp::frame::opcode::text);
            return;
        }
        auto reply = handle_request(hdl, std::move(value));
        if (reply)
            endpoint_.send(hdl, jsonrpc::serialize(*reply), websocketpp::frame::opcode::text);
    } catch (const websocketpp::exception &e) {
        plugin_log(LOG_ERROR, "Failed to send response: %s", e.what());
    } catch (const std::exception &e) {
        plugin_log(LOG_ERROR, "Error processing message: %s", e.what());
    }
}

std::optional<json> WebSocketServer::handle_request(connection_hdl hdl, json &&value)
{
    std::shared_ptr<jsonrpc::client> client;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto &record = clients_[hdl];
        if (!record)
            record = std::make_shared<jsonrpc::client>();
        client = record;
    }
    // The reply takes the id; the request takes the message itself, never a copy of it.
    auto response = std::make_shared<jsonrpc::response>(jsonrpc::prepare_reply(value), client.get());
    auto request = std::make_shared<jsonrpc::request>(std::move(value), client.get());
    bool valid = false;
    std::optional<json> reply;
    dispatching_ = {hdl, response.get(), request->has_id(), false};
    try {
        request->validate();
        valid = true;
        std::string method = request->get_method();
        connection_handler by_connection;
        request_handler by_request;
        method_handler by_method;
        bool found_method = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = connections_.find(method); it != connections_.end())
                by_connection = it->second;
            else if (auto it2 = requests_.find(method); it2 != requests_.end())
                by_request = it2->second;
            else if (auto it3 = methods_.find(method); it3 != methods_.end()) {
                by_method = it3->second;
                found_method = true;
            }
        }
        // A deferred response belongs to its own thread from then on: it is not read here.
        if (by_connection) {
            by_connection(hdl, request, response);
            if (!dispatching_.deferred)
                reply = response->to_json();
        } else if (by_request) {
            by_request(request, response);
            if (!dispatching_.deferred)
                reply = response->to_json();
        } else if (found_method) {
            auto answer = by_method(request);
            if (answer)
                reply = answer->to_json();
        } else {
            response->set_error(jsonrpc::codes::method_not_found, "Method not found");
            reply = response->to_json();
        }
    } catch (const jsonrpc::error &e) {
        if (!dispatching_.deferred) {
            response->set_error(e.code(), e.what());
            reply = response->to_json();
        }
    } catch (const std::exception &e) {
        if (!dispatching_.deferred) {
            response->set_error(jsonrpc::codes::internal_error, e.what());
            reply = response->to_json();
        }
    }
    const bool deferred = dispatching_.deferred;
    dispatching_ = {};
    if ((valid && !request->has_id()) || deferred)
        return std::nullopt;
    return reply;
}

void WebSocketServer::answer_later(const response_ptr &response, std::function<void()> work)
{
    if (dispatching_.response != response.get())
        throw std::logic_error("answer_later outside the dispatch of its request");
    dispatching_.deferred = true;
    connection_hdl hdl = dispatching_.hdl;
    const bool has_id = dispatching_.has_id;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> lock(later_mutex_);
    // Threads whose answers went out are collected here and in stop.
    for (auto it = later_answers_.begin(); it != later_answers_.end();) {
        if (*it->finished) {
            it->thread.join();
            it = later_answers_.erase(it);
        } else {
            ++it;
        }
    }
    std::thread thread([this, hdl, has_id, response, work = std::move(work), finished] {
        try {
            work();
        } catch (const jsonrpc::error &e) {
            response->set_error(e.code(), e.what());
        } catch (const std::exception &e) {
            response->set_error(jsonrpc::codes::internal_error, e.what());
        }
        if (has_id) {
            try {
                endpoint_.send(hdl, jsonrpc::serialize(response->to_json()), websocketpp::frame::opcode::text);
            } catch (const websocketpp::exception &e) {
                plugin_log(LOG_ERROR, "Failed to send response: %s", e.what());
            } catch (const std::exception &e) {
                plugin_log(LOG_ERROR, "Error processing message: %s", e.what());
            }
        }
        *finished = true;
    });
    later_answers_.push_back({std::move(thread), finished});
}

void WebSocketServer::join_later_answers()
{
    std::vector<later_answer> answers;
    {
        std::lock_guard<std::mutex> lock(later_mutex_);
        answers.swap(later_answers_);
    }
    for (auto &answer : answers)
        answer.thread.join();
}

void WebSocketServer::register_method(const std::string &name, method_handler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    methods_[name] = std::move(handler);
}

void WebSocketServer::register_request_handler(const std::string &name, request_handler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_[name] = std::move(handler);
}

void WebSocketServer::register_connection_handler(const std::string &name, connection_handler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    connections_[name] = std::move(handler);
}

void WebSocketServer::set_event_manager(std::shared_ptr<trevix::events::EventManager> manager)
{
    std::lock_guard<std::mutex> lock(mutex_);
    event_manager_ = std::move(manager);
}

uint64_t WebSocketServer::get_connection_id(connection_hdl hdl)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = handle_ids_.find(hdl);
    return it == handle_ids_.end() ? 0 : it->second;
}

bool WebSocketServer::send_to_connection(uint64_t id, const std::string &text)
{
    if (!running_)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ids_.find(id);
    if (it == ids_.end())
        return false;
    try {
        endpoint_.send(it->second, text, websocketpp::frame::opcode::text);
    } catch (const websocketpp::exception &) {
        return false;
    }
    return true;
}

size_t WebSocketServer::get_connection_count()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return open_.size();
}
