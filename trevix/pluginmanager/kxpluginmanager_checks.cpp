// Whether a plug-in's requirements are met and whether the plug-in behind an action can serve
// a device.
#include "pluginmanager/kxpluginmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutex>
#include <QSysInfo>
#include <QVector>

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "pluginmanager/plugindata.h"
#include "store/kxstorecachehandler.h"
#include "os/folderchangewatch.h"

#include <atomic>

namespace {

// Two version checks compare dotted numbers part by part, and two plug-in checks start from the
// manifest lookup by action type and then ask the store cache about the device or model. The check
// for a placed action may enable its plug-in for the device as it goes, while the removal check
// only reads and keeps its answers in one process-wide table under a mutex. This counter ties that
// table to the manifests: every bump makes the next removal query throw the kept answers away.
std::atomic<quint64> g_manifestChanges{0};

// The answers of isPluginRemoved while the manifests, the plug-ins folder and the download
// cache's folder stay as they were: the answer reads nothing else that changes.
struct RemovedAnswers
{
    QMutex lock;
    QHash<QString, bool> answers;
    QStringList watched;
    QList<FolderChangeWatch::Mark> marks; // empty: the folders cannot be watched, nothing kept
    // Only compared, never dereferenced, so a pointer left from a released manager does no harm
    // here.
    const void *manager = nullptr;
    quint64 manifestChanges = 0;
};

RemovedAnswers &removedAnswers()
{
    static RemovedAnswers kept;
    return kept;
}

QMutex g_systemVersionMutex;
QString g_systemVersion; // empty: the running system's

// Empty and non-numeric parts become 0 but keep their place, so "3..2" gives {3, 0, 2} and "5.1b"
// gives {5, 0}. A "-1" part parses as a number and stays -1.
QVector<int> versionParts(const QString &text)
{
    QVector<int> parts;
    for (const QString &part : text.split(QLatin1Char('.'), Qt::KeepEmptyParts)) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        parts.append(ok ? value : 0);
    }
    return parts;
}

// (a1, a2, ...) >= (b1, b2, ...) over the first n parts, lexicographically.
bool atLeast(const QVector<int> &have, const QVector<int> &need, int n)
{
    for (int i = 0; i < n; ++i) {
        // value() yields 0 past the end, so a shorter version counts as padded with zeros: {5, 1}
        // against {5, 0, 9} is settled at the second part, 1 > 0.
        if (have.value(i) != need.value(i))
            return have.value(i) > need.value(i);
    }
    return true;
}

// Models whose built-in plug-ins are enabled per model in the store cache.
bool listsBuiltInPluginsPerModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).listsBuiltInPluginsPerModel();
}

} // namespace

bool KXPluginManager::isSoftwareVersionMeetRequirements(QString requiredVersion)
{
    if (requiredVersion.isEmpty())
        return true;
    const QVector<int> have = versionParts(Utilities::getSoftwareVersion());
    const QVector<int> need = versionParts(requiredVersion);
    // A -1 ends the comparison at its position: "3.-1.7" only asks for a first part of at least 3,
    // and a leading -1 accepts every version. Parts after the third are ignored.
    if (need.value(0) == -1)
        return true;
    if (need.size() == 1)
        return atLeast(have, need, 1);
    if (need.value(1) == -1)
        return atLeast(have, need, 1);
    if (need.size() == 2)
        return atLeast(have, need, 2);
    if (need.value(2) == -1)
        return atLeast(have, need, 2);
    return atLeast(have, need, 3);
}

void KXPluginManager::setSystemVersionForChecks(const QString &version)
{
    QMutexLocker locker(&g_systemVersionMutex);
    g_systemVersion = version;
}

bool KXPluginManager::isSystemVersionMeetRequirements(QString requiredVersion)
{
    if (requiredVersion.isEmpty())
        return true;
    QString system;
    {
        QMutexLocker locker(&g_systemVersionMutex);
        system = g_systemVersion.isEmpty() ? QSysInfo::productVersion() : g_systemVersion;
    }
    const QVector<int> have = versionParts(system);
    const QVector<int> need = versionParts(requiredVersion);
    // Only parts both sides have are compared, unlike the software check, which pads with zeros:
    // system "12" meets a required "12.4" because n is 1.
    const int n = int(qMin(have.size(), need.size()));
    if (n < 1 || n > 3)
        return true;
    return atLeast(have, need, n);
}

