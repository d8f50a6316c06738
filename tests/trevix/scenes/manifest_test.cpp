/*
 * Checks how stored scene manifests become records, and when reading one changes the file it came
 * from. The first tests build records in memory and look only at the values they give. The
 * ManifestReading tests put a manifest on disk with makeMainScene, read it through the store, then
 * compare the returned document with the file's bytes. Several of them read twice, because a
 * manifest already in its stored form has to stay untouched. The last test covers the opposite
 * direction, from state values to the JSON of an action.
 */
#include "scenetestsupport.h"

#include "testenvironment.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

using namespace SceneTest;

namespace {

QJsonObject fixture(const QString &name)
{
    return readJson(TestEnvironment::fixturePath(QStringLiteral("trevix/scenes/fixtures/legacy/") + name));
}

ProfileData recordWith(const QJsonValue &actions)
{
    // Only the manifest document is filled in, so whatever the action list returns can come from
    // nowhere but the given "Actions" value.
    ProfileData profile;
    profile.manifest = QJsonDocument(QJsonObject{{"Actions", actions}});
    return profile;
}

} // namespace

TEST(SceneRecords, ActionListHasOneRecordPerKeyInKeyOrder)
{
    EXPECT_TRUE(ProfileData().getActionDataList().isEmpty());
    EXPECT_TRUE(recordWith(QJsonObject()).getActionDataList().isEmpty());
    ProfileData arrayDocument;
    // An array document has no root object. QJsonDocument::object() gives an empty object for it,
    // so the lookup of "Actions" has to end in an empty list.
    arrayDocument.manifest = QJsonDocument(QJsonArray{1});
    EXPECT_TRUE(arrayDocument.getActionDataList().isEmpty());

    // QJsonObject keeps its keys sorted as text, so "10,1" comes before "2,0", whatever the order
    // written here. The list indexes below are therefore 0 "10,1", 1 "2,0", 2 "3,3", 3 "4,4" and 4
    // "widgetCurrX".
    const QList<ActionData> list = recordWith(QJsonObject{
        {"2,0", QJsonObject{{"ActionID", "b"}, {"UUID", "x"}, {"State", "2"}}},
        {"10,1", QJsonObject{{"ActionID", "a"}, {"Width", 0}, {"Settings", QJsonObject{{"touchbarWidth", 120}}}}},
        {"3,3", QJsonObject{{"Width", 200}, {"Settings", QJsonObject{{"touchbarWidth", 120}}}}},
        {"4,4", QJsonObject()},
        {"widgetCurrX", 40},
    }).getActionDataList();
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.at(0).coordinates, QStringLiteral("10,1"));
    // A Width of 0 counts as not set, so the 120 from touchbarWidth in Settings takes its place.
    // At index 2 the action has its own Width of 200, which wins and also replaces the 120 inside
    // Settings.
    EXPECT_EQ(list.at(0).Width, 120);
    EXPECT_EQ(list.at(1).coordinates, QStringLiteral("2,0"));
    EXPECT_EQ(list.at(1).State, 0) << "a State stored as text reads as 0";
    EXPECT_EQ(list.at(2).Width, 200);
    EXPECT_EQ(list.at(2).Settings.value(QStringLiteral("touchbarWidth")).toInt(), 200);
    EXPECT_FALSE(list.at(2).Settings.contains(QStringLiteral("touchbarHeight")));
    // Index 3 is an empty object and index 4 is the plain number 40. Neither is dropped: both
    // yield a record, but with the coordinates "-1,-1" and not their key, so callers can't count
    // on a record being a real key.
    for (int i : {3, 4}) {
        EXPECT_EQ(list.at(i).coordinates, QStringLiteral("-1,-1"));
        EXPECT_TRUE(list.at(i).ActionID.isEmpty());
    }
}

TEST(SceneRecords, SummaryStartsWithThreeEmptyBindings)
{
    const ProfileInformation summary(QStringLiteral("f"), QStringLiteral("/p"), QStringLiteral("d"),
                                     QStringLiteral("n"), QString(), QStringLiteral("s"));
    // Qt treats null and empty strings as equal, so this fixes the number of entries at three
    // without telling the two apart.
    EXPECT_EQ(summary.AppIdentifiers, QStringList({QString(), QString(), QString()}));
    EXPECT_TRUE(summary.sceneCategory.isEmpty());
    EXPECT_TRUE(summary.NameTag.isEmpty());
}

using ManifestReading = StoreTest;

