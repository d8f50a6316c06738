// JorskShowWidget: the four list records of the scene ("jorskV2CardList", "jorskV2QuickList",
// "jorskV2FocusList", "jorskV2KeyList") that hold the slots' actions and the screen layout.
#include "screendevices/jorsk/jorskshowwidget.h"

#include "keys/kxactioncanvaslabel.h"
#include "model/actiondata.h"
#include "model/profiledata.h"
#include "model/utilities_actions.h"
#include "actions/pluginactionlookup.h"
#include "scenes/kxprofilemanager.h"

#include <QJsonArray>
#include <QPushButton>

#include <algorithm>

namespace {

// Written with each list and compared by loadLayoutData. Raising it makes layouts saved so far
// count as foreign: their slots are still filled, but their layout settings are not taken over.
constexpr int kLayoutVersion = 2;

// Names one stored list: key serves as both coordinates and UUID of its record, prefix begins the
// storage coordinates of its slots.
struct ListRecord
{
    const char *key;
    const char *prefix;
};
constexpr ListRecord kCardList{"jorskV2CardList", "jorskV2CardSubitems"};
constexpr ListRecord kQuickList{"jorskV2QuickList", "jorskV2QuickSubitems"};
constexpr ListRecord kFocusList{"jorskV2FocusList", "jorskV2FocusSubitems"};
constexpr ListRecord kKeyList{"jorskV2KeyList", "jorskV2KeySubitems"};

// A whole number of the object, or the default (a damaged value reads as missing).
int wholeNumber(const QJsonObject &object, const char *key, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // The round trip through qint64 finds fractions: 3.0 comes back unchanged and passes, 2.5
    // comes back as 2 and yields the fallback.
    if (number != double(qint64(number)))
        return fallback;
    // Limited before narrowing, so 5000000000 becomes INT_MAX instead of wrapping; callers then
    // clamp to their own range.
    return int(std::clamp<qint64>(qint64(number), INT_MIN, INT_MAX));
}

// Index 3 of the key list gives "jorskV2KeySubitems,3".
QString storageCoordinates(const ListRecord &list, int index)
{
    return QString::fromLatin1(list.prefix) + QLatin1Char(',') + QString::number(index);
}

} // namespace

// Name and path arrive in separate calls, and each is passed on to the labels at once.
// saveLayoutData writes nothing until both are filled.
void JorskShowWidget::setCurrentMainProfileName(const QString &name)
{
    mainProfileName = name;
    for (KXActionCanvasLabel *label : getListLable())
        applyProfileToLabel(label);
}

void JorskShowWidget::setCurrentMainProfilePath(const QString &path)
{
    mainProfilePath = path;
    for (KXActionCanvasLabel *label : getListLable())
        applyProfileToLabel(label);
}

// Writes all four records in one go. It does nothing while a scene is loading, when half-filled
// slots would overwrite the stored ones, or while no scene is named.
void JorskShowWidget::saveLayoutData()
{
    if (layoutLoading || mainProfileName.isEmpty() || mainProfilePath.isEmpty())
        return;
    QJsonArray weights;
    for (int weight : std::as_const(cardWeights))
        weights.append(weight);
    const QJsonObject layoutObject{{"layoutVersion", kLayoutVersion},
                                   {"cardLayout", cardLayout},
                                   {"volumeModuleCount", volumeModuleCount},
                                   {"activeView", activeView},
                                   {"panelOpacity", panelOpacity},
                                   {"cardWeights", weights}};
    // Each record carries the same layout settings, though loadLayoutData reads them from the card
    // list alone. An action's place in the array is its slot number, so each slot up to the count
    // adds an entry.
    const auto store = [&](const ListRecord &list, const QList<KXActionCanvasLabel *> &labels, int count) {
        ActionData record;
        record.coordinates = QString::fromLatin1(list.key);
        record.UUID = record.coordinates;
        record.Settings = layoutObject;
        for (int i = 0; i < count && i < labels.size(); ++i)
            record.Actions.append(Utilities::getActionDataObject(labels.at(i)->getActionData()));
        KXProfileManager::instance()->onInsertAction(mainProfileName, mainProfilePath, record);
    };
    store(kCardList, cardLabels, int(cardLabels.size()));
    store(kQuickList, quickLabels, int(quickLabels.size()));
    store(kFocusList, focusLabels, int(focusLabels.size()));
    // Of the keys, only the visible ones are stored; the other lists are written in full.
    store(kKeyList, keyLabels, visibleKeyCount);
    // What is written now is ours: later automatic writes may follow.
    foreignLayoutVersion = false;
}

