#include "params.h"

namespace trevix::handlers {

namespace {
const json *member(const json &params, const char *key)
{
    if (!params.is_object())
        return nullptr;
    auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// A name reaches OBS as a C string: one holding a NUL would name what comes before the NUL,
// something the client did not ask for, so it names nothing.
std::string name_text(const json &value, const std::string &message)
{
    std::string text = value.get<std::string>();
    if (text.find('\0') != std::string::npos)
        throw jsonrpc::invalid_params_error(message);
    return text;
}
}

json require_params(const jsonrpc::request &request)
{
    json params;
    if (!request.get_params(params))
        throw jsonrpc::invalid_params_error("Missing parameters");
    return params;
}

std::string require_string(const json &params, const char *key, const std::string &message)
{
    const json *value = member(params, key);
    if (!value || !value->is_string())
        throw jsonrpc::invalid_params_error(message);
    return name_text(*value, message);
}

bool require_bool(const json &params, const char *key, const std::string &message)
{
    const json *value = member(params, key);
    if (!value || !value->is_boolean())
        throw jsonrpc::invalid_params_error(message);
    return value->get<bool>();
}

std::optional<std::string> optional_string(const json &params, const char *key)
{
    const json *value = member(params, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return name_text(*value, missing_or_invalid(key));
}

std::optional<int64_t> optional_integer(const json &params, const char *key)
{
    const json *value = member(params, key);
    if (!value || !value->is_number_integer())
        return std::nullopt;
    return value->get<int64_t>();
}

std::optional<std::string> present_string(const json &params, const char *key)
{
    if (!member(params, key))
        return std::nullopt;
    return require_string(params, key, missing_or_invalid(key));
}

std::optional<int64_t> present_integer(const json &params, const char *key)
{
    const json *value = member(params, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number_integer())
        throw jsonrpc::invalid_params_error(missing_or_invalid(key));
    return value->get<int64_t>();
}

std::string missing_or_invalid(const char *key)
{
    return std::string("Missing or invalid '") + key + "' parameter";
}

}
