// The runtime environment check of each start: requested data resets, the data folders,
// a valid current device, the tables of DataCache.db and the edition's default plug-ins.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "common/datacachedatabase.h"
#include "common/owneronlyfiles.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"
#include "store/kxstorecachehandler.h"

#include <QDir>
#include <QtConcurrent>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QtDebug>

namespace {

const char *const kLockedFilesMessage = "数据文件夹中存在被占用的文件，无法完全删除！";

const QSet<QString> &defaultPluginEditions()
{
    static const QSet<QString> editions = {
        "PELTRIN_TM_GRID", "VONTREL", "VONTREL_ru", "VONTREL_zh_CN", "MarrowenHub", "Vosterra", "Keldrun", "Scorvane",
        "IBRECDeck", "CORVASH", "Bexlin", "VOSKAR", "TULKARO", "Quenby", "QuenbyQOVW", "KAVESTO", "EDRUV", "Lochvale",
        "TROSKEL", "GRAVOS_DECK", "VENTIK-ONE", "OrvoRavlinTC", "Frasket", "QUEMO", "ESCARO", "Kobbel", "Droskavel",
        "Felvaro", "BARSKO", "Tandrell_Gryndel", "Vindret", "Karvash", "Zandro", "TREVIX_Treggo", "TREVIX_Galdric",
        "TOLKEV", "Parnox", "Norrvik_JEMSK", "TrevixSor-vand", "TrevixVollek", "Ondavis", "Kilvaro", "QARNDovrin",
        "PELSKO", "Hestrand-Heddro", "Hestrand-Hathermo", "Hestrand-Quorvel", "pelbrix", "trevixRavlin", "sovane"};
    return editions;
}

const QStringList kDataFolders = {"audio", "config", "data", "icons", "images", "logs",
                                  "plugins", "profiles", "ondrel", "storecache", "update"};

void createTable(DataCacheDatabase &db, const QString &table, const QString &column)
{
    if (!db.isOpen())
        return;
    QSqlQuery query(db.database());
    query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 TEXT)")
                   .arg(DataCacheDatabase::quoteIdentifier(table), DataCacheDatabase::quoteIdentifier(column)));
}

} // namespace

void Trevix::checkRuntimeEnvironment()
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const int language = Utilities::getLanguage(edition);
    QString device = Utilities::getCurrentDevice();
    const QString serialNumber = Utilities::getCurrentSerialNumber();
    const bool resetAll = Utilities::isResetData();
    const QString dataRoot = Utilities::getAppDataLocation();

    if (resetAll) {
        // The settings file goes with the data: what is still pending goes to it first, so the
        // store reads the file's absence afterwards instead of keeping those changes.
        Utilities::flushSettings();
        if (!Utilities::deleteFolderContentsExcept(dataRoot, {QStringLiteral("defaultData")}))
            qCritical().noquote() << kLockedFilesMessage;
        KXProfileManager::instance()->noteScenesRemovedByProgram({Utilities::getTrevixProfilePath()});
        qInfo().noquote() << "All data has been reset";
    }

    if (Utilities::isResetCurrentData()) {
        // The list is a setting: only scene folders directly inside the data folder's
        // "profiles" that still hold a manifest are ever deleted.
        const QString scenesRoot = QDir(dataRoot + QStringLiteral("/profiles")).absolutePath();
        QStringList removed;
        for (const QString &path : Utilities::getResetCurrentDataPluginName()) {
            const QFileInfo scene(path);
            if (!Utilities::isPathStrictlyInside(dataRoot, path) || QDir(scene.absolutePath()).absolutePath() != scenesRoot
                || !scene.isDir() || !QFileInfo::exists(scene.absoluteFilePath() + QStringLiteral("/manifest.json"))) {
                qWarning().noquote() << "Reset skips a path outside the data folder:" << path;
                continue;
            }
            if (Utilities::deleteFileOrFolder(path))
                removed.append(path);
            else
                qCritical().noquote() << kLockedFilesMessage;
        }
        KXProfileManager::instance()->noteScenesRemovedByProgram(removed);
        qInfo().noquote() << "The current device's data has been reset";
    }

    for (const QString &folder : kDataFolders) {
        const QString path = QDir::toNativeSeparators(dataRoot + QLatin1Char('/') + folder);
        if (!QDir(path).exists())
            QDir().mkpath(path);
    }
    // Folders and files of earlier versions were readable by everyone: the data folder and
    // what lies directly in it, and all of what holds scenes, settings and caches (the big
    // trees, plug-ins and downloads, are closed by their folder).
    // The walk through every scene's files takes long with many scenes: it runs on a worker
    // once the window is shown (new files are owner-only already, by the file mask).
    const int tightened = OwnerOnlyFiles::tighten(dataRoot, 1);
    if (tightened > 0)
        qInfo().noquote() << "Made" << tightened << "data folders and files owner-only in" << dataRoot;
    afterFirstShow([this, dataRoot] {
        d->dataTightening = QtConcurrent::run([dataRoot] {
            int count = 0;
            for (const char *folder : {"config", "profiles", "data"})
                count += OwnerOnlyFiles::tighten(dataRoot + QLatin1Char('/') + QLatin1String(folder));
            if (count > 0)
                qInfo().noquote() << "Made" << count << "data folders and files owner-only in" << dataRoot;
        });
    });

    if (device.isEmpty() || device == QLatin1String("UnknownDevice")
        || !KXCoreConfiguration::isSupportThisDevice(KXCoreConfiguration::getDeviceInfoName(device))) {
        device = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
        Utilities::saveCurrentDevice(device);
    }
    if (resetAll) {
        Utilities::saveLanguage(language);
        Utilities::saveCurrentDevice(device);
        Utilities::saveCurrentSerialNumber(serialNumber);
    }

    {
        DataCacheDatabase db; // one connection for both tables
        createTable(db, edition, QStringLiteral("Device"));
        createTable(db, device == edition ? device + QStringLiteral("Device") : device, QStringLiteral("Profile"));
    }

    const bool versionDifferent = Utilities::softwareVersionDifferent(3);
    Utilities::setSoftwareVersionRecord();
    const bool copied = Utilities::isCopyDefaultProfile();
    const QString defaultData = Utilities::installedDataPath(QStringLiteral("defaultData"));
    const QString defaultPlugins = defaultData + QStringLiteral("/defaultPlugins");
    if ((!copied || versionDifferent) && defaultPluginEditions().contains(edition) && QDir(defaultPlugins).exists()) {
        if (Utilities::copyDirectoryFiles(defaultPlugins, Utilities::getTrevixPluginsPath(), true))
            qInfo().noquote() << "Default plug-in data set" << "isCopyDefaultProfile " << (copied ? "true" : "false")
                              << "isVersionDifferent " << (versionDifferent ? "true" : "false");
        else
            qWarning().noquote() << "Cannot set the default plug-in data";
        // The devices each default plug-in is enabled for join the download cache, copied or not.
        const QString cache = defaultData + QStringLiteral("/defaultPluginsCache.json");
        if (QFileInfo::exists(cache) && !KXStoreCacheHandler::mergeStoreCacheData(cache))
            qWarning().noquote() << "The default plug-ins' devices could not be merged into the download cache:" << cache;
    }
}
