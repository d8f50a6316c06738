// Request validation, parameter access and the reply's result/error switch.
#include "jsonrpc/jsonrpc.h"

#include <gtest/gtest.h>

using nlohmann::json;
namespace jsonrpc = trevix::jsonrpc;

namespace {

// Checks requests and replies as plain objects, with no server and a null second constructor
// argument. This helper builds a request from a JSON value, runs validate() and returns the text
// of the error it throws, or an empty string when the request is accepted. It also asserts code
// -32600, so the cases that use it compare only the text.
std::string validation_error(const json &message)
{
    try {
        jsonrpc::request(message, nullptr).validate();
    } catch (const jsonrpc::invalid_request_error &e) {
        EXPECT_EQ(e.code(), -32600);
        return e.what();
    }
    return "";
}

TEST(Request, ValidationChecksVersionBeforeMethod)
{
    const std::string version = "Missing or invalid 'jsonrpc' field. Must be '2.0'";
    const std::string method = "Missing or invalid 'method' field";
    EXPECT_EQ(validation_error(json::array()), version);
    EXPECT_EQ(validation_error(json{{"method", "x"}}), version);
    EXPECT_EQ(validation_error(json{{"jsonrpc", 2.0}, {"method", "x"}}), version);
    // Both fields are wrong here, and the version message must win. The trailing space shows that
    // the version is compared exactly.
    EXPECT_EQ(validation_error(json{{"jsonrpc", "2.0 "}, {"method", 1}}), version);
    EXPECT_EQ(validation_error(json{{"jsonrpc", "2.0"}}), method);
    EXPECT_EQ(validation_error(json{{"jsonrpc", "2.0"}, {"method", nullptr}}), method);
    // The number 3 as params still passes, because validate() looks only at the version and the
    // method.
    EXPECT_EQ(validation_error(json{{"jsonrpc", "2.0"}, {"method", "x"}, {"params", 3}}), "");
}

TEST(Request, ParamsArePresentEvenWhenNull)
{
    // Starts as 5 so that the null check proves get_params wrote the value.
    json out = 5;
    EXPECT_TRUE(jsonrpc::request(json{{"params", nullptr}}, nullptr).get_params(out));
    EXPECT_TRUE(out.is_null());
    EXPECT_FALSE(jsonrpc::request(json{{"method", "x"}}, nullptr).get_params(out));
    EXPECT_TRUE(out.is_null());
    EXPECT_FALSE(jsonrpc::request(json::array({1}), nullptr).get_params(out));
    EXPECT_EQ(jsonrpc::request(json{{"method", 3}}, nullptr).get_method(), "");
}

TEST(Response, ResultAndErrorReplaceEachOther)
{
    jsonrpc::response reply(jsonrpc::prepare_reply(json{{"id", "a"}}), nullptr);
    // A reply with neither result nor error is not valid yet.
    EXPECT_THROW(reply.validate(), jsonrpc::invalid_request_error);
    reply.set_result(1);
    reply.set_error(-32603, "boom");
    EXPECT_EQ(jsonrpc::serialize(reply.to_json()), R"({"error":{"code":-32603,"message":"boom"},"id":"a","jsonrpc":"2.0"})");
    reply.set_result({{"ok", true}});
    EXPECT_EQ(jsonrpc::serialize(reply.to_json()), R"({"id":"a","jsonrpc":"2.0","result":{"ok":true}})");
    EXPECT_NO_THROW(reply.validate());
}

TEST(Response, ARequestWithoutIdGetsANullId)
{
    EXPECT_EQ(jsonrpc::prepare_reply(json{{"method", "x"}}), (json{{"id", nullptr}, {"jsonrpc", "2.0"}}));
    EXPECT_EQ(jsonrpc::serialize(jsonrpc::parse_error_reply()),
              R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})");
}

TEST(Serialize, NonFiniteNumbersBecomeNullAndBadBytesAreReplaced)
{
    json value{{"inf", std::numeric_limits<double>::infinity()}, {"name", std::string("a\x80z")}};
    // The lone byte 0x80 comes back as U+FFFD, encoded EF BF BD.
    EXPECT_EQ(jsonrpc::serialize(value), "{\"inf\":null,\"name\":\"a\xEF\xBF\xBDz\"}");
}

}
