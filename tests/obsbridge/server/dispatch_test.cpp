// The server against real WebSocket clients: replies, errors, notifications and frames.
#include "serverfixture.h"

#include "handlers/system.h"

using nlohmann::json;
namespace jsonrpc = trevix::jsonrpc;

namespace {

// Sends JSON-RPC text through a running server and compares what comes back over the WebSocket.
// Before each test the fixture registers small handlers: one echoes its params, two throw, one
// leaves its reply untouched, one counts its runs and one reports the caller's connection number.
// Tests add handlers of their own where they need them, then pair client->call with reply_of to
// get a reply as JSON. Handlers share the fixture's server_, and a connection keeps its number and
// its client state from one request to the next.
class Dispatch : public server_fixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use server_.
        server_fixture::SetUp();
        trevix::handlers::system::instance()->register_methods(server_.get());
        server_->register_request_handler("echo", [](const auto &request, const auto &response) {
            json params;
            request->get_params(params);
            response->set_result(params);
        });
        server_->register_request_handler("fail.params", [](const auto &, const auto &) {
            throw jsonrpc::invalid_params_error("Missing parameters");
        });
        server_->register_request_handler("fail.internal", [](const auto &, const auto &response) {
            // Sets a result before throwing, so the error test can show that the half-made result
            // is dropped from the reply.
            response->set_result(true);
            throw std::runtime_error("disk on fire");
        });
        server_->register_request_handler("silent", [](const auto &, const auto &) {});
        server_->register_request_handler("count", [this](const auto &, const auto &) { ++counted_; });
        server_->register_connection_handler("whoami", [this](auto hdl, const auto &, const auto &response) {
            response->set_result(server_->get_connection_id(hdl));
        });
    }

    // Atomic because the handler may increment it on a thread other than the one that runs the
    // test body.
    std::atomic<int> counted_{0};
};

TEST_F(Dispatch, ReplyCarriesTheRequestIdUnchanged)
{
    auto client = connected_client();
    // An id may be any JSON value here, not just a number or string. The last one is 2^64 - 1,
    // which neither a signed 64-bit integer nor a double can hold exactly.
    const std::vector<json> ids = {7, -3, "abc", nullptr, 1.5, json{{"a", 1}}, json::array({1, 2}),
                                   18446744073709551615ull};
    for (const json &id : ids) {
        json reply = reply_of(client->call(json{{"jsonrpc", "2.0"}, {"method", "echo"}, {"id", id}}.dump()));
        EXPECT_EQ(reply["id"], id) << id.dump();
        // The JSON library compares numbers by value across types, so 7 and 7.0 would count as
        // equal above. This catches an id that changed between integer and floating point.
        EXPECT_EQ(reply["id"].is_number_float(), id.is_number_float()) << id.dump();
    }
}

TEST_F(Dispatch, ErrorsCarryCodeMessageAndId)
{
    struct error_case {
        std::string request;
        int64_t code;
        std::string message;
        json id;
    };
    // Text that does not parse has no id to give back, so its reply carries null, and so does the
    // array, which has no id field. An object's id is returned even when the request is invalid.
    // The row with method 5 and no id is still answered, unlike the well-formed notifications in
    // the next test. Comments and trailing text count as parse errors, and method names are
    // case-sensitive.
    const std::vector<error_case> cases = {
        {"{", -32700, "Parse error", nullptr},
        {"", -32700, "Parse error", nullptr},
        {"/* c */ {\"jsonrpc\":\"2.0\",\"method\":\"echo\",\"id\":1}", -32700, "Parse error", nullptr},
        {"{\"jsonrpc\":\"2.0\",\"method\":\"echo\",\"id\":1} x", -32700, "Parse error", nullptr},
        {R"([{"jsonrpc":"2.0","method":"echo","id":1}])", -32600,
         "Missing or invalid 'jsonrpc' field. Must be '2.0'", nullptr},
        {R"({"jsonrpc":2.0,"method":"echo","id":1})", -32600, "Missing or invalid 'jsonrpc' field. Must be '2.0'", 1},
        {R"({"jsonrpc":"1.0","method":"echo","id":2})", -32600, "Missing or invalid 'jsonrpc' field. Must be '2.0'", 2},
        {R"({"jsonrpc":"2.0","method":5,"id":3})", -32600, "Missing or invalid 'method' field", 3},
        {R"({"jsonrpc":"2.0","method":5})", -32600, "Missing or invalid 'method' field", nullptr},
        {R"({"jsonrpc":"2.0","method":"nope","id":4})", -32601, "Method not found", 4},
        {R"({"jsonrpc":"2.0","method":"Echo","id":5})", -32601, "Method not found", 5},
        {R"({"jsonrpc":"2.0","method":"fail.params","id":6})", -32602, "Missing parameters", 6},
        {R"({"jsonrpc":"2.0","method":"fail.internal","id":7})", -32603, "disk on fire", 7},
    };
    auto client = connected_client();
    for (const auto &c : cases) {
        json reply = reply_of(client->call(c.request));
        EXPECT_EQ(reply["error"]["code"], c.code) << c.request;
        EXPECT_EQ(reply["error"]["message"], c.message) << c.request;
        EXPECT_EQ(reply["id"], c.id) << c.request;
        EXPECT_FALSE(reply.contains("result")) << c.request;
    }
}

