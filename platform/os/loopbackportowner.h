#pragma once

#include <QtGlobal>

// Owners of local TCP sockets, asked of the kernel.
namespace LoopbackPortOwner {

// One end of a TCP connection. An IPv4-mapped IPv6 address (::ffff:127.0.0.1) stands for its
// IPv4 address; the client's own socket may be of either family (see LoopbackPeer).
struct TcpEndpoint
{
    int family = 0; // AF_INET or AF_INET6
    quint8 address[16] = {}; // network order; the first four bytes for AF_INET
    quint16 port = 0;
};

// The client's socket of a connection: the user owning it and its inode (the one
// /proc/<pid>/fd links name). uid is -1 when the kernel lists no socket for exactly that
// connection (both addresses, both ports) in the established state: gone, closing or closed
// by its program (the kernel then reports user 0), in TIME_WAIT (user 0 too), or in another
// network namespace.
// A client socket of a dual-stack program (an IPv6 socket connected to ::ffff:127.0.0.1) is
// an IPv6 socket in the kernel's tables while the server's end is an IPv4 one: such a
// connection is matched by either family.
// Plain system calls only: these run on server threads without an event loop.
struct LoopbackPeer
{
    // Why no owner was found (None when uid is set).
    enum class Miss { None, NotAConnection, NotListed, NotEstablished };
    long long uid = -1;
    unsigned long long inode = 0;
    Miss miss = Miss::NotListed;
};

// The reason of a miss as a log line says it ("the kernel lists no socket for ...").
const char *describe(LoopbackPeer::Miss miss);

// server: our end, as our accepted socket sees it; client: the peer's end. Asked of the
// kernel by sock_diag for that one connection (exact while other sockets come and go), else
// found in /proc/net/tcp or tcp6.
LoopbackPeer clientOfConnection(const TcpEndpoint &server, const TcpEndpoint &client);

// The same, read from /proc/net/tcp or tcp6 only: what is asked where netlink is missing.
LoopbackPeer clientOfConnectionInSocketTable(const TcpEndpoint &server, const TcpEndpoint &client);

// The same for the connection of a socket a server accepted (its descriptor); uid -1 when
// the descriptor names no connected TCP socket.
LoopbackPeer clientOfAcceptedSocket(int descriptor);

// The process holding the socket with this inode among the processes this one may look
// into (its user's), -1 when none is found. Safe to call from several threads.
long long processHoldingSocket(unsigned long long inode);

}
