// Rows of installed plug-ins and screen themes.
#include "actionlist/kxactiontreewidget.h"

#include "common/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include "actionlist/actionlistroles.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginmanager.h"
#include "store/kxstorecachehandler.h"

using namespace ActionListRoles;

namespace {

// Turns the manifests held by the plug-in manager into tree rows: a group with one child per
// action for plug-ins, a single top-level row for a theme. A plug-in with a category gets a group
// of its own, while those without share the custom group. Loading always adds rows, so callers
// first try to refresh or rebuild the ones already there, and load only when none are found. Both
// paths end in initializeNewIndicatorStates, which needs the rows to be in their group already.
// Folder name and root path stored on the rows are what later calls use to find them again.
bool isListable(const QJsonObject &action)
{
    return action.value(QStringLiteral("VisibleInActionsList")).toBool(true)
           && !action.value(QStringLiteral("Name")).toString().isEmpty()
           && !action.value(QStringLiteral("States")).toArray().isEmpty();
}

// An action that names its systems runs here when it names ours. Manifests written for the
// original platform say "mac"; they run unchanged, so "mac" counts as well as "linux".
bool runsOnThisSystem(const QJsonObject &action)
{
    // A missing "OS" entry reads as an empty array and means every system. ["windows"] is turned
    // down, ["windows", "mac"] is accepted; the match is case-sensitive.
    const QJsonArray systems = action.value(QStringLiteral("OS")).toArray();
    return systems.isEmpty() || systems.contains(QJsonValue(QStringLiteral("linux")))
           || systems.contains(QJsonValue(QStringLiteral("mac")));
}

// Extension-less code files are programs: they get execute rights for everybody.
void grantExecuteRights(const QJsonObject &manifest, const QString &root, const QString &folder)
{
    // CodePathMac takes precedence and CodePath is the fallback; a manifest with neither leaves
    // nothing to do.
    QString codePath = manifest.value(QStringLiteral("CodePathMac")).toString();
    if (codePath.isEmpty())
        codePath = manifest.value(QStringLiteral("CodePath")).toString();
    if (codePath.isEmpty())
        return;
    const QString path = root + QLatin1Char('/') + folder + QLatin1Char('/') + codePath;
    const QFileInfo info(path);
    // The suffix is the text after the last dot, so "bin/plugin" goes on and "plugin.js" stops
    // here. Folders and missing files stop here too.
    if (!info.isFile() || !info.suffix().isEmpty())
        return;
    const QFileDevice::Permissions before = QFile::permissions(path);
    // Rights are only added: a file with 0644 ends up with 0755. When all three execute bits are
    // set already, the method returns before writing or logging, so later starts leave the file
    // alone.
    const QFileDevice::Permissions after = before | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (after == before)
        return;
    const bool granted = QFile::setPermissions(path, after);
    qCritical().noquote() << QStringLiteral("Permissions of plug-in: ") + path + QStringLiteral(" granted: ")
                                 + (granted ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

void KXActionTreeWidget::loadThirdPartyPlugins()
{
    const QString root = Utilities::getTrevixPluginsPath();
    // Plug-ins seen for the first time get their marks in one write of the file, not one each.
    SettingsStore batch(newIndicatorFilePath()); // written when it goes
    // initializeNewIndicatorStates uses this store while the pointer is set. The pointer must be
    // cleared before the method returns, as it refers to a local object.
    m_newIndicatorBatch = &batch;
    for (const auto &plugin : KXPluginManager::instance()->getThirdPartyPluginsData()) {
        // Entries with another folder ending or an empty manifest get no rows. The false marks
        // them as not newly installed, so marks the user has already cleared stay cleared.
        if (KXActionTreeWidget::hasPluginSuffix(plugin.first) && !plugin.second.isEmpty())
            loadThirdPartyPluginActions(plugin.second, root, plugin.first, false);
    }
    m_newIndicatorBatch = nullptr;
}

// Themes become rows without children, and only folders ending in ".skavelTheme" with a non-empty
// manifest are taken.
void KXActionTreeWidget::loadThemePlugins()
{
    const QString root = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/Theme"));
    for (const auto &theme : KXPluginManager::instance()->getThemePluginsData()) {
        if (theme.first.endsWith(QLatin1String(".skavelTheme")) && !theme.second.isEmpty())
            loadThemePluginActions(theme.second, root, theme.first);
    }
}

// Loads one plug-in from disk through the plug-in manager and adds its rows. It does not look for
// existing rows, so callers must make sure there are none. A wrong ending or a missing folder ends
// it silently.
void KXActionTreeWidget::loadPlugin(const QString &kxPluginName, const QString &kxPluginPath, bool newlyInstalled)
{
    if (!KXActionTreeWidget::hasPluginSuffix(kxPluginName))
        return;
    const QString fullPath = QDir::toNativeSeparators(kxPluginPath + QLatin1Char('/') + kxPluginName);
    if (!QFileInfo::exists(fullPath))
        return;
    const auto loaded = KXPluginManager::instance()->loadPlugin(fullPath);
    // False means the plug-in has no listable action; it has then been loaded by the manager, but
    // the display is not updated and sigInstallPlugin is not emitted here.
    if (loadThirdPartyPluginActions(loaded.second, kxPluginPath, loaded.first, newlyInstalled)) {
        updatePluginsDisplay(Utilities::getCurrentDevice());
        emit sigInstallPlugin(kxPluginName, kxPluginPath);
    }
}

// Adds the rows of one plug-in and returns whether it has anything to list. The manifest's raw
// "Category" or its translation only decides which kind of group is used; the title shown comes
// from getPluginCategory.
bool KXActionTreeWidget::loadThirdPartyPluginActions(const QJsonObject &manifest, const QString &pluginsRoot,
                                                     const QString &folderName, bool newlyInstalled)
{
    const QJsonArray actions = manifest.value(QStringLiteral("Actions")).toArray();
    // The interactive background and the execute rights come before the test for listable actions,
    // so a plug-in that shows no rows still gets both.
    if (manifest.value(QStringLiteral("InteractiveBackground")).toBool(false))
        registerInteractiveBackground(manifest, pluginsRoot, folderName);
    grantExecuteRights(manifest, pluginsRoot, folderName);
    // none_of is also true for an empty array, so a manifest without actions leaves here before a
    // group row is created.
    if (std::none_of(actions.begin(), actions.end(), [](const QJsonValue &a) { return isListable(a.toObject()); }))
        return false;

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString editionCategory = KXCoreConfiguration::getCategory();
    const QString languageFile = Utilities::getTranslatedFilePath(edition, pluginsRoot, folderName);
    QString category = manifest.value(QStringLiteral("Category")).toString();
    const QString translatedCategory =
        Utilities::getPluginOrLocalizationTranslatedText(languageFile, QStringLiteral("Category"));
    if (!translatedCategory.isEmpty())
        category = translatedCategory;
    const QStringList devices = KXStoreCacheHandler::getDeviceArrayByPluginName(folderName);
    const QString shownCategory = Utilities::getPluginCategory(folderName, pluginsRoot, editionCategory, edition);

    QTreeWidgetItem *group = nullptr;
    if (!category.isEmpty()) {
        // A new group is added on each call without looking for an earlier one; a second load of
        // the same plug-in would show it twice.
        group = makeGroupRow(QDir::toNativeSeparators(pluginsRoot + QLatin1Char('/') + folderName + QLatin1Char('/')
                                                      + manifest.value(QStringLiteral("CategoryIcon")).toString()),
                             shownCategory, devices);
        group->setData(0, PluginFolderRole, folderName);
        addTopLevelItem(group);
    } else {
        // The custom group is created by the first plug-in that needs it and reused afterwards. It
        // gets the full model list because it has to serve whatever devices its plug-ins support.
        // Its folder role names only that first plug-in, so matching a plug-in has to go by the
        // child rows.
        group = findCustomRow();
        if (!group) {
            group = makeGroupRow(QStringLiteral(":/images/CategoryIcon/customplugin.png"), shownCategory,
                                 m_modelLists.modelListAll);
            group->setData(0, PluginFolderRole, folderName);
            addTopLevelItem(group);
        }
    }
    applyPluginTutorialToTopItem(group, manifest);

    const QJsonObject texts = languageTexts(languageFile);
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        if (!isListable(action) || !runsOnThisSystem(action))
            continue;
        QTreeWidgetItem *row = makeActionRow(action, manifest, pluginsRoot, folderName, texts);
        row->setData(0, DeviceListRole, devices);
        // Rows start out marked as filtered out; loadPlugin runs updatePluginsDisplay for the
        // current device once they are in place.
        row->setData(0, FilteredOutRole, true);
        group->addChild(row);
        // setHidden acts through the view, so it has an effect only after the row has joined a
        // group in the tree.
        row->setHidden(false);
    }
    // Naming the folder makes all its actions NEW again, whatever the file says. An empty string
    // resets nothing, since keys handled there must carry a plug-in ending.
    initializeNewIndicatorStates(group, newlyInstalled ? folderName : QString());
    return true;
}

bool KXActionTreeWidget::loadThemePluginActions(const QJsonObject &manifest, const QString &themeRoot,
                                                const QString &folderName)
{
    const QString themeFolder = QDir::toNativeSeparators(themeRoot + QLatin1Char('/') + folderName);
    // The picture lies inside the theme's Images folder; a name that climbs out is refused.
    QString picture = manifest.value(QStringLiteral("ThemeBackgroundIcon")).toString();
    // With "bg.png" or "/bg.png" the result is the same path ending in "/Images/bg.png". Two dots
    // anywhere in the name clear it, and an empty name stays empty rather than pointing at the
    // folder.
    if (picture.contains(QLatin1String("..")))
        picture.clear();
    else if (!picture.isEmpty())
        picture = themeRoot + QLatin1Char('/') + folderName + QStringLiteral("/Images/")
                  + (picture.startsWith(QLatin1Char('/')) ? picture.mid(1) : picture);
    auto *row = new QTreeWidgetItem(0);
    if (width() >= 0)
        row->setData(0, Qt::SizeHintRole, QSize(width(), 70));
    // The row sits at the top level but is not a group. Code that walks the children of top-level
    // rows, such as the state map, therefore passes it over.
    row->setData(0, IsGroupRole, false);
    row->setData(0, IconPathRole, picture);
    row->setData(0, DisplayTextRole, manifest.value(QStringLiteral("Name")).toString());
    row->setData(0, ActionEntryRole, manifest);
    // Here the root role holds the theme's own folder, while for plug-in rows it is compared with
    // the folder that contains the plug-in.
    row->setData(0, PluginRootRole, themeFolder);
    row->setData(0, PluginFolderRole, folderName);
    row->setData(0, DeviceListRole, DeviceModelRecords::themeModelKeys());
    // value(0) gives an empty string when there are no theme models, where at(0) would not be
    // allowed.
    row->setData(0, ThemeDeviceRole, DeviceModelRecords::themeModelKeys().value(0));
    addTopLevelItem(row);
    return true;
}

// Collects the name of every action with this id, first from the built-in plug-ins and then from
// the installed ones. The result is empty when nothing matches and may hold repeated names when
// several manifests use the id. Themes are not searched.
QStringList KXActionTreeWidget::GetNameFromUUID(QString actionTypeId)
{
    QStringList names;
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    auto collect = [&](const QJsonObject &manifest, const QString &root, const QString &folderName) {
        const QString languageFile = Utilities::getTranslatedFilePath(edition, root, folderName);
        for (const QJsonValue &value : manifest.value(QStringLiteral("Actions")).toArray()) {
            const QJsonObject action = value.toObject();
            if (action.value(QStringLiteral("UUID")).toString() != actionTypeId)
                continue;
            const QString translated = Utilities::getActionTranslatedText(languageFile, actionTypeId, QStringLiteral("Name"));
            // The manifest name fills in when the language file has no translation, so each match
            // yields one entry.
            names.append(translated.isEmpty() ? action.value(QStringLiteral("Name")).toString() : translated);
        }
    };
    const QHash<QString, QJsonObject> builtins = KXPluginManager::instance()->getPrivatePluginsData();
    for (auto it = builtins.cbegin(); it != builtins.cend(); ++it)
        collect(it.value(), builtinPluginsRoot(), it.key());
    for (const auto &plugin : KXPluginManager::instance()->getThirdPartyPluginsData()) {
        if (KXActionTreeWidget::hasPluginSuffix(plugin.first) && !plugin.second.isEmpty())
            collect(plugin.second, Utilities::getTrevixPluginsPath(), plugin.first);
    }
    return names;
}

// ---- Rebuilding one plug-in's rows after a restart or an update

bool KXActionTreeWidget::rebuildPluginRows(const QString &kxPluginName, const QString &kxPluginPath)
{
    // The plug-in's rows are found by folder and root alone: rows hidden by the current tab
    // or editor still belong to it, and loading it again would make a second instance.
    const QString root = QDir::toNativeSeparators(QDir::cleanPath(kxPluginPath));
    // Rows are compared by folder and cleaned root, because the custom group mixes rows of several
    // plug-ins.
    const auto belongs = [&](const QTreeWidgetItem *child) {
        return child->data(0, PluginFolderRole).toString() == kxPluginName
               && QDir::toNativeSeparators(QDir::cleanPath(child->data(0, PluginRootRole).toString())) == root;
    };
    const QStringList devices = KXStoreCacheHandler::getDeviceArrayByPluginName(kxPluginName);
    QTreeWidgetItem *group = nullptr;
    // The outer loop ends at the first group with a matching row, but the inner one runs on
    // through all its children so that each of the plug-in's rows there gets the new device list.
    for (int r = 0; r < topLevelItemCount() && !group; ++r) {
        QTreeWidgetItem *candidate = topLevelItem(r);
        for (int c = 0; c < candidate->childCount(); ++c) {
            if (belongs(candidate->child(c))) {
                candidate->child(c)->setData(0, DeviceListRole, devices);
                group = candidate;
            }
        }
    }
    // False tells requestUpdatePlugin that there is nothing to rebuild and the plug-in has to be
    // loaded.
    if (!group)
        return false;
    const bool isCustom = group->data(0, DisplayTextRole).toString() == customCategoryName();
    if (!isCustom)
        group->setData(0, DeviceListRole, devices);

    const QJsonObject manifest = KXPluginManager::instance()->getThirdPartyPluginData(kxPluginName);
    const QJsonArray actions = manifest.value(QStringLiteral("Actions")).toArray();
    // The existing rows stay as they are when the manifest lists nothing. The result is still true
    // because the plug-in has rows, and the caller must not load it again.
    if (std::none_of(actions.begin(), actions.end(), [](const QJsonValue &a) { return isListable(a.toObject()); }))
        return true;

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString languageFile = Utilities::getTranslatedFilePath(edition, kxPluginPath, kxPluginName);
    QString category = Utilities::getPluginOrLocalizationTranslatedText(languageFile, QStringLiteral("Category"));
    if (category.isEmpty())
        category = manifest.value(QStringLiteral("Category")).toString();
    // Icon and title are replaced only on the plug-in's own group; the custom group's belong to
    // all who share it.
    if (!category.isEmpty() && !isCustom) {
        group->setData(0, IconPathRole,
                       QDir::toNativeSeparators(kxPluginPath + QLatin1Char('/') + kxPluginName + QLatin1Char('/')
                                                + manifest.value(QStringLiteral("CategoryIcon")).toString()));
        group->setData(0, DisplayTextRole,
                       Utilities::getPluginCategory(kxPluginName, kxPluginPath, KXCoreConfiguration::getCategory(), edition));
    }
    applyPluginTutorialToTopItem(group, manifest);
    // Going backwards keeps the indexes valid: taking child 3 of 5 moves child 4 down to 3, and
    // both have been visited by then. Rows of other plug-ins stay, and the new ones are appended
    // after them.
    for (int c = group->childCount() - 1; c >= 0; --c) {
        if (belongs(group->child(c)))
            delete group->takeChild(c);
    }
    const QJsonObject texts = languageTexts(languageFile);
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        if (!isListable(action))
            continue;
        QTreeWidgetItem *row = makeActionRow(action, manifest, kxPluginPath, kxPluginName, texts);
        row->setData(0, DeviceListRole, devices);
        group->addChild(row);
        row->setHidden(false);
    }
    // The new rows read their marks back from the file; the empty key means an update does not
    // make known actions NEW again.
    initializeNewIndicatorStates(group, QString());
    updatePluginsDisplay(Utilities::getCurrentDevice());
    return true;
}

// Rebuilds rows that exist and ignores the result, so a plug-in without rows is not loaded and no
// signal is sent. That is the difference from requestUpdatePlugin.
void KXActionTreeWidget::updatePluginShow(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (!hasPluginSuffix(kxPluginName)) {
        updatePluginsDisplay(Utilities::getCurrentDevice());
        return;
    }
    rebuildPluginRows(kxPluginName, kxPluginPath);
}

void KXActionTreeWidget::requestUpdatePlugin(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (!hasPluginSuffix(kxPluginName)) {
        updatePluginsDisplay(Utilities::getCurrentDevice());
        emit sigInstallPlugin(kxPluginName, kxPluginPath);
        return;
    }
    // loadPlugin emits sigInstallPlugin itself after adding rows, hence the return: falling
    // through would send the signal twice.
    if (!rebuildPluginRows(kxPluginName, kxPluginPath)) {
        loadPlugin(kxPluginName, kxPluginPath, false);
        return;
    }
    emit sigInstallPlugin(kxPluginName, kxPluginPath);
}

// Switching on may load the plug-in if it has no rows yet; switching off only refreshes device
// lists and display.
void KXActionTreeWidget::onUpdateActionList(const QString &kxPluginName, const QString &kxPluginPath, bool isEnable)
{
    if (isEnable)
        showPlugin(kxPluginName, kxPluginPath, false);
    else
        requestHidePlugin(kxPluginName, kxPluginPath);
}
