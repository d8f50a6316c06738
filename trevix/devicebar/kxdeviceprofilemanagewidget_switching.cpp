// Scene operations of the bar (add, rebind, rename, delete, remove request) and the switches
// that key actions, knobs, the settings window and the application monitor ask for. The bar
// never loads a scene: it announces it, and the main window loads it onto the device.
#include "devicebar/kxdeviceprofilemanagewidget.h"

#include "common/utilities.h"
#include "controls/kxradiobutton.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"

#include <QDir>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

bool isKeyboardModel(const QString &modelKey)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    return family == OriginVarnok || family == OriginTolvane;
}

// A scene is identified by its folder name and path. The visible name does not serve, as it can be
// shared by several scenes and changes on a rename.
bool sameScene(const ProfileInformation &a, const ProfileInformation &b)
{
    return a.folderName == b.folderName && a.folderPath == b.folderPath;
}

// A scene bound to no application: "*" in the record's binding or its first binding slot
// (the form the scene store keeps).
bool isUnbound(const ProfileInformation &scene)
{
    return scene.AppIdentifier == QLatin1String("*") || scene.AppIdentifiers.value(0) == QLatin1String("*");
}

// Both parts must match: two units of one model share the key and differ only in the serial
// number.
bool isShownDevice(const QString &deviceUUID, const QString &serialNumber)
{
    return deviceUUID == Utilities::getCurrentDevice() && serialNumber == Utilities::getCurrentSerialNumber();
}

} // namespace

// Creates the button for a new scene and records it. Models that show only themes have no scene
// buttons, so nothing happens for them.
void KXDeviceProfileManageWidget::onAddProfile(const ProfileInformation &profileInformation, bool selectNewProfile)
{
    if (DeviceModelRecords::of(profileInformation.DeviceUUID).showsThemesOnly())
        return;
    auto *button = new KXRadioButton(profileContainerWidget, KXRadioButton::Look::Inherited);
    button->setCallbackFunc(callbackFunc);
    button->setFixedHeight(40);
    button->setText(profileInformation.Name);
    button->setChecked(selectNewProfile);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    if (selectNewProfile)
        currentClickedButton = button;
    connectSceneClick(button);
    connectSceneButton(button, true);
    profileButtonMap.insert(button, profileInformation);
    KXProfileManager *store = KXProfileManager::instance();
    store->displayedSceneCount() = int(profileButtonMap.size());

    const QString device = Utilities::getCurrentDevice();
    // Applies only when all three hold: a keyboard model, a new scene named exactly "Keyboard",
    // and a keyboard scene already present.
    if (isKeyboardModel(device) && profileInformation.Name == QLatin1String("Keyboard") && hasKeyboardScene) {
        // The device shows its keyboard scene already: the new one must not become a second.
        const QString renamed = QStringLiteral("Keyboard_");
        ProfileData data = store->getProfileData(profileInformation.folderName, profileInformation.folderPath);
        QJsonObject root = data.manifest.object();
        // onClickRemoveProfile refuses to delete a scene that is named "Keyboard" and has this
        // field. Taking away both the field and the name leaves the added scene deletable.
        root.remove(QStringLiteral("IsKeyBoard"));
        root.insert(QStringLiteral("Name"), renamed);
        data.manifest.setObject(root);
        data.Name = renamed;
        store->saveProfileData(data);
        button->setText(renamed);
        // value() returns a copy, so the changed list has to be handed back to the store for the
        // new name to last.
        QList<ProfileInformation> list = store->getManifestProfileNameList().value(device);
        for (ProfileInformation &listed : list) {
            if (sameScene(listed, profileInformation)) {
                listed.Name = renamed;
                store->updateDeviceProfileData(device, list);
            }
        }
    }
    profileLayout->addWidget(button);
    storeDisplayOrder(profileInformation.DeviceUUID);
}

