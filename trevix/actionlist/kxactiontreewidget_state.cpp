// Plug-in order, the visibility map and NEW marks of the action list.
#include "actionlist/kxactiontreewidget.h"

#include "common/settingsstore.h"

#include <QTimer>

#include <optional>

#include "actionlist/actionlistroles.h"
#include "actionlist/kxactionstatedatabasemanager.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

using namespace ActionListRoles;

namespace {

// Keeps what the list remembers between sessions: the order of top-level rows, a state per action,
// and which actions are still NEW. Order and states go to the database manager, keyed by software
// and, for states, by device. NEW marks live in a settings file under "folder/action id" and are
// mirrored in row roles. Entering a marked row clears the role at once but only queues the file
// change, so reading a mark has to consult the queue as well as the file.
QString actionIdOf(const QTreeWidgetItem *row)
{
    return row->data(0, ActionEntryRole).toJsonObject().value(QStringLiteral("UUID")).toString();
}

// Limits NEW marks to installed plug-ins; rows with any other folder name are left without one.
bool isInstalledPluginKey(const QString &key)
{
    return key.endsWith(QLatin1String(".doVideva")) || key.endsWith(QLatin1String(".polvekPlugin"));
}

} // namespace

// Builds a text that identifies a top-level row across sessions, trying the manifest category, the
// plug-in folder, the icon and the title in that order. The category is the untranslated one, so a
// saved order survives a change of language: a group with "Audio" in its manifest gives
// "Category:Audio" in any language. Rows without children, such as themes, start at the icon.
QString KXActionTreeWidget::pluginOrderKey(const QTreeWidgetItem *row) const
{
    if (!row)
        return {};
    if (row->childCount() > 0) {
        const QTreeWidgetItem *first = row->child(0);
        const QString category =
            first->data(0, PluginManifestRole).toJsonObject().value(QStringLiteral("Category")).toString();
        if (!category.isEmpty())
            return QStringLiteral("Category:") + category;
        const QString plugin = first->data(0, PluginFolderRole).toString();
        if (!plugin.isEmpty())
            return QStringLiteral("Plugin:") + plugin;
    }
    const QString icon = row->data(0, IconPathRole).toString();
    // Backslashes become slashes, so the same icon gives the same key however its path was
    // written.
    if (!icon.isEmpty())
        return QStringLiteral("Icon:") + QString(icon).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("Display:") + row->data(0, DisplayTextRole).toString();
}

// Puts saved rows first and the rest behind them in their present order. With rows A, B, C and the
// saved keys C, X, A the result is C, A, B: X matches nothing and is skipped. All reasons to give
// up are checked before any row is taken out.
void KXActionTreeWidget::restorePluginOrder()
{
    const QString software = KXCoreConfiguration::getSoftwareUUID();
    if (software.isEmpty() || topLevelItemCount() < 2)
        return;
    const QStringList saved = KXActionStateDatabaseManager::instance()->loadPluginOrder(software);
    if (saved.isEmpty())
        return;
    QList<QTreeWidgetItem *> remaining;
    while (topLevelItemCount() > 0)
        remaining.append(takeTopLevelItem(0));
    QList<QTreeWidgetItem *> ordered;
    for (const QString &key : saved) {
        for (int i = 0; i < remaining.size(); ++i) {
            if (pluginOrderKey(remaining.at(i)) == key) {
                // takeAt removes the row from the candidates, so two groups with the same key pair
                // up with two saved entries one after the other, and no row is added twice.
                ordered.append(remaining.takeAt(i));
                break;
            }
        }
    }
    addTopLevelItems(ordered + remaining);
}

QStringList KXActionTreeWidget::currentPluginOrder() const
{
    QStringList order;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QString key = pluginOrderKey(topLevelItem(i));
        if (!key.isEmpty())
            order.append(key);
    }
    return order;
}

void KXActionTreeWidget::savePluginOrder() const
{
    const QString software = KXCoreConfiguration::getSoftwareUUID();
    if (!software.isEmpty())
        KXActionStateDatabaseManager::instance()->cachePluginOrder(software, currentPluginOrder());
}

void KXActionTreeWidget::updatePluginDragFlags()
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        // The drop flag is off in both modes, so a dragged row can land between others but not
        // inside one. Only rows present now are changed; rows added during edit mode need another
        // call.
        Qt::ItemFlags flags = row->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        if (m_pluginListEditMode)
            flags |= Qt::ItemIsDragEnabled;
        row->setFlags(flags);
    }
}

