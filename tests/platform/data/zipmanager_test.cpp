/*
 * Packs folders and unpacks archives through ZipManager, and calls ArchiveEngine directly for
 * cancellation and entry names. ZipManager reports by signals that arrive through the event loop,
 * so a test sets up a ResultWatcher, starts the job and then waits for the result. Round trips
 * compare the unpacked tree with the source, and a refused archive must leave nothing in its
 * destination. Hostile archives are built entry by entry, since packing a real folder would not
 * produce such names.
 */
#include "archivetestsupport.h"
#include "testenvironment.h"
#include "rawzip.h"

#include "kxlibrary/archiveengine.h"
#include "kxlibrary/zipmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <zip.h>

namespace {

using TestEnvironment::readFile;
using TestEnvironment::writeFile;

// Collects every result signal of one manager, so a test can insist on exactly one.
struct ResultWatcher
{
    explicit ResultWatcher(ZipManager &zip)
        : packFinish(&zip, &ZipManager::packageFinish), packError(&zip, &ZipManager::packageError),
          unpackFinish(&zip, &ZipManager::unPackageFinish), unpackError(&zip, &ZipManager::unPackageError)
    {
    }
    int results() const
    {
        return int(packFinish.count() + packError.count() + unpackFinish.count() + unpackError.count());
    }
    // Waits for the first result, then drains what is already posted: a second result would
    // be queued by then, since the worker has ended.
    int waitForResults()
    {
        // Gives up after 600 waits of 50 ms, about 30 seconds, and then returns 0. Waiting on
        // packFinish runs the event loop for the other spies too, so a result on one of them ends
        // the loop after the current wait.
        for (int i = 0; i < 600 && results() == 0; ++i)
            packFinish.wait(50);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return results();
    }
    QSignalSpy packFinish, packError, unpackFinish, unpackError;
};

class ZipManagerTest : public ::testing::Test
{
protected:
    QString home() const { return TestEnvironment::currentHome(); }

    // Builds what a packer easily loses: names with spaces and non-ASCII letters, a dot file,
    // folders without files, and a file of 70003 bytes that contains a NUL byte.
    QString makeSampleFolder()
    {
        const QString root = home() + QStringLiteral("/scene");
        writeFile(root + QStringLiteral("/manifest.json"), "{\"Name\":\"Scène 1\"}");
        // The explicit length 3 keeps the bytes after the leading NUL; without it the second array
        // would be empty.
        writeFile(root + QStringLiteral("/Images/key 1.png"), QByteArray(70000, '\x7f') + QByteArray("\0\1\2", 3));
        writeFile(root + QStringLiteral("/profiles/Ordner ä/测试.txt"), "unicode");
        writeFile(root + QStringLiteral("/.hidden"), "dot");
        QDir().mkpath(root + QStringLiteral("/empty/nested"));
        return root;
    }

    // Unpacks and returns (error count, finish count) after insisting on one result.
    ResultWatcher *unpack(ZipManager &zip, const QString &archive, const QString &dest, bool flag = false)
    {
        // The new watcher replaces the one from the previous call, so a pointer returned earlier
        // becomes invalid. It is a member because callers read the recorded arguments after this
        // function has returned.
        watcher = std::make_unique<ResultWatcher>(zip);
        zip.unPackage(archive, dest, "utf-8", QString(), flag);
        EXPECT_EQ(watcher->waitForResults(), 1);
        return watcher.get();
    }

