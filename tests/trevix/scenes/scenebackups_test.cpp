// Full scene backups on real files: the file format refusing every damaged or hostile file,
// writing and verifying, the destination rule, daily backups and pruning on an injected date,
// the state file, and the restore with its staging folder, rollback and crash recovery.
#include "scenetestsupport.h"

#include "common/checkedsavefile.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "logcapture.h"
#include "smalldisk.h"
#include "testenvironment.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <functional>

using namespace SceneTest;

namespace {

// One key for the scene manifests, the store's list and the device list; a backup includes a scene
// only when these agree.
QString modelKey()
{
    return QStringLiteral("Tazmer");
}

// Takes a backup file apart and puts it together again. The layout is an 8-byte magic, a 4-byte
// big-endian length N, N bytes of JSON manifest, and then the contents of the files one after
// another in the order of the manifest's "files" list.
struct BackupFile
{
    QJsonObject manifest;
    QByteArray bodies;

    // Checks neither the magic nor the length, so it is meant for files the store has just
    // written; raw must have at least 12 bytes. With N = 300 the manifest is bytes 12 to 311 and
    // the bodies start at 312.
    static BackupFile parse(const QByteArray &raw)
    {
        const qint32 n = qFromBigEndian<qint32>(raw.constData() + 8);
        return {QJsonDocument::fromJson(raw.mid(12, n)).object(), raw.mid(12 + n)};
    }
    QByteArray assemble() const { return assembleWith(QJsonDocument(manifest).toJson(QJsonDocument::Compact)); }
    // Works out the length from the bytes given, so an edited manifest still has a matching header
    // and a refusal must come from the edit itself.
    QByteArray assembleWith(const QByteArray &manifestBytes) const
    {
        char length[4];
        qToBigEndian<qint32>(qint32(manifestBytes.size()), length);
        // The size 4 is passed explicitly because the length usually contains zero bytes, at which
        // a plain C string would end.
        return QByteArrayLiteral("KXBACK01") + QByteArray(length, 4) + manifestBytes + bodies;
    }
};

// A backup whose manifest is padded to exactly length bytes.
QByteArray withManifestLength(BackupFile file, int length)
{
    // The empty value is put in first so that the measured size already includes the key, its
    // quotes and the comma. Each "x" then adds exactly one byte: with a base of 900, a length of
    // 16777216 needs 16776316 of them.
    file.manifest.insert(QStringLiteral("version"), QString());
    const int base = int(QJsonDocument(file.manifest).toJson(QJsonDocument::Compact).size());
    file.manifest.insert(QStringLiteral("version"), QString(length - base, QLatin1Char('x')));
    return file.assemble();
}

// Turns a folder into a sorted list that can be compared as a whole: "Images/" for a folder,
// "Images/key.png=0101..." for a file with its content in hex. Equal lists mean the same names,
// the same empty and hidden entries and the same bytes; permissions and times are not compared.
QStringList treeOf(const QString &root)
{
    QStringList entries;
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QString relative = QDir(root).relativeFilePath(walk.filePath());
        entries.append(walk.fileInfo().isDir() ? relative + QLatin1Char('/') : relative + QLatin1Char('=') + QString::fromLatin1(readFile(walk.filePath()).toHex()));
    }
    // QDirIterator promises no order, so two equal trees could otherwise give different lists.
    entries.sort();
    return entries;
}

// Replaces the device list, the clock and the message boxes by members of the test. The hooks read
// these members when they are called, so a test can change now, answer or the device lists between
// two calls of the store.
class SceneBackups : public StoreTest
{
protected:
    // The base class goes first, because it provides the store the hooks are set on.
    void SetUp() override
    {
        StoreTest::SetUp();
        store->setSceneBackupDeviceListSource([this] { return QList<QStringList>{deviceNames, deviceSerials}; });
        store->setSceneBackupClock([this] { return now; });
        // Returns the prepared answer without showing the box, so a test does not stop at a dialog
        // and can check its text afterwards.
        KXProfileManager::setSceneBackupDialogRunner([this](QMessageBox &box) {
            shownTexts.append(box.text());
            return answer;
        });
    }
    void TearDown() override
    {
        // This hook is set on the class and captures this fixture, so it has to be removed before
        // the fixture is destroyed.
        KXProfileManager::setSceneBackupDialogRunner({});
        StoreTest::TearDown();
    }

    // A scene of the test device listed in the store, with an image and a hidden file.
    QString addScene(int index, const QString &serial = QStringLiteral("SN1"))
    {
        QJsonObject manifest = basicManifest(QStringLiteral("Scene %1").arg(index));
        manifest.insert(QStringLiteral("DeviceUUID"), modelKey());
        manifest.insert(QStringLiteral("DeviceSerialNumber"), serial);
        const QString folder = makeMainScene(sceneName(index), manifest);
        // Size and fill byte both depend on the index (scene 1 has 3001 bytes of value 1), so an
        // image stored under the wrong scene shows up in treeOf().
        writeFile(folder + QStringLiteral("/Images/key.png"), QByteArray(3000 + index, char(index)));
        writeFile(folder + QStringLiteral("/.hidden"), QByteArrayLiteral("kept"));
        ProfileInformation summary(sceneName(index), folder, modelKey(), QStringLiteral("Scene %1").arg(index), QString(), serial);
        // The files alone do not get a scene into a backup; it must also be in the store's list
        // under a device that is listed.
        store->insertManifestProfileName(summary);
        return folder;
    }

    // For backups that are expected to succeed; a refusal fails the test and gives an empty path.
    // An empty destination means the normal backup folder.
    QString backup(const QString &reason = QStringLiteral("manual"), const QString &destination = QString())
    {
        QString path;
        QString error;
        EXPECT_TRUE(store->createSceneBackup(false, reason, &path, &error, destination)) << error.toStdString();
        return path;
    }

    QString backupFolder() const { return sceneBackupsDirectory(); }

    // Names and serial numbers go together by position, so a test that adds a device has to append
    // to both lists.
    QStringList deviceNames{KXCoreConfiguration::getDeviceInfoName(modelKey())};
    QStringList deviceSerials{QStringLiteral("SN1")};
    // The milliseconds are set too, because they appear in the file name and in the manifest's
    // "created" value.
    QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(10, 30, 15, 123));
    // With No, an offered restore is declined unless the test changes this.
    int answer = QMessageBox::No;
    QStringList shownTexts;
};

} // namespace

