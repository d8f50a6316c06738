#include "loopbackportowner.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <string>
#include <unordered_map>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace LoopbackPortOwner {

namespace {

size_t addressLength(int family) { return family == AF_INET ? 4 : 16; }

// An IPv4-mapped IPv6 end as the IPv4 end it stands for.
TcpEndpoint normalised(const TcpEndpoint &end)
{
    static const quint8 mappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (end.family != AF_INET6 || std::memcmp(end.address, mappedPrefix, sizeof(mappedPrefix)) != 0)
        return end;
    TcpEndpoint v4;
    v4.family = AF_INET;
    std::memcpy(v4.address, end.address + 12, 4);
    v4.port = end.port;
    return v4;
}

// Both ends as the kernel's tables hold them; false unless they are of one IP family.
bool normalisedPair(const TcpEndpoint &serverEnd, const TcpEndpoint &clientEnd, TcpEndpoint &server, TcpEndpoint &client)
{
    server = normalised(serverEnd);
    client = normalised(clientEnd);
    return client.family == server.family && (client.family == AF_INET || client.family == AF_INET6);
}

// An IPv4 end as a dual-stack IPv6 socket holds it (::ffff:a.b.c.d); other ends as they are.
TcpEndpoint mapped(const TcpEndpoint &end)
{
    if (end.family != AF_INET)
        return end;
    TcpEndpoint v6;
    v6.family = AF_INET6;
    v6.address[10] = 0xff;
    v6.address[11] = 0xff;
    std::memcpy(v6.address + 12, end.address, 4);
    v6.port = end.port;
    return v6;
}

// The kernel's address of a socket of the family against an end: an IPv6 socket's
// IPv4-mapped address matches the IPv4 end it stands for.
bool sameAddress(int kernelFamily, const quint32 *kernel, const TcpEndpoint &end)
{
    const TcpEndpoint wanted = kernelFamily == end.family ? end : mapped(end);
    return wanted.family == kernelFamily && std::memcmp(kernel, wanted.address, addressLength(kernelFamily)) == 0;
}

enum class Answer { Found, NoSuchConnection, NotAvailable };

// The kernel's own answer for the one connection (sock_diag over netlink, as ss asks it):
// exact even while other sockets come and go, which a read of /proc/net/tcp in pages is not.
// The kernel looks the connection up as a packet from the server's end to the client's would
// be, so it may answer with a socket that only listens on the client's port, or with a
// TIME_WAIT entry: only an established socket of exactly this connection counts. Asked as
// IPv4, it answers for a dual-stack client with that client's IPv6 socket.
Answer peerFromSocketDiag(const TcpEndpoint &server, const TcpEndpoint &client, LoopbackPeer &peer)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return Answer::NotAvailable;
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = quint8(client.family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = 1U << TCP_ESTABLISHED;
    message.request.id.idiag_sport = htons(client.port);
    message.request.id.idiag_dport = htons(server.port);
    std::memcpy(message.request.id.idiag_src, client.address, addressLength(client.family));
    std::memcpy(message.request.id.idiag_dst, server.address, addressLength(server.family));
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    Answer answer = Answer::NotAvailable;
    if (::sendto(fd, &message, sizeof(message), 0, reinterpret_cast<sockaddr *>(&kernel), sizeof(kernel)) >= 0) {
        alignas(nlmsghdr) char buffer[8192];
        const ssize_t length = ::recv(fd, buffer, sizeof(buffer), 0);
        const auto *reply = reinterpret_cast<const nlmsghdr *>(buffer);
        if (length > 0 && NLMSG_OK(reply, size_t(length))) {
            if (reply->nlmsg_type == SOCK_DIAG_BY_FAMILY
                && reply->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(reply));
                answer = Answer::NoSuchConnection;
                const int family = found->idiag_family;
                if (ntohs(found->id.idiag_sport) == client.port && ntohs(found->id.idiag_dport) == server.port
                    && sameAddress(family, found->id.idiag_src, client) && sameAddress(family, found->id.idiag_dst, server)) {
                    if (found->idiag_state == TCP_ESTABLISHED) {
                        peer.uid = (long long)found->idiag_uid;
                        peer.inode = found->idiag_inode;
                        peer.miss = LoopbackPeer::Miss::None;
                        answer = Answer::Found;
                    } else {
                        peer.miss = LoopbackPeer::Miss::NotEstablished;
                    }
                }
            } else if (reply->nlmsg_type == NLMSG_ERROR
                       && reply->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
                // No such socket; any other error means the query cannot be asked here.
                const auto *error = static_cast<const nlmsgerr *>(NLMSG_DATA(reply));
                if (error->error == -ENOENT)
                    answer = Answer::NoSuchConnection;
            }
        }
    }
    ::close(fd);
    return answer;
}

