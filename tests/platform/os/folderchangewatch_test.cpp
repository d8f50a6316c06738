// The folder change watch on real files: every kind of change to a watched file breaks its
// mark, and only files whose folder notes cover every change get one.
#include "os/folderchangewatch.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// True only if every byte was accepted. The file is closed on return, so the change is complete
// before a caller looks at the mark. An existing file is truncated and rewritten in place, not
// replaced by a new one.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Each case builds its starting state in a temporary folder of its own, takes a mark, makes one
// change and looks at the mark again.
TEST(FolderChangeWatch, AMarkHoldsUntilTheFileOrItsFolderChanges)
{
    const struct
    {
        const char *change;
        int before; // before the mark: 2 the file, 1 only its folder, 0 not even the folder
        // Returns whether the change itself succeeded, so a step that failed on disk is not
        // mistaken for a change the watch missed.
        std::function<bool(const QString &folder, const QString &file)> make;
    } cases[] = {
        {"rewritten in place, same size", 2, [](const QString &, const QString &file) { return writeFile(file, "PICTURE2"); }},
        {"modification time set back", 2,
         [](const QString &, const QString &file) {
             // The file must be open for its time to be set, and ReadWrite opens it without
             // truncating. The bytes stay the same and only the time moves, back to January 1970.
             QFile opened(file);
             return opened.open(QIODevice::ReadWrite)
                 && opened.setFileTime(QDateTime::fromSecsSinceEpoch(1000000), QFileDevice::FileModificationTime);
         }},
        {"replaced by a rename", 2,
         [](const QString &folder, const QString &file) {
             // The replacement is written beside the file and then renamed over it. The plain
             // rename call is used because it replaces an existing target, which QFile::rename
             // refuses to do.
             const QString other = folder + QStringLiteral("/other.png");
             return writeFile(other, "PICTURE3") && ::rename(QFile::encodeName(other), QFile::encodeName(file)) == 0;
         }},
        {"removed", 2, [](const QString &, const QString &file) { return QFile::remove(file); }},
        {"rights changed", 2,
         [](const QString &, const QString &file) { return ::chmod(QFile::encodeName(file), 0600) == 0; }},
        {"created where there was none", 1, [](const QString &, const QString &file) { return writeFile(file, "NEW"); }},
        {"created with its folder", 0,
         [](const QString &folder, const QString &file) { return QDir().mkpath(folder) && writeFile(file, "NEW"); }},
        {"its folder renamed away", 2,
         [](const QString &folder, const QString &) { return QDir().rename(folder, folder + QStringLiteral("-moved")); }},
        {"a folder above replaced by another of the same name", 2,
         [](const QString &folder, const QString &file) {
             // Here folder is ".../Scene/Images", so this is ".../Scene". The whole tree moves to
             // "Scene-old" and the same path is built again with the same bytes, so neither the
             // path nor the content shows that anything happened.
             const QString scene = QFileInfo(folder).path();
             return QDir().rename(scene, scene + QStringLiteral("-old")) && QDir().mkpath(folder)
                 && writeFile(file, "PICTURE1");
         }},
    };
    // One instance serves all cases, so marks of earlier cases must not disturb later ones; the
    // temporary folders keep their paths apart.
    FolderChangeWatch &watch = FolderChangeWatch::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/Scene/Images");
        // With before at 0, neither Scene nor Images exists and only the temporary root is there.
        // With 1, the folder is there but the file is not. A mark must be valid in both cases,
        // since it also stands for a file that is absent.
        if (c.before >= 1) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        const QString file = folder + QStringLiteral("/key.png");
        if (c.before == 2) {
            ASSERT_TRUE(writeFile(file, "PICTURE1"));
        }
        const FolderChangeWatch::Mark mark = watch.mark(file);
        ASSERT_TRUE(mark.isValid());
        EXPECT_TRUE(watch.unchanged(mark)) << "nothing changed yet";
        EXPECT_TRUE(watch.unchanged(mark)) << "a look changes nothing";
        ASSERT_TRUE(c.make(folder, file));
        // No event loop runs and nothing waits between the change and this look, so the call
        // itself has to find the change.
        EXPECT_FALSE(watch.unchanged(mark)) << "the change is noted at once";
        // The look that finds the change must not renew the mark; only a new call to mark does
        // that.
        EXPECT_FALSE(watch.unchanged(mark)) << "and stays noted";
        // Skipped when the folder was renamed away. After "removed" the folder is still there, so
        // the new mark is one for a missing file.
        if (QFile::exists(folder)) {
            const FolderChangeWatch::Mark again = watch.mark(file);
            ASSERT_TRUE(again.isValid());
            EXPECT_TRUE(watch.unchanged(again)) << "a new mark holds again";
        }
    }
}

