#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtContainerFwd>

#include <array>
#include <functional>
#include <memory>

#include "model/actiondata.h"
#include "model/profiledata.h"

class QDateTime;
class QFileInfo;
class QIODevice;
class QJsonValue;
class QMessageBox;
class QTemporaryDir;
class QWidget;
template <class T> class QSharedPointer;

class KXProfileManagerPrivate;
struct PendingProfileSave;
struct SceneBackupPlan;

// The folder of the full scene backups and their state file.
QString sceneBackupsDirectory();

// ---- Full scene backups (".kxSceneBackup": "KXBACK01", a big-endian 32-bit manifest length,
// the compact JSON manifest, the file bodies in the manifest's order).
// Checks a backup completely; with a target folder it also recreates every folder and file
// below it while it checks. False on any fault, which is logged and, when asked for, given in
// English in refusal.
bool readSceneBackup(const QString &path, const QString &targetFolder, QJsonObject *manifest = nullptr,
                     QString *refusal = nullptr);
// Reads exactly length bytes from source (1 MiB at a time), writes them to target when one is
// given, and gives their SHA-256 as lower-case hexadecimal.
bool copyAndHashFile(QIODevice &source, QIODevice *target, qint64 length, QString *digest);
// A relative path in clean form that stays below the folder it is joined to.
bool isSafeBackupRelativePath(const QString &path);
// The backups in the backup folder matching the filter, newest name first, without the
// pending-restore copy and hidden files.
QList<QFileInfo> listSceneBackups(const QString &nameFilter);
// True when the scene root does not exist or holds no entry at all (hidden ones count).
bool isProfilesRootMissingOrEmpty();

// What a scene archive may unpack to: far less than archives in general, since a scene is a
// manifest and its key images (the limits of every package, ZipManager::packageLimits). The
// archive file itself may be larger than maxTotalBytes only by its headers
// (ZipManager::archiveBytesFor); a larger one is refused before anything is copied.
struct SceneImportLimits
{
    qint64 maxEntries = 50000;
    qint64 maxEntryBytes = qint64(64) * 1024 * 1024;
    qint64 maxTotalBytes = qint64(256) * 1024 * 1024;
};

enum class ProfileWriteResult { Written = 0, Retry = 1, Failed = 2, DiskFull = 3 };

// What the user is told about a scene change that could not be written (once until the
// waiting changes reach the disk), and again when they have been written after all.
struct ProfileSaveFailureReport
{
    QString sceneName; // the scene's own name, never its folder id
    QString filePath;
    QString errorText; // the technical detail for the log and "Copy Details"
    bool diskFull = false;
    QString reason; // why, in the system's words ("Permission denied")
    bool savedAfterAll = false; // the changes told about earlier are on disk now
};
Q_DECLARE_METATYPE(ProfileSaveFailureReport)

// The scene store: every scene of every device as a folder under the profiles root, the
// loaded scenes in memory, and the one safe way their manifests reach the disk.
class KXProfileManager : public QObject
{
    Q_OBJECT

public:
    // The multi-action kinds whose items carry action ids of their own.
    static bool itemsCarryIds(const QString &uuid);

    static KXProfileManager *instance();
    static void release();

    // ---- Loaded-scene list. Callers always receive copies.
    ProfileData getProfileData(const QString &folderName, const QString &folderPath);
    void addTemporaryProfileData(const ProfileData &profile);
    bool removeTemporaryProfileData(const ProfileData &profile);
    bool removeTemporaryProfileData(const QString &folderName, const QString &folderPath);
    bool saveProfileData(const ProfileData &profile);

    // Reads, changes and saves one loaded scene's manifest as one locked step, so that two
    // writers of the same scene never lose each other's change. The change returns false
    // to leave the scene unchanged and unsaved. False when the scene is not loaded or its
    // manifest is empty (then operationName is logged).
    // With writeSoon the manifest reaches the disk a moment later (saveProfileSoon) instead
    // of before the call returns.
    bool modifyLoadedProfile(const QString &folderName, const QString &folderPath, const char *operationName,
                             const std::function<bool(QJsonObject &root)> &change, bool writeSoon = false);
    // Whether onInsertAction would store this record for a key of that scene: its scene (the
    // device's button scene for a scene button) is loaded with a manifest. A key asks before
    // it shows a change, so a change that cannot be stored is never shown as made.
    bool canStoreAction(const QString &folderName, const QString &folderPath, const ActionData &action);

