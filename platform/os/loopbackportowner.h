#pragma once

#include <QtGlobal>

// Whether a TCP port on 127.0.0.1 is listening on a socket this process holds: the socket's
// inode in /proc/net/tcp is looked up among the process's own file descriptors. Another
// program (another user's session, a browser) listening on the same port answers false.
namespace LoopbackPortOwner {

bool isListeningInThisProcess(quint16 port);

// The client end of a TCP connection over 127.0.0.0/8 to serverPort on 127.0.0.1, asked of
// the kernel by sock_diag (else the entry of /proc/net/tcp whose local end is the peer and
// whose remote end is the server). uid is -1 when no such socket is visible (gone, or in
// another network namespace); inode is the one /proc/<pid>/fd links name, 0 once no process
// holds the socket.
// Plain system calls only: these run on server threads without an event loop.
struct LoopbackPeer
{
    long long uid = -1;
    unsigned long long inode = 0;
};
LoopbackPeer loopbackPeer(quint32 peerAddressNetworkOrder, quint16 peerPort, quint16 serverPort);

// The user id owning the client end 127.0.0.1:peerPort of a connection to our listening port
// 127.0.0.1:serverPort, asked of the kernel by sock_diag (exact while other sockets come and
// go), else found in /proc/net/tcp; -1 when there is none.
int uidOfPeer(quint16 serverPort, quint16 peerPort);

// The process holding the socket with this inode among the processes this one may look
// into (its user's), -1 when none is found. Safe to call from several threads.
long long processHoldingSocket(unsigned long long inode);

}
