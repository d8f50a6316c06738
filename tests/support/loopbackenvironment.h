#pragma once

#include <cstdlib>
#include <string>

namespace TestEnvironment {

// Nothing listens on the discard port of the loopback address: a connection there is refused.
constexpr unsigned short kClosedLoopbackPort = 9;

// Points the proxy variables that child processes (OBS, curl, Chromium) honour at the closed
// loopback port, except for this computer's own addresses: a connection of theirs to another
// host fails at once, without a name looked up or a packet leaving. Plain C++, for the
// programs without Qt 6 as well.
inline void keepChildConnectionsOnLoopback()
{
    const std::string closed = "http://127.0.0.1:" + std::to_string(kClosedLoopbackPort);
    for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::setenv(name, closed.c_str(), 1);
    for (const char *name : {"no_proxy", "NO_PROXY"})
        ::setenv(name, "localhost,127.0.0.1,::1", 1);
}

} // namespace TestEnvironment
