#pragma once

// The module's JSON-RPC endpoint: a plain WebSocket server on its own thread that keeps a
// numbered record per connection, dispatches every message to the handler registered under its
// method and sends the reply back on the same connection.
#include "jsonrpc/jsonrpc.h"
#include "server/serversettings.h"
#include "server/uitaskbridge.h"

#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace trevix::events {
class EventManager;
}

class WebSocketServer {
public:
    using endpoint_type = websocketpp::server<websocketpp::config::asio>;
    using connection_hdl = websocketpp::connection_hdl;
    using request_ptr = std::shared_ptr<trevix::jsonrpc::request>;
    using response_ptr = std::shared_ptr<trevix::jsonrpc::response>;

    using method_handler = std::function<response_ptr(const request_ptr &)>;
    using request_handler = std::function<void(const request_ptr &, const response_ptr &)>;
    using connection_handler =
        std::function<void(connection_hdl, const request_ptr &, const response_ptr &)>;

    explicit WebSocketServer(trevix::server::server_settings settings = {});
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer &) = delete;
    WebSocketServer &operator=(const WebSocketServer &) = delete;

    bool start(uint16_t port);
    // Starts on the settings' port; a port the settings file gave but that cannot be listened
    // on is not started and its reason kept as the start failure.
    bool start_on_settings_port();
    void stop();
    bool is_running() const { return running_; }
    // Why the last start failed, with the address and port it tried ("" after a good start).
    std::string start_failure();
    // The port actually listened on (useful when started on port 0).
    uint16_t port();

    void register_method(const std::string &name, method_handler handler);
    void register_request_handler(const std::string &name, request_handler handler);
    void register_connection_handler(const std::string &name, connection_handler handler);
    void set_event_manager(std::shared_ptr<trevix::events::EventManager> manager);

    uint64_t get_connection_id(connection_hdl hdl);
    bool send_to_connection(uint64_t id, const std::string &text);
    size_t get_connection_count();

    trevix::server::ui_task_bridge &ui_tasks() { return ui_tasks_; }

    // For a handler whose work waits (an output that takes seconds to start): the handler
    // returns at once and work runs on a thread of its own, filling response; its reply then
    // goes to the request's connection. Other messages are served meanwhile. Only for the
    // request being dispatched; once the server stops, work still runs but its waits end.
    void answer_later(const response_ptr &response, std::function<void()> work);
    // The longest stop lets the close handshakes run before it stops listening; it goes on
    // as soon as every connection has finished closing.
    void set_close_grace(std::chrono::milliseconds grace) { close_grace_ = grace; }

private:
    using hdl_less = std::owner_less<connection_hdl>;

    void run();
    bool on_validate(connection_hdl hdl);
    void on_open(connection_hdl hdl);
    void on_close(connection_hdl hdl);
    void on_fail(connection_hdl hdl);
    void on_message(connection_hdl hdl, endpoint_type::message_ptr message);
    void forget_connection(connection_hdl hdl);
    std::optional<nlohmann::json> handle_request(connection_hdl hdl, nlohmann::json &&value);
    void close_all_connections();
    bool join_with_timeout(std::chrono::milliseconds limit, std::chrono::milliseconds step);
    void guarded_stop_step(const std::function<void()> &step);
    void join_later_answers();
    void note_start_failure(uint16_t port, std::string reason);
    void keep_start_failure(const std::string &port, const std::string &reason);

    // The request being dispatched on the server thread, so answer_later knows where to reply.
    struct dispatch {
        connection_hdl hdl;
        const trevix::jsonrpc::response *response = nullptr;
        bool has_id = false;
        bool deferred = false;
    };
    struct later_answer {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    trevix::server::server_settings settings_;
    endpoint_type endpoint_;
    std::thread thread_;
    std::atomic<bool> thread_finished_{false};
    std::mutex mutex_;
    std::map<connection_hdl, std::shared_ptr<trevix::jsonrpc::client>, hdl_less> clients_;
    std::set<connection_hdl, hdl_less> open_;
    std::condition_variable open_changed_;
    std::atomic<bool> running_{false};
    std::shared_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::unordered_map<uint64_t, connection_hdl> ids_;
    std::map<connection_hdl, uint64_t, hdl_less> handle_ids_;
    uint64_t next_id_ = 1;
    std::map<std::string, method_handler> methods_;
    std::map<std::string, request_handler> requests_;
    std::map<std::string, connection_handler> connections_;
    std::shared_ptr<trevix::events::EventManager> event_manager_;
    trevix::server::ui_task_bridge ui_tasks_;
    std::chrono::milliseconds close_grace_{100};
    dispatch dispatching_;
    std::string start_failure_;
    std::mutex later_mutex_;
    std::vector<later_answer> later_answers_;
};
