#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "pluginmanager/plugincode.h"
#include "pluginmanager/pluginprocessstarter.h"

class QtCefViewWidget;
class QTimer;

class LanguageUtilities;
class KXPluginActionLookup;

// The result of checking the plug-in behind a placed action for a device.
struct ActionPluginCheckResult
{
    // 0 usable; 1 usable now (just enabled for the device); 2 not found; 3 not for this
    // device; 4 enabling for the device failed.
    int status = 2;
    QString pluginPath;
    QString pluginFolderName;
};

// The plug-in manager: the three folders of plug-ins and their manifest tables, the table of
// running plug-ins and registered property inspectors (PluginCode by registration id), the
// launch of pages, Node.js scripts and programs, their restart around crashes and sleep, and
// the requirement and device checks. The plug-in server finds every socket through it.
//
// Threads: everything that changes a table runs on the GUI thread. The running-plug-in table
// is guarded by releaseMutex, the manifest tables by a read-write lock; readers on other
// threads (the MCP server, the progress monitor) get copies.
class KXPluginManager : public QObject
{
    Q_OBJECT
public:
    static KXPluginManager *instance(LanguageUtilities *languageUtilities = nullptr, QObject *parent = nullptr);
    // Stops every running plug-in and deletes the manager; instance() then returns null.
    static void release();
    static bool isInstancePointerRelease();
    // The singleton when it exists; never creates one (for other threads).
    static KXPluginManager *existingInstance();
    // Lets instance() make a new manager after release (a second run in one process).
    static void allowNewInstance();

    // Every change of the running-plug-in table is made under this mutex; it is taken after
    // the plug-in server's send lock, never before.
    static std::recursive_mutex releaseMutex;

    void setSoftwareUUID(const QString &editionId);
    void setSoftwareCategory(const QString &category);
    QString softwareUUID() const;

    // Folders: built-in plug-ins beside the program, installed ones and themes in the user's data.
    QString privatePluginsPath() const { return m_privatePluginsPath; }
    static QString defaultPrivatePluginsPath();
    // Starts reading the manifests of the built-in folder beside the program on a worker, for
    // the start: the first scan of that folder takes them (waiting for the worker if need be).
    static void prefetchPrivatePlugins();
    // Another built-in folder before the first scan (tests).
    void setPrivatePluginsPath(const QString &folder) { m_privatePluginsPath = folder; }
    QString thirdPartyPluginsPath() const { return m_thirdPartyPluginsPath; }
    static QString themePluginsPath();
    // The time the installed and theme scans order folders by; by default the folder's birth
    // time (invalid where the file system keeps none, which sorts those folders by name).
    void setFolderTimeSource(const std::function<QDateTime(const QString &)> &source);

    // ---- Manifest tables and lookups (kxpluginmanager_registry.cpp)
    QHash<QString, QJsonObject> getPrivatePluginsData();
    QList<QPair<QString, QJsonObject>> getThirdPartyPluginsData();
    QList<QPair<QString, QJsonObject>> getThemePluginsData();
    QJsonObject getPrivatePluginData(const QString &folderName) const;
    QJsonObject getThirdPartyPluginData(const QString &folderName) const;
    void loadPrivatePlugins();
    void loadThirdPartyPlugins();
    QPair<QString, QJsonObject> loadThemePlugin(const QString &folderPath);
    // Files the manifest of a plug-in that was started: "PrivateAPI" ones in the built-in
    // table under the folder name, all others appended to the installed list.
    void registerManifest(const QString &folderPath, const QJsonObject &manifest);
    QString findPluginPathByUUID(const QString &actionUUID) const;
    QJsonObject findActionDataFromPluginByUUID(const QString &actionUUID) const;
    QString getPluginCategory(const QString &folderName, const QString &category) const;
    QString getActionCategory(const QString &actionUUID) const;
    static QString getPluginIdentifier(const QJsonObject &manifest, const QString &folderPath);
    // The "SDKVersion" the manifest declaring the action type names: only integral numbers
    // count, anything else (and no manifest) is version 2.
    static int actionSDKVersion(const QString &actionUUID);
    // The built-in folder names the built-in scan accepts (a folder name contains one).
    static const QStringList &acceptedPrivatePluginNames();