// "0100007F:1F90" for 127.0.0.1:8080 on little-endian machines: the table prints each
// 32-bit word of an address as the machine holds it, and the port in hexadecimal.
std::string procTableEnd(const TcpEndpoint &end)
{
    std::string text;
    char word[16];
    for (size_t i = 0; i < addressLength(end.family); i += 4) {
        quint32 value;
        std::memcpy(&value, end.address + i, 4);
        std::snprintf(word, sizeof(word), "%08X", value);
        text += word;
    }
    std::snprintf(word, sizeof(word), ":%04X", unsigned(end.port));
    return text + word;
}

// One table (tcp or tcp6) for the connection between the ends, as that table writes them.
void findInProcTable(const char *path, const TcpEndpoint &server, const TcpEndpoint &client, LoopbackPeer &peer)
{
    const std::string local = procTableEnd(client);
    const std::string remote = procTableEnd(server);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::string pending;
    char chunk[65536];
    bool header = true;
    ssize_t n;
    while (peer.uid < 0 && (n = ::read(fd, chunk, sizeof(chunk))) > 0) {
        pending.append(chunk, size_t(n));
        size_t start = 0;
        size_t end;
        while (peer.uid < 0 && (end = pending.find('\n', start)) != std::string::npos) {
            const std::string line = pending.substr(start, end - start);
            start = end + 1;
            if (header) {
                header = false;
                continue;
            }
            // sl local rem st tx:rx tr:when retrnsmt uid timeout inode; state 01 is established
            char sl[16], loc[64], rem[64], st[8], queues[40], timer[40], retransmits[16];
            unsigned long owner = 0;
            unsigned long timeout = 0;
            unsigned long long inode = 0;
            if (std::sscanf(line.c_str(), "%15s %63s %63s %7s %39s %39s %15s %lu %lu %llu", sl, loc, rem, st, queues,
                            timer, retransmits, &owner, &timeout, &inode)
                    != 10
                || strcasecmp(loc, local.c_str()) != 0 || strcasecmp(rem, remote.c_str()) != 0)
                continue;
            if (std::strcmp(st, "01") == 0) {
                peer.uid = (long long)owner;
                peer.inode = inode;
                peer.miss = LoopbackPeer::Miss::None;
            } else {
                peer.miss = LoopbackPeer::Miss::NotEstablished;
            }
        }
        pending.erase(0, start);
    }
    ::close(fd);
}

// An IPv4 connection's client may be a dual-stack IPv6 socket, listed in tcp6 with mapped
// addresses.
LoopbackPeer peerFromProcTable(const TcpEndpoint &server, const TcpEndpoint &client)
{
    LoopbackPeer peer;
    if (client.family == AF_INET6) {
        findInProcTable("/proc/net/tcp6", server, client, peer);
        return peer;
    }
    findInProcTable("/proc/net/tcp", server, client, peer);
    if (peer.uid < 0)
        findInProcTable("/proc/net/tcp6", mapped(server), mapped(client), peer);
    return peer;
}

bool endpointOf(const sockaddr_storage &address, TcpEndpoint &end)
{
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        end.family = AF_INET;
        std::memcpy(end.address, &v4.sin_addr, 4);
        end.port = ntohs(v4.sin_port);
        return true;
    }
    if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        end.family = AF_INET6;
        std::memcpy(end.address, &v6.sin6_addr, 16);
        end.port = ntohs(v6.sin6_port);
        return true;
    }
    return false;
}

LoopbackPeer notAConnection()
{
    LoopbackPeer peer;
    peer.miss = LoopbackPeer::Miss::NotAConnection;
    return peer;
}

} // namespace

const char *describe(LoopbackPeer::Miss miss)
{
    switch (miss) {
    case LoopbackPeer::Miss::None:
        return "its client end was found";
    case LoopbackPeer::Miss::NotAConnection:
        return "it is no connected TCP socket";
    case LoopbackPeer::Miss::NotListed:
        return "the kernel lists no socket for its client end (gone already, or in another network namespace)";
    case LoopbackPeer::Miss::NotEstablished:
        return "its client end is no longer established (closed by its program, or in TIME_WAIT)";
    }
    return "";
}

