#pragma once

#include <QStringList>

// Whether anything changed in a few folders since the last ask: an entry made, removed,
// renamed, written or given other attributes, or the folder itself removed or moved. Linux
// inotify, its descriptor read without blocking on every ask, so a change made just before
// the ask is already seen. A folder that does not exist yet is watched through its nearest
// existing parent, which tells when it appears. Given names, only changes of entries of those
// names count (and any change of a folder watched in place of a missing one). Not for several
// threads at once: callers lock.
class FolderChanges
{
public:
    explicit FolderChanges(const QStringList &folders, const QStringList &names = {});
    ~FolderChanges();
    FolderChanges(const FolderChanges &) = delete;
    FolderChanges &operator=(const FolderChanges &) = delete;

    QStringList folders() const { return m_folders; }
    // True on the first ask, after any change, and on every ask while the folders cannot be
    // watched.
    bool changedSinceLastAsk();

private:
    bool watchAll();

    QStringList m_folders;
    QStringList m_names;
    QList<int> m_standIns; // watches of a parent in place of a missing folder
    int m_descriptor = -1;
};