    std::unique_ptr<ResultWatcher> watcher;
};

TEST_F(ZipManagerTest, RoundTripKeepsEveryFileFolderAndName)
{
    const QString source = makeSampleFolder();
    const QString archive = home() + QStringLiteral("/out/scene.zip");
    // The packer does not create the target's folder; BadInputGivesExactlyOneError expects an
    // error when it is missing.
    QDir().mkpath(home() + QStringLiteral("/out"));

    // Both passes write the same archive path, so the second also replaces an existing archive.
    // With true the files lie at the root of the archive, with false below a folder named after
    // the source, here scene.
    for (const bool contentsAtRoot : {true, false}) {
        SCOPED_TRACE(contentsAtRoot);
        ZipManager packer(ZipManager::ZipLibrary);
        ResultWatcher packed(packer);
        QSignalSpy progress(&packer, &ZipManager::packageProgress);
        packer.package(archive, source, contentsAtRoot, QString(), 137);
        ASSERT_EQ(packed.waitForResults(), 1);
        ASSERT_EQ(packed.packFinish.count(), 1) << packed.packError.value(0).value(0).toString().toStdString();
        EXPECT_EQ(packed.packFinish.at(0).at(0).toString(), archive);
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.last().at(1).toString(), QStringLiteral("100"));
        EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".part")));

        const QString dest = home() + (contentsAtRoot ? QStringLiteral("/import/N1") : QStringLiteral("/import/N2"));
        ZipManager unpacker(ZipManager::SevenZipLibrary);
        ResultWatcher *result = unpack(unpacker, archive, dest);
        ASSERT_EQ(result->unpackFinish.count(), 1) << result->unpackError.value(0).value(1).toString().toStdString();
        EXPECT_EQ(result->unpackFinish.at(0).at(0).toString(), dest);
        // The sample has several entries at its top, so no single folder can name the result and
        // the destination's last part, N1, is reported. In the other layout the single top folder
        // gives scene.
        if (contentsAtRoot) {
            EXPECT_EQ(result->unpackFinish.at(0).at(1).toString(), QStringLiteral("N1"));
            EXPECT_EQ(snapshotTree(dest), snapshotTree(source));
        } else {
            EXPECT_EQ(result->unpackFinish.at(0).at(1).toString(), QStringLiteral("scene"));
            EXPECT_EQ(snapshotTree(dest + QStringLiteral("/scene")), snapshotTree(source));
        }
        EXPECT_TRUE(QFile::exists(archive)) << "the archive stays unless asked otherwise";
    }
}

TEST_F(ZipManagerTest, PasswordProtectedArchiveNeedsItsPassword)
{
    const QString source = makeSampleFolder();
    const QString archive = home() + QStringLiteral("/secret.zip");
    ZipManager packer(ZipManager::ZipLibrary);
    ResultWatcher packed(packer);
    // The password holds a single quote, a space and double quotes, which must arrive unchanged
    // both when packing and when unpacking.
    packer.package(archive, source, true, QStringLiteral("p'wd \"x\""), 6);
    ASSERT_EQ(packed.waitForResults(), 1);
    ASSERT_EQ(packed.packFinish.count(), 1) << packed.packError.value(0).value(0).toString().toStdString();
    // The word is the content of one sample file and part of no name in the tree. That matters
    // because zip encryption leaves entry names readable.
    EXPECT_FALSE(readFile(archive).contains("unicode")) << "contents are encrypted";

    ZipManager without(ZipManager::ZipLibrary);
    ResultWatcher noPassword(without);
    without.unPackage(archive, home() + QStringLiteral("/a"), "utf-8", QString(), false);
    ASSERT_EQ(noPassword.waitForResults(), 1);
    EXPECT_EQ(noPassword.unpackError.count(), 1);

    ZipManager with(ZipManager::ZipLibrary);
    ResultWatcher withPassword(with);
    with.unPackage(archive, home() + QStringLiteral("/b"), "utf-8", QStringLiteral("p'wd \"x\""), false);
    ASSERT_EQ(withPassword.waitForResults(), 1);
    ASSERT_EQ(withPassword.unpackFinish.count(), 1);
    EXPECT_EQ(snapshotTree(home() + QStringLiteral("/b")), snapshotTree(source));
}

