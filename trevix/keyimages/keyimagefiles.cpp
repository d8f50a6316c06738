/*
 * Turns folder and name pairs into paths and reads pictures from finished paths. The path builders
 * answer a refused name with an empty string and the loaders answer an empty path with a null
 * image, so their results can be chained without a test between. Whether a name stays in its
 * folder is decided by the builders alone; load takes its path as given.
 */
#include "keyimages/keyimagefiles.h"

#include "common/utilities.h"
#include "keyimages/keyimagefilecache.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

bool KeyImageFiles::isBareName(const QString &name)
{
    // Both separators are refused on every platform; only the whole names "." and ".." are, so
    // "..a.png" passes.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String("..") && name != QLatin1String(".");
}

QString KeyImageFiles::inImagesFolder(const QString &imagesFolder, const QString &name)
{
    if (imagesFolder.isEmpty() || !isBareName(name))
        return QString();
    const QString folder = QDir::fromNativeSeparators(imagesFolder);
    return QDir::toNativeSeparators(folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name);
}

QString KeyImageFiles::joinedPath(const QString &root, const QString &name)
{
    if (root.isEmpty() || name.isEmpty())
        return QString();
    // cleanPath folds ".." by text alone: "/a/b" with "../c.png" gives "/a/c.png", which
    // insideFolder then has to test.
    return QDir::toNativeSeparators(
        QDir::cleanPath(QDir::fromNativeSeparators(root) + QLatin1Char('/') + QDir::fromNativeSeparators(name)));
}

QString KeyImageFiles::insideFolder(const QString &root, const QString &name)
{
    const QString path = joinedPath(root, name);
    if (path.isEmpty() || !Utilities::isPathInside(root, QDir::fromNativeSeparators(path)))
        return QString();
    return path;
}

QImage KeyImageFiles::load(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    const QString plain = QDir::fromNativeSeparators(path);
    bool isFile = false;
    const QImage image = KeyImageFileCache::instance().load(plain, &isFile);
    // Existence decides, not decoding: a file that does not decode gives a null image and ends the
    // suffix search.
    if (isFile)
        return image;
    // A name without suffix finds the file with one of the readable image suffixes.
    for (const QByteArray &suffix : QImageReader::supportedImageFormats()) {
        const QImage candidate = KeyImageFileCache::instance().load(plain + QLatin1Char('.') + QString::fromLatin1(suffix), &isFile);
        if (isFile)
            return candidate;
    }
    return QImage();
}

QImage KeyImageFiles::loadEncrypted(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    QImage image;
    // Deciphered anew on each call, past the file cache; data that does not decode leaves image
    // null.
    image.loadFromData(Utilities::decryptImageGif(path), "GIF");
    return image;
}

bool KeyImageFiles::existsAsImage(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString plain = QDir::fromNativeSeparators(path);
    // Nothing is decoded here, so true does not promise a picture from load.
    if (QFileInfo::exists(plain))
        return true;
    for (const QByteArray &suffix : QImageReader::supportedImageFormats()) {
        if (QFileInfo::exists(plain + QLatin1Char('.') + QString::fromLatin1(suffix)))
            return true;
    }
    return false;
}

QString KeyImageFiles::ownImagesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/images");
}
