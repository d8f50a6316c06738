// Scene backups as the window's start takes them up: an emptied scene root is offered the
// newest valid backup, and a restore asked for in one run replaces the scenes at the next.
#include "mainwindowfixture.h"

#include "edition/kxcoreconfiguration.h"
#include "scenetestsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSignalSpy>

namespace {

class SceneBackupStart : public MainWindowTest
{
protected:
    void TearDown() override
    {
        KXProfileManager::setSceneBackupDialogRunner({});
        MainWindowTest::TearDown();
    }

    // A scene of a Tazmer pad and a backup of it in the backup folder; returns the backup.
    QString sceneAndBackup(QString *folderName)
    {
        KXProfileManager *store = KXProfileManager::instance();
        const ProfileData scene = store->createProfile(QStringLiteral("Tazmer"), QStringLiteral("SN-B"));
        *folderName = scene.folderName;
        store->setSceneBackupDeviceListSource([] {
            return QList<QStringList>{{KXCoreConfiguration::getDeviceInfoName(QStringLiteral("Tazmer"))}, {QStringLiteral("SN-B")}};
        });
        QString path;
        QString error;
        EXPECT_TRUE(store->createSceneBackup(false, QStringLiteral("manual"), &path, &error)) << error.toStdString();
        KXProfileManager::release();
        return path;
    }

