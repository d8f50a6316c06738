// The owner of a connection's client end, asked of the kernel on real loopback sockets: only
// the established socket of exactly that connection (both addresses, both ports) answers; a
// socket on another address with the same port, a closed or TIME_WAIT end and a socket that
// only listens on the client's port never do.
#include "os/loopbackportowner.h"
#include "tcptable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using LoopbackPortOwner::TcpEndpoint;

constexpr int kFinWait2 = 0x05;

sockaddr_storage socketAddress(int family, const char *address, quint16 port, socklen_t &length)
{
    sockaddr_storage storage{};
    if (family == AF_INET) {
        auto &v4 = reinterpret_cast<sockaddr_in &>(storage);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &v4.sin_addr);
        length = sizeof(v4);
    } else {
        auto &v6 = reinterpret_cast<sockaddr_in6 &>(storage);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        ::inet_pton(AF_INET6, address, &v6.sin6_addr);
        length = sizeof(v6);
    }
    return storage;
}

quint16 portOf(int fd)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof(storage);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&storage), &length);
    return storage.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in &>(storage).sin_port)
                                        : ntohs(reinterpret_cast<sockaddr_in6 &>(storage).sin6_port);
}

unsigned long long inodeOf(int fd)
{
    struct stat status{};
    return ::fstat(fd, &status) == 0 ? (unsigned long long)status.st_ino : 0;
}

TcpEndpoint endpoint(int family, const char *address, quint16 port)
{
    TcpEndpoint end;
    end.family = family;
    ::inet_pton(family, address, end.address);
    end.port = port;
    return end;
}

// Whether the kernel lists, within five seconds, the socket of this local and remote port in
// the state.
bool listedAs(quint16 localPort, quint16 remotePort, int state)
{
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (TcpTable::inState(localPort, remotePort, state))
            return true;
        ::usleep(10000);
    }
    return false;
}

TcpEndpoint endpointOf(const sockaddr_storage &storage)
{
    TcpEndpoint end;
    end.family = storage.ss_family;
    if (storage.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(storage);
        std::memcpy(end.address, &v4.sin_addr, 4);
        end.port = ntohs(v4.sin_port);
    } else {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(storage);
        std::memcpy(end.address, &v6.sin6_addr, 16);
        end.port = ntohs(v6.sin6_port);
    }
    return end;
}

// The server's end and the client's end of an accepted connection, as the server sees them.
std::pair<TcpEndpoint, TcpEndpoint> endsOf(int accepted)
{
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t length = sizeof(local);
    ::getsockname(accepted, reinterpret_cast<sockaddr *>(&local), &length);
    length = sizeof(remote);
    ::getpeername(accepted, reinterpret_cast<sockaddr *>(&remote), &length);
    return {endpointOf(local), endpointOf(remote)};
}

// Both ways of asking: the kernel's answer for the one connection, and the table read where
// netlink is missing.
using Lookup = LoopbackPortOwner::LoopbackPeer (*)(const TcpEndpoint &, const TcpEndpoint &);
const std::pair<const char *, Lookup> kLookups[] = {
    {"sock_diag", &LoopbackPortOwner::clientOfConnection},
    {"/proc/net/tcp", &LoopbackPortOwner::clientOfConnectionInSocketTable},
};

// Open descriptors, closed when the test ends.
class Sockets
{
public:
    ~Sockets()
    {
        for (int fd : m_fds)
            if (fd >= 0)
                ::close(fd);
    }
    int keep(int fd)
    {
        m_fds.push_back(fd);
        return fd;
    }
    void close(int fd)
    {
        for (int &kept : m_fds)
            if (kept == fd) {
                ::close(kept);
                kept = -1;
            }
    }

