// Plug-in management from the list: the right-click menu, the uninstall confirmation, the
// removal of a plug-in's rows and folder, and showing or hiding a plug-in for the device.
#include "actionlist/kxactiontreewidget.h"

#include "common/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWidgetAction>

#include "actionlist/actionlistroles.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginmanager.h"
#include "store/kxstorecachehandler.h"

using namespace ActionListRoles;

namespace {

// Takes a plug-in from a right-click to its removal, and switches its rows for the current device.
// The menu leads to the confirmation, which clears the stored NEW marks and then only emits
// sigClickUninstallPlugin; the removal itself sits in the two requestUninstall methods. Both check
// folder name and root before touching anything, drop the rows through removePluginFromList and
// announce the result by signals. Showing and hiding work on device lists instead: these are
// copied from the store cache into the rows before the display is updated. Rows are matched by
// folder name together with the cleaned root path.
const char *const kMenuStyle =
    "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::spearator { height: 2px; } QMenu::item { color: "
    "rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; }QMenu::item:selected { "
    "background-color: rgb(0, 120, 255); }QMenu::item QLabel { color: rgb(120, 120, 120); background-color: rgb(71, 71, "
    "71); padding: 6px 6px 6px 3px; }";

// Brings two spellings of a path to one form so that they can be compared as text: "/a/b/../c/"
// and "/a/c" both give "/a/c". It works on the string alone and does not resolve symbolic links,
// unlike the canonical paths in isRemovablePluginFolder.
QString nativeClean(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

} // namespace

// The comparison is case-sensitive and looks at the end only: "x.doVideva" passes,
// "x.doVideva.bak" does not. isInstalledPluginKey in the state code tests the same two endings, so
// a new ending has to be added in both places.
bool KXActionTreeWidget::hasPluginSuffix(const QString &folderName)
{
    return folderName.endsWith(QLatin1String(".doVideva")) || folderName.endsWith(QLatin1String(".polvekPlugin"));
}

bool KXActionTreeWidget::isRemovablePluginFolder(const QString &folderName, const QString &pluginsRoot)
{
    // The name and root come from rows and the store page: one path component inside the
    // installed plug-ins folder, nothing that could reach another folder.
    if (!hasPluginSuffix(folderName) || folderName.contains(QLatin1Char('/')) || folderName.contains(QLatin1Char('\\'))
        || folderName == QLatin1String("..") || folderName.startsWith(QLatin1String("..")))
        return false;
    // canonicalFilePath resolves links and returns an empty string for a path that does not exist.
    // The test for an empty result below is therefore needed: without it, two missing folders
    // would compare as equal and the check would pass.
    const QString installed = QFileInfo(Utilities::getTrevixPluginsPath()).canonicalFilePath();
    const QString root = QFileInfo(pluginsRoot).canonicalFilePath();
    return !installed.isEmpty() && root == installed;
}

// An empty callback brings the message box back, since displayConfirmationUninstallPluginWindow
// tests the member before calling it.
void KXActionTreeWidget::setUninstallConfirmation(UninstallConfirmation confirmation)
{
    m_uninstallConfirmation = std::move(confirmation);
}

// Returns a menu that the caller must delete, or null when the row offers nothing to uninstall: no
// row, an empty group, a private plug-in, or one of two plug-ins that stay fixed in the QUEMO
// edition.
QMenu *KXActionTreeWidget::buildRightClickMenu(QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    // A group row stands for its first child, so a right-click on the group offers the plug-in
    // that owns that child.
    if (item->data(0, IsGroupRole).toBool()) {
        if (item->childCount() == 0)
            return nullptr;
        item = item->child(0);
    }
    // Folder name and root are taken from the row's own roles after the manifest has been read,
    // because the uninstall methods later compare against exactly these two values.
    PluginData record(item->data(0, PluginManifestRole).toJsonObject());
    record.FolderName = item->data(0, PluginFolderRole).toString();
    record.FolderPath = item->data(0, PluginRootRole).toString();
    if (record.PrivateAPI)
        return nullptr;
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO")
        && (record.FolderName == QLatin1String("com.belmora.trevix.switchAudio.doVideva")
            || record.FolderName == QLatin1String("com.belmora.trevix.discord.doVideva")))
        return nullptr;

    auto *menu = new QMenu;
    menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    const QString languageFile =
        Utilities::getTranslatedFilePath(KXCoreConfiguration::getSoftwareUUID(), record.FolderPath, record.FolderName);
    // The translated name wins; the manifest name is the fallback when the language file has none.
    QString name = Utilities::getPluginOrLocalizationTranslatedText(languageFile, QStringLiteral("Name"));
    if (name.isEmpty())
        name = record.Name;
    // The title is a label inside a disabled action, so it shows name and version but cannot be
    // chosen. The action takes ownership of the label and the menu owns the action, so deleting
    // the menu frees all three.
    auto *title = new QWidgetAction(menu);
    title->setDefaultWidget(new QLabel(name + QLatin1Char(' ') + record.Version));
    title->setEnabled(false);
    menu->addAction(title);
    LanguageUtilities *texts = LanguageUtilities::instance();
    QAction *uninstall = menu->addAction(texts->getTranslation(QStringLiteral("Uninstall"), QStringLiteral("卸载...")));
    // The record is captured by value, so the handler does not depend on the row, which may be
    // gone by the time the user has answered.
    connect(uninstall, &QAction::triggered, this, [this, record] { displayConfirmationUninstallPluginWindow(record); });
    return menu;
}

