#pragma once

#include <QtGlobal>

// Whether a TCP port on 127.0.0.1 is listening on a socket this process holds: the socket's
// inode in /proc/net/tcp is looked up among the process's own file descriptors. Another
// program (another user's session, a browser) listening on the same port answers false.
namespace LoopbackPortOwner {

bool isListeningInThisProcess(quint16 port);

// The user id that owns the client end of a loopback connection to our listening port: the
// socket whose local end is 127.0.0.1:peerPort and whose remote end is 127.0.0.1:serverPort,
// asked of the kernel by sock_diag (else found in /proc/net/tcp). -1 when there is none.
int uidOfPeer(quint16 serverPort, quint16 peerPort);

}
