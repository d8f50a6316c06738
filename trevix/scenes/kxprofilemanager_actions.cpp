// Action records in scene manifests: placing, replacing, removing and reading the record
// of a key, knob or touch slot. Every change is one locked read-change-save of the scene.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "model/utilities_actions.h"

#include <QDir>
#include <QJsonArray>
#include <QMutexLocker>

namespace {

// Maps a coordinate text to a place in a scene's "Actions" object and edits the record there. The
// methods that change a manifest hand modifyLoadedProfile a callback that edits the root object
// and returns false when there is nothing to change. placeStoredAction chooses between a plain
// key, a jorsk list and a touchbar list, while removal and reading look up plain keys. For "btn"
// actions storingScene first switches to another scene, and canStoreAction and onInsertAction
// share it so that both address the same one. Run-time updates take a separate path: they go into
// d->scenes.temporaryActions under the scenes mutex and leave the manifest alone.
struct ListHead
{
    const char *subitems;
    const char *list;
};

constexpr ListHead kJorskLists[] = {
    {"jorskV2CardSubitems", "jorskV2CardList"},
    {"jorskV2KeySubitems", "jorskV2KeyList"},
    {"jorskV2QuickSubitems", "jorskV2QuickList"},
    {"jorskV2FocusSubitems", "jorskV2FocusList"},
};

// Matches the whole head, not a prefix. A null result is how placeStoredAction learns that the
// coordinates belong to no jorsk list and goes on to its other cases.
const char *jorskListOf(const QString &head)
{
    for (const ListHead &entry : kJorskLists) {
        if (head == QLatin1String(entry.subitems))
            return entry.list;
    }
    return nullptr;
}

bool isTouchStripHead(const QString &head)
{
    return head.startsWith(QLatin1String("touchbar")) && head.endsWith(QLatin1String("Subitems"));
}

// The temporary form keeps what a plug-in set at run time; it is shown, never stored.
QJsonObject temporaryFormOf(const ActionData &action)
{
    QJsonObject object;
    object.insert(QLatin1String("ActionID"), action.ActionID);
    // Only the six multi-action kinds keep their items here.
    if (KXProfileManager::itemsCarryIds(action.UUID))
        object.insert(QLatin1String("Actions"), action.Actions);
    object.insert(QLatin1String("Name"), action.Name);
    object.insert(QLatin1String("Settings"), action.Settings);
    object.insert(QLatin1String("Width"), action.Width);
    object.insert(QLatin1String("Height"), action.Height);
    object.insert(QLatin1String("State"), action.State);
    object.insert(QLatin1String("States"), action.States);
    object.insert(QLatin1String("Controller"), action.Controller);
    object.insert(QLatin1String("UUID"), action.UUID);
    object.insert(QLatin1String("setTitleString"), action.setTitleString);
    object.insert(QLatin1String("setImageString"), action.setImageString);
    return object;
}

// Removes the record at the coordinates from the manifest; false when there is none.
bool removeStoredAction(QJsonObject &root, const QString &coordinates)
{
    // toObject() yields a separate value, so the edited object has to be inserted into root again
    // or the removal would be lost. A missing "Actions" reads as an empty object and ends in
    // false. The key must match the whole coordinate text.
    QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
    if (!actions.contains(coordinates))
        return false;
    actions.remove(coordinates);
    root.insert(QLatin1String("Actions"), actions);
    return true;
}

} // namespace