    // ---- Registration ids
    QString getPluginUUID();
    // Only ids handed out here may register on the plug-in server.
    bool isIssuedRegistrationId(const QString &registrationId) const;
    // Whether the page or the process started under the id still runs.
    bool isPluginCodeRunning(const QString &registrationId);
    QStringList getAllRegisterUUID() const;

    // ---- The running-plug-in table (kxpluginmanager_table.cpp)
    bool setPluginWebSocket(const QString &registrationId, const QPointer<QWebSocket> &socket);
    bool setPluginCode(const QString &registrationId, const PluginCode &record);
    PluginCode getPluginCode(const QString &registrationId) const;
    PluginCode getPluginCode(const QString &folder, const QString &baseFolder) const;
    PluginCode getPluginCode(const QPointer<QtCefViewWidget> &view) const;
    PluginCode getPluginCode(const QPointer<QProcess> &process) const;
    PluginCode getPluginCode(int pid) const;
    PluginCode getPluginCode(const QPointer<QWebSocket> &socket) const;
    QHash<QString, PluginCode> getAllPluginCode() const;
    // A property inspector page was given a newer id, or closed: its old id can register no
    // more and its record (with the socket it registered) is dropped.
    void revokeInspectorRegistrationId(const QString &registrationId);
    bool updatePluginCodeSocket(const QPointer<QWebSocket> &oldSocket, const QPointer<QWebSocket> &newSocket);
    // The socket of a plug-in closed: an inspector's record (or any while closing) is
    // removed; a plug-in is restarted instead and its record stays (false).
    bool removePluginCode(const QPointer<QWebSocket> &socket);
    // Stops and removes the first record of that folder name.
    bool removePluginCode(const QString &folderName);
    void onUninstallPlugin(const QString &folderName, const QString &containingFolder);
    QStringList getApplicationToMonitorByActionUUID(const QString &actionUUID) const;
    static QStringList getApplicationToMonitorByPluginPath(const QString &folderPath);
    // The applications a manifest asks to watch: its "linux" list when it has one, else "mac".
    static QStringList applicationsToMonitor(const QJsonObject &manifest);

    // ---- Launch (kxpluginmanager_launch.cpp)
    void LoadPrivatePlugin(const QString &folderPath);
    // Folder name and manifest once the manifest was read, both empty without one.
    QPair<QString, QJsonObject> loadPlugin(const QString &folderPath);
    // The Node.js program scripts run with; by default the Helpers folder's, else "node" on PATH.
    void setNodeProgram(const QString &program) { m_nodeProgram = program; }
    QString nodeProgramFor(const QJsonObject &manifest) const;
    // The registration information text handed to a plug-in ("-info").
    QString registrationInfoText(const QString &folderName, const QJsonObject &manifest) const;
    // The devices shown to plug-ins; by default KXCoreConfiguration's list.
    void setPluginDeviceList(const std::optional<QList<QPair<QString, QString>>> &devices);
    // The devices connected now (model key, serial number), which a plug-in's "-info" lists;
    // the canvas answers while it lives. None: no device is connected.
    void setConnectedDeviceSource(std::function<QList<QPair<QString, QString>>()> source)
    {
        m_connectedDevices = std::move(source);
    }

    // Launches of plug-ins (installed and built-in) wait from here on instead of starting:
    // the start shows its window first. Restarts never wait.
    void deferLaunches();
    // Starts the launches that waited, in their order, one every spacingMs (the first after
    // firstDelayMs), so that the window stays responsive while Node.js programs and pages load;
    // later launches start at once again.
    void startDeferredLaunches(int firstDelayMs, int spacingMs);
    int deferredLaunchCount() const { return int(m_deferredLaunches.size()); }

    // ---- Sleep, wake and restart (kxpluginmanager_restart.cpp)
    void restartPlugin(const QString &registrationId);
    void closeJsPlugins();
    void reloadJSPlugins(bool isWakeUp);
    void changeReststartPluginProgressLoadedState();
    static constexpr int maximumRestarts = 50;

