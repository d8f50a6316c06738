// Installing plug-in and theme packages the user opens: the archive is copied beside the
// installed packages, unpacked into a temporary folder (ZipManager refuses entries that leave
// it), compared with what is installed and moved into place.
#include "actionlist/kxactiontreewidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "actionlist/actionlistroles.h"
#include "common/utilities.h"
#include "devicemodels/modelkeys.h"
#include "kxlibrary/zipmanager.h"
#include "pluginmanager/kxpluginmanager.h"

using namespace ActionListRoles;

namespace {

bool isPluginPackage(const QString &path)
{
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

// Copies `source` beside `target` first; the installed folder is given up only once the
// copy is complete, so a failed copy leaves the old package in place.
bool copyToStaging(const QString &source, const QString &staging)
{
    Utilities::deleteDir(staging);
    if (Utilities::copyDirectoryFiles(source, staging, true))
        return true;
    Utilities::deleteDir(staging);
    return false;
}

// Puts the staged copy where the installed package was; the temporary unpack folder goes
// either way.
bool moveStagedIntoPlace(const QString &staging, const QString &installed, const QString &unpackFolder)
{
    Utilities::deleteDir(installed);
    const bool moved = QDir().rename(staging, installed);
    if (!moved)
        qWarning() << "Package could not be moved into place from" << staging;
    Utilities::deleteDir(unpackFolder);
    return moved;
}

} // namespace

void KXActionTreeWidget::setImportCopier(ImportCopier copier)
{
    m_importCopier = std::move(copier);
}

bool KXActionTreeWidget::stageFolder(const QString &source, const QString &staging)
{
    if (m_importCopier)
        return m_importCopier(source, staging);
    return copyToStaging(source, staging);
}

ZipManager *KXActionTreeWidget::startUnpacking(const QString &filePath, const QString &target, const QString &unpackFolder,
                                               std::function<void(ZipManager *, QString, QString)> onFinish)
{
    QDir().mkpath(target);
    const QString archiveCopy = target + QLatin1Char('/') + QFileInfo(filePath).fileName() + QStringLiteral(".zip");
    if (!Utilities::copyFileToPath(filePath, archiveCopy, true))
        return nullptr;
    QPointer<ZipManager> unpacker = new ZipManager(ZipManager::SevenZipLibrary, this);
    unpacker->set7zipLibraryFilePath(sevenZipLibraryPath());
    connect(unpacker, &ZipManager::unPackageError, this, [unpacker](const QString &, const QString &reason, const QString &) {
        qWarning() << "Package not unpacked:" << reason;
        if (unpacker)
            unpacker->deleteLater();
    });
    connect(unpacker, &ZipManager::unPackageFinish, this,
            [unpacker, onFinish](const QString &folder, const QString &name) {
                if (!unpacker)
                    return;
                onFinish(unpacker, folder, name);
                unpacker->deleteLater();
            });
    unpacker->unPackage(archiveCopy, unpackFolder, "utf-8", QString(), true);
    return unpacker;
}

bool KXActionTreeWidget::importThirdPartyPlugins(const QString &filePath)
{
    if (filePath.isEmpty()) {
        qCritical() << "需要导入的插件文件路径为空";
        return false;
    }
    if (!QFileInfo(filePath).isFile() || !isPluginPackage(filePath))
        return false;
    const QString root = Utilities::getTrevixPluginsPath();
    const QString unpackFolder = root + QStringLiteral("/tmp/");
    return startUnpacking(filePath, root, unpackFolder, [this, root](ZipManager *, const QString &folder, const QString &) {
        installUnpackedPlugin(folder, root);
    });
}

void KXActionTreeWidget::installUnpackedPlugin(const QString &unpackFolder, const QString &root)
{
    const QStringList found = QDir(unpackFolder).entryList(QStringList{QStringLiteral("*.doVideva")}, QDir::Dirs | QDir::NoDotAndDotDot);
    if (found.size() != 1) {
        qWarning() << "插件目录数量异常:" << found.size();
        Utilities::deleteDir(unpackFolder);
        return;
    }
    const QString name = found.first();
    const QString packaged = QDir(unpackFolder).filePath(name);
    const QString installed = root + QLatin1Char('/') + name;
    const QString packagedVersion = Utilities::getManifestJsonData(packaged).value(QStringLiteral("Version")).toString();
    const QJsonObject installedManifest = Utilities::getManifestJsonData(installed);
    const QString installedVersion = installedManifest.value(QStringLiteral("Version")).toString();
    if (!installedManifest.isEmpty() && !Utilities::haveNewVersion(installedVersion, packagedVersion)) {
        qInfo() << "Plug-in" << name << "not installed: version" << packagedVersion << "is not newer than the installed"
                << installedVersion;
        Utilities::deleteDir(unpackFolder);
        return;
    }
    const QString staging = root + QStringLiteral("/.") + name + QStringLiteral(".staging");
    if (!stageFolder(packaged, staging)) {
        qWarning() << "Plug-in" << name << "could not be copied into place; the installed one stays";
        Utilities::deleteDir(unpackFolder);
        return;
    }
    if (!installedManifest.isEmpty())
        requestUninstallPlugin(name, root);
    if (!moveStagedIntoPlace(staging, installed, unpackFolder))
        return;
    const auto loaded = KXPluginManager::instance()->loadPlugin(installed);
    if (loaded.first.contains(name) && !loaded.second.isEmpty()
        && loadThirdPartyPluginActions(loaded.second, root, loaded.first, installedManifest.isEmpty())) {
        updatePluginsDisplay(Utilities::getCurrentDevice());
        emit sigInstallPlugin(name, root);
    }
}

bool KXActionTreeWidget::importThemePlugins(const QString &filePath, bool removeSource)
{
    if (filePath.isEmpty()) {
        qCritical() << "需要导入的插件文件路径为空";
        return false;
    }
    if (!QFileInfo(filePath).isFile() || !isThemePackage(filePath))
        return false;
    const QString root = themeFolder();
    const QString unpackFolder = root + QStringLiteral("/tmp/") + QFileInfo(filePath).fileName();
    return startUnpacking(filePath, root, unpackFolder,
                          [this, root, filePath, removeSource](ZipManager *, const QString &folder, const QString &name) {
                              installUnpackedTheme(folder, name, root);
                              // The opened file only: never the folder it lies in.
                              if (removeSource && QFileInfo(filePath).isFile())
                                  QFile::remove(filePath);
                          });
}

void KXActionTreeWidget::installUnpackedTheme(const QString &unpackFolder, const QString &themeName, const QString &root)
{
    if (!isSingleComponent(themeName)) {
        qWarning() << "Theme package refused: its name" << themeName << "is not a folder name";
        Utilities::deleteDir(unpackFolder);
        return;
    }
    // An archive with the theme folder on top, or with the theme's files on top.
    QString source = QDir(unpackFolder).filePath(themeName);
    if (!QFileInfo(source + QStringLiteral("/manifest.json")).isFile())
        source = unpackFolder;
    const QString installed = root + QLatin1Char('/') + themeName;
    const QString staging = root + QStringLiteral("/.") + themeName + QStringLiteral(".staging");
    if (!stageFolder(source, staging)) {
        qWarning() << "Theme" << themeName << "could not be copied into place; the installed one stays";
        Utilities::deleteDir(unpackFolder);
        return;
    }
    // Themes are removed here: the plug-in uninstall leaves theme names alone.
    for (int r = topLevelItemCount() - 1; r >= 0; --r) {
        QTreeWidgetItem *row = topLevelItem(r);
        if (row->data(0, ThemeDeviceRole).toString() == QLatin1String(ModelKeys::Tolvane)
            && row->data(0, PluginFolderRole).toString() == themeName)
            delete takeTopLevelItem(r);
    }
    if (!moveStagedIntoPlace(staging, installed, unpackFolder))
        return;
    const auto loaded = KXPluginManager::instance()->loadThemePlugin(installed);
    if (loaded.first.contains(themeName) && !loaded.second.isEmpty())
        loadThemePluginActions(loaded.second, root, loaded.first);
}
