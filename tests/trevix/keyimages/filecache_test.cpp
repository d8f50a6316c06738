// The decoded picture cache on real files: a picture served again without a look at the disk
// (its folder watched) still shows every change of its file at the next look.
#include "keyimages/keyimagefilecache.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <cstdio>

namespace {

QImage filled(QColor colour)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A null image becomes an invalid QColor, which equals the expected colour of the "removed" case,
// so "no picture" is compared like any other result.
QColor shown(const QImage &image) { return image.isNull() ? QColor() : image.pixelColor(0, 0); }

} // namespace

TEST(KeyImageFileCache, EveryChangeOfACachedPictureShowsAtTheNextLook)
{
    const struct
    {
        const char *change;
        // Returns whether the change really took place; the loop asserts it, so a failed file
        // operation is not mistaken for a stale cache.
        std::function<bool(const QString &folder, const QString &file)> make;
        QColor expected; // invalid: no picture
    } cases[] = {
        {"rewritten in place", [](const QString &, const QString &file) { return filled(Qt::blue).save(file, "PNG"); },
         QColor(Qt::blue)},
        {"replaced by a rename",
         [](const QString &folder, const QString &file) {
             // std::rename replaces an existing target on POSIX systems, while QFile::rename
             // refuses to overwrite one.
             const QString other = folder + QStringLiteral("/other.png");
             return filled(Qt::green).save(other, "PNG")
                 && std::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()) == 0;
         },
         QColor(Qt::green)},
        {"removed", [](const QString &, const QString &file) { return QFile::remove(file); }, QColor()},
        {"its folder replaced",
         [](const QString &folder, const QString &file) {
             // The path stays the same, but the directory behind it is a new one; the red picture
             // lives on in the renamed folder.
             return QDir().rename(folder, folder + QStringLiteral("-old")) && QDir().mkpath(folder)
                 && filled(Qt::yellow).save(file, "PNG");
         },
         QColor(Qt::yellow)},
    };
    KeyImageFileCache &cache = KeyImageFileCache::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // The cache is one shared instance, so entries of an earlier case are dropped first.
        cache.clear();
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/Scene/Images");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/key.png");
        ASSERT_TRUE(filled(Qt::red).save(file, "PNG"));
        EXPECT_EQ(shown(cache.load(file)), QColor(Qt::red));
        bool isFile = false;
        const QImage again = cache.load(file, &isFile);
        EXPECT_EQ(shown(again), QColor(Qt::red)) << "served again";
        EXPECT_TRUE(isFile);
        ASSERT_TRUE(c.make(folder, file));
        // No event loop runs between the change and this call, so load() has to notice the change
        // without a delivered signal.
        const QImage changed = cache.load(file, &isFile);
        EXPECT_EQ(shown(changed), c.expected);
        // The flag still holds true from the load before, so the "removed" case passes only if
        // load() writes false into it.
        EXPECT_EQ(isFile, c.expected.isValid());
        // Catches a cache that reports a change once and then falls back to the old red picture.
        EXPECT_EQ(shown(cache.load(file)), c.expected) << "and it stays so";
    }
}
