#pragma once

// Reading a request's "params": each check throws the invalid-params error with the message
// the client sees.
#include "jsonrpc/jsonrpc.h"

#include <optional>
#include <string>

namespace trevix::handlers {

using jsonrpc::json;

// The "params" member, or "Missing parameters" when the request has none.
json require_params(const jsonrpc::request &request);

// params[key] as a string; message when params is not an object or the member is missing or
// of another type. The string readers serve names (of scenes, sources, filters, items,
// collections, profiles, transitions): a string holding a NUL names nothing and is refused
// with the member's message ("Missing or invalid '<key>' parameter" for the optional ones).
std::string require_string(const json &params, const char *key, const std::string &message);
bool require_bool(const json &params, const char *key, const std::string &message);

std::optional<std::string> optional_string(const json &params, const char *key);
// An integer member (signed or unsigned); fractional numbers do not count.
std::optional<int64_t> optional_integer(const json &params, const char *key);

// A member that may be left out but, when given, must be of its type: nothing when params is
// not an object or has no such member, "Missing or invalid '<key>' parameter" when it is of
// another type.
std::optional<std::string> present_string(const json &params, const char *key);
std::optional<int64_t> present_integer(const json &params, const char *key);

std::string missing_or_invalid(const char *key);

}
