#pragma once

// The private state of KXProfileManager, one class per concern of the store. Only the
// store's own implementation files include it, so a change here rebuilds scenes/ alone.
#include "scenes/kxprofilemanager.h"

#include "scenes/actionidindex.h"
#include "scenes/manifestheader.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QMultiHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

class QTimer;

// One manifest save that waits: for its rename retry, for its turn (saveProfileSoon), or,
// blocked, because it could not be written at all.
struct PendingProfileSave
{
    QString filePath;
    QJsonDocument document;
    QByteArray data;
    quint64 generation = 0;
    bool fileExisted = false;
    // The write failed (a full disk, a folder gone or not writable): the next save that
    // reaches the disk, the blocked-save timer and the exit try it again; it is never dropped.
    bool waitingForSpace = false;
    QString sceneName; // for the user, when it is blocked
};

struct KXProfileManager::ImportJob
{
    QString archivePath;
    QString folderName;
    QString unpacked;
    QString workingArchive;
    bool currentDeviceImport = false;
    bool downloadImport = false;
    bool toldByCaller = false;
};

struct KXProfileManager::PluginSceneJob
{
    QString key;
    QString pluginUUID;
    QString profileName;
    QString deviceUUID;
    QString serialNumber;
    bool readOnly = false;
    bool dontAutoSwitch = false;
    QString folderName;
};

// The loaded scenes with what only memory holds of them.
class LoadedScenes
{
public:
    // The display form of an action that onUpdateActionTmpData keeps for one key: shown
    // to readers of the loaded scene, never written to disk.
    struct TemporaryAction
    {
        QJsonObject displayForm;
    };
    using TemporaryActions = QHash<QString, TemporaryAction>;
    struct PrefetchedManifest
    {
        QByteArray bytes;
        ManifestHeader header; // parsed in full when the scene is loaded (readProfile)
        // Parsed ahead on the thread pool while the scene waits (parseDeferredManifests),
        // states in today's form; null until then.
        QJsonDocument document;
        bool migrated = false;
    };

    // The store lock: the import workers (QtConcurrent, kxprofilemanager_exchange.cpp) read,
    // load and save scenes while the GUI thread edits them. It guards the loaded scenes,
    // their ids, temporary forms and prefetched manifests, and the reads of the scene lists.
    // Recursive: the locked list and key changes call modifyLoadedProfile, which locks again.
    mutable QRecursiveMutex mutex;
    QList<ProfileData> profiles;
    ActionIdIndex actionIds; // the ids of profiles
    QHash<QString, TemporaryActions> temporaryActions; // by scene key
    // Where candidate action ids come from (random unless a test draws them).
    std::function<QString()> actionIdDraw;
    // Filled by the start's loading loop on the GUI thread (the pool threads of
    // prefetchManifests only read files and hand back their results), taken by readProfile
    // on any thread.
    QHash<QString, PrefetchedManifest> prefetched; // by manifest path
    // Main scenes listed at the start whose loading waits (deferProfileLoad), by folder
    // name, and their order; the scene root as loadProfile joins it (GUI thread only).
    QSet<QString> deferred;
    QStringList deferredOrder;
    qsizetype deferredNext = 0;
    QString deferredRoot;
    // The parse of the waiting scenes' manifests ahead of their loads; waited for at the end.
    QFuture<void> deferredParse;
    QStringList deferredParsePaths; // what it maps over: kept as long as the store
    bool deferredParseStarted = false;
};

// The per-device scene lists and the application bindings registered from them.
class SceneLists
{
public:
    QHash<QString, QList<ProfileInformation>> manifestProfileNames; // by device id
    QList<ProfileInformation> registeredBindings;
    // Folders whose scenes this run removed or replaced itself (a reset, a restore).
    QStringList removedByProgram;
};

