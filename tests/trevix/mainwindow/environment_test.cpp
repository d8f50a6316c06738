// The runtime environment check: resets, data folders, the current device and the tables
// of DataCache.db.
#include "mainwindowfixture.h"

#include "common/datacachedatabase.h"
#include "edition/kxcoreconfiguration.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/custommessagebox.h"
#include "settings/kxsetting.h"
#include "store/kxstorecachehandler.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>

namespace {

const QStringList kFolders = {"audio", "config", "data", "icons", "images", "logs",
                              "plugins", "profiles", "ondrel", "storecache", "update"};

bool tableExists(const QString &name)
{
    DataCacheDatabase db;
    QSqlQuery query(db.database());
    query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"));
    query.addBindValue(name);
    return query.exec() && query.next();
}

QString data(const QString &relative) { return Utilities::getAppDataLocation() + QLatin1Char('/') + relative; }

} // namespace

TEST_F(MainWindowTest, ResetOfAllDataKeepsDefaultDataLanguageAndCurrentDevice)
{
    TestEnvironment::writeFile(data("defaultData/keep.txt"), "kept");
    TestEnvironment::writeFile(data("profiles/S/manifest.json"), "{}");
    Utilities::saveLanguage(3);
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-1"));
    Utilities::updateResetDataState(true);

    makeWindow();

    EXPECT_TRUE(QFileInfo::exists(data("defaultData/keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(data("profiles/S")));
    for (const QString &folder : kFolders)
        EXPECT_TRUE(QFileInfo(data(folder)).isDir()) << folder.toStdString();
    EXPECT_FALSE(Utilities::isResetData());
    EXPECT_EQ(settings().value(QStringLiteral("TrevixLanguage/language")).toInt(), 3);
    EXPECT_EQ(Utilities::getCurrentDevice(), QStringLiteral("Tazmer"));
    EXPECT_EQ(Utilities::getCurrentSerialNumber(), QStringLiteral("SER-1"));
    EXPECT_TRUE(QFileInfo::exists(DataCacheDatabase::filePath()));
}

// The list of paths is a setting: only scene folders directly inside "profiles" are deleted,
// never what lies elsewhere in the data folder or outside it.
TEST_F(MainWindowTest, CurrentDeviceResetDeletesOnlySceneFoldersOfTheDataFolder)
{
    const QString inside = TestEnvironment::writeFile(data("profiles/S1.trevixProfile/manifest.json"), "{}");
    const QString plugin = TestEnvironment::writeFile(data("plugins/a.doVideva/manifest.json"), "{}");
    const QString nested = TestEnvironment::writeFile(data("profiles/S2.trevixProfile/Profiles/P/manifest.json"), "{}");
    const QString outside = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/Documents/mine.txt"), "mine");
    const QString escaping = data("profiles/../../../../Documents");
    Utilities::updateResetCurrentDataPluginName({QFileInfo(inside).absolutePath(), QFileInfo(plugin).absolutePath(),
                                                 QFileInfo(nested).absolutePath(), outside, escaping,
                                                 Utilities::getAppDataLocation(), data("profiles")});
    Utilities::updateResetCurrentDataState(true);

    makeWindow();

    EXPECT_FALSE(QFileInfo::exists(inside));
    EXPECT_TRUE(QFileInfo::exists(plugin));
    EXPECT_TRUE(QFileInfo::exists(nested));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo(Utilities::getAppDataLocation()).isDir());
    EXPECT_TRUE(QFileInfo(data("config")).isDir());
}

TEST_F(MainWindowTest, UnsupportedCurrentDeviceIsReplacedBeforeItsSceneTableIsMade)
{
    const QString fallback = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
    for (const QString &stored : {QStringLiteral("UnknownDevice"), QStringLiteral("NoSuchModel"), QString()}) {
        Utilities::saveCurrentDevice(stored);
        Trevix::setStartPhaseObserver(nullptr);
        window.reset();
        KXProfileManager::release();
        makeWindow();
        EXPECT_EQ(Utilities::getCurrentDevice(), fallback) << stored.toStdString();
    }
    EXPECT_TRUE(tableExists(KXCoreConfiguration::getSoftwareUUID()));
    EXPECT_TRUE(tableExists(fallback));
}

TEST_F(MainWindowTest, SceneTableOfAModelNamedLikeTheEditionGetsDeviceAppended)
{
    const QString config = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/edition.json"),
                                                      R"({"SoftwareUUID": "Tazmer", "SupportDevices": ["Tazmer"]})");
    KXCoreConfiguration::setCoreConfigurationFilePath(config);
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    makeWindow();
    KXCoreConfiguration::setCoreConfigurationFilePath(QString());
    EXPECT_TRUE(tableExists(QStringLiteral("TazmerDevice")));
    EXPECT_EQ(Utilities::getCurrentDevice(), QStringLiteral("Tazmer"));
}

// The program's own data brings default plug-ins with the devices each is enabled for: at the
// first start they are copied into the plug-ins folder and their device lists join the
// download cache beside what the cache already lists, so such a plug-in counts as enabled on
// its own devices only.
TEST_F(MainWindowTest, DefaultPluginsArriveWithTheirDeviceLists)
{
    const QString installed = TestEnvironment::currentHome() + QStringLiteral("/Resources");
    Utilities::setInstalledDataPath(installed);
    const auto restore = qScopeGuard([] { Utilities::setInstalledDataPath(QString()); });
    TestEnvironment::writeFile(installed + QStringLiteral("/defaultData/defaultPlugins/com.example.bundled.doVideva/manifest.json"),
                               R"({"Name": "Bundled"})");
    TestEnvironment::writeFile(installed + QStringLiteral("/defaultData/defaultPluginsCache.json"),
                               R"({"plugins": [{"title": "Bundled", "fileName": "com.example.bundled.doVideva", "device": ["Tazmer"]},
                                               {"title": "Tool", "fileName": "com.example.tool.doVideva", "device": ["Grelp"]}]})");
    // Already in the cache: the user's own choice for another device stays.
    TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                               R"({"plugins": [{"title": "Tool", "fileName": "com.example.tool.doVideva", "device": ["Vorsk"]}]})");

    makeWindow();

    EXPECT_TRUE(QFileInfo::exists(data("plugins/com.example.bundled.doVideva/manifest.json")));
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName("com.example.bundled.doVideva"), QStringList{"Tazmer"});
    EXPECT_EQ(KXStoreCacheHandler::getDeviceArrayByPluginName("com.example.tool.doVideva"), (QStringList{"Vorsk", "Grelp"}));
    EXPECT_TRUE(KXStoreCacheHandler::isPluginEnabled("Bundled", "com.example.bundled.doVideva", "Tazmer"));
    EXPECT_FALSE(KXStoreCacheHandler::isPluginEnabled("Bundled", "com.example.bundled.doVideva", "Grelp"));
}