// Edits only the object passed in; the caller puts it back into the manifest. The text before the
// first comma decides the case: a known jorsk head, a touchbar head, or otherwise a plain key such
// as "2,1", where an existing record is replaced.
void KXProfileManager::placeStoredAction(QJsonObject &actions, const ActionData &actionData)
{
    const QString coordinates = actionData.coordinates;
    const int comma = coordinates.indexOf(QLatin1Char(','));
    const QString head = comma < 0 ? coordinates : coordinates.left(comma);
    const QJsonObject record = Utilities::getActionDataObject(actionData);

    if (const char *listKey = jorskListOf(head)) {
        // Takes only the field right after the head, so "jorskV2KeySubitems,2,0" gives "2".
        // Without a comma the text is empty, toInt fails and nothing is stored.
        const QString indexText = comma < 0 ? QString() : coordinates.mid(comma + 1).section(QLatin1Char(','), 0, 0);
        bool ok = false;
        const int index = indexText.toInt(&ok, 10);
        if (!ok || index < 0)
            return;
        QJsonObject list = actions.value(QLatin1String(listKey)).toObject();
        QJsonArray items = list.value(QLatin1String("Actions")).toArray();
        // An index inside the list replaces, and an index equal to the size appends. A larger
        // index would leave a gap, so it stores no record, except in the quick list, which may be
        // padded up to index 5.
        if (index < items.size()) {
            items.replace(index, record);
        } else if (index == items.size()) {
            items.append(record);
        } else if (qstrcmp(listKey, "jorskV2QuickList") == 0 && index <= 5) {
            // Empty objects fill the gap so that the record lands at its own index. With 2 items
            // and index 4, two empty objects take places 2 and 3 and the record becomes item 4.
            while (items.size() < index)
                items.append(QJsonObject());
            items.append(record);
        }
        // The array and the list object are both copies, so each level is written back in turn,
        // innermost first.
        list.insert(QLatin1String("Actions"), items);
        actions.insert(QLatin1String(listKey), list);
        return;
    }

    if (isTouchStripHead(head)) {
        // The -1 survives only when the coordinates have no comma, and the check below then stores
        // nothing. A field that is not a number counts as index 0.
        int index = -1;
        const QStringList fields = coordinates.split(QLatin1Char(','));
        if (fields.size() > 1) {
            bool ok = false;
            index = fields.at(1).toInt(&ok, 10);
            if (!ok)
                index = 0;
        }
        if (index < 0)
            return;
        // 8 is the length of "Subitems", which isTouchStripHead has already found at the end:
        // "touchbarSubitems" becomes "touchbar", the key of the parent record.
        const QString parentKey = head.left(head.size() - 8);
        QJsonObject parent = actions.value(parentKey).toObject();
        QJsonArray items = parent.value(QLatin1String("Actions")).toArray();
        // Any index at or past the end appends without padding, so index 5 in a list of 2 becomes
        // item 2.
        if (index < items.size())
            items.replace(index, record);
        else
            items.append(record);
        parent.insert(QLatin1String("Actions"), items);
        actions.insert(parentKey, parent);
        return;
    }

    actions.insert(coordinates, record);
}

namespace {

// The scene a key's record is stored in: scene buttons live in the device's button scene,
// whatever scene the key shows.
std::pair<QString, QString> storingScene(const QString &folderName, const QString &folderPath, const ActionData &action)
{
    // For "btn" actions the Icon field serves as the folder name of the scene, and the path is
    // built from it. The caller's name and path are then ignored.
    if (action.Controller != QLatin1String("btn"))
        return {folderName, folderPath};
    return {action.Icon, QDir::toNativeSeparators(Utilities::getTrevixProfilePath() + QLatin1Char('/') + action.Icon)};
}

} // namespace

bool KXProfileManager::canStoreAction(const QString &folderName, const QString &folderPath, const ActionData &action)
{
    const auto [name, path] = storingScene(folderName, folderPath, action);
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(name, QDir::toNativeSeparators(path));
    // The index is tested first because at() must not be called with -1. The answer holds only
    // while the mutex is held, so the scene may have changed by the time the caller acts on it.
    return index >= 0 && !d->scenes.profiles.at(index).manifest.isEmpty();
}

bool KXProfileManager::onInsertAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                      const ActionData &actionData)
{
    const auto [folderName, folderPath] = storingScene(tmpCurrentProfileName, tmpCurrentProfilePath, actionData);
    return modifyLoadedProfile(folderName, folderPath, "onInsertAction", [&](QJsonObject &root) {
        // A manifest without "Actions" is turned down instead of being given a new, empty map.
        if (!root.contains(QLatin1String("Actions")))
            return false;
        QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
        placeStoredAction(actions, actionData);
        root.insert(QLatin1String("Actions"), actions);
        return true;
    });
}