    static bool listed(const QString &folderName)
    {
        for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value(QStringLiteral("Tazmer"))) {
            if (scene.folderName == folderName)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(SceneBackupStart, AnEmptiedSceneRootIsOfferedTheNewestBackupAtStart)
{
    QString folderName;
    const QString backup = sceneAndBackup(&folderName);
    ASSERT_FALSE(backup.isEmpty());
    QDir(Utilities::getTrevixProfilePath()).removeRecursively();
    QStringList prompts;
    KXProfileManager::setSceneBackupDialogRunner([&prompts](QMessageBox &box) {
        prompts.append(box.text());
        return int(QMessageBox::Yes);
    });
    makeWindow();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts.first().contains(backup));
    EXPECT_TRUE(QFileInfo::exists(Utilities::getTrevixProfilePath() + QLatin1Char('/') + folderName + QStringLiteral("/manifest.json")));
    EXPECT_TRUE(listed(folderName)) << "the restored scene is what the store loads";
}

// A plain file in place of the scene folder: the start sets it aside (kept, in the exception
// folder) before anything makes a scene, the question is asked, and Yes restores the newest
// backup into a folder again; nothing tells of a scene with an empty name.
TEST_F(SceneBackupStart, AFileInPlaceOfTheSceneFolderIsSetAsideAndYesRestoresTheNewestBackup)
{
    QString folderName;
    const QString backup = sceneAndBackup(&folderName);
    ASSERT_FALSE(backup.isEmpty());
    const QString root = QDir::cleanPath(Utilities::getTrevixProfilePath());
    QDir(root).removeRecursively();
    TestEnvironment::writeFile(root, "not a folder");
    QStringList prompts;
    bool rootWasFolderWhenAsked = false;
    // The start's splash ends before the question shows (main ends it here).
    QStringList order;
    KXProfileManager::setSceneBackupDialogOpening([&order] { order << QStringLiteral("splash ended"); });
    KXProfileManager::setSceneBackupDialogRunner([&](QMessageBox &box) {
        order << QStringLiteral("asked");
        prompts.append(box.text());
        rootWasFolderWhenAsked = QFileInfo(root).isDir();
        return int(QMessageBox::Yes);
    });
    makeWindow();
    KXProfileManager::setSceneBackupDialogOpening({});
    EXPECT_EQ(order, (QStringList{QStringLiteral("splash ended"), QStringLiteral("asked")}));
    ASSERT_EQ(prompts.size(), 1) << prompts.join("\n").toStdString();
    EXPECT_TRUE(prompts.first().contains(backup));
    EXPECT_TRUE(rootWasFolderWhenAsked);
    EXPECT_TRUE(QFileInfo::exists(root + QLatin1Char('/') + folderName + QStringLiteral("/manifest.json")));
    EXPECT_TRUE(listed(folderName));
    const QString aside = Utilities::getAppDataLocation() + QStringLiteral("/ExceptionFiles/Profiles/") + QFileInfo(root).fileName();
    EXPECT_EQ(TestEnvironment::readFile(aside), QByteArray("not a folder"));
    QCoreApplication::processEvents();
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_NE(widget->objectName(), QStringLiteral("storedSceneMissing"));
}

TEST_F(SceneBackupStart, ARestoreAskedForInOneRunReplacesTheScenesAtTheNext)
{
    QString folderName;
    const QString backup = sceneAndBackup(&folderName);
    makeWindow();
    // After the backup the scene is gone and another one is there.
    KXProfileManager *store = KXProfileManager::instance();
    QDir(Utilities::getTrevixProfilePath() + QLatin1Char('/') + folderName).removeRecursively();
    const ProfileData later = store->createProfile(QStringLiteral("Tazmer"), QStringLiteral("SN-B"));
    QSignalSpy restart(store, &KXProfileManager::sigSceneBackupRestartRequested);
    ASSERT_TRUE(store->requestSceneBackupRestore(backup));
    EXPECT_EQ(restart.size(), 1);

    // The next start.
    window.reset();
    KXProfileManager::markCleanExit();
    KXProfileManager::release();
    makeWindow();
    EXPECT_TRUE(listed(folderName));
    EXPECT_FALSE(QFileInfo::exists(later.folderPath));
    EXPECT_FALSE(QFileInfo::exists(sceneBackupsDirectory() + QStringLiteral("/PendingRestore.kxSceneBackup")));
}

// A start after a restore killed between its renames, with the scene root already made again
// (empty) and the data of an older version readable by everyone: the window puts the user's
// scenes back before anything else and leaves every data folder and file the user's alone.
TEST_F(SceneBackupStart, TheStartPutsAnInterruptedRestoresScenesBackAndMakesTheDataOwnerOnly)
{
    QString folderName;
    sceneAndBackup(&folderName);
    const QString root = QDir::cleanPath(Utilities::getTrevixProfilePath());
    const QString aside = QFileInfo(root).path() + QStringLiteral("/.previous-profiles-00000000-0000-0000-0000-000000000001");
    ASSERT_TRUE(QDir().rename(root, aside));
    ASSERT_TRUE(QDir().mkpath(root));
    const QString manifest = aside + QLatin1Char('/') + folderName + QStringLiteral("/manifest.json");
    QFile::setPermissions(manifest, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Utilities::setSettingsValue(QStringLiteral("Probe/value"), 1);
    Utilities::flushSettings();
    QFile::setPermissions(Utilities::getTrevixConfigFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    makeWindow();
    EXPECT_TRUE(listed(folderName)) << "the scenes came back before the window loaded them";
    EXPECT_FALSE(QFileInfo::exists(aside));
    // The walk through the scenes' files follows the first show.
    window->show();
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &path : {Utilities::getAppDataLocation(), root, Utilities::getTrevixConfigPath(),
                                Utilities::getTrevixConfigFilePath(), root + QLatin1Char('/') + folderName + QStringLiteral("/manifest.json")})
        EXPECT_FALSE(QFileInfo(path).permissions() & others) << path.toStdString();
}

// A scene whose manifest went missing between two runs is restored from its backup copy when
// the window loads the scenes at start, and the user is told: the restored-scenes notice names
// it (the keys made after that copy are gone). The manifest is the backup, byte for byte.
TEST_F(SceneBackupStart, AManifestRestoredFromItsCopyAtStartIsToldInTheNotice)
{
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData scene = store->createProfile(QStringLiteral("Tazmer"), QStringLiteral("SN-R"));
    ASSERT_FALSE(scene.folderPath.isEmpty());
    const QString manifest = scene.folderPath + QStringLiteral("/manifest.json");
    QJsonObject copy = SceneTest::readJson(manifest);
    copy.insert(QStringLiteral("Name"), QStringLiteral("Studio"));
    const QString backup = TestEnvironment::writeFile(manifest + QStringLiteral(".A.bak"),
                                                      QJsonDocument(copy).toJson(QJsonDocument::Indented));
    KXProfileManager::release();
    ASSERT_TRUE(QFile::remove(manifest));

    makeWindow();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->restoredScenesNotice() != nullptr; }, kWaitMs))
        << "the restore at start is told";
    QMessageBox *notice = window->restoredScenesNotice();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->property("restoredSceneNames").toStringList(), QStringList{QStringLiteral("Studio")});
    EXPECT_TRUE(notice->detailedText().contains(QDir::toNativeSeparators(backup)));
    EXPECT_EQ(QCryptographicHash::hash(TestEnvironment::readFile(manifest), QCryptographicHash::Sha256),
              QCryptographicHash::hash(TestEnvironment::readFile(backup), QCryptographicHash::Sha256));
    EXPECT_TRUE(listed(scene.folderName));
    notice->close();
}
