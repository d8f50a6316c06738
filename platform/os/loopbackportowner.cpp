#include "loopbackportowner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>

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
#include <sys/socket.h>
#include <unistd.h>

namespace LoopbackPortOwner {

bool isListeningInThisProcess(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QString wanted = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    QSet<QString> inodes;
    table.readLine(); // header
    while (!table.atEnd()) {
        const QStringList fields = QString::fromLatin1(table.readLine()).simplified().split(QLatin1Char(' '));
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
        if (fields.size() > 9 && fields.at(1).toUpper() == wanted && fields.at(3) == QLatin1String("0A"))
            inodes.insert(fields.at(9));
    }
    if (inodes.isEmpty())
        return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[128];
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), link, sizeof(link) - 1);
        if (n <= 0)
            continue;
        const QString target = QString::fromLatin1(link, int(n));
        if (target.startsWith(QLatin1String("socket:[")) && inodes.contains(target.mid(8).chopped(1)))
            return true;
    }
    return false;
}

namespace {

// The kernel's own answer for the one connection (sock_diag over netlink, as ss asks it):
// exact even while other sockets come and go, which a read of /proc/net/tcp in pages is not.
// false when netlink is not available here.
bool peerFromSocketDiag(quint32 peerAddressNetworkOrder, quint16 peerPort, quint16 serverPort, LoopbackPeer &peer)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return false;
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof(message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0U;
    message.request.id.idiag_sport = htons(peerPort);
    message.request.id.idiag_dport = htons(serverPort);
    message.request.id.idiag_src[0] = peerAddressNetworkOrder;
    message.request.id.idiag_dst[0] = htonl(INADDR_LOOPBACK);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool answered = false;
    if (::sendto(fd, &message, sizeof(message), 0, reinterpret_cast<sockaddr *>(&kernel), sizeof(kernel)) >= 0) {
        alignas(nlmsghdr) char buffer[8192];
        const ssize_t length = ::recv(fd, buffer, sizeof(buffer), 0);
        if (length > 0) {
            const auto *reply = reinterpret_cast<const nlmsghdr *>(buffer);
            if (NLMSG_OK(reply, size_t(length))) {
                if (reply->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
                    const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(reply));
                    peer.uid = (long long)found->idiag_uid;
                    peer.inode = found->idiag_inode;
                    answered = true;
                } else if (reply->nlmsg_type == NLMSG_ERROR) {
                    answered = true; // no such connection
                }
            }
        }
    }
    ::close(fd);
    return answered;
}

LoopbackPeer peerFromProcTable(quint32 peerAddressNetworkOrder, quint16 peerPort, quint16 serverPort)
{
    // The table prints each address as the 32-bit value in the machine's order and each port
    // in hexadecimal: "0100007F:1F90" for 127.0.0.1:8080 on little-endian machines.
    char local[16];
    char remote[16];
    std::snprintf(local, sizeof(local), "%08X:%04X", peerAddressNetworkOrder, unsigned(peerPort));
    std::snprintf(remote, sizeof(remote), "%08X:%04X", 0x0100007Fu, unsigned(serverPort));
    const int fd = ::open("/proc/net/tcp", O_RDONLY | O_CLOEXEC);
    LoopbackPeer peer;
    if (fd < 0)
        return peer;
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
            // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
            char sl[16], loc[64], rem[64], st[8], queues[40], timer[40], retransmits[16];
            unsigned long owner = 0;
            unsigned long timeout = 0;
            unsigned long long inode = 0;
            if (std::sscanf(line.c_str(), "%15s %63s %63s %7s %39s %39s %15s %lu %lu %llu", sl, loc, rem, st, queues,
                            timer, retransmits, &owner, &timeout, &inode)
                    == 10
                && strcasecmp(loc, local) == 0 && strcasecmp(rem, remote) == 0) {
                peer.uid = (long long)owner;
                peer.inode = inode;
            }
        }
        pending.erase(0, start);
    }
    ::close(fd);
    return peer;
}

} // namespace

LoopbackPeer loopbackPeer(quint32 peerAddressNetworkOrder, quint16 peerPort, quint16 serverPort)
{
    LoopbackPeer peer;
    if (peerFromSocketDiag(peerAddressNetworkOrder, peerPort, serverPort, peer))
        return peer;
    return peerFromProcTable(peerAddressNetworkOrder, peerPort, serverPort);
}

int uidOfPeer(quint16 serverPort, quint16 peerPort)
{
    LoopbackPeer peer;
    if (peerFromSocketDiag(htonl(INADDR_LOOPBACK), peerPort, serverPort, peer))
        return int(peer.uid);
    return int(peerFromProcTable(htonl(INADDR_LOOPBACK), peerPort, serverPort).uid);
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
