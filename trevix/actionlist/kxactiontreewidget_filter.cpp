// The filter pass: what the current device, controller tab, editor, search text and the
// user's hidden actions leave of the list.
#include "actionlist/kxactiontreewidget.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>

#include "actionlist/actionlistroles.h"
#include "actionlist/kxsearchwidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "model/actioncontrollers.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "edition/kxcoreconfiguration.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"

using namespace ActionListRoles;

namespace {

const QString kKeypad = QStringLiteral("Keypad");

const QStringList &profileRotateKnobModels()
{
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::ProfileRotateKnobPads);
    return models;
}

bool controllersAllow(const QJsonArray &controllers, const QString &controller)
{
    return ActionControllers::accept(controllers, controller);
}

void setHiddenIfChanged(QTreeWidgetItem *item, bool hidden)
{
    if (item->isHidden() != hidden)
        item->setHidden(hidden);
}

} // namespace

QJsonArray KXActionTreeWidget::updatePluginsDisplay(const QString &modelKey)
{
    followObsSwitch(modelKey);
    QStringList shownNames;
    QHash<QString, QString> rootOf;
    const QString userPlugins = QDir::toNativeSeparators(Utilities::getTrevixPluginsPath());
    const QString custom = customCategoryName();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString ledTitle = texts->getTranslation(QStringLiteral("LED"), QStringLiteral("LED"));
    const QString obsTitle = texts->getTranslation(QStringLiteral("OBS Studio"), QStringLiteral("OBS Studio"));
    const bool varnokFamily = static_cast<int>(DeviceDatasheet::getOriginType(modelKey)) == 9;
    static const QStringList bexlinUnsearchable{QStringLiteral("Custom"), QStringLiteral("Network"),
                                                QStringLiteral("Touchbar"), QStringLiteral("Plain text")};

    for (int g = 0; g < topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = topLevelItem(g);
        const QString title = group->data(0, DisplayTextRole).toString();
        const bool pluginGroup = title != custom;
        bool empty = true;
        const QStringList groupDevices = group->data(0, DeviceListRole).toStringList();
        const bool deviceOff = pluginGroup && !groupDevices.isEmpty() && !groupDevices.contains(modelKey);
        QString lastTypeId;
        // Profile rotation on these knobs hides its whole group, whatever else it holds.
        bool rotationExcluded = false;

        for (int a = 0; a < group->childCount(); ++a) {
            QTreeWidgetItem *row = group->child(a);
            const ActionData action(row->data(0, ActionEntryRole).toJsonObject());
            lastTypeId = action.UUID;
            const QString root = QDir::toNativeSeparators(row->data(0, PluginRootRole).toString());
            const QStringList devices = row->data(0, DeviceListRole).toStringList();
            const QString folder = row->data(0, PluginFolderRole).toString();

            bool show = action.VisibleInActionsList && !deviceOff;
            show = show && (devices.contains(modelKey) || (devices.isEmpty() && root == userPlugins));
            show = show && controllersAllow(action.Controllers, m_currentController);
            if (show && pluginGroup && m_currentController == QLatin1String("Card"))
                show = Utilities::isDeviceSupportCard(modelKey, row->data(0, ActionEntryRole).toJsonObject());
            if (show && m_multiActionSetup) {
                if (action.UUID == QLatin1String("com.quenby.trevix.system.hotkeySwitch"))
                    show = false;
                else if (pluginGroup && action.UUID == QLatin1String("com.quenby.trevix.page.change"))
                    show = false;
                else if (!m_editorController.isEmpty() && !controllersAllow(action.Controllers, m_editorController))
                    show = false;
                else
                    show = action.SupportedInMultiActions || action.OnlySupportedInMultiActions;
            } else if (show) {
                show = !action.OnlySupportedInMultiActions;
                if (show && pluginGroup && devices.contains(modelKey) && m_currentController == QLatin1String("Knob")
                    && profileRotateKnobModels().contains(modelKey)
                    && folder == QLatin1String("com.quenby.trevix.profile.rotate.doVideva")) {
                    row->setHidden(true);
                    rotationExcluded = true;
                    continue;
                }
            }
            if (show) {
                row->setHidden(false);
                row->setData(0, FilteredOutRole, false);
                shownNames.append(folder);
                rootOf.insert(folder, root);
                empty = false;
            } else {
                row->setHidden(true);
                row->setData(0, FilteredOutRole, true);
            }
        }

        if (rotationExcluded)
            empty = true;

        if (!m_searchText.isEmpty() && !empty) {
            bool titleMatches = title.contains(m_searchText, Qt::CaseInsensitive);
            if (edition == QLatin1String("Bexlin") && bexlinUnsearchable.contains(title))
                titleMatches = false;
            bool anyMatched = false;
            for (int a = 0; a < group->childCount(); ++a) {
                QTreeWidgetItem *row = group->child(a);
                if (row->isHidden())
                    continue;
                const bool matches = titleMatches || row->data(0, DisplayTextRole).toString().contains(m_searchText, Qt::CaseInsensitive);
                row->setHidden(!matches);
                row->setData(0, FilteredOutRole, !matches);
                anyMatched = anyMatched || matches;
            }
            if (titleMatches || anyMatched) {
                if (!group->isExpanded()) {
                    group->setExpanded(true);
                    group->setData(0, ActionEntryRole, true);
                    viewport()->update();
                }
            } else {
                empty = true;
            }
        }

        if (varnokFamily && (title == ledTitle || title == obsTitle)) {
            for (int a = 0; a < group->childCount(); ++a) {
                group->child(a)->setHidden(true);
                group->child(a)->setData(0, FilteredOutRole, true);
            }
            empty = true;
        }

        group->setHidden(empty);
        group->setData(0, FilteredOutRole, empty);

        if (m_actionRingSetup && lastTypeId == QLatin1String("com.quenby.trevix.actionRing")) {
            group->setHidden(true);
            group->setData(0, FilteredOutRole, true);
        }

        if (!m_pluginListEditMode) {
            bool anyVisible = false;
            for (int a = 0; a < group->childCount(); ++a) {
                QTreeWidgetItem *row = group->child(a);
                const QString id = row->data(0, ActionEntryRole).toJsonObject().value(QStringLiteral("UUID")).toString();
                const bool hidden = row->data(0, FilteredOutRole).toBool()
                                    || cachedActionState.value(row->data(0, PluginFolderRole).toString()).value(id) == 1;
                setHiddenIfChanged(row, hidden);
                anyVisible = anyVisible || !hidden;
            }
            setHiddenIfChanged(group, group->data(0, FilteredOutRole).toBool() || !anyVisible);
        }
        refreshParentNewIndicatorState(group);
    }

    if (!m_searchFailureLabel)
        m_searchFailureLabel = new QLabel(this);
    m_searchFailureLabel->move(0, 0);
    m_searchFailureLabel->setFixedWidth(width());
    // Light text on the list's dark ground: readable in either palette.
    m_searchFailureLabel->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(45, 45, 45); color: rgb(230, 230, 230); font-size: 16px; padding: 12px 6px; }"));
    m_searchFailureLabel->setWordWrap(true);
    m_searchFailureLabel->setAlignment(Qt::AlignCenter);
    m_searchFailureLabel->hide();
    int visibleGroups = 0;
    for (int g = 0; g < topLevelItemCount(); ++g)
        visibleGroups += topLevelItem(g)->isHidden() ? 0 : 1;
    if (edition != QLatin1String("VENTIK-ONE") && visibleGroups == 0 && !m_searchText.isEmpty()) {
        m_searchFailureLabel->setText(texts->getTranslation(QStringLiteral("SearchFailureWarning"),
                                                            QStringLiteral("您正在使用搜索\n没有找到匹配的应用")));
        m_searchFailureLabel->show();
    } else if (visibleGroups == 0 && m_searchText.isEmpty() && m_currentController == QLatin1String("Card")) {
        // No built-in action is a card's: an empty Card tab says where its actions come from.
        m_searchFailureLabel->setText(texts->getTranslation(
            QStringLiteral("NoCardActions"),
            QStringLiteral("卡片动作来自为卡片屏幕制作的插件，目前尚未安装。请从商店安装，安装后其动作会列在这里。")));
        m_searchFailureLabel->show();
    }

    QJsonArray result;
    shownNames.removeDuplicates();
    for (const QString &name : shownNames)
        result.append(QJsonObject{{QStringLiteral("pluginName"), name}, {QStringLiteral("pluginPath"), rootOf.value(name)}});
    return result;
}