// Only asks for the removal; the button goes later, in onDeleteProfile. On a themes-only model
// there is no selected scene, so the request carries an empty record.
void KXDeviceProfileManageWidget::onClickRemoveProfile()
{
    ProfileInformation scene;
    const QString device = Utilities::getCurrentDevice();
    if (!DeviceModelRecords::of(device).showsThemesOnly()) {
        if (!currentClickedButton)
            return;
        scene = profileButtonMap.value(currentClickedButton);
    }
    // The name alone does not protect a scene: its manifest must have the keyboard field as well,
    // so an ordinary scene that happens to be called "Keyboard" can be deleted.
    if (isKeyboardModel(device) && scene.Name == QLatin1String("Keyboard")
        && KXProfileManager::instance()->hasIsKeyBoardField(scene.folderPath + QStringLiteral("/manifest.json")))
        return; // the keyboard scene stays
    emit sigRemoveProfile(scene);
}

// Replaces the whole stored record, so later switches see the new binding. The button's text is
// left alone, and records of a device other than the current one are ignored.
void KXDeviceProfileManageWidget::onProfileAppIdentifierChanged(const ProfileInformation &newProfileInformation)
{
    if (newProfileInformation.DeviceUUID != Utilities::getCurrentDevice())
        return;
    for (auto it = profileButtonMap.begin(); it != profileButtonMap.end(); ++it) {
        if (sameScene(it.value(), newProfileInformation)) {
            it.value() = newProfileInformation;
            return;
        }
    }
}

// Finds the button by folder, since the old name is no longer in the record passed in. A scene
// that has no button here changes nothing.
void KXDeviceProfileManageWidget::onRenameProfile(const ProfileInformation &newProfileInformation)
{
    if (DeviceModelRecords::of(newProfileInformation.DeviceUUID).showsThemesOnly())
        return;
    for (auto it = profileButtonMap.begin(); it != profileButtonMap.end(); ++it) {
        if (sameScene(it.value(), newProfileInformation)) {
            it.value() = newProfileInformation;
            it.key()->setText(newProfileInformation.Name);
            return;
        }
    }
}

void KXDeviceProfileManageWidget::onDeleteProfile(const ProfileInformation &profileInformation)
{
    if (DeviceModelRecords::of(profileInformation.DeviceUUID).showsThemesOnly())
        return;
    for (auto it = profileButtonMap.begin(); it != profileButtonMap.end(); ++it) {
        if (!sameScene(it.value(), profileInformation))
            continue;
        KXRadioButton *removed = it.key();
        // The state is read while the button is still in place, because it decides further down
        // whether another scene must take over.
        const bool wasChecked = removed->isChecked();
        // The button leaves the map and the layout before a successor is sought, so the search
        // cannot return the one being removed. The pointer was saved above, as erasing invalidates
        // the iterator.
        profileButtonMap.erase(it);
        profileLayout->removeWidget(removed);
        KXProfileManager::instance()->displayedSceneCount() = int(profileButtonMap.size());
        // The last scene gone means a new one is requested, so the device is not left without any.
        if (profileButtonMap.isEmpty() || profileLayout->count() == 0) {
            emit sigCreateProfile();
        } else if (wasChecked) {
            KXRadioButton *next = GetNextAvailableKXRadioButton(0);
            // The search may return something without a scene record; only a registered button is
            // selected and announced.
            if (profileButtonMap.contains(next)) {
                selectButton(next);
                emit sigSelectProfile(profileButtonMap.value(next));
            }
        }
        delete removed;
        break;
    }
    storeDisplayOrder(Utilities::getCurrentDevice());
}

// Returns the first layout position whose folder name starts with the id, or -1: "ab12" finds a
// folder "ab12-copy". An empty id would match the first scene, so both callers test for that
// beforehand.
int KXDeviceProfileManageWidget::shownSceneMatching(const QString &sceneId) const
{
    for (int i = 0; i < profileLayout->count(); ++i) {
        const QString folder = recordAt(i).folderName;
        if (!folder.isEmpty() && folder.startsWith(sceneId))
            return i;
    }
    return -1;
}

