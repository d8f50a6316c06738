#include "os/folderchangewatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Every change of a folder's entries, of a file's data, times, size or rights, and of the
// folder itself. Added to what an earlier watch of the same folder asked (a folder can be
// both a file's folder and another folder's ancestor).
constexpr uint32_t kSelf = IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t kNotes = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
    | kSelf | IN_ONLYDIR | IN_MASK_ADD;
// Of the folders above: only that one is moved or deleted (which is when its path may come to
// name another folder).
constexpr uint32_t kAncestorNotes = kSelf | IN_ONLYDIR | IN_MASK_ADD;

// File systems whose changes all pass through this machine's kernel (a network file system's
// changes made elsewhere are never noted).
bool isLocalFileSystem(const char *folder)
{
    struct statfs info;
    if (::statfs(folder, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x01021994UL: // tmpfs
    case 0x9123683EUL: // btrfs
    case 0x58465342UL: // xfs
    case 0xF2F52010UL: // f2fs
    case 0x2FC12FC1UL: // zfs
    case 0x794C7630UL: // overlay
        return true;
    default:
        return false;
    }
}

// The folder as the kernel resolves it, without links or "." and ".." on the way.
bool isPlainFolder(const QByteArray &folder)
{
    char resolved[PATH_MAX];
    return ::realpath(folder.constData(), resolved) && folder == resolved;
}

} // namespace

FolderChangeWatch &FolderChangeWatch::instance()
{
    // Never destroyed: the settings store asks it until the process ends, after the exit
    // handlers.
    static FolderChangeWatch *const watch = new FolderChangeWatch;
    return *watch;
}

FolderChangeWatch::FolderChangeWatch()
    : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
}

FolderChangeWatch::~FolderChangeWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderChangeWatch::drainLocked()
{
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0) {
            if (length < 0 && errno == EINTR)
                continue;
            return; // EAGAIN: no notes waiting
        }
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            at += ssize_t(sizeof(inotify_event)) + ssize_t(event.len);
            if (event.mask & (IN_Q_OVERFLOW | kSelf | IN_IGNORED)) {
                // Notes lost, or a watched folder moved or gone: its path (or a path below an
                // ancestor) may now name another folder, which nothing watches. Every mark is
                // off and every folder is watched anew (the kernel hands out the same watch for
                // a folder it still watches).
                ++m_epoch;
                m_folders.clear();
                m_ancestors.clear();
                continue;
            }
            ++m_changes[event.wd];
            if (event.len > 0) {
                const char *name = buffer + at - qsizetype(event.len);
                ++m_entryChanges[entryKey(event.wd, QFile::decodeName(QByteArray(name, qstrnlen(name, event.len))))];
            }
        }
    }
}

int FolderChangeWatch::watchLocked(const QString &folder)
{
    const auto known = m_folders.constFind(folder);
    if (known != m_folders.constEnd())
        return *known;
    if (m_folders.size() >= kMaxFolders)
        return -1;
    const QByteArray encoded = QFile::encodeName(folder);
    if (!isPlainFolder(encoded) || !isLocalFileSystem(encoded.constData()))
        return -1;
    // The folders above are watched first, so a rename of one after this point is noted.
    for (qsizetype slash = folder.lastIndexOf(QLatin1Char('/')); slash > 0; slash = folder.lastIndexOf(QLatin1Char('/'), slash - 1)) {
        const QString ancestor = folder.left(slash);
        if (m_ancestors.contains(ancestor))
            break; // and every folder above it
        if (::inotify_add_watch(m_fd, QFile::encodeName(ancestor).constData(), kAncestorNotes) < 0)
            return -1;
        m_ancestors.insert(ancestor);
    }
    const int watch = ::inotify_add_watch(m_fd, encoded.constData(), kNotes);
    if (watch < 0)
        return -1;
    m_folders.insert(folder, watch);
    return watch;
}

QString FolderChangeWatch::entryKey(int watch, const QString &entry)
{
    return QString::number(watch) + QLatin1Char('/') + entry;
}

quint64 FolderChangeWatch::changesLocked(int watch, const QString &entry) const
{
    return entry.isEmpty() ? m_changes.value(watch) : m_entryChanges.value(entryKey(watch, entry));
}

FolderChangeWatch::Mark FolderChangeWatch::folderMarkOf(const QString &filePath, bool everyEntry)
{
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('/'));
    if (m_fd < 0 || slash <= 0 || slash == filePath.size() - 1)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    // A folder that is not there yet is covered by the nearest one above that is: its
    // notes tell of the folder's coming.
    int watch = -1;
    // The entry of the watched folder the path goes through: the file itself, or the first
    // folder on the way that is not there yet.
    QString entry;
    for (qsizetype end = slash, next = filePath.size(); watch < 0 && end > 0;
         next = end, end = filePath.lastIndexOf(QLatin1Char('/'), end - 1)) {
        const QString folder = filePath.left(end);
        entry = filePath.mid(end + 1, next - end - 1);
        watch = watchLocked(folder);
        if (watch < 0 && (m_folders.size() >= kMaxFolders || QFileInfo::exists(folder)))
            return {};
    }
    if (watch < 0)
        return {};
    drainLocked();
    if (everyEntry && entry == QLatin1String("."))
        entry.clear();
    return Mark{watch, entry, changesLocked(watch, entry), m_epoch};
}

FolderChangeWatch::Mark FolderChangeWatch::markFolder(const QString &folder)
{
    return folderMarkOf(QDir::cleanPath(folder) + QStringLiteral("/."), true);
}

FolderChangeWatch::Mark FolderChangeWatch::mark(const QString &filePath)
{
    const Mark taken = folderMarkOf(filePath, false);
    if (!taken.isValid())
        return {};
    // Looked at once the folder is watched, so a file replaced after this look is noted. One
    // name only: a change made through another name of the file is noted in that name's
    // folder. A file that is not there is covered too: its folder notes its coming.
    struct stat info;
    if (::lstat(QFile::encodeName(filePath).constData(), &info) != 0)
        return errno == ENOENT ? taken : Mark();
    if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
        return {};
    return taken;
}

bool FolderChangeWatch::unchanged(const Mark &mark)
{
    if (!mark.isValid())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    drainLocked();
    return mark.epoch == m_epoch && changesLocked(mark.watch, mark.entry) == mark.changes;
}
