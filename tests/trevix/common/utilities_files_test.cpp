/*
 * Runs the file helpers of Utilities against real files in a small tree below the test's home
 * folder. The tests copy files and folders, delete them, look up a file by its stem and decide
 * whether a path lies inside a root. Much of it is about symbolic links: copying and deleting must
 * not go through them to what they point at, and containment is judged by where they lead. Results
 * are checked both by return value and by what is on disk afterwards.
 */
#include "common/utilities.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "testenvironment.h"

namespace {

class FilesTest : public ::testing::Test
{
protected:
    QString root;

    void SetUp() override
    {
        // The tree is one level below the home folder, which leaves room beside it for targets
        // that must survive a deletion.
        root = TestEnvironment::currentHome() + QStringLiteral("/tree");
        QDir().mkpath(root);
    }

    void TearDown() override
    {
        // Leave nothing write-protected behind for the next test's clean-up.
        QDirIterator it(TestEnvironment::currentHome(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Setting permissions acts on the target of a link, so links are skipped to leave
            // whatever they point at unchanged.
            if (!QFileInfo(path).isSymLink())
                QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteUser | QFile::ExeUser | QFile::ReadUser);
        }
    }

    // An empty argument gives the root with a trailing slash, which one test uses as a folder
    // path.
    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }

    // Creates missing parent folders and replaces earlier content, then returns the full path. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString write(const QString &relative, const QByteArray &content = "content")
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile file(p);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return p;
    }

    // The marker text tells a file that cannot be opened from one that is empty.
    static QByteArray read(const QString &p)
    {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

} // namespace



TEST_F(FilesTest, CopyFileFollowsItsRules)
{
    const QString source = write(QStringLiteral("a.txt"), "new");
    const QString existing = write(QStringLiteral("b.txt"), "old");

    // The two spellings name the same file once cleaned. That counts as success even with
    // overwriting off, as there is nothing to do.
    EXPECT_TRUE(Utilities::copyFileToPath(source, root + QStringLiteral("/./a.txt"), false)) << "equal paths";
    EXPECT_FALSE(Utilities::copyFileToPath(path(QStringLiteral("missing")), path(QStringLiteral("c.txt")), true));
    // With overwriting off an existing target makes the copy fail, and the read below confirms
    // that the old content stayed.
    EXPECT_FALSE(Utilities::copyFileToPath(source, existing, false));
    EXPECT_EQ(read(existing), "old");
    EXPECT_TRUE(Utilities::copyFileToPath(source, existing, true));
    EXPECT_EQ(read(existing), "new");
    EXPECT_TRUE(Utilities::copyFileToPath(source, path(QStringLiteral("c.txt")), false));
    EXPECT_EQ(read(path(QStringLiteral("c.txt"))), "new");
    EXPECT_FALSE(Utilities::copyFileToPath(path(QString()), path(QStringLiteral("d.txt")), true)) << "a folder is no source";
}

TEST_F(FilesTest, FailingCopyLeavesTheTargetUntouched)
{
    const QString target = write(QStringLiteral("b.txt"), "old");
    // A regular file that opens but cannot be read (even by root): the read fails mid-copy.
    ASSERT_TRUE(QFileInfo(QStringLiteral("/proc/self/mem")).isFile());
    // The open succeeds, but reading from offset 0 fails because that address is not mapped. The
    // target must keep its old content although overwriting was allowed.
    EXPECT_FALSE(Utilities::copyFileToPath(QStringLiteral("/proc/self/mem"), target, true));
    EXPECT_EQ(read(target), "old");
    // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
    // show up.
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.txt")}) << "no temporary left";

    const QString source = write(QStringLiteral("a.txt"), "new");
    // Copying a single file does not create the target's folder. In the next case the would-be
    // parent is a regular file, so no folder could exist there at all.
    EXPECT_FALSE(Utilities::copyFileToPath(source, path(QStringLiteral("nofolder/x.txt")), true));
    EXPECT_FALSE(Utilities::copyFileToPath(source, path(QStringLiteral("b.txt/x.txt")), true));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nofolder"))));
}