// Replaces what the slots show with the given scene. The order matters: find the records, empty
// the slots, restore the layout, rebuild the widgets, then fill them.
void JorskShowWidget::loadLayoutData(const ProfileData &scene)
{
    ActionData cards, quick, focus, keysList;
    bool hasLayout = false;
    bool anyList = false;
    bool foreignVersion = false;
    for (const ActionData &record : scene.getActionDataList()) {
        const QString &at = record.coordinates;
        if (at == QLatin1String(kCardList.key)) {
            anyList = true;
            cards = record;
            // The card list alone decides on the version. A missing or damaged number reads as 0
            // and so counts as foreign.
            if (wholeNumber(record.Settings, "layoutVersion", 0) == kLayoutVersion)
                hasLayout = true;
            else
                foreignVersion = true;
        } else if (at == QLatin1String(kQuickList.key)) {
            anyList = true;
            quick = record;
        } else if (at == QLatin1String(kFocusList.key)) {
            anyList = true;
            focus = record;
        } else if (at == QLatin1String(kKeyList.key)) {
            anyList = true;
            keysList = record;
        }
    }

    // Keeps saveLayoutData silent during the steps below. It must be lifted again before the save
    // at the end, which would otherwise return at once.
    layoutLoading = true;
    panelOpacity = 25;
    // Slots for which the new scene has no entry would otherwise keep the action of the previous
    // one.
    for (KXActionCanvasLabel *label : getListLable())
        static_cast<DeviceViewSceneKey &>(*label).resetActionData(false);
    clearSceneWidgets();
    if (hasLayout) {
        const QJsonObject &settings = cards.Settings;
        cardLayout = std::clamp(wholeNumber(settings, "cardLayout", TwoLargeTwoSmall), 0, 4);
        volumeModuleCount = 0;
        panelOpacity = std::clamp(wholeNumber(settings, "panelOpacity", 25), 0, 100);
        activeView = std::clamp(wholeNumber(settings, "activeView", 0), 0, 2);
        const QList<int> defaults = defaultCardWeights(cardLayout);
        cardWeights.clear();
        const QJsonValue stored = settings.value(QStringLiteral("cardWeights"));
        // Stored weights are used only if their number fits the layout; otherwise the defaults
        // apply. Each is raised to at least 1 and a non-number counts as 1, so 0, 3, "x", 1
        // becomes 1, 3, 1, 1.
        if (stored.isArray() && stored.toArray().size() == defaults.size()) {
            for (const QJsonValue &weight : stored.toArray())
                cardWeights.append(std::max(1, weight.toInt(1)));
        }
        if (cardWeights.size() != defaults.size())
            cardWeights = defaults;
    }
    for (int i = 0; i < viewButtons.size(); ++i)
        viewButtons.at(i)->setChecked(i == activeView);
    // Both rebuilds use the values just restored and come before the filling, whose last call
    // reads visibleKeyCount.
    rebuildCards();
    rebuildKeys();

    // The slots take their lists whatever the card list's version: a list of another version
    // still holds the user's actions, which must not be lost.
    const auto fill = [](const ActionData &list, const ListRecord &names, const QList<KXActionCanvasLabel *> &labels,
                         int count) {
        for (int i = 0; i < count && i < labels.size(); ++i) {
            KXActionCanvasLabel *label = labels.at(i);
            if (i < list.Actions.size() && list.Actions.at(i).isObject()) {
                const QJsonObject entry = list.Actions.at(i).toObject();
                if (!entry.isEmpty())
                    label->setActionData(ActionData(entry), false);
            }
            // Set for an empty slot too, so that it knows its own place in the list.
            static_cast<DeviceViewSceneKey &>(*label).setProfileStorageCoordinates(storageCoordinates(names, i));
        }
    };
    fill(cards, kCardList, cardLabels, int(cardLabels.size()));
    fill(quick, kQuickList, quickLabels, int(quickLabels.size()));
    fill(focus, kFocusList, focusLabels, int(focusLabels.size()));
    fill(keysList, kKeyList, keyLabels, visibleKeyCount);

    // Called while loading is still on, so a size change is only noted here and saved once below.
    const bool changed = syncVisibleLabelDeviceSizes(true);
    layoutLoading = false;
    // The next tick must render each slot anew, since the cache still holds pictures of the
    // previous scene.
    for (KXActionCanvasLabel *label : getListLable())
        label->markDeviceImageDirty();
    // Describes the scene just loaded and stays set until saveLayoutData next writes the records.
    foreignLayoutVersion = foreignVersion;
    // Fresh records only for a scene without any; records of another version stay as they are.
    if (!anyList || (changed && !foreignVersion))
        saveLayoutData();
}

// Reloads the current scene from the profile manager. If its manifest is empty or not an object,
// the slots stay as they are.
void JorskShowWidget::updateData()
{
    const ProfileData scene = KXProfileManager::instance()->getProfileData(mainProfileName, mainProfilePath);
    if (scene.manifest.isEmpty() || !scene.manifest.isObject())
        return;
    // The old actions are told that they disappear before loadLayoutData empties the slots,
    // because the signal needs their UUID and context. Empty slots and those whose plugin was
    // removed are passed over.
    for (KXActionCanvasLabel *label : getListLable()) {
        PluginActionLookup *plugins = PluginActionLookup::instance();
        if (!label->haveAction()
            || (plugins && plugins->isPluginRemoved(label->getCurrentDeviceUUID(), label->getActionUUID())))
            continue;
        emit label->sigWillDisappearForPrivatePluginAction(label->getActionUUID(), label->getContext());
        static_cast<DeviceViewSceneKey &>(*label).willDisappear();
        static_cast<DeviceViewSceneKey &>(*label).willDisappearMultiActionItems(QStringList());
    }
    loadLayoutData(scene);
    update();
}

// Changing the layout empties the slots of all lists, keys included, and saves the result at once,
// so the stored actions are replaced too. The second argument is ignored.
void JorskShowWidget::setSceneLayout(int layout, int)
{
    cardLayout = std::clamp(layout, 0, 4);
    // The weights change together with the layout, for their number has to match it when the scene
    // is loaded.
    cardWeights = defaultCardWeights(cardLayout);
    volumeModuleCount = 0;
    for (KXActionCanvasLabel *label : getListLable()) {
        static_cast<DeviceViewSceneKey &>(*label).resetActionData(false);
        label->markDeviceImageDirty();
    }
    clearSceneWidgets();
    rebuildCards();
    rebuildKeys();
    saveLayoutData();
}