bool KXProfileManager::onUpdateActionTmpData(const QString &tmpCurrentProfileName,
                                             const QString &tmpCurrentProfilePath, const ActionData &actionData)
{
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(tmpCurrentProfileName, QDir::toNativeSeparators(tmpCurrentProfilePath));
    if (index < 0)
        getProfileData(tmpCurrentProfileName, tmpCurrentProfilePath); // logs the missing scene once
    // For a scene that is not loaded a default ProfileData stands in, so both a missing scene and
    // an empty manifest end in the error below.
    const ProfileData stored = index >= 0 ? d->scenes.profiles.at(index) : ProfileData();
    if (stored.manifest.isEmpty()) {
        qCritical().noquote() << "onUpdateActionTmpData" << "no scene is loaded at" << tmpCurrentProfilePath;
        return false;
    }
    // The update is kept only if the manifest has an "Actions" object. Without one nothing is
    // recorded, yet the call still returns true.
    if (stored.manifest.object().value(QLatin1String("Actions")).isObject()) {
        // Entries are grouped by scene and then by coordinates, so a later update for the same
        // slot replaces the earlier one.
        d->scenes.temporaryActions[sceneKey(tmpCurrentProfileName, tmpCurrentProfilePath)].insert(
            actionData.coordinates, LoadedScenes::TemporaryAction{temporaryFormOf(actionData)});
    }
    return true;
}

bool KXProfileManager::onInsertProfile(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                       const QJsonObject &profileJsonObject)
{
    // Replacing a whole manifest is the riskiest change: keep a copy of what it replaces.
    backupSceneManifests(tmpCurrentProfileName, tmpCurrentProfilePath);
    // The backup call above returns no result, so the replacement goes ahead whether or not a copy
    // was written.
    return modifyLoadedProfile(tmpCurrentProfileName, tmpCurrentProfilePath, "onInsertProfile",
                               [&](QJsonObject &root) {
                                   root = profileJsonObject;
                                   return true;
                               });
}

bool KXProfileManager::onInsertActions(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                       const QJsonObject &actionsObject)
{
    return modifyLoadedProfile(tmpCurrentProfileName, tmpCurrentProfilePath, "onInsertActions",
                               [&](QJsonObject &root) {
                                   if (!root.contains(QLatin1String("Actions")))
                                       return false;
                                   // Replaces the whole map: records absent from actionsObject
                                   // disappear, while the other manifest fields stay.
                                   root.insert(QLatin1String("Actions"), actionsObject);
                                   return true;
                               });
}

bool KXProfileManager::onRemoveAction(const QString &tmpCurrentProfileName, const QString &tmpCurrentProfilePath,
                                      qint32 column, qint32 row)
{
    const QString key = ActionData::coordinatesText(column, row);
    return modifyLoadedProfile(tmpCurrentProfileName, tmpCurrentProfilePath, "",
                               [&](QJsonObject &root) { return removeStoredAction(root, key); });
}

bool KXProfileManager::onRemoveActionByCoordinates(const QString &tmpCurrentProfileName,
                                                   const QString &tmpCurrentProfilePath, const QString &coordinates)
{
    if (coordinates.isEmpty())
        return false;
    // The lock stays held through modifyLoadedProfile below, so code that takes the same mutex
    // cannot unload the scene between the check and the removal.
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(tmpCurrentProfileName, QDir::toNativeSeparators(tmpCurrentProfilePath));
    if (index < 0 || d->scenes.profiles.at(index).manifest.isEmpty()) {
        if (index < 0)
            getProfileData(tmpCurrentProfileName, tmpCurrentProfilePath);
        qCritical() << "onRemoveActionByCoordinates" << "The scene data is empty";
        return false;
    }
    return modifyLoadedProfile(tmpCurrentProfileName, tmpCurrentProfilePath, "onRemoveActionByCoordinates",
                               [&](QJsonObject &root) { return removeStoredAction(root, coordinates); });
}

ActionData KXProfileManager::onGetAction(const QString &tmpProfileName, const QString &tmpProfilePath, qint32 column,
                                         qint32 row)
{
    const ProfileData profile = getProfileData(tmpProfileName, tmpProfilePath);
    if (profile.manifest.isEmpty()) {
        qCritical().noquote() << "onGetAction" << "no scene is loaded at" << tmpProfilePath;
        return ActionData(0, -1, QString(), QJsonArray(), QString(), QString(), QString(), 0, QJsonArray(),
                          QJsonArray(), true, false, QString(), QString(), false, true, true);
    }
    const QString key = ActionData::coordinatesText(column, row);
    // Each missing level reads as an empty object, so an unused slot reaches the conversion as an
    // empty record and not as an error.
    const QJsonObject entry =
        profile.manifest.object().value(QLatin1String("Actions")).toObject().value(key).toObject();
    ActionData action = Utilities::QJsonObjectToActionData(entry);
    // Set from the requested position and not from the record, so that even an empty slot comes
    // back with its coordinates.
    action.coordinates = key;
    return action;
}