TEST_F(FilesTest, CopyDirectoryCopiesHiddenEntriesAndHonoursOverwrite)
{
    write(QStringLiteral("src/.hidden"), "h");
    write(QStringLiteral("src/sub/deep.txt"), "deep");
    write(QStringLiteral("src/keep.txt"), "new");
    write(QStringLiteral("dst/keep.txt"), "old");

    // An existing file that is skipped because overwriting is off does not count as a failure: the
    // result is true while dst/keep.txt still reads "old".
    EXPECT_TRUE(Utilities::copyDirectoryFiles(path(QStringLiteral("src")), path(QStringLiteral("dst")), false));
    EXPECT_EQ(read(path(QStringLiteral("dst/.hidden"))), "h");
    EXPECT_EQ(read(path(QStringLiteral("dst/sub/deep.txt"))), "deep");
    EXPECT_EQ(read(path(QStringLiteral("dst/keep.txt"))), "old");

    EXPECT_TRUE(Utilities::copyDirectoryFiles(path(QStringLiteral("src")), path(QStringLiteral("dst")), true));
    EXPECT_EQ(read(path(QStringLiteral("dst/keep.txt"))), "new");

    // Unlike the single file copy, copying a folder creates all missing levels of its target, here
    // new, a and b.
    EXPECT_TRUE(Utilities::copyDirectoryFiles(path(QStringLiteral("src")), path(QStringLiteral("new/a/b")), false));
    EXPECT_EQ(read(path(QStringLiteral("new/a/b/sub/deep.txt"))), "deep");

    EXPECT_FALSE(Utilities::copyDirectoryFiles(path(QStringLiteral("nosuch")), path(QStringLiteral("x")), true));
}

TEST_F(FilesTest, CopyDirectoryReportsAFileItCouldNotCopy)
{
    write(QStringLiteral("src/a.txt"), "a");
    write(QStringLiteral("src/b.txt"), "b");
    write(QStringLiteral("src/sub/c.txt"), "c");
    // Where b.txt and sub/c.txt must go, a folder with content stands: they cannot be copied.
    write(QStringLiteral("dst/b.txt/blocker"), "x");
    // The second blocker sits one level down, so a failure in a subfolder is set up as well as one
    // at the top.
    write(QStringLiteral("dst/sub/c.txt/blocker"), "x");
    EXPECT_FALSE(Utilities::copyDirectoryFiles(path(QStringLiteral("src")), path(QStringLiteral("dst")), true));
    EXPECT_EQ(read(path(QStringLiteral("dst/a.txt"))), "a") << "the others are still copied";
}

TEST_F(FilesTest, CopyDirectoryRefusesItselfAndSkipsLinkedFolders)
{
    write(QStringLiteral("src/a.txt"), "a");
    // The link leads to the root, which itself contains src. Following it while copying would come
    // back to the same folder again and again.
    ASSERT_TRUE(QFile::link(root, path(QStringLiteral("src/loop"))));
    // A target inside the source would grow the tree being copied. The call is refused before the
    // target folder is made, as the next check shows.
    EXPECT_FALSE(Utilities::copyDirectoryFiles(path(QStringLiteral("src")), path(QStringLiteral("src/inner")), true));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("src/inner"))));
    EXPECT_FALSE(Utilities::copyDirectoryFiles(path(QStringLiteral("src")), path(QStringLiteral("src")), true));
    EXPECT_EQ(read(path(QStringLiteral("src/a.txt"))), "a");

    // Leaving out the linked folder is not an error, so the copy still returns true.
    EXPECT_TRUE(Utilities::copyDirectoryFiles(path(QStringLiteral("src")), path(QStringLiteral("out")), true));
    EXPECT_EQ(read(path(QStringLiteral("out/a.txt"))), "a");
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out/loop"))));
}

