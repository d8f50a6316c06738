#include "keys/keyactionarchive.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include "common/utilities.h"
#include "model/utilities_actions.h"
#include "keys/actionsecrets.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

namespace {

bool isBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QJsonObject itemWithoutSecrets(QJsonObject item)
{
    const QString uuid = item.value(QStringLiteral("UUID")).toString();
    item.insert(QStringLiteral("Settings"),
                ActionSecrets::withoutSecrets(uuid, item.value(QStringLiteral("Settings")).toObject()));
    if (item.value(QStringLiteral("Actions")).isArray()) {
        QJsonArray items;
        for (const QJsonValue &value : item.value(QStringLiteral("Actions")).toArray())
            items.append(value.isObject() ? QJsonValue(itemWithoutSecrets(value.toObject())) : value);
        item.insert(QStringLiteral("Actions"), items);
    }
    return item;
}

// A copied sub-scene keeps no secret either: its manifest loses the password texts, and
// the backup copies and save temporaries beside it (which hold them too) are not taken.
void stripSceneCopy(const QString &folder)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = QFileInfo(path).fileName();
        if (name.startsWith(QLatin1String("manifest.json")) && name != QLatin1String("manifest.json")) {
            QFile::remove(path);
            continue;
        }
        if (name != QLatin1String("manifest.json"))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QJsonObject actions = root.value(QStringLiteral("Actions")).toObject();
        for (auto it = actions.begin(); it != actions.end(); ++it)
            if (it->isObject())
                *it = itemWithoutSecrets(it->toObject());
        root.insert(QStringLiteral("Actions"), actions);
        KXProfileManager::saveJsonSafely(path, root);
    }
}

} // namespace

QString KeyActionArchive::archiveFileName(const QString &actionName, const QDateTime &when)
{
    QString name = actionName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    return name + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".KXAction");
}

QJsonObject KeyActionArchive::recordWithoutSecrets(const ActionData &action)
{
    return itemWithoutSecrets(Utilities::getActionDataObject(action));
}

KeyActionArchive::Result KeyActionArchive::build(const Source &source, const QString &workFolder, const QDateTime &when,
                                                 int waitMs)
{
    Result result;
    const QJsonObject record = recordWithoutSecrets(source.action);
    QStringList imageNames;
    for (const QJsonValue &state : source.action.States)
        imageNames << state.toObject().value(QStringLiteral("Image")).toString();

    const QString staging = QDir::toNativeSeparators(workFolder + QStringLiteral("/KXAction"));
    if (workFolder.isEmpty() || !QDir().mkpath(staging)) {
        qCritical().noquote() << QString::fromUtf8("Cannot create the temporary folder:") << staging;
        return result;
    }
    if (!KXProfileManager::saveJsonSafely(staging + QStringLiteral("/manifest.json"), record))
        return result;
    const QString images = QDir::toNativeSeparators(staging + QStringLiteral("/Images"));
    if (!QDir().mkpath(images)) {
        qCritical().noquote() << QString::fromUtf8("Cannot create the images folder:") << images;
        return result;
    }
    const QString sceneImages = QDir::toNativeSeparators(source.sceneFolder + QStringLiteral("/Images"));
    for (const QString &name : std::as_const(imageNames)) {
        // Names come from the scene: only a file of the scene's own Images folder is taken.
        if (!isBareName(name) || source.sceneFolder.isEmpty())
            continue;
        const QString file = sceneImages + QLatin1Char('/') + name;
        if (!QFileInfo(file).isFile() || !Utilities::isPathInside(sceneImages, file))
            continue;
        Utilities::copyFileToPath(file, images + QLatin1Char('/') + name, true);
    }
    if (source.action.UUID == QLatin1String(SceneFolders::openChildActionUuid)) {
        const QString profiles = QDir::toNativeSeparators(staging + QStringLiteral("/profiles"));
        if (!QDir().mkpath(profiles)) {
            qCritical().noquote() << profiles;
            return result;
        }
        const QString folderName = source.action.Settings.value(QStringLiteral("ProfileUUID")).toString();
        const QString subScene = SceneFolders::subSceneFolder(source.mainSceneFolder, folderName);
        if (!subScene.isEmpty() && QFileInfo(subScene).isDir()) {
            const QString copy = profiles + QLatin1Char('/') + folderName;
            Utilities::copyDirectoryFiles(subScene, copy, true);
            stripSceneCopy(copy);
        }
    }
    result.staged = true;

    const QString archive = QDir::toNativeSeparators(workFolder + QLatin1Char('/') + archiveFileName(source.action.Name, when));
    KXProfileManager *store = KXProfileManager::instance();
    // The export packs on a worker and reports once; the drag offers the file only after it
    // exists, so a drop onto the desktop never gets a name without a file.
    QEventLoop loop;
    bool finished = false;
    bool packed = false;
    const QMetaObject::Connection connection = QObject::connect(
        store, &KXProfileManager::sigExportFinished, &loop, [&](const QString &target, bool ok, const QString &) {
            if (target != archive)
                return;
            finished = true;
            packed = ok;
            loop.quit();
        });
    if (store->exportProfile(staging, archive)) {
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QObject::disconnect(connection);
    if (finished && packed && QFileInfo(archive).isFile())
        result.archivePath = archive;
    else
        qWarning().noquote() << "The key's action archive was not packed:" << archive;
    return result;
}
