#include "mainwindow/cardplugincleanup.h"

#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtDebug>

namespace {

bool isCardFamily(DeviceOriginType origin)
{
    return origin == DeviceOriginType::OriginTolvane || origin == DeviceOriginType::OriginJorsk;
}

bool isTestScene(const ProfileInformation &scene)
{
    return scene.sceneCategory == QLatin1String("TrevixProfileTest");
}

// One scene's snapshot entry; false (logged) when it cannot be taken.
bool snapshotScene(const ProfileInformation &scene, CardSceneSnapshots &snapshots)
{
    if (scene.folderPath.isEmpty()) {
        qWarning().noquote() << "Card-device scene path is empty; card plugin cleanup skipped";
        return false;
    }
    const QString manifestPath = QDir(scene.folderPath).filePath(QStringLiteral("manifest.json"));
    if (snapshots.contains(manifestPath))
        return true;
    const QJsonDocument cached = KXProfileManager::instance()->getProfileData(scene.folderName, scene.folderPath).manifest;
    if (!cached.isObject() || cached.object().isEmpty()) {
        qWarning().noquote() << "Card-device scene cache is missing; card plugin cleanup skipped:" << manifestPath;
        return false;
    }
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot open card-device scene; card plugin cleanup skipped:" << manifestPath
                             << file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.isEmpty()) {
        qWarning().noquote() << "Cannot read card-device scene; card plugin cleanup skipped:" << manifestPath
                             << file.errorString();
        return false;
    }
    file.close();
    snapshots.insert(manifestPath, CardSceneSnapshot{bytes, cached});
    return true;
}

bool hasCardPluginSuffix(const QString &folderName)
{
    const QString lower = folderName.toLower();
    return lower.endsWith(QLatin1String(".dovideva")) || lower.endsWith(QLatin1String(".polvekplugin"));
}

bool isCardAction(const QJsonValue &value)
{
    if (!value.isObject())
        return false;
    const QJsonObject action = value.toObject();
    if (action.value(QLatin1String("UUID")).toString().isEmpty())
        return false;
    const bool hasController = action.contains(QLatin1String("Controller"));
    const bool hasControllers = action.contains(QLatin1String("Controllers"));
    if (!hasController && !hasControllers)
        return false;
    if (hasController) {
        const QJsonValue controller = action.value(QLatin1String("Controller"));
        if (!controller.isString() || controller.toString() != QLatin1String("Card"))
            return false;
    }
    if (hasControllers) {
        const QJsonValue controllers = action.value(QLatin1String("Controllers"));
        if (!controllers.isArray() || controllers.toArray().isEmpty())
            return false;
        for (const QJsonValue &entry : controllers.toArray())
            if (!entry.isString() || entry.toString() != QLatin1String("Card"))
                return false;
    }
    return true;
}

} // namespace

bool captureCardSceneSnapshots(CardSceneSnapshots &snapshots)
{
    const QList<QStringList> registered = KXCoreConfiguration::getDisplayDeviceList();
    if (registered.size() < 2) {
        qWarning().noquote() << "Cannot read registered devices; card plugin cleanup skipped";
        return false;
    }
    const QStringList &names = registered.at(0);
    const QStringList &serialNumbers = registered.at(1);
    if (names.size() != serialNumbers.size()) {
        qWarning().noquote() << "Registered device information is incomplete; card plugin cleanup skipped";
        return false;
    }
    const QHash<QString, QList<ProfileInformation>> sceneTable = KXProfileManager::instance()->getManifestProfileNameList();
    QSet<QString> visited;
    for (int i = 0; i < names.size(); ++i) {
        const QString modelKey = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::extractName(names.at(i)));
        if (modelKey.isEmpty()) {
            qWarning().noquote() << "Cannot resolve a registered device; card plugin cleanup skipped:" << names.at(i);
            return false;
        }
        if (!isCardFamily(DeviceDatasheet::getOriginType(modelKey)))
            continue;
        const QString identity = modelKey + QChar(0x1F) + serialNumbers.at(i);
        if (visited.contains(identity))
            continue;
        visited.insert(identity);
        for (const ProfileInformation &scene : sceneTable.value(modelKey)) {
            if (scene.DeviceSerialNumber != serialNumbers.at(i) && !isTestScene(scene))
                continue;
            if (!snapshotScene(scene, snapshots))
                return false;
        }
    }
    return true;
}

void collectActionUuids(const QJsonValue &value, QSet<QString> &ids)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QString id = object.value(QLatin1String("UUID")).toString();
        if (!id.isEmpty())
            ids.insert(id);
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collectActionUuids(it.value(), ids);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectActionUuids(element, ids);
    }
}

ActionUuidScanResult collectCardSceneActionUuids(const CardSceneSnapshots &snapshots)
{
    ActionUuidScanResult result;
    for (auto it = snapshots.constBegin(); it != snapshots.constEnd(); ++it) {
        const QJsonDocument parsed = QJsonDocument::fromJson(it->fileContents);
        if (!parsed.isObject() || parsed.object().isEmpty()) {
            qWarning().noquote() << "Cannot inspect card-device scene; automatic plugin cleanup cancelled:" << it.key();
            result.complete = false;
            return result;
        }
        collectActionUuids(parsed.object(), result.actionIds);
        // A scene uses an action when its file or its unsaved state in memory does.
        if (it->cachedManifest != parsed) {
            if (it->cachedManifest.isObject())
                collectActionUuids(it->cachedManifest.object(), result.actionIds);
            else if (it->cachedManifest.isArray())
                collectActionUuids(it->cachedManifest.array(), result.actionIds);
        }
    }
    return result;
}

bool isCardOnlyPluginManifest(const QJsonObject &manifest, QSet<QString> *actionIds)
{
    const QJsonValue actions = manifest.value(QLatin1String("Actions"));
    if (!actions.isArray() || actions.toArray().isEmpty())
        return false;
    QSet<QString> ids;
    for (const QJsonValue &action : actions.toArray()) {
        if (!isCardAction(action))
            return false;
        ids.insert(action.toObject().value(QLatin1String("UUID")).toString());
    }
    if (actionIds)
        *actionIds = ids;
    return true;
}

CardPluginCleanupResult scanUnusedCardPlugins(const QString &pluginsFolder, const QJsonDocument &deletedScene,
                                              const CardSceneSnapshots &snapshots)
{
    CardPluginCleanupResult result;
    if (!deletedScene.isObject()) {
        result.complete = false;
        return result;
    }
    QSet<QString> deletedIds;
    collectActionUuids(deletedScene.object(), deletedIds);
    if (deletedIds.isEmpty())
        return result;

    QList<CardPluginCandidate> candidates;
    const QDir folder(pluginsFolder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (!hasCardPluginSuffix(name))
            continue;
        QFile file(folder.filePath(name + QStringLiteral("/manifest.json")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument manifest = QJsonDocument::fromJson(file.readAll());
        if (!manifest.isObject() || !manifest.object().value(QLatin1String("Actions")).isArray())
            continue;
        CardPluginCandidate candidate{name, pluginsFolder, {}};
        if (isCardOnlyPluginManifest(manifest.object(), &candidate.actionIds) && candidate.actionIds.intersects(deletedIds))
            candidates.append(candidate);
    }
    if (candidates.isEmpty())
        return result;

    const ActionUuidScanResult inUse = collectCardSceneActionUuids(snapshots);
    if (!inUse.complete) {
        result.complete = false;
        return result;
    }
    for (const CardPluginCandidate &candidate : candidates)
        if (!candidate.actionIds.intersects(inUse.actionIds))
            result.pluginsToRemove.append(candidate);
    return result;
}
