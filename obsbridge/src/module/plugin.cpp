/*
 * Publishes the module's translation table and server through two atomic pointers, which threads
 * can read without a lock. The pointers own nothing, so storing one does not keep its object
 * alive.
 */
#include "plugin.h"

#include <util/base.h>
#include <util/text-lookup.h>

#include <atomic>
#include <cstdarg>
#include <string>

namespace {
std::atomic<text_lookup *> current_lookup{nullptr};
std::atomic<WebSocketServer *> current_server{nullptr};
}

text_lookup *trevix::plugin::locale_lookup()
{
    return current_lookup.load();
}

void trevix::plugin::set_locale_lookup(text_lookup *lookup)
{
    current_lookup.store(lookup);
}

WebSocketServer *trevix::plugin::server()
{
    return current_server.load();
}

void trevix::plugin::set_server(WebSocketServer *server)
{
    current_server.store(server);
}

void plugin_log(int level, const char *format, ...)
{
    // The prefix joins the format, not the arguments, so "port %d" becomes "[Obsbridge] port %d".
    std::string prefixed = std::string("[") + trevix::plugin::name + "] " + format;
    va_list args;
    va_start(args, format);
    blogva(level, prefixed.c_str(), args);
    va_end(args);
}

std::string module_text(const char *key)
{
    const char *text = nullptr;
    // Loaded once, so the null test and the lookup see the same table.
    text_lookup *lookup = current_lookup.load();
    if (lookup && text_lookup_getstr(lookup, key, &text) && text)
        return text;
    return key;
}

WebSocketServer *get_server()
{
    return trevix::plugin::server();
}
