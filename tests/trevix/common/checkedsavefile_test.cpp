// Files Trevix rewrites on a disk that fills up: the checked save file leaves the old file
// and no temporary whenever a write, the sync or the close fails (a real full tmpfs, a file
// size limit, injected failures), and the settings store keeps its file and its changes
// until the disk has room again. Owner-only modes for data folders and files.
#include "common/checkedsavefile.h"
#include "common/owneronlyfiles.h"
#include "common/settingsstore.h"
#include "common/utilities.h"

#include "smalldisk.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Hidden and system entries are listed too, since a temporary may have a name with a leading dot.
// Sorting by name makes two listings comparable with ==.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// lstat reads a link itself and not its target. The mask keeps the permission bits and drops the
// file type; a missing path gives 0, which matches none of the modes expected below.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The old content, a failure that says the disk is full, and nothing left beside the file.
void expectUntouched(const QString &path, const QByteArray &old, const QStringList &entriesBefore)
{
    EXPECT_EQ(TestEnvironment::readFile(path), old);
    EXPECT_EQ(entriesOf(QFileInfo(path).absolutePath()), entriesBefore) << "no temporary is left behind";
}

// Lowers the file size limit of the whole process while it lives. By default a write beyond the
// limit raises SIGXFSZ, which ends the process; with the signal ignored the write fails with EFBIG
// instead, and the code under test gets to see it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Starts from the old limits so that the hard one stays as it is; lowering that could not
        // be undone without privileges.
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the handler second, so the signal is never active while the
    // low limit still applies.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    struct rlimit m_old {};
    void (*m_handler)(int) = nullptr;
};

} // namespace

