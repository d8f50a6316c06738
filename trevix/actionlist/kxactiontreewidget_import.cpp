// Installing plug-in and theme packages the user opens: the archive is copied beside the
// installed packages, unpacked into a temporary folder (ZipManager refuses entries that leave
// it), compared with what is installed and moved into place. Plug-in folders skip the
// unpacking and are staged and moved into place the same way.
#include "actionlist/kxactiontreewidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include "actionlist/actionlistroles.h"
#include "common/languageutilities.h"
#include "common/packagestaging.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "kxlibrary/zipmanager.h"
#include "pluginmanager/kxpluginmanager.h"

using namespace ActionListRoles;

namespace {

bool isPluginPackage(const QString &path)
{
    // The settings window's zipped plug-in folders carry the plug-in's own name before ".zip".
    if (path.endsWith(QLatin1String(".doVideva.zip")))
        return true;
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("dovideva"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("polvekplugin"), Qt::CaseInsensitive) == 0
           || suffix == QLatin1String("gravosdeckPlugin");
}

bool isThemePackage(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("kxtheme"), Qt::CaseInsensitive) == 0;
}

bool isSingleComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString sevenZipLibraryPath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/../Frameworks/7z.so"));
}

QString themeFolder()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/Theme"));
}

// An import's unpack folder, and "tmp" above it once that is empty.
void removeUnpackFolder(const QString &unpackFolder)
{
    Utilities::deleteDir(unpackFolder);
    QString folder = QFileInfo(QDir::cleanPath(unpackFolder)).absolutePath();
    // A theme's folder lies one level deeper (tmp/<job>/<file name>).
    for (int level = 0; level < 2 && QFileInfo(folder).fileName() != QLatin1String("tmp"); ++level) {
        QDir().rmdir(folder);
        folder = QFileInfo(folder).absolutePath();
    }
    if (QFileInfo(folder).fileName() == QLatin1String("tmp"))
        QDir().rmdir(folder);
}

// Puts the staged copy where the installed package was; the temporary unpack folder goes
// either way.
bool moveStagedIntoPlace(const QString &staging, const QString &installed, const QString &unpackFolder)
{
    const bool moved = PackageStaging::swapIn(staging, installed);
    if (!unpackFolder.isEmpty())
        removeUnpackFolder(unpackFolder);
    return moved;
}

void report(const PackageImportDone &done, PackageImportResult::Outcome outcome, const QString &name, const QString &root,
            const QString &reason = QString())
{
    if (!reason.isEmpty())
        qWarning().noquote() << "Plug-in" << name << "not installed:" << reason;
    if (done)
        done(PackageImportResult{outcome, name, root, reason});
}

void reportTheme(const PackageImportDone &done, PackageImportResult::Outcome outcome, const QString &name,
                 const QString &root, const QString &reason = QString())
{
    if (!reason.isEmpty())
        qWarning().noquote() << "Theme" << name << "not installed:" << reason;
    if (done)
        done(PackageImportResult{outcome, name, root, reason});
}

// Each import unpacks into a folder of its own below "tmp", so two imports never see each
// other's files; "tmp" itself goes once it is empty.
QString newUnpackFolder(const QString &target)
{
    return target + QStringLiteral("/tmp/") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/');
}

} // namespace

void KXActionTreeWidget::setImportCopier(ImportCopier copier)
{
    m_importCopier = std::move(copier);
}

bool KXActionTreeWidget::stageFolder(const QString &source, const QString &staging)
{
    return PackageStaging::stage(source, staging, m_importCopier);
}