// The safe-save queue: saves whose rename failed, waiting for a retry or for disk space.
class ProfileSaveQueue
{
public:
    // Saves reach the disk from the GUI thread and from the import workers (QtConcurrent);
    // the retry timers run on the GUI thread. Guards every field below.
    QMutex mutex;
    QHash<QString, PendingProfileSave> pending; // by save key
    quint64 generation = 0;
    // Manifests the store refused to read, by save key: never written.
    QSet<QString> refused;
    std::array<int, 3> retryDelaysMs{{20, 50, 2000}};
    // How long a save that need not hold anything up waits (saveProfileSoon): past the
    // work it made way for (a page's keys composed and sent); saves within it coalesce.
    int soonDelayMs = 100;
    // The scenes the user was told could not be saved; told again once all are written.
    QStringList toldBlocked;
    int blockedRetryIntervalMs = 5000;
    QTimer *blockedRetryTimer = nullptr; // GUI thread
};

// The manifest backup copies (".A.bak"/".B.bak") and their schedule.
class ManifestBackupSchedule
{
public:
    // Runs start on the GUI thread and before whole-manifest replacements on any thread.
    std::atomic<int> suffixToggle{0};
    QSet<QString> loggedSkips; // under the store lock
    int intervalMs = 30 * 60 * 1000;
    QTimer *timer = nullptr;
    // The scenes a scheduled run has still to back up, one an event-loop turn, and its suffix.
    QList<ProfileInformation> scheduledScenes;
    QString scheduledSuffix;
};

// The full scene backups and restores (GUI thread) and their seams.
class SceneBackupState
{
public:
    // A backup is being written or a restore request prepared (no re-entry).
    bool taskRunning = false;
    // This run may make its daily backup (clean last exit, scenes present).
    bool dailyEnabled = false;
    std::function<QList<QStringList>()> deviceList;
    std::function<QDateTime()> clock;
    std::function<bool(const QString &, const QString &)> renamer;
    std::function<void(const QString &)> stepHook;
    // The daily backup on its worker: what it answers (an error text; empty when written or
    // not needed) and the flag that cancels it (the quit, the store's end).
    std::future<QString> daily;
    std::shared_ptr<std::atomic<bool>> dailyCancel;

    ~SceneBackupState()
    {
        if (dailyCancel)
            *dailyCancel = true;
        if (daily.valid())
            daily.wait();
    }
};

// Export, import and the scene clipboard. Only the GUI thread touches these fields; the
// import workers get their job by value and report back through queued calls.
class SceneExchange
{
public:
    // The share of an import's progress that unpacking takes.
    static constexpr int kUnpackShare = 60;

    QString clipboardArchivePath;
    QString clipboardDevice;
    QString clipboardSerial;
    bool clipboardFilled = false;
    std::unique_ptr<QTemporaryDir> folder; // the private exchange folder
    SceneImportLimits importLimits;
    QList<QFuture<void>> importWorkers;
    QMultiHash<QString, QString> importNamesInFlight; // device id -> scene name
    std::function<void(const ProfileData &)> importedSceneCheck;
    // What an import's archive lies in until that import ends (a pack's staging folder).
    QMultiHash<QString, QSharedPointer<QTemporaryDir>> importHeld;
    int expectedCurrentDeviceImports = 0;
    int finishedCurrentDeviceImports = 0;
    QSet<QString> importedPluginProfiles; // plug-in scene installs under way
};

// Where the default, plug-in and test scenes come from.
class DefaultSceneSources
{
public:
    KXProfileManager::DefaultSceneTimings timings;
    KXProfileManager::DefaultSceneExtraction extraction;
    KXProfileManager::SceneFileDownloader downloader;
    KXProfileManager::DefaultBackgroundApplier backgroundApplier;
    QString resourceFolder;
    QString testProfilesRoot;
};

// What the views keep in the store between their own calls (GUI thread only).
class SceneViewMemory
{
public:
    QJsonObject appListTemplate;
    int currentDeviceProfileCount = 0;
    QMap<QString, QJsonObject> lastEditedSettings;
    QMap<QString, int> lastEditedPageIndexes;
    QMap<QString, KXProfileManager::LastEditedOrigin> lastEditedOrigins;
    int lastSavedPageCount = 1;
};

class KXProfileManagerPrivate
{
public:
    LoadedScenes scenes;
    SceneLists lists;
    ProfileSaveQueue saves;
    ManifestBackupSchedule manifestBackups;
    SceneBackupState sceneBackups;
    SceneExchange exchange;
    DefaultSceneSources defaults;
    SceneViewMemory view;
};
