#pragma once

// Where the server listens and whom it admits, read from the module's config file.
#include <string>
#include <vector>

namespace trevix::server {

struct server_settings {
    // Loopback by default: only programs on this machine can connect. "::" opens every
    // interface (IPv4 and IPv6).
    std::string address = "127.0.0.1";
    unsigned short port = 8765;
    // The settings file's "port" as written, when it is no port one can listen on (not a
    // whole number from 1 to 65535): the server then does not start. Empty otherwise.
    std::string refused_port;
    // Why it was refused, for the log and the About dialog ("the port must be ...").
    std::string refused_port_reason;
    // Web pages send an Origin header and programs send none; a handshake with an Origin is
    // refused unless it is listed here ("*" admits every origin).
    std::vector<std::string> allowed_origins;
    // The WebSocket library's connection log on standard output.
    bool access_log = true;

    bool origin_allowed(const std::string &origin) const;
    bool listens_on_all_interfaces() const;
};

// Reads the JSON settings file; a missing file is written with the defaults, a broken one is
// logged and the defaults are used, and so is a path that is no plain file (a FIFO, a device,
// a folder), which is never read.
server_settings load_server_settings(const std::string &path);

}