    // A socket listening on the address (port 0: any free one); -1 when the address is missing.
    int listenOn(int family, const char *address, quint16 port = 0, bool v6Only = true)
    {
        const int fd = keep(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int yes = 1;
        const int only = v6Only ? 1 : 0;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (family == AF_INET6)
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof(only));
        socklen_t length = 0;
        const sockaddr_storage bound = socketAddress(family, address, port, length);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&bound), length) != 0 || ::listen(fd, 16) != 0)
            return -1;
        return fd;
    }

    // A client from the address (and port, 0 for any) to the listener; -1 when it fails.
    int connectFrom(int family, const char *from, quint16 fromPort, const char *to, quint16 toPort)
    {
        const int fd = keep(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
        const int yes = 1;
        const int no = 0;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (family == AF_INET6)
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof(no)); // IPv4-mapped ends allowed
        socklen_t length = 0;
        const sockaddr_storage local = socketAddress(family, from, fromPort, length);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&local), length) != 0)
            return -1;
        const sockaddr_storage remote = socketAddress(family, to, toPort, length);
        return ::connect(fd, reinterpret_cast<const sockaddr *>(&remote), length) == 0 ? fd : -1;
    }

    int accept(int listener)
    {
        pollfd ready{listener, POLLIN, 0};
        if (::poll(&ready, 1, 5000) != 1)
            return -1;
        return keep(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    }

private:
    std::vector<int> m_fds;
};

} // namespace