// Follows one backup from the store's list to the unpacked folder. The scene of the unlisted
// serial number is the control: it is in the scene root but must not be in the manifest or in the
// unpacked tree.
TEST_F(SceneBackups, ABackupHoldsTheListedDevicesScenesAndUnpacksToTheSameTree)
{
    addScene(1);
    addScene(2);
    addScene(3, QStringLiteral("OTHER")); // another device's scene stays out
    const QString path = backup();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("20261219-103015-123-")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".kxSceneBackup")));

    QJsonObject manifest;
    // Taken just before the check, so that any file readSceneBackup() left behind would show as a
    // difference.
    const QStringList before = treeOf(backupFolder());
    ASSERT_TRUE(readSceneBackup(path, QString(), &manifest));
    EXPECT_EQ(treeOf(backupFolder()), before); // a pure check writes nothing
    EXPECT_EQ(manifest.value("mode").toString(), QStringLiteral("devices"));
    EXPECT_EQ(manifest.value("reason").toString(), QStringLiteral("manual"));
    EXPECT_EQ(manifest.value("created").toString(), QStringLiteral("2026-12-19T10:30:15.123"));
    EXPECT_EQ(manifest.value("scenes").toArray().size(), 2);
    EXPECT_EQ(manifest.value("devices").toArray().first().toObject().value("id").toString(), modelKey());

    const QString target = TestEnvironment::currentHome() + QStringLiteral("/unpacked");
    // Given a target folder, the same function unpacks after checking; with an empty target it
    // only checks.
    ASSERT_TRUE(readSceneBackup(path, target));
    QStringList expected;
    // Entries are relative to the scene root and so begin with the scene's folder name, which is
    // enough to leave out everything of scene 3.
    for (const QString &entry : treeOf(profilesRoot())) {
        if (!entry.startsWith(sceneName(3)))
            expected.append(entry);
    }
    EXPECT_EQ(treeOf(target), expected);
}

// Every case starts from one good file and changes a single thing, leaving length, digests and
// bodies consistent where they are not the point. The refusal can then only come from the rule
// that the case names.
TEST_F(SceneBackups, EveryDamagedOrHostileFileIsRefused)
{
    addScene(1);
    const QByteArray good = readFile(backup());
    const BackupFile parsed = BackupFile::parse(good);
    ASSERT_FALSE(parsed.manifest.isEmpty());
    const QString probe = TestEnvironment::currentHome() + QStringLiteral("/probe.kxSceneBackup");

    // Edits a copy, so cases do not build on each other.
    const auto edited = [&](const std::function<void(BackupFile &)> &edit) {
        BackupFile copy = parsed;
        edit(copy);
        return copy.assemble();
    };
    // toArray() gives a copy, so the changed list must be inserted again for the edit to take
    // effect.
    const auto withFiles = [](BackupFile &file, const std::function<void(QJsonArray &)> &edit) {
        QJsonArray files = file.manifest.value("files").toArray();
        edit(files);
        file.manifest.insert("files", files);
    };
    const auto withDirectories = [](BackupFile &file, const QString &extra) {
        QJsonArray directories = file.manifest.value("directories").toArray();
        directories.append(extra);
        file.manifest.insert("directories", directories);
    };
    QByteArray zeroLength = good;
    // The length field sits at offset 8, right after the magic. data() detaches this copy, so the
    // good bytes stay as they are.
    qToBigEndian<qint32>(0, zeroLength.data() + 8);
    QByteArray negativeLength = good;
    qToBigEndian<qint32>(-5, negativeLength.data() + 8);
    QByteArray flippedBody = good;
    // Flipping one bit near the end changes a file's content but neither its size nor the
    // manifest, so only the digest can give it away.
    flippedBody[flippedBody.size() - 10] = char(flippedBody.at(flippedBody.size() - 10) ^ 0x01);

    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool accepted;
    };
    // The accepted cases are as important as the refused ones: they show that reassembling alone
    // does no harm and that the manifest limit includes 16777216 (16 * 1024 * 1024) bytes and ends
    // there.
    const QList<Case> cases = {
        {"the file as written", good, true},
        {"reassembled unchanged", edited([](BackupFile &) {}), true},
        {"a flipped body byte", flippedBody, false},
        {"one byte missing", good.left(good.size() - 1), false},
        {"one byte extra", good + "x", false},
        {"another magic", QByteArray("KXBACK02") + good.mid(8), false},
        {"shorter than the header", good.left(11), false},
        {"N is 0", zeroLength, false},
        {"N is negative", negativeLength, false},
        {"N is 16 MiB", withManifestLength(parsed, 16777216), true},
        {"N is 16 MiB and one", withManifestLength(parsed, 16777217), false},
        {"an upper-case digest", edited([&](BackupFile &f) {
             withFiles(f, [](QJsonArray &files) {
                 QJsonObject first = files.first().toObject();
                 // The hex digits still mean the same digest, yet only the lower-case form is
                 // accepted.
                 first.insert("sha256", first.value("sha256").toString().toUpper());
                 files.replace(0, first);
             });
         }), false},
        {"format as a string", edited([](BackupFile &f) { f.manifest.insert("format", "1"); }), false},
        {"format 2", edited([](BackupFile &f) { f.manifest.insert("format", 2); }), false},
        {"another edition", edited([](BackupFile &f) { f.manifest.insert("software", "SOMEONE_ELSE"); }), false},
        {"another mode", edited([](BackupFile &f) { f.manifest.insert("mode", "everything"); }), false},
        {"a folder with ..", edited([&](BackupFile &f) { withDirectories(f, "a/../../outside"); }), false},
        {"a leading ../", edited([&](BackupFile &f) { withDirectories(f, "../outside"); }), false},
        {"an absolute folder", edited([&](BackupFile &f) { withDirectories(f, "/etc/outside"); }), false},
        {"a drive letter", edited([&](BackupFile &f) { withDirectories(f, "C:/outside"); }), false},
        {"a backslash", edited([&](BackupFile &f) { withDirectories(f, "a\\..\\outside"); }), false},
        {"a doubled slash", edited([&](BackupFile &f) { withDirectories(f, "a//b"); }), false},
        {"a trailing slash", edited([&](BackupFile &f) { withDirectories(f, "a/"); }), false},
        {"a leading ./", edited([&](BackupFile &f) { withDirectories(f, "./a"); }), false},
        {"a folder's case twin", edited([&](BackupFile &f) { withDirectories(f, sceneName(1).toLower()); }), false},
        {"a file with a folder's path", edited([&](BackupFile &f) {
             withFiles(f, [](QJsonArray &files) {
                 // An empty file needs no bytes in the bodies, and its size and digest are right,
                 // so the clash with the folder of the same path is the only fault.
                 files.append(QJsonObject{{"path", sceneName(1) + "/Images"}, {"size", "0"},
                                          {"sha256", QString::fromLatin1(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha256).toHex())}});
             });
         }), false},
        {"a size of -1", edited([&](BackupFile &f) {
             withFiles(f, [](QJsonArray &files) {
                 QJsonObject first = files.first().toObject();
                 // Sizes are stored as strings, so both the sign and stray letters have to be
                 // refused when the text is read.
                 first.insert("size", "-1");
                 files.replace(0, first);
             });
         }), false},
        {"a size with a letter", edited([&](BackupFile &f) {
             withFiles(f, [](QJsonArray &files) {
                 QJsonObject first = files.first().toObject();
                 first.insert("size", first.value("size").toString() + "a");
                 files.replace(0, first);
             });
         }), false},
        {"empty files", edited([](BackupFile &f) {
             f.manifest.insert("files", QJsonArray());
             // The bodies are emptied with the list; otherwise the surplus bytes would be a second
             // reason to refuse the file.
             f.bodies.clear();
         }), false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(probe, c.bytes));
        // Each case gets its own target, so nothing unpacked by one can hide or cause a result in
        // another.
        const QString target = TestEnvironment::currentHome() + QStringLiteral("/t/") + QString::fromUtf8(c.what);
        EXPECT_EQ(readSceneBackup(probe, QString()), c.accepted) << c.what;
        // Checking and unpacking must come to the same verdict, or a file could pass the check and
        // fail halfway through a restore.
        EXPECT_EQ(readSceneBackup(probe, target), c.accepted) << c.what;
        // From a target below t, both "../outside" and "a/../../outside" would land here; the next
        // line looks one folder higher.
        EXPECT_FALSE(QFileInfo::exists(TestEnvironment::currentHome() + QStringLiteral("/t/outside"))) << c.what;
        EXPECT_FALSE(QFileInfo::exists(TestEnvironment::currentHome() + QStringLiteral("/outside"))) << c.what;
    }
}

