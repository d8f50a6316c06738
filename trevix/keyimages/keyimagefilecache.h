#pragma once

#include "os/folderchangewatch.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <mutex>

// Decoded key pictures by file, so a key composed again (every refresh, every page switch)
// does not decode and scale its state picture anew. An entry is used only while the file
// still has the size and modification time it had when it was read, so a replaced picture
// is read again at once. While the file's folder is watched for changes, a picture whose folder
// noted none is handed out without a look at the disk. Pictures fitted into a key size are remembered for the pictures
// this cache handed out. Bounded; thread-safe (screen send loops compose off the GUI thread).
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
        // Valid while the file's folder is watched: no note since, no look at the disk.
        FolderChangeWatch::Mark mark;
    };

    static FileStamp stampOf(const QString &path);

    static QImage fit(const QImage &source, const QSize &size);

    // A fitted picture's key: the source picture and the size, as numbers (no string built
    // per composition).
    struct FittedKey
    {
        qint64 source = 0;
        int width = 0, height = 0;
        bool operator==(const FittedKey &other) const
        {
            return source == other.source && width == other.width && height == other.height;
        }
        friend size_t qHash(const FittedKey &key, size_t seed = 0) { return qHashMulti(seed, key.source, key.width, key.height); }
    };

    mutable std::mutex m_mutex;
    QHash<QString, FileEntry> m_files;
    QHash<qint64, bool> m_handedOut;
    QHash<FittedKey, QImage> m_fitted;
};
