/*
 * Takes scenes out of the store and back in, through exported archives, crafted archives and the
 * scene clipboard, and checks the bookkeeping around them: names, ids, serial numbers, display
 * order and application bindings. The store accepts an export, import or copy with a return value
 * and delivers the result later, so the tests process events until a file, a signal or the scene
 * list shows the outcome, and compare contents after that. Signal spies have to exist before the
 * call they watch. The fixture makes Trevix-Pexley the current device, and its wait helper counts
 * the scenes listed under that same id.
 */
#include "scenetestsupport.h"
#include "rawzip.h"

#include "testenvironment.h"
#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "scenes/zipper/zipextractorbase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>

#include <zip.h>

using namespace SceneTest;
using RawZip::zipWith;

namespace {

// Shared fixture for the exchange tests. It adds two ways to observe the store from outside: the
// folders on disk and the scenes listed for the current device.
class SceneExchange : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, so that the device is saved in the environment it
        // prepares and not overwritten by it.
        StoreTest::SetUp();
        Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
    }
    // Read anew from the disk at every call. QDir sorts by name by default, so two results can be
    // compared with == to tell whether a folder came or went.
    QStringList sceneFolders() { return QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    bool waitForScenes(int count)
    {
        // The list is fetched again on each poll. The count is a minimum and includes scenes the
        // test made itself: with one original, an import is awaited with 2.
        return processEventsUntil([&] { return store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).size() >= count; });
    }
};

} // namespace

