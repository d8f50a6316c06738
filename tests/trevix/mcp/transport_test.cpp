// The MCP transport on a real loopback port: the event stream and its endpoint, the
// protocol exchanges, refused Hosts and Origins, and calls from many clients at once.
#include "mcp/mcphttpserver.h"
#include "mcpserverfixture.h"
#include "mcptestclient.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <atomic>
#include <thread>
#include <vector>

using nlohmann::json;

namespace {

using McpTransportTest = McpServerFixture;

} // namespace

TEST_F(McpTransportTest, StreamNamesTheMessageEndpointAndCarriesTheAnswers)
{
    McpTestClient client(server->port());
    const std::string endpoint = client.endpoint();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It is fatal because the session id is later cut out by the length of this same prefix.
    ASSERT_EQ(endpoint.rfind("/message?session_id=", 0), 0u) << endpoint;
    EXPECT_EQ(server->sessionCount(), 1u);

    const auto initialize = client.request("initialize", {{"protocolVersion", "2024-11-05"},
                                                          {"capabilities", json::object()},
                                                          {"clientInfo", {{"name", "test"}, {"version", "1"}}}});
    ASSERT_TRUE(initialize);
    EXPECT_EQ(initialize->at("result").at("serverInfo"), json({{"name", "ExampleServer"}, {"version", "1.0.0"}}));
    EXPECT_EQ(initialize->at("result").at("capabilities"), json({{"tools", json::object()}}));
    EXPECT_EQ(initialize->at("result").at("protocolVersion"), "2024-11-05");
    // A notification carries no id, so there is nothing to answer and the post is only
    // acknowledged with 202.
    EXPECT_EQ(client.post(json{{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}.dump()), 202);

    const auto list = client.request("tools/list");
    ASSERT_TRUE(list);
    const json tools = list->at("result").at("tools");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools.at(0).at("name"), "echo");
    // The brace lists turn into JSON by shape: a list made up of pairs that start with a string
    // becomes an object, while {"text"} becomes an array of one element. Key order does not matter
    // in the comparison.
    EXPECT_EQ(tools.at(0).at("inputSchema"),
              json({{"type", "object"},
                    {"properties", {{"text", {{"type", "string"}, {"description", "what"}}}}},
                    {"required", {"text"}}}));
    // A tool without parameters still lists empty "properties" and "required". They are spelled
    // out as object() and array() because bare braces would become null.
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
    // A tool name that is unknown and one that is left out both count as invalid params (-32602),
    // while a method the server does not offer is -32601.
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
    // The call itself is valid, so the exception comes back inside "result", flagged by isError
    // and with its text as content, and not as a JSON-RPC error.
    const auto thrown = client.request("tools/call", {{"name", "echo"}, {"arguments", {{"text", "throw"}}}});
    ASSERT_TRUE(thrown);
    EXPECT_EQ(thrown->at("result").at("isError"), true);
    EXPECT_EQ(thrown->at("result").at("content").at(0).at("text"), "it broke");

    // Text that is no JSON, and a session nobody opened.
    httplib::Client raw("127.0.0.1", server->port());
    // The endpoint belongs to an open session, so only the body can be the reason for the refusal.
    auto bad = raw.Post(client.endpoint().c_str(), "{nope", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(json::parse(bad->body).at("error").at("code"), -32700);
    // Here the message is well formed and only the session id is unknown, which separates this 404
    // from the 400 above.
    auto stranger = raw.Post("/message?session_id=0123", json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}}.dump(),
                             "application/json");
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->status, 404);
}

