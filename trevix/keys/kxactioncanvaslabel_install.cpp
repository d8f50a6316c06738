// Putting an action on a key: installing a record, refreshing it when its plug-in comes
// and goes, and adding a new action from the action list or for a key-cap skin.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDir>
#include <QFileInfo>

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keys/actionsecrets.h"
#include "keys/keyhost.h"
#include "keys/storedactionreader.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

namespace {

// Models whose full-screen image mode a newly installed action ends.
bool endsFullScreenImageMode(const QString &model)
{
    static const QStringList models = DeviceModelRecords::keysListed(ModelList::FullScreenImageModeEnders);
    return models.contains(model);
}

} // namespace

bool pageChangeOnEveryPage(const QString &model)
{
    return DeviceModelRecords::of(model).sharesPageChangeKnob();
}

void KXActionCanvasLabel::refreshFromManifest(ActionData &action)
{
    d->pluginFilePath = PluginActionLookup::instance()->findPluginPathByUUID(action.UUID);
    if (action.UUID.isEmpty() || d->pluginFilePath.isEmpty() || !QFileInfo::exists(d->pluginFilePath))
        return;
    const QJsonObject entry = PluginActionLookup::instance()->findActionDataFromPluginByUUID(action.UUID);
    auto flag = [&entry](const char *key, bool fallback) {
        const auto it = entry.constFind(QLatin1String(key));
        return it == entry.constEnd() ? fallback : it->toBool();
    };
    action.SupportedInMultiActions = flag("SupportedInMultiActions", true);
    action.DisableCaching = flag("DisableCaching", false);
    action.VisibleInActionsList = flag("VisibleInActionsList", true);
    action.UserTitleEnabled = flag("UserTitleEnabled", true);
}

void KXActionCanvasLabel::applyManifestFlags()
{
    ActionData action = d->model.settings().action();
    refreshFromManifest(action);
    changeAction([&](ActionData &current) { current = action; });
}

void KXActionCanvasLabel::announceAction()
{
    emit sigWillAppearForPrivatePluginAction(getActionUUID(), getContext(), getSettings(-2));
    willAppear();
    titleParametersDidChange();
    willAppearMultiActionItems(QStringList());
    titleParametersDidChangeMultiActionItems(QStringList());
}

void KXActionCanvasLabel::announcePlacedAction()
{
    const QString uuid = d->model.settings().action().UUID;
    if (!uuid.isEmpty() && !PluginActionLookup::instance()->isPluginRemoved(getCurrentDeviceUUID(), uuid))
        announceAction();
}

void KXActionCanvasLabel::setActionData(const ActionData &record, bool)
{
    if (endsFullScreenImageMode(Utilities::getCurrentDevice()) && getCurrentDevice())
        if (KeyHost *host = keyHost())
            host->exitFullScreenImageMode();

    const QJsonObject softwareSettings = d->model.settings().action().SoftwareSettings;
    pruneMultiActionTmpDisplayImages(record.Actions);
    ActionData action = record;
    action.SoftwareSettings = softwareSettings;

    if (d->location != kNotAGridKey) {
        takeKeyTablePosition();
        action.coordinates = ActionData::coordinatesText(d->column, d->row);
        refreshFromManifest(action);
    }
    if (!d->storageCoordinates.isEmpty())
        action.coordinates = d->storageCoordinates;
    changeAction([&](ActionData &current) { current = action; });

    if (d->location != kNotAGridKey && d->location != kNoLocation) {
        adoptLegacyStateImage();
        if (KeyHost *host = keyHost(); !host || !host->composesKeyPicturesAfterLoad())
            updateThisPixmap();
        tryToStartMotionGraphMovie();
        announcePlacedAction();
    }
    markDeviceImageDirty();
}

void KXActionCanvasLabel::setActionData2(const ActionData &record)
{
    changeAction([&](ActionData &current) { current = record; });
    if (d->location == kNotAGridKey)
        return;
    takeKeyTablePosition();
    applyManifestFlags();
    updateThisPixmap();
    tryToStartMotionGraphMovie();
    announcePlacedAction();
}

void KXActionCanvasLabel::setThisActionData(const ActionData &record)
{
    changeAction([&](ActionData &current) { current = record; });
}

