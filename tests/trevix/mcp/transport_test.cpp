// The MCP transport on a real loopback port: the event stream and its endpoint, the
// protocol exchanges, refused Hosts and Origins, and calls from many clients at once.
#include "mcp/mcphttpserver.h"
#include "mcptestclient.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <atomic>
#include <thread>
#include <vector>

using nlohmann::json;

namespace {

class McpTransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<McpHttpServer>("127.0.0.1", 0, "/sse", "/message");
        server->setLogger([this](const std::string &line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
        server->set_server_info("ExampleServer", "1.0.0");
        server->set_capabilities({{"tools", json::object()}});
        server->register_tool(McpToolBuilder("echo").with_description("echo").with_string_param("text", "what", true).build(),
                              [this](const json &arguments, const std::string &session) {
                                  ++calls;
                                  if (arguments.value("text", std::string()) == "throw")
                                      throw std::runtime_error("it broke");
                                  return json::array(
                                      {{{"type", "text"}, {"text", arguments.value("text", std::string()) + "@" + session}}});
                              });
        server->register_tool(McpToolBuilder("plain").with_description("plain").build(),
                              [](const json &, const std::string &) { return json::array(); });
        ASSERT_TRUE(server->start(false));
        ASSERT_GT(server->port(), 0);
    }

    std::vector<std::string> logLines()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }

    std::unique_ptr<McpHttpServer> server;
    std::atomic<int> calls{0};
    std::mutex logMutex;
    std::vector<std::string> log;
};

} // namespace

TEST_F(McpTransportTest, StreamNamesTheMessageEndpointAndCarriesTheAnswers)
{
    McpTestClient client(server->port());
    const std::string endpoint = client.endpoint();
    ASSERT_EQ(endpoint.rfind("/message?session_id=", 0), 0u) << endpoint;
    EXPECT_EQ(server->sessionCount(), 1u);

    const auto initialize = client.request("initialize", {{"protocolVersion", "2024-11-05"},
                                                          {"capabilities", json::object()},
                                                          {"clientInfo", {{"name", "test"}, {"version", "1"}}}});
    ASSERT_TRUE(initialize);
    EXPECT_EQ(initialize->at("result").at("serverInfo"), json({{"name", "ExampleServer"}, {"version", "1.0.0"}}));
    EXPECT_EQ(initialize->at("result").at("capabilities"), json({{"tools", json::object()}}));
    EXPECT_EQ(initialize->at("result").at("protocolVersion"), "2024-11-05");
    EXPECT_EQ(client.post(json{{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}.dump()), 202);

    const auto list = client.request("tools/list");
    ASSERT_TRUE(list);
    const json tools = list->at("result").at("tools");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools.at(0).at("name"), "echo");
    EXPECT_EQ(tools.at(0).at("inputSchema"),
              json({{"type", "object"},
                    {"properties", {{"text", {{"type", "string"}, {"description", "what"}}}}},
                    {"required", {"text"}}}));
    EXPECT_EQ(tools.at(1).at("inputSchema"),
              json({{"type", "object"}, {"properties", json::object()}, {"required", json::array()}}));

    // The handler gets the arguments and the caller's session id.
    const std::string session = endpoint.substr(std::string("/message?session_id=").size());
    EXPECT_EQ(client.callTool("echo", {{"text", "hi"}}), "hi@" + session);
    EXPECT_TRUE(client.request("ping")->at("result").is_object());
}