TEST_F(FilesTest, DeleteHelpersTable)
{
    write(QStringLiteral("file.txt"));
    write(QStringLiteral("folder/inner.txt"));
    // The result and the state afterwards are separate columns because they can differ: deleting a
    // missing path returns false although the path is gone. Rows run in order on one tree, so
    // deleteFolder must refuse file.txt before the later row deletes it.
    const struct {
        const char *name;
        bool (*remove)(const QString &);
        QString target;
        bool result;
        bool gone;
    } cases[] = {
        {"deleteFile empty", Utilities::deleteFile, QString(), false, false},
        {"deleteFile folder", Utilities::deleteFile, path(QStringLiteral("folder")), false, false},
        {"deleteFile missing", Utilities::deleteFile, path(QStringLiteral("missing")), false, true},
        {"deleteFolder file", Utilities::deleteFolder, path(QStringLiteral("file.txt")), false, false},
        {"deleteFile file", Utilities::deleteFile, path(QStringLiteral("file.txt")), true, true},
        {"deleteFileOrFolder empty", Utilities::deleteFileOrFolder, QString(), false, false},
        {"deleteFileOrFolder missing", Utilities::deleteFileOrFolder, path(QStringLiteral("missing")), false, true},
        {"deleteFileOrFolder folder", Utilities::deleteFileOrFolder, path(QStringLiteral("folder")), true, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.remove(c.target), c.result) << c.name;
        // An empty path never exists, so the check below would report it as gone and contradict
        // the false in its rows.
        if (!c.target.isEmpty()) {
            EXPECT_EQ(!QFileInfo::exists(c.target), c.gone) << c.name;
        }
    }
}

TEST_F(FilesTest, DeletingNeverFollowsLinks)
{
    const QString outside = TestEnvironment::currentHome() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QFile keep(outside + QStringLiteral("/precious.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();

    write(QStringLiteral("scene/a.txt"));
    // One link to a folder and one to a file, since a recursive delete may treat the two
    // differently. Both must vanish with the scene while precious.txt stays.
    ASSERT_TRUE(QFile::link(outside, path(QStringLiteral("scene/linkdir"))));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/precious.txt"), path(QStringLiteral("scene/linkfile"))));

    Utilities::deleteDir(path(QStringLiteral("scene")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("scene"))));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));

    // Now the link itself is the path to delete, not an entry found on the way down.
    ASSERT_TRUE(QFile::link(outside, path(QStringLiteral("top"))));
    EXPECT_TRUE(Utilities::deleteFileOrFolder(path(QStringLiteral("top"))));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("top"))).isSymLink());
    // The path leaves the folder and enters it again, but still ends at a regular file, which
    // deleteFolder refuses.
    EXPECT_FALSE(Utilities::deleteFolder(outside + QStringLiteral("/../outside/precious.txt")));
}

TEST_F(FilesTest, DeleteDirRemovesReadOnlyContentAndStopsAtTheFolder)
{
    write(QStringLiteral("profiles/only.riDuzoziv/manifest.json"));
    write(QStringLiteral("profiles/only.riDuzoziv/Images/a.png"));
    const QString images = path(QStringLiteral("profiles/only.riDuzoziv/Images"));
    ASSERT_TRUE(QFile::setPermissions(images + QStringLiteral("/a.png"), QFile::ReadUser));
    // On Unix, removing an entry needs write permission on the folder that holds it. Without it on
    // Images, a.png cannot be removed until the permission is restored.
    ASSERT_TRUE(QFile::setPermissions(images, QFile::ReadUser | QFile::ExeUser));

    Utilities::deleteDir(path(QStringLiteral("profiles/only.riDuzoziv")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("profiles/only.riDuzoziv"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("profiles"))).isDir()) << "the empty parent stays";
    // An empty path must do nothing, and in particular must not be taken for some existing folder.
    Utilities::deleteDir(QString());
    EXPECT_TRUE(QFileInfo(root).isDir());
}