// An edition of the default plug-in list that the running configuration names gets them too.
TEST_F(MainWindowTest, TheNorrvikEditionGetsTheDefaultPlugins)
{
    const QString config = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/edition.json"),
                                                      R"({"SoftwareUUID": "Norrvik_JEMSK", "SupportDevices": ["Tazmer"]})");
    KXCoreConfiguration::setCoreConfigurationFilePath(config);
    const QString installed = TestEnvironment::currentHome() + QStringLiteral("/Resources");
    Utilities::setInstalledDataPath(installed);
    const auto restore = qScopeGuard([] {
        Utilities::setInstalledDataPath(QString());
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
    });
    TestEnvironment::writeFile(installed + QStringLiteral("/defaultData/defaultPlugins/com.example.bundled.doVideva/manifest.json"),
                               R"({"Name": "Bundled"})");
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    makeWindow();
    EXPECT_TRUE(QFileInfo::exists(data("plugins/com.example.bundled.doVideva/manifest.json")));
}

namespace {

// The missing-scene notices the window shows, once the start's queued work has run.
int missingSceneNotices()
{
    QCoreApplication::processEvents();
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->objectName() == QStringLiteral("storedSceneMissing") && widget->isVisible() ? 1 : 0;
    return count;
}

} // namespace

// The scene a device showed is gone at the next start. When the program removed or replaced
// it itself ("Reset Current Device", "Reset Data", a restore), the device is given its new
// scene without a word; a scene that vanished outside the program is still told.
TEST_F(MainWindowTest, AfterTheProgramsOwnResetOrRestoreTheDeviceGetsItsNewSceneWithoutANotice)
{
    const QString model = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("SER-S");
    enum class Road { ResetDevice, ResetData, Restore, RemovedOutside };
    const struct
    {
        const char *what;
        Road road;
        int notices;
    } roads[] = {
        {"Reset Current Device", Road::ResetDevice, 0},
        {"Reset Data", Road::ResetData, 0},
        {"a restore", Road::Restore, 0},
        {"a scene folder removed outside the program", Road::RemovedOutside, 1},
    };
    CustomMessageBox::setAnswerer([](const CustomMessageBox::Request &) { return QMessageBox::Ok; });
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        KXProfileManager *store = KXProfileManager::instance();
        QString backup;
        if (road.road == Road::Restore) {
            // The backup holds an older scene; the one shown now is newer and not in it.
            store->createProfile(model, serial);
            store->setSceneBackupDeviceListSource(
                [model, serial] { return QList<QStringList>{{KXCoreConfiguration::getDeviceInfoName(model)}, {serial}}; });
            QString error;
            ASSERT_TRUE(store->createSceneBackup(false, QStringLiteral("manual"), &backup, &error)) << error.toStdString();
        }
        const ProfileData shown = store->createProfile(model, serial);
        ASSERT_TRUE(Utilities::saveDeviceConfig(model, shown.folderName, shown.folderPath, serial, QString()));
        KXProfileManager::release();

        makeWindow();
        int restarts = 0;
        window->setRestartStart([&restarts](const QString &, const QStringList &) { ++restarts; });
        ASSERT_EQ(missingSceneNotices(), 0) << "the scene is there at this start";
        switch (road.road) {
        case Road::ResetDevice:
            window->settingWindow()->findChild<QPushButton *>(QStringLiteral("resetDeviceButton"))->click();
            break;
        case Road::ResetData:
            window->settingWindow()->findChild<QPushButton *>(QStringLiteral("resetDataButton"))->click();
            break;
        case Road::Restore:
            ASSERT_TRUE(KXProfileManager::instance()->requestSceneBackupRestore(backup));
            break;
        case Road::RemovedOutside:
            break;
        }
        QCoreApplication::processEvents();
        quitWindow();
        KXProfileManager::markCleanExit();
        EXPECT_EQ(restarts, road.road == Road::RemovedOutside ? 0 : 1);
        if (road.road == Road::RemovedOutside)
            ASSERT_TRUE(QDir(shown.folderPath).removeRecursively());

        // The next start.
        makeWindow();
        EXPECT_FALSE(QFileInfo::exists(shown.folderPath)) << "the scene shown before is gone";
        EXPECT_EQ(missingSceneNotices(), road.notices);
        QString name;
        QString path;
        Utilities::getDeviceConfig(model, name, path, serial);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(name, shown.folderName);
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/manifest.json"))) << "the device shows a scene that is there";
        quitWindow();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("storedSceneMissing"))
                delete widget;
    }
    CustomMessageBox::setAnswerer({});
}

