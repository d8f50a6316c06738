// What the store, the account and the scene importer report: installs, imports and
// uninstalls reach the panes that show them.
#include "mainwindow/trevix.h"
#include "mainwindow/trevix_p.h"

#include "actionlist/kxactiontreewidget.h"
#include "appearance/kxiconlibrary.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"
#include "settings/kxsetting.h"
#include "storewindow/kxstore.h"
#include "store/kxstorecachehandler.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// folder + "/" + name, when name is one plain component and folder is inside root; else
// empty. The names come from a web page.
QString entryInside(const QString &root, const QString &folder, const QString &name)
{
    // With a separator or a dot name refused here, the joined path can't leave folder: "../x"
    // fails on its slash, ".." on its own test.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return QString();
    // Both sides are made absolute and cleaned, so a folder such as "/s/a/../../t" is compared as
    // "/t" and not by its leading "/s".
    const QString rootPath = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QString folderPath = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The root itself counts as a valid folder, hence the equality test beside the strict one.
    if (folderPath != rootPath && !SceneFolders::isStrictlyInside(folderPath, rootPath))
        return QString();
    const QString target = folderPath + QLatin1Char('/') + name;
    // For root "/s", folder "/s/a" and name "b" this gives "/s/a/b", with forward slashes; callers
    // that compare it with native paths must convert it.
    return SceneFolders::isStrictlyInside(target, rootPath) ? target : QString();
}

// An empty path from entryInside is the refusal: nothing is deleted, and the log line is the only
// sign of it.
void deleteInside(const QString &root, const QString &folder, const QString &name)
{
    const QString target = entryInside(root, folder, name);
    if (target.isEmpty()) {
        qWarning().noquote() << "Refused to delete" << folder + QLatin1Char('/') + name << "outside" << root;
        return;
    }
    Utilities::deleteFileOrFolder(target);
}

} // namespace

void Trevix::loadPlugin(const QString &name, const QString &folder)
{
    if (actionList())
        actionList()->requestShowInstalledPlugin(name, folder);
}

void Trevix::updatePlugin(const QString &name, const QString &folder)
{
    if (actionList())
        actionList()->requestUpdatePlugin(name, folder);
}

// Takes a new scene into the panes and makes it the changed scene through onProfileChanged, which
// comes after the scene bar has been given the scene. Panes that don't exist are skipped.
void Trevix::onImportProfile(const QString &, const ProfileInformation &scene)
{
    if (sceneBar())
        sceneBar()->onAddProfile(scene, true);
    if (KXSetting *setting = madeSettingWindow())
        setting->updateProfileEditWidgetDisplay(scene, false);
    onProfileChanged(scene, true);
    // An imported keyboard scene takes no new pages.
    if (KXDeviceDisplayWidget *view = canvas() ? canvas()->currentDeviceWidget() : nullptr)
        view->UpDateKeyBoardAddPageLabelControl();
}

// With importNow the scene takes the full way of onImportProfile. Otherwise it is only added to
// the scene bar and the settings window, with no onProfileChanged call.
void Trevix::onPluginProfileImported(const QString &deviceUUID, const ProfileInformation &scene, bool importNow)
{
    if (importNow) {
        onImportProfile(deviceUUID, scene);
        return;
    }
    // Model and serial number must both match: a scene for a second unit of the same model isn't
    // added to the bar that shows the first.
    if (deviceUUID != Utilities::getCurrentDevice() || scene.DeviceSerialNumber != Utilities::getCurrentSerialNumber())
        return;
    if (sceneBar())
        sceneBar()->onAddProfile(scene, false);
    if (KXSetting *setting = madeSettingWindow())
        setting->initEditProfileWidget(deviceUUID, scene.DeviceSerialNumber);
}

void Trevix::uninstallPlugin(const QString &name, const QString &folder)
{
    if (!actionList())
        return;
    // Looked up before the uninstall update below, which may take away the entry the title comes
    // from. It stays empty if no entry has this file name.
    QString title;
    for (const QJsonValue &entry : KXStoreCacheHandler::getDownloadedPluginsData(Utilities::getCurrentDevice())) {
        if (entry.toObject().value(QStringLiteral("fileName")).toString() == name) {
            title = entry.toObject().value(QStringLiteral("title")).toString();
            break;
        }
    }
    // The current device leaves the entry first, so the question below counts only others.
    onUninstallUpdateTrevixStoreDownloadedData(QStringLiteral("plugins"), name);
    // Another device that still has the plugin needs its folder, so then the plugin is only hidden
    // from the list.
    if (KXStoreCacheHandler::isDeletePluginDir(title, name))
        actionList()->requestUninstallPlugin(name, folder);
    else
        actionList()->requestHidePlugin(name, folder);
}