    // One top-level key of the current device's current scene.
    QJsonObject getJsonValue(const QString &key);
    bool setJsonValue(const QString &key, const QJsonObject &value);

    // ---- Manifest format.
    QJsonDocument readProfile(const QString &manifestPath);
    // Reads the plain manifests of these scene folders and their headers on the thread pool,
    // all at once, for the start's listing (deferProfileLoad) and loads: readProfile then
    // takes a manifest from here when the file still holds the same bytes, and reads it
    // itself otherwise. What the loop does not take is dropped by dropPrefetchedManifests.
    void prefetchManifests(const QStringList &folderPaths);
    // Drops the prefetched manifests except those of scenes whose loading waits (below).
    void dropPrefetchedManifests();
    // Parses the waiting scenes' manifests on the thread pool, so their loads only take them
    // in (loadDeferredScenes starts it).
    void parseDeferredManifests();

    // ---- The start's scene loading. The start lists every main scene from its prefetched
    // manifest and leaves its loading (keys, pages, folder sub-scenes, repairs) for later:
    // deferProfileLoad gives what loadProfile would give for the scene list (its manifest
    // holds the top-level texts and numbers only) and records the scene as waiting (an empty
    // result: no prefetched manifest, load it now). A lookup of a
    // waiting scene, or of a page or folder scene below it, on the GUI thread loads it first,
    // so no reader sees a listed scene without its keys; loadDeferredScenes loads the waiting
    // ones in list order until the time budget is spent (true while some still wait), and
    // finishDeferredSceneLoads all of them. GUI thread only.
    ProfileData deferProfileLoad(const QString &folderName);
    bool loadDeferredScenes(int budgetMs, const std::function<void(const QString &folderName)> &beforeEach = {});
    void finishDeferredSceneLoads();
    bool hasDeferredScenes() const;
    static QJsonObject prepareActionJsonObject(const QString &name, const QList<SettingsData> &settings, int state,
                                               const StatesData &stateData, const QString &uuid);

    // ---- Safe saving.
    bool saveProfile(QString path, QJsonDocument document);
    bool saveProfile(QString path, QJsonObject object);
    // A save that need not hold up what the user waits for (the page shown): the document
    // waits as a pending save (readers of the manifest see it, a newer save replaces it, the
    // exit writes it) and is written a moment later (100 ms), with the usual retries.
    // GUI thread only.
    void saveProfileSoon(QString path, QJsonDocument document);
    void setProfileSaveSoonDelay(int delayMs);
    static bool saveJsonSafely(QString path, QJsonObject object);
    QJsonDocument pendingProfileDocument(QString path);
    // Writes every waiting save (the exit, a device change, a session checkpoint). Saves that
    // still cannot be written stay waiting; unsavedSceneNames() names their scenes.
    void flushPendingProfileSaves();
    QStringList unsavedSceneNames();
    // Writes the waiting saves of the manifests in and below a folder (before its files are
    // read by someone else, as an export does).
    void flushPendingProfileSavesUnder(const QString &folderPath);
    void cancelProfileSavesUnder(QString folderPath);
    // Edits whose write failed (a full disk, a folder gone or not writable) and wait: they
    // are written by the next save that reaches the disk, by the retry timer and at the exit.
    int savesWaitingForSpace();
    void retryBlockedProfileSaves();
    // How often waiting edits are tried again (5 s by default; 0 stops the timer).
    void setBlockedProfileSaveRetryInterval(int intervalMs);
    void scheduleProfileSaveRetry(QString saveKey, quint64 generation, int attempt);
    static QString sceneBackupDialogStyle();
    static void styleSceneBackupDialog(QMessageBox &box);

    // Retry delays of a save whose rename failed (20, 50, 2000 ms by default).
    void setProfileSaveRetryDelays(const std::array<int, 3> &delaysMs);
    // Who tells the user about a failed save; the default shows the failure dialog. Always
    // called on the GUI thread.
    using ProfileSaveFailureReporter = std::function<void(const ProfileSaveFailureReport &)>;
    static void setProfileSaveFailureReporter(ProfileSaveFailureReporter reporter);
    static void showProfileSaveFailedDialog(const ProfileSaveFailureReport &report);
    // Marks a clean exit in the scene-backup state file (connected to aboutToQuit).
    static void markCleanExit();

