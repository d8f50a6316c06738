// The libzip helpers on archives libzip itself writes, as a hostile sender would.
#include "scenetestsupport.h"
#include "testenvironment.h"

#include "scenes/zipper/zipcompressbase.h"
#include "scenes/zipper/zipextractorbase.h"
#include "scenes/zipper/zipmisc.h"
#include "scenes/zipper/zipperexception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <sys/stat.h>

using namespace SceneTest;

namespace {

// Writes zip archives entry by entry with chosen raw names and Unix modes, unpacks them with the
// extractor helpers and compares what lands on disk with what is expected. writeArchive supplies
// the hand-made archives, while filesBelow and modeOf read the result back. Archives and
// destinations are siblings under home(), so the names a test picks must not collide. Later tests
// cover the compressor, whose archive is complete only after finish(), along with encrypted
// entries and the name rules.
struct RawEntry
{
    QByteArray name;
    QByteArray content;
    quint32 unixMode = 0; // file type and permission bits; 0 keeps libzip's default attributes
    bool directory = false;
};

// Writes an archive whose entries carry exactly these names and Unix attributes.
QString writeArchive(const QString &path, const QList<RawEntry> &entries)
{
    int error = 0;
    // ZIP_TRUNCATE drops whatever an earlier archive at this path held, so a loop can reuse one
    // file name for each of its cases.
    zip_t *archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const RawEntry &entry : entries) {
        zip_int64_t index = -1;
        if (entry.directory) {
            // zip_dir_add appends a missing slash to the name. A folder name that must stay
            // exactly as given therefore goes in as a file entry.
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip takes over a buffer it is given to free, but keeps none of an empty one.
            char *copy = nullptr;
            if (!entry.content.isEmpty()) {
                // The buffer has to come from malloc because libzip releases it with free().
                copy = static_cast<char *>(malloc(size_t(entry.content.size())));
                memcpy(copy, entry.content.constData(), size_t(entry.content.size()));
            }
            zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(entry.content.size()), copy != nullptr);
            index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        }
        EXPECT_GE(index, 0) << entry.name.constData();
        // The Unix mode occupies the upper 16 bits of the external attributes: 0100644 is 0x81A4,
        // stored as 0x81A40000.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
    }
    // The calls above only queue the entries; the archive is written here, when libzip reads the
    // sources.
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

QString home() { return TestEnvironment::currentHome(); }

// Lists a folder recursively as sorted relative paths, with folders ending in a slash: a folder
// Scene holding a.png gives "Scene/" and "Scene/a.png". A missing folder gives an empty list.
QStringList filesBelow(const QString &folder)
{
    QStringList found;
    QDir root(folder);
    // Hidden brings in dot files, and System brings in broken links and special files, so stray
    // results of that kind show up too.
    for (const QFileInfo &info : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        found.append(root.relativeFilePath(info.absoluteFilePath()) + (info.isDir() ? QStringLiteral("/") : QString()));
        // isDir() follows links, so without the second test a link to a parent folder would be
        // walked over and over.
        if (info.isDir() && !info.isSymLink())
            for (const QString &inner : filesBelow(info.absoluteFilePath()))
                found.append(info.fileName() + QLatin1Char('/') + inner);
    }
    found.sort();
    return found;
}

// Keeps the set-user-id, set-group-id and sticky bits beside the permissions, so a leftover one
// fails the comparison. A path that cannot be read gives 0.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

