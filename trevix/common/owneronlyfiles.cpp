#include "common/owneronlyfiles.h"

#include <QFile>
#include <QFileInfo>

#include <ftw.h>
#include <sys/stat.h>

namespace {

int &changes()
{
    thread_local int count = 0;
    return count;
}

int &depthLimit()
{
    thread_local int limit = -1;
    return limit;
}

int takeAwayOthers(const char *path, const struct stat *info, int type, struct FTW *where)
{
    if (type != FTW_F && type != FTW_D)
        return FTW_CONTINUE; // links (never followed) and folders that cannot be read
    const mode_t mode = info->st_mode & 07777;
    // Folders stay open to their owner; files keep whether their owner may run them.
    const mode_t wanted = S_ISDIR(info->st_mode) ? ((mode & 0700) | 0700) : ((mode & 0700) | 0600);
    if (mode != wanted && ::chmod(path, wanted) == 0)
        ++changes();
    // A closed folder closes all below it: deeper entries need no visit.
    if (type == FTW_D && depthLimit() >= 0 && where->level >= depthLimit())
        return FTW_SKIP_SUBTREE;
    return FTW_CONTINUE;
}

} // namespace

void OwnerOnlyFiles::useFileMask()
{
    ::umask(077);
}

int OwnerOnlyFiles::tighten(const QString &root, int depth)
{
    const QFileInfo info(root);
    if (root.isEmpty() || !info.isDir() || info.isSymLink())
        return 0;
    changes() = 0;
    depthLimit() = depth;
    // Folders first (before their entries), so a folder without its owner's bits opens again.
    ::nftw(QFile::encodeName(root).constData(), takeAwayOthers, 32, FTW_PHYS | FTW_ACTIONRETVAL);
    return changes();
}
