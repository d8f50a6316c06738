/*
 * Drains the queued inotify events on each ask and decides whether one of them counts. After one
 * that does, the descriptor is replaced and the folders are watched anew, which moves a watch from
 * a parent to the missing folder once that exists. Without a descriptor an ask answers true and
 * tries to watch again.
 */
#include "os/folderchanges.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// The folder itself when it is one, else its nearest existing parent.
QString nearestExisting(const QString &folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // With only /a present, /a/b/c steps to /a/b and then to /a. The root is its own parent, which
    // ends the loop.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return QString();
        path = parent;
    }
    return path;
}

} // namespace

FolderChanges::FolderChanges(const QStringList &folders, const QStringList &names)
    : m_folders(folders), m_names(names)
{
}

FolderChanges::~FolderChanges()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FolderChanges::watchAll()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    // Watch numbers belong to the descriptor just closed; kept, they could match other folders'
    // watches on the new one.
    m_standIns.clear();
    m_descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_descriptor < 0)
        return false;
    for (const QString &folder : std::as_const(m_folders)) {
        const QString watched = nearestExisting(folder);
        const int watch = watched.isEmpty()
            ? -1
            : inotify_add_watch(m_descriptor, QFile::encodeName(watched).constData(), kFolderEvents);
        // All or nothing: one folder without a watch drops the descriptor, so the next ask answers
        // true instead of missing that folder's changes.
        if (watch < 0) {
            ::close(m_descriptor);
            m_descriptor = -1;
            return false;
        }
        if (watched != QDir::cleanPath(QDir(folder).absolutePath()))
            m_standIns.append(watch);
    }
    return true;
}

bool FolderChanges::changedSinceLastAsk()
{
    if (m_descriptor < 0) {
        watchAll();
        return true;
    }
    bool changed = false;
    alignas(struct inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(m_descriptor, events, sizeof events);
        if (got > 0) {
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                at += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
                // An event without a name concerns the watched folder itself, an overflow means
                // events were lost, and IN_IGNORED that a watch is gone. These count whatever
                // names were given.
                const bool aboutTheFolder = event->len == 0 || (event->mask & (IN_Q_OVERFLOW | IN_IGNORED)) != 0;
                changed = changed || m_names.isEmpty() || aboutTheFolder || m_standIns.contains(event->wd)
                    || m_names.contains(QFile::decodeName(event->name));
            }
            // Reads on after a match too, since the queue has to be empty before the loop ends.
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            changed = true; // the descriptor failed: watch again
        break;
    }
    // A folder that appeared, went or moved is watched again where it is now.
    if (changed)
        watchAll();
    return changed;
}