// One archive that must be refused, with a label for the failure output. The order of the entries
// matters where a link has to come before the file that is written through it.
struct CraftedCase
{
    const char *label;
    QList<CraftedEntry> entries;
    CraftedFormat format;
};

TEST_F(ZipManagerTest, CraftedArchivesAreRefusedWithNothingWritten)
{
    const QByteArray payload("owned");
    // An absolute name aimed at this program's own temporary folder, never a shared one.
    const QString absoluteTarget = QDir::tempPath() + QStringLiteral("/trevix-evil-absolute.txt");
    // The nested name goes down two levels and up three, so it would end beside the destination;
    // the backslash name does the same with one down and two up. In the link case dir points to
    // the parent, so dir/evil.txt would land there as well. The chained pair looks harmless as
    // text, since y/.. reduces to the destination, but y is a link to the destination itself, so
    // y/.. is the folder above it.
    const QList<CraftedCase> cases = {
        {"parent reference", {{QStringLiteral("ok.txt"), CraftedEntry::File, "fine", {}},
                              {QStringLiteral("../evil.txt"), CraftedEntry::File, payload, {}}}, CraftedFormat::Zip},
        {"nested parent reference", {{QStringLiteral("a/b/../../../evil.txt"), CraftedEntry::File, payload, {}}}, CraftedFormat::Zip},
        {"backslash parent reference", {{QStringLiteral("a\\..\\..\\evil.txt"), CraftedEntry::File, payload, {}}}, CraftedFormat::Zip},
        {"absolute path", {{absoluteTarget, CraftedEntry::File, payload, {}}}, CraftedFormat::Tar},
        {"drive path", {{QStringLiteral("C:/evil.txt"), CraftedEntry::File, payload, {}}}, CraftedFormat::Zip},
        {"absolute symlink", {{QStringLiteral("link"), CraftedEntry::Symlink, {}, QStringLiteral("/etc")}}, CraftedFormat::Zip},
        {"escaping symlink", {{QStringLiteral("sub/link"), CraftedEntry::Symlink, {}, QStringLiteral("../../outside")}}, CraftedFormat::Zip},
        {"link then write through it", {{QStringLiteral("dir"), CraftedEntry::Symlink, {}, QStringLiteral("..")},
                                        {QStringLiteral("dir/evil.txt"), CraftedEntry::File, payload, {}}}, CraftedFormat::Tar},
        {"chained symlinks", {{QStringLiteral("y"), CraftedEntry::Symlink, {}, QStringLiteral(".")},
                              {QStringLiteral("x"), CraftedEntry::Symlink, {}, QStringLiteral("y/..")}}, CraftedFormat::Tar},
        {"escaping hardlink", {{QStringLiteral("hard"), CraftedEntry::Hardlink, {}, QStringLiteral("../outside/target.txt")}}, CraftedFormat::Tar},
        {"special file", {{QStringLiteral("fifo"), CraftedEntry::Fifo, {}, {}}}, CraftedFormat::Tar},
    };
    const QString outside = home() + QStringLiteral("/outside");
    writeFile(outside + QStringLiteral("/target.txt"), "original");

    int index = 0;
    for (const CraftedCase &c : cases) {
        SCOPED_TRACE(c.label);
        const QString archive = home() + QStringLiteral("/crafted%1.bin").arg(index);
        ASSERT_TRUE(writeCraftedArchive(archive, c.entries, c.format));
        // Archive and destination share a number, which is raised only after both uses. One level
        // up from a destination is work/evil.txt and two levels up is evil.txt in home, the places
        // checked after the loop.
        const QString dest = home() + QStringLiteral("/work/dest%1").arg(index++);
        ZipManager zip(ZipManager::SevenZipLibrary);
        ResultWatcher *result = unpack(zip, archive, dest, true);
        EXPECT_EQ(result->unpackError.count(), 1);
        // unPackageError carries the archive path first, then the reason and then the entry
        // concerned.
        EXPECT_EQ(result->unpackError.value(0).value(0).toString(), archive);
        // The first case lists a harmless ok.txt before the bad entry, so an unpacker that checked
        // entries only while writing them would leave that file behind.
        EXPECT_TRUE(snapshotTree(dest).isEmpty()) << "nothing may be written for a refused archive";
        EXPECT_TRUE(QFile::exists(archive)) << "a refused archive is never removed";
    }
    EXPECT_EQ(readFile(outside + QStringLiteral("/target.txt")), QByteArray("original"));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/work/evil.txt")));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/evil.txt")));
    EXPECT_FALSE(QFile::exists(absoluteTarget));
}

