#include "jsonrpc.h"

namespace trevix::jsonrpc {

namespace {
const char *const bad_jsonrpc_field = "Missing or invalid 'jsonrpc' field. Must be '2.0'";

bool is_version_two(const json &message)
{
    if (!message.is_object())
        return false;
    auto it = message.find("jsonrpc");
    return it != message.end() && it->is_string() && it->get_ref<const std::string &>() == "2.0";
}
}

jsonrpc::jsonrpc(json message, client *owner) : message_(std::move(message)), client_(owner) {}

jsonrpc::~jsonrpc() = default;

request::request(json message, client *owner) : jsonrpc(std::move(message), owner) {}

void request::validate() const
{
    if (!is_version_two(message_))
        throw invalid_request_error(bad_jsonrpc_field);
    auto it = message_.find("method");
    if (it == message_.end() || !it->is_string())
        throw invalid_request_error("Missing or invalid 'method' field");
}

std::string request::get_method() const
{
    if (!message_.is_object())
        return {};
    auto it = message_.find("method");
    return it != message_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool request::get_params(json &out) const
{
    if (message_.is_object()) {
        auto it = message_.find("params");
        if (it != message_.end()) {
            out = *it;
            return true;
        }
    }
    out = nullptr;
    return false;
}

bool request::has_id() const
{
    return message_.is_object() && message_.contains("id");
}

response::response(json reply, client *owner) : jsonrpc(std::move(reply), owner) {}

void response::validate() const
{
    if (!is_version_two(message_))
        throw invalid_request_error(bad_jsonrpc_field);
    bool has_result = message_.contains("result");
    bool has_error = message_.contains("error");
    if (!has_result && !has_error)
        throw invalid_request_error("Response must have either 'result' or 'error' field");
    if (has_result && has_error)
        throw invalid_request_error("Response cannot have both 'result' and 'error' fields");
}

void response::set_result(const json &result)
{
    message_.erase("error");
    message_["result"] = result;
}

void response::set_error(int64_t code, const std::string &message)
{
    message_.erase("result");
    message_["error"] = json{{"code", code}, {"message", message}};
}

json response::to_json() const
{
    return message_;
}

error::~error() = default;

int64_t error::code() const
{
    return codes::internal_error;
}

json prepare_reply(const json &message)
{
    json reply{{"jsonrpc", "2.0"}};
    if (message.is_object() && message.contains("id"))
        reply["id"] = message["id"];
    else
        reply["id"] = nullptr;
    return reply;
}

json parse_error_reply()
{
    return json{{"error", {{"code", codes::parse_error}, {"message", "Parse error"}}},
                {"id", nullptr},
                {"jsonrpc", "2.0"}};
}

bool nests_deeper_than(const std::string &text, std::size_t limit)
{
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

json too_deep_reply()
{
    return json{{"error", {{"code", codes::invalid_request}, {"message", "Request nested too deeply"}}},
                {"id", nullptr},
                {"jsonrpc", "2.0"}};
}

std::string serialize(const json &value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}
