// The model side of the sub-action list: loading a key, adding, removing, moving and writing
// sub-actions back into the key's "Actions" array, the routine's step delays, desktop files.
#include "multiaction/kxmultiactionlistwidget.h"

#include "multiaction/delaylineedit.h"
#include "multiaction/subactiondefaults.h"

#include "actions/pluginactionlookup.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "model/utilities_actions.h"
#include "pluginmanager/kxpluginmanager.h"
#include "scenes/kxprofilemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// The parent kinds compared against below. A routine has step delays; toggle, wheel and knob group
// keep an "Index" in their settings.
const QString kRoutine = QStringLiteral("com.quenby.trevix.multiactions.routine");
const QString kToggle = QStringLiteral("com.quenby.trevix.multiactions.toggle");
const QString kWheel = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
const QString kOpen = QStringLiteral("com.quenby.trevix.system.open");
const QString kOpenPluginFolder = QStringLiteral("com.quenby.trevix.system.open.doVideva");
// Milliseconds, used when a sub-action has no readable delay and for files dropped from the
// desktop.
constexpr int kDefaultDelay = 1000;

QString category(const QString &uuid, const QString &pluginFolder)
{
    return Utilities::getActionCategory(uuid, pluginFolder, KXCoreConfiguration::getCategory(),
                                        KXCoreConfiguration::getSoftwareUUID());
}

// The state a record shows: States[State] when State names one.
QJsonObject currentState(const QJsonObject &record)
{
    // Gives an empty object when State is negative or too large, such as State 2 with two states.
    // Callers then find empty strings and fall back to the record's own name and the action's
    // icon.
    const QJsonArray states = record.value(QStringLiteral("States")).toArray();
    const int state = record.value(QStringLiteral("State")).toInt(0);
    if (state >= 0 && state < states.size())
        return states.at(state).toObject();
    return {};
}

QJsonObject currentState(const ActionData &action)
{
    if (action.State >= 0 && action.State < action.States.size())
        return action.States.at(action.State).toObject();
    return {};
}

// A stored "delay" the runner can read: a number. Anything else is shown as the default and
// written back.
bool hasStoredDelay(const QJsonObject &settings)
{
    // A delay stored as the text "500" does not count, so such a step gets the default.
    return settings.value(QStringLiteral("delay")).isDouble();
}

} // namespace

// ---- The key

KXActionCanvasLabel *KXMultiActionListWidget::key() const
{
    // Null when no key is set or the object is of another class; the methods below test for that
    // before they touch the key.
    return qobject_cast<KXActionCanvasLabel *>(m_key.data());
}

QString KXMultiActionListWidget::parentUuid() const
{
    KXActionCanvasLabel *k = key();
    // Without a key this is an empty string, so the comparisons with a parent kind fail and
    // kind-specific work is skipped.
    return k ? k->getThisActionUUID() : QString();
}

bool KXMultiActionListWidget::parentIs(const char *uuid) const
{
    return parentUuid() == QLatin1String(uuid);
}

bool KXMultiActionListWidget::parentKeepsIndex() const
{
    // For these kinds, adding and removing sub-actions also has to keep the "Index" in the key's
    // settings valid.
    const QString parent = parentUuid();
    return parent == kToggle || parent == kWheel || parent == kKnobGroup;
}