void KXActionTreeWidget::showRightClickMenu(QTreeWidgetItem *item, const QPoint &globalPos)
{
    QMenu *menu = buildRightClickMenu(item);
    if (!menu)
        return;
    // exec blocks until the menu closes, which is why the menu can be deleted right after it.
    menu->exec(globalPos);
    delete menu;
}

// Asks the user and, on agreement, forgets the plug-in's NEW marks and emits
// sigClickUninstallPlugin. No row or folder is touched here.
void KXActionTreeWidget::displayConfirmationUninstallPluginWindow(PluginData pluginData)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString title = texts->getTranslation(QStringLiteral("UninstallTitle"), QStringLiteral("卸载插件"));
    const QString message =
        texts->getTranslation(QStringLiteral("UninstallInfo"), QStringLiteral("确定要卸载插件“%1”？")).arg(pluginData.Name);
    bool confirmed = false;
    if (m_uninstallConfirmation) {
        confirmed = m_uninstallConfirmation(title, message);
    } else {
        // Cancel is the default button, so pressing Enter without reading does not uninstall.
        confirmed = QMessageBox::warning(nullptr, title, message, QMessageBox::Ok | QMessageBox::Cancel,
                                         QMessageBox::Cancel)
                    == QMessageBox::Ok;
    }
    if (!confirmed)
        return;
    // Pending marks go before the file is edited. If they stayed, the next
    // flushPendingNewIndicatorStates would write entries for the removed plug-in back into the
    // file. The timer is stopped only when no other plug-in has marks waiting.
    m_pendingNewIndicatorStates.remove(pluginData.FolderName);
    if (m_pendingNewIndicatorStates.isEmpty())
        m_newIndicatorSaveTimer->stop();
    SettingsStore marks(newIndicatorFilePath());
    marks.remove(pluginData.FolderName);
    marks.flush();
    emit sigClickUninstallPlugin(pluginData.FolderName, pluginData.FolderPath);
}

// Deletes the folder outright, where requestUninstallPluginToTrash keeps it recoverable. A name
// without a plug-in ending is ignored silently; one with the right ending but an unacceptable name
// or root is logged as well.
void KXActionTreeWidget::requestUninstallPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (!isRemovablePluginFolder(kxPluginName, kxPluginPath)) {
        if (hasPluginSuffix(kxPluginName))
            qWarning() << "Refusing to uninstall" << kxPluginName << "from" << kxPluginPath
                       << "(not a plug-in folder of the installed plug-ins)";
        return;
    }
    removePluginFromList(kxPluginName, kxPluginPath);
    Utilities::deleteFileOrFolder(QDir::toNativeSeparators(kxPluginPath + QLatin1Char('/') + kxPluginName));
    emit sigUpdateTrevixStoreDownloadedData(QStringLiteral("plugins"), kxPluginName);
    emit sigUninstallPlugin(kxPluginName, kxPluginPath, true);
}

// Returns true only after the folder has been moved; on false the rows, the plug-in manager and
// the listeners have not been touched.
bool KXActionTreeWidget::requestUninstallPluginToTrash(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (!isRemovablePluginFolder(kxPluginName, kxPluginPath)) {
        if (hasPluginSuffix(kxPluginName))
            qWarning() << "Refusing to uninstall" << kxPluginName << "from" << kxPluginPath
                       << "(not a plug-in folder of the installed plug-ins)";
        return false;
    }
    // The folder goes first: when the trash refuses it, nothing has changed yet. A running
    // plug-in keeps its open files across the move.
    const QString folder = QDir::cleanPath(kxPluginPath + QLatin1Char('/') + kxPluginName);
    QString inTrash;
    // This text is the reason logged when the isDir test fails, because the short-circuit then
    // skips moveToTrash and nothing else would fill it in.
    QString why = QStringLiteral("it is not a folder");
    if (!QFileInfo(folder).isDir() || !Utilities::moveToTrash(folder, &inTrash, &why)) {
        qWarning().noquote() << "Cannot move plugin folder to the trash; plugin" << kxPluginName << "stays installed:"
                             << QDir::toNativeSeparators(folder) << QStringLiteral("(%1)").arg(why);
        return false;
    }
    qInfo().noquote() << "Plugin folder moved to the trash:" << QDir::toNativeSeparators(folder) << "->"
                      << QDir::toNativeSeparators(inTrash);
    removePluginFromList(kxPluginName, kxPluginPath);
    emit sigUpdateTrevixStoreDownloadedData(QStringLiteral("plugins"), kxPluginName);
    emit sigUninstallPlugin(kxPluginName, kxPluginPath, true);
    return true;
}