TEST_F(SceneExchange, ExportedSceneImportsAsANewSceneWithNewIds)
{
    const ProfileData original = store->createProfile(QStringLiteral("Trevix-Pexley"), QString());
    // A fixed, recognisable ActionID: the test can later tell a renewed id in the copy from the
    // old one, and see that the original scene kept its own.
    ActionData key;
    key.coordinates = QStringLiteral("0,0");
    key.ActionID = QStringLiteral("original-id");
    key.UUID = QStringLiteral("com.quenby.trevix.hotkey");
    ASSERT_TRUE(store->onInsertAction(original.folderName, original.folderPath, key));
    // A file beside the manifest, to show that the archive carries the scene folder's other
    // contents too.
    writeFile(original.folderPath + QStringLiteral("/Images/state.png"), "image");
    // Read back from disk after the action was inserted, so that the manifest saved next still
    // holds the key at 0,0. Starting from the older document in original would drop it.
    QJsonObject withExtra = readJson(original.manifestPath);
    withExtra.insert(QStringLiteral("motionGraphModeRandom"), true);
    ASSERT_TRUE(store->onInsertProfile(original.folderName, original.folderPath, withExtra));

    const QString archive = TestEnvironment::currentHome() + QStringLiteral("/exported.trevixProfile");
    ASSERT_TRUE(store->exportProfile(original.folderPath, archive));
    // A true result from exportProfile does not mean the file is there yet; the import below needs
    // the finished archive.
    ASSERT_TRUE(processEventsUntil([&] { return QFileInfo::exists(archive); }));
    EXPECT_TRUE(QDir(profilesRoot()).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty()) << "no working archive in the profiles root";

    // A spy records only what is emitted after it is constructed, so it has to precede the import.
    QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
    ASSERT_TRUE(store->importProfile(archive));
    ASSERT_TRUE(waitForScenes(2));
    // The signal has been sent by the time the second scene is listed, and once for one import.
    // This also guards the at(0) below.
    ASSERT_EQ(imported.count(), 1);
    // The second signal argument describes the new scene; its folder path is the way to the copy's
    // files.
    const ProfileInformation summary = imported.at(0).at(1).value<ProfileInformation>();
    EXPECT_NE(summary.folderName, original.folderName);
    // Both halves are needed: the first alone would accept the unchanged name, the second alone
    // any other name.
    EXPECT_TRUE(summary.Name.startsWith(original.Name) && summary.Name != original.Name)
        << "a name that a scene without serial number bears gets the copy suffix";
    const QJsonObject copy = readJson(summary.folderPath + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(copy.value(QStringLiteral("motionGraphModeRandom")).toBool()) << "unknown keys travel along";
    // Follows the key by its coordinates, which stay the same across the import, while the id
    // stored under them changes.
    const QString newId = copy.value(QStringLiteral("Actions")).toObject().value(QStringLiteral("0,0")).toObject()
                              .value(QStringLiteral("ActionID")).toString();
    EXPECT_FALSE(newId.isEmpty());
    EXPECT_NE(newId, QStringLiteral("original-id"));
    EXPECT_EQ(readFile(summary.folderPath + QStringLiteral("/Images/state.png")), QByteArray("image"));
    // Renewing the ids must touch the copy alone; the scene that was exported still has its key
    // under the old id.
    EXPECT_EQ(readJson(original.manifestPath).value(QStringLiteral("Actions")).toObject().value(QStringLiteral("0,0")).toObject()
                  .value(QStringLiteral("ActionID")).toString(), QStringLiteral("original-id"));

    // These two are turned down at once by the return value: a path ending in .zip, at which this
    // test made no file, and an empty path.
    EXPECT_FALSE(store->importProfile(TestEnvironment::currentHome() + QStringLiteral("/exported.zip")));
    EXPECT_FALSE(store->importProfile(QString()));
}

// An import for the device shown is named among the scenes it joins: those of the device's
// serial number. A second copy counts on.
TEST_F(SceneExchange, AnImportForTheShownDeviceIsNamedAsACopyAmongItsScenes)
{
    // Stored before the import, because the import is named among the scenes of the current serial
    // number. The original below bears the same one and so takes part in the name comparison.
    Utilities::saveCurrentSerialNumber(QStringLiteral("S1"));
    const ProfileData original = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1"));
    const QString archive = TestEnvironment::currentHome() + QStringLiteral("/exported.KXProfile");
    ASSERT_TRUE(store->exportProfile(original.folderPath, archive));
    ASSERT_TRUE(processEventsUntil([&] { return QFileInfo::exists(archive); }));
    // The suffix comes from the translation lookup, so the expected names do not depend on the
    // language in force.
    const QString copyText =
        LanguageUtilities::instance()->getTranslation(QStringLiteral("ACopyOf"), QStringLiteral(" 的副本"), QString());

    // This signal carries the archive path first and the new scene's description second; both are
    // read below.
    QSignalSpy finished(store, &KXProfileManager::sigImportFinished);
    ASSERT_TRUE(store->importProfile(archive));
    // The first import has to be finished before the second starts, since the second name depends
    // on the first copy being listed already.
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() == 1; }));
    ASSERT_TRUE(store->importProfile(archive));
    ASSERT_TRUE(processEventsUntil([&] { return finished.size() == 2; }));
    const ProfileInformation first = finished.at(0).at(1).value<ProfileInformation>();
    const ProfileInformation second = finished.at(1).at(1).value<ProfileInformation>();
    EXPECT_EQ(finished.at(0).at(0).toString(), archive);
    EXPECT_EQ(first.DeviceSerialNumber, QStringLiteral("S1"));
    EXPECT_EQ(first.Name, original.Name + copyText);
    // Numbering starts at 2: the names run from the original name to name plus suffix and then
    // name plus suffix plus " 2". The suffix is not repeated for the second copy.
    EXPECT_EQ(second.Name, original.Name + copyText + QStringLiteral(" 2"));
    // The new name must be in the copy's manifest as well, not just in the description sent with
    // the signal.
    EXPECT_EQ(readJson(first.folderPath + QStringLiteral("/manifest.json")).value(QStringLiteral("Name")).toString(), first.Name);
}