ActionPluginCheckResult KXPluginManager::checkActionPlugin(const QString &actionUUID, const QString &deviceUUID)
{
    ActionPluginCheckResult result;
    const QString id = actionUUID.trimmed();
    // These have no plug-in to look up, so they are usable with path and folder name left empty.
    if (id.isEmpty() || id == QLatin1String("touchbar")) {
        result.status = 0;
        return result;
    }
    result.pluginPath = findPluginPathByUUID(id);
    // Returning here keeps the default status 2, not found. The path is cleared so that callers
    // never receive a folder that failed the check.
    if (result.pluginPath.isEmpty() || !QFileInfo(result.pluginPath).isDir()) {
        result.pluginPath.clear();
        return result;
    }
    bool declared = false;
    // The folder's own manifest must still list the action type; a path from the lookup tables
    // alone is not enough. The comparison is exact, after the trimming above.
    for (const QJsonValue &action : Utilities::getManifestJsonData(result.pluginPath).value(QStringLiteral("Actions")).toArray()) {
        if (action.toObject().value(QStringLiteral("UUID")).toString() == id) {
            declared = true;
            break;
        }
    }
    if (!declared) {
        result.pluginPath.clear();
        return result;
    }
    const QFileInfo folder(result.pluginPath);
    result.pluginFolderName = folder.fileName();
    switch (KXStoreCacheHandler::ensurePluginEnabledForDevice(result.pluginPath, deviceUUID)) {
    case 0:
        result.status = 0;
        break;
    case 1:
        result.status = 1;
        // Sent only when this call enabled the plug-in, with the folder's name and its parent
        // directory: "/p/abc" is announced as "abc" and "/p".
        emit pluginDeviceCacheUpdated(result.pluginFolderName, folder.path());
        break;
    // The numbers shift here: the store cache's 2 becomes status 3, since status 2 already means
    // not found.
    case 2:
        result.status = 3;
        break;
    default:
        result.status = 4;
        break;
    }
    return result;
}

// Takes no lock, so it cannot block on a removal query in progress; the kept answers go at the
// next query.
void KXPluginManager::noteManifestsChanged() { ++g_manifestChanges; }

namespace {

// cacheable: false for a plug-in folder that is a link (its target may go without a change
// in the plug-ins folder).
bool removedNow(KXPluginManager *manager, const QString &modelKey, const QString &actionUUID, const QString &pluginsPath,
                bool &cacheable)
{
    const QString path = manager->findPluginPathByUUID(actionUUID);
    if (path.isEmpty())
        return !actionUUID.isEmpty();
    const QString folder = QFileInfo(path).fileName();
    QJsonObject manifest = manager->getThirdPartyPluginData(folder);
    if (manifest.isEmpty())
        manifest = manager->getPrivatePluginData(folder);
    if (manifest.value(QStringLiteral("Actions")).toArray().isEmpty())
        return false;
    if (manifest.value(QStringLiteral("PrivateAPI")).toBool(false)) {
        if (!listsBuiltInPluginsPerModel(modelKey))
            return false;
        if (folder == QLatin1String("com.quenby.trevix.obsstudio.doVideva"))
            return false;
        // For a built-in plug-in an empty device list means removed. For the others, below, an
        // empty list says nothing and the folder's existence decides.
        return !KXStoreCacheHandler::getDeviceArrayByPluginName(folder).contains(modelKey);
    }
    const QStringList devices = KXStoreCacheHandler::getDeviceArrayByPluginName(folder);
    if (!devices.isEmpty())
        return !devices.contains(modelKey);
    const QFileInfo installed(pluginsPath + QLatin1Char('/') + folder);
    cacheable = !installed.isSymLink();
    // exists() follows links, so a link whose target is gone counts as removed.
    return !installed.exists();
}

} // namespace

bool KXPluginManager::isPluginRemoved(const QString &modelKey, const QString &actionUUID)
{
    KXPluginManager *manager = isInstancePointerRelease() ? nullptr : instance();
    if (!manager)
        return true;
    const QString pluginsPath = Utilities::getTrevixPluginsPath();
    const QStringList watched{pluginsPath, QFileInfo(KXStoreCacheHandler::storeCacheFilePath()).path()};
    RemovedAnswers &kept = removedAnswers();
    QMutexLocker locker(&kept.lock);
    FolderChangeWatch &watch = FolderChangeWatch::instance();
    // Empty marks must count as changed, because the loop below would otherwise have nothing to
    // disprove.
    bool unchanged = kept.watched == watched && !kept.marks.isEmpty();
    for (const FolderChangeWatch::Mark &mark : std::as_const(kept.marks))
        unchanged = unchanged && watch.unchanged(mark);
    const quint64 manifestChanges = g_manifestChanges.load();
    if (!unchanged || kept.manager != manager || kept.manifestChanges != manifestChanges) {
        kept.answers.clear();
        kept.manager = manager;
        kept.manifestChanges = manifestChanges;
        // Taken before the answers are worked out, so a change meanwhile drops them.
        kept.watched = watched;
        kept.marks.clear();
        // Marks are kept for both folders or for neither; with one missing, a change there would
        // go unnoticed, so each later call starts afresh.
        for (const QString &folder : watched) {
            const FolderChangeWatch::Mark mark = watch.markFolder(folder);
            if (!mark.isValid()) {
                kept.marks.clear();
                break;
            }
            kept.marks.append(mark);
        }
    }
    // The line break keeps pairs apart that would join to the same text, such as "a" with "bc" and
    // "ab" with "c".
    const QString key = modelKey + QLatin1Char('\n') + actionUUID;
    const auto found = kept.answers.constFind(key);
    if (found != kept.answers.constEnd())
        return *found;
    bool cacheable = true;
    const bool removed = removedNow(manager, modelKey, actionUUID, pluginsPath, cacheable);
    if (cacheable)
        kept.answers.insert(key, removed);
    return removed;
}