    // ---- Full scene backups (kxprofilemanager_scenebackups.cpp). All on the GUI thread.
    // Writes a verified backup of the listed devices' scenes (or of the whole scene root)
    // into destination (empty: the backup folder); false with an English error text.
    bool createSceneBackup(bool wholeRoot, const QString &reason, QString *writtenPath = nullptr,
                           QString *errorText = nullptr, const QString &destination = QString());
    // At start, before any scene is loaded: puts back what an interrupted restore left, marks
    // the run unclean until the quit, and decides whether this run may make a daily backup.
    void initializeSceneBackups(QWidget *parent = nullptr);
    // Marks the run unclean on a worker, as early in the start as anything may be written;
    // initializeSceneBackups waits for the mark (on disk before any scene is read) and takes
    // the last exit's state from it. Nothing is started while a data reset is pending: the
    // reset deletes the folder of the mark, so initializeSceneBackups writes it after the reset.
    static void beginStartMark();
    // Puts the scene root back after a restore that was interrupted between its renames and
    // removes leftover staging folders. Runs first at start, before anything makes the data
    // folders (an empty scene root counts as none), and again in initializeSceneBackups.
    static void recoverInterruptedSceneRestore();
    // At most one daily backup per run, none when today's already exists. What it reads of
    // the store is copied on the GUI thread; the scene folders are read and the file written
    // on a worker, and its end is taken in on the GUI thread (waitForDailySceneBackup).
    void runDailySceneBackup();
    // Until a daily backup on its worker has ended (nothing when none runs); its end is
    // logged and signalled here.
    void waitForDailySceneBackup();
    // Stops a daily backup on its worker (the quit), leaving no file of it, and waits for it.
    void cancelDailySceneBackup();
    // At start: removes what a backup killed while it was written left in its folder (the
    // backup folder or the one the user chose).
    static void removeInterruptedBackupWrite();
    // Checks the backup, keeps a verified copy for the next start and asks for the restart;
    // when it cannot, refusal says why (English).
    bool requestSceneBackupRestore(const QString &backupPath, QString *refusal = nullptr);
    // At start: a pending restore, or the newest valid backup offered for an empty scene root.
    void offerEmptyProfilesRecovery(QWidget *parent);
    // Replaces the scene root by the backup: unpacked into a staging folder beside it, the
    // folders swapped (the old root put back when the swap fails), then the device list,
    // device names and scene orders restored. False with the reason (English) when it fails.
    bool restoreSceneBackupNow(const QString &backupPath, bool onlyIfEmpty, const QString &logName,
                               QString *reason = nullptr);
    bool isDailySceneBackupEnabled() const;

    // Seams of the backups. The device list ([0] names, [1] serial numbers) comes from the
    // device bar's picker once it exists; unset: the stored display-device list.
    void setSceneBackupDeviceListSource(std::function<QList<QStringList>()> source);
    void setSceneBackupClock(std::function<QDateTime()> clock);
    // Runs the store's backup message boxes (styled, modal); returns the button pressed.
    // Unset: QMessageBox::exec.
    static void setSceneBackupDialogRunner(std::function<int(QMessageBox &)> runner);
    // Runs before each of those boxes is shown (the start ends its splash, which would cover
    // the box's buttons).
    static void setSceneBackupDialogOpening(std::function<void()> opening);
    // The folder renames of a restore (tests make one fail) and a hook after each of its steps:
    // "staged", "between-renames", "root-in-place", "lists-restored", "old-root-removed".
    void setSceneRestoreRenamer(std::function<bool(const QString &from, const QString &to)> renamer);
    void setSceneRestoreStepHook(std::function<void(const QString &step)> hook);

    // ---- Files the store will not use.
    // Whether the store refused to read this manifest (nested too deeply, cannot be opened):
    // it is then neither loaded nor written.
    bool isRefusedManifest(const QString &manifestPath);
    // Removes the temporaries that killed saves of a folder's manifest and backups left.
    int removeStaleSaveTemporaries(const QString &folderPath);

    // ---- Loading.
    QStringList getAllMainKXProfileNames();
    ProfileData loadProfile(const QString &folderName);
    ProfileData loadFolderActionProfile(const QString &parentFolderName, const QString &folderName);
    ProfileData loadPluginFolderActionProfile(const QString &folderName, const QString &folderPath);
    // Whether loadPluginFolderActionProfile takes the folder as a scene: its name ends with the
    // scene suffix and its manifest was not refused. Asked before anything is written to it.
    bool acceptsPluginFolderScene(const QString &folderPath);
    static QString getCurrentMainKXProfileName();
    static QString getCurrentMainKXProfilePath();