// A refused file says why: the reason comes back to the caller and stands in the log line.
TEST_F(SceneBackups, ARefusedFileSaysWhyToTheCallerAndInTheLog)
{
    addScene(1);
    const QByteArray good = readFile(backup());
    const BackupFile parsed = BackupFile::parse(good);
    const QString probe = TestEnvironment::currentHome() + QStringLiteral("/probe.kxSceneBackup");
    QByteArray flippedBody = good;
    flippedBody[flippedBody.size() - 10] = char(flippedBody.at(flippedBody.size() - 10) ^ 0x01);
    BackupFile escaping = parsed;
    QJsonArray directories = escaping.manifest.value("directories").toArray();
    directories.append("../outside");
    // The header and the digests are still right, so the extra folder is the only thing to
    // complain about.
    escaping.manifest.insert("directories", directories);
    BackupFile foreign = parsed;
    foreign.manifest.insert("software", "SOMEONE_ELSE");
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString reason;
    };
    // The reasons are fragments: they must occur in the message, whose remaining words are free to
    // change.
    const QList<Case> cases = {
        {"a truncated file", good.left(good.size() - 100), QStringLiteral("cut off")},
        {"a file cut in its header", good.left(10), QStringLiteral("cut off")},
        {"a bad digest", flippedBody, QStringLiteral("does not match its checksum")},
        {"a path leaving the scene folder", escaping.assemble(), QStringLiteral("outside the scene folder: ../outside")},
        {"another edition", foreign.assemble(), QStringLiteral("another edition")},
        {"no backup at all", QByteArrayLiteral("just some text, longer than a header"), QStringLiteral("not a scene backup")},
    };
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(probe, c.bytes));
        // Cleared for each case, so the single line expected below belongs to this one call.
        LogCapture::clear();
        QString refusal;
        EXPECT_FALSE(readSceneBackup(probe, QString(), nullptr, &refusal));
        EXPECT_TRUE(refusal.contains(c.reason)) << refusal.toStdString();
        const QStringList lines = LogCapture::linesWith(QStringLiteral("Scene backup refused:"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().contains(c.reason)) << lines.first().toStdString();

        // The restore request gives the same reason and records nothing.
        QString requestRefusal;
        EXPECT_FALSE(store->requestSceneBackupRestore(probe, &requestRefusal));
        // The request passes on the reader's own message unchanged, so the user sees what the log
        // says.
        EXPECT_EQ(requestRefusal, refusal);
        EXPECT_FALSE(QFileInfo::exists(backupFolder() + QStringLiteral("/PendingRestore.kxSceneBackup")));
    }
}

// The limits also hold for the scene manifests inside a backup: the body must be a non-empty JSON
// object and no longer than 16777216 bytes, even when its size and digest are recorded correctly.
TEST_F(SceneBackups, ASceneManifestMustBeAnObjectOfAtMost16MiB)
{
    addScene(1);
    const BackupFile parsed = BackupFile::parse(readFile(backup()));
    const QString probe = TestEnvironment::currentHome() + QStringLiteral("/probe.kxSceneBackup");
    // A backup of just one scene manifest whose body is given.
    const auto onlyManifest = [&](const QByteArray &body, const QString &path) {
        BackupFile file = parsed;
        file.manifest.insert("directories", QJsonArray{sceneName(1)});
        // Size and digest are worked out from the given body, so the record always matches and
        // only the content or the path is on trial.
        file.manifest.insert("files", QJsonArray{QJsonObject{
            {"path", path}, {"size", QString::number(body.size())},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex())}}});
        file.bodies = body;
        return file.assemble();
    };
    const QString manifestPath = sceneName(1) + QStringLiteral("/manifest.json");
    // The text around the filler has 11 bytes, 9 before it and 2 after, so the whole comes to
    // 16777217, one above the limit.
    QByteArray big = "{\"Name\":\"" + QByteArray(16777217 - 11, 'x') + "\"}";
    ASSERT_EQ(big.size(), 16777217);
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool accepted;
    };
    const QList<Case> cases = {
        {"a scene manifest", onlyManifest("{\"Name\":\"a\"}", manifestPath), true},
        {"an empty object", onlyManifest("{}", manifestPath), false},
        {"an array", onlyManifest("[1]", manifestPath), false},
        {"16 MiB and one", onlyManifest(big, manifestPath), false},
        {"two folders deep", onlyManifest("{\"Name\":\"a\"}", sceneName(1) + "/profiles/manifest.json"), false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(probe, c.bytes));
        EXPECT_EQ(readSceneBackup(probe, QString()), c.accepted) << c.what;
    }
}

