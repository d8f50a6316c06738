#include "loopbackportowner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>

#include <arpa/inet.h>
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
int uidFromSocketDiag(quint16 serverPort, quint16 peerPort)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return -2;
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
    message.request.id.idiag_src[0] = htonl(INADDR_LOOPBACK);
    message.request.id.idiag_dst[0] = htonl(INADDR_LOOPBACK);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    int uid = -2;
    if (::sendto(fd, &message, sizeof(message), 0, reinterpret_cast<sockaddr *>(&kernel), sizeof(kernel)) >= 0) {
        alignas(nlmsghdr) char buffer[8192];
        const ssize_t length = ::recv(fd, buffer, sizeof(buffer), 0);
        if (length > 0) {
            const auto *reply = reinterpret_cast<const nlmsghdr *>(buffer);
            if (NLMSG_OK(reply, size_t(length))) {
                if (reply->nlmsg_type == SOCK_DIAG_BY_FAMILY)
                    uid = int(static_cast<const inet_diag_msg *>(NLMSG_DATA(reply))->idiag_uid);
                else if (reply->nlmsg_type == NLMSG_ERROR)
                    uid = -1; // no such connection
            }
        }
    }
    ::close(fd);
    return uid;
}

int uidFromProcTable(quint16 serverPort, quint16 peerPort)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QString local = QStringLiteral("0100007F:%1").arg(peerPort, 4, 16, QLatin1Char('0')).toUpper();
    const QString remote = QStringLiteral("0100007F:%1").arg(serverPort, 4, 16, QLatin1Char('0')).toUpper();
    table.readLine(); // header
    while (!table.atEnd()) {
        const QStringList fields = QString::fromLatin1(table.readLine()).simplified().split(QLatin1Char(' '));
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode
        if (fields.size() > 7 && fields.at(1).toUpper() == local && fields.at(2).toUpper() == remote) {
            bool ok = false;
            const int uid = fields.at(7).toInt(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

} // namespace

int uidOfPeer(quint16 serverPort, quint16 peerPort)
{
    const int uid = uidFromSocketDiag(serverPort, peerPort);
    // -2: netlink is not available here; the table is the next best answer.
    return uid == -2 ? uidFromProcTable(serverPort, peerPort) : uid;
}

} // namespace LoopbackPortOwner