    ProfileData switchProfile(const QString &deviceUUID, QString &folderName, QString &folderPath,
                              const QString &serialNumber);
    QJsonDocument loadCurrentProfileData();
    // Scene folders the program itself removed or replaced (the start's resets, a restore;
    // a folder stands for every scene inside it): a device whose scene was among them is
    // given another scene without sigStoredSceneMissing, which is for a scene that vanished
    // outside the program.
    void noteScenesRemovedByProgram(const QStringList &folders);

    // ---- Display names.
    bool needToTranslateProfileName(ProfileData &profile);
    QString getNewManifestProfileName(const QString &deviceUUID);

    // ---- Creating and deleting scenes.
    QString getNewKXProfileName(const QString &parentFolderName);
    ProfileData createProfile(const QString &deviceUUID, const QString &serialNumber);
    ProfileData createBtnProfile(const QString &deviceUUID, const QString &serialNumber);
    // Deletes a main scene's folder: it is first moved out of the scenes' way in one rename,
    // so a folder that cannot go stays whole, and only then is the scene dropped from memory
    // with its waiting saves. False with the reason when the folder is still there.
    bool deleteProfile(const QString &folderName, QString *reason = nullptr);
    // Deletes a main scene's folder and, once it is gone, takes the scene out of its device's
    // list and tells every view through sigProfileDeleted. A folder that cannot be deleted
    // keeps the scene everywhere and sigProfileDeleteFailed says why.
    bool removeProfile(const ProfileInformation &profileInformation);

    // ---- Per-device scene lists.
    void insertManifestProfileName(const ProfileInformation &profile);
    void renameManifestProfileName(const ProfileInformation &profile);
    void saveProfileAppIdentifier(const ProfileInformation &profile);
    void removeManifestProfileName(const ProfileInformation &profile);
    QHash<QString, QList<ProfileInformation>> getManifestProfileNameList() const;
    void updateDeviceProfileData(const QString &deviceUUID, const QList<ProfileInformation> &profiles);
    void updateOrderdeviceUUIDManifestProfileNameList(const QString &deviceUUID, const QList<QString> &folderNames);
    bool existedProfileName(const ProfileInformation &profile) const;
    QList<ProfileInformation> getProfileInformationList(const QString &deviceUUID);
    QList<ProfileInformation> getDeviceSerialNumberProfileNameList(const QString &deviceUUID,
                                                                   const QString &serialNumber);
    void saveThemeBackground(const QString &value, const QString &folderName, const QString &folderPath);
    void saveThemeBackgroundCover(const QString &value, const QString &folderName, const QString &folderPath);
    void saveThemeRotateAngle(int angle, const QString &folderName, const QString &folderPath);
    // The application bindings registered for the front-application monitor: one summary
    // per bound application, its AppIdentifier replaced by that application.
    QList<ProfileInformation> registeredApplicationBindings() const;

    // ---- Pages.
    ProfileData getProfilePages_ProfileData(const QString &folderName, const QString &folderPath);
    // With writeSoon the page list reaches the disk a moment later (saveProfileSoon): a page change does not wait for the disk. GUI thread only.
    void saveProfilePages(const QJsonObject &pages, const QString &folderName, const QString &folderPath,
                          bool writeSoon = false);
    QStringList getAllPageKXProfileNames();
    QStringList getAllPageKXProfilePaths();
    ProfileData loadCurrentPagesProfileData();
    ProfileData createPageProfile(const QString &deviceUUID, const QString &mainFolderName, QJsonObject actions);
    ProfileData copyPageProfile(const QString &deviceUUID, const QString &mainFolderName, QJsonObject actions);
    bool deletePageProfile(const QString &pageFolderName, const QString &mainFolderName);
    ProfileData switchProfile(const QString &deviceUUID, QString &folderName, QString &folderPath,
                              const QString &serialNumber, int page);

    // ---- Folder sub-scenes.
    ProfileData createFolderActionProfile(const QString &deviceUUID, const QString &mainFolderName,
                                          const QString &ownerActionUUID);
    ProfileData getFolderProfileData(const QString &folderName, const QString &mainFolderPath);
    bool pasteFolderActionKXProfile(const QString &sourceMainPath, const QString &sourceName,
                                    const QString &targetMainPath, const QString &targetName);
    bool pasteFolderActionKXProfile(const QString &sourceName, const QString &targetName);
    bool deleteFolderActionProfile(const QString &folderName, const QString &mainFolderName);
    // Where the back key of a new folder sub-scene goes for a model ("column,row").
    static QString backKeyPosition(const QString &deviceUUID);