TEST_F(ManifestReading, LegacyStateKeysAreMigratedAndWrittenBack)
{
    const QString folder = makeMainScene(sceneName(1), fixture(QStringLiteral("fsize-text.json")));
    const QString path = folder + QStringLiteral("/manifest.json");
    const QJsonObject actions = store->readProfile(path).object().value(QStringLiteral("Actions")).toObject();

    const QJsonObject first = actions.value(QStringLiteral("0,0")).toObject().value(QStringLiteral("States")).toArray().at(0).toObject();
    // QJsonValue compares type as well as value: the text "12" would not equal the number 12. The
    // migration therefore has to convert the size, not just rename its key.
    EXPECT_EQ(first.value(QStringLiteral("FontSize")), QJsonValue(12));
    EXPECT_EQ(first.value(QStringLiteral("ShowTitle")), QJsonValue(QString())) << "a bool TitleShow reads as text";
    EXPECT_EQ(first.value(QStringLiteral("FontFamily")), QJsonValue(QStringLiteral("Arial")));
    EXPECT_EQ(first.value(QStringLiteral("FontStyle")), QJsonValue(QStringLiteral("Bold")));
    EXPECT_EQ(first.value(QStringLiteral("FontUnderline")), QJsonValue(true));
    for (const char *legacy : {"FSize", "TitleShow", "FFamily", "FStyle", "FUnderline"})
        EXPECT_FALSE(first.contains(QLatin1String(legacy))) << legacy;

    const QJsonArray second = actions.value(QStringLiteral("1,0")).toObject().value(QStringLiteral("States")).toArray();
    EXPECT_EQ(second.at(0).toObject().value(QStringLiteral("FontSize")), QJsonValue(14));
    EXPECT_EQ(second.at(0).toObject().value(QStringLiteral("ShowTitle")), QJsonValue(QStringLiteral("true")));
    // The comparison is with a whole QJsonValue because toInt() and toBool() would also give 0 and
    // false for a missing key. Here the keys must exist and hold these values.
    EXPECT_EQ(second.at(1).toObject().value(QStringLiteral("FontSize")), QJsonValue(0));
    EXPECT_EQ(second.at(1).toObject().value(QStringLiteral("FontUnderline")), QJsonValue(false));

    // Items inside an action are not migrated.
    const QJsonObject inner = actions.value(QStringLiteral("2,0")).toObject().value(QStringLiteral("Actions")).toArray()
                                  .at(0).toObject().value(QStringLiteral("States")).toArray().at(0).toObject();
    EXPECT_TRUE(inner.contains(QStringLiteral("FSize")));

    // These are the bytes left by the first read. The second read further down is held against
    // them, so a migration that ran again and changed the file would show up.
    const QByteArray onDisk = readFile(path);
    EXPECT_FALSE(onDisk.contains("\"FSize\": \"12\""));
    EXPECT_TRUE(readJson(path).value(QStringLiteral("Name")) == QJsonValue(QStringLiteral("Old keys")));
    store->readProfile(path);
    EXPECT_EQ(readFile(path), onDisk) << "a migrated manifest is not written again";
}

TEST_F(ManifestReading, CurrentManifestIsNotRewrittenAndKeepsUnknownKeys)
{
    const QString folder = makeMainScene(sceneName(1), fixture(QStringLiteral("current.json")));
    const QString path = folder + QStringLiteral("/manifest.json");
    // Taken after the scene is made and before it is read. Comparing bytes, not parsed objects,
    // also catches a rewrite that changes nothing but spacing.
    const QByteArray before = readFile(path);
    const QJsonObject root = store->readProfile(path).object();
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(root.value(QStringLiteral("useAllKey")).toBool());
    EXPECT_EQ(root.value(QStringLiteral("Actions")).toObject().value(QStringLiteral("widgetCurrX")).toInt(), 40);
}

TEST_F(ManifestReading, MissingActionsAreAddedWithoutLosingOtherKeys)
{
    const QString folder = makeMainScene(sceneName(1), fixture(QStringLiteral("no-actions.json")));
    const QString path = folder + QStringLiteral("/manifest.json");
    store->readProfile(path);
    // The file is parsed afresh, since the returned document alone would not show that the added
    // key was saved.
    const QJsonObject onDisk = readJson(path);
    // toObject() would give an empty object for a missing key too, so only isObject() proves that
    // "Actions" is there.
    EXPECT_TRUE(onDisk.value(QStringLiteral("Actions")).isObject());
    EXPECT_EQ(onDisk.value(QStringLiteral("Name")).toString(), QStringLiteral("Bare"));
}