// Entry names that point outside the scene folder must not be written anywhere, and a valid
// manifest in the same archive does not rescue the import.
TEST_F(SceneExchange, CraftedArchivesAreRefusedAndLeaveNothingBehind)
{
    const QByteArray manifest = QJsonDocument(basicManifest()).toJson();
    const QString outside = TestEnvironment::currentHome() + QStringLiteral("/.local/share/Quenby/Trevix/evil");
    // An absolute name aimed at this program's own temporary folder, never a shared one.
    const QString absoluteTarget = QDir::tempPath() + QStringLiteral("/absolute-evil");
    // Two archives climb by relative names and one uses an absolute name. Images/../../../evil/x
    // enters Images, steps back out and then goes two levels up, so it aims at the same evil
    // folder as ../../evil does. It begins with an ordinary folder name, so a look at the start of
    // the name alone would miss it.
    const QList<QList<QPair<QByteArray, QByteArray>>> archives = {
        {{"manifest.json", manifest}, {"../../evil/manifest.json", manifest}},
        {{QFile::encodeName(absoluteTarget) + "/manifest.json", manifest}},
        {{"Images/../../../evil/x", "x"}},
    };
    // Taken before the first import, as the state that all three refusals must return to.
    const QStringList before = sceneFolders();
    int index = 0;
    for (const auto &entries : archives) {
        // The index gives each archive its own file, crafted1 to crafted3. The loop does not wait
        // between imports, so a shared name could be rewritten while an earlier import still reads
        // it.
        const QString path = TestEnvironment::currentHome() + QStringLiteral("/crafted%1.KXProfile").arg(++index);
        writeFile(path, zipWith(entries));
        // True here means that the import was started. The entry names are judged later, and the
        // refusal shows in the folders and the scene list.
        ASSERT_TRUE(store->importProfile(path));
    }
    // Every import ends: wait until the empty scene folders made for them are gone again.
    ASSERT_TRUE(processEventsUntil([&] { return sceneFolders() == before; }));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(absoluteTarget));
    EXPECT_TRUE(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).isEmpty());
}

TEST_F(SceneExchange, ArchiveWithoutAManifestLeavesNoSceneFolder)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/empty.trevixProfile");
    // A well-formed archive whose one entry is harmless: the missing manifest.json is what keeps
    // it from becoming a scene.
    writeFile(path, zipWith({{"readme.txt", "nothing here"}}));
    const QStringList before = sceneFolders();
    ASSERT_TRUE(store->importProfile(path));
    ASSERT_TRUE(processEventsUntil([&] { return sceneFolders() == before; }));
}

