#pragma once

// Module-wide helpers: the log function, translated texts and the module's server.
#include <string>

class WebSocketServer;
struct text_lookup;

namespace trevix::plugin {

inline constexpr const char *name = "Obsbridge";
inline constexpr const char *description = "JSON-RPC 2.0 remote control of OBS Studio over WebSocket";
inline constexpr const char *version = "1.0.0";
inline constexpr int version_major = 1;
inline constexpr int version_minor = 0;
inline constexpr int version_patch = 0;
inline constexpr unsigned short default_port = 8765;
inline constexpr const char *default_locale = "en-US";

// The module's translation table, or null; owned by the module's locale exports.
text_lookup *locale_lookup();
void set_locale_lookup(text_lookup *lookup);

// The module's server, or null (the About dialog reads its connection count).
WebSocketServer *server();
void set_server(WebSocketServer *server);

}

// One line in the OBS log, prefixed with "[Obsbridge] ".
void plugin_log(int level, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The translated text of key, or key itself when it is missing or no table is loaded.
std::string module_text(const char *key);

WebSocketServer *get_server();