void KXActionCanvasLabel::thePluginHaveBeenRemoved(bool removed, bool notify)
{
    if (notify && removed) {
        emit sigWillDisappearForPrivatePluginAction(getActionUUID(), getContext());
        willDisappear();
        willDisappearMultiActionItems(QStringList());
    } else if (notify) {
        announceAction();
    }
    if (!removed && (d->pluginFilePath.isEmpty() || !QFileInfo::exists(d->pluginFilePath)))
        applyManifestFlags();
    updateThisPixmap();
    tryToStartMotionGraphMovie();
    sendThisPixmap();
    emit tryToUpdateChoosingLabelPixmap(this);
}

bool KXActionCanvasLabel::isSupportGetWebIcon() const
{
    const QString &uuid = d->model.settings().action().UUID;
    return !uuid.isEmpty() && uuid != QLatin1String("com.quenby.trevix.multiactions.routine")
        && uuid != QLatin1String("com.quenby.trevix.multiactions.random")
        && uuid != QLatin1String("com.quenby.trevix.system.KnobOperatingGroup");
}

bool KXActionCanvasLabel::installStoredAction(const QString &storageKey, const QJsonValue &stored)
{
    const StoredActionReader::Result result = StoredActionReader::read(storageKey, stored);
    if (!result.accepted) {
        qWarning().noquote() << result.warning;
        emit sigPrintLog(result.warning);
        resetActionData(false);
        return false;
    }
    setActionData(result.action, false);
    return true;
}

void KXActionCanvasLabel::AddAction(ActionData action)
{
    if (!canStoreChange())
        return;
    d->model.settings().selectOwnSettings();
    applyNewActionSettingsDefaults(action);
    prepareNewActionStates(action);
    setActionData(action, false);
    storeAction();

    if (d->model.settings().action().UUID == QLatin1String("com.quenby.trevix.page.change") && d->controller == QLatin1String("Knob")
        && pageChangeOnEveryPage(getCurrentDeviceUUID()))
        storePageChangeOnEveryPage();
    sendThisPixmap();
    if (d->triggerSlot != -1)
        emit sigActionTrigger(d->model.settings().action());
    if (KeyHost *host = keyHost())
        host->clearClickStateOfAllKeys();
    emit sigShowActionPropertyInspectorWidget(this);
    if (!isOnClickStyles())
        changeToClickStyles();
}

bool KXActionCanvasLabel::AddActionFromJson(const QString &, const QString &, const QString &customImage,
                                            const QString &imagePath, int keyCode, bool showInspector)
{
    const QString hotkeyUuid = QStringLiteral("com.quenby.trevix.system.hotkey");
    const ActionData manifestEntry(PluginActionLookup::instance()->findActionDataFromPluginByUUID(hotkeyUuid));
    if (d->controller != QLatin1String("Keypad") || manifestEntry.OnlySupportedInMultiActions)
        return false;

    ActionData action;
    action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
    action.Name = QStringLiteral("Hotkey");
    action.UUID = hotkeyUuid;
    action.Controller = QStringLiteral("Keypad");
    action.Settings = QJsonObject{
        {QStringLiteral("Coalesce"), true},
        {QStringLiteral("Hotkeys"), QJsonArray{KeyActionSettings::defaultHotkeyEntry(keyCode), KeyActionSettings::defaultHotkeyEntry(),
                                               KeyActionSettings::defaultHotkeyEntry()}},
        {QStringLiteral("hotkeyRadioButtonIndex"), 1}};
    QJsonObject state{{QStringLiteral("Image"), imagePath}};

    stopMultiThreadControlList();
    setTmpDisplayString(QString());
    d->model.image().clearTemporaryDisplay();
    emit sigWillDisappearForPrivatePluginAction(getActionUUID(), getContext());
    willDisappear();
    willDisappearMultiActionItems(QStringList());

    const QFileInfo custom(customImage);
    if (!customImage.isEmpty() && custom.isFile()) {
        const QString name = KXProfileManager::instance()->getCustomImagesName(d->profilePath, custom.suffix());
        removeCustomImages();
        const QString target = getCustomImagesAbsolutePath(name);
        if (!target.isEmpty() && Utilities::copyFileToPath(customImage, target, true))
            state.insert(QStringLiteral("Image"), name);
    }
    action.States = QJsonArray{state};
    action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();

    setActionData(action, false);
    storeAction();
    sendThisPixmap();
    if (showInspector)
        emit sigShowActionPropertyInspectorWidget(this);
    return true;
}