TEST_F(McpTransportTest, ForeignHostsAndWebOriginsAreRefused)
{
    // The accepted Host values contain the port the server really listens on, so the table has to
    // be built at run time. For port 40000 the "another port" case becomes localhost:140000.
    const std::string port = std::to_string(server->port());
    struct Case
    {
        // An empty origin means that no Origin header is sent at all.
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
        // An admitted event stream does not end by itself, so the content receiver returns false
        // to cancel it. That turns the result into an error even for a 200, so status and headers
        // are taken in the response handler. The status stays -1 if no response arrives.
        auto result = client.Get(
            "/sse", headers,
            [&](const httplib::Response &response) {
                status = response.status;
                cors = response.has_header("Access-Control-Allow-Origin");
                return true;
            },
            [](const char *, size_t) { return false; });
        EXPECT_EQ(status, c.status) << c.host << " " << c.origin;
        // Checked for admitted requests too: without this header a browser keeps the reply from a
        // page of another origin.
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
        // The loop variable is copied because it changes while the thread runs. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            McpTestClient client(server->port());
            const std::string endpoint = client.endpoint();
            // With "/message?session_id=ab" this gives "ab". For an empty endpoint, npos + 1 wraps
            // to 0 and the session is simply empty.
            const std::string session = endpoint.substr(endpoint.find('=') + 1);
            for (int i = 0; i < kCallsEach; ++i) {
                // The text is unique to client and call, such as "2-7", so an answer that went to
                // the wrong one cannot match.
                const std::string text = std::to_string(c) + "-" + std::to_string(i);
                if (client.callTool("echo", {{"text", text}}) == text + "@" + session)
                    ++right;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // 6 clients with 15 calls make 90. This count catches lost or swapped answers, the next one
    // calls that ran more or less than once.
    EXPECT_EQ(right.load(), kClients * kCallsEach);
    EXPECT_EQ(calls.load(), kClients * kCallsEach);
}

TEST_F(McpTransportTest, StopEndsOpenStreams)
{
    McpTestClient client(server->port());
    // Having the endpoint proves that a stream is open before the server is stopped.
    ASSERT_FALSE(client.endpoint().empty());
    server->stop();
    EXPECT_EQ(client.streamStatus(), 200);
    EXPECT_EQ(server->sessionCount(), 0u);
}

TEST(McpTransport, ATakenPortIsLoggedAndNothingListens)
{
    QTcpServer holder;
    // Port 0 lets the system choose a free port, and the holder keeps it until the test ends, so
    // the server cannot bind it.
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

TEST_F(McpTransportTest, StreamableHttpAnswersInTheResponseWithinItsSession)
{
    httplib::Client client("127.0.0.1", server->port());
    // An empty session leaves the header out, as initialize needs and as the missing-session case
    // below relies on.
    const auto post = [&client](const json &message, const std::string &session) {
        httplib::Headers headers{{"Accept", "application/json, text/event-stream"}};
        if (!session.empty())
            headers.emplace("Mcp-Session-Id", session);
        return client.Post("/mcp", headers, message.dump(), "application/json");
    };
    const auto initialize = post({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                                  {"params", {{"protocolVersion", "2025-03-26"}}}}, "");
    ASSERT_TRUE(initialize);
    EXPECT_EQ(initialize->status, 200);
    const std::string session = initialize->get_header_value("Mcp-Session-Id");
    // Fatal, since the later posts identify themselves with this id.
    ASSERT_EQ(session.size(), 32u);
    EXPECT_EQ(json::parse(initialize->body).at("result").at("serverInfo").at("name"), "ExampleServer");

    const auto notified = post({{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}, session);
    ASSERT_TRUE(notified);
    EXPECT_EQ(notified->status, 202);
    const auto called = post({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "tools/call"},
                              {"params", {{"name", "echo"}, {"arguments", {{"text", "hi"}}}}}}, session);
    ASSERT_TRUE(called);
    EXPECT_EQ(called->status, 200);
    EXPECT_EQ(json::parse(called->body).at("result").at("content").at(0).at("text"), "hi@" + session);
    // Two requests in one post come back as one array with two answers.
    const auto batch = post(json::array({{{"jsonrpc", "2.0"}, {"id", 3}, {"method", "ping"}},
                                         {{"jsonrpc", "2.0"}, {"id", 4}, {"method", "tools/list"}}}),
                            session);
    ASSERT_TRUE(batch);
    EXPECT_EQ(json::parse(batch->body).size(), 2u);

    struct Case
    {
        std::string session;
        int status;
    };
    // No session header is a bad request (400), an id that names no session is not found (404).
    for (const Case &c : {Case{"", 400}, Case{"0123", 404}}) {
        const auto refused = post({{"jsonrpc", "2.0"}, {"id", 5}, {"method", "ping"}}, c.session);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, c.status) << c.session;
    }
    // The Host and Origin checks of the event stream hold here too.
    const auto page = client.Post("/mcp", {{"Origin", "https://evil.example"}}, "{}", "application/json");
    // This post lacks a session too, so getting 403 and not 400 shows that the Origin is checked
    // first.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403);
    const auto rebound = client.Post("/mcp", {{"Host", "evil.example:" + std::to_string(server->port())}}, "{}",
                                     "application/json");
    ASSERT_TRUE(rebound);
    EXPECT_EQ(rebound->status, 403);

    const auto stream = client.Get("/mcp");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->status, 405);
    const auto ended = client.Delete("/mcp", {{"Mcp-Session-Id", session}});
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 200);
    // The id that worked above is now refused like one that was never issued.
    const auto after = post({{"jsonrpc", "2.0"}, {"id", 6}, {"method", "ping"}}, session);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 404);
    // Only the single echo call reached a tool; pings, the listing and the refused posts do not
    // count.
    EXPECT_EQ(calls.load(), 1);
}
