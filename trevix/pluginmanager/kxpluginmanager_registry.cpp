// The three folders of plug-ins, their manifest tables and the lookups by action type.
#include "pluginmanager/kxpluginmanager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <future>
#include <cmath>

#include "common/utilities.h"

namespace {

// The manifest as a JSON object when the file exists, reads and parses to a non-empty document.
QJsonObject plainManifest(const QString &folderPath)
{
    QFile file(QDir::toNativeSeparators(folderPath + QStringLiteral("/manifest.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

// The built-in folder's accepted plug-ins with a manifest, in the folder's order; any thread.
QList<KXPluginManager::ManifestEntry> KXPluginManager::readPrivatePlugins(const QString &folderPath)
{
    QList<ManifestEntry> read;
    const QDir folder(folderPath);
    if (!folder.exists())
        return read;
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (!name.endsWith(QLatin1String(".doVideva")))
            continue;
        const bool accepted = std::any_of(acceptedPrivatePluginNames().cbegin(), acceptedPrivatePluginNames().cend(),
                                          [&name](const QString &known) { return name.contains(known); });
        if (!accepted)
            continue;
        const QJsonObject manifest = plainManifest(entry.absoluteFilePath());
        if (manifest.isEmpty())
            continue;
        read.append({name, QDir(entry.absoluteFilePath()).absolutePath(), manifest});
    }
    return read;
}

namespace {

struct PrivatePluginsPrefetch
{
    QString folderPath;
    std::future<QList<KXPluginManager::ManifestEntry>> entries;
};

PrivatePluginsPrefetch &privatePluginsPrefetch()
{
    static PrivatePluginsPrefetch prefetch;
    return prefetch;
}

std::mutex &privatePluginsPrefetchMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

void KXPluginManager::prefetchPrivatePlugins()
{
    std::lock_guard locker(privatePluginsPrefetchMutex());
    PrivatePluginsPrefetch &prefetch = privatePluginsPrefetch();
    if (prefetch.entries.valid())
        return;
    prefetch.folderPath = defaultPrivatePluginsPath();
    prefetch.entries = std::async(std::launch::async, [path = prefetch.folderPath] { return readPrivatePlugins(path); });
}

const QStringList &KXPluginManager::acceptedPrivatePluginNames()
{
    static const QStringList names{
        QStringLiteral("com.quenby.trevix.profile.backtoparent.doVideva"),
        QStringLiteral("com.quenby.trevix.profile.openchild.doVideva"),
        QStringLiteral("com.quenby.trevix.profile.rotate.doVideva"),
        QStringLiteral("com.quenby.trevix.page.doVideva"),
        QStringLiteral("com.quenby.trevix.device.brightness.doVideva"),
        QStringLiteral("com.quenby.trevix.quickcontrol.doVideva"),
        QStringLiteral("com.quenby.trevix.quicktool.doVideva"),
        QStringLiteral("com.quenby.trevix.browser.doVideva"),
        QStringLiteral("com.quenby.trevix.soundboard.doVideva"),
        QStringLiteral("com.quenby.trevix.system.hotkey.doVideva"),
        QStringLiteral("com.quenby.trevix.system.super.hotkey.doVideva"),
        QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup.doVideva"),
        QStringLiteral("com.quenby.trevix.system.hotkeySwitch.doVideva"),
        QStringLiteral("com.quenby.trevix.system.multimedia.doVideva"),
        QStringLiteral("com.quenby.trevix.system.open.doVideva"),
        QStringLiteral("com.quenby.trevix.system.close.doVideva"),
        QStringLiteral("com.quenby.trevix.system.password.doVideva"),
        QStringLiteral("com.quenby.trevix.system.text.doVideva"),
        QStringLiteral("com.quenby.trevix.system.website.doVideva"),
        QStringLiteral("com.quenby.trevix.mouse.event.doVideva"),
        QStringLiteral("com.quenby.trevix.multiactions.doVideva"),
        QStringLiteral("com.quenby.trevix.touchbar.doVideva"),
        QStringLiteral("com.quenby.trevix.obsstudio.doVideva"),
        QStringLiteral("com.quenby.trevix.vmix.doVideva"),
        QStringLiteral("com.quenby.trevix.youtube.doVideva"),
        QStringLiteral("com.quenby.trevix.network.doVideva"),
        QStringLiteral("com.quenby.trevix.system.monitor.doVideva"),
        QStringLiteral("com.belmora.trevix.discord.doVideva"),
        QStringLiteral("com.quenby.trevix.device.varnokproLED+-.doVideva"),
        QStringLiteral("com.quenby.trevix.actionRing.doVideva"),
        QStringLiteral("com.quenby.trevix.plain.text.doVideva"),
    };
    return names;
}

QHash<QString, QJsonObject> KXPluginManager::getPrivatePluginsData()
{
    loadPrivatePlugins();
    std::shared_lock locker(m_manifestLock);
    QHash<QString, QJsonObject> copy;
    for (auto it = m_privatePlugins.cbegin(); it != m_privatePlugins.cend(); ++it)
        copy.insert(it.key(), it->manifest);
    return copy;
}

QList<QPair<QString, QJsonObject>> KXPluginManager::getThirdPartyPluginsData()
{
    loadThirdPartyPlugins();
    std::shared_lock locker(m_manifestLock);
    QList<QPair<QString, QJsonObject>> copy;
    for (const ManifestEntry &entry : std::as_const(m_thirdPartyPlugins))
        copy.append({entry.folderName, entry.manifest});
    return copy;
}

QList<QPair<QString, QJsonObject>> KXPluginManager::getThemePluginsData()
{
    bool scan = false;
    {
        std::unique_lock locker(m_manifestLock);
        scan = !m_themePluginsLoaded;
        m_themePluginsLoaded = true;
    }
    if (scan) {
        for (const QString &path : subfoldersOldestFirst(themePluginsPath())) {
            if (!path.endsWith(QLatin1String(".skavelTheme")))
                continue;
            Utilities::updateLoadingErrorInfo(path);
            loadThemePlugin(path);
            Utilities::updateLoadingErrorInfo(QString());
        }
    }
    std::shared_lock locker(m_manifestLock);
    return m_themePlugins;
}

QJsonObject KXPluginManager::getPrivatePluginData(const QString &folderName) const
{
    std::shared_lock locker(m_manifestLock);
    const auto found = m_privatePlugins.constFind(folderName);
    return found == m_privatePlugins.constEnd() ? QJsonObject() : found->manifest;
}

QJsonObject KXPluginManager::getThirdPartyPluginData(const QString &folderName) const
{
    std::shared_lock locker(m_manifestLock);
    for (const ManifestEntry &entry : m_thirdPartyPlugins) {
        if (entry.folderName == folderName)
            return entry.manifest;
    }
    return {};
}

void KXPluginManager::loadPrivatePlugins()
{
    {
        std::unique_lock locker(m_manifestLock);
        if (m_privatePluginsLoaded)
            return;
        m_privatePluginsLoaded = true;
    }
    QList<ManifestEntry> read;
    bool prefetched = false;
    {
        std::lock_guard prefetchLocker(privatePluginsPrefetchMutex());
        PrivatePluginsPrefetch &prefetch = privatePluginsPrefetch();
        if (prefetch.entries.valid()) {
            // Taken once, by the scan of its folder; another folder (tests) is read itself.
            QList<ManifestEntry> entries = prefetch.entries.get();
            if (prefetch.folderPath == m_privatePluginsPath) {
                read = std::move(entries);
                prefetched = true;
            }
        }
    }
    if (!prefetched)
        read = readPrivatePlugins(m_privatePluginsPath);
    // The action index follows the whole table once it is read, not after each manifest.
    if (read.isEmpty())
        return;
    std::unique_lock locker(m_manifestLock);
    for (const ManifestEntry &entry : std::as_const(read))
        m_privatePlugins.insert(entry.folderName, entry);
    rebuildActionIndex();
}

QStringList KXPluginManager::subfoldersOldestFirst(const QString &folderPath) const
{
    const QDir folder(folderPath);
    if (!folder.exists())
        return {};
    struct Found
    {
        QString path;
        QString name;
        QDateTime born;
        QDateTime modified;
    };
    QList<Found> found;
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = entry.absoluteFilePath();
        found.append({path, entry.fileName(), m_folderTime(path), entry.lastModified()});
    }
    // Folders made in the same instant, or on a file system that keeps no birth time, would
    // otherwise come in whatever order the scan meets them and swap places between starts:
    // dated folders first, oldest first, then the undated ones; ties go to the modification
    // time, then to the folder name.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.born.isValid() != b.born.isValid())
            return a.born.isValid();
        if (a.born.isValid() && a.born != b.born)
            return a.born < b.born;
        if (a.modified != b.modified)
            return a.modified < b.modified;
        return a.name < b.name;
    });
    QStringList paths;
    for (const Found &entry : std::as_const(found))
        paths.append(entry.path);
    return paths;
}

void KXPluginManager::loadThirdPartyPlugins()
{
    {
        std::unique_lock locker(m_manifestLock);
        if (m_thirdPartyPluginsLoaded)
            return;
        m_thirdPartyPluginsLoaded = true;
    }
    for (QString path : subfoldersOldestFirst(m_thirdPartyPluginsPath)) {
        if (!path.endsWith(QLatin1String(".doVideva")) && !path.endsWith(QLatin1String(".polvekPlugin")))
            continue;
        Utilities::updateLoadingErrorInfo(path);
        loadPlugin(path);
        Utilities::updateLoadingErrorInfo(QString());
    }
}

QPair<QString, QJsonObject> KXPluginManager::loadThemePlugin(const QString &folderPath)
{
    const QJsonObject manifest = Utilities::getManifestJsonData(folderPath);
    if (manifest.isEmpty())
        return {};
    const QPair<QString, QJsonObject> entry{QFileInfo(folderPath).fileName(), manifest};
    std::unique_lock locker(m_manifestLock);
    m_themePlugins.append(entry);
    return entry;
}

void KXPluginManager::registerManifest(const QString &folderPath, const QJsonObject &manifest)
{
    ManifestEntry entry{QFileInfo(folderPath).fileName(), QDir(folderPath).absolutePath(), manifest};
    std::unique_lock locker(m_manifestLock);
    if (manifest.value(QStringLiteral("PrivateAPI")).toBool()) {
        m_privatePlugins.insert(entry.folderName, entry);
    } else {
        // A manifest read again (restart, update) replaces the one read before.
        const auto known = std::find_if(m_thirdPartyPlugins.begin(), m_thirdPartyPlugins.end(),
                                        [&](const ManifestEntry &e) { return e.folderPath == entry.folderPath; });
        if (known != m_thirdPartyPlugins.end()) {
            *known = entry;
        } else {
            // Loaded last, it takes only the action types nobody before it has: what a
            // rebuild would give, without going over every manifest again per plug-in.
            m_thirdPartyPlugins.append(entry);
            addToActionIndex(entry);
            // Its actions are known now: an answer kept from before (removed) is not.
            noteManifestsChanged();
            return;
        }
    }
    rebuildActionIndex();
}

void KXPluginManager::addToActionIndex(const ManifestEntry &entry)
{
    for (const QJsonValue &value : entry.manifest.value(QStringLiteral("Actions")).toArray()) {
        const QJsonObject action = value.toObject();
        const QJsonValue uuid = action.value(QStringLiteral("UUID"));
        if (uuid.isString() && !uuid.toString().isEmpty() && !m_actionIndex.contains(uuid.toString()))
            m_actionIndex.insert(uuid.toString(), {entry, action});
    }
}

void KXPluginManager::rebuildActionIndex()
{
    // Built-in plug-ins win over installed ones; among installed ones the first loaded wins;
    // within one manifest the first action of a type.
    noteManifestsChanged();
    m_actionIndex.clear();
    for (const ManifestEntry &entry : std::as_const(m_privatePlugins))
        addToActionIndex(entry);
    for (const ManifestEntry &entry : std::as_const(m_thirdPartyPlugins))
        addToActionIndex(entry);
}

std::optional<KXPluginManager::ActionEntry> KXPluginManager::findEntryByActionUUID(const QString &actionUUID) const
{
    if (actionUUID.isEmpty())
        return std::nullopt;
    std::shared_lock locker(m_manifestLock);
    const auto found = m_actionIndex.constFind(actionUUID);
    if (found == m_actionIndex.constEnd())
        return std::nullopt;
    return *found;
}

QString KXPluginManager::findPluginPathByUUID(const QString &actionUUID) const
{
    const std::optional<ActionEntry> entry = findEntryByActionUUID(actionUUID);
    return entry ? entry->plugin.folderPath : QString();
}

QJsonObject KXPluginManager::findActionDataFromPluginByUUID(const QString &actionUUID) const
{
    const std::optional<ActionEntry> entry = findEntryByActionUUID(actionUUID);
    return entry ? entry->action : QJsonObject();
}

QString KXPluginManager::getPluginCategory(const QString &folderName, const QString &category) const
{
    std::shared_lock locker(m_manifestLock);
    return Utilities::getPluginCategory(folderName, category, m_softwareCategory, m_softwareUUID);
}

QString KXPluginManager::getActionCategory(const QString &actionUUID) const
{
    const QString folder = findPluginPathByUUID(actionUUID);
    std::shared_lock locker(m_manifestLock);
    return Utilities::getActionCategory(actionUUID, folder, m_softwareCategory, m_softwareUUID);
}

QString KXPluginManager::getPluginIdentifier(const QJsonObject &manifest, const QString &folderPath)
{
    const QString uuid = manifest.value(QStringLiteral("UUID")).toString().trimmed();
    return uuid.isEmpty() ? QFileInfo(folderPath).fileName() : uuid;
}

int KXPluginManager::actionSDKVersion(const QString &actionUUID)
{
    KXPluginManager *manager = KXPluginManager::instance();
    if (!manager)
        return 2;
    const QString folderName = QFileInfo(manager->findPluginPathByUUID(actionUUID)).fileName();
    QJsonObject manifest = manager->getThirdPartyPluginData(folderName);
    if (manifest.isEmpty())
        manifest = manager->getPrivatePluginData(folderName);
    const QJsonValue version = manifest.value(QStringLiteral("SDKVersion"));
    // Only integral numbers count; the string "3" or 3.5 is read as the default version 2.
    if (!version.isDouble())
        return 2;
    const double number = version.toDouble();
    if (std::floor(number) != number || std::fabs(number) > 1e9)
        return 2;
    return int(number);
}
