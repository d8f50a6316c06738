#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The kernel's table of the TCP sockets in this network namespace (/proc/net/tcp and tcp6):
// lets a test wait for a port to listen, or for a peer to close its connection, without
// connecting itself. Plain C++, for the programs without Qt 6 as well.
namespace TcpTable {

enum State : int { Established = 0x01, TimeWait = 0x06, CloseWait = 0x08, Listen = 0x0A };

struct Entry
{
    std::string localAddress; // hex as the kernel writes it: "0100007F" is 127.0.0.1
    std::uint16_t localPort = 0;
    std::string remoteAddress;
    std::uint16_t remotePort = 0;
    int state = 0;
    std::string inode;
};

inline std::vector<Entry> entries()
{
    std::vector<Entry> all;
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line); // the heading
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
                continue;
            const auto colon = local.find(':');
            const auto remoteColon = remote.find(':');
            if (colon == std::string::npos || remoteColon == std::string::npos)
                continue;
            Entry entry;
            entry.localAddress = local.substr(0, colon);
            entry.localPort = static_cast<std::uint16_t>(std::stoul(local.substr(colon + 1), nullptr, 16));
            entry.remoteAddress = remote.substr(0, remoteColon);
            entry.remotePort = static_cast<std::uint16_t>(std::stoul(remote.substr(remoteColon + 1), nullptr, 16));
            entry.state = static_cast<int>(std::stoul(state, nullptr, 16));
            entry.inode = inode;
            all.push_back(entry);
        }
    }
    return all;
}

// The sockets listening on the port.
inline std::vector<Entry> listening(std::uint16_t port)
{
    std::vector<Entry> found;
    for (const Entry &entry : entries()) {
        if (entry.state == Listen && entry.localPort == port)
            found.push_back(entry);
    }
    return found;
}

// Whether a socket of the local port (and of the remote port; 0: any) is in the state.
inline bool inState(std::uint16_t localPort, std::uint16_t remotePort, int state)
{
    for (const Entry &entry : entries()) {
        if (entry.localPort == localPort && (remotePort == 0 || entry.remotePort == remotePort) && entry.state == state)
            return true;
    }
    return false;
}

// Whether the connection from remotePort to localPort is still open on the local side's
// view, i.e. the peer has not closed it.
inline bool connectionOpen(std::uint16_t localPort, std::uint16_t remotePort)
{
    return inState(localPort, remotePort, Established);
}

} // namespace TcpTable
