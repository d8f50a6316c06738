#pragma once

// A started server on a free loopback port with a few handlers of the tests' own.
#include "server/websocketserver.h"
#include "wstestclient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

// The server records a connection on its own thread, after the client's hand-shake has
// returned: counts are checked once they have settled, within a few seconds.
template <typename Condition>
inline bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class server_fixture : public ::testing::Test {
protected:
    void SetUp() override { start_server({}); }

    void start_server(trevix::server::server_settings settings)
    {
        settings.access_log = false;
        server_ = std::make_unique<WebSocketServer>(settings);
        // Stop waits for the close handshakes themselves; the grace only bounds a client that
        // never answers, so a busy machine never cuts one short.
        server_->set_close_grace(std::chrono::seconds(10));
        ASSERT_TRUE(server_->start(0));
        port_ = server_->port();
        ASSERT_NE(port_, 0);
    }

    std::unique_ptr<ws_test_client> connected_client()
    {
        size_t before = server_->get_connection_count();
        auto client = std::make_unique<ws_test_client>();
        EXPECT_TRUE(client->connect(port_));
        // The client may see the handshake's answer before the server has recorded the
        // connection; tests that act on it from the server side need the record.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server_->get_connection_count() <= before && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return client;
    }

    static nlohmann::json reply_of(const std::optional<std::string> &text)
    {
        EXPECT_TRUE(text.has_value());
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }

    std::unique_ptr<WebSocketServer> server_;
    uint16_t port_ = 0;
};
