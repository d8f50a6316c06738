// KXDeviceDisplayWidget: loading a scene page into the view's keys (updateActionData).
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "kxlibrary/volumecontroller.h"
#include "scenes/kxprofilemanager.h"
#include "model/profiledata.h"

#include <QAbstractButton>
#include <QDebug>
#include <QTimer>
#include <QJsonArray>
#include <QStringList>

#include <optional>

namespace {

// Fills the view's keys from a scene page. loadSceneIntoKeys first clears the keys, then gives
// each one the action with its coordinates, and finishes it with its grey state, carousel and knob
// text. Strip items and the Jorsk card items are left to their own widgets. Grey keys take back
// settings from the profile manager's last edited entries, provided these were written for the
// same action in the same scene. The hidden extra key is loaded last from its own scene, and
// display-mode models may then switch back to the key pictures.
const QStringList &displayModeModels()
{
    // Read once, on first use, and shared from then on. A later change to the model records is not
    // seen here.
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::DisplayModeScreens);
    return models;
}

// Keys of the Jorsk screen's card lists: that screen loads them itself.
bool isCardSubItemKey(const DeviceViewSceneKey *key)
{
    static const char *const prefixes[] = {"jorskV2CardSubitems,", "jorskV2QuickSubitems,", "jorskV2FocusSubitems,",
                                           "jorskV2KeySubitems,"};
    const QString coordinates = key->profileStorageCoordinates();
    for (const char *prefix : prefixes) {
        // The comma at the end of each prefix is part of the test, so a longer name that merely
        // begins the same way does not match.
        if (coordinates.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// Touch-strip and card-strip items sit at location 100 and are loaded by their own widgets.
constexpr int kStripItemLocation = 100;
const QString kNoCoordinates = QStringLiteral("-1,-1");

// Whether an inspector entry was written for this very key: same scene and same action.
bool entryBelongsTo(const DeviceViewSceneKey *key, const QString &coordinates)
{
    const auto &origins = KXProfileManager::instance()->lastEditedOrigins();
    const auto origin = origins.constFind(coordinates);
    if (origin == origins.constEnd())
        return false;
    // Coordinates repeat from scene to scene, so they cannot identify a key alone. An empty action
    // ID is refused, or an entry without one would match a key without an action.
    return !origin->actionID.isEmpty() && origin->actionID == key->getActionData().ActionID
           && origin->scenePath == key->getCurrentProfilePath();
}

} // namespace

bool KXDeviceDisplayWidget::isDisplayModeModel(const QString &modelKey)
{
    return displayModeModels().contains(modelKey) || DeviceDatasheet::getOriginType(modelKey) == OriginObrech;
}

bool KXDeviceDisplayWidget::isGreyAction(const ActionData &action)
{
    // State indexes into States and comes from stored data, so it may point outside the array.
    // Such an action counts as not grey.
    if (action.States.isEmpty() || action.State < 0 || action.State >= action.States.size())
        return false;
    const QJsonObject state = action.States.at(action.State).toObject();
    const QString image = state.value(QLatin1String("Image")).toString();
    // An image name decides alone when there is one: with "mute.png" the state is not grey even if
    // isGrey is true. The isGrey flag counts only for a state without an image.
    if (!image.isEmpty())
        return image.contains(QLatin1String("_grey"));
    return state.value(QLatin1String("isGrey")).toBool(false);
}

void KXDeviceDisplayWidget::setModeAreas(QWidget *keyArea, QWidget *screensaverArea, QWidget *gifArea)
{
    // Each of these may be null. loadSceneIntoKeys tests them one by one before showing or hiding
    // them.
    d->m_keyArea = keyArea;
    d->m_screensaverArea = screensaverArea;
    d->m_gifArea = gifArea;
}

KXActionCanvasLabel *KXDeviceDisplayWidget::hiddenExtraKey() const
{
    return d->hiddenExtraKey().label();
}

void KXDeviceDisplayWidget::updateActionData(const ProfileData &profile, bool refresh,
                                             QList<KXActionCanvasLabel *> *keys)
{
    // A null list means all keys of the view. An empty list is not the same: no key is loaded, but
    // the mode areas and the hidden extra key are still handled.
    loadSceneIntoKeys(profile, refresh, DeviceViewKeys::of(keys ? *keys : allKeyLabels()));
}

void KXDeviceDisplayWidget::loadSceneIntoKeys(const ProfileData &profile, bool refresh,
                                              const QList<DeviceViewSceneKey *> &keySet)
{
    const bool displayMode = isDisplayModeModel(d->m_modelKey);
    if (displayMode) {
        if (d->m_keyArea)
            d->m_keyArea->show();
        if (d->m_screensaverArea)
            d->m_screensaverArea->hide();
        // Obrech models count as display-mode models too, but their GIF area keeps its visibility.
        if (d->m_gifArea && DeviceDatasheet::getOriginType(d->m_modelKey) != OriginObrech)
            d->m_gifArea->hide();
    }

    KXProfileManager *store = KXProfileManager::instance();
    // Taken once for the whole pass, so that all keys are filled from the same set of edited
    // entries.
    const QMap<QString, QJsonObject> settings = store->lastEditedSettings();
    const QMap<QString, int> pageIndexes = store->lastEditedPageIndexes();
    const QList<ActionData> actions = profile.getActionDataList();

    const int brightness = d->m_controller ? d->m_controller->brightness() : 0;
    // The sound server is asked only when a key shows the level.
    std::optional<int> microphone;

    // A pass of its own before loading, so that a key without an action in the new scene does not
    // keep the old one. The reset must leave the key's coordinates alone, as the next loop finds
    // the action by them.
    for (DeviceViewSceneKey *key : keySet) {
        if (key && !isCardSubItemKey(key) && key->getLocation() != kStripItemLocation)
            key->resetActionData(false);
    }

    const DeviceOriginType family = DeviceDatasheet::getOriginType(d->m_modelKey);
    for (DeviceViewSceneKey *key : keySet) {
        if (!key || isCardSubItemKey(key))
            continue;
        const QString coordinates = key->getActionData().coordinates;
        for (const ActionData &action : actions) {
            // Actions at "-1,-1" have no place on the device. The first action with the key's
            // coordinates wins and ends the search, so later duplicates are ignored.
            if (action.coordinates == kNoCoordinates || action.coordinates != coordinates)
                continue;
            // A strip item that matches is not loaded here, yet it still goes through the grey,
            // carousel and status steps below with the data it already has.
            if (key->getLocation() != kStripItemLocation) {
                key->setActionData(action, false);
                // Notes the key so that its picture can be composed after the load.
                if (d->m_composeAfterLoad)
                    d->m_keysAwaitingPicture << DeviceViewKeys::widgetOf(key);
                key->tryToStopMotionGraphMovie();
            }
            break;
        }
        // A key that got no action has no states, so there is no grey state to work out and its
        // lock is not touched.
        if (!key->getActionData().States.isEmpty())
            applyGreyState(key, settings, pageIndexes);
        if (key->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.LunBo")) {
            key->PlayPerformMultiActionLunBo();
            if (QTimer *timer = key->carouselTimer())
                timer->start();
        }
        emit sigUpdateActionStatus(DeviceViewKeys::labelOf(key));
        DeviceController *keyDevice = key->getCurrentDevice();
        // The key's own device decides, as it may differ from the model this view shows. The
        // view's family is the fallback for a key without a device.
        const DeviceOriginType keyFamily =
            keyDevice ? DeviceDatasheet::getOriginType(keyDevice->modelKey()) : family;
        if (key->getController() == QLatin1String("Knob") && keyFamily != OriginPirrel && keyFamily != OriginPirrelPro) {
            const QString type = key->getActionUUID();
            if (type == QLatin1String("com.quenby.trevix.device.brightness")) {
                key->setTmpDisplayString(QStringLiteral("%1%").arg(brightness));
            } else if (type == QLatin1String("com.quenby.trevix.quickcontrol.microphone")) {
                // An optional, not a plain number, so that a level of 0 counts as already asked.
                // Three microphone knobs on a page cause one query.
                if (!microphone)
                    microphone = VolumeController().getMicrophoneVolume();
                key->setTmpDisplayString(QStringLiteral("%1%").arg(*microphone));
            }
        }
    }

    loadHiddenExtraKey();
    update();

    if (refresh && displayMode) {
        // With the key image mode already on, setChecked(true) would change nothing and emit no
        // signal, so the pictures are refreshed directly.
        if (d->m_keyImageModeButton && d->m_keyImageModeButton->isChecked()) {
            refreshDisplay();
        } else if (d->m_keyImageModeButton) {
            // Must be set before setChecked, which emits its toggle signal at once: the connected
            // slots run inside that call and have to find the flag raised.
            d->m_modeCommandFlag = true;
            d->m_keyImageModeButton->setChecked(true);
        }
    }
}

void KXDeviceDisplayWidget::applyGreyState(DeviceViewSceneKey *key, const QMap<QString, QJsonObject> &settings,
                                           const QMap<QString, int> &pageIndexes)
{
    // Cleared first, so that a key whose action is no longer grey is unlocked even though the
    // method returns early below.
    key->setGreyLocked(false);
    const QString type = key->getActionUUID();
    // Done before the grey test, so that page keys that are not grey are updated too.
    if (type == QLatin1String("com.quenby.trevix.page.goto"))
        key->updatePageGotoCheckedState();
    if (!isGreyAction(key->getActionData()))
        return;
    key->setGreyLocked(true);
    const QString coordinates = key->getActionData().coordinates;
    const bool own = entryBelongsTo(key, coordinates);
    KXProfileManager *store = KXProfileManager::instance();
    if (type == QLatin1String("com.quenby.trevix.system.openApps")) {
        // The key gets a copy of the template with the entry's appId put in, and the rest of the
        // entry is not used. Without a template its settings stay as loaded.
        if (own && settings.contains(coordinates) && !store->appListTemplate().isEmpty()) {
            QJsonObject launch = store->appListTemplate();
            // An entry without an appId gives an undefined value, and inserting that removes the
            // field from the copy.
            launch.insert(QLatin1String("appId"), settings.value(coordinates).value(QLatin1String("appId")));
            key->setSettings(launch);
        }
    } else if (own) {
        // The stored page index is one less than the number the key takes: 2 is set as page 3. A
        // page key without a stored index falls through to the general settings.
        if (type == QLatin1String("com.quenby.trevix.page.goto") && pageIndexes.contains(coordinates))
            key->setPageIndex(pageIndexes.value(coordinates) + 1);
        else if (settings.contains(coordinates))
            key->setSettings(settings.value(coordinates));
    }
    // Comes after the settings so that the picture is drawn from the restored values. Grey keys
    // without an entry of their own are redrawn as well.
    key->updateThisPixmap();
}

void KXDeviceDisplayWidget::loadHiddenExtraKey()
{
    if (!d->hiddenExtraKey())
        return;
    const ProfileData scene = KXProfileManager::instance()->getProfileData(d->hiddenExtraKey()->getCurrentMainProfileName(),
                                                                           d->hiddenExtraKey()->getCurrentMainProfilePath());
    // Only logged: the search below still runs, and if it finds nothing the key keeps its previous
    // action.
    if (scene.manifest.isEmpty())
        qCritical() << "updateActionData" << "the scene has no data (not loaded)";
    const QList<ActionData> actions = scene.getActionDataList();
    for (const ActionData &action : actions) {
        // This key is stored at the fixed place "10,10", so it is looked up by that and not by
        // coordinates of its own.
        if (action.coordinates == QLatin1String("10,10")) {
            d->hiddenExtraKey()->setActionData(action, false);
            break;
        }
    }
}