TEST_F(ZipManagerTest, LinksThatStayInsideAreUnpacked)
{
    const QString archive = home() + QStringLiteral("/links.tar");
    // The hard link comes after the file it names, because a hard link can only be made to a file
    // that exists.
    ASSERT_TRUE(writeCraftedArchive(archive, {{QStringLiteral("data/file.txt"), CraftedEntry::File, "x", {}},
                                              {QStringLiteral("alias"), CraftedEntry::Symlink, {}, QStringLiteral("data/file.txt")},
                                              {QStringLiteral("copy"), CraftedEntry::Hardlink, {}, QStringLiteral("data/file.txt")}},
                                    CraftedFormat::Tar));
    const QString dest = home() + QStringLiteral("/dest");
    ZipManager zip(ZipManager::SevenZipLibrary);
    ResultWatcher *result = unpack(zip, archive, dest);
    ASSERT_EQ(result->unpackFinish.count(), 1) << result->unpackError.value(0).value(1).toString().toStdString();
    // symLinkTarget() returns an absolute path, so the stored relative target is compared after
    // being resolved against the destination.
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("/alias")).symLinkTarget(), QFileInfo(dest + QStringLiteral("/data/file.txt")).canonicalFilePath());
    EXPECT_EQ(readFile(dest + QStringLiteral("/copy")), QByteArray("x"));
}

TEST_F(ZipManagerTest, ExistingLinkInDestinationIsReplacedNotFollowed)
{
    const QString outside = home() + QStringLiteral("/outside");
    writeFile(outside + QStringLiteral("/target.txt"), "original");
    const QString dest = home() + QStringLiteral("/dest");
    QDir().mkpath(dest);
    // Opening evil for writing would follow this link and overwrite target.txt outside the
    // destination, so the link has to go before the new file is created.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/target.txt"), dest + QStringLiteral("/evil")));
    writeFile(dest + QStringLiteral("/old.txt"), "old");

    const QString archive = home() + QStringLiteral("/a.zip");
    ASSERT_TRUE(writeCraftedArchive(archive, {{QStringLiteral("evil"), CraftedEntry::File, "new", {}},
                                              {QStringLiteral("old.txt"), CraftedEntry::File, "replaced", {}}}));
    ZipManager zip(ZipManager::ZipLibrary);
    ResultWatcher *result = unpack(zip, archive, dest);
    ASSERT_EQ(result->unpackFinish.count(), 1);
    EXPECT_EQ(readFile(outside + QStringLiteral("/target.txt")), QByteArray("original"));
    EXPECT_FALSE(QFileInfo(dest + QStringLiteral("/evil")).isSymLink());
    EXPECT_EQ(readFile(dest + QStringLiteral("/evil")), QByteArray("new"));
    EXPECT_EQ(readFile(dest + QStringLiteral("/old.txt")), QByteArray("replaced"));
}