    // ---- Imported scenes.
    ProfileData loadImportedProfile(const QString &folderName);
    ProfileData loadImportedFolderActionProfile(const QString &mainFolderName, const QString &folderName,
                                                const QString &newFolderName);

    // ---- Scenes installed by plug-ins (_pluginscenes).
    // The first listed scene whose manifest says it was installed by that plug-in under that
    // preconfigured name (both without regard to case). With a model key only that model's
    // scenes of that serial number are searched, else every device's. An empty plug-in or
    // scene name finds nothing, so a plug-in never reaches scenes the user made.
    bool findPluginProfile(const QString &manifestUUID, const QString &profileName, ProfileInformation *found,
                           const QString &deviceUUID, const QString &serialNumber);

    // ---- Scene exchange and the scene clipboard.
    // Packs the scene folder into targetPath; sigExportFinished tells how it ended. Plain
    // passwords of older scenes are left out of the archive (not out of the scene) unless
    // withoutSecrets is false (the program's own scene clipboard).
    bool exportProfile(const QString &folderPath, const QString &targetPath);
    bool exportProfile(const QString &folderPath, const QString &targetPath, bool withoutSecrets);
    // Imports run as: check the archive where it lies, copy it into the private folder and
    // unpack it (worker), check and copy the scene and renew its ids (worker), then list it
    // (GUI thread). Each ends in sigImportProfile or sigImportRefused.
    void setImportLimits(const SceneImportLimits &limits);
    bool importProfile(const QString &archivePath);
    // As importProfile, for a caller that tells the user itself how its files ended (the scene
    // editor names every refused file of one command in one message): a refusal is signalled
    // with toldByCaller set, so nobody else shows it too.
    bool importProfileToldByCaller(const QString &archivePath);
    bool onImportProfile_CurrentDev(QString archivePath);
    bool copyProfileToClipboard(const ProfileInformation &profile);
    bool canPasteProfileFromClipboard(const QString &deviceUUID, const QString &serialNumber) const;
    bool pasteProfileFromClipboard(const QString &deviceUUID, const QString &serialNumber);
    void importOriginalProfile(ProfileData &profile);
    QString getNewManifestProfileCopyName(const QString &deviceUUID, const QString &name, const QString &serialNumber);
    void importVarnokMultiKeyboradProfile(ProfileData &profile, ProfileInformation &summary);
    QString clipboardArchivePath() const;

    // The download import of the store and of purchased content: as importProfile, but the
    // source file is removed once the scene is installed (never when the import fails).
    bool importProfile(const QString &archivePath, bool downloadImport);
    // How many current-device imports make a batch; when that many have ended (installed or
    // refused) sigCurrentDeviceImportsDone asks for the restart.
    void setExpectedCurrentDeviceImports(int count);
    // Called with every imported scene after it is unpacked and before it is listed (the
    // missing-plug-in check); unset: nothing.
    void setImportedSceneCheck(std::function<void(const ProfileData &)> check);

    // ---- Default scenes (_defaultscenes).
    // The default-scene folder of a model key (many models share one).
    static QString DeviceNameToDevicePathName(QString deviceName);
    // The family's fallback folder for a model whose own folder or language is missing.
    QString getDefaultMapDeviceName(QString &modelKey, QString &triedFolder);
    // Copies every archive folder + name that exists into the scene root and unpacks them all
    // at once on the global pool, then lists each unpacked scene under a free name. Waits at
    // most the extraction wait; scenes that finish later are listed when they finish. A scene
    // whose unpacking fails leaves no folder behind.
    void extractDefaultProfiles(const QStringList &folders, const QStringList &fileNames);
    void extractSuccessCallback(const QString &archivePath, const QString &sceneFolderPath);
    // The edition's first-start scenes, once per installation.
    void importDefaultProfile();
    // The default scenes of one model (empty: the device selected in the UI), at the first
    // start, after a data reset, or when forced.
    void importCurrentDefaultProfile(QString deviceName, QString serialNumber, bool force);
    struct DefaultSceneTimings
    {
        int extractionWaitMs = 20000; // all first-start archives together
        int unpackWaitMs = 10000;     // each archive of one device
    };
    void setDefaultSceneTimings(const DefaultSceneTimings &timings);
    // What unpacks one first-start archive into its folder (throws ZipperException on
    // failure); unset: ZipExtractorBase.
    using DefaultSceneExtraction = std::function<void(const QString &archivePath, const QString &folder)>;
    void setDefaultSceneExtraction(DefaultSceneExtraction extract);
    // Fetches a missing default-scene folder into the default-data root (the store's
    // download, ParseJsonFromHttps::GetSceneFile); unset: nothing is fetched.
    using SceneFileDownloader = std::function<bool(const QString &defaultDataRoot, const QString &folder)>;
    void setSceneFileDownloader(SceneFileDownloader download);
    // Applies a default background video to a device (the background editor); unset: nothing.
    using DefaultBackgroundApplier =
        std::function<void(const QString &videoPath, const QString &modelKey, const QString &serialNumber)>;
    void setDefaultBackgroundApplier(DefaultBackgroundApplier apply);
    // The program's resource folder (application folder + "/../Resources" unless set).
    void setResourceFolder(const QString &folder);