ZipManager *KXActionTreeWidget::startUnpacking(const QString &filePath, const QString &target, const QString &unpackFolder,
                                               std::function<void(ZipManager *, QString, QString)> onFinish,
                                               std::function<void(QString)> onError)
{
    QDir().mkpath(target);
    const QString archiveCopy = target + QLatin1Char('/') + QFileInfo(filePath).fileName() + QStringLiteral(".zip");
    QPointer<ZipManager> unpacker = new ZipManager(ZipManager::SevenZipLibrary, this);
    unpacker->set7zipLibraryFilePath(sevenZipLibraryPath());
    // A package is keys, pages and scripts: it gets the limits of every package from outside.
    unpacker->setLimits(ZipManager::packageLimits());
    connect(unpacker, &ZipManager::unPackageError, this,
            [unpacker, archiveCopy, unpackFolder, onError](const QString &, const QString &reason, const QString &detail) {
                qWarning() << "Package not unpacked:" << reason << detail;
                // A refused package leaves nothing behind: neither its copy nor what was unpacked.
                QFile::remove(archiveCopy);
                removeUnpackFolder(unpackFolder);
                if (unpacker)
                    unpacker->deleteLater();
                if (onError)
                    onError(LanguageUtilities::text("PackageNotUnpacked", QStringLiteral("not unpacked: %1 %2")).arg(reason, detail).trimmed());
            });
    connect(unpacker, &ZipManager::unPackageFinish, this,
            [unpacker, archiveCopy, onFinish](const QString &folder, const QString &name) {
                // The copy was only there to be unpacked: it never stays among the packages.
                QFile::remove(archiveCopy);
                if (!unpacker)
                    return;
                onFinish(unpacker, folder, name);
                unpacker->deleteLater();
            });
    // Checked where it lies before it is copied beside the installed packages, on the worker.
    unpacker->unPackageThroughCopy(filePath, archiveCopy, unpackFolder, "utf-8", QString());
    return unpacker;
}

bool KXActionTreeWidget::importThirdPartyPlugins(const QString &filePath, PackageImportDone done, ReplaceRule rule)
{
    if (filePath.isEmpty()) {
        qCritical() << "The path of the plug-in to import is empty";
        return false;
    }
    if (!QFileInfo(filePath).isFile() || !isPluginPackage(filePath))
        return false;
    const QString root = Utilities::getTrevixPluginsPath();
    const QString unpackFolder = newUnpackFolder(root);
    const QString archiveName = QFileInfo(filePath).completeBaseName();
    // The agreement covers the plug-in the archive is named after, not another one it holds.
    const QString agreedName = rule == ReplaceRule::AnyVersion ? archiveName : QString();
    return startUnpacking(
        filePath, root, unpackFolder,
        [this, root, agreedName, archiveName, done](ZipManager *, const QString &folder, const QString &) {
            installUnpackedPlugin(folder, root, archiveName, agreedName, done);
        },
        [done, archiveName, root](const QString &reason) {
            report(done, PackageImportResult::Failed, archiveName, root, reason);
        });
}

bool KXActionTreeWidget::importThirdPartyPluginFolder(const QString &folderPath, PackageImportDone done)
{
    const QString source = QDir::cleanPath(folderPath);
    const QString name = QFileInfo(source).fileName();
    if (folderPath.isEmpty() || !hasPluginSuffix(name) || !QFileInfo(source).isDir())
        return false;
    const QString root = Utilities::getTrevixPluginsPath();
    const QString installed = root + QLatin1Char('/') + name;
    // The installed folder itself (or a folder inside it) would be removed by its own import.
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    const QString canonicalInstalled = QFileInfo(installed).canonicalFilePath();
    if (!canonicalInstalled.isEmpty()
        && (canonicalSource == canonicalInstalled || canonicalSource.startsWith(canonicalInstalled + QLatin1Char('/')))) {
        report(done, PackageImportResult::Failed, name, root, LanguageUtilities::text("PluginImportIsInstalledFolder", QStringLiteral("it is the installed folder itself")));
        return true;
    }
    if (Utilities::getManifestJsonData(source).isEmpty()) {
        report(done, PackageImportResult::Failed, name, root, LanguageUtilities::text("PluginImportNoManifest", QStringLiteral("its folder holds no readable manifest.json")));
        return true;
    }
    QDir().mkpath(root);
    installPluginFolder(source, name, root, Utilities::getManifestJsonData(installed), done);
    return true;
}