// The box for the scene a device showed that is gone at the start names the scenes as the
// scene bar shows them: the scene shown in its place by its name, the missing one by its name
// while its manifest can still be read where it was stored (a data folder copied from
// elsewhere), the path following; a folder that is gone entirely has only its path.
TEST_F(MainWindowTest, TheMissingSceneBoxNamesTheScenesAsTheSceneBarShowsThem)
{
    const QString model = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("SER-S");
    const struct
    {
        const char *what;
        bool oldFolderStays;
    } roads[] = {
        {"a data folder copied from elsewhere", true},
        {"a scene folder removed outside the program", false},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        // The one scene of the device in this data folder.
        const QString shownFolder = QStringLiteral("SCEN0001-0000-0000-0000-000000000000.riDuzoziv");
        const QString shownPath = Utilities::getTrevixProfilePath() + QLatin1Char('/') + shownFolder;
        KXProfileManager::saveJsonSafely(shownPath + QStringLiteral("/manifest.json"),
                                         QJsonObject{{"Name", "Studio"}, {"DeviceUUID", model},
                                                     {"DeviceSerialNumber", serial}, {"Version", "1.0"}});
        // The scene the device showed, in the other data folder.
        const QString folder = QStringLiteral("SCEN0009-0000-0000-0000-000000000000.riDuzoziv");
        const QString elsewhere = QDir::toNativeSeparators(TestEnvironment::currentHome() + QStringLiteral("/Other data/profiles/") + folder);
        if (road.oldFolderStays)
            KXProfileManager::saveJsonSafely(elsewhere + QStringLiteral("/manifest.json"),
                                             QJsonObject{{"Name", "Holiday"}, {"DeviceUUID", model},
                                                         {"DeviceSerialNumber", serial}, {"Version", "1.0"}});
        ASSERT_TRUE(Utilities::saveDeviceConfig(model, folder, elsewhere, serial, QString()));
        KXProfileManager::release();

        makeWindow();
        ASSERT_EQ(missingSceneNotices(), 1);
        QString told;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->objectName() == QStringLiteral("storedSceneMissing"))
                told = box->text();
        EXPECT_TRUE(told.contains(QStringLiteral("so the scene \"Studio\" is shown."))) << told.toStdString();
        EXPECT_FALSE(told.contains(shownFolder)) << "the shown scene is named, not its folder: " << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("\"Holiday\"\n") + elsewhere), road.oldFolderStays) << told.toStdString();
        EXPECT_TRUE(told.contains(elsewhere)) << "where the missing scene was follows: " << told.toStdString();
        quitWindow();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("storedSceneMissing"))
                delete widget;
        QDir(TestEnvironment::currentHome() + QStringLiteral("/Other data")).removeRecursively();
        QDir(shownPath).removeRecursively();
        KXProfileManager::release();
    }
}
