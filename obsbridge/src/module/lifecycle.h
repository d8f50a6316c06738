#pragma once

// What loading and unloading the module builds and tears down.
#include <string>

namespace trevix::plugin {

// Looks key up in the module's table; false when it is missing or no table is loaded.
bool translate(const char *key, const char **out);

// Adds the Tools menu item.
void add_menu_item();

// Creates the server from the settings file, starts it, starts the event manager and
// registers the method families. A server that cannot start is logged; the module still loads.
void load(const std::string &settings_path);

// Stops the event manager, stops and destroys the server, then releases the families.
void unload();

}