    // ---- Plug-in scenes, packs and test scenes (_pluginscenes, _packs).
    // Installs one scene file a plug-in ships for one device, marking it with the plug-in and
    // its preconfigured name; true when started, under way or already installed.
    bool importPluginProfile(const QString &filePath, const QString &pluginUUID, const QString &profileName,
                             const QString &deviceUUID, const QString &serialNumber, bool readOnly,
                             bool dontAutoSwitch);
    // Why a scene file a plug-in ships cannot be installed, read where it lies before anything
    // is offered: the archive cannot be opened (or breaks the import limits), or it holds no
    // scene; empty when it can. The file's kind is PluginSceneFile::isAccepted's to judge.
    QString pluginSceneProblem(const QString &filePath);
    static bool isScenePack(const QString &path);
    // Unpacks a pack into staging (the given folder or a new one) and imports the scene of
    // the UI language ("mac/zh" for Chinese, else "mac/en").
    void importScenePack(const QString &path, QSharedPointer<QTemporaryDir> staging);
    // Imports every file of the model's folder under the test root.
    void importTestProfile(QString deviceName);
    // The folder of test scenes (application folder + "/TestProfiles" unless set).
    void setTestProfilesRoot(const QString &folder);

    // ---- Default keys of the Varnok Pro keyboards.
    void addVarnokProDefaultActionsToProfile(const QString &folderName, const QString &folderPath);
    ActionData prepareDefaultActionData(const QString &uuid, const QString &position, const QString &image);

    // ---- Action ids and image names.
    QString getTheUniqueActionID();
    QString getCustomImagesName(const QString &folderPath, const QString &suffix);
    // Where candidate action ids come from (random by default); tests replace the draw.
    void setActionIdDraw(std::function<QString()> draw);

    // ---- Pages (what the backups need of them).
    QJsonObject getProfilePages(const QString &folderName, const QString &folderPath);
    // The page names of a scene in order, from its "Pages" object: a scene without a page
    // list (as new scenes are written) is its own one page. Non-text entries are left out.
    static QStringList pageNamesOf(const QJsonObject &pages, const QString &sceneFolderName);

    // ---- Manifest restore and backup runs.
    void restoreBackup2(QString manifestPath);
    void restoreBackup3(QString manifestPath);
    void backupProfile2(QString unused);
    void restoreBackup(QString folderName);
    // Backs up the manifests of one scene now, as the scheduled run does; called before
    // changes that replace a manifest as a whole.
    void backupSceneManifests(const QString &folderName, const QString &folderPath);
    // The scheduled backup run: the first run follows the first loaded scene at once, then
    // one run per interval. An interval of 0 or less stops the schedule.
    void setManifestBackupInterval(int intervalMs);
    // What the scheduled run backs up: the per-device scene lists and every loaded main scene.
    QHash<QString, QList<ProfileInformation>> manifestBackupSnapshot();

    void debugProfileData(const ProfileData &profile);