TEST_F(FilesTest, DeleteContentsExceptKeepsNamedEntries)
{
    write(QStringLiteral("data/defaultData/keep.txt"));
    write(QStringLiteral("data/profiles/x/y.txt"));
    write(QStringLiteral("data/.hidden"));
    const QString outside = write(QStringLiteral("elsewhere/precious.txt"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("data/link"))));

    // Entries to keep are matched by name directly below the folder. The hidden file and the link
    // go, but the folder behind the link keeps its file.
    EXPECT_TRUE(Utilities::deleteFolderContentsExcept(path(QStringLiteral("data")), {QStringLiteral("defaultData")}));
    EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("defaultData")});
    EXPECT_TRUE(QFileInfo::exists(outside));
    // A missing folder is reported as a failure, not as one that is already empty.
    EXPECT_FALSE(Utilities::deleteFolderContentsExcept(path(QStringLiteral("nosuch")), {}));
}

TEST_F(FilesTest, MatchingFileNamePrefersTheAnimation)
{
    EXPECT_EQ(Utilities::getMatchingFileName(QStringLiteral("/")), QStringLiteral("/"));
    const QString stem = path(QStringLiteral("Images/anim"));
    // With no matching file on disk the stem comes back unchanged.
    EXPECT_EQ(Utilities::getMatchingFileName(stem), stem);
    write(QStringLiteral("Images/anim.gif"));
    EXPECT_EQ(Utilities::getMatchingFileName(stem), stem + QStringLiteral(".gif"));
    // Both files exist from here on, so this result shows that .mbg is preferred to .gif.
    write(QStringLiteral("Images/anim.mbg"));
    EXPECT_EQ(Utilities::getMatchingFileName(stem), stem + QStringLiteral(".mbg"));
}

TEST_F(FilesTest, PathInsideRootTable)
{
    write(QStringLiteral("scene/Images/a.png"));
    // The name begins with the root's own name, so comparing paths as plain text without a
    // separator would wrongly accept it.
    write(QStringLiteral("scene-other/b.png"));
    // One link leads out of the scene to the home folder, the other stays within it, so a link
    // alone does not decide the answer.
    ASSERT_TRUE(QFile::link(TestEnvironment::currentHome(), path(QStringLiteral("scene/escape"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("scene/Images")), path(QStringLiteral("scene/inner"))));
    const QString scene = path(QStringLiteral("scene"));
    // Relative candidates are taken from the scene folder, and a file that does not exist yet may
    // still be inside. Thus Images/new/not-yet.png is accepted, while escape/new.txt is refused
    // because its existing part leads to the home folder.
    const struct {
        QString candidate;
        bool inside;
    } cases[] = {
        {scene, true},
        {scene + QStringLiteral("/Images/a.png"), true},
        {QStringLiteral("Images/a.png"), true},
        {QStringLiteral("Images/new/not-yet.png"), true},
        {scene + QStringLiteral("/inner/a.png"), true},
        {scene + QStringLiteral("/../scene-other/b.png"), false},
        {QStringLiteral("../scene-other/b.png"), false},
        {path(QStringLiteral("scene-other")), false},
        {scene + QStringLiteral("/escape/tree/scene-other"), false},
        {scene + QStringLiteral("/escape/new.txt"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QString(), false},
        {scene + QStringLiteral("/loopA"), false},
        {scene + QStringLiteral("/loopA/x.png"), false},
        {scene + QStringLiteral("/loopA/deeper/x.png"), false},
        {scene + QStringLiteral("/self/x.png"), false},
        {QStringLiteral("loopB/x.png"), false},
    };
    // Links that never resolve: where they lead is unknown, so nothing through them is inside.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("scene/loopB")), path(QStringLiteral("scene/loopA"))));
    // This closes the circle: loopA leads to loopB and back. A link can be created before its
    // target exists, so the first one could already point here.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("scene/loopA")), path(QStringLiteral("scene/loopB"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("scene/self")), path(QStringLiteral("scene/self"))));
    for (const auto &c : cases)
        EXPECT_EQ(Utilities::isPathInside(scene, c.candidate), c.inside) << c.candidate.toStdString();
    // An empty root contains nothing, not even an existing absolute path.
    EXPECT_FALSE(Utilities::isPathInside(QString(), scene));
}