TEST_F(McpTransportTest, ErrorsAreJsonRpcErrorsAndAThrowingToolAnIsErrorResult)
{
    McpTestClient client(server->port());
    ASSERT_FALSE(client.endpoint().empty());
    struct Case
    {
        std::string method;
        json params;
        int code;
    };
    const std::vector<Case> cases = {
        {"tools/call", {{"name", "nothing"}, {"arguments", json::object()}}, -32602},
        {"tools/call", {{"arguments", json::object()}}, -32602},
        {"resources/list", nullptr, -32601},
        {"prompts/list", nullptr, -32601},
    };
    for (const Case &c : cases) {
        const auto reply = client.request(c.method, c.params);
        ASSERT_TRUE(reply) << c.method;
        EXPECT_EQ(reply->at("error").at("code"), c.code) << c.method;
    }
    const auto thrown = client.request("tools/call", {{"name", "echo"}, {"arguments", {{"text", "throw"}}}});
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->at("result").at("isError"), true);
    EXPECT_EQ(thrown->at("result").at("content").at(0).at("text"), "it broke");

    // Text that is no JSON, and a session nobody opened.
    httplib::Client raw("127.0.0.1", server->port());
    auto bad = raw.Post(client.endpoint().c_str(), "{nope", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(json::parse(bad->body).at("error").at("code"), -32700);
    auto stranger = raw.Post("/message?session_id=0123", json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}}.dump(),
                             "application/json");
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->status, 404);
}

TEST_F(McpTransportTest, ForeignHostsAndWebOriginsAreRefused)
{
    const std::string port = std::to_string(server->port());
    struct Case
    {
        std::string host;
        std::string origin;
        int status;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1:" + port, "", 200},
        {"localhost:" + port, "", 200},
        {"LOCALHOST:" + port, "", 200},
        {"[::1]:" + port, "", 200},
        {"evil.example:" + port, "", 403},         // DNS rebinding: a web name pointing at 127.0.0.1
        {"localhost", "", 403},                    // no port
        {"localhost:1" + port, "", 403},           // another port
        {"127.0.0.1:" + port, "https://evil.example", 403},
        {"127.0.0.1:" + port, "http://localhost:6274", 403},
    };
    for (const Case &c : cases) {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(2, 0);
        httplib::Headers headers{{"Host", c.host}};
        if (!c.origin.empty())
            headers.emplace("Origin", c.origin);
        // A stream that is let in is left after its first bytes.
        int status = -1;
        bool cors = false;
        auto result = client.Get(
            "/sse", headers,
            [&](const httplib::Response &response) {
                status = response.status;
                cors = response.has_header("Access-Control-Allow-Origin");
                return true;
            },
            [](const char *, size_t) { return false; });
        EXPECT_EQ(status, c.status) << c.host << " " << c.origin;
        EXPECT_FALSE(cors);
    }
    EXPECT_EQ(calls.load(), 0);
}

TEST_F(McpTransportTest, ConcurrentCallsOfManyClientsEachGetTheirOwnAnswers)
{
    constexpr int kClients = 6;
    constexpr int kCallsEach = 15;
    std::vector<std::thread> threads;
    std::atomic<int> right{0};
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            McpTestClient client(server->port());
            const std::string endpoint = client.endpoint();
            const std::string session = endpoint.substr(endpoint.find('=') + 1);
            for (int i = 0; i < kCallsEach; ++i) {
                const std::string text = std::to_string(c) + "-" + std::to_string(i);
                if (client.callTool("echo", {{"text", text}}) == text + "@" + session)
                    ++right;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(right.load(), kClients * kCallsEach);
    EXPECT_EQ(calls.load(), kClients * kCallsEach);
}

TEST_F(McpTransportTest, StopEndsOpenStreams)
{
    McpTestClient client(server->port());
    ASSERT_FALSE(client.endpoint().empty());
    server->stop();
    EXPECT_EQ(client.streamStatus(), 200);
    EXPECT_EQ(server->sessionCount(), 0u);
}

TEST(McpTransport, ATakenPortIsLoggedAndNothingListens)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    McpHttpServer server("127.0.0.1", holder.serverPort());
    std::vector<std::string> lines;
    server.setLogger([&lines](const std::string &line) { lines.push_back(line); });
    EXPECT_FALSE(server.start(false));
    EXPECT_EQ(server.port(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.at(0).find(std::to_string(holder.serverPort())), std::string::npos);
    EXPECT_NE(lines.at(0).find("taken"), std::string::npos);
}