void KXActionTreeWidget::setPluginListEditMode(bool on)
{
    const bool wasOn = m_pluginListEditMode;
    // The member is set before updatePluginDragFlags runs, because that method reads it.
    m_pluginListEditMode = on;
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDropIndicatorShown(on);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    updatePluginDragFlags();
    viewport()->unsetCursor();
    // The order is saved only when edit mode really ends; switching it off twice does not save
    // twice.
    if (wasOn && !on)
        savePluginOrder();
}

void KXActionTreeWidget::cacheCurrentActionState() const
{
    const QString software = KXCoreConfiguration::getSoftwareUUID();
    const QString device = Utilities::getCurrentDevice();
    // States are kept per software and device, so nothing is cached while either is unknown.
    if (!software.isEmpty() && !device.isEmpty())
        KXActionStateDatabaseManager::instance()->cacheActionStates(software, device, cachedActionState);
}

// Gives a fresh map with state 0 for each action row that has both a plug-in folder and an id.
ActionStateMap KXActionTreeWidget::traverseAllItemsNonRecursive()
{
    ActionStateMap states;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            const QTreeWidgetItem *row = group->child(j);
            const QString plugin = row->data(0, PluginFolderRole).toString();
            const QString id = actionIdOf(row);
            if (!plugin.isEmpty() && !id.isEmpty())
                states[plugin][id] = 0;
        }
    }
    return states;
}

// Converts a map whose entries may be keyed by action id or by name into one keyed by id. A row
// with id "x.mute" and name "Mute" turns the old entry "Mute" = 2 into "x.mute" = 1. The tree
// decides what exists: plug-ins and entries it does not know are dropped, and actions missing from
// the old map get 0.
ActionStateMap KXActionTreeWidget::normalizeLegacyActionState(const ActionStateMap &legacy) const
{
    ActionStateMap result;
    QHash<QString, QHash<QString, QString>> names; // plug-in -> name -> action id
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *group = topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            const QTreeWidgetItem *row = group->child(j);
            const QString plugin = row->data(0, PluginFolderRole).toString();
            const QString id = actionIdOf(row);
            if (plugin.isEmpty() || id.isEmpty())
                continue;
            result[plugin][id] = 0;
            const QString shown = row->data(0, DisplayTextRole).toString();
            const QString name = row->data(0, ActionEntryRole).toJsonObject().value(QStringLiteral("Name")).toString();
            // Both the shown title and the manifest name lead to the id, so entries saved under
            // either are found. If two actions of a plug-in share a name, the later row wins.
            if (!shown.isEmpty())
                names[plugin].insert(shown, id);
            if (!name.isEmpty())
                names[plugin].insert(name, id);
        }
    }
    for (auto plugin = legacy.cbegin(); plugin != legacy.cend(); ++plugin) {
        if (!result.contains(plugin.key()))
            continue;
        QMap<QString, int> &actions = result[plugin.key()];
        for (auto entry = plugin->cbegin(); entry != plugin->cend(); ++entry) {
            if (actions.contains(entry.key()))
                actions[entry.key()] = entry.value() != 0 ? 1 : 0;
        }
        const QHash<QString, QString> &byName = names[plugin.key()];
        // Names are applied after ids, so a name entry overrides an id entry for the same action.
        for (auto entry = plugin->cbegin(); entry != plugin->cend(); ++entry) {
            const auto id = byName.constFind(entry.key());
            if (id != byName.constEnd())
                actions[*id] = entry.value() != 0 ? 1 : 0;
        }
    }
    return result;
}

QString KXActionTreeWidget::newIndicatorFilePath()
{
    return Utilities::getTrevixConfigPath() + QStringLiteral("/PluginsConfig.plist");
}