// Looks for the id among the scenes of the device, then tries the word "PreviousScene", then steps
// on. For a device that is not shown there are no buttons to move, so the scene is only announced.
void KXDeviceProfileManageWidget::onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID,
                                                  QString serialNumber)
{
    if (!ProfileUUID.isEmpty()) {
        if (isShownDevice(deviceUUID, serialNumber)) {
            if (const int position = shownSceneMatching(ProfileUUID); position >= 0) {
                auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(position)->widget());
                // A scene that is already selected is not announced again, which spares the device
                // a needless reload. The request still counts as served and does not fall through
                // to the next scene.
                if (!button->isChecked()) {
                    selectButton(button);
                    emit sigSelectProfile(recordAt(position));
                }
                return;
            }
        } else {
            const QList<ProfileInformation> scenes =
                KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(deviceUUID, serialNumber);
            // A lone scene leaves nothing to switch to. The call then falls through to a step,
            // which ends without a signal for fewer than two scenes.
            if (scenes.size() >= 2) {
                for (const ProfileInformation &scene : scenes) {
                    if (scene.folderName.startsWith(ProfileUUID)) {
                        emit sigSelectProfile(scene);
                        return;
                    }
                }
            }
        }
        if (ProfileUUID == QLatin1String("PreviousScene")) {
            onSwitchToPreviousProfile(deviceUUID, serialNumber);
            return;
        }
    }
    // An empty or unknown id steps on to the next scene (callers rely on this fallback).
    onSwitchToNextProfile(deviceUUID, serialNumber);
}

// The variant with a page. Unlike the one above, it announces the scene even if it is already
// selected or the device's only one, because the page may still have to change.
void KXDeviceProfileManageWidget::onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, qint32 page,
                                                  QString serialNumber)
{
    if (!ProfileUUID.isEmpty()) {
        if (isShownDevice(deviceUUID, serialNumber)) {
            if (const int position = shownSceneMatching(ProfileUUID); position >= 0) {
                selectButton(qobject_cast<KXRadioButton *>(profileLayout->itemAt(position)->widget()));
                emit sigSelectProfileAndUpdatePage(recordAt(position), page);
                return;
            }
        } else {
            const QList<ProfileInformation> scenes =
                KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(deviceUUID, serialNumber);
            for (const ProfileInformation &scene : scenes) {
                if (scene.folderName.startsWith(ProfileUUID)) {
                    emit sigSelectProfileAndUpdatePage(scene, page);
                    return;
                }
            }
        }
        if (ProfileUUID == QLatin1String("PreviousScene")) {
            onSwitchToPreviousProfile(deviceUUID, serialNumber);
            return;
        }
    }
    // Stepping goes through sigSelectProfile, which has no page, so the requested page is dropped
    // when the id is not found.
    onSwitchToNextProfile(deviceUUID, serialNumber);
}

namespace {

// The other device's scene one step from its current one, wrapping; empty when its current
// scene is not in its list.
ProfileInformation stepOnOtherDevice(const QString &deviceUUID, const QString &serialNumber, int step)
{
    // getDeviceConfig fills both by reference. Only the folder name is compared below; the path is
    // needed for the call alone.
    QString name;
    QString path;
    Utilities::getDeviceConfig(deviceUUID, name, path, serialNumber);
    const QList<ProfileInformation> scenes =
        KXProfileManager::instance()->getDeviceSerialNumberProfileNameList(deviceUUID, serialNumber);
    if (scenes.size() < 2)
        return {};
    const int count = int(scenes.size());
    for (int i = 0; i < count; ++i) {
        // The added count keeps the index from going negative, as the remainder of a negative
        // number is negative in C++. With three scenes, position 0 and step -1, (-1 % 3 + 3) % 3
        // gives 2; position 2 and step 1 gives 0.
        if (scenes.at(i).folderName == name)
            return scenes.at(((i + step) % count + count) % count);
    }
    return {};
}

} // namespace

void KXDeviceProfileManageWidget::onSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber)
{
    stepProfile(deviceUUID, serialNumber, -1);
}

void KXDeviceProfileManageWidget::onSwitchToNextProfile(const QString &deviceUUID, QString serialNumber)
{
    stepProfile(deviceUUID, serialNumber, 1);
}

