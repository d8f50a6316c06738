#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <mutex>

// Whether a file may have changed since a look at the disk, told without looking again in
// the common case: the kernel notes every change in a watched folder (inotify: writes,
// attribute and time changes, creations, deletions and renames), and an empty queue of notes
// is one non-blocking read, where a stat walks the whole path. The folders above are watched
// for their own move or removal, after which a path may name another folder. Only what the
// notes cover exactly gets a mark: a regular file with one name, or a name with no file yet
// (also in a folder that is not there yet), in a folder reached without links, on a local file
// system. Anything else (a link, a network
// file system, no watches left) gets none, and its caller looks at the disk every time, as
// without the watch. Process-wide and thread-safe.
class FolderChangeWatch
{
public:
    struct Mark
    {
        int watch = -1;
        QString entry; // the entry of the watched folder it is about; empty: every entry
        quint64 changes = 0;
        quint64 epoch = 0;
        bool isValid() const { return watch >= 0; }
    };

    static FolderChangeWatch &instance();

    FolderChangeWatch();
    ~FolderChangeWatch();
    FolderChangeWatch(const FolderChangeWatch &) = delete;
    FolderChangeWatch &operator=(const FolderChangeWatch &) = delete;

    // Taken before the caller's own look at the file, so a change after that look shows in
    // unchanged(). Invalid when the file cannot be watched.
    Mark mark(const QString &filePath);
    // Of a folder's own entries (made, removed, renamed, written, given other attributes) and
    // of the folder's move or removal; a folder not there yet is covered by the nearest one
    // above. Invalid when the folder cannot be watched.
    Mark markFolder(const QString &folder);
    // True when nothing changed of the file (or, for a folder's mark, of the folder's entries)
    // since the mark was taken; false for an invalid mark. Notes of other files in the same
    // folder leave a file's mark as it is.
    bool unchanged(const Mark &mark);

    static constexpr int kMaxFolders = 256;

private:
    // The mark of the folder a path names an entry of (or of the nearest one above while it is
    // not there); invalid when that folder cannot be watched.
    Mark folderMarkOf(const QString &entryPath, bool everyEntry);
    static QString entryKey(int watch, const QString &entry);
    quint64 changesLocked(int watch, const QString &entry) const;
    void drainLocked();
    int watchLocked(const QString &folder);

    std::mutex m_mutex;
    int m_fd = -1;
    quint64 m_epoch = 0; // raised when notes were lost or a watched folder moved or went
    QHash<QString, int> m_folders;
    QSet<QString> m_ancestors; // folders above watched ones, watched for their own move or removal
    QHash<int, quint64> m_changes;
    QHash<QString, quint64> m_entryChanges; // by watch and entry name (entryKey)
};
