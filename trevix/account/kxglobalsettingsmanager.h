#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <memory>

class SettingsStore;

// The plug-ins' global settings: one object per plug-in, shared by all its keys and
// inspectors, kept apart from the scenes in one INI file in the data location's "config"
// folder ("com.quenby.trevix.GlobalSettings.ini"). The entry key is the plug-in's folder
// name; the value is the object as compact JSON, or an empty string for an empty object.
// An empty or path-like key names no plug-in and is refused, so plug-ins whose folder is
// unknown never share one entry.
class KXGlobalSettingsManager
{
public:
    static constexpr const char *kFileName = "com.quenby.trevix.GlobalSettings.ini";

    static KXGlobalSettingsManager &instance();

    // The store's file; by default in Utilities::getTrevixConfigPath(). Tests point it elsewhere.
    void setFilePath(const QString &path);
    QString filePath() const;

    static bool isValidKey(const QString &pluginFolderName);
    // An empty object for a refused key, a missing entry, an empty string or unreadable text.
    QJsonObject readData(const QString &pluginFolderName) const;
    // False for a refused key or when the file cannot be written (a full disk): the file stays
    // as it was, and the change stays pending and is written as soon as there is room.
    bool writeData(const QString &pluginFolderName, const QJsonObject &settings);
    // Forgets the plug-in's entry (its uninstall); true when there was one and it is gone.
    bool removeData(const QString &pluginFolderName);

private:
    KXGlobalSettingsManager();
    ~KXGlobalSettingsManager();
    QString resolvedPath() const;
    SettingsStore &storeLocked() const; // the settings store on resolvedPath()

    mutable QMutex m_lock;
    QString m_filePath;
    mutable std::unique_ptr<SettingsStore> m_store;
};