TEST_F(Dispatch, NotificationsRunButGetNoReply)
{
    auto client = connected_client();
    client->send(R"({"jsonrpc":"2.0","method":"count"})");
    // An unknown method and a throwing handler stay silent too: without an id, even an error is
    // not reported.
    client->send(R"({"jsonrpc":"2.0","method":"nope"})");
    client->send(R"({"jsonrpc":"2.0","method":"fail.internal"})");
    client->send(R"({"jsonrpc":"2.0","method":"ping"})");
    // Replies come in request order, so the first reply must be the one to the last request.
    json reply = reply_of(client->call(R"({"jsonrpc":"2.0","method":"ping","id":"last"})"));
    EXPECT_EQ(reply["id"], "last");
    EXPECT_EQ(reply["result"], "pong");
    // The count request was sent before the answered one, so its handler has already run by now.
    EXPECT_EQ(counted_, 1);
    // Catches a stray reply that arrives after the expected one.
    EXPECT_TRUE(client->quiet_for(std::chrono::milliseconds(100)));
}

TEST_F(Dispatch, RepliesAreCompactWithSortedKeysAndRawUtf8)
{
    auto client = connected_client();
    // The keys are out of order at every level and the array holds a space, so an echo of the raw
    // text could not pass.
    auto reply = client->call(R"({"params":{"z":"é","b":[1, 2],"a":{"y":1,"x":2}},"method":"echo","id":1,"jsonrpc":"2.0"})");
    // Stops the test here when no reply came, since the next line dereferences it.
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, R"({"id":1,"jsonrpc":"2.0","result":{"a":{"x":2,"y":1},"b":[1,2],"z":"é"}})");
    // A handler that sets nothing still gets a reply sent, with neither result nor error.
    EXPECT_EQ(*client->call(R"({"jsonrpc":"2.0","method":"silent","id":2})"), R"({"id":2,"jsonrpc":"2.0"})");
}