TEST(CheckedSaveFile, AFullDiskLeavesTheOldFileAndNoTemporary)
{
    SmallDisk disk(TestEnvironment::currentHome() + QStringLiteral("/small"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reasonText();
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/small/manifest.json");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(CheckedSaveFile::writeFile(path, old));
    ASSERT_TRUE(disk.fill());
    // Listed after fill(), so whatever that put on the disk is in both lists and only a leftover
    // of the save file makes a difference.
    const QStringList before = entriesOf(QFileInfo(path).absolutePath());

    // Small bodies, bodies larger than a buffer, and a stream of many writes.
    for (const int size : {10, 300, 70000}) {
        QString error;
        bool full = false;
        EXPECT_FALSE(CheckedSaveFile::writeFile(path, QByteArray(size, 'n'), &error, &full)) << size;
        EXPECT_TRUE(full) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
        expectUntouched(path, old, before);
    }
    CheckedSaveFile stream(path);
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    bool failed = false;
    // Stops at the first write that does not take all its 1000 bytes, or after 200000 bytes. Data
    // may sit in a buffer for a while, so a full disk can show up in any of the calls.
    for (int i = 0; i < 200 && !failed; ++i)
        failed = stream.write(QByteArray(1000, 's')) != 1000;
    // commit() is called only if every write went through, and it must then be the one to fail.
    // Either way the failed step below is Write.
    EXPECT_TRUE(failed || !stream.commit());
    EXPECT_TRUE(stream.isDiskFull());
    EXPECT_EQ(stream.failedStep(), CheckedSaveFile::Step::Write);
    stream.cancelWriting();
    expectUntouched(path, old, before);

    // The same path must work again once there is room, so the failures above may leave nothing
    // that blocks a later save.
    disk.free();
    ASSERT_TRUE(CheckedSaveFile::writeFile(path, "new"));
    EXPECT_EQ(TestEnvironment::readFile(path), QByteArray("new"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
}

TEST(CheckedSaveFile, AFileSizeLimitCountsAsAFullDisk)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/limited/settings.ini");
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(CheckedSaveFile::writeFile(path, "old"));
    const QStringList before = entriesOf(QFileInfo(path).absolutePath());
    {
        // The limit holds only inside this block, so reading back and reporting happen without it.
        // The error is EFBIG and not ENOSPC, yet it must be reported as a full disk too.
        const FileSizeLimit limit(1000);
        bool full = false;
        EXPECT_FALSE(CheckedSaveFile::writeFile(path, QByteArray(5000, 'x'), nullptr, &full));
        EXPECT_TRUE(full);
    }
    expectUntouched(path, "old", before);
}

TEST(CheckedSaveFile, EveryFailingStepBeforeTheRenameLeavesTheOldFile)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/steps/file.db");
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(CheckedSaveFile::writeFile(path, "old"));
    const QStringList before = entriesOf(QFileInfo(path).absolutePath());
    // Each row gives the step that fails, its errno and whether that means a full disk: ENOSPC and
    // EDQUOT do, EIO and EBUSY do not. Write and Sync come with both kinds, so the answer has to
    // follow from the error and not from the step.
    const struct
    {
        CheckedSaveFile::Step step;
        int error;
        bool diskFull;
    } cases[] = {
        {CheckedSaveFile::Step::Open, ENOSPC, true},  {CheckedSaveFile::Step::Write, ENOSPC, true},
        {CheckedSaveFile::Step::Write, EIO, false},   {CheckedSaveFile::Step::Sync, ENOSPC, true},
        {CheckedSaveFile::Step::Sync, EIO, false},    {CheckedSaveFile::Step::Close, EDQUOT, true},
        {CheckedSaveFile::Step::Rename, EBUSY, false},
    };
    for (const auto &c : cases) {
        // The function is asked at each step; 0 lets the step go on, any other value makes it fail
        // with that errno.
        CheckedSaveFile::setFaultInjector([&c](CheckedSaveFile::Step step, const QString &) { return step == c.step ? c.error : 0; });
        CheckedSaveFile file(path);
        // The chain ends at the first call that fails, so commit() is reached only after all 3
        // bytes were accepted.
        const bool ok = file.open() && file.write(QByteArray("new")) == 3 && file.commit();
        // The injector is static and refers to this row, so it is removed before the row goes out
        // of scope and before any other file is saved.
        CheckedSaveFile::setFaultInjector({});
        EXPECT_FALSE(ok) << int(c.step);
        EXPECT_EQ(file.failedStep(), c.step);
        EXPECT_EQ(file.isDiskFull(), c.diskFull) << int(c.step);
        // The save file still exists here, so the temporary must have been removed by the failure
        // itself and not by the destructor.
        expectUntouched(path, "old", before);
    }
}

TEST(CheckedSaveFile, ALinkedFileIsReplacedThroughItsLink)
{
    const QString folder = TestEnvironment::currentHome() + QStringLiteral("/links");
    QDir().mkpath(folder);
    ASSERT_TRUE(CheckedSaveFile::writeFile(folder + "/real", "old"));
    ASSERT_TRUE(QFile::link(folder + "/real", folder + "/link"));
    // A rename onto the link's own path would turn the link into a plain file and leave the target
    // with its old content; the two checks below rule out both.
    ASSERT_TRUE(CheckedSaveFile::writeFile(folder + "/link", "new"));
    EXPECT_TRUE(QFileInfo(folder + "/link").isSymLink());
    EXPECT_EQ(TestEnvironment::readFile(folder + "/real"), QByteArray("new"));
}

TEST(SettingsStoreOnAFullDisk, TheFileStaysAndTheChangesAreWrittenOnceThereIsRoom)
{
    SmallDisk disk(TestEnvironment::currentHome() + QStringLiteral("/config"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reasonText();
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/config/TrevixConfig.plist");
    SettingsStore store(path, 1h);
    for (int i = 0; i < 50; ++i)
        store.setValue(QStringLiteral("Kept/key%1").arg(i), QString(40, QLatin1Char('k')));
    store.flush();
    // Fifty values and a single write: changes are gathered in memory until the flush.
    ASSERT_EQ(store.writeCount(), 1);
    const QByteArray written = TestEnvironment::readFile(path);
    ASSERT_FALSE(written.isEmpty());

    ASSERT_TRUE(disk.fill());
    store.setValue(QStringLiteral("Device/brightness"), 70);
    // Removes two keys and sets a large value in one call. Both halves have to survive the failed
    // flush, as the removals are checked again at the end.
    store.update({QStringLiteral("Kept/key0"), QStringLiteral("Kept/key1")},
                 {{QStringLiteral("Big/value"), QString(20000, QLatin1Char('b'))}});
    EXPECT_FALSE(store.flush()) << "a write that failed says so";
    EXPECT_EQ(store.writeCount(), 1) << "nothing was written";
    EXPECT_EQ(TestEnvironment::readFile(path), written) << "the old file stands";
    EXPECT_EQ(store.value("Device/brightness").toInt(), 70) << "the change is kept in memory";
    // Only names containing that of the settings file are compared, so other entries on the filled
    // disk do not count.
    const QStringList left = entriesOf(QFileInfo(path).absolutePath()).filter(QStringLiteral("TrevixConfig"));
    EXPECT_EQ(left, QStringList{QStringLiteral("TrevixConfig.plist")}) << left.join(',').toStdString();

    disk.free();
    // No value is set again before this flush, so what it writes must be the changes kept from the
    // failed one.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), 2);
    // Reads the file through a separate object, which shows what is on the disk and not what the
    // store remembers. The content is in INI format despite the file's suffix.
    QSettings onDisk(path, QSettings::IniFormat);
    EXPECT_EQ(onDisk.value("Device/brightness").toInt(), 70);
    EXPECT_EQ(onDisk.value("Big/value").toString().size(), 20000);
    EXPECT_EQ(onDisk.value("Kept/key49").toString(), QString(40, QLatin1Char('k')));
    EXPECT_FALSE(onDisk.contains("Kept/key0")) << "the removals made with the values";
    EXPECT_FALSE(onDisk.contains("Kept/key1"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
}

TEST(OwnerOnlyFiles, TightensFoldersAndFilesKeepingTheOwnersBitsAndLeavingLinks)
{
    const QString root = TestEnvironment::currentHome() + QStringLiteral("/data");
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/plugins/app/bin");
    TestEnvironment::writeFile(root + "/config/TrevixConfig.plist", "a");
    TestEnvironment::writeFile(root + "/plugins/app/bin/run", "#!/bin/sh\n");
    TestEnvironment::writeFile(TestEnvironment::currentHome() + "/outside", "o");
    ::chmod(QFile::encodeName(root + "/config/TrevixConfig.plist").constData(), 0644);
    ::chmod(QFile::encodeName(root + "/plugins/app/bin/run").constData(), 0755);
    ::chmod(QFile::encodeName(TestEnvironment::currentHome() + "/outside").constData(), 0644);
    // Modes are set by hand because those of new files and folders depend on the umask; the count
    // below needs every entry to start out too open.
    for (const char *folder : {"", "/config", "/plugins", "/plugins/app", "/plugins/app/bin"})
        ::chmod(QFile::encodeName(root + QLatin1String(folder)).constData(), 0755);
    ASSERT_TRUE(QFile::link(TestEnvironment::currentHome() + "/outside", root + "/config/link"));

    // Five folders, counting the root, and two files. The link is not counted and its target keeps
    // 0644. Only the bits of group and others are taken away, so 0755 becomes 0700 and 0644
    // becomes 0600.
    EXPECT_EQ(OwnerOnlyFiles::tighten(root), 7);
    EXPECT_EQ(modeOf(root), mode_t(0700));
    EXPECT_EQ(modeOf(root + "/config"), mode_t(0700));
    EXPECT_EQ(modeOf(root + "/plugins/app/bin"), mode_t(0700));
    EXPECT_EQ(modeOf(root + "/config/TrevixConfig.plist"), mode_t(0600));
    EXPECT_EQ(modeOf(root + "/plugins/app/bin/run"), mode_t(0700)) << "a program stays runnable for its owner";
    EXPECT_EQ(modeOf(TestEnvironment::currentHome() + "/outside"), mode_t(0644)) << "a link is never followed";
    // The result counts changes, not entries visited.
    EXPECT_EQ(OwnerOnlyFiles::tighten(root), 0) << "nothing left to change";

    // With a depth: the levels asked for, nothing below.
    for (const char *path : {"", "/plugins", "/plugins/app", "/plugins/app/bin/run"})
        ::chmod(QFile::encodeName(root + QLatin1String(path)).constData(), 0755);
    // Depth 1 covers the root and its direct children. The root and plugins are the two changes;
    // config is visited as well but already has 0700. The app folder is one level too deep and
    // keeps 0755.
    EXPECT_EQ(OwnerOnlyFiles::tighten(root, 1), 2);
    EXPECT_EQ(modeOf(root + "/plugins"), mode_t(0700));
    EXPECT_EQ(modeOf(root + "/plugins/app"), mode_t(0755));
    EXPECT_EQ(modeOf(root + "/plugins/app/bin/run"), mode_t(0755));
}

TEST(DataCacheOnAFullDisk, AnOrderThatCannotBeWrittenLeavesTheOldOne)
{
    // Placed at the configuration path itself, because the functions below take no path and the
    // small disk has to lie where they write.
    SmallDisk disk(Utilities::getTrevixConfigPath(), 512);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reasonText();
    const QList<QString> old{QStringLiteral("a.riDuzoziv"), QStringLiteral("b.riDuzoziv")};
    ASSERT_TRUE(Utilities::updateDisplayProfileList(QStringLiteral("Edition"), QStringLiteral("Model"), old));
    ASSERT_TRUE(disk.fill());
    QList<QString> longer;
    // Each name has at least 72 characters, so the 400 of them need more than 28000, far more than
    // the two old ones.
    for (int i = 0; i < 400; ++i)
        longer.append(QStringLiteral("%1-%2.riDuzoziv").arg(i).arg(QString(60, QLatin1Char('n'))));
    EXPECT_FALSE(Utilities::updateDisplayProfileList(QStringLiteral("Edition"), QStringLiteral("Model"), longer));
    // Reading must give the old order as well: an order that was not written may not appear from
    // memory either.
    EXPECT_EQ(Utilities::getDisplayProfileList(QStringLiteral("Edition"), QStringLiteral("Model"), {}), old);
    disk.free();
    EXPECT_TRUE(Utilities::updateDisplayProfileList(QStringLiteral("Edition"), QStringLiteral("Model"), longer));
    EXPECT_EQ(Utilities::getDisplayProfileList(QStringLiteral("Edition"), QStringLiteral("Model"), {}), longer);
}