TEST_F(ZipManagerTest, EntryCountAndSizeLimitsRefuseTheArchive)
{
    // 1001 entries are one over a limit of 1000 and exactly on a limit of 1001, which covers both
    // sides of the boundary.
    QList<CraftedEntry> many;
    for (int i = 0; i < 1001; ++i)
        many.append({QStringLiteral("f%1").arg(i), CraftedEntry::File, {}, {}});
    const QString manyArchive = home() + QStringLiteral("/many.zip");
    ASSERT_TRUE(writeCraftedArchive(manyArchive, many));

    const QString bombArchive = home() + QStringLiteral("/bomb.zip");
    // 4 << 20 is 4194304 zero bytes, which compress to less than 100000. The limits have to count
    // unpacked bytes, since the archive's own size would pass the 1 << 20 used below.
    ASSERT_TRUE(writeCraftedArchive(bombArchive, {{QStringLiteral("zeros"), CraftedEntry::File, QByteArray(4 << 20, '\0'), {}}}));
    EXPECT_LT(QFileInfo(bombArchive).size(), 100000);

    struct Case
    {
        const char *label;
        QString archive;
        ZipManager::Limits limits;
        bool accepted;
    };
    // The limits are entry count, size of one entry and total size. 1 << 20 is a quarter of the
    // unpacked zeros, so it refuses them in either size position, while 4 << 20 in both just fits:
    // a value equal to the limit is accepted. The cast to qint64 is needed because shifting a
    // 32-bit int by 32 is undefined.
    const QList<Case> cases = {
        {"one entry too many", manyArchive, {1000, 1 << 30, qint64(1) << 32}, false},
        {"entry count at the limit", manyArchive, {1001, 1 << 30, qint64(1) << 32}, true},
        {"entry larger than allowed", bombArchive, {10, 1 << 20, qint64(1) << 32}, false},
        {"total larger than allowed", bombArchive, {10, 1 << 30, 1 << 20}, false},
        {"within both sizes", bombArchive, {10, 4 << 20, 4 << 20}, true},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ZipManager zip(ZipManager::ZipLibrary);
        zip.setLimits(c.limits);
        const QString dest = home() + QStringLiteral("/limit%1").arg(index++);
        ResultWatcher *result = unpack(zip, c.archive, dest);
        EXPECT_EQ(result->unpackFinish.count(), c.accepted ? 1 : 0);
        if (!c.accepted) {
            EXPECT_TRUE(snapshotTree(dest).isEmpty());
        }
    }
}

TEST_F(ZipManagerTest, DefaultLimitRefusesHugeEntryCounts)
{
    const qint64 limit = ZipManager::Limits().maxEntries;
    QList<CraftedEntry> entries;
    // The loop includes limit itself, which gives limit + 1 entries, one too many. The limit is
    // read from a default Limits object, so the test follows the default if it changes.
    for (qint64 i = 0; i <= limit; ++i)
        entries.append({QStringLiteral("d/%1").arg(i), CraftedEntry::Folder, {}, {}});
    const QString archive = home() + QStringLiteral("/huge.zip");
    ASSERT_TRUE(writeCraftedArchive(archive, entries));
    ZipManager zip(ZipManager::ZipLibrary);
    ResultWatcher *result = unpack(zip, archive, home() + QStringLiteral("/dest"));
    ASSERT_EQ(result->unpackError.count(), 1);
    EXPECT_TRUE(result->unpackError.at(0).at(1).toString().contains(QString::number(limit)));
    // Every entry lies below d, so a missing d means that none was created.
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/dest/d")));
}

