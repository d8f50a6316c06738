// Starting, stopping, admitting and refusing connections.
#include "serverfixture.h"

#include "handlers/uitask.h"

#include <future>
#include <iostream>
#include <sstream>

using nlohmann::json;
namespace jsonrpc = trevix::jsonrpc;

namespace {

using Lifecycle = server_fixture;

// Exercises a server from start to stop, with real clients connecting to its port. Origins and the
// taken port decide who gets in, stop must close clients and release waiting handlers, and work
// handed to the UI queue must come back as a reply. Connection counts are polled with eventually,
// because the server may register an opening or a close later than the client sees it.
TEST_F(Lifecycle, AWebPageOriginIsRefusedAndProgramsAreAdmitted)
{
    ws_test_client page;
    EXPECT_FALSE(page.connect(port_, "http://evil.example"));
    EXPECT_EQ(page.http_status(), 403);
    ws_test_client program;
    EXPECT_TRUE(program.connect(port_));
    EXPECT_TRUE(eventually([&] { return server_->get_connection_count() == 1u; }));
}

TEST_F(Lifecycle, AListedOriginIsAdmitted)
{
    server_->stop();
    trevix::server::server_settings settings;
    settings.allowed_origins = {"http://localhost:3000"};
    start_server(settings);
    ws_test_client listed;
    EXPECT_TRUE(listed.connect(port_, "http://localhost:3000"));
    ws_test_client other;
    // Differs from the listed origin only in its port, which is enough to be refused.
    EXPECT_FALSE(other.connect(port_, "http://localhost:3001"));
}

TEST_F(Lifecycle, StartRefusesARunningServerAStoppedOneAndATakenPort)
{
    EXPECT_FALSE(server_->start(0));
    WebSocketServer rival;
    EXPECT_FALSE(rival.start(port_));
    EXPECT_FALSE(rival.is_running());
    server_->stop();
    // A server runs once: after stop it cannot be started again, even on port 0, which lets the
    // system pick a free port.
    EXPECT_FALSE(server_->start(0));
}

TEST_F(Lifecycle, StopClosesClientsWithGoingAway)
{
    auto client = connected_client();
    server_->stop();
    ASSERT_TRUE(client->wait_closed());
    // 1001 is the WebSocket close code for an endpoint that is going away.
    EXPECT_EQ(client->close_code(), 1001);
    EXPECT_EQ(client->close_reason(), "OBS is shutting down");
    EXPECT_TRUE(eventually([&] { return server_->get_connection_count() == 0u; }));
}

TEST_F(Lifecycle, SendToConnectionReachesOpenConnectionsOnly)
{
    auto client = connected_client();
    // Connection numbers start at 1, so this client is 1, while 0 and 2 name nobody.
    EXPECT_TRUE(server_->send_to_connection(1, "hello"));
    EXPECT_EQ(client->receive(), "hello");
    EXPECT_FALSE(server_->send_to_connection(0, "x"));
    EXPECT_FALSE(server_->send_to_connection(2, "x"));
    server_->stop();
    EXPECT_FALSE(server_->send_to_connection(1, "x"));
}

TEST_F(Lifecycle, UiWorkRunsAndItsOutcomeBecomesTheReply)
{
    std::thread ui_thread;
    std::vector<std::function<void()>> queued;
    // Runs each piece of work on a thread of its own, so the handler and its UI work really are on
    // different threads.
    server_->ui_tasks().set_queue([](std::function<void()> work) { std::thread(std::move(work)).detach(); });
    WebSocketServer *server = server_.get();
    server_->register_request_handler("ui.ok", [server](const auto &, const auto &response) {
        trevix::handlers::run_ui_task(server, response, [](jsonrpc::response &out) { out.set_result("ran"); });
    });
    server_->register_request_handler("ui.throws", [server](const auto &, const auto &response) {
        // The exception is thrown in the queued work, yet its code and text must reach the client
        // as if the handler itself had thrown.
        trevix::handlers::run_ui_task(server, response,
                                      [](jsonrpc::response &) { throw jsonrpc::invalid_params_error("Scene not found"); });
    });
    auto client = connected_client();
    EXPECT_EQ(reply_of(client->call(R"({"jsonrpc":"2.0","method":"ui.ok","id":1})"))["result"], "ran");
    json failed = reply_of(client->call(R"({"jsonrpc":"2.0","method":"ui.throws","id":2})"));
    EXPECT_EQ(failed["error"]["code"], -32602);
    EXPECT_EQ(failed["error"]["message"], "Scene not found");
}

TEST_F(Lifecycle, StopAbandonsAHandlerWaitingForAUiThreadThatNeverRunsIt)
{
    // The UI thread is the one calling stop, so the queued work cannot run before stop returns.
    std::promise<void> queued;
    // Drops the work and only signals that it was queued. A promise can be set once, so this test
    // may send just one UI request.
    server_->ui_tasks().set_queue([&queued](std::function<void()>) { queued.set_value(); });
    WebSocketServer *server = server_.get();
    server_->register_request_handler("ui.blocked", [server](const auto &, const auto &response) {
        trevix::handlers::run_ui_task(server, response, [](jsonrpc::response &out) { out.set_result("late"); });
    });
    auto client = connected_client();
    client->send(R"({"jsonrpc":"2.0","method":"ui.blocked","id":1})");
    // Makes sure the handler has already queued its work when stop is called.
    queued.get_future().wait();
    server_->stop();
    EXPECT_FALSE(server_->is_running());
    ASSERT_TRUE(client->wait_closed());
    EXPECT_EQ(client->close_code(), 1001);
    // Destroys the server while the promise still exists, because the queue function holds a
    // reference to it.
    server_.reset();
}

}

// With the access log on, connections are logged and message frames are not.
TEST(AccessLog, NamesConnectionsAndNeverFrames)
{
    std::stringstream captured;
    // Redirected before the server is built, and restored only after the inner block has destroyed
    // it, so its whole output is captured.
    std::streambuf *original = std::cout.rdbuf(captured.rdbuf());
    {
        trevix::server::server_settings settings;
        settings.access_log = true;
        WebSocketServer server(settings);
        server.set_close_grace(std::chrono::milliseconds(20));
        ASSERT_TRUE(server.start(0));
        ws_test_client client;
        ASSERT_TRUE(client.connect(server.port()));
        // No handler has this name, but the error reply is enough: the name has now travelled in a
        // frame and would show up if frames were logged.
        ASSERT_TRUE(client.call(R"({"jsonrpc":"2.0","method":"secret.frame","id":1})"));
        client.close();
        // Lets the server handle the client's own close before stop, so that the disconnect is
        // logged.
        EXPECT_TRUE(eventually([&] { return server.get_connection_count() == 0u; }));
        server.stop();
    }
    std::cout.rdbuf(original);
    const std::string log = captured.str();
    EXPECT_NE(log.find("[connect]"), std::string::npos) << log;
    EXPECT_NE(log.find("[disconnect]"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret.frame"), std::string::npos) << log;
    EXPECT_EQ(log.find("[frame_header]"), std::string::npos) << log;
}
