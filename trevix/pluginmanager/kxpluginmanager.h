#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "pluginmanager/plugincode.h"

// The plug-in manager: the manifests of the known plug-ins, the table of running plug-ins and
// registered property inspectors (PluginCode by registration id) and the launch of script and
// native plug-ins. The plug-in server finds every socket through it.
class KXPluginManager : public QObject
{
    Q_OBJECT
public:
    static KXPluginManager *instance(QObject *parent = nullptr);
    // Stops every running plug-in and deletes the manager; instance() then returns null.
    static void release();
    static bool isInstancePointerRelease();
    // Lets instance() make a new manager after release (a second run in one process).
    static void allowNewInstance();

    // Every change of the running-plug-in table is made under this mutex; it is taken after
    // the plug-in server's send lock, never before.
    static QRecursiveMutex releaseMutex;

    void setSoftwareUUID(const QString &editionId) { m_softwareUUID = editionId; }

    // Manifests. A plug-in is known once its manifest is registered (the launch does it).
    void registerManifest(const QString &folderPath, const QJsonObject &manifest);
    QJsonObject getThirdPartyPluginData(const QString &folderName) const;
    QJsonObject getPrivatePluginData(const QString &folderName) const;
    QString findPluginPathByUUID(const QString &actionUUID) const;
    QJsonObject findActionDataFromPluginByUUID(const QString &actionUUID) const;
    QStringList getApplicationToMonitorByActionUUID(const QString &actionUUID) const;
    static QStringList getApplicationToMonitorByPluginPath(const QString &folderPath);
    // The applications a manifest asks to watch: its "linux" list when it has one, else "mac".
    static QStringList applicationsToMonitor(const QJsonObject &manifest);
    // The plug-in of the action is missing (no known manifest declares it).
    bool isPluginRemoved(const QString &modelKey, const QString &actionUUID) const;

    // Registration ids. Only ids handed out here may register on the plug-in server.
    QString getPluginUUID();
    bool isIssuedRegistrationId(const QString &registrationId) const;
    QStringList getAllRegisterUUID() const;

    // The running-plug-in table.
    bool setPluginWebSocket(const QString &registrationId, const QPointer<QWebSocket> &socket);
    bool setPluginCode(const QString &registrationId, const PluginCode &record);
    PluginCode getPluginCode(const QString &registrationId) const;
    PluginCode getPluginCode(const QPointer<QWebSocket> &socket) const;
    PluginCode getPluginCode(const QString &name, const QString &folder) const;
    PluginCode getPluginCode(const QPointer<QProcess> &process) const;
    QHash<QString, PluginCode> getAllPluginCode() const;
    bool updatePluginCodeSocket(const QPointer<QWebSocket> &oldSocket, const QPointer<QWebSocket> &newSocket);
    // Removes the record that holds the socket and stops its plug-in. Restarting a plug-in
    // whose socket closed is not built yet, so every such plug-in is stopped.
    bool removePluginCode(const QPointer<QWebSocket> &socket);
    bool removePluginCode(const QString &folderName);

    // Launch of the plug-in in that folder (script or native; HTML pages need the embedded
    // browser and are not started yet). Returns the folder name and manifest, both empty when
    // the folder has no manifest.
    QPair<QString, QJsonObject> loadPlugin(const QString &folderPath);
    // The Node.js program scripts run with; by default the Helpers folder's, else "node" on PATH.
    void setNodeProgram(const QString &program) { m_nodeProgram = program; }
    QString nodeProgramFor(const QJsonObject &manifest) const;
    // The registration information text handed to a plug-in ("-info").
    QString registrationInfoText(const QString &folderName, const QJsonObject &manifest) const;

private:
    explicit KXPluginManager(QObject *parent = nullptr);
    ~KXPluginManager() override;

    struct ManifestEntry
    {
        QString folderName;
        QString folderPath;
        QJsonObject manifest;
    };
    const ManifestEntry *findEntryByActionUUID(const QString &actionUUID) const;
    PluginCode firstRecord(const std::function<bool(const PluginCode &)> &matches) const;
    // Removes the first matching record, its application monitoring and its running code.
    bool removeFirstRecord(const std::function<bool(const PluginCode &)> &matches);
    void stopPlugin(const PluginCode &record, bool deleteSocketNow);
    void startProcess(PluginCode &record, const QString &program, const QStringList &arguments,
                      const QString &workingFolder);
    void onProcessError(const QPointer<QProcess> &process, QProcess::ProcessError error);

    QString m_softwareUUID;
    QString m_nodeProgram;
    QHash<QString, ManifestEntry> m_privatePlugins;
    QList<ManifestEntry> m_thirdPartyPlugins;
    QHash<QString, PluginCode> m_pluginCodes;
    QSet<QString> m_issuedIds;
    bool m_isClosing = false;
};
