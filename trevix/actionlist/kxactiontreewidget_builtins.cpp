// The built-in categories and their actions.
#include "actionlist/kxactiontreewidget.h"

#include <QDir>
#include <QJsonArray>

#include "actionlist/actionlistroles.h"
#include "actionlist/builtinactioncatalogue.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginmanager.h"

using namespace ActionListRoles;

namespace {

const QString kPrefix = QStringLiteral("com.quenby.trevix.");
const QString kSuffix = QStringLiteral(".doVideva");
const QString kSystemMonitorFolder = QStringLiteral("com.quenby.trevix.system.monitor.doVideva");

QString folder(const QString &name)
{
    return kPrefix + name + kSuffix;
}

// The maker's guide pages: settings with our defaults.
QString tutorialPage(const QString &name)
{
    const QString fallback = QStringLiteral("https://www.quenby.example/trevix/guide/") + name;
    return Utilities::settingsValue(QStringLiteral("ActionListTutorials/") + name, fallback).toString();
}

struct Category
{
    QString icon;
    QStringList folders;
    QString tutorial; // empty: none
};

} // namespace

void KXActionTreeWidget::loadPrivatePlugins()
{
    if (m_privatePluginsLoaded)
        return;
    m_privatePluginsLoaded = true;

    const QString root = builtinPluginsRoot();
    const QHash<QString, QJsonObject> plugins = KXPluginManager::instance()->getPrivatePluginsData();
    const QString editionCategory = KXCoreConfiguration::getCategory();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const ActionListModelLists &m = m_modelLists;
    const QStringList acd = m.modelListA + m.modelListC + m.modelListD;

    QStringList coreFolders{folder(QStringLiteral("profile.openchild")), folder(QStringLiteral("profile.rotate")),
                            folder(QStringLiteral("page"))};
    if (edition != QLatin1String("GRAVOS_DECK"))
        coreFolders.append(folder(QStringLiteral("device.brightness")));
    QStringList toolboxFolders;
    for (const char *name : {"system.website", "system.hotkey", "system.hotkeySwitch", "system.super.hotkey",
                             "mouse.event", "system.open", "system.close", "system.text", "system.password"})
        toolboxFolders.append(folder(QString::fromLatin1(name)));
    QStringList multiActionList = m.modelListAll;
    for (const QString &excluded : DeviceModelRecords::keysListed(ModelList::MultiActionExcludedModels))
        multiActionList.removeOne(excluded);
    QStringList obsList = m.modelListAll;
    if (!isObsEnabledForCurrentDevice())
        obsList = BuiltinActionCatalogue::without(obsList, BuiltinActionCatalogue::obsCategoryDisabledModels());
    static const QStringList editionsWithoutObs{QStringLiteral("Parnox"), QStringLiteral("QARNDovrin"),
                                                QStringLiteral("Quenby"), QStringLiteral("VENTIK-ONE"),
                                                QStringLiteral("VONTREL"), QStringLiteral("pelbrix")};
    const QStringList obsFolders =
        editionsWithoutObs.contains(edition) ? QStringList() : QStringList{folder(QStringLiteral("obsstudio"))};

    struct Row
    {
        QString name; // empty: the category of the first folder
        Category category;
        QStringList devices;
    };
    const QList<Row> rows{
        {edition == QLatin1String("QARNDovrin") ? QStringLiteral("Trevix") : editionCategory,
         {QStringLiteral(":/images/CategoryIcon/trevix.png"), coreFolders, QStringLiteral("CoreFeatures")},
         m.modelListAll},
        {QString(),
         {QStringLiteral(":/images/CategoryIcon/system.png"), toolboxFolders, QStringLiteral("Toolbox")},
         acd + BuiltinActionCatalogue::toolboxExtraModels()},
        {QString(),
         {QStringLiteral(":/images/CategoryIcon/soundboard.png"), {folder(QStringLiteral("soundboard"))},
          QStringLiteral("AudioPlayer")},
         acd},
        {QString(), {QStringLiteral(":/images/CategoryIcon/pluginIcon.png"), {kSystemMonitorFolder}, QString()}, acd},
        {QString(),
         {QStringLiteral(":/images/CategoryIcon/touchbar.png"), {folder(QStringLiteral("touchbar"))}, QString()},
         m.modelListAll},
        {QString(),
         {QStringLiteral(":/images/CategoryIcon/multiAction.png"),
          {folder(QStringLiteral("multiactions")), folder(QStringLiteral("system.KnobOperatingGroup"))},
          QStringLiteral("OperationFlow")},
         multiActionList},
        {QString(), {QStringLiteral(":/images/CategoryIcon/obsstudio.png"), obsFolders, QString()}, obsList},
        {QString(),
         {QStringLiteral(":/images/CategoryIcon/network.png"), {folder(QStringLiteral("network"))}, QString()},
         DeviceModelRecords::keysListed(ModelList::NetworkActionModels)},
        {QString(),
         {QStringLiteral(":/images/HadrixDevices/Ring.png"), {folder(QStringLiteral("actionRing"))}, QString()},
         DeviceModelRecords::keysListed(ModelList::ActionRingModels)},
        {QString(),
         {QStringLiteral(":/images/CategoryIcon/plainText.png"), {folder(QStringLiteral("plain.text"))}, QString()},
         m.modelListE},
        {QString(),
         {QStringLiteral(":/images/CategoryIcon/plainText.png"), {folder(QStringLiteral("device.varnokproLED+-"))},
          QString()},
         m.modelListAll},
    };
    // The category names of rows 2 to 11 come from the first folder each row would load,
    // the OBS Studio row's even where the edition loads none of it.
    const QStringList nameFolders{QString(),
                                  folder(QStringLiteral("system.website")),
                                  folder(QStringLiteral("soundboard")),
                                  kSystemMonitorFolder,
                                  folder(QStringLiteral("touchbar")),
                                  folder(QStringLiteral("multiactions")),
                                  folder(QStringLiteral("obsstudio")),
                                  folder(QStringLiteral("network")),
                                  folder(QStringLiteral("actionRing")),
                                  folder(QStringLiteral("plain.text")),
                                  folder(QStringLiteral("device.varnokproLED+-"))};

    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        const QString name =
            i == 0 ? row.name : Utilities::getPluginCategory(nameFolders.at(i), root, editionCategory, edition);
        QTreeWidgetItem *group = makeGroupRow(row.category.icon, name, row.devices);
        for (const QString &pluginFolder : row.category.folders)
            loadPrivatePluginActions(group, plugins, root, pluginFolder);
        if (!row.category.tutorial.isEmpty()) {
            const QJsonObject tutorial{{QStringLiteral("SupportTutorial"), true},
                                       {QStringLiteral("Tutorial"), tutorialPage(row.category.tutorial)}};
            group->setData(0, TutorialRole, tutorial);
        }
        // Filled before it joins the list: the view takes the category with its rows in one
        // insertion instead of one per row.
        addTopLevelItem(group);
    }
}