// Records the uninstall in the store cache and tells an open store window. An unknown kind or name
// isn't an early exit: the cache update still runs, with title and file names empty, and the
// message is left out.
void Trevix::onUninstallUpdateTrevixStoreDownloadedData(const QString &kind, const QString &name)
{
    const bool plugins = kind == QLatin1String("plugins");
    QJsonArray entries;
    // Plugins are read for the current device, other kinds with an empty device name. A kind
    // outside kinds() leaves the list empty.
    if (plugins || KXStoreCacheHandler::kinds().contains(kind))
        entries = KXStoreCacheHandler::getDownloadedData(kind, plugins ? Utilities::getCurrentDevice() : QString());
    QJsonObject found;
    // as_const keeps the loop from detaching the shared array. The first entry with this file name
    // wins.
    for (const QJsonValue &entry : std::as_const(entries)) {
        if (entry.toObject().value(QStringLiteral("fileName")).toString() == name) {
            found = entry.toObject();
            break;
        }
    }
    // Without a match found is an empty object, and its missing values read as empty strings.
    const QString title = found.value(QStringLiteral("title")).toString();
    KXStoreCacheHandler::updateStoreCacheData(kind, title, name, found.value(QStringLiteral("localFile")).toString(),
                                              found.value(QStringLiteral("serverFile")).toString(), QStringLiteral("uninstall"));
    // The page gets nothing but the title to find the entry by, so an entry without one sends no
    // message.
    if (storeWindow() && storeWindow()->isVisible() && !title.isEmpty())
        storeWindow()->sendMessage(QJsonObject{{QStringLiteral("trevixStoreModule"), kind},
                                               {QStringLiteral("trevixStoreEvent"), QStringLiteral("uninstall")},
                                               {QStringLiteral("payload"), QJsonObject{{QStringLiteral("title"), title}}}});
}

void Trevix::loadIconPack(const QString &name, const QString &folder)
{
    // The cast gives null both when no library exists and when the pointer holds another type; the
    // call is then dropped.
    if (auto *library = qobject_cast<KXIconLibrary *>(d->iconLibrary.data()))
        library->loadIconPack(name, folder, false);
}

void Trevix::updateIconPack(const QString &name, const QString &folder)
{
    if (auto *library = qobject_cast<KXIconLibrary *>(d->iconLibrary.data()))
        library->requestUpadteIconPack(name, folder);
}

void Trevix::uninstallIconPack(const QString &name, const QString &folder)
{
    // An open library removes the pack's section and deletes it; without one the folder goes
    // here. Either way only a pack folder directly in the installed icons folder.
    if (auto *library = qobject_cast<KXIconLibrary *>(d->iconLibrary.data())) {
        library->requestUninstallIconPack(name, folder);
        // The library has taken over the deletion; going on would delete the same folder a second
        // time.
        return;
    }
    // An empty path means that name and folder don't lead to an installed pack, and nothing is
    // deleted.
    const QString target = KXIconLibrary::installedPackPath(name, folder);
    if (target.isEmpty()) {
        qWarning().noquote() << "Refused to delete the icon pack" << folder + QLatin1Char('/') + name;
        return;
    }
    Utilities::deleteFileOrFolder(target);
}

void Trevix::uninstallScenes(const QString &folder, const QString &name)
{
    // A listed scene goes as every deleted scene goes, so the panes let go of it too.
    const QString root = Utilities::getTrevixProfilePath();
    // Native separators here and in the comparison below, so that "C:/s/a" and "C:\s\a" match on
    // Windows. A refused name stays empty, skips both searches and ends in deleteInside, which
    // logs the refusal.
    const QString target = QDir::toNativeSeparators(entryInside(root, folder, name));
    KXProfileManager *store = KXProfileManager::instance();
    // A copy of the lists: scene refers into it and stays valid even if removeProfile changes the
    // store's own lists.
    const QHash<QString, QList<ProfileInformation>> lists = store->getManifestProfileNameList();
    for (auto it = lists.constBegin(); !target.isEmpty() && it != lists.constEnd(); ++it) {
        for (const ProfileInformation &scene : it.value()) {
            if (QDir::toNativeSeparators(QDir::cleanPath(scene.folderPath)) == target) {
                store->removeProfile(scene);
                return;
            }
        }
    }
    // An unlisted main scene goes through the same deletion: whole or not at all, and told.
    if (!target.isEmpty() && name.endsWith(QLatin1String(".riDuzoziv"))
        && QDir::cleanPath(QFileInfo(target).absolutePath()) == QDir::cleanPath(QFileInfo(root).absoluteFilePath())) {
        // Reached by a scene folder directly under the root: with root "/s", "/s/A.riDuzoziv"
        // comes here, while "/s/x/A.riDuzoziv" goes to the plain deletion. No list names its
        // device, so the device fields keep their defaults.
        ProfileInformation scene;
        scene.folderName = name;
        scene.folderPath = target;
        scene.Name = Utilities::getManifestJsonData(target).value(QStringLiteral("Name")).toString();
        store->removeProfile(scene);
        return;
    }
    // What is left is neither a listed scene nor a main scene folder. The path is checked again
    // from the raw arguments, not taken from target.
    deleteInside(root, folder, name);
}