void KXMultiActionListWidget::setMultiActionPointer(QObject *keyObject)
{
    // Replaces the whole content: the old rows and their widgets go, then one row is made per
    // record, in array order. That order is the basis of the class, since a row number is used as
    // the index into the key's array everywhere else. A null key leaves an empty list.
    m_key = keyObject;
    {
        // Rebuilding the rows is no change of the user's selection.
        const QSignalBlocker blocker(this);
        clear();
    }
    clearRowWidgets();
    KXActionCanvasLabel *k = key();
    if (k) {
        PluginActionLookup *lookup = PluginActionLookup::instance();
        const QString model = k->getCurrentDeviceUUID();
        const QJsonArray records = k->getMultiActionData();
        const QSignalBlocker blocker(this);
        // What the plug-in side says of a type is asked once per type: a routine repeats few.
        struct TypeFacts
        {
            QString folder;
            QJsonObject entry;
            QString category;
            bool removed = false;
        };
        // A routine of ten steps with two different types asks the plug-in side for two types
        // only. The cache lives for this call, so a plug-in added or removed later is seen at the
        // next load.
        QHash<QString, TypeFacts> facts;
        m_loading = true;
        for (const QJsonValue &value : records) {
            const QJsonObject record = value.toObject();
            const QString uuid = record.value(QStringLiteral("UUID")).toString();
            auto known = facts.find(uuid);
            if (known == facts.end()) {
                TypeFacts type;
                type.folder = lookup->findPluginPathByUUID(uuid);
                type.entry = lookup->findActionDataFromPluginByUUID(uuid);
                type.category = category(uuid, type.folder);
                type.removed = lookup->isPluginRemoved(model, uuid);
                known = facts.insert(uuid, type);
            }
            // The references point into the hash and stay valid here because the next insertion
            // happens only in a later round.
            const QString &folder = known->folder;
            const QJsonObject &entry = known->entry;
            const QJsonObject state = currentState(record);
            // The picture is the state's "MultiActionImage", else the "Icon" of the plug-in's
            // entry; the name is the state's, else the record's.
            QString image = state.value(QStringLiteral("MultiActionImage")).toString();
            if (image.isEmpty())
                image = entry.value(QStringLiteral("Icon")).toString();
            QString name = state.value(QStringLiteral("Name")).toString();
            if (name.isEmpty())
                name = record.value(QStringLiteral("Name")).toString();
            QString icon = QDir::toNativeSeparators(folder + QLatin1Char('/') + image);
            QString title = LanguageUtilities::withColon(known->category, name);
            // A removed plug-in's sub-action keeps its row, with a question mark and the "Custom"
            // category. Dropping the row would shift the later rows against the array.
            if (known->removed) {
                icon = QStringLiteral(":/images/question_icon.png");
                title = LanguageUtilities::withColon(LanguageUtilities::instance()->getTranslation(
                                                         QStringLiteral("Custom"), QStringLiteral("自定义")),
                                                     name);
            }
            addCustomItemWidget(record, icon, title, state.value(QStringLiteral("Title")).toString());
        }
        m_loading = false;
    }
    // Loading ends with no row selected. UpDateDelay comes last because it makes the inline
    // editors for the rows that exist by then; it is needed without a key too, to bring the empty
    // tip up to date.
    setCurrentItem(nullptr);
    UpDateDelay();
}

// ---- Adding

void KXMultiActionListWidget::addMultiActionItem(const PluginData &plugin, const ActionData &dropped, QPoint pos)
{
    // Adds a dropped action at the drop position with fresh default settings;
    // addWholeMultiActionItem is the variant that keeps the settings it is given.
    KXActionCanvasLabel *k = key();
    if (!k)
        return;
    ActionData action = dropped;
    // A new ID keeps two drops of the same action apart. The dropped Settings are replaced
    // completely.
    action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    action.Settings = SubActionDefaults::settingsFor(action.UUID);

    // In a knob group a plain hotkey gets the knob picture of the device's family. This replaces
    // the whole first state, its name included, so it has to precede rowLook and the making of the
    // record. States must not be empty, as element 0 is assigned.
    if (SubActionDefaults::isPlainHotkey(action.UUID) && parentUuid() == kKnobGroup && !action.States.isEmpty()) {
        const DeviceOriginType family = DeviceDatasheet::getOriginType(k->getCurrentDeviceUUID());
        if (family == DeviceOriginType::OriginPirrelPro)
            action.States[0] = QJsonObject{{"Image", "Images/Pirrelpro_Knob_btn_custom_trigger_hotkey"}};
        else if (family == DeviceOriginType::OriginPirrel)
            action.States[0] = QJsonObject{{"Image", "Images/Pirrel_Knob_btn_custom_trigger_hotkey"}};
    }

    const auto [icon, title] = rowLook(plugin, action);

    const QJsonObject record = Utilities::getActionDataObject(action);
    // The item under the pointer is looked up before anything is inserted. Dropping on row 1 makes
    // the new sub-action row 1 and pushes the old one to 2; dropping on free space appends. Row
    // and record go to the same place in both branches.
    QListWidgetItem *under = itemAt(pos);
    int row;
    if (under) {
        row = this->row(under);
        insertCustomItemWidget(row, record, icon, title, QString());
        insertMultiActionItemData(row, record);
    } else {
        addCustomItemWidget(record, icon, title, QString());
        addMultiActionItemData(record);
        row = count() - 1;
    }
    // The row is selected and announced to the key before listeners hear of the selection, so the
    // key already has the new sub-action as its selected one when they react.
    makeCurrent(row);
    announceAppearance(row, false);
    emit sigMultiActionCurrentItemChanged(row, action.UUID);

    keepIndexAfterAdd(k);
    // Gives the new row its delay field and stores the default delay if its settings hold none.
    if (parentUuid() == kRoutine)
        UpDateDelay();
}