TEST_F(ManifestReading, KeylessManifestIsWrittenInItsStoredFormOnceAndThenLeftAlone)
{
    const QString name = sceneName(1);
    const QString folder = makeMainScene(name, basicManifest(QStringLiteral("Keyless")));
    const QString path = folder + QStringLiteral("/manifest.json");
    QJsonObject keyless = readJson(path);
    // With "Actions" present and empty, what separates this file from its stored form is the
    // layout: compact here, indented after the read.
    keyless.insert(QStringLiteral("Actions"), QJsonObject());
    writeFile(path, QJsonDocument(keyless).toJson(QJsonDocument::Compact));

    store->readProfile(path);
    const QByteArray stored = readFile(path);
    EXPECT_EQ(stored, QJsonDocument(keyless).toJson(QJsonDocument::Indented)) << "the compact file is written anew";

    // Marked with an old time: a second read (as at every start) must not replace the file.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        // QFile can set a time only while the file is open, and ReadWrite does not truncate it.
        // The braces close the file before the store reads it again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(store->loadProfile(name).Name, keyless.value(QStringLiteral("Name")).toString());
    EXPECT_EQ(readFile(path), stored);
    // A rewrite with the same content would pass the byte comparison above, but would move the
    // time forward by three days. Whole seconds are compared because a file system may not keep
    // finer fractions.
    EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

TEST_F(ManifestReading, LegacyFixturesLoadAsScenes)
{
    const QString legacy = sceneName(1);
    makeMainScene(legacy, fixture(QStringLiteral("fsize-text.json")));
    makeMainScene(sceneName(2), fixture(QStringLiteral("current.json")));
    makeMainScene(sceneName(3), fixture(QStringLiteral("no-actions.json")));
    for (const QString &name : store->getAllMainKXProfileNames())
        EXPECT_FALSE(store->loadProfile(name).manifest.isEmpty()) << qPrintable(name);

    const ProfileData old = store->getProfileData(legacy, Utilities::getTrevixProfilePath() + QLatin1Char('/') + legacy);
    EXPECT_EQ(old.Name, QStringLiteral("Old keys"));
    EXPECT_EQ(old.DeviceSerialNumber, QStringLiteral("OLD1"));
    EXPECT_EQ(old.ThemeBackgroundRotateAngle, 0) << "an angle stored as text reads as 0";
    const QJsonObject pages = old.manifest.object().value(QStringLiteral("Pages")).toObject();
    EXPECT_EQ(pages.value(QStringLiteral("Current")).toString(), legacy);
    // The scene is the single entry of its own page list as well as its current page.
    EXPECT_EQ(pages.value(QStringLiteral("Pages")).toArray(), QJsonArray{legacy});

    const ProfileData current = store->getProfileData(sceneName(2), Utilities::getTrevixProfilePath() + QLatin1Char('/') + sceneName(2));
    EXPECT_EQ(current.ThemeBackgroundRotateAngle, 90);
}

TEST(BackKeyForm, HoldsOnlyItsFiveKeys)
{
    const StatesData state(QStringLiteral("back.png"), QString(), QString(), QStringLiteral("Back"), true,
                           QStringLiteral("#ffffff"), QStringLiteral("bottom"), QStringLiteral("Arial"), QString(), 12,
                           false);
    // The key "a" is given twice with the values 1 and 2. The later one is expected to win, so
    // Settings ends up with 2.
    const QJsonObject action = KXProfileManager::prepareActionJsonObject(
        QStringLiteral("Back"), {{QStringLiteral("a"), 1}, {QStringLiteral("a"), 2}}, 0, state,
        QStringLiteral("com.quenby.trevix.profile.backtoparent"));
    // keys() returns the names in sorted order, so the expected list must be alphabetical.
    // Comparing whole lists also fails on an extra key.
    EXPECT_EQ(action.keys(), QStringList({"Name", "Settings", "State", "States", "UUID"}));
    EXPECT_EQ(action.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("a")).toInt(), 2);
    // The size goes in as the number 12 and comes out as the text "12", unlike the numeric
    // FontSize that a migrated manifest holds.
    EXPECT_EQ(action.value(QStringLiteral("States")).toArray().at(0).toObject().value(QStringLiteral("FontSize")),
              QJsonValue(QStringLiteral("12")));
}