// Shared by both directions: step is -1 or 1. For another device the neighbour comes from the
// store and its saved configuration, for the shown one from the checked button in the layout.
void KXDeviceProfileManageWidget::stepProfile(const QString &deviceUUID, const QString &serialNumber, int step)
{
    if (!isShownDevice(deviceUUID, serialNumber)) {
        const ProfileInformation scene = stepOnOtherDevice(deviceUUID, serialNumber, step);
        if (!scene.folderName.isEmpty())
            emit sigSelectProfile(scene);
        return;
    }
    const int count = profileLayout->count();
    if (count < 2)
        return;
    for (int i = 0; i < count; ++i) {
        auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget());
        // The starting point is the checked button. If none is checked, the loop runs out and
        // nothing is announced.
        if (!button || !button->isChecked() || !profileButtonMap.contains(button))
            continue;
        // The search starts at the neighbour and wraps at the ends: with four entries, stepping
        // back from 0 starts at 3, stepping forward from 3 starts at 0.
        KXRadioButton *target = step < 0 ? GetPreviousAvailableKXRadioButton(i == 0 ? count - 1 : i - 1)
                                         : GetNextAvailableKXRadioButton(i == count - 1 ? 0 : i + 1);
        if (profileButtonMap.contains(target)) {
            selectButton(target);
            emit sigSelectProfile(profileButtonMap.value(target));
        }
        return;
    }
}

// Switches to a scene bound to no application. On the shown device the first such scene in layout
// order wins; if it is already checked, the call ends without a signal.
void KXDeviceProfileManageWidget::onSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber)
{
    if (isShownDevice(deviceUUID, serialNumber)) {
        for (int i = 0; i < profileLayout->count(); ++i) {
            const ProfileInformation scene = recordAt(i);
            if (scene.folderName.isEmpty() || !isUnbound(scene))
                continue;
            auto *button = qobject_cast<KXRadioButton *>(profileLayout->itemAt(i)->widget());
            if (!button->isChecked()) {
                selectButton(button);
                emit sigSelectProfile(scene);
            }
            return;
        }
        if (profileLayout->count() == 0)
            return;
        // Only a registered scene button is announced, never the placeholder.
        KXRadioButton *first = GetNextAvailableKXRadioButton(0);
        if (!profileButtonMap.contains(first))
            return;
        selectButton(first);
        emit sigSelectProfile(profileButtonMap.value(first));
        return;
    }

    // For a device not shown, the saved configuration tells which scene is current, so that this
    // one is not announced again.
    QString name;
    QString path;
    Utilities::getDeviceConfig(deviceUUID, name, path, serialNumber);
    // Both sides of the path comparisons are brought to native separators; otherwise the same
    // folder written with "/" and with "\" would pass for two on Windows.
    path = QDir::toNativeSeparators(path);
    // This list covers the whole model, so the loops below compare the serial number of each
    // scene. The limit of two therefore counts the scenes of all its units together.
    const QList<ProfileInformation> scenes = KXProfileManager::instance()->getManifestProfileNameList().value(deviceUUID);
    if (scenes.size() < 2)
        return;
    for (const ProfileInformation &scene : scenes) {
        // A candidate must differ from the current scene in both folder name and path.
        if (scene.DeviceSerialNumber == serialNumber && isUnbound(scene) && scene.folderName != name
            && QDir::toNativeSeparators(scene.folderPath) != path) {
            emit sigSelectProfile(scene);
            return;
        }
    }
    // Reached only when no unbound scene qualified. The first scene named "Keyboard" of a keyboard
    // model settles it: it is announced unless it is already the current one.
    for (const ProfileInformation &scene : scenes) {
        if (scene.DeviceSerialNumber == serialNumber && scene.Name == QLatin1String("Keyboard")
            && isKeyboardModel(scene.DeviceUUID)) {
            if (!(scene.folderName == name && QDir::toNativeSeparators(scene.folderPath) == path))
                emit sigSelectProfile(scene);
            return;
        }
    }
}