TEST_F(Dispatch, InvalidUtf8InAReplyIsReplacedSoTheReplyStillGoesOut)
{
    // The bytes FF and FE never occur in valid UTF-8. Each is replaced by its own U+FFFD, so two
    // bad bytes give two replacement characters.
    server_->register_request_handler("broken.name", [](const auto &, const auto &response) {
        response->set_result(json{{"name", std::string("Cam\xff\xfe")}});
    });
    auto client = connected_client();
    json reply = reply_of(client->call(R"({"jsonrpc":"2.0","method":"broken.name","id":1})"));
    EXPECT_EQ(reply["result"]["name"], "Cam\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(Dispatch, ABinaryFrameIsAnsweredWithATextFrame)
{
    auto client = connected_client();
    client->send(R"({"jsonrpc":"2.0","method":"ping","id":9})", true);
    json reply = reply_of(client->receive());
    EXPECT_EQ(reply["result"], "pong");
    EXPECT_TRUE(client->all_text_frames());
}

TEST_F(Dispatch, AParseErrorKeepsTheConnectionOpen)
{
    auto client = connected_client();
    EXPECT_EQ(reply_of(client->call("not json"))["error"]["code"], -32700);
    EXPECT_EQ(reply_of(client->call(R"({"jsonrpc":"2.0","method":"ping","id":1})"))["result"], "pong");
}

TEST_F(Dispatch, ConnectionsAreNumberedInOpeningOrderAndNeverReused)
{
    auto first = connected_client();
    auto second = connected_client();
    EXPECT_EQ(reply_of(first->call(R"({"jsonrpc":"2.0","method":"whoami","id":0})"))["result"], 1);
    EXPECT_EQ(reply_of(second->call(R"({"jsonrpc":"2.0","method":"whoami","id":0})"))["result"], 2);
    first->close();
    first = connected_client();
    // Number 1 was freed by the close, yet the new connection gets 3.
    EXPECT_EQ(reply_of(first->call(R"({"jsonrpc":"2.0","method":"whoami","id":0})"))["result"], 3);
    // The server may notice the close later than the client does, so the count is polled: three
    // opened less one closed leaves two.
    EXPECT_TRUE(eventually([&] { return server_->get_connection_count() == 2u; }));
}

TEST_F(Dispatch, TablesAreSearchedConnectionThenRequestThenMethod)
{
    // The same name goes into one table after another, from the last searched to the first, so
    // each later registration must hide the earlier ones. A handler in this table builds and
    // returns its own reply, while the other two fill in one they are given.
    server_->register_method("both", [](const auto &request) {
        auto response = std::make_shared<jsonrpc::response>(jsonrpc::prepare_reply(request->to_json()), nullptr);
        response->set_result("method table");
        return response;
    });
    server_->register_request_handler("both", [](const auto &, const auto &response) { response->set_result("request table"); });
    auto client = connected_client();
    EXPECT_EQ(reply_of(client->call(R"({"jsonrpc":"2.0","method":"both","id":1})"))["result"], "request table");
    // Added while the client is connected, and it must apply to that client's next request.
    server_->register_connection_handler("both", [](auto, const auto &, const auto &response) {
        response->set_result("connection table");
    });
    EXPECT_EQ(reply_of(client->call(R"({"jsonrpc":"2.0","method":"both","id":1})"))["result"], "connection table");
}

TEST_F(Dispatch, VersionReportsThePluginAndRemembersTheClientVersion)
{
    std::string seen;
    server_->register_request_handler("client.version", [&](const auto &request, const auto &response) {
        // Reads the version stored with the connection by an earlier "version" request.
        seen = request->get_client()->version;
        response->set_result(seen);
    });
    auto client = connected_client();
    // A numeric version is answered normally but not remembered, so client.version gives an empty
    // string below. The string "3.1" sent later is kept.
    json reply = reply_of(client->call(R"({"jsonrpc":"2.0","method":"version","params":{"version":2},"id":1})"));
    EXPECT_EQ(reply["result"]["version"], "1.0.0");
    EXPECT_EQ(reply["result"]["semver"], json::array({1, 0, 0}));
    EXPECT_TRUE(reply["result"]["obsver"].is_number_unsigned());
    EXPECT_TRUE(reply["result"]["obsverstr"].is_string());
    EXPECT_EQ(reply_of(client->call(R"({"jsonrpc":"2.0","method":"client.version","id":2})"))["result"], "");
    client->call(R"({"jsonrpc":"2.0","method":"version","params":{"version":"3.1"},"id":3})");
    EXPECT_EQ(reply_of(client->call(R"({"jsonrpc":"2.0","method":"client.version","id":4})"))["result"], "3.1");
}

}

// Hostile messages: each gets its JSON-RPC error, the connection stays open and the next
// request is answered.
TEST_F(Dispatch, MalformedMessagesGetTheirErrorAndTheConnectionStaysOpen)
{
    server_->register_request_handler("typed", [](const auto &request, const auto &response) {
        json params;
        request->get_params(params);
        // Both failures come from this line: at() throws when "count" is missing, and get<int>()
        // throws when it is a string.
        response->set_result(params.at("count").template get<int>() + 1);
    });
    const std::string deep_arrays = std::string(100000, '[') + std::string(100000, ']');
    // Here the nesting sits in the id, the very value an error reply would normally copy back.
    const std::string deep_id = R"({"jsonrpc":"2.0","method":"echo","id":)" + std::string(100000, '[')
                                + std::string(100000, ']') + "}";
    struct hostile_case {
        std::string request;
        int64_t code;
    };
    // 1e999 is beyond the range of a double, so the number itself is a parse error. The 65 open
    // braces are never closed and would be a parse error as well, but the expected -32600 shows
    // that depth is judged first.
    const std::vector<hostile_case> cases = {
        {R"({"jsonrpc":"2.0","method":"echo","id":1,"params":{"volume":1e999}})", -32700},
        {R"({"jsonrpc":"2.0","method":"echo","id":1,"params":{"volume":-1e999}})", -32700},
        // A handler that meets a wrong type throws like any other handler failure.
        {R"({"jsonrpc":"2.0","method":"typed","id":1,"params":{"count":"three"}})", -32603},
        {R"({"jsonrpc":"2.0","method":"typed","id":1,"params":{}})", -32603},
        {deep_arrays, -32600},
        {deep_id, -32600},
        {std::string(65, '{'), -32600},
    };
    auto client = connected_client();
    for (const auto &c : cases) {
        json reply = reply_of(client->call(c.request));
        // Cuts the text in a failure message, as two of the requests run to more than 200,000
        // characters.
        EXPECT_EQ(reply["error"]["code"], c.code) << c.request.substr(0, 80);
        EXPECT_EQ(reply_of(client->call(R"({"jsonrpc":"2.0","method":"ping","id":"after"})"))["result"], "pong")
            << c.request.substr(0, 80);
    }
    // Still the one connection, so no case made the server drop it.
    EXPECT_EQ(server_->get_connection_count(), 1u);
}

TEST_F(Dispatch, NestingUpToTheLimitIsServedAndBracketsInsideStringsDoNotCount)
{
    auto client = connected_client();
    // The message object itself and "params" are two levels.
    const size_t inner = jsonrpc::max_nesting_depth - 2;
    // The brackets bring the total to exactly the limit: with a limit of 10, eight arrays inside
    // the two objects make 10 levels.
    const std::string params = std::string(inner, '[') + std::string(inner, ']');
    json reply = reply_of(client->call(R"({"jsonrpc":"2.0","method":"echo","id":1,"params":)" + params + "}"));
    EXPECT_EQ(reply["result"].dump(), params);
    const std::string brackets(1000, '[');
    // The string value begins with an escaped quote. A depth scan that took it for the end of the
    // string would count the 1000 brackets after it as nesting and refuse the request.
    reply = reply_of(client->call(R"({"jsonrpc":"2.0","method":"echo","id":2,"params":{"t":"\")" + brackets + "\"}}"));
    EXPECT_EQ(reply["result"]["t"], "\"" + brackets);
}