// A backup written inside the scene root would become part of the next backup and would be swept
// away by a restore, so the root, a folder below it and a link leading into it are all refused.
TEST_F(SceneBackups, TheDestinationMustLieOutsideTheSceneRootAlsoThroughALink)
{
    addScene(1);
    QString error;
    const QString inside = profilesRoot() + QStringLiteral("/backups");
    EXPECT_FALSE(store->createSceneBackup(false, "manual", nullptr, &error, profilesRoot()));
    EXPECT_EQ(error, QStringLiteral("The backup destination must be outside Profiles."));
    EXPECT_FALSE(store->createSceneBackup(false, "manual", nullptr, &error, inside));
    // The refusal has to come before the destination folder is made.
    EXPECT_FALSE(QFileInfo::exists(inside));
    // A folder outside that is a link into the scene root.
    const QString link = TestEnvironment::currentHome() + QStringLiteral("/looks-outside");
    ASSERT_TRUE(QFile::link(profilesRoot() + "/" + sceneName(1), link));
    // Emptied so that the message checked below cannot be the one from the call before.
    error.clear();
    // The folder "deeper" does not exist yet, so the link is discovered only by resolving the part
    // of the path that does.
    EXPECT_FALSE(store->createSceneBackup(false, "manual", nullptr, &error, link + QStringLiteral("/deeper")));
    EXPECT_EQ(error, QStringLiteral("The backup destination must be outside Profiles."));
    EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral("/deeper")));
    // A sibling of the scene root is fine.
    EXPECT_FALSE(backup("manual", QFileInfo(profilesRoot()).path() + QStringLiteral("/sibling")).isEmpty());
}