QPair<QString, QString> KXMultiActionListWidget::rowLook(const PluginData &plugin, const ActionData &action)
{
    const QString pluginFolder = plugin.FolderPath + QLatin1Char('/') + plugin.FolderName;
    // The plug-in's own category text wins; only an empty one is looked up by UUID and folder.
    QString categoryText = plugin.Category;
    if (categoryText.isEmpty())
        categoryText = category(action.UUID, pluginFolder);
    const QJsonObject state = currentState(action);
    QString image = state.value(QStringLiteral("MultiActionImage")).toString();
    if (image.isEmpty())
        image = action.Icon;
    QString name = state.value(QStringLiteral("Name")).toString();
    if (name.isEmpty())
        name = action.Name;
    return {pluginFolder + QLatin1Char('/') + image, LanguageUtilities::withColon(categoryText, name)};
}

void KXMultiActionListWidget::keepIndexAfterAdd(KXActionCanvasLabel *k)
{
    if (!parentKeepsIndex())
        return;
    // A missing, zero or negative Index ends as 0, while an Index of 2 stays 2: adding does not
    // change which sub-action is current.
    QJsonObject settings = k->getThisSettings();
    settings.insert(QStringLiteral("Index"), qMax(settings.value(QStringLiteral("Index")).toInt(0), 0));
    k->setThisSettings(settings);
    static_cast<DeviceViewSceneKey &>(*k).tryToStopMotionGraphMovie();
    k->sendThisPixmap();
}

void KXMultiActionListWidget::addWholeMultiActionItem(const PluginData &plugin, const ActionData &prepared, QPoint)
{
    KXActionCanvasLabel *k = key();
    if (!k)
        return;
    // Keeps the prepared settings, ignores the position and always appends. Only the ActionID is
    // new, so that a copy does not share it with its source.
    ActionData action = prepared;
    action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    const QJsonObject state = currentState(action);
    const auto [icon, title] = rowLook(plugin, action);

    const QJsonObject record = Utilities::getActionDataObject(action);
    addCustomItemWidget(record, icon, title, QString());
    addMultiActionItemData(record);
    const int row = count() - 1;
    makeCurrent(row);
    // The appended sub-action is the one announced: it becomes the key's selected one first.
    announceAppearance(row, false);

    keepIndexAfterAdd(k);
    // Only a routine is told of the new selection here. The title goes into the same item data
    // role that setMultiActionTitle writes.
    if (parentUuid() == kRoutine) {
        UpDateDelay();
        item(row)->setData(Qt::UserRole + 3, state.value(QStringLiteral("Title")).toString());
        emit sigMultiActionCurrentItemChanged(row, action.UUID);
    }
}

void KXMultiActionListWidget::useAddMultiActionItem(const PluginData &plugin, const ActionData &action, QPoint pos)
{
    addWholeMultiActionItem(plugin, action, pos);
}