TEST_F(ZipManagerTest, BadInputGivesExactlyOneError)
{
    writeFile(home() + QStringLiteral("/garbage.zip"), QByteArray(5000, 'g'));
    writeFile(home() + QStringLiteral("/truncated.zip"), QByteArray());
    const QString source = makeSampleFolder();
    {
        ZipManager packer(ZipManager::ZipLibrary);
        ResultWatcher packed(packer);
        packer.package(home() + QStringLiteral("/good.zip"), source, true, QString(), 9);
        ASSERT_EQ(packed.waitForResults(), 1);
        const QByteArray good = readFile(home() + QStringLiteral("/good.zip"));
        // The first half still begins like a zip but lacks the end record that closes the archive.
        // This replaces the empty file written above.
        writeFile(home() + QStringLiteral("/truncated.zip"), good.left(good.size() / 2));
    }
    for (const QString &name : {QStringLiteral("garbage.zip"), QStringLiteral("missing.zip"), QStringLiteral("truncated.zip")}) {
        SCOPED_TRACE(name.toStdString());
        ZipManager zip(ZipManager::ZipLibrary);
        ResultWatcher *result = unpack(zip, home() + QLatin1Char('/') + name, home() + QStringLiteral("/dest"));
        EXPECT_EQ(result->unpackError.count(), 1);
    }

    // Three ways to fail: the source folder is missing, the archive path is empty, and the
    // archive's folder does not exist. One packageError with a reason must still arrive, even
    // though no packing can succeed.
    const QList<QPair<QString, QString>> badPacks = {
        {home() + QStringLiteral("/x.zip"), home() + QStringLiteral("/no-such-folder")},
        {QString(), source},
        {home() + QStringLiteral("/no-such-dir/x.zip"), source},
    };
    for (const auto &[archive, folder] : badPacks) {
        SCOPED_TRACE(archive.toStdString());
        ZipManager packer(ZipManager::ZipLibrary);
        ResultWatcher packed(packer);
        packer.package(archive, folder, true, QString(), 137);
        ASSERT_EQ(packed.waitForResults(), 1);
        EXPECT_EQ(packed.packError.count(), 1);
        EXPECT_FALSE(packed.packError.at(0).at(0).toString().isEmpty());
    }
}

TEST_F(ZipManagerTest, FailedPackKeepsTheOldArchive)
{
    // The source folder does not exist, so the job fails. The old archive may be replaced only
    // when a new one is ready; opening the target for writing first would already have emptied it.
    writeFile(home() + QStringLiteral("/keep.zip"), "previous archive");
    ZipManager packer(ZipManager::ZipLibrary);
    ResultWatcher packed(packer);
    packer.package(home() + QStringLiteral("/keep.zip"), home() + QStringLiteral("/missing"), true, QString(), 137);
    ASSERT_EQ(packed.waitForResults(), 1);
    EXPECT_EQ(readFile(home() + QStringLiteral("/keep.zip")), QByteArray("previous archive"));
}

TEST_F(ZipManagerTest, TopNameAndTheArchiveStaysWhateverTheFlag)
{
    const QString single = home() + QStringLiteral("/single.zip");
    ASSERT_TRUE(writeCraftedArchive(single, {{QStringLiteral("com.x.doVideva/a.txt"), CraftedEntry::File, "a", {}},
                                             {QStringLiteral("com.x.doVideva/b/c.txt"), CraftedEntry::File, "c", {}}}));
    const QString flat = home() + QStringLiteral("/flat.zip");
    ASSERT_TRUE(writeCraftedArchive(flat, {{QStringLiteral("manifest.json"), CraftedEntry::File, "{}", {}},
                                           {QStringLiteral("Images/x.png"), CraftedEntry::File, "x", {}}}));
    struct Case
    {
        QString archive;
        QString dest;
        bool flag;
        QString topName;
    };
    // An archive whose entries share one top folder reports that folder, whatever the destination
    // is called. A flat archive reports the last part of the destination: profiles/N7 gives N7,
    // and a trailing slash does not make the name empty, so Dark.kxtheme/ gives Dark.kxtheme.
    const QList<Case> cases = {
        {single, home() + QStringLiteral("/plugins/tmp/"), true, QStringLiteral("com.x.doVideva")},
        {single, home() + QStringLiteral("/plugins2"), false, QStringLiteral("com.x.doVideva")},
        {flat, home() + QStringLiteral("/profiles/N7"), true, QStringLiteral("N7")},
        {flat, home() + QStringLiteral("/Theme/tmp/Dark.kxtheme/"), false, QStringLiteral("Dark.kxtheme")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dest.toStdString());
        ZipManager zip(ZipManager::SevenZipLibrary);
        ResultWatcher *result = unpack(zip, c.archive, c.dest, c.flag);
        ASSERT_EQ(result->unpackFinish.count(), 1);
        // Unlike the name, the destination comes back exactly as it was passed in, trailing slash
        // included.
        EXPECT_EQ(result->unpackFinish.at(0).at(0).toString(), c.dest);
        EXPECT_EQ(result->unpackFinish.at(0).at(1).toString(), c.topName);
        EXPECT_TRUE(QFile::exists(c.archive));
    }
    EXPECT_EQ(readFile(home() + QStringLiteral("/plugins/tmp/com.x.doVideva/b/c.txt")), QByteArray("c"));
    EXPECT_EQ(readFile(home() + QStringLiteral("/profiles/N7/Images/x.png")), QByteArray("x"));
}