void KXActionTreeWidget::installUnpackedPlugin(const QString &unpackFolder, const QString &root,
                                               const QString &archiveName, const QString &agreedName,
                                               const PackageImportDone &done)
{
    const QStringList found = QDir(unpackFolder).entryList(QStringList{QStringLiteral("*.doVideva")}, QDir::Dirs | QDir::NoDotAndDotDot);
    if (found.size() != 1) {
        // The rule, and what the archive holds in its place, so its maker knows what to mend.
        const QStringList folders = QDir(unpackFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QString holds = found.isEmpty() ? LanguageUtilities::text("PluginArchiveHoldsNone", QStringLiteral("none"))
                                        : QStringLiteral("%1").arg(found.size());
        if (!folders.isEmpty())
            holds += LanguageUtilities::text("PluginArchiveItsFolders", QStringLiteral(" (its folders: \"%1\")"))
                         .arg(folders.join(QStringLiteral("\", \"")));
        removeUnpackFolder(unpackFolder);
        report(done, PackageImportResult::Failed, archiveName, root,
               LanguageUtilities::text("PluginArchiveNeedsOneFolder",
                                       QStringLiteral("a plug-in archive must hold exactly one folder whose name ends in "
                                                      "\".doVideva\", and this one holds %1"))
                   .arg(holds));
        return;
    }
    const QString name = found.first();
    const QString packaged = QDir(unpackFolder).filePath(name);
    const QString installed = root + QLatin1Char('/') + name;
    const QJsonObject packagedManifest = Utilities::getManifestJsonData(packaged);
    const QString packagedVersion = packagedManifest.value(QStringLiteral("Version")).toString();
    const QJsonObject installedManifest = Utilities::getManifestJsonData(installed);
    const QString installedVersion = installedManifest.value(QStringLiteral("Version")).toString();
    if (packagedManifest.isEmpty()) {
        removeUnpackFolder(unpackFolder);
        report(done, PackageImportResult::Failed, name, root, LanguageUtilities::text("PluginImportNoManifest", QStringLiteral("its folder holds no readable manifest.json")));
        return;
    }
    if (!installedManifest.isEmpty() && name != agreedName
        && !Utilities::haveNewVersion(installedVersion, packagedVersion)) {
        qInfo() << "Plug-in" << name << "not installed: version" << packagedVersion << "is not newer than the installed"
                << installedVersion;
        removeUnpackFolder(unpackFolder);
        if (done)
            done(PackageImportResult{PackageImportResult::NotNewer, name, root, QString()});
        return;
    }
    installPluginFolder(packaged, name, root, installedManifest, done);
    removeUnpackFolder(unpackFolder);
}

void KXActionTreeWidget::installPluginFolder(const QString &source, const QString &name, const QString &root,
                                             const QJsonObject &installedManifest, const PackageImportDone &done)
{
    const QString installed = root + QLatin1Char('/') + name;
    const QString staging = PackageStaging::stagingFolder(root, name);
    if (!stageFolder(source, staging)) {
        report(done, PackageImportResult::Failed, name, root,
               LanguageUtilities::text("PackageImportNotCopied", QStringLiteral("it could not be copied into place; the installed one stays")));
        return;
    }
    // The installed folder goes aside first, so the plug-in's removal below (its process
    // stopped, its rows gone) never deletes the only copy of it.
    QString aside;
    if (!PackageStaging::moveAside(installed, &aside)) {
        Utilities::deleteDir(staging);
        report(done, PackageImportResult::Failed, name, root, LanguageUtilities::text("PackageImportNotMovedAside", QStringLiteral("the installed one could not be moved aside")));
        return;
    }
    if (!installedManifest.isEmpty())
        requestUninstallPlugin(name, root);
    if (!PackageStaging::putInPlace(staging, installed, aside)) {
        // The old plug-in is back on disk: it runs again.
        if (!installedManifest.isEmpty() && QFileInfo::exists(installed))
            loadPlugin(name, root, false);
        report(done, PackageImportResult::Failed, name, root, LanguageUtilities::text("PackageImportNotMovedIntoPlace", QStringLiteral("it could not be moved into place")));
        return;
    }
    if (done) {
        PackageImportResult result{PackageImportResult::Installed, name, root, QString()};
        result.replaced = !installedManifest.isEmpty();
        done(result);
        return;
    }
    startInstalledPlugin(name, root, installedManifest.isEmpty());
}

bool KXActionTreeWidget::startInstalledPlugin(const QString &name, const QString &root, bool newlyInstalled)
{
    const auto loaded = KXPluginManager::instance()->loadPlugin(root + QLatin1Char('/') + name);
    if (!loaded.first.contains(name) || loaded.second.isEmpty())
        return false;
    // A plug-in without an action to list still runs.
    if (loadThirdPartyPluginActions(loaded.second, root, loaded.first, newlyInstalled)) {
        updatePluginsDisplay(Utilities::getCurrentDevice());
        emit sigInstallPlugin(name, root);
    }
    return true;
}

bool KXActionTreeWidget::importThemePlugins(const QString &filePath, bool removeSource, PackageImportDone done)
{
    if (filePath.isEmpty()) {
        qCritical() << "The path of the plug-in to import is empty";
        return false;
    }
    if (!QFileInfo(filePath).isFile() || !isThemePackage(filePath))
        return false;
    const QString root = themeFolder();
    const QString unpackFolder = newUnpackFolder(root) + QFileInfo(filePath).fileName();
    const QString archiveName = QFileInfo(filePath).completeBaseName();
    return startUnpacking(
        filePath, root, unpackFolder,
        [this, root, filePath, removeSource, done](ZipManager *, const QString &folder, const QString &name) {
            installUnpackedTheme(folder, name, root, done);
            // The opened file only: never the folder it lies in.
            if (removeSource && QFileInfo(filePath).isFile())
                QFile::remove(filePath);
        },
        [done, archiveName, root](const QString &reason) { reportTheme(done, PackageImportResult::Failed, archiveName, root, reason); });
}

void KXActionTreeWidget::installUnpackedTheme(const QString &unpackFolder, const QString &themeName, const QString &root,
                                              const PackageImportDone &done)
{
    if (!isSingleComponent(themeName)) {
        removeUnpackFolder(unpackFolder);
        reportTheme(done, PackageImportResult::Failed, themeName, root,
                    LanguageUtilities::text("ThemeArchiveNoSingleFolder", QStringLiteral("the archive holds no single theme folder")));
        return;
    }
    // An archive with the theme folder on top, or with the theme's files on top.
    QString source = QDir(unpackFolder).filePath(themeName);
    if (!QFileInfo(source + QStringLiteral("/manifest.json")).isFile())
        source = unpackFolder;
    // A theme without a manifest would replace the installed one and then not load.
    if (Utilities::getManifestJsonData(source).isEmpty()) {
        removeUnpackFolder(unpackFolder);
        reportTheme(done, PackageImportResult::Failed, themeName, root, LanguageUtilities::text("ThemeImportNoManifest", QStringLiteral("it holds no readable manifest.json")));
        return;
    }
    const QString installed = root + QLatin1Char('/') + themeName;
    const QString staging = PackageStaging::stagingFolder(root, themeName);
    if (!stageFolder(source, staging)) {
        removeUnpackFolder(unpackFolder);
        reportTheme(done, PackageImportResult::Failed, themeName, root,
                    LanguageUtilities::text("PackageImportNotCopied", QStringLiteral("it could not be copied into place; the installed one stays")));
        return;
    }
    // Themes are removed here: the plug-in uninstall leaves theme names alone.
    for (int r = topLevelItemCount() - 1; r >= 0; --r) {
        QTreeWidgetItem *row = topLevelItem(r);
        if (DeviceModelRecords::of(row->data(0, ThemeDeviceRole).toString()).hasCardStrip()
            && row->data(0, PluginFolderRole).toString() == themeName)
            delete takeTopLevelItem(r);
    }
    if (!moveStagedIntoPlace(staging, installed, unpackFolder)) {
        reportTheme(done, PackageImportResult::Failed, themeName, root, LanguageUtilities::text("PackageImportNotMovedIntoPlace", QStringLiteral("it could not be moved into place")));
        return;
    }
    const auto loaded = KXPluginManager::instance()->loadThemePlugin(installed);
    if (!loaded.first.contains(themeName) || loaded.second.isEmpty()) {
        reportTheme(done, PackageImportResult::Failed, themeName, root, LanguageUtilities::text("ThemeImportDoesNotLoad", QStringLiteral("it was put in place but does not load")));
        return;
    }
    loadThemePluginActions(loaded.second, root, loaded.first);
    reportTheme(done, PackageImportResult::Installed, themeName, root);
}