// Deletes the plug-in's rows from the first group that holds any, then tells the plug-in manager.
// Private rows do not match even with the same folder and root.
void KXActionTreeWidget::removePluginFromList(const QString &kxPluginName, const QString &kxPluginPath)
{
    const QString root = nativeClean(kxPluginPath);
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem *group = topLevelItem(r);
        bool removed = false;
        for (int c = 0; c < group->childCount();) {
            QTreeWidgetItem *child = group->child(c);
            const bool ours = !PluginData(child->data(0, PluginManifestRole).toJsonObject()).PrivateAPI
                              && child->data(0, PluginFolderRole).toString() == kxPluginName
                              && nativeClean(child->data(0, PluginRootRole).toString()) == root;
            if (!ours) {
                ++c;
                continue;
            }
            // takeChild hands the row over, so it must be deleted here. The scan then restarts at
            // 0: with children A, B, A the first A goes, B is passed at index 0, the second A goes
            // at index 1, and B is looked at once more before the loop ends.
            delete group->takeChild(c);
            removed = true;
            c = 0;
        }
        if (!removed)
            continue;
        // The custom group is shared by plug-ins without a category, so it stays while it still
        // has rows. Other groups go together with their plug-in.
        if (group->data(0, DisplayTextRole).toString() != customCategoryName() || group->childCount() == 0)
            delete takeTopLevelItem(r);
        break;
    }
    // A plug-in without rows (none listable, or filtered away) is still running and on disk:
    // the removal goes through all the same.
    KXPluginManager::instance()->onUninstallPlugin(kxPluginName, kxPluginPath);
}

// Copies the current device list into the plug-in's rows and returns whether it has any.
// showPlugin relies on the answer: false means the plug-in still has to be loaded.
bool KXActionTreeWidget::refreshPluginDeviceLists(const QString &kxPluginName, const QString &kxPluginPath)
{
    const QString root = nativeClean(kxPluginPath);
    const QStringList devices = KXStoreCacheHandler::getDeviceArrayByPluginName(kxPluginName);
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem *group = topLevelItem(r);
        bool found = false;
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem *child = group->child(c);
            if (child->data(0, PluginFolderRole).toString() == kxPluginName
                && nativeClean(child->data(0, PluginRootRole).toString()) == root) {
                child->setData(0, DeviceListRole, devices);
                found = true;
            }
        }
        if (found) {
            // The custom group keeps its own device list, because one plug-in's devices must not
            // decide for the others that share it.
            if (group->data(0, DisplayTextRole).toString() != customCategoryName())
                group->setData(0, DeviceListRole, devices);
            return true;
        }
    }
    return false;
}

void KXActionTreeWidget::requestShowPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    showPlugin(kxPluginName, kxPluginPath, false);
}

void KXActionTreeWidget::requestShowInstalledPlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    showPlugin(kxPluginName, kxPluginPath, true);
}

// Rows that exist are only refreshed; loading again would add a second set. The signal is emitted
// here just for that case, since loadPlugin emits its own when it has added rows.
void KXActionTreeWidget::showPlugin(const QString &kxPluginName, const QString &kxPluginPath, bool newlyInstalled)
{
    if (!hasPluginSuffix(kxPluginName))
        return;
    if (!refreshPluginDeviceLists(kxPluginName, kxPluginPath)) {
        loadPlugin(kxPluginName, kxPluginPath, newlyInstalled);
    } else {
        updatePluginsDisplay(Utilities::getCurrentDevice());
        emit sigInstallPlugin(kxPluginName, kxPluginPath);
    }
    reloadActionState();
}

// Deletes no rows: the result depends on the device list held by the store cache handler at the
// time of the call, so that list must be up to date first.
void KXActionTreeWidget::requestHidePlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (!hasPluginSuffix(kxPluginName))
        return;
    refreshPluginDeviceLists(kxPluginName, kxPluginPath);
    updatePluginsDisplay(Utilities::getCurrentDevice());
    emit sigInstallPlugin(kxPluginName, kxPluginPath);
}

// Opens the menu from the event loop rather than inside the caller's event handling. The
// persistent index turns invalid if the row is removed in between, where a plain item pointer
// would dangle. The cursor position is read when the menu opens, not when it is scheduled.
void KXActionTreeWidget::scheduleRightClickMenu(QTreeWidgetItem *item)
{
    const QPersistentModelIndex index = indexFromItem(item);
    QTimer::singleShot(0, this, [this, index] {
        if (index.isValid())
            showRightClickMenu(itemFromIndex(index), QCursor::pos());
    });
}