    // ---- What the views keep in the store between their own calls (GUI thread only).
    // The application list with greyscale icons that application-launcher keys start
    // from ({"appId", "applications"}); empty until the first application list of the run.
    QJsonObject &appListTemplate();
    // The number of scenes the device shown has; the scene bar and the scene list editor
    // keep it, the drop checks of the scene-rotate action read it. Both names are one count.
    int &currentDeviceProfileCount();
    int &displayedSceneCount();
    // The settings last written by the property inspector and the page index last chosen
    // for a page-goto key, by key position ("column,row"); the device view gives them back
    // to a key it rebuilds.
    QMap<QString, QJsonObject> &lastEditedSettings();
    QMap<QString, int> &lastEditedPageIndexes();
    // Which key each entry of the two tables above was written for: its scene folder and
    // ActionID. An entry goes back only to that key, never to another key that happens to
    // sit at the same position in another scene or on another device.
    struct LastEditedOrigin
    {
        QString scenePath;
        QString actionID;
    };
    QMap<QString, LastEditedOrigin> &lastEditedOrigins();
    // The number of pages in the page list stored last with saveProfilePages (at least 1).
    int lastSavedPageCount() const;

signals:
    void sigSceneBackupRestartRequested();
    void sigProfileRestored(const QString &manifestPath, const QString &backupPath);
    // The scene a device showed (storedPath) is not in the current data folder, not even by
    // its folder name (a data folder moved or copied from elsewhere); shownPath is shown now.
    void sigStoredSceneMissing(const QString &storedPath, const QString &shownPath);
    void sigImportProfile(const QString &deviceUUID, const ProfileInformation &profileInformation);
    bool sigImportProfile_CurrentDev(QString profile);
    // An import ended with a listed scene (for any device); archivePath as it was handed in.
    void sigImportFinished(const QString &archivePath, const ProfileInformation &profileInformation);
    // A main scene is gone from its device's list and from the disk (removeProfile).
    void sigProfileDeleted(const ProfileInformation &profileInformation);
    // A main scene's folder could not be deleted: the scene is kept as it was.
    void sigProfileDeleteFailed(const ProfileInformation &profileInformation, const QString &reason);
    // Progress of an import in whole percent (0..100), and the reason an import was refused;
    // a refused import leaves no scene behind.
    void sigImportProgress(const QString &archivePath, int percent);
    void sigImportRefused(const QString &archivePath, const QString &reason, bool toldByCaller);
    void sigPluginProfileImported(const QString &deviceUUID, const ProfileInformation &profileInformation,
                                  bool autoSwitch);
    // An export ended: the archive is at target (ok) or it is not, and why.
    void sigExportFinished(const QString &targetPath, bool ok, const QString &text);
    // The batch of current-device imports has ended: the program restarts.
    void sigCurrentDeviceImportsDone();

public slots:
    bool onUpdateActionTmpData(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                               const ActionData &actionData);
    bool onInsertProfile(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                         const QJsonObject &profileJsonObject);
    bool onInsertActions(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                         const QJsonObject &actionsObject);
    bool onInsertAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                        const ActionData &actionData);
    bool onRemoveAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath, qint32 column,
                        qint32 row);
    bool onRemoveActionByCoordinates(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                     const QString &coordinates);
    ActionData onGetAction(const QString &tmpProfileName, const QString &tmpProfilePath, qint32 column, qint32 row);
    void backupProfile(const QHash<QString, QList<ProfileInformation>> &manifestProfileNamesSnapshot);
    bool hasIsKeyBoardField(QString filePath, bool *valueOut = nullptr);