// The clipboard is bound to a pair of device id and serial number, its archive is written after
// the copy call returns, and its file lives no longer than the store.
TEST_F(SceneExchange, ClipboardPastesOnlyForTheDeviceAndSerialItWasCopiedFrom)
{
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Trevix-Pexley/SerialNumber"), QStringLiteral("S1"));
    const ProfileData scene = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1"));
    // The last argument repeats the serial number the scene was created with, the one that pasting
    // is tried with below.
    const ProfileInformation summary(scene.folderName, scene.folderPath, scene.DeviceUUID, scene.Name, QString(), QStringLiteral("S1"));
    ASSERT_TRUE(store->copyProfileToClipboard(summary));
    // No events are processed between the copy and this check, so the clipboard is seen while its
    // archive is still to come.
    EXPECT_FALSE(store->canPasteProfileFromClipboard(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1")))
        << "not before the archive is written";
    ASSERT_TRUE(processEventsUntil([&] { return QFileInfo::exists(store->clipboardArchivePath()); }));
    EXPECT_TRUE(store->canPasteProfileFromClipboard(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1")));
    // One half of the pair changes at a time: first another serial number on the same device, then
    // another device with the same serial number. The paste call itself must refuse as well, not
    // just the query that a caller may ask beforehand.
    EXPECT_FALSE(store->canPasteProfileFromClipboard(QStringLiteral("Trevix-Pexley"), QStringLiteral("S2")));
    EXPECT_FALSE(store->canPasteProfileFromClipboard(QStringLiteral("Trevix[Velkor]"), QStringLiteral("S1")));
    EXPECT_FALSE(store->pasteProfileFromClipboard(QStringLiteral("Trevix-Pexley"), QStringLiteral("S2")));

    const QFileInfo archive(store->clipboardArchivePath());
    EXPECT_FALSE(archive.absolutePath() == QDir::tempPath()) << "the clipboard lives in a private folder";
    // The mask keeps the read and write bits of group and others; zero means that none of them is
    // set on the archive.
    EXPECT_EQ(archive.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther), 0);
    // On a folder the execute bit is the right to enter it, so other users can neither list the
    // folder nor reach a file in it by name.
    EXPECT_EQ(QFileInfo(archive.absolutePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther), 0);

    ASSERT_TRUE(store->pasteProfileFromClipboard(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1")));
    // Two is the copied scene plus the first paste. Waiting here keeps the second paste from being
    // counted for the first; it then brings the count to three.
    ASSERT_TRUE(waitForScenes(2));
    ASSERT_TRUE(store->pasteProfileFromClipboard(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1")));
    ASSERT_TRUE(waitForScenes(3)) << "pasting does not use the clipboard up";

    // Kept in a local because the store has to be asked before it is released.
    const QString path = store->clipboardArchivePath();
    KXProfileManager::release();
    EXPECT_FALSE(QFileInfo::exists(path)) << "the clipboard archive ends with the store";
    // The fixture's pointer referred to the released store, so it is set to a new instance before
    // anything uses it again.
    store = KXProfileManager::instance();
}

TEST_F(SceneExchange, ScenesOfADeviceFollowTheStoredDisplayOrder)
{
    const QString device = QStringLiteral("Trevix[Velkor]");
    const QList<QString> names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // These scenes exist as descriptions alone; no folders are made for the /p/ paths, since the
    // test is about lists and their order.
    for (const QString &name : names)
        store->insertManifestProfileName(ProfileInformation(name, QStringLiteral("/p/") + name, device, name, QString(), QString()));
    // Reads through getProfileInformationList, a different lookup from getManifestProfileNameList,
    // and reduces the result to folder names so that it compares with a plain list.
    const auto order = [&](const QString &id) {
        QStringList result;
        for (const ProfileInformation &profile : store->getProfileInformationList(id))
            result.append(profile.folderName);
        return result;
    };
    EXPECT_EQ(order(device), QStringList(names));
    // The new order leaves out b and names zz, which is no registered scene. The check that
    // follows looks at the first place, which c must take.
    store->updateOrderdeviceUUIDManifestProfileNameList(device, {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("zz")});
    EXPECT_EQ(store->getManifestProfileNameList().value(device).at(0).folderName, QStringLiteral("c"));

    // A device id that holds quotes and brackets is a table name, never SQL.
    const QString hostile = QStringLiteral("x\"]; DROP TABLE \"Trevix[Velkor]\";--");
    for (const QString &name : names)
        store->insertManifestProfileName(ProfileInformation(name, QStringLiteral("/q/") + name, hostile, name, QString(), QString()));
    // The id with quotes has to work as an ordinary one: its three scenes are stored and come back
    // in the order they were inserted.
    EXPECT_EQ(order(hostile), QStringList(names));
    // Had the id been run as SQL, the table named after the first device would be gone and its
    // scenes with it. The expected order is that of insertion, a, b, c, although
    // getManifestProfileNameList had c first after the update above.
    EXPECT_EQ(order(device), QStringList(names)) << "the other device's stored order is still there";
}

TEST_F(SceneExchange, SerialNumbersAreGivenToScenesWithoutOne)
{
    const ProfileData withSerial = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1"));
    const ProfileData withoutSerial = store->createProfile(QStringLiteral("Trevix-Pexley"), QString());
    // This lookup also changes data: the scene without a serial number is given S2, and the checks
    // below find that in its manifest. The scene of S1 is not listed for S2.
    const QList<ProfileInformation> forS2 = store->getDeviceSerialNumberProfileNameList(QStringLiteral("Trevix-Pexley"), QStringLiteral("S2"));
    ASSERT_EQ(forS2.size(), 1);
    EXPECT_EQ(forS2.first().folderName, withoutSerial.folderName);
    EXPECT_EQ(readJson(withoutSerial.manifestPath).value(QStringLiteral("DeviceSerialNumber")).toString(), QStringLiteral("S2"));
    EXPECT_EQ(store->getDeviceSerialNumberProfileNameList(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1")).first().folderName,
              withSerial.folderName);

    // The first entry is the scene created first, the one with serial number S1, whose manifest is
    // read below.
    ProfileInformation renamed = store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).first();
    renamed.Name = QStringLiteral("Renamed");
    // Three identifiers but one binding: "*" and the empty string do not register an application,
    // so the count below is 1.
    renamed.AppIdentifiers = QStringList{QStringLiteral("org.example.editor"), QStringLiteral("*"), QString()};
    store->saveProfileAppIdentifier(renamed);
    EXPECT_EQ(store->registeredApplicationBindings().size(), 1);
    store->renameManifestProfileName(renamed);
    // The description is merged into the manifest on disk: the name and the numbered identifier
    // key are updated, while DeviceModel, which the description was not given here, survives.
    const QJsonObject manifest = readJson(withSerial.manifestPath);
    EXPECT_EQ(manifest.value(QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(manifest.value(QStringLiteral("AppIdentifier0")).toString(), QStringLiteral("org.example.editor"));
    EXPECT_EQ(manifest.value(QStringLiteral("DeviceModel")).toString(), QStringLiteral("Pelvane")) << "other keys are kept";
    // Removing the scene from the list has to take its application binding along, or the binding
    // would point to a scene that is no longer listed.
    store->removeManifestProfileName(renamed);
    EXPECT_TRUE(store->registeredApplicationBindings().isEmpty());
}

// Older scenes kept password texts unsealed: exported archives leave them out, the scene and
// the program's own scene clipboard keep them.
TEST_F(SceneExchange, PlainPasswordsOfOlderScenesStayOutOfExportedArchives)
{
    const ProfileData original = store->createProfile(QStringLiteral("Trevix-Pexley"), QString());
    QJsonObject manifest = readJson(original.manifestPath);
    // pastedText is the plain password; isSendingEnter is a harmless setting beside it, there to
    // show that the rest of the settings survives the export.
    const QJsonObject password{{"UUID", "com.quenby.trevix.system.password"},
                               {"ActionID", "p-1"},
                               {"Settings", QJsonObject{{"pastedText", "hunter2"}, {"isSendingEnter", true}}}};
    // The same password action one level down, inside the Actions array of another action, so that
    // stripping the top-level keys alone would not be enough.
    const QJsonObject routine{{"UUID", "com.quenby.trevix.multiactions.routine"},
                              {"ActionID", "m-1"},
                              {"Actions", QJsonArray{password}}};
    manifest.insert("Actions", QJsonObject{{"0,0", password}, {"1,0", routine}});
    ASSERT_TRUE(store->onInsertProfile(original.folderName, original.folderPath, manifest));
    // A third place: a sub-scene with a manifest of its own. It is written straight to disk,
    // without going through the store.
    const QString page = original.folderPath + QStringLiteral("/profiles/") + sceneName(9);
    writeJson(page + QStringLiteral("/manifest.json"), QJsonObject{{"Actions", QJsonObject{{"0,0", password}}}});

    const QString archive = TestEnvironment::currentHome() + QStringLiteral("/exported.trevixProfile");
    QSignalSpy finished(store, &KXProfileManager::sigExportFinished);
    ASSERT_TRUE(store->exportProfile(original.folderPath, archive));
    // Waits for the signal and not for the file, because its second argument also tells whether
    // the export succeeded.
    ASSERT_TRUE(processEventsUntil([&] { return !finished.isEmpty(); }));
    EXPECT_TRUE(finished.first().at(1).toBool());
    const QByteArray bytes = readFile(archive);
    ASSERT_FALSE(bytes.isEmpty());
    // Searching the raw bytes finds the text only in entries stored without compression. A
    // compressed entry would hide it, which is why the archive is unpacked and its manifests are
    // read below.
    EXPECT_FALSE(bytes.contains("hunter2")) << "stored entries would show it in the clear";
    const QString unpacked = TestEnvironment::currentHome() + QStringLiteral("/unpacked");
    ZipExtractorBase(archive).extractTo(unpacked);
    const QJsonObject exported = readJson(unpacked + QStringLiteral("/manifest.json"));
    const QJsonObject key = exported.value("Actions").toObject().value("0,0").toObject();
    // Just the password is taken out: the key and its Settings object remain, with isSendingEnter
    // still true.
    EXPECT_FALSE(key.value("Settings").toObject().contains("pastedText"));
    EXPECT_TRUE(key.value("Settings").toObject().value("isSendingEnter").toBool());
    EXPECT_FALSE(exported.value("Actions").toObject().value("1,0").toObject().value("Actions").toArray().first().toObject()
                     .value("Settings").toObject().contains("pastedText"));
    EXPECT_FALSE(readFile(unpacked + QStringLiteral("/profiles/") + sceneName(9) + QStringLiteral("/manifest.json")).contains("hunter2"));
    // The scene keeps its text.
    EXPECT_TRUE(readFile(original.manifestPath).contains("hunter2"));
}

TEST_F(SceneExchange, NoEntryOfAnExportedSceneHoldsAPlainPasswordNorAManifestCopy)
{
    const ProfileData original = store->createProfile(QStringLiteral("Trevix-Pexley"), QString());
    const QJsonObject password{{"UUID", "com.quenby.trevix.system.password"},
                               {"ActionID", "p-1"},
                               {"Settings", QJsonObject{{"pastedText", "hunter2"}}}};
    const QJsonObject routine{{"UUID", "com.quenby.trevix.multiactions.routine"},
                              {"ActionID", "m-1"},
                              {"Actions", QJsonArray{password}}};
    // Ties the sub-scene sceneName(8) to a key as its folder, while sceneName(9) is attached
    // through the Pages list below. Both ways of belonging to a scene have to be covered by the
    // export.
    const QJsonObject folderKey{{"UUID", "com.quenby.trevix.profile.openchild"},
                                {"ActionID", "f-1"},
                                {"Settings", QJsonObject{{"ProfileUUID", sceneName(8)}}}};
    QJsonObject manifest = readJson(original.manifestPath);
    manifest.insert("Actions", QJsonObject{{"0,0", password}, {"1,0", routine}, {"2,0", folderKey}});
    manifest.insert("Pages", QJsonObject{{"Current", original.folderName},
                                         {"Pages", QJsonArray{original.folderName, sceneName(9)}}});
    ASSERT_TRUE(store->onInsertProfile(original.folderName, original.folderPath, manifest));
    const QJsonObject inner{{"Actions", QJsonObject{{"0,0", password}, {"1,0", routine}}}, {"DeviceUUID", "Trevix-Pexley"}};
    for (const QString &sub : {sceneName(8), sceneName(9)})
        writeJson(original.folderPath + QStringLiteral("/profiles/") + sub + QStringLiteral("/manifest.json"), inner);
    // The copies the store keeps beside every manifest, and a damaged manifest set aside.
    store->backupSceneManifests(original.folderName, original.folderPath);
    // The copies alternate: the first run writes .A.bak and this one .B.bak. The two assertions
    // below make sure that both hold the password, so that their absence from the archive means
    // something.
    store->backupSceneManifests(original.folderName, original.folderPath);
    ASSERT_TRUE(readFile(original.manifestPath + QStringLiteral(".A.bak")).contains("hunter2"));
    ASSERT_TRUE(readFile(original.manifestPath + QStringLiteral(".B.bak")).contains("hunter2"));
    // The text is cut off before its closing brace, so it cannot be parsed and have the password
    // removed; the file has to be left out by its name.
    writeFile(original.manifestPath + QStringLiteral(".damaged-20261219-101010"), "{\"pastedText\": \"hunter2\"");

    for (const QString &suffix : {QStringLiteral("KXProfile"), QStringLiteral("trevixProfile")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString archive = TestEnvironment::currentHome() + QStringLiteral("/exported.") + suffix;
        // Created inside the loop, so the second round does not take the first round's signal for
        // its own.
        QSignalSpy finished(store, &KXProfileManager::sigExportFinished);
        ASSERT_TRUE(store->exportProfile(original.folderPath, archive));
        ASSERT_TRUE(processEventsUntil([&] { return !finished.isEmpty(); }));
        ASSERT_TRUE(finished.first().at(1).toBool());

        int error = 0;
        // The archive is read with libzip directly, entry by entry, so nothing the store's own
        // import might skip or filter escapes the checks.
        zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        ASSERT_NE(zip, nullptr) << error;
        const zip_int64_t count = zip_get_num_entries(zip, 0);
        int manifests = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            const QString name = QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
            EXPECT_FALSE(name.contains(QStringLiteral(".bak")) || name.contains(QStringLiteral(".damaged-")))
                << name.toStdString();
            // Counts names that end in manifest.json, in whatever folder they lie. A backup such
            // as manifest.json.A.bak has another ending and is caught by the check above instead.
            manifests += name.endsWith(QStringLiteral("manifest.json")) ? 1 : 0;
            zip_file_t *entry = zip_fopen_index(zip, zip_uint64_t(i), 0);
            ASSERT_NE(entry, nullptr) << name.toStdString();
            QByteArray content;
            char buffer[4096];
            zip_int64_t read = 0;
            // zip_fread gives the number of bytes read, 0 at the end and a negative value on
            // failure. Both of the latter end the loop, and the check on read after it tells them
            // apart. The bytes are already decompressed, so compression cannot hide the password
            // here.
            while ((read = zip_fread(entry, buffer, sizeof buffer)) > 0)
                content.append(buffer, int(read));
            zip_fclose(entry);
            EXPECT_GE(read, 0);
            EXPECT_FALSE(content.contains("hunter2")) << name.toStdString();
        }
        zip_close(zip);
        EXPECT_EQ(manifests, 3) << "the scene, its page and its folder";
    }
    EXPECT_TRUE(readFile(original.manifestPath).contains("hunter2")) << "the scene keeps its text";
}

TEST_F(SceneExchange, AnImportedArchiveWithAFifoIsRefusedWhole)
{
    // Written by libzip with a Unix file type in the attributes, as a packer on Linux would.
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/fifo.KXProfile");
    // Has to live until zip_close: zip_source_buffer refers to these bytes without copying them,
    // and libzip reads them when the archive is closed.
    const QByteArray manifest = QJsonDocument(basicManifest()).toJson();
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    const zip_int64_t scene = zip_file_add(zip, "manifest.json", zip_source_buffer(zip, manifest.constData(), zip_uint64_t(manifest.size()), 0), 0);
    // An entry without content; what makes it a pipe is the file type set below, not its name or
    // data.
    const zip_int64_t pipe = zip_file_add(zip, "Images/pipe", zip_source_buffer(zip, "", 0, 0), 0);
    // zip_file_add returns -1 on failure. Both results are checked before the casts to an unsigned
    // index, where -1 would become a huge number.
    ASSERT_GE(scene, 0);
    ASSERT_GE(pipe, 0);
    zip_file_set_external_attributes(zip, zip_uint64_t(scene), 0, ZIP_OPSYS_UNIX, quint32(0100644) << 16);
    // Unix modes sit in the upper 16 bits of the external attributes. Octal 0100644 is a regular
    // file and 010644 a FIFO, both with permissions 0644: 0x11A4 shifted by 16 gives 0x11A40000
    // for the pipe, against 0x81A40000 for the manifest.
    zip_file_set_external_attributes(zip, zip_uint64_t(pipe), 0, ZIP_OPSYS_UNIX, quint32(010644) << 16);
    // libzip writes the archive at this point, so a failure to write shows here and not in the
    // calls above.
    ASSERT_EQ(zip_close(zip), 0);

    const QStringList before = sceneFolders();
    QSignalSpy refused(store, &KXProfileManager::sigImportRefused);
    ASSERT_TRUE(store->importProfile(path));
    ASSERT_TRUE(processEventsUntil([&] { return !refused.isEmpty(); }));
    // The second argument holds the reason. Checking its words makes sure that the pipe caused the
    // refusal and not some other defect of the archive.
    EXPECT_TRUE(refused.first().at(1).toString().contains(QStringLiteral("special file"))) << refused.first().at(1).toString().toStdString();
    ASSERT_TRUE(processEventsUntil([&] { return sceneFolders() == before; }));
    // The manifest was a valid one, yet no scene may come of it: one special file refuses the
    // archive as a whole instead of being skipped.
    EXPECT_TRUE(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).isEmpty());
}
