#pragma once

// JSON-RPC 2.0 messages: the request the server builds for every incoming text, the reply a
// handler fills, and the errors handlers throw to fail a request.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace trevix::jsonrpc {

using json = nlohmann::json;

// One open connection as the method handlers see it.
struct client {
    std::string version;
};

class jsonrpc {
public:
    jsonrpc(json message, client *owner);
    virtual ~jsonrpc();
    virtual void validate() const = 0;

    client *get_client() const { return client_; }

protected:
    json message_;
    client *client_;
};

class request : public jsonrpc {
public:
    request(json message, client *owner);
    void validate() const override;

    std::string get_method() const;
    bool get_params(json &out) const;
    bool has_id() const;
    const json &to_json() const { return message_; }
};

class response : public jsonrpc {
public:
    response(json reply, client *owner);
    void validate() const override;

    void set_result(const json &result);
    void set_error(int64_t code, const std::string &message);
    json to_json() const;
};

class error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~error() override;
    virtual int64_t code() const;
};

class invalid_request_error : public error {
public:
    using error::error;
    int64_t code() const override { return -32600; }
};

class invalid_params_error : public error {
public:
    using error::error;
    int64_t code() const override { return -32602; }
};

namespace codes {
constexpr int64_t parse_error = -32700;
constexpr int64_t invalid_request = -32600;
constexpr int64_t method_not_found = -32601;
constexpr int64_t invalid_params = -32602;
constexpr int64_t internal_error = -32603;
}

// {"jsonrpc":"2.0"} with the request's "id" copied over when it has one; "id":null otherwise.
json prepare_reply(const json &message);

// The parse-error reply sent when a frame is not JSON (or holds a number beyond double range).
json parse_error_reply();

// Deepest nesting of arrays and objects a request may have. Values are copied and printed
// recursively, so a deeper message could overflow the server thread's stack.
constexpr std::size_t max_nesting_depth = 64;

// Whether the text nests arrays and objects deeper than limit; read without building a value.
bool nests_deeper_than(const std::string &text, std::size_t limit);

// The reply to a message nested deeper than max_nesting_depth.
json too_deep_reply();

// Compact text with sorted keys. Bytes that are not valid UTF-8 (OBS names may hold them)
// become U+FFFD, so every reply and notification can be sent.
std::string serialize(const json &value);

}