TEST_F(ZipManagerTest, SecondJobWhileBusyIsRefusedAfterTheCallReturns)
{
    const QString source = makeSampleFolder();
    ZipManager packer(ZipManager::ZipLibrary);
    ResultWatcher packed(packer);
    // No event loop runs between the two calls, so the manager still counts as busy with one.zip
    // when the second call comes, however fast the work is done.
    packer.package(home() + QStringLiteral("/one.zip"), source, true, QString(), 137);
    packer.package(home() + QStringLiteral("/two.zip"), source, true, QString(), 137);
    EXPECT_EQ(packed.results(), 0) << "results never arrive from within the call";
    // waitForResults() would stop waiting at the first result, and two are due here: the refusal
    // of the second job and the end of the first.
    for (int i = 0; i < 600 && packed.results() < 2; ++i)
        packed.packFinish.wait(50);
    EXPECT_EQ(packed.packFinish.count(), 1);
    EXPECT_EQ(packed.packError.count(), 1);
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/one.zip")));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/two.zip")));
}

TEST(ArchiveEngineTest, CancelledPackLeavesNoFiles)
{
    const QString home = TestEnvironment::currentHome();
    QDir().mkpath(home + QStringLiteral("/src"));
    QFile file(home + QStringLiteral("/src/a"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1 << 20, 'a'));
    file.close();
    // The flag is set before pack() starts, so the outcome does not depend on timing. Hooks holds
    // a pointer to it, so the flag has to live until pack() returns.
    std::atomic_bool cancel(true);
    ArchiveEngine::Hooks hooks;
    hooks.cancel = &cancel;
    // pack() hands its result back directly, so this test needs no watcher and no event loop.
    const ArchiveEngine::Result result = ArchiveEngine::pack({home + QStringLiteral("/a.zip"), home + QStringLiteral("/src"), true, {}, 5, {}}, hooks);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, QStringLiteral("Cancelled"));
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/a.zip")));
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/a.zip.part")));
}

TEST(ArchiveEngineTest, EntryNamesAreCheckedAndNormalised)
{
    // Empty parts, single dots and a trailing slash are dropped, so ./a//b/./c becomes a/b/c. Two
    // dots count only as a whole part of the path, so a..b/..c is an ordinary name.
    const QList<QPair<QString, QString>> accepted = {
        {QStringLiteral("a/b.txt"), QStringLiteral("a/b.txt")},
        {QStringLiteral("./a//b/./c"), QStringLiteral("a/b/c")},
        {QStringLiteral("dir/"), QStringLiteral("dir")},
        {QStringLiteral("a..b/..c"), QStringLiteral("a..b/..c")},
    };
    for (const auto &[name, expected] : accepted) {
        QString normalised;
        EXPECT_TRUE(ArchiveEngine::entryNameProblem(name, &normalised).isEmpty()) << name.toStdString();
        EXPECT_EQ(normalised, expected);
    }
    // An empty name, a leading slash or backslash, a drive letter even without a slash, and a ..
    // part are refused. The last name would resolve to b inside the destination and is refused all
    // the same.
    for (const QString &name : {QStringLiteral(""), QStringLiteral("/a"), QStringLiteral("\\a"), QStringLiteral("C:a"),
                                QStringLiteral(".."), QStringLiteral("a/../../b"), QStringLiteral("a\\..\\b")}) {
        QString normalised;
        EXPECT_FALSE(ArchiveEngine::entryNameProblem(name, &normalised).isEmpty()) << name.toStdString();
    }
}

} // namespace

