#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

#include "os/folderchanges.h"

// Decoded key pictures by file, so a key composed again (every refresh, every page switch)
// does not decode and scale its state picture anew. An entry is used only while the file
// still has the size and modification time it had when it was read, so a replaced picture
// is read again at once. The disk is looked at again only after the file's folder told of a
// change (its entries are watched; a file or folder reached through a link is looked at
// every time). Pictures fitted into a key size are remembered for the pictures this cache
// handed out. Bounded; thread-safe (screen send loops compose off the GUI thread).
class KeyImageFileCache
{
public:
    static constexpr int kCapacity = 256;

    static KeyImageFileCache &instance();

    // The picture of an existing file; null when the file is missing or does not decode.
    // isFile, when given, tells whether path named a file at all (one look at the disk).
    QImage load(const QString &path, bool *isFile = nullptr);
    // source fitted into size (proportions kept, centred on a transparent or black canvas);
    // remembered when source came from load().
    QImage fitted(const QImage &source, const QSize &size);
    void clear();
    int fileEntries() const;

private:
    // What the disk says of a file: read with one stat, in nanoseconds since the epoch, so
    // no time zone is looked up on a key's every composition.
    struct FileStamp
    {
        bool isFile = false;
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;
        bool operator==(const FileStamp &other) const
        {
            return isFile == other.isFile && size == other.size && modified == other.modified && changed == other.changed;
        }
    };

    struct FileEntry
    {
        FileStamp stamp;
        QImage image;
        quint64 trustedIn = 0; // the watch epoch the stamp was last found right in; 0: none
    };

    static FileStamp stampOf(const QString &path);
    // The epoch of the watches, moved on by every change they tell of; called locked.
    quint64 currentEpoch();
    // The watch epoch in which an entry of this file that is found right may be trusted; 0 when
    // its folder cannot be watched or a link is on the way. Called unlocked (looks at the disk).
    quint64 trustFor(const QString &path);

    static QImage fit(const QImage &source, const QSize &size);

    mutable std::mutex m_mutex;
    QHash<QString, FileEntry> m_files;
    QHash<qint64, bool> m_handedOut;
    QHash<QString, QImage> m_fitted;
    QStringList m_watchedFolders;
    QHash<QString, bool> m_folderWatchable;
    std::unique_ptr<FolderChanges> m_changes;
    quint64 m_epoch = 1;
};
