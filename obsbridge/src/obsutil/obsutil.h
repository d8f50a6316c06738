#pragma once

// Small readers of OBS values shared by the events and the method families.
#include <nlohmann/json.hpp>

#include <string>

struct obs_source;

namespace trevix::obsutil {

// text, or "" for a null pointer.
std::string text_or_empty(const char *text);
std::string text_or(const char *text, const char *fallback);

// A list OBS returns as a null-terminated array of strings in one allocation; freed here.
// A missing list gives an empty array.
nlohmann::json take_string_list(char **list);

// Names of the frontend's transitions in list order, leaving out those without a name.
nlohmann::json transition_names();

// A 32-bit float widened to a double, or null when it is not finite.
nlohmann::json finite_or_null(double value);

}
