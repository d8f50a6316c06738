/*
 * Turns OBS's C strings, lists and numbers into std::string and JSON values. Text is copied before
 * the OBS list holding it is released, so results outlive their source.
 */
#include "obsutil.h"

#include <obs-frontend-api.h>
#include <obs.h>

#include <cmath>

namespace trevix::obsutil {

std::string text_or_empty(const char *text)
{
    return text ? std::string(text) : std::string();
}

std::string text_or(const char *text, const char *fallback)
{
    return text ? std::string(text) : std::string(fallback);
}

nlohmann::json take_string_list(char **list)
{
    auto names = nlohmann::json::array();
    if (!list)
        return names;
    for (char **entry = list; *entry; ++entry)
        names.push_back(std::string(*entry));
    // Frees the pointer array and its strings together, so it must follow the loop.
    bfree(list);
    return names;
}

nlohmann::json transition_names()
{
    auto names = nlohmann::json::array();
    obs_frontend_source_list transitions = {};
    obs_frontend_get_transitions(&transitions);
    for (size_t i = 0; i < transitions.sources.num; ++i) {
        obs_source_t *transition = transitions.sources.array[i];
        if (const char *name = obs_source_get_name(transition))
            names.push_back(std::string(name));
    }
    obs_frontend_source_list_free(&transitions);
    return names;
}

nlohmann::json finite_or_null(double value)
{
    // JSON has no NaN or infinity: 0.5 stays 0.5, an infinite value becomes null.
    if (!std::isfinite(value))
        return nullptr;
    return value;
}

}
