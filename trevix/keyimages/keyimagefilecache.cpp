#include "keyimages/keyimagefilecache.h"

#include <QDir>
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

namespace {

constexpr int kWatchedFolderLimit = 64;

} // namespace

quint64 KeyImageFileCache::currentEpoch()
{
    if (m_changes && m_changes->changedSinceLastAsk())
        ++m_epoch;
    return m_epoch;
}

quint64 KeyImageFileCache::trustFor(const QString &path)
{
    if (path.startsWith(QLatin1Char(':')) || QFileInfo(path).isSymLink())
        return 0;
    const QString folder = QFileInfo(path).absolutePath();
    bool known = false;
    bool watchable = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_folderWatchable.constFind(folder);
        known = found != m_folderWatchable.constEnd();
        watchable = known && *found;
    }
    if (!known) // a folder reached through a link may be turned elsewhere without telling
        watchable = QFileInfo(folder).canonicalFilePath() == QDir::cleanPath(folder);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folderWatchable.insert(folder, watchable);
    if (!watchable)
        return 0;
    if (!m_watchedFolders.contains(folder)) {
        if (m_watchedFolders.size() >= kWatchedFolderLimit)
            return 0;
        m_watchedFolders.append(folder);
        m_changes = std::make_unique<FolderChanges>(m_watchedFolders);
        currentEpoch(); // the new watches start now
    }
    return m_epoch;
}

QImage KeyImageFileCache::load(const QString &path, bool *isFile)
{
    quint64 epoch = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        epoch = currentEpoch();
        const auto found = m_files.constFind(path);
        if (found != m_files.constEnd() && found->trustedIn == epoch) {
            if (isFile)
                *isFile = true;
            return found->image;
        }
    }
    // The change time moves with every rewrite and rename of the file, also when the
    // modification time is set back.
    const quint64 trust = trustFor(path);
    const FileStamp stamp = stampOf(path);
    if (isFile)
        *isFile = stamp.isFile;
    if (!stamp.isFile)
        return QImage();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_files.find(path);
        if (found != m_files.end() && found->stamp == stamp) {
            // Trusted only when no change was told since the watch epoch the stamp was read in.
            found->trustedIn = trust != 0 && trust == epoch && currentEpoch() == epoch ? epoch : 0;
            return found->image;
        }
    }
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
    // A new entry is trusted from the next load on, once its stamp is found right again.
    m_files.insert(path, FileEntry{stamp, image, 0});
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
    const QString key = QStringLiteral("%1:%2x%3").arg(source.cacheKey()).arg(size.width()).arg(size.height());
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

int KeyImageFileCache::fileEntries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_files.size());
}