// Gives unmarked rows of a group their NEW state from the file; an action not yet recorded there
// counts as NEW and is written as such. pluginKeyToReset makes that plug-in's actions NEW again
// regardless of the file.
void KXActionTreeWidget::initializeNewIndicatorStates(QTreeWidgetItem *groupRow, const QString &pluginKeyToReset)
{
    if (!groupRow || groupRow->parent())
        return;
    QMap<QString, QList<QTreeWidgetItem *>> byPlugin;
    for (int i = 0; i < groupRow->childCount(); ++i) {
        QTreeWidgetItem *row = groupRow->child(i);
        const QString plugin = row->data(0, PluginFolderRole).toString();
        // Rows that have a mark are skipped, so the method can run again on the shared custom
        // group whenever another plug-in joins it.
        if (row->data(0, NewMarkRole).isValid() || !isInstalledPluginKey(plugin))
            continue;
        byPlugin[plugin].append(row);
    }
    if (byPlugin.isEmpty()) {
        refreshParentNewIndicatorState(groupRow);
        return;
    }
    // While the whole plug-in list loads, one file object takes every plug-in's marks and
    // writes them once (see loadThirdPartyPlugins).
    std::optional<SettingsStore> own;
    SettingsStore &file = m_newIndicatorBatch ? *m_newIndicatorBatch : own.emplace(newIndicatorFilePath());
    for (auto group = byPlugin.cbegin(); group != byPlugin.cend(); ++group) {
        const QString &plugin = group.key();
        const bool reset = plugin == pluginKeyToReset;
        // The queue is emptied before it is read below; otherwise a cleared mark still waiting to
        // be saved would hide the fresh one.
        if (reset)
            m_pendingNewIndicatorStates.remove(plugin);
        const QString prefix = plugin + QLatin1Char('/');
        const QSet<QString> pending = m_pendingNewIndicatorStates.value(plugin);
        for (QTreeWidgetItem *row : *group) {
            const QString id = actionIdOf(row);
            if (id.isEmpty()) {
                row->setData(0, NewMarkRole, false);
                continue;
            }
            QVariant stored = reset ? QVariant() : file.value(prefix + id);
            if (!stored.isValid()) {
                file.setValue(prefix + id, true);
                stored = true;
            }
            // A queued id was already cleared by the user although the file still says true, so
            // the queue wins.
            row->setData(0, NewMarkRole, pending.contains(id) ? false : stored.toBool());
        }
    }
    refreshParentNewIndicatorState(groupRow);
}

// A group counts as NEW while at least one visible child does, so it must be called again when
// marks or visibility change.
void KXActionTreeWidget::refreshParentNewIndicatorState(QTreeWidgetItem *row)
{
    if (!row || row->parent())
        return;
    bool hasNew = false;
    for (int i = 0; i < row->childCount() && !hasNew; ++i) {
        const QTreeWidgetItem *child = row->child(i);
        hasNew = !child->isHidden() && child->data(0, NewMarkRole).toBool();
    }
    // An unset role also reads as false, hence the isValid test: it lets the first false be
    // stored, while later calls write only on a change.
    if (row->data(0, HasNewChildRole).toBool() != hasNew || !row->data(0, HasNewChildRole).isValid())
        row->setData(0, HasNewChildRole, hasNew);
}

// Clears the mark when the pointer enters an action row. Top-level rows, unmarked rows and edit
// mode are ignored, so dragging rows around does not use up marks.
void KXActionTreeWidget::handleNewIndicatorItemEntered(QTreeWidgetItem *row)
{
    if (!row || !row->parent() || m_pluginListEditMode || row->data(0, NewMarkRole).toBool() != true)
        return;
    row->setData(0, NewMarkRole, false);
    refreshParentNewIndicatorState(row->parent());
    const QString plugin = row->data(0, PluginFolderRole).toString();
    const QString id = actionIdOf(row);
    if (!plugin.isEmpty() && !id.isEmpty())
        queueNewIndicatorStateSave(plugin, id);
}

void KXActionTreeWidget::queueNewIndicatorStateSave(const QString &pluginKey, const QString &actionId)
{
    if (pluginKey.isEmpty() || actionId.isEmpty())
        return;
    m_pendingNewIndicatorStates[pluginKey].insert(actionId);
    // Starting a running timer restarts it, so clearing several marks in quick succession leads to
    // one write.
    m_newIndicatorSaveTimer->start();
}

void KXActionTreeWidget::flushPendingNewIndicatorStates()
{
    if (m_pendingNewIndicatorStates.isEmpty())
        return;
    // The member is emptied as its content is moved out, so these marks are not written again by
    // the next flush.
    const QHash<QString, QSet<QString>> pending = std::exchange(m_pendingNewIndicatorStates, {});
    QList<std::pair<QString, QVariant>> values;
    for (auto plugin = pending.cbegin(); plugin != pending.cend(); ++plugin) {
        // The key has the same "folder/action id" form that initializeNewIndicatorStates reads;
        // the two must stay alike or cleared marks would come back.
        for (const QString &id : *plugin)
            values.append({plugin.key() + QLatin1Char('/') + id, false});
    }
    SettingsStore file(newIndicatorFilePath());
    file.update({}, values);
    file.flush();
}
