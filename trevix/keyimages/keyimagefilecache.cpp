#include "keyimages/keyimagefilecache.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

KeyImageFileCache &KeyImageFileCache::instance()
{
    static KeyImageFileCache cache;
    return cache;
}

KeyImageFileCache::FileStamp KeyImageFileCache::stampOf(const QString &path)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    // Built-in pictures (":/...") live in the program's resources, not on the disk.
    if (!path.startsWith(QLatin1Char(':'))) {
        struct stat buffer;
        if (::stat(QFile::encodeName(path).constData(), &buffer) != 0 || !S_ISREG(buffer.st_mode))
            return stamp;
        stamp.isFile = true;
        stamp.size = qint64(buffer.st_size);
        stamp.modified = qint64(buffer.st_mtim.tv_sec) * 1000000000 + buffer.st_mtim.tv_nsec;
        stamp.changed = qint64(buffer.st_ctim.tv_sec) * 1000000000 + buffer.st_ctim.tv_nsec;
        return stamp;
    }
#endif
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.isFile = true;
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    return stamp;
}

QImage KeyImageFileCache::load(const QString &path, bool *isFile)
{
    FolderChangeWatch &watch = FolderChangeWatch::instance();
    FolderChangeWatch::Mark known;
    QImage knownImage;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_files.constFind(path);
        if (found != m_files.constEnd()) {
            known = found->mark;
            knownImage = found->image;
        }
    }
    if (known.isValid() && watch.unchanged(known)) {
        if (isFile)
            *isFile = true;
        return knownImage;
    }
    // A note of the folder may be some other file's: a new mark, taken before the look at
    // the disk, goes on with the same picture.
    FolderChangeWatch::Mark mark = known.isValid() ? watch.mark(path) : FolderChangeWatch::Mark();
    // The change time moves with every rewrite and rename of the file, also when the
    // modification time is set back.
    const FileStamp stamp = stampOf(path);
    if (isFile)
        *isFile = stamp.isFile;
    if (!stamp.isFile) {
        if (known.isValid()) {
            // Gone: later looks go to the disk once each, as for any missing file.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_files.remove(path);
        }
        return QImage();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_files.find(path);
        if (found != m_files.end() && found->stamp == stamp) {
            if (known.isValid())
                found->mark = mark;
            return found->image;
        }
    }
    // Marked before the file is read, so any change after the reading is noted.
    if (!known.isValid())
        mark = watch.mark(path);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return image;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_files.size() >= kCapacity) {
        m_files.clear();
        m_handedOut.clear();
        m_fitted.clear();
    }
    m_files.insert(path, FileEntry{stamp, image, mark});
    m_handedOut.insert(image.cacheKey(), true);
    return image;
}

QImage KeyImageFileCache::fit(const QImage &source, const QSize &size)
{
    const QImage scaled = source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return source;
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(source.hasAlphaChannel() ? Qt::transparent : Qt::black);
    QPainter painter(&canvas);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    painter.end();
    return canvas;
}

QImage KeyImageFileCache::fitted(const QImage &source, const QSize &size)
{
    if (source.isNull())
        return source;
    const FittedKey key{source.cacheKey(), size.width(), size.height()};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_handedOut.contains(source.cacheKey()))
            return fit(source, size);
        const auto found = m_fitted.constFind(key);
        if (found != m_fitted.constEnd())
            return *found;
    }
    const QImage result = fit(source, size);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fitted.size() >= kCapacity)
        m_fitted.clear();
    m_fitted.insert(key, result);
    return result;
}

void KeyImageFileCache::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files.clear();
    m_handedOut.clear();
    m_fitted.clear();
}