private:
    KXProfileManager();
    ~KXProfileManager() override;

    friend class KXProfileManagerPrivate;
    // The records of one import and of one plug-in scene install (kxprofilemanager_p.h).
    struct ImportJob;
    struct PluginSceneJob;

    static QString sceneKey(const QString &folderName, const QString &folderPath);
    // Loads a waiting main scene first when the path lies in or below its folder.
    int indexOfLoaded(const QString &folderName, const QString &nativePath);
    void loadDeferredSceneAt(const QString &nativePath);
    void dropDeferredScene(const QString &folderName);
    // Drops a deleted main scene from memory with its waiting saves.
    void forgetDeletedScene(const QString &folderName, const QString &scenePath);
    ProfileData withTemporaryActions(const ProfileData &stored) const;
    ProfileData withoutTemporaryActions(const ProfileData &profile);
    QJsonDocument stripTemporaryActions(const QString &absoluteManifestPath, const QJsonDocument &document);
    void dropTemporaryActionsChangedBy(const QString &key, const QJsonObject &before, const QJsonObject &after);
    void storeLoaded(const ProfileData &profile);

    static QString profileSaveKey(const QFileInfo &file);
    static ProfileWriteResult writeProfileBytes(const QString &filePath, const QByteArray &data, QString &errorText,
                                                int *errorCode = nullptr);
    // writeProfileBytes for a manifest of a loaded scene: a scene folder that vanished is
    // made again first (with the loaded scenes below the same main scene). Takes the store
    // lock, so callers hold it before the save-queue lock.
    ProfileWriteResult writeSceneManifest(const QString &filePath, const QByteArray &data, QString &errorText,
                                          int *errorCode = nullptr);
    bool isLoadedManifest(const QString &absoluteManifestPath);
    QString sceneNameOf(const QString &absoluteManifestPath, const QJsonDocument &document);
    void onProfileSaveRetryTimeout(const QString &saveKey, quint64 generation, int attempt);
    static void reportProfileSaveFailure(const QString &filePath, const QString &errorText, bool diskFull = false);
    static void deliverProfileSaveReport(const ProfileSaveFailureReport &report);
    // A save that could not be written waits (blocked); the user is told once.
    void keepBlockedSaveLocked(const QString &saveKey, PendingProfileSave entry, const QString &errorText,
                               int errorCode, bool diskFull, QList<ProfileSaveFailureReport> &tell);
    void retrySavesWaitingForSpaceLocked(QList<ProfileSaveFailureReport> &tell);
    void startBlockedRetryTimer();

    static bool isValidManifestFile(const QString &filePath);
    static QString latestValidBackup(const QString &backupA, const QString &backupB);
    bool restoreFromBackup(const QString &manifestPath, const QString &backupPath);
    // Before a manifest is read or replaced: a damaged one is moved aside (and the user told),
    // one the store cannot read at all is refused. False when the path must not be written.
    bool keepUnreadableManifest(const QString &manifestPath);
    bool backupScene(const QString &folderName, const QString &folderPath, const QString &suffix);
    QStringList backupManifestsOf(const QString &folderName, const QString &folderPath);
    void logBackupSkipOnce(const QString &path, const char *why);
    QString nextBackupSuffix();
    void ensureManifestBackupsScheduled();
    void runScheduledManifestBackup();
    void backupNextScheduledScene();

    void placeStoredAction(QJsonObject &actions, const ActionData &actionData);
    void registerBindings(const ProfileInformation &profile);
    void unregisterBindings(const ProfileInformation &profile);
    void changeListedManifest(const ProfileInformation &profile,
                              const std::function<void(QJsonObject &root)> &change);
    void setManifestKey(const QString &folderName, const QString &folderPath, const QString &key,
                        const QJsonValue &value, const std::function<void(ProfileData &)> &field);
    ProfileData writePageProfile(const char *operation, const QString &deviceUUID, const QString &mainFolderName,
                                 const QJsonObject &actions);
    void takeOverPageChangeKey(const QString &folderName, const QString &folderPath, const QString &deviceUUID);
    bool pasteFolder(const QString &sourceFolder, const QString &sourceName, const QString &targetFolder,
                     const QString &targetName, const QString &mainPathForNested, const QString &targetMainName,
                     QSet<QString> &onCopyPath);
    bool deleteFolder(const QString &folderName, const QString &mainFolderName, QSet<QString> &visited);
    // The checked folder of a sub-scene about to be deleted, with its pending saves cancelled;
    // empty (and logged under operation) for a name that is not a generated sub-scene name.
    QString subSceneToDelete(const QString &folderName, const QString &mainFolderName, const char *operation);
    // Deletes a sub-scene's folder and its record; returns the sub-scenes its folder keys open.
    QStringList removeSubSceneFolder(const QString &folderName, const QString &path);
    // The candidate when it is a scene of this device and serial number; else a new scene,
    // recorded as the device's scene, with folderName and folderPath set to it.
    ProfileData keepOrReplaceScene(const ProfileData &candidate, const QString &deviceUUID,
                                   const QString &serialNumber, QString &folderName, QString &folderPath);
    void renewActionIds(QJsonObject &actions);
    // A fresh ActionID for the action and for each of its items when its kind numbers them.
    void renewActionId(QJsonObject &action);
    QString privateExchangeFolder();
    bool startImport(const QString &archivePath, bool currentDeviceImport, bool downloadImport = false,
                     bool toldByCaller = false);
    void countCurrentDeviceImport();
    // The default scene unpacked into folderPath, listed under a free name; false when the
    // folder holds no scene.
    bool registerDefaultScene(const QString &folderPath, const QString &serialNumber);
    void finishPluginScene(const PluginSceneJob &job, const QString &unpacked);
    void prepareImportedScene(const ImportJob &job);
    void registerImportedScene(ProfileData profile, const ImportJob &job);
    void finishImport(const ImportJob &job, const QString &problem);
    // Drops every loaded scene in or below a folder from the loaded-scene list.
    void removeLoadedUnder(const QString &folderPath);

    QDateTime sceneBackupNow() const;
    bool planSceneBackup(bool wholeRoot, const QString &reason, const QString &destination, SceneBackupPlan &plan,
                         QString *errorText);
    void pruneDailySceneBackups();

    // Every field of the store lives in its private object, grouped by concern.
    std::unique_ptr<KXProfileManagerPrivate> d;
};