TEST(LoopbackPortOwner, AnEstablishedClientEndIsFoundByTheWholeConnection)
{
    struct Case
    {
        const char *what;
        int family;
        const char *listenAddress;
        bool v6Only;
        int clientFamily;
        const char *clientAddress;
        const char *target;
    };
    const Case cases[] = {
        {"IPv4", AF_INET, "127.0.0.1", true, AF_INET, "127.0.0.1", "127.0.0.1"},
        {"another loopback address", AF_INET, "127.0.0.1", true, AF_INET, "127.0.0.2", "127.0.0.1"},
        {"IPv6", AF_INET6, "::1", true, AF_INET6, "::1", "::1"},
        {"IPv4 to a dual-stack listener", AF_INET6, "::", false, AF_INET, "127.0.0.1", "127.0.0.1"},
        // A dual-stack client (as Java's connects to 127.0.0.1): the kernel lists its IPv6 socket.
        {"a dual-stack client to an IPv4 listener", AF_INET, "127.0.0.1", true, AF_INET6, "::ffff:127.0.0.1",
         "::ffff:127.0.0.1"},
        {"a dual-stack client to a dual-stack listener", AF_INET6, "::", false, AF_INET6, "::ffff:127.0.0.1",
         "::ffff:127.0.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Sockets sockets;
        const int listener = sockets.listenOn(c.family, c.listenAddress, 0, c.v6Only);
        if (listener < 0) {
            std::printf("[ SKIPPED  ] %s: no %s here\n", c.what, c.listenAddress);
            continue;
        }
        const int client = sockets.connectFrom(c.clientFamily, c.clientAddress, 0, c.target, portOf(listener));
        ASSERT_GE(client, 0);
        const int accepted = sockets.accept(listener);
        ASSERT_GE(accepted, 0);
        const LoopbackPortOwner::LoopbackPeer peer = LoopbackPortOwner::clientOfAcceptedSocket(accepted);
        EXPECT_EQ(peer.uid, (long long)::getuid());
        EXPECT_EQ(peer.inode, inodeOf(client));
        const auto [server, clientEnd] = endsOf(accepted);
        for (const auto &[how, lookup] : kLookups) {
            EXPECT_EQ(lookup(server, clientEnd).uid, (long long)::getuid()) << how;
            EXPECT_EQ(lookup(server, clientEnd).inode, inodeOf(client)) << how;
        }
    }
}

// The port of a live client end, taken by a socket on another loopback address: each
// connection is its own socket's, never the other's.
TEST(LoopbackPortOwner, ABorrowedPortOnAnotherAddressIsItsOwnSocket)
{
    Sockets sockets;
    const int listener = sockets.listenOn(AF_INET, "127.0.0.1");
    ASSERT_GE(listener, 0);
    const int genuine = sockets.connectFrom(AF_INET, "127.0.0.1", 0, "127.0.0.1", portOf(listener));
    ASSERT_GE(genuine, 0);
    const int genuineAccepted = sockets.accept(listener);
    const int borrower = sockets.connectFrom(AF_INET, "127.0.0.2", portOf(genuine), "127.0.0.1", portOf(listener));
    ASSERT_GE(borrower, 0);
    const int borrowerAccepted = sockets.accept(listener);
    ASSERT_EQ(portOf(borrower), portOf(genuine));
    EXPECT_EQ(LoopbackPortOwner::clientOfAcceptedSocket(borrowerAccepted).inode, inodeOf(borrower));
    EXPECT_EQ(LoopbackPortOwner::clientOfAcceptedSocket(genuineAccepted).inode, inodeOf(genuine));
    for (const auto &[how, lookup] : kLookups) {
        const auto [server, borrowerEnd] = endsOf(borrowerAccepted);
        EXPECT_EQ(lookup(server, borrowerEnd).inode, inodeOf(borrower)) << how;
        const auto genuineEnds = endsOf(genuineAccepted);
        EXPECT_EQ(lookup(genuineEnds.first, genuineEnds.second).inode, inodeOf(genuine)) << how;
    }
}

// Ends that are no live client: the kernel reports user 0 for a socket its program closed and
// for a TIME_WAIT entry, and answers a lookup of a port nobody connects from with a socket
// that only listens there.
TEST(LoopbackPortOwner, EndsThatAreNoLiveClientHaveNoOwner)
{
    Sockets sockets;
    const int listener = sockets.listenOn(AF_INET, "127.0.0.1");
    ASSERT_GE(listener, 0);
    const quint16 serverPort = portOf(listener);
    const TcpEndpoint server = endpoint(AF_INET, "127.0.0.1", serverPort);

    // Closed by its program while the server still holds the connection (FIN_WAIT2).
    const int closing = sockets.connectFrom(AF_INET, "127.0.0.1", 0, "127.0.0.1", serverPort);
    ASSERT_GE(closing, 0);
    const int closingAccepted = sockets.accept(listener);
    const auto closingEnds = endsOf(closingAccepted);
    sockets.close(closing);
    ASSERT_TRUE(listedAs(closingEnds.second.port, serverPort, kFinWait2));
    EXPECT_EQ(LoopbackPortOwner::clientOfAcceptedSocket(closingAccepted).uid, -1) << "closed by its program";

    // Closed on both sides, the client first: its end waits in TIME_WAIT.
    const int finished = sockets.connectFrom(AF_INET, "127.0.0.1", 0, "127.0.0.1", serverPort);
    ASSERT_GE(finished, 0);
    const quint16 finishedPort = portOf(finished);
    const int finishedAccepted = sockets.accept(listener);
    sockets.close(finished);
    ASSERT_TRUE(listedAs(serverPort, finishedPort, TcpTable::CloseWait));
    sockets.close(finishedAccepted);
    ASSERT_TRUE(listedAs(finishedPort, serverPort, TcpTable::TimeWait));

    // A port where a socket listens and nobody connects from.
    const int other = sockets.listenOn(AF_INET, "127.0.0.1");
    ASSERT_GE(other, 0);

    // Each miss says why, as the refusal's log line will.
    using Miss = LoopbackPortOwner::LoopbackPeer::Miss;
    for (const auto &[how, lookup] : kLookups) {
        const LoopbackPortOwner::LoopbackPeer closed = lookup(closingEnds.first, closingEnds.second);
        EXPECT_EQ(closed.uid, -1) << how << ": closed by its program";
        EXPECT_EQ(closed.miss, Miss::NotEstablished) << how << ": closed by its program";
        const LoopbackPortOwner::LoopbackPeer waiting = lookup(server, endpoint(AF_INET, "127.0.0.1", finishedPort));
        EXPECT_EQ(waiting.uid, -1) << how << ": TIME_WAIT";
        EXPECT_EQ(waiting.miss, Miss::NotEstablished) << how << ": TIME_WAIT";
        const LoopbackPortOwner::LoopbackPeer listening = lookup(server, endpoint(AF_INET, "127.0.0.1", portOf(other)));
        EXPECT_EQ(listening.uid, -1) << how << ": a listener";
        EXPECT_EQ(listening.miss, Miss::NotListed) << how << ": a listener";
    }

    // No connection at all.
    EXPECT_EQ(LoopbackPortOwner::clientOfAcceptedSocket(listener).uid, -1) << "a listener's own descriptor";
    EXPECT_EQ(LoopbackPortOwner::clientOfAcceptedSocket(listener).miss, Miss::NotAConnection);
    EXPECT_EQ(LoopbackPortOwner::clientOfAcceptedSocket(-1).uid, -1) << "no descriptor";
}