// Each hostile archive, extracted into a fresh folder: what lands there, and what must not
// land anywhere else.
TEST(ZipHelpers, HostileArchivesExtractOnlyTheirSafeEntries)
{
    struct Case
    {
        const char *what;
        QList<RawEntry> entries;
        QStringList expected; // relative to the destination
    };
    // A link entry carries its target as content and the link type 0120000 in its mode. "Folder\\"
    // is one backslash in the real name; the expected "Folder\\/" is a folder whose name keeps
    // that backslash, plus the slash filesBelow adds. Expected lists must be in sorted order.
    const QList<Case> cases = {
        {"climbing, absolute and drive names",
         {{"Scene/", {}, 0, true}, {"Scene/a.png", "png"}, {"../x", "out"}, {"a/../../x", "out"}, {"/etc/x", "out"},
          {"C:/x", "out"}, {"a\\..\\x", "out"}, {"\\x", "out"}},
         {"Scene/", "Scene/a.png"}},
        {"a backslash-ended name is a folder", {{"Folder\\", {}, 0, false}}, {"Folder\\/"}},
        {"a link entry makes neither file nor link", {{"link", "/etc/passwd", 0120777}, {"plain.txt", "x"}}, {"plain.txt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = writeArchive(home() + QStringLiteral("/hostile.zip"), c.entries);
        // Hashing the description gives each case its own folder, so files left by one case cannot
        // satisfy or spoil another.
        const QString destination = home() + QStringLiteral("/out-") + QString::number(qHash(QString::fromUtf8(c.what)));
        // Extraction goes one level below the destination, so that "../x" would land in a folder
        // the test lists.
        ZipExtractorBase(archive).extractTo(destination + QStringLiteral("/inner"));
        EXPECT_EQ(filesBelow(destination + QStringLiteral("/inner")), c.expected);
        // Expects the parent to hold just inner/ and its contents, for example "inner/",
        // "inner/Scene/", "inner/Scene/a.png". The common prefix keeps the list sorted.
        EXPECT_EQ(filesBelow(destination), QStringList{QStringLiteral("inner/")} + [&] {
            QStringList prefixed;
            for (const QString &e : c.expected)
                prefixed.append(QStringLiteral("inner/") + e);
            return prefixed;
        }()) << "nothing beside the destination";
        EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/x")));
    }
}

// Once ro/ has mode 0555, an ordinary user can no longer create a file in it, so its mode has to
// wait until inside.txt is written. 0104755 must come out as 0755.
TEST(ZipHelpers, ModesKeepOnlyPermissionBitsAndFolderModesComeLast)
{
    const QString archive = writeArchive(home() + QStringLiteral("/modes.zip"),
                                         {{"ro/", {}, 040555, true},
                                          {"ro/inside.txt", "written although its folder is read-only", 0100644},
                                          {"tool", "#!/bin/sh", 0104755},
                                          {"plain", "no mode", 0}});
    const QString destination = home() + QStringLiteral("/modes");
    ZipExtractorBase(archive).extractTo(destination);
    EXPECT_EQ(readFile(destination + QStringLiteral("/ro/inside.txt")), QByteArray("written although its folder is read-only"));
    EXPECT_EQ(modeOf(destination + QStringLiteral("/ro")), mode_t(0555));
    EXPECT_EQ(modeOf(destination + QStringLiteral("/tool")), mode_t(0755)) << "set-user-id never applied";
    // Gives the owner write access again, without which an ordinary user could not delete the file
    // inside.
    QFile::setPermissions(destination + QStringLiteral("/ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(ZipHelpers, ABombStopsAtTheLimitCountedOnWrittenBytes)
{
    // 8 MiB of zeros deflate to a few KiB; the headers tell the truth here, the count is on
    // what is written.
    const QString archive = writeArchive(home() + QStringLiteral("/bomb.zip"), {{"zeros.bin", QByteArray(8 << 20, '\0')}});
    // Shows that the archive itself is small, so the stop below comes from the unpacked size.
    ASSERT_LT(QFileInfo(archive).size(), 200 * 1024);
    ZipExtractorBase extractor(archive);
    // The byte values are 1 MiB and 4 MiB, both below the 8 MiB of content.
    extractor.setLimits({100, 1 << 20, 4 << 20});
    try {
        extractor.extractTo(home() + QStringLiteral("/bomb"));
        FAIL() << "the bomb unpacked";
    } catch (const ZipperException &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("unpacks to more than"))) << error.what();
    }
    // Allows 8192 bytes beyond 1 MiB, 1056768 in all. A file that was removed counts as size 0 and
    // passes too.
    EXPECT_LE(QFileInfo(home() + QStringLiteral("/bomb/zeros.bin")).size(), (1 << 20) + 8192);
}

TEST(ZipHelpers, FailuresCarryTheirMessages)
{
    const QString notZip = home() + QStringLiteral("/not.zip");
    writeFile(notZip, "plain text");
    try {
        // The constructor alone has to throw; nothing is extracted here.
        ZipExtractorBase extractor(notZip);
        FAIL();
    } catch (const ZipperException &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Failed to create zip ") + notZip + QStringLiteral(": ")));
    }
    // A folder where a file entry goes, a file where a folder entry goes.
    const QString archive = writeArchive(home() + QStringLiteral("/clash.zip"), {{"a", "file"}});
    QDir().mkpath(home() + QStringLiteral("/clash/a"));
    EXPECT_THROW(ZipExtractorBase(archive).extractTo(home() + QStringLiteral("/clash")), ZipperException);
    const QString folders = writeArchive(home() + QStringLiteral("/clash2.zip"), {{"b/", {}, 0, true}});
    writeFile(home() + QStringLiteral("/clash2/b"), "file");
    try {
        ZipExtractorBase(folders).extractTo(home() + QStringLiteral("/clash2"));
        FAIL();
    } catch (const ZipperException &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Failed to create directory: ")));
    }
}

TEST(ZipHelpers, NameRules)
{
    // Only a whole ".." component is refused, so "..." and "..a/b" pass. Backslashes separate like
    // slashes. A drive needs a letter, a colon and a separator, so "C:x" and "1:/x" pass.
    struct Row { const char *name; bool safe; };
    const Row rows[] = {{"Scene/a.png", true}, {"...", true}, {"..a/b", true}, {"a/./b", true}, {"", false},
                        {"/x", false}, {"\\x", false}, {"C:/x", false}, {"c:\\x", false}, {"C:x", true},
                        {"../x", false}, {"a/../x", false}, {"a\\..\\x", false}, {"1:/x", true}};
    for (const Row &row : rows)
        EXPECT_EQ(ZipMisc::isSafeEntryName(QString::fromUtf8(row.name)), row.safe) << row.name;
    // The name "x" is acceptable by itself; the missing base folder causes the exception.
    EXPECT_THROW(ZipMisc::jointPath(home() + QStringLiteral("/missing-base"), QStringLiteral("x")), ZipperException);
}

TEST(ZipHelpers, CompressNamesEntriesFromTheRootAndRoundTrips)
{
    const QString scene = home() + QStringLiteral("/a/b/Scene");
    writeFile(scene + QStringLiteral("/x.json"), "{}");
    QDir().mkpath(scene + QStringLiteral("/Images"));
    {
        ZipCompressBase writer(home() + QStringLiteral("/scene.zip"));
        EXPECT_TRUE(writer.compress(scene));
        // A missing source returns false instead of throwing, and the writer can still finish with
        // what it already has.
        EXPECT_FALSE(writer.compress(home() + QStringLiteral("/nothing-here")));
        writer.finish();
    }
    ZipExtractorBase reader(home() + QStringLiteral("/scene.zip"));
    reader.extractTo(home() + QStringLiteral("/round"));
    QStringList names;
    for (const ZipExtractEntry &entry : reader.entries())
        names.append(entry.name);
    names.sort();
    // The parents a/b are left out of the names. The empty Images folder gets an entry of its own,
    // while Scene itself gets none.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Scene/Images/"), QStringLiteral("Scene/x.json")}));
    EXPECT_EQ(readFile(home() + QStringLiteral("/round/Scene/x.json")), QByteArray("{}"));
}

TEST(ZipHelpers, EncryptedEntriesNeedThePasswordAndAFailedAddClosesTheArchive)
{
    writeFile(home() + QStringLiteral("/secret/s.txt"), "secret");
    {
        ZipCompressEncrypto writer(home() + QStringLiteral("/secret.zip"), QStringLiteral("pw"));
        writer.compress(home() + QStringLiteral("/secret"));
        writer.finish();
    }
    EXPECT_THROW(ZipExtractorBase(home() + QStringLiteral("/secret.zip")).extractTo(home() + QStringLiteral("/plain")),
                 ZipperException);
    ZipExtractorDecrypto(home() + QStringLiteral("/secret.zip"), QStringLiteral("pw")).extractTo(home() + QStringLiteral("/open"));
    EXPECT_EQ(readFile(home() + QStringLiteral("/open/secret/s.txt")), QByteArray("secret"));

    ZipCompressBase writer(home() + QStringLiteral("/gone.zip"));
    writeFile(home() + QStringLiteral("/vanishing.txt"), "soon gone");
    writer.addFileEntry(home() + QStringLiteral("/vanishing.txt"), home());
    // Adding the file succeeded while it existed; its absence is noticed only when finish() closes
    // the archive.
    QFile::remove(home() + QStringLiteral("/vanishing.txt"));
    try {
        writer.finish();
        FAIL();
    } catch (const ZipperException &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Failed to close zip ")));
    }
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/gone.zip")));
    writer.finish(); // no archive any more: nothing happens
    // After the failed finish the writer stays closed, so adding an entry throws.
    EXPECT_THROW(writer.addDirectoryEntry(home(), home()), ZipperException);
}

TEST(ZipHelpers, AnArchiveWithASpecialFileIsRefusedWholeBeforeAnythingIsWritten)
{
    // Each mode joins a file type to permissions 0644: 010644 is the fifo type 010000 plus 0644.
    const struct
    {
        const char *kind;
        quint32 mode;
    } specials[] = {{"fifo", 010644}, {"character device", 020644}, {"block device", 060644}, {"socket", 0140644}};
    for (const auto &special : specials) {
        SCOPED_TRACE(special.kind);
        // The ordinary manifest.json comes first, so its absence afterwards shows that the refusal
        // precedes the first write.
        const QString archive = writeArchive(home() + QStringLiteral("/special.zip"),
                                             {{"manifest.json", "{}", 0100644}, {"pipe", {}, special.mode}});
        const QString destination = home() + QStringLiteral("/special");
        EXPECT_THROW(ZipExtractorBase(archive).extractTo(destination), ZipperException);
        EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/manifest.json")));
        EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/pipe")));
        QFile::remove(archive);
    }
}