void KXMultiActionListWidget::announceAppearance(int row, bool keepSelection)
{
    KXActionCanvasLabel *k = key();
    if (!k)
        return;
    // The key sends its events for its selected item, so the index is set to the row before
    // willAppear and the title event go out.
    DeviceViewSceneKey &sceneKey = *k;
    const int previous = k->model().settings().selectedItem();
    sceneKey.setSelectedItemIndex(row);
    sceneKey.willAppear();
    static_cast<PluginEventKey &>(*k).titleParametersDidChange();
    // When the former selection is kept, it moves along with its sub-action: with a row inserted
    // at 1, a selection of 2 becomes 3 and one of 0 stays 0. Otherwise the new row remains
    // selected.
    if (keepSelection)
        sceneKey.setSelectedItemIndex(previous >= row ? previous + 1 : previous);
}

void KXMultiActionListWidget::makeCurrent(int row)
{
    // Leaves exactly one row selected, and that row current.
    clearSelection();
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// ---- Writing the array

void KXMultiActionListWidget::insertMultiActionItemData(int row, const QJsonObject &record)
{
    if (KXActionCanvasLabel *k = key()) {
        // records is a copy of the key's array, so a change counts only once it is handed back
        // with setMultiActionData. The same holds for the methods below.
        QJsonArray records = k->getMultiActionData();
        // The position is held to the array: row 5 with three records appends at 3.
        records.insert(qBound(0, row, int(records.size())), record);
        k->setMultiActionData(records);
    }
}

void KXMultiActionListWidget::addMultiActionItemData(const QJsonObject &record)
{
    if (KXActionCanvasLabel *k = key()) {
        QJsonArray records = k->getMultiActionData();
        records.append(record);
        k->setMultiActionData(records);
    }
}

void KXMultiActionListWidget::removeMultiActionItemData(int row)
{
    if (KXActionCanvasLabel *k = key()) {
        QJsonArray records = k->getMultiActionData();
        if (row < 0 || row >= records.size())
            return;
        records.removeAt(row);
        k->setMultiActionData(records);
    }
}

void KXMultiActionListWidget::swapMultiActionItemData(int from, int to)
{
    KXActionCanvasLabel *k = key();
    if (!k || from == to)
        return;
    QJsonArray records = k->getMultiActionData();
    if (from < 0 || from >= records.size() || to < 0 || to > records.size())
        return;
    // This moves one record rather than exchanging two. The copy goes in first and the original is
    // removed after; if the copy landed in front, the original has moved on by one. With a, b, c,
    // from 0 to 2 gives b, a, c, and from 2 to 0 gives c, a, b. So "to" counts places before the
    // removal and may equal the size, meaning the end.
    records.insert(to, records.at(from));
    records.removeAt(to < from ? from + 1 : from);
    k->setMultiActionData(records);
}

// ---- Removing

void KXMultiActionListWidget::removeSubAction(int row)
{
    // Removes a sub-action in a fixed order: it is announced as disappearing while its record
    // still exists, then the record and the row go, then Index and row widgets are adjusted to the
    // shorter list.
    KXActionCanvasLabel *k = key();
    if (!k || row < 0 || row >= count())
        return;
    // The sub-action that goes is the one announced, whatever the key had selected.
    DeviceViewSceneKey &sceneKey = *k;
    const int previous = k->model().settings().selectedItem();
    sceneKey.setSelectedItemIndex(row);
    emit k->sigWillDisappearForPrivatePluginAction(k->getActionUUID(), k->getContext());
    sceneKey.willDisappear();
    // The key's own selection is put back, adjusted for the gap. After removing row 1, a selection
    // of 1 becomes -1, 3 becomes 2 and 0 stays 0.
    sceneKey.setSelectedItemIndex(previous == row ? -1 : previous > row ? previous - 1 : previous);

    // The selection moves to the row above while the doomed row still exists; for row 0 it stays
    // at 0.
    makeCurrent(qMax(row - 1, 0));
    removeMultiActionItemData(row);
    // takeItem passes ownership to the caller, so the item has to be deleted here.
    delete takeItem(row);

    if (parentKeepsIndex()) {
        QJsonObject settings = k->getThisSettings();
        const int index = settings.value(QStringLiteral("Index")).toInt(0);
        // Index follows the records that moved up. With row 1 removed, Index 3 becomes 2 and Index
        // 1 becomes 0, the one before it; Index 0 is untouched and the key is not redrawn.
        if (index >= row) {
            settings.insert(QStringLiteral("Index"), qMax(index - 1, 0));
            k->setThisSettings(settings);
            static_cast<DeviceViewSceneKey &>(*k).tryToStartMotionGraphMovie();
            k->sendThisPixmap();
        }
    }
    removeRowWidgets(row);
    UpDateDelay();
}

void KXMultiActionListWidget::deleteMultiActionItemData()
{
    onTriggeredDeleteItemAction();
}

// ---- Moving

void KXMultiActionListWidget::moveCurrentItem(int step)
{
    KXActionCanvasLabel *k = key();
    if (!k || count() == 0)
        return;
    const int current = currentRow();
    // With no current row the first press only selects the first row and moves nothing.
    if (current < 0) {
        setCurrentRow(0);
        return;
    }
    // step is meant to be -1 or 1. For neighbours, moving the row and exchanging the two records
    // below give the same order; a larger step would not.
    const int target = current + step;
    if (target < 0 || target >= count())
        return;
    {
        // Taking the current item out makes the list choose another one. Blocked signals keep that
        // passing selection from listeners while rows and records disagree.
        const QSignalBlocker blocker(this);
        QListWidgetItem *moved = takeItem(current);
        insertItem(target, moved);
    }
    QJsonArray records = k->getMultiActionData();
    if (step != 0 && current < records.size() && target < records.size()) {
        const QJsonValue a = records.at(current);
        records[current] = records.at(target);
        records[target] = a;
    }
    k->setMultiActionData(records);
    // The delay fields are made again so that each one stands for the record now in its row.
    if (parentUuid() == kRoutine)
        UpDateDelay();
    makeCurrent(target);
    // Told after the array is stored, because getItemActionUUID reads the UUID from the key's
    // records.
    emit sigMultiActionCurrentItemChanged(target, getItemActionUUID(target));
}

QString KXMultiActionListWidget::getItemActionUUID(int row) const
{
    KXActionCanvasLabel *k = key();
    if (!k)
        return QString();
    const QJsonArray records = k->getMultiActionData();
    // A row outside the array, such as -1 for no selection, stands for the key itself and gives
    // its own UUID.
    if (row < 0 || row >= records.size())
        return k->getThisActionUUID();
    return records.at(row).toObject().value(QStringLiteral("UUID")).toString();
}

void KXMultiActionListWidget::setMultiActionTitle(const QString &title, int row)
{
    // Only the shown text changes; the stored record is not touched. item() gives null for a row
    // that does not exist.
    if (QListWidgetItem *row_ = item(row)) {
        row_->setData(Qt::UserRole + 3, title);
        viewport()->update();
    }
}

// ---- Step delays

void KXMultiActionListWidget::WriteDelayJson(int row, int ms)
{
    KXActionCanvasLabel *k = key();
    if (!k || row < 0 || row >= k->getMultiActionData().size())
        return;
    QJsonObject settings = k->getMultiActionItemSettingsData(row);
    // An unchanged delay is not stored again. A missing delay is not equal to any number, so the
    // first value is always written.
    if (settings.value(QStringLiteral("delay")) == QJsonValue(ms))
        return;
    settings.insert(QStringLiteral("delay"), ms);
    k->setMultiActionItemSettingsData(settings, row);
}

void KXMultiActionListWidget::UpDateDelay()
{
    // Rebuilds the inline editors of all rows instead of patching them, which is why adding,
    // removing and moving can all end with this call. Without a key it stops after the widgets.
    updateEmptyTip();
    clearRowWidgets();
    for (int i = 0; i < count(); ++i)
        addInlineEditor(item(i));
    placeRowWidgets();
    KXActionCanvasLabel *k = key();
    if (!k)
        return;
    // Missing delays are shown as the default and written back together, in one store.
    QJsonArray records = k->getMultiActionData();
    bool filled = false;
    // Field i is taken to belong to record i, so the fields must be made in row order. The loop
    // stops at the shorter of the two; without delay fields nothing is read or written.
    for (int i = 0; i < m_delayFields.size() && i < records.size(); ++i) {
        QJsonObject record = records.at(i).toObject();
        QJsonObject settings = record.value(QStringLiteral("Settings")).toObject();
        // With one step storing 250 and another storing nothing, the fields show 250 and 1000, and
        // the array is stored once with the second delay filled in.
        int delay = kDefaultDelay;
        if (hasStoredDelay(settings)) {
            delay = settings.value(QStringLiteral("delay")).toInt();
        } else {
            settings.insert(QStringLiteral("delay"), kDefaultDelay);
            record.insert(QStringLiteral("Settings"), settings);
            records[i] = record;
            filled = true;
        }
        // setText emits textChanged; blocked, so that filling a field is not taken for an edit.
        const QSignalBlocker blocker(m_delayFields.at(i));
        m_delayFields.at(i)->setText(QString::number(delay));
    }
    if (filled)
        k->setMultiActionData(records);
}

// ---- Files from the desktop

bool KXMultiActionListWidget::constructDragExternalFileInformation(QString &text, bool &valid, bool &isCmd,
                                                                   FileInformation &info)
{
    // The whole URL is decoded, "%20" included, so a name with blanks names its file.
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    // Only the first line of the text is used, so several files dropped together give the first. A
    // URL that is not a local file yields an empty path and the method returns false, leaving
    // valid and info as they were.
    const QString path = QUrl(line).toLocalFile();
    const QFileInfo file(path);
    if (!path.isEmpty() && (file.isFile() || file.isDir())) {
        valid = true;
        if (info.targetPath != path)
            info.sourcePath = path;
        // baseName stops at the first dot: "setup.v2.exe" becomes "setup".
        info.baseName = file.baseName();
        isCmd = false;
        return true;
    }
    if (!path.isEmpty() && file.isSymLink()) {
        // A link that leads nowhere: kept as it is, opened as the link itself.
        valid = true;
        info.sourcePath = path;
        info.targetPath = path;
        info.baseName = file.baseName();
        isCmd = true;
        return true;
    }
    isCmd = false;
    return false;
}

void KXMultiActionListWidget::constructDropExternalActionData(PluginData &plugin, ActionData &action, bool isCmd,
                                                              FileInformation &info)
{
    // Fills both output records as if the built-in open action had been dropped with this path
    // already set, ready for the same adding code as any other action.
    action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    QJsonObject settings{{"path", info.sourcePath}, {"delay", kDefaultDelay}};
    // The key is present only for a link that leads nowhere; other files carry no "isCmd" at all.
    if (isCmd)
        settings.insert(QStringLiteral("isCmd"), true);
    action.Settings = settings;
    action.State = 0;
    // The empty "MultiActionImage" and "Name" make rowLook fall back to the action's Icon and Name
    // set below, so the row is named "Open", while the file's base name is the title.
    action.States = QJsonArray{QJsonObject{{"Image", "Images/btn_launch"},
                                           {"MultiActionImage", ""},
                                           {"Name", ""},
                                           {"Title", info.baseName},
                                           {"ShowTitle", true}}};
    action.Icon = QStringLiteral("Images/launch_white");
    action.Name = QStringLiteral("Open");
    action.Tooltip = QStringLiteral("Open an app, file or folder");
    action.UUID = kOpen;
    action.SupportedInMultiActions = true;

    QJsonObject manifest;
    // The built-in plug-ins' folder is the manager's (beside the program on this platform).
    QString builtIns;
    // The manager may not exist yet; the manifest then stays empty and the folder is worked out
    // below.
    if (KXPluginManager *manager = KXPluginManager::existingInstance()) {
        manifest = manager->getPrivatePluginsData().value(kOpenPluginFolder);
        builtIns = manager->privatePluginsPath();
    }
    if (builtIns.isEmpty()) {
        // The folder is taken relative to the program's parent: a program in /x/bin looks in
        // /x/Resources/plugins.
        QDir applicationFolder(QCoreApplication::applicationDirPath());
        applicationFolder.cdUp();
        builtIns = applicationFolder.absolutePath() + QStringLiteral("/Resources/plugins");
    }
    // Assigning the record replaces every field, so the folder path and name have to be set after
    // it.
    plugin = PluginData(manifest);
    plugin.FolderPath = QDir::toNativeSeparators(builtIns);
    plugin.FolderName = kOpenPluginFolder;
}