// Puts one plain file beside several paths that reach a file or folder in another way, and expects
// a mark for the plain one only.
TEST(FolderChangeWatch, FilesItCannotCoverGetNoMark)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/Images");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/key.png");
    ASSERT_TRUE(writeFile(file, "PICTURE"));
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere.png");
    ASSERT_TRUE(writeFile(elsewhere, "PICTURE"));
    // QFile::link makes symbolic links, one to a file outside the folder and one to the folder
    // itself. The bytes behind link.png can change without any change to the entries of Images.
    ASSERT_TRUE(QFile::link(elsewhere, folder + QStringLiteral("/link.png")));
    ASSERT_TRUE(QFile::link(folder, root.path() + QStringLiteral("/linkedfolder")));
    // A hard link: second.png and elsewhere.png are one file under two names, so a write through
    // the name outside Images changes the content seen inside it.
    ASSERT_EQ(::link(QFile::encodeName(elsewhere), QFile::encodeName(folder + QStringLiteral("/second.png"))), 0);
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"a link to a file elsewhere", folder + QStringLiteral("/link.png")},
        {"a file in a folder reached through a link", root.path() + QStringLiteral("/linkedfolder/key.png")},
        {"a file with a second name", folder + QStringLiteral("/second.png")},
        {"a relative path", QStringLiteral("Images/key.png")},
        {"a name below a file", file + QStringLiteral("/inner.png")},
        {"a folder's path", folder + QStringLiteral("/")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const FolderChangeWatch::Mark mark = FolderChangeWatch::instance().mark(c.path);
        EXPECT_FALSE(mark.isValid());
        // An invalid mark must read as changed; if it read as unchanged, a caller would keep stale
        // content for a file nobody watches.
        EXPECT_FALSE(FolderChangeWatch::instance().unchanged(mark)) << "without a mark the caller looks at the disk";
    }
    // Shows that the refusals above come from the paths themselves and not from a watch that gives
    // no marks at all in this folder.
    EXPECT_TRUE(FolderChangeWatch::instance().mark(file).isValid()) << "the plain file beside them is watched";
}

// A folder's mark: every change of its own entries breaks it, so do its removal and its coming
// when it was not there; a change below one of its entries' folders does not.
TEST(FolderChangeWatch, AFolderMarkHoldsUntilAnEntryOfTheFolderChanges)
{
    const struct
    {
        const char *change;
        // When false, only the parent of the folder exists, and the mark stands for the folder's
        // absence.
        bool exists; // the folder is there when the mark is taken
        bool breaks;
        std::function<bool(const QString &folder)> make;
    } cases[] = {
        {"an entry folder made", true, true, [](const QString &folder) { return QDir(folder).mkdir(QStringLiteral("new.plugin")); }},
        {"an entry folder removed", true, true, [](const QString &folder) { return QDir(folder).rmdir(QStringLiteral("old.plugin")); }},
        {"an entry renamed", true, true,
         [](const QString &folder) { return QDir(folder).rename(QStringLiteral("old.plugin"), QStringLiteral("other.plugin")); }},
        {"a file written", true, true, [](const QString &folder) { return writeFile(folder + QStringLiteral("/cache.json"), "{}"); }},
        {"the folder removed", true, true,
         [](const QString &folder) { return QDir(folder + QStringLiteral("/old.plugin")).removeRecursively() && QDir(folder).removeRecursively(); }},
        {"the folder made", false, true, [](const QString &folder) { return QDir().mkpath(folder); }},
        {"a file inside an entry written", true, false,
         [](const QString &folder) { return writeFile(folder + QStringLiteral("/old.plugin/manifest.json"), "{}"); }},
    };
    // The same instance as in the file tests, here asked for marks on a folder's list of entries.
    FolderChangeWatch &watch = FolderChangeWatch::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/Plugins");
        if (c.exists) {
            // Makes Plugins and, in it, the empty old.plugin that the cases remove, rename or
            // write into.
            ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/old.plugin")));
        }
        const FolderChangeWatch::Mark mark = watch.markFolder(folder);
        ASSERT_TRUE(mark.isValid());
        EXPECT_TRUE(watch.unchanged(mark));
        ASSERT_TRUE(c.make(folder));
        // Compared with the expected outcome because one case must keep its mark: manifest.json is
        // a new entry of old.plugin, while the entries of Plugins stay as they were.
        EXPECT_EQ(watch.unchanged(mark), !c.breaks);
    }
}