void KXActionTreeWidget::followObsSwitch(const QString &modelKey)
{
    // The list may be built before any device is known; the OBS Studio row then follows the
    // settings switch of whichever model is shown, as stored in the download cache.
    if (modelKey.isEmpty())
        return;
    const bool enabled = isObsEnabledFor(modelKey);
    if (!enabled && !BuiltinActionCatalogue::obsCategoryDisabledModels().contains(modelKey))
        return;
    const QString obsFolder = folder(QStringLiteral("obsstudio"));
    const QString root = QDir::cleanPath(builtinPluginsRoot());
    const auto follow = [&](QTreeWidgetItem *row) {
        QStringList devices = row->data(0, DeviceListRole).toStringList();
        if (enabled == devices.contains(modelKey))
            return;
        if (enabled)
            devices.append(modelKey);
        else
            devices.removeAll(modelKey);
        row->setData(0, DeviceListRole, devices);
    };
    for (int g = 0; g < topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = topLevelItem(g);
        bool found = false;
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem *row = group->child(c);
            if (row->data(0, PluginFolderRole).toString() != obsFolder
                || QDir::cleanPath(row->data(0, PluginRootRole).toString()) != root)
                continue;
            follow(row);
            found = true;
        }
        if (found) {
            follow(group);
            return;
        }
    }
    // Not listed yet (editions that list it only once switched on): listed as the switch does.
    static bool loading = false;
    if (enabled && !loading) {
        loading = true;
        loadPlugin(obsFolder, builtinPluginsRoot(), false);
        loading = false;
    }
}

bool KXActionTreeWidget::loadPrivatePluginActions(QTreeWidgetItem *groupRow,
                                                  const QHash<QString, QJsonObject> &privatePlugins,
                                                  const QString &pluginsRoot, const QString &folderName)
{
    if (!groupRow || privatePlugins.isEmpty() || !privatePlugins.contains(folderName))
        return false;
    const QJsonObject manifest = privatePlugins.value(folderName);
    if (!manifest.value(QStringLiteral("PrivateAPI")).toBool(false))
        return false;
    applyPluginTutorialToTopItem(groupRow, manifest);
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    const QString languageFile = Utilities::getTranslatedFilePath(edition, pluginsRoot, folderName);
    const QJsonArray actions = manifest.value(QStringLiteral("Actions")).toArray();
    if (folderName == kSystemMonitorFolder)
        KXPluginManager::instance()->LoadPrivatePlugin(pluginsRoot + QLatin1Char('/') + folderName);

    const QString toolboxName = Utilities::getPluginCategory(folder(QStringLiteral("system.website")), pluginsRoot,
                                                             KXCoreConfiguration::getCategory(), edition);
    const QJsonObject texts = languageTexts(languageFile);
    bool listed = false;
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        if (!action.value(QStringLiteral("VisibleInActionsList")).toBool(true)
            || action.value(QStringLiteral("Name")).toString().isEmpty()
            || action.value(QStringLiteral("States")).toArray().isEmpty())
            continue;
        listed = true;
        const QString typeId = action.value(QStringLiteral("UUID")).toString();
        if (BuiltinActionCatalogue::isSkipped(typeId))
            continue;
        QTreeWidgetItem *row = makeActionRow(action, manifest, pluginsRoot, folderName, texts);
        bool known = false;
        QStringList devices = BuiltinActionCatalogue::deviceList(typeId, m_modelLists, edition, &known);
        if (typeId == QLatin1String("com.quenby.trevix.quickcontrol.microphone")
            && groupRow->data(0, DisplayTextRole).toString() == toolboxName)
            devices = BuiltinActionCatalogue::microphoneToolboxModels();
        if (known)
            row->setData(0, DeviceListRole, devices);
        groupRow->addChild(row);
        row->setHidden(false);
    }
    return listed;
}
