/*
 * Runs a websocketpp client on a thread of its own and turns its callbacks into state that a test
 * can wait for. The handlers change that state through change(), which locks the mutex and then
 * wakes the waiters; the blocking calls sleep on the same condition variable until their predicate
 * holds or the deadline passes. A test connects first, then sends and receives, and reads the
 * close code or HTTP status once the matching event has come.
 */
#pragma once

// A real WebSocket client for the tests: its own io thread, blocking calls with deadlines.
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// One object serves one connection: the open, failed and closed flags are set but never cleared,
// so a second connect() would see the first one's result.
class ws_test_client {
public:
    using client_type = websocketpp::client<websocketpp::config::asio_client>;

    ws_test_client()
    {
        client_.clear_access_channels(websocketpp::log::alevel::all);
        client_.clear_error_channels(websocketpp::log::elevel::all);
        client_.init_asio();
        // Keeps run() from returning while there is no connection; otherwise the thread could end
        // before connect() is called.
        client_.start_perpetual();
        // Small frames go out at once instead of being held back to be merged; a socket that
        // refuses the option is still used.
        client_.set_socket_init_handler([](websocketpp::connection_hdl, asio::ip::tcp::socket &socket) {
            asio::error_code ignored;
            socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        });
        client_.set_open_handler([this](websocketpp::connection_hdl) { change([this] { open_ = true; }); });
        client_.set_fail_handler([this](websocketpp::connection_hdl hdl) {
            auto connection = client_.get_con_from_hdl(hdl);
            int status = static_cast<int>(connection->get_response_code());
            change([this, status] {
                failed_ = true;
                http_status_ = status;
            });
        });
        client_.set_close_handler([this](websocketpp::connection_hdl hdl) {
            auto connection = client_.get_con_from_hdl(hdl);
            // The code and reason are the ones the server sent, not those this client closed with.
            int code = connection->get_remote_close_code();
            std::string reason = connection->get_remote_close_reason();
            change([this, code, reason] {
                closed_ = true;
                close_code_ = code;
                close_reason_ = reason;
            });
        });
        client_.set_message_handler([this](websocketpp::connection_hdl, client_type::message_ptr message) {
            std::string payload = message->get_payload();
            bool text = message->get_opcode() == websocketpp::frame::opcode::text;
            change([this, payload, text] {
                messages_.push_back(payload);
                // One binary message makes this false for good.
                all_text_ = all_text_ && text;
            });
        });
        // Started last, so that every handler is in place before the thread can call one.
        thread_ = std::thread([this] { client_.run(); });
    }

    // The order matters: run() is first allowed to end, an open connection gets up to two seconds
    // for its close handshake, then stop() ends the loop even if the server never answered, and
    // only then can join() return.
    ~ws_test_client()
    {
        client_.stop_perpetual();
        if (open_ && !closed_) {
            websocketpp::lib::error_code ec;
            // The overload with an error code does not throw, which would end the program in a
            // destructor.
            client_.close(hdl_, websocketpp::close::status::normal, "", ec);
            wait_for([this] { return closed_; }, std::chrono::seconds(2));
        }
        client_.stop();
        thread_.join();
    }

    // True once the handshake succeeded; false when it failed or the deadline passed.
    bool connect(uint16_t port, const std::string &origin = {},
                 std::chrono::milliseconds deadline = std::chrono::seconds(5))
    {
        websocketpp::lib::error_code ec;
        auto connection = client_.get_connection("ws://127.0.0.1:" + std::to_string(port), ec);
        if (ec)
            return false;
        if (!origin.empty())
            connection->replace_header("Origin", origin);
        hdl_ = connection->get_handle();
        client_.connect(connection);
        // A refused handshake wakes the wait too, so it returns false without using up the
        // deadline.
        return wait_for([this] { return open_ || failed_; }, deadline) && open_;
    }

    void send(const std::string &text, bool binary = false)
    {
        client_.send(hdl_, text, binary ? websocketpp::frame::opcode::binary : websocketpp::frame::opcode::text);
    }

    // Takes the oldest message off the queue. An empty message comes back as an empty string, a
    // time-out as nullopt.
    std::optional<std::string> receive(std::chrono::milliseconds deadline = std::chrono::seconds(5))
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, deadline, [this] { return !messages_.empty(); }))
            return std::nullopt;
        std::string first = messages_.front();
        messages_.pop_front();
        return first;
    }

    // One request and its reply.
    std::optional<std::string> call(const std::string &text, std::chrono::milliseconds deadline = std::chrono::seconds(5))
    {
        // The reply is simply the oldest queued message, so earlier ones must have been received
        // before this call.
        send(text);
        return receive(deadline);
    }

    // Whether any message is waiting or arrives within the grace period.
    bool quiet_for(std::chrono::milliseconds grace)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // True when the whole grace passes with the queue empty; a message already queued gives
        // false at once, and stays queued.
        return !changed_.wait_for(lock, grace, [this] { return !messages_.empty(); });
    }

    bool wait_closed(std::chrono::milliseconds deadline = std::chrono::seconds(5))
    {
        return wait_for([this] { return closed_; }, deadline);
    }

    void close()
    {
        client_.close(hdl_, websocketpp::close::status::normal, "");
        wait_closed();
    }

    int close_code()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return close_code_;
    }
    std::string close_reason()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return close_reason_;
    }
    // Set only by a failed handshake; 0 otherwise.
    int http_status()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return http_status_;
    }
    bool all_text_frames()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_text_;
    }

private:
    template <class F>
    void change(F f)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            f();
        }
        // Notified after the lock is released, so a woken thread need not wait for it again.
        changed_.notify_all();
    }

    // The predicate runs with the mutex held, so it must read the fields directly: a getter such
    // as close_code() would lock the same mutex again.
    template <class P>
    bool wait_for(P predicate, std::chrono::milliseconds deadline)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, deadline, predicate);
    }

    client_type client_;
    websocketpp::connection_hdl hdl_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> messages_;
    bool open_ = false;
    bool failed_ = false;
    bool closed_ = false;
    bool all_text_ = true;
    int close_code_ = 0;
    std::string close_reason_;
    int http_status_ = 0;
};