void KXActionTreeWidget::onMulticationsSetup(KXActionCanvasLabel *key)
{
    m_multiActionSetup = true;
    if (!key) {
        m_editorController.clear();
    } else {
        static const QStringList keypadEditors{QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
                                               QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
                                               QStringLiteral("com.quenby.trevix.multiactions.routine"),
                                               QStringLiteral("com.quenby.trevix.multiactions.LunBo"),
                                               QStringLiteral("com.quenby.trevix.multiactions.toggle")};
        const QString typeId = key->getThisActionUUID();
        if (keypadEditors.contains(typeId))
            m_editorController = kKeypad;
        else if (typeId == QLatin1String("com.quenby.trevix.system.KnobOperatingGroup"))
            m_editorController = QStringLiteral("Knob");
    }
    updatePluginsDisplay(Utilities::getCurrentDevice());
    if (m_searchWidget)
        m_searchWidget->setManageButtonVisible(false);
}

void KXActionTreeWidget::onKnobOperatingGroupActionSetup()
{
    m_multiActionSetup = true;
    updatePluginsDisplay(Utilities::getCurrentDevice());
    if (m_searchWidget)
        m_searchWidget->setManageButtonVisible(false);
}

void KXActionTreeWidget::onNormalSetup()
{
    m_multiActionSetup = false;
    updatePluginsDisplay(Utilities::getCurrentDevice());
    if (parent()) {
        reloadActionState();
        if (m_searchWidget)
            m_searchWidget->setManageButtonVisible(true);
    }
}

void KXActionTreeWidget::setOnConfigActionRing(bool on)
{
    m_actionRingSetup = on;
    updatePluginsDisplay(Utilities::getCurrentDevice());
}

QJsonArray KXActionTreeWidget::setCurrentController(const QString &controller)
{
    m_currentController = controller;
    return updatePluginsDisplay(Utilities::getCurrentDevice());
}

void KXActionTreeWidget::onCancelSearch()
{
    m_searchText.clear();
    updatePluginsDisplay(Utilities::getCurrentDevice());
}

void KXActionTreeWidget::onSearchContentChanged(const QString &searchContent)
{
    m_searchText = searchContent;
    updatePluginsDisplay(Utilities::getCurrentDevice());
}
