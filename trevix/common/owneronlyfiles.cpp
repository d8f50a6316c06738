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

int takeAwayOthers(const char *path, const struct stat *info, int type, struct FTW *)
{
    if (type != FTW_F && type != FTW_D && type != FTW_DP)
        return 0; // links (never followed) and folders that cannot be read
    const mode_t mode = info->st_mode & 07777;
    // Folders stay open to their owner; files keep whether their owner may run them.
    const mode_t wanted = S_ISDIR(info->st_mode) ? ((mode & 0700) | 0700) : ((mode & 0700) | 0600);
    if (mode != wanted && ::chmod(path, wanted) == 0)
        ++changes();
    return 0;
}

} // namespace

void OwnerOnlyFiles::useFileMask()
{
    ::umask(077);
}

int OwnerOnlyFiles::tighten(const QString &root)
{
    const QFileInfo info(root);
    if (root.isEmpty() || !info.isDir() || info.isSymLink())
        return 0;
    changes() = 0;
    ::nftw(QFile::encodeName(root).constData(), takeAwayOthers, 32, FTW_PHYS | FTW_DEPTH);
    return changes();
}