TEST_F(ZipManagerTest, EntryNameThatIsNotUtf8IsRefusedSayingSo)
{
    // Latin-1 "café.png": the 0xE9 byte starts no valid UTF-8 sequence.
    const QString archive = home() + QStringLiteral("/latin1.zip");
    // The name is given as raw bytes, because the QString names that writeCraftedArchive takes
    // cannot hold an invalid UTF-8 sequence. The valid ok.txt comes first and must not be unpacked
    // either.
    writeFile(archive, RawZip::zipWith({{"ok.txt", "fine"}, {QByteArray("caf\xe9.png"), "png"}}));
    const QString dest = home() + QStringLiteral("/work/latin1");
    ZipManager zip(ZipManager::SevenZipLibrary);
    ResultWatcher *result = unpack(zip, archive, dest);
    ASSERT_EQ(result->unpackError.count(), 1);
    EXPECT_TRUE(result->unpackError.first().at(1).toString().contains(QStringLiteral("not valid UTF-8")))
        << qPrintable(result->unpackError.first().at(1).toString());
    const QString which = result->unpackError.first().at(2).toString();
    // The bad byte cannot be shown as text, so the entry is named either with the byte as %E9 or
    // by its position, counted from 1.
    EXPECT_TRUE(which.contains(QStringLiteral("caf%E9.png")) || which.contains(QStringLiteral("entry 2"))) << qPrintable(which);
    EXPECT_TRUE(snapshotTree(dest).isEmpty());
}

// A zip gives an entry's type only in its Unix attributes, which libarchive reads as a plain
// file: a FIFO (written by libzip, as a packer on Linux would) still refuses the archive.
TEST_F(ZipManagerTest, AZipWithAFifoIsRefusedWithNothingWritten)
{
    const QString archive = home() + QStringLiteral("/fifo.zip");
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // zip_source_buffer() does not copy the data, so it must stay valid until zip_close(), which
    // string literals do. Its last argument, 0, tells libzip not to free them.
    const zip_int64_t file = zip_file_add(zip, "ok.txt", zip_source_buffer(zip, "fine", 4, 0), 0);
    const zip_int64_t fifo = zip_file_add(zip, "fifo", zip_source_buffer(zip, "", 0, 0), 0);
    ASSERT_GE(file, 0);
    ASSERT_GE(fifo, 0);
    // The upper 16 bits of the attributes hold the Unix mode, hence the shift. 0100644 is a
    // regular file and 010644 a FIFO, both with permissions 0644, so only the type bits differ.
    zip_file_set_external_attributes(zip, zip_uint64_t(file), 0, ZIP_OPSYS_UNIX, quint32(0100644) << 16);
    zip_file_set_external_attributes(zip, zip_uint64_t(fifo), 0, ZIP_OPSYS_UNIX, quint32(010644) << 16);
    // libzip writes the archive when it is closed, so the file is complete only after this call.
    ASSERT_EQ(zip_close(zip), 0);

    const QString dest = home() + QStringLiteral("/work/fifo");
    ZipManager manager(ZipManager::SevenZipLibrary);
    ResultWatcher *result = unpack(manager, archive, dest, true);
    EXPECT_EQ(result->unpackError.count(), 1);
    EXPECT_TRUE(result->unpackError.value(0).value(1).toString().contains(QStringLiteral("special file")));
    EXPECT_TRUE(snapshotTree(dest).isEmpty()) << "nothing may be written for a refused archive";
}