// The refusals are reached one after another, each step removing the cause before it: an empty
// root, a root without listed scenes, a link, and a damaged manifest.
TEST_F(SceneBackups, RefusalsNameTheirReasonAndLeaveNoFile)
{
    QString error;
    EXPECT_FALSE(store->createSceneBackup(false, "manual", nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("Profiles is empty; no backup was created."));
    // One hidden file is enough for the root not to count as empty, which brings the check of the
    // list into play.
    writeFile(profilesRoot() + QStringLiteral("/.only-hidden"), "x");
    EXPECT_FALSE(store->createSceneBackup(false, "manual", nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("The device list has no scenes to back up."));
    const QString folder = addScene(1);
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/Images/key.png"), folder + QStringLiteral("/Images/link.png")));
    EXPECT_FALSE(store->createSceneBackup(false, "manual", nullptr, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Backup does not support symbolic links or invalid paths: "))) << error.toStdString();
    // Without removing the link, the next call would stop at it again and not get to the manifest.
    QFile::remove(folder + QStringLiteral("/Images/link.png"));
    writeFile(folder + QStringLiteral("/manifest.json"), "not json");
    EXPECT_FALSE(store->createSceneBackup(false, "manual", nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("Scene configuration is missing or damaged: %1").arg(sceneName(1)));
    // After four refusals the backup folder holds no backup, not even a partial one.
    EXPECT_TRUE(listSceneBackups("*.kxSceneBackup").isEmpty());
}

// Moves the injected clock from day to day and checks two things together: when a daily backup is
// allowed, and which ones are pruned. Only backups with the reason "daily" count towards the four
// that are kept.
TEST_F(SceneBackups, DailyBackupsAreMadeOncePerDayAfterACleanExitAndFourAreKept)
{
    addScene(1);
    // Five daily backups on earlier days and two manual ones (the fifth daily one prunes the
    // first, which is put back).
    QString first;
    QByteArray firstBytes;
    for (int day = 1; day <= 5; ++day) {
        now = QDateTime(QDate(2026, 12, day), QTime(9, 0));
        const QString made = backup("daily");
        if (day == 1) {
            first = made;
            firstBytes = readFile(made);
        }
    }
    // The fifth daily backup has pushed out the first, since four are kept.
    ASSERT_FALSE(QFileInfo::exists(first));
    // Puts five daily backups on disk again, so that the next pruning has two to remove and not
    // one.
    writeFile(first, firstBytes);
    now = QDateTime(QDate(2026, 12, 6), QTime(9, 0));
    backup("manual");
    // The clock stands still between these two, so their names must differ by more than the time
    // for the count of 7 to come out.
    backup("manual");
    ASSERT_EQ(listSceneBackups("*.kxSceneBackup").size(), 7);

    // An unclean exit before: no daily backup, and the warning; a clean one after that.
    QSettings(sceneBackupsDirectory() + "/state.ini", QSettings::IniFormat).setValue("cleanExit", false);
    // Reads how the last run ended and then marks the present one as unclean; the mark stays false
    // until markCleanExit() is called.
    store->initializeSceneBackups();
    EXPECT_FALSE(store->isDailySceneBackupEnabled());
    EXPECT_FALSE(QSettings(sceneBackupsDirectory() + "/state.ini", QSettings::IniFormat).value("cleanExit").toBool());
    KXProfileManager::markCleanExit();
    store->initializeSceneBackups();
    ASSERT_TRUE(store->isDailySceneBackupEnabled());

    now = QDateTime(QDate(2026, 12, 19), QTime(8, 0));
    store->runDailySceneBackup();
    store->runDailySceneBackup(); // at most one per run
    // The daily backup is written on a worker, so the folder is looked at only after it has
    // finished.
    store->waitForDailySceneBackup();
    QStringList daily;
    int manual = 0;
    for (const QFileInfo &info : listSceneBackups("*.kxSceneBackup")) {
        QJsonObject manifest;
        ASSERT_TRUE(readSceneBackup(info.absoluteFilePath(), QString(), &manifest));
        if (manifest.value("reason").toString() == "daily")
            daily.append(manifest.value("created").toString().left(10));
        else
            ++manual;
    }
    // Six daily backups existed for a moment; the new one and the three latest of the older five
    // remain, newest first.
    EXPECT_EQ(daily, (QStringList{"2026-12-19", "2026-12-05", "2026-12-04", "2026-12-03"}));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(manual, 2);

    // Today's daily backup exists: the next run makes none; tomorrow's run makes one.
    KXProfileManager::markCleanExit();
    // A clean exit followed by this call stands for a new run, which may again make one daily
    // backup.
    store->initializeSceneBackups();
    now = QDateTime(QDate(2026, 12, 19), QTime(23, 0));
    store->runDailySceneBackup();
    store->waitForDailySceneBackup();
    // Four daily and two manual ones. The later hour of the same day does not call for another.
    EXPECT_EQ(listSceneBackups("*.kxSceneBackup").size(), 6);
    KXProfileManager::markCleanExit();
    store->initializeSceneBackups();
    // Little more than an hour after the last attempt but on a new date: what counts is the
    // calendar day, not the time that has passed.
    now = QDateTime(QDate(2026, 12, 20), QTime(0, 1));
    store->runDailySceneBackup();
    store->waitForDailySceneBackup();
    EXPECT_EQ(listSceneBackups("*.kxSceneBackup").size(), 6); // one more daily, the oldest pruned
    EXPECT_TRUE(listSceneBackups("*.kxSceneBackup").first().fileName().startsWith("20261220-"));
}

// The start's mark begun on a worker (as the program does, right after the single-instance
// guard) or made by initializeSceneBackups itself: the same decision from the last exit, the
// run marked unclean on disk once initializeSceneBackups returns, and an exit mark written
// meanwhile is not overtaken by it. A pending data reset begins nothing: the reset deletes the
// folder of the mark, which is then written after it.
TEST_F(SceneBackups, TheStartMarkBegunEarlyDecidesAsTheOneMadeAtTheBackupsSetUp)
{
    addScene(1);
    const QString state = sceneBackupsDirectory() + "/state.ini";
    // Opens the file anew at each call and tells a missing key ("missing") from a stored false,
    // which toBool() alone would not.
    const auto cleanExitOnDisk = [&state] {
        return QSettings(state, QSettings::IniFormat).value("cleanExit", "missing").toString().toStdString();
    };
    // Each kind of last exit is tried both ways and must give the same decision. A missing state
    // file counts like a clean exit, so a first run may make its daily backup.
    const struct
    {
        const char *lastExit; // "clean", "unclean" or "none" (no state file)
        bool begunEarly;
        bool dailyAllowed;
    } cases[] = {
        {"clean", true, true},    {"clean", false, true},  {"unclean", true, false},
        {"unclean", false, false}, {"none", true, true},   {"none", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.lastExit) + (c.begunEarly ? ", begun early" : ", at the set-up"));
        QFile::remove(state);
        if (qstrcmp(c.lastExit, "none") != 0)
            QSettings(state, QSettings::IniFormat).setValue("cleanExit", qstrcmp(c.lastExit, "clean") == 0);
        // A new instance stands for a new start of the program, with no decision left over from
        // the case before.
        KXProfileManager::release();
        store = KXProfileManager::instance();
        if (c.begunEarly)
            KXProfileManager::beginStartMark();
        store->initializeSceneBackups();
        EXPECT_EQ(store->isDailySceneBackupEnabled(), c.dailyAllowed);
        // The mark must be on disk once the set-up returns, or a crash soon after would look like
        // a clean exit at the next start.
        EXPECT_EQ(cleanExitOnDisk(), "false") << "the run is marked unclean on disk";
    }

    // Begun, then the exit marked before the set-up took it: the exit's mark is the last on disk.
    KXProfileManager::markCleanExit();
    KXProfileManager::beginStartMark();
    // The start mark may still be under way here. If it were written after this one, the disk
    // would say "false" for a run that ended cleanly.
    KXProfileManager::markCleanExit();
    EXPECT_EQ(cleanExitOnDisk(), "true");
    store->initializeSceneBackups();
    EXPECT_TRUE(store->isDailySceneBackupEnabled()) << "the last exit before the mark was clean";

    // A data reset pending: nothing is written before the reset.
    KXProfileManager::markCleanExit();
    const QByteArray before = readFile(state);
    Utilities::updateResetDataState(true);
    KXProfileManager::beginStartMark();
    // The reset flag is needed only while beginStartMark() looks at it; the file must be byte for
    // byte the same afterwards.
    Utilities::updateResetDataState(false);
    EXPECT_EQ(readFile(state), before);
    // Nothing was begun above, so the set-up has to write the start mark itself.
    store->initializeSceneBackups();
    EXPECT_EQ(cleanExitOnDisk(), "false");
}

// The restore takes two steps: the request checks the file, copies it and records it, and the next
// start carries it out. Until then the scenes stay as they are.
TEST_F(SceneBackups, ARequestedRestoreReplacesTheSceneRootAtTheNextStart)
{
    const QString kept = addScene(1);
    const QString path = backup();
    const QStringList backedUp = treeOf(profilesRoot());
    // After the backup: a scene of another device and an edit.
    addScene(7, QStringLiteral("OTHER"));
    // The restore has to undo this edit and also remove the scene added above, since it replaces
    // the whole root and does not merge.
    writeFile(kept + QStringLiteral("/Images/key.png"), "changed");

    const QString state = sceneBackupsDirectory() + "/state.ini";
    const QString bad = TestEnvironment::currentHome() + QStringLiteral("/bad.kxSceneBackup");
    writeFile(bad, readFile(path).chopped(1));
    const QStringList folderBefore = treeOf(sceneBackupsDirectory());
    EXPECT_FALSE(store->requestSceneBackupRestore(bad));
    // The whole folder is compared, so a refused request may leave neither a copy nor a changed
    // state.ini.
    EXPECT_EQ(treeOf(sceneBackupsDirectory()), folderBefore);

    QSignalSpy restart(store, &KXProfileManager::sigSceneBackupRestartRequested);
    ASSERT_TRUE(store->requestSceneBackupRestore(path));
    EXPECT_EQ(restart.size(), 1);
    EXPECT_TRUE(QSettings(state, QSettings::IniFormat).value("pendingRestore").toBool());
    EXPECT_EQ(QSettings(state, QSettings::IniFormat).value("pendingRestoreName").toString(), QFileInfo(path).fileName());
    // The request keeps its own copy, so the restore does not depend on the chosen file still
    // being there at the next start.
    EXPECT_TRUE(QFileInfo::exists(sceneBackupsDirectory() + "/PendingRestore.kxSceneBackup"));
    EXPECT_EQ(listSceneBackups("*.kxSceneBackup").size(), 1); // the copy is never listed

    // The next start.
    KXProfileManager::release();
    store = KXProfileManager::instance();
    store->setSceneBackupDialogRunner([this](QMessageBox &box) {
        shownTexts.append(box.text());
        return answer;
    });
    // Marks a clean exit on purpose: the daily backup would be allowed now, so its being off below
    // is due to the restore.
    KXProfileManager::markCleanExit();
    store->initializeSceneBackups();
    // Carries out the pending restore, before there is any question of an empty scene root.
    store->offerEmptyProfilesRecovery(nullptr);
    EXPECT_EQ(treeOf(profilesRoot()), backedUp);
    EXPECT_FALSE(QFileInfo::exists(sceneBackupsDirectory() + "/PendingRestore.kxSceneBackup"));
    EXPECT_FALSE(QSettings(state, QSettings::IniFormat).value("pendingRestore").toBool());
    EXPECT_FALSE(store->isDailySceneBackupEnabled());
    EXPECT_TRUE(shownTexts.isEmpty());
    // Neither the staging folder nor the replaced root may be left beside the scene root.
    const QStringList beside = QDir(QFileInfo(profilesRoot()).path()).entryList({".scene-restore-*", ".previous-profiles-*"},
                                                                                QDir::Dirs | QDir::Hidden);
    EXPECT_TRUE(beside.isEmpty()) << beside.join(",").toStdString();
}

// The restore moves the old root away, moves the staged one into its place and, if that fails,
// moves the old one back. The failure is told once, and later starts leave the request alone.
TEST_F(SceneBackups, AFailedSwapPutsTheOldSceneRootBackAndAFailedPendingRestoreIsNotRetried)
{
    addScene(1);
    const QString path = backup();
    addScene(2);
    const QStringList current = treeOf(profilesRoot());
    ASSERT_TRUE(store->requestSceneBackupRestore(path));

    // Counts the renames so that exactly the second, the one that puts the staged scenes in place,
    // can be made to fail.
    int renames = 0;
    store->setSceneRestoreRenamer([&renames](const QString &from, const QString &to) {
        // The staging folder cannot take the scene root's place; every other rename works.
        return ++renames != 2 && QDir().rename(from, to);
    });
    answer = QMessageBox::Ok;
    store->offerEmptyProfilesRecovery(nullptr);
    EXPECT_EQ(renames, 3); // away, the refused swap, back
    // The scene added after the backup is still there, which shows that the old root came back and
    // not the backup's content.
    EXPECT_EQ(treeOf(profilesRoot()), current);
    ASSERT_EQ(shownTexts.size(), 1);
    // The reason first, then the general advice.
    EXPECT_TRUE(shownTexts.first().startsWith("The restored scenes cannot take the scene folder's place")) << shownTexts.first().toStdString();
    EXPECT_TRUE(shownTexts.first().endsWith(LanguageUtilities::instance()->getTranslation("SceneBackupRestoreFailedMessage", "恢复失败，请检查备份及目录权限。")));
    EXPECT_TRUE(QFileInfo::exists(sceneBackupsDirectory() + "/PendingRestore.kxSceneBackup"));
    const QStringList beside = QDir(QFileInfo(profilesRoot()).path()).entryList({".scene-restore-*", ".previous-profiles-*"},
                                                                                QDir::Dirs | QDir::Hidden);
    EXPECT_TRUE(beside.isEmpty()) << beside.join(",").toStdString();

    // Not tried again at the following start.
    shownTexts.clear();
    // From the fourth call on, the renamer lets everything through. A second attempt would
    // therefore succeed and show up below as a changed tree.
    store->offerEmptyProfilesRecovery(nullptr);
    EXPECT_TRUE(shownTexts.isEmpty());
    EXPECT_EQ(treeOf(profilesRoot()), current);
}

// With the scene root gone and no restore pending, the start offers the newest backup that passes
// the check. The two good backups differ by one scene, so the tree shows which of them was used.
TEST_F(SceneBackups, AnEmptySceneRootIsOfferedTheNewestValidBackup)
{
    addScene(1);
    now = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    const QString older = backup();
    addScene(2);
    now = QDateTime(QDate(2026, 12, 2), QTime(9, 0));
    const QString newer = backup();
    const QStringList newest = treeOf(profilesRoot());
    // The newest name of all is damaged: it is passed over.
    writeFile(sceneBackupsDirectory() + "/20261203-090000-000-00000000-0000-0000-0000-000000000000.kxSceneBackup", "KXBACK01");
    QDir(profilesRoot()).removeRecursively();

    answer = QMessageBox::No;
    store->offerEmptyProfilesRecovery(nullptr);
    ASSERT_EQ(shownTexts.size(), 1);
    // The question names the creation time, the scope and the path, so the user can tell which
    // backup is meant.
    EXPECT_TRUE(shownTexts.first().contains("2026-12-02T09:00:00.000")) << shownTexts.first().toStdString();
    EXPECT_TRUE(shownTexts.first().contains(LanguageUtilities::instance()->getTranslation("SceneBackupScopeDevices", "设备列表及对应场景")));
    EXPECT_TRUE(shownTexts.first().contains(newer));
    EXPECT_TRUE(isProfilesRootMissingOrEmpty()); // No leaves it empty; the next start asks again

    answer = QMessageBox::Yes;
    store->offerEmptyProfilesRecovery(nullptr);
    // Declining is not remembered: the same offer has come up a second time.
    EXPECT_EQ(shownTexts.size(), 2);
    EXPECT_EQ(treeOf(profilesRoot()), newest);
    Q_UNUSED(older)
}

// The daily backup reads the scene folders and writes its file on a worker: the window goes
// on meanwhile, and what the window changes in the store's lists then is not in the backup,
// which holds the lists as they were when it began.
TEST_F(SceneBackups, TheDailyBackupIsWrittenOnAWorkerFromACopyOfTheStoresLists)
{
    addScene(1);
    KXProfileManager::markCleanExit();
    store->initializeSceneBackups();
    ASSERT_TRUE(store->isDailySceneBackupEnabled());
    // Set by the worker before it releases the semaphore, so the test can compare the threads
    // afterwards.
    QThread *writer = nullptr;
    QSemaphore reached;
    QSemaphore goOn;
    CheckedSaveFile::setFaultInjector([&](CheckedSaveFile::Step step, const QString &path) {
        // Holds up only the opening of the backup file itself; other checked saves, such as that
        // of the state file, pass through with 0, which means no fault.
        if (step == CheckedSaveFile::Step::Open && path.endsWith(QLatin1String(".kxSceneBackup"))) {
            writer = QThread::currentThread();
            reached.release();
            goOn.tryAcquire(1, 20000); // on the GUI thread this only delays the test
        }
        return 0;
    });
    store->runDailySceneBackup();
    // Back on the GUI thread before the file is written.
    const bool reachedAfterReturn = reached.tryAcquire(1, 20000);
    // Meanwhile: another device shown and a scene added.
    deviceNames.append(deviceNames.first());
    // Both device lists grow together. From here on the live lists show two devices, while the
    // worker is still waiting to write.
    deviceSerials.append(QStringLiteral("SN2"));
    addScene(2, QStringLiteral("SN2"));
    // Lets the worker go on only after the lists have changed, so a backup that read them late
    // would contain the second device.
    goOn.release();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !listSceneBackups("*.kxSceneBackup").isEmpty(); }, 20000));
    store->waitForDailySceneBackup();
    // The injector refers to local variables of this test and so must be removed before they go
    // out of scope.
    CheckedSaveFile::setFaultInjector({});
    EXPECT_TRUE(reachedAfterReturn);
    EXPECT_NE(writer, QCoreApplication::instance()->thread());
    const QFileInfoList written = listSceneBackups("*.kxSceneBackup");
    ASSERT_EQ(written.size(), 1);
    QJsonObject manifest;
    ASSERT_TRUE(readSceneBackup(written.first().absoluteFilePath(), QString(), &manifest));
    EXPECT_EQ(manifest.value("devices").toArray().size(), 1);
    // Two scenes are listed by now, but one is expected: the lists were copied when the backup
    // began.
    ASSERT_EQ(manifest.value("scenes").toArray().size(), 1);
    EXPECT_EQ(manifest.value("scenes").toArray().first().toObject().value("directory").toString(), sceneName(1));
}

// A backup killed while its file is written (here: all its bytes written, not yet saved)
// leaves a temporary in the folder the user chose; the next start removes it.
TEST_F(SceneBackups, WhatABackupKilledWhileWritingLeftIsRemovedAtTheNextStart)
{
    addScene(1);
    addScene(2);
    const QString chosen = TestEnvironment::currentHome() + QStringLiteral("/Chosen backups");
    QDir().mkpath(chosen);
    // A file of the user's in the same folder, which the clean-up must not touch.
    writeFile(chosen + QStringLiteral("/notes.txt"), "the user's own");
    QProcess child;
    child.start(TestEnvironment::binaryDir() + "/tests/helpers/trevix_scenerestore_helper",
                {TestEnvironment::currentHome(), QStringLiteral("backup"), chosen});
    ASSERT_TRUE(child.waitForFinished(60000));
    // Shows that the helper was killed as intended and did not stop early with an error of its
    // own.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();
    const QStringList left = QDir(chosen).entryList(QDir::Files | QDir::Hidden);
    // The notes and the temporary file: without this check the clean-up could pass with nothing to
    // clean.
    ASSERT_EQ(left.size(), 2) << left.join(",").toStdString();

    // The next start.
    KXProfileManager::release();
    store = KXProfileManager::instance();
    store->initializeSceneBackups();
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.txt")});
    // The note of the unfinished backup in state.ini is cleared as well, so later starts do not
    // look for it again.
    EXPECT_TRUE(QSettings(sceneBackupsDirectory() + "/state.ini", QSettings::IniFormat).value("backupInProgress").toString().isEmpty());
}

// The child, tests/helpers/trevix_scenerestore_helper, restores into the given home and is
// killed between the two renames, or at the step it is given.
TEST_F(SceneBackups, AStartAfterACrashBetweenTheRenamesPutsTheSceneRootBack)
{
    // The second scene is added after the backup, so the old root and the restored one can be told
    // apart.
    addScene(1);
    const QString path = backup();
    addScene(2);
    const QStringList current = treeOf(profilesRoot());

    QProcess child;
    child.start(TestEnvironment::binaryDir() + "/tests/helpers/trevix_scenerestore_helper",
                {TestEnvironment::currentHome(), path});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QDir parent(QFileInfo(profilesRoot()).path());
    // The state the kill leaves: no scene root, the old one under a temporary name and the staged
    // one still waiting.
    EXPECT_FALSE(QFileInfo::exists(profilesRoot()));
    EXPECT_EQ(parent.entryList({".previous-profiles-*"}, QDir::Dirs | QDir::Hidden).size(), 1);
    EXPECT_EQ(parent.entryList({".scene-restore-*"}, QDir::Dirs | QDir::Hidden).size(), 1);

    // The interrupted restore is taken back, not finished: the previous scenes return and both
    // temporary folders go.
    store->initializeSceneBackups();
    EXPECT_EQ(treeOf(profilesRoot()), current);
    EXPECT_TRUE(parent.entryList({".previous-profiles-*", ".scene-restore-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
}

// Kills a restore at each of its steps and looks at the next start. There is no mixed result: up
// to the second rename the old scenes stand, and once it has been done the restored ones do.
TEST_F(SceneBackups, AKillAtAnyStepOfARestoreLeavesTheOldOrTheRestoredScenesAtTheNextStart)
{
    addScene(1);
    const QString path = backup();
    const QStringList restored = treeOf(profilesRoot());
    const struct
    {
        const char *step;
        bool restoredAfter; // which scenes the next start shows
    } steps[] = {
        {"staged", false},         {"rename-1", false},      {"renamed-1", false},
        {"between-renames", false}, {"rename-2", false},      {"renamed-2", true},
        {"root-in-place", true},   {"lists-restored", true}, {"old-root-removed", true},
    };
    for (const auto &c : steps) {
        SCOPED_TRACE(c.step);
        // The scenes of now: one more scene than the backup holds.
        QDir(profilesRoot()).removeRecursively();
        QDir parent(QFileInfo(profilesRoot()).path());
        // Clears what the previous round may have left, because a leftover folder could be taken
        // for one of this round.
        for (const QString &left : parent.entryList({".previous-profiles-*", ".scene-restore-*"}, QDir::Dirs | QDir::Hidden))
            QDir(parent.filePath(left)).removeRecursively();
        addScene(1);
        addScene(2);
        const QStringList current = treeOf(profilesRoot());

        QProcess child;
        child.start(TestEnvironment::binaryDir() + "/tests/helpers/trevix_scenerestore_helper",
                    {TestEnvironment::currentHome(), path, QLatin1String(c.step)});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

        // The next start: the data folders are made (an empty scene root among them), then
        // the recovery runs as the window does, then the backups are set up.
        QDir().mkpath(profilesRoot());
        // Runs with an empty scene root already in place, so the recovery must treat an empty root
        // like a missing one and still bring the old scenes back.
        KXProfileManager::recoverInterruptedSceneRestore();
        KXProfileManager::release();
        store = KXProfileManager::instance();
        store->initializeSceneBackups();
        EXPECT_EQ(treeOf(profilesRoot()), c.restoredAfter ? restored : current);
        EXPECT_TRUE(parent.entryList({".scene-restore-*"}, QDir::Dirs | QDir::Hidden).isEmpty());
    }
}

// Sizes and digests are all right in these files; only the type of one manifest field is wrong.
// The check therefore has to look inside the scene manifests, and it must do so before the restore
// moves anything.
TEST_F(SceneBackups, ABackupWhoseManifestsHaveFieldsOfTheWrongTypeIsRefusedBeforeAnythingIsReplaced)
{
    addScene(1);
    const QString path = backup();
    const BackupFile good = BackupFile::parse(readFile(path));
    const QString relative = sceneName(1) + QStringLiteral("/manifest.json");
    const QStringList before = treeOf(profilesRoot());
    const struct
    {
        const char *field;
        QJsonValue value;
    } cases[] = {
        {"Name", 42},
        {"DeviceUUID", QJsonObject{{"a", 1}}},
        {"Pages", QStringLiteral("page")},
        {"Actions", QJsonArray{1, 2}},
        {"Actions", QJsonObject{{"0,0", QStringLiteral("not an action")}}},
        {"Pages", QJsonObject{{"Current", 1}}},
        {"Pages", QJsonObject{{"Pages", QJsonArray{1}}}},
        {"DeviceSerialNumber", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // The scene manifest changed, its record in the backup's list made to match.
        BackupFile file = good;
        // Read from the present scene root, which stays the same because every restore in this
        // loop is refused.
        QJsonObject scene = readJson(profilesRoot() + QLatin1Char('/') + relative);
        scene.insert(QLatin1String(c.field), c.value);
        const QByteArray body = QJsonDocument(scene).toJson(QJsonDocument::Compact);
        QByteArray bodies;
        QJsonArray files = file.manifest.value("files").toArray();
        // The bodies have no separators, so each is found by adding up the sizes before it: sizes
        // of 4, 3001 and 500 put them at 0, 4 and 3005.
        qint64 offset = 0;
        for (int i = 0; i < files.size(); ++i) {
            QJsonObject record = files.at(i).toObject();
            const qint64 size = record.value("size").toString().toLongLong();
            QByteArray content = file.bodies.mid(offset, size);
            // Moves on by the old size, because the original bodies are being read; the new size
            // goes into the record only.
            offset += size;
            if (record.value("path").toString() == relative) {
                content = body;
                record.insert("size", QString::number(body.size()));
                record.insert("sha256", QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));
                files.replace(i, record);
            }
            bodies += content;
        }
        file.manifest.insert("files", files);
        file.bodies = bodies;
        const QString hostile = TestEnvironment::currentHome() + QStringLiteral("/typed.kxSceneBackup");
        writeFile(hostile, file.assemble());
        // All three ways to a restore are tried: the check alone, the request for the next start
        // and the immediate restore.
        EXPECT_FALSE(readSceneBackup(hostile, QString()));
        EXPECT_FALSE(store->requestSceneBackupRestore(hostile));
        EXPECT_FALSE(store->restoreSceneBackupNow(hostile, false, QString()));
        EXPECT_EQ(treeOf(profilesRoot()), before);
    }
    // The same assembly with the field types intact is a good backup.
    EXPECT_TRUE(readSceneBackup(path, QString()));
}

// The restored root and everything in it may carry no rights for the group or for others.
TEST_F(SceneBackups, ARestoredSceneRootIsTheOwnersAlone)
{
    addScene(1);
    const QString path = backup();
    ASSERT_TRUE(store->restoreSceneBackupNow(path, false, QString()));
    QDirIterator walk(profilesRoot(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Checked separately, because the iterator visits what is in the root but not the root itself.
    EXPECT_FALSE(QFileInfo(profilesRoot()).permissions() & others);
    while (walk.hasNext()) {
        walk.next();
        EXPECT_FALSE(walk.fileInfo().permissions() & others) << walk.filePath().toStdString();
    }
}

// state.ini on a disk that fills up: the start and exit marks and a restore request that
// cannot be written leave the file as it was, and a request that could not be recorded says so.
TEST_F(SceneBackups, AFullDiskLeavesStateIniAsItWas)
{
    // Puts a small disk in place of the backup folder. Where that cannot be mounted, the test is
    // skipped, since the folder would not run full.
    SmallDisk disk(sceneBackupsDirectory(), 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.reasonText();
    const QString state = sceneBackupsDirectory() + "/state.ini";
    addScene(1);
    const QString path = backup();
    KXProfileManager::markCleanExit();
    // The bytes to compare with: each failed write below must leave exactly these.
    const QByteArray clean = readFile(state);
    ASSERT_TRUE(QSettings(state, QSettings::IniFormat).value("cleanExit").toBool());

    ASSERT_TRUE(disk.fill());
    store->initializeSceneBackups();
    EXPECT_EQ(readFile(state), clean) << "the start mark could not be written: the old file stands";
    // The disk is still full, so the exit mark cannot be written either, and that must not empty
    // or shorten the file.
    KXProfileManager::markCleanExit();
    EXPECT_EQ(readFile(state), clean);
    // Hidden names are searched too, so a temporary file of a failed write would be found.
    const QStringList left = QDir(sceneBackupsDirectory()).entryList({"state.ini*", ".state.ini*"}, QDir::AllEntries | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"state.ini"}) << left.join(",").toStdString();
    disk.free();

    // Room for the copy of the backup, none for the request itself.
    CheckedSaveFile::setFaultInjector([](CheckedSaveFile::Step step, const QString &file) {
        // Fails only the writing of state.ini with "no space left"; the copy of the backup gets 0
        // and succeeds, so the request fails at its last step.
        return step == CheckedSaveFile::Step::Write && file.endsWith(QLatin1String("/state.ini")) ? ENOSPC : 0;
    });
    QSignalSpy restart(store, &KXProfileManager::sigSceneBackupRestartRequested);
    EXPECT_FALSE(store->requestSceneBackupRestore(path));
    CheckedSaveFile::setFaultInjector({});
    EXPECT_TRUE(restart.isEmpty()) << "no restart for a restore that is not recorded";
    // A request that reports failure may not leave a half-made record that the next start would
    // act on.
    EXPECT_EQ(readFile(state), clean);
    EXPECT_FALSE(QSettings(state, QSettings::IniFormat).value("pendingRestore").toBool());

    // The same request succeeds once the fault is gone, so the failure before has left nothing
    // that stands in its way.
    ASSERT_TRUE(store->requestSceneBackupRestore(path));
    EXPECT_TRUE(QSettings(state, QSettings::IniFormat).value("pendingRestore").toBool());
    EXPECT_TRUE(QSettings(state, QSettings::IniFormat).value("cleanExit").toBool()) << "the other keys stay";
}