LoopbackPeer clientOfConnection(const TcpEndpoint &serverEnd, const TcpEndpoint &clientEnd)
{
    TcpEndpoint server;
    TcpEndpoint client;
    if (!normalisedPair(serverEnd, clientEnd, server, client))
        return notAConnection();
    LoopbackPeer peer;
    switch (peerFromSocketDiag(server, client, peer)) {
    case Answer::Found:
    case Answer::NoSuchConnection:
        return peer;
    case Answer::NotAvailable:
        break;
    }
    return peerFromProcTable(server, client);
}

LoopbackPeer clientOfConnectionInSocketTable(const TcpEndpoint &serverEnd, const TcpEndpoint &clientEnd)
{
    TcpEndpoint server;
    TcpEndpoint client;
    if (!normalisedPair(serverEnd, clientEnd, server, client))
        return notAConnection();
    return peerFromProcTable(server, client);
}

LoopbackPeer clientOfAcceptedSocket(int descriptor)
{
    int protocol = 0;
    socklen_t protocolLength = sizeof(protocol);
    if (descriptor < 0 || ::getsockopt(descriptor, SOL_SOCKET, SO_PROTOCOL, &protocol, &protocolLength) != 0
        || protocol != IPPROTO_TCP)
        return notAConnection();
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t localLength = sizeof(local);
    socklen_t remoteLength = sizeof(remote);
    TcpEndpoint server;
    TcpEndpoint client;
    if (::getsockname(descriptor, reinterpret_cast<sockaddr *>(&local), &localLength) != 0
        || ::getpeername(descriptor, reinterpret_cast<sockaddr *>(&remote), &remoteLength) != 0
        || !endpointOf(local, server) || !endpointOf(remote, client))
        return notAConnection();
    return clientOfConnection(server, client);
}

namespace {

// Where each socket was last seen: the process and the descriptor number holding it.
struct SocketHolder
{
    long long process;
    std::string fd;
};

std::unordered_map<unsigned long long, SocketHolder> socketHoldersNow()
{
    std::unordered_map<unsigned long long, SocketHolder> holders;
    DIR *processes = ::opendir("/proc");
    if (!processes)
        return holders;
    while (const dirent *process = ::readdir(processes)) {
        if (process->d_name[0] < '0' || process->d_name[0] > '9')
            continue;
        const std::string fdDir = std::string("/proc/") + process->d_name + "/fd";
        DIR *fds = ::opendir(fdDir.c_str());
        if (!fds)
            continue; // another user's process, or gone
        const long long pid = std::atoll(process->d_name);
        while (const dirent *fd = ::readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            char link[64];
            const ssize_t n = ::readlink((fdDir + "/" + fd->d_name).c_str(), link, sizeof(link) - 1);
            unsigned long long inode = 0;
            if (n > 0) {
                link[n] = 0;
                if (std::sscanf(link, "socket:[%llu]", &inode) == 1)
                    holders.emplace(inode, SocketHolder{pid, fd->d_name}); // the first holder, as a scan finds it
            }
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    return holders;
}

bool stillHolds(const SocketHolder &holder, unsigned long long inode)
{
    char link[64];
    const std::string path = "/proc/" + std::to_string(holder.process) + "/fd/" + holder.fd;
    const ssize_t n = ::readlink(path.c_str(), link, sizeof(link) - 1);
    if (n <= 0)
        return false;
    link[n] = 0;
    char wanted[40];
    std::snprintf(wanted, sizeof(wanted), "socket:[%llu]", inode);
    return std::strcmp(link, wanted) == 0;
}

} // namespace

long long processHoldingSocket(unsigned long long inode)
{
    // A scan of every process's descriptors is slow (tens of milliseconds on a busy machine
    // with many sockets open), and a burst of connections from one program would scan once
    // each: one scan indexes every socket seen. An indexed answer is confirmed by reading
    // that one descriptor again, so it is exact; a socket not indexed, or moved, scans anew.
    static std::mutex mutex;
    static std::unordered_map<unsigned long long, SocketHolder> holders;
    std::lock_guard<std::mutex> lock(mutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1)
            holders = socketHoldersNow();
        const auto found = holders.find(inode);
        if (found != holders.end() && stillHolds(found->second, inode))
            return found->second.process;
    }
    return -1;
}

} // namespace LoopbackPortOwner
