#include "loopbackportowner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>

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

int uidOfPeer(quint16 serverPort, quint16 peerPort)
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

} // namespace LoopbackPortOwner