    // ---- Requirement and device checks (kxpluginmanager_checks.cpp)
    static bool isSoftwareVersionMeetRequirements(QString requiredVersion);
    static bool isSystemVersionMeetRequirements(QString requiredVersion);
    // The system version compared with; by default QSysInfo::productVersion.
    static void setSystemVersionForChecks(const QString &version);
    ActionPluginCheckResult checkActionPlugin(const QString &actionUUID, const QString &deviceUUID);
    // Asked for every key on every picture, so answered from kept answers while nothing it
    // reads has changed: the manifests, the plug-ins folder, the download cache's folder.
    static bool isPluginRemoved(const QString &modelKey, const QString &actionUUID);

signals:
    void pluginDeviceCacheUpdated(const QString &pluginName, const QString &pluginDirectory);
    void updatePluginShow(const QString &kxPluginName, const QString &kxPluginPath);

private:
    explicit KXPluginManager(LanguageUtilities *languageUtilities, QObject *parent = nullptr);
    ~KXPluginManager() override;

public:
    struct ManifestEntry
    {
        QString folderName;
        QString folderPath;
        QJsonObject manifest;
    };

private:
    static QList<ManifestEntry> readPrivatePlugins(const QString &folderPath);
    enum class LaunchKind { Private, Installed, Restart };

    // One action a manifest declares, with the manifest that wins for its type.
    struct ActionEntry
    {
        ManifestEntry plugin;
        QJsonObject action;
    };

    // Registry helpers; each takes m_manifestLock itself.
    std::optional<ActionEntry> findEntryByActionUUID(const QString &actionUUID) const;
    // Rebuilds m_actionIndex; called with m_manifestLock held for writing after every change
    // of the manifest tables.
    void rebuildActionIndex();
    // Adds a manifest's action types that the index lacks (the manifest loaded last).
    void addToActionIndex(const ManifestEntry &entry);
    // Drops the kept answers of isPluginRemoved (the manifest tables changed).
    static void noteManifestsChanged();
    QStringList subfoldersOldestFirst(const QString &folder) const;

    // Table helpers.
    PluginCode firstRecord(const std::function<bool(const PluginCode &)> &matches) const;
    PluginCode firstRecordWithCodeIn(const QString &prefix) const;
    bool removeFirstRecord(const std::function<bool(const PluginCode &)> &matches);
    void stopPlugin(const PluginCode &record, bool deleteSocketNow);

    // Launch helpers.
    // now: even while launches wait (the deferred ones themselves).
    void launch(const QString &folderName, const QString &folderPath, const QJsonObject &manifest, LaunchKind kind,
                const PluginCode &previous, bool now = false);
    void startPage(PluginCode &record, const QJsonObject &manifest, const QString &info, quint16 port, LaunchKind kind);
    void startProcess(PluginCode &record, const QString &program, const QStringList &arguments,
                      const QString &workingFolder);
    void onProcessError(const QPointer<QProcess> &process, QProcess::ProcessError error);

    LanguageUtilities *m_languageUtilities = nullptr;
    QString m_softwareUUID;
    QString m_softwareCategory;
    bool m_isClosing = false;
    QString m_privatePluginsPath;
    QString m_thirdPartyPluginsPath;
    std::function<QDateTime(const QString &)> m_folderTime;

    // The manifest tables, their flags and the folders they came from.
    // Never taken twice by one thread.
    mutable std::shared_mutex m_manifestLock;
    bool m_privatePluginsLoaded = false;
    QHash<QString, ManifestEntry> m_privatePlugins;
    bool m_thirdPartyPluginsLoaded = false;
    QList<ManifestEntry> m_thirdPartyPlugins;
    // Every declared action type and its plug-in: keys, titles and key events ask for each
    // frame, and a walk over every manifest's actions cost more than the frame itself.
    QHash<QString, ActionEntry> m_actionIndex;
    bool m_themePluginsLoaded = false;
    QList<QPair<QString, QJsonObject>> m_themePlugins;

    QHash<QString, PluginCode> m_pluginCodes;
    QSet<QString> m_issuedIds;
    QSet<QString> m_retiredIds; // ids of launches that were restarted or stopped
    void retireRegistrationId(const QString &registrationId);

    struct DeferredLaunch
    {
        QString folderName;
        QString folderPath;
        QJsonObject manifest;
        LaunchKind kind;
    };
    bool m_deferringLaunches = false;
    QList<DeferredLaunch> m_deferredLaunches;
    QTimer *m_deferredLaunchTimer = nullptr;

    QString m_nodeProgram;
    std::optional<QList<QPair<QString, QString>>> m_pluginDevices;
    std::function<QList<QPair<QString, QString>>()> m_connectedDevices;
    KXPluginActionLookup *m_actionLookup = nullptr;
    // Last member: destroyed after the destructor has stopped every plug-in.
    PluginProcessStarter m_processStarter;
};
