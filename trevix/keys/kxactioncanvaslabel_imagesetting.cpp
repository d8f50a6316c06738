// Writing the image names of a key's states: a new image or background for the state the
// key shows, and the reset to the plug-in's default images (with the greyed copies of the
// key on the other pages of its scene). A replaced image file is deleted only when its name
// is a bare file name inside the scene's Images folder; names from plug-ins, imported
// scenes or settings can never delete anything else.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDir>
#include <QFileInfo>

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "keyimages/keyimagefiles.h"
#include "scenes/kxprofilemanager.h"

namespace {

const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");
const QString kPageChange = QStringLiteral("com.quenby.trevix.page.change");
const QString kGreyKnobImage = QStringLiteral("Images/Pirrel_Knob_btn_custom_trigger_hotkey_grey");

// A "State" entry in the settings overrides the state passed in. With state 1, settings holding 0
// give 0 and settings without the entry give 1; an entry that is not a number also gives 0.
int stateIndexOf(int state, const QJsonObject &settings)
{
    if (settings.contains(QLatin1String("State")))
        return settings.value(QStringLiteral("State")).toInt(0);
    return state;
}

} // namespace

// Reads the name to delete from the states as they are stored now, so it has to run before a new
// name is written. When a multi-action item is addressed, the name comes from that item's own
// "States" array, and an index past its end leaves the name empty.
void KXActionCanvasLabel::removeOwnImageFile(const QString &member)
{
    const int state = d->model.settings().action().State;
    if (state < 0 || state >= d->model.settings().action().States.size())
        return;
    QString name = d->model.settings().currentState().value(member).toString();
    if (!d->model.settings().addressesOwn()) {
        const QJsonArray states = d->model.settings().addressedItem().value(QStringLiteral("States")).toArray();
        name = state < states.size() ? states.at(state).toObject().value(member).toString() : QString();
    }
    const QString folder = customImagesFolder();
    const QString path = KeyImageFiles::inImagesFolder(folder, name);
    // An empty path means the name did not qualify as a file of the images folder, and nothing is
    // deleted. The inside test is a second check right before the deletion.
    if (!path.isEmpty() && Utilities::isPathInside(folder, path))
        Utilities::deleteFile(path);
}

void KXActionCanvasLabel::tryToRemoveOldImage() { removeOwnImageFile(QStringLiteral("Image")); }

void KXActionCanvasLabel::tryToRemoveOldBackGroundImage() { removeOwnImageFile(QStringLiteral("backGroundImage")); }

// Expects the states as they are after the change. If two states both name "a.png" and one moves
// to "b.png", the other still names "a.png" and the file stays. Setting the same name again keeps
// the file for the same reason.
void KXActionCanvasLabel::deleteUnnamedImage(const QString &name, const QString &member, const QJsonArray &states)
{
    if (name.isEmpty())
        return;
    for (const QJsonValue &state : states) {
        if (state.toObject().value(member).toString() == name)
            return;
    }
    deleteOwnImage(name);
}

void KXActionCanvasLabel::setImage(const QString &fileName)
{
    // The animation is stopped before the image changes and tried again at the end, on both
    // branches.
    tryToStopMotionGraphMovie();
    setTmpDisplayImageData(QByteArray());
    // Only the file of the image that is really replaced goes, and only once the new name is
    // stored: a state that is not there, or another state's picture, keeps its file.
    QString replaced;
    if (d->model.settings().addressesOwn()) {
        const int state = stateIndexOf(d->model.settings().action().State, d->model.settings().action().Settings);
        const QJsonArray &states = d->model.settings().action().States;
        // The old name must be copied before setStateField overwrites it. For a state out of range
        // it stays empty, which makes deleteUnnamedImage return at once.
        if (state >= 0 && state < states.size())
            replaced = states.at(state).toObject().value(QStringLiteral("Image")).toString();
        // When the field is not set, nothing is stored, copied to other pages or deleted.
        if (d->model.settings().setStateField(state, QStringLiteral("Image"), fileName)) {
            storeAction();
            if (d->model.settings().action().UUID == kPageChange && d->controller == QLatin1String("Knob")
                && DeviceModelRecords::of(getCurrentDeviceUUID()).sharesPageChangeKnob()) {
                // The page-change knob is shared between pages on these models, so the changed
                // action is inserted into each listed page. The snapshot is taken after the change
                // and therefore carries the new image name. The loop stops at the shorter of the
                // two lists.
                const QStringList names = KXProfileManager::instance()->getAllPageKXProfileNames();
                const QStringList paths = KXProfileManager::instance()->getAllPageKXProfilePaths();
                for (int i = 0; i < names.size() && i < paths.size(); ++i)
                    KXProfileManager::instance()->onInsertAction(names.at(i), paths.at(i), d->model.settings().snapshot());
            }
            deleteUnnamedImage(replaced, QStringLiteral("Image"), d->model.settings().action().States);
        }
    } else {
        const int index = d->model.settings().selectedItem();
        QJsonObject item = d->model.settings().item(index);
        QJsonArray states = getStates(-2);
        // The item's own "State" is the starting value, and a "State" in the item's settings takes
        // precedence over it, as for a plain key.
        const int state = stateIndexOf(item.value(QStringLiteral("State")).toInt(0), d->model.settings().itemSettings(index));
        if (state >= 0 && state < states.size()) {
            QJsonObject object = states.at(state).toObject();
            replaced = object.value(QStringLiteral("Image")).toString();
            object.insert(QStringLiteral("Image"), fileName);
            states.replace(state, object);
            item.insert(QStringLiteral("States"), states);
            // The item and its states are local copies up to here; this call hands the change
            // back. It comes before the deletion so that the old file goes after the new name is
            // in place.
            setMultiActionItemData(item, index);
            deleteUnnamedImage(replaced, QStringLiteral("Image"), states);
        }
    }
    tryToStartMotionGraphMovie();
}

// Replaces the background name of the addressed state and drops the old file if no state uses it
// as background any more. With a state out of range the array is written back unchanged and no
// file is deleted.
void KXActionCanvasLabel::setbackGroundImage(const QString &image)
{
    QJsonArray states = getStates(-2);
    const int state = getState(-2);
    QString replaced;
    if (state >= 0 && state < states.size()) {
        QJsonObject object = states.at(state).toObject();
        replaced = object.value(QStringLiteral("backGroundImage")).toString();
        object.insert(QStringLiteral("backGroundImage"), image);
        states.replace(state, object);
    }
    setStates(states, -2);
    deleteUnnamedImage(replaced, QStringLiteral("backGroundImage"), states);
    updateThisPixmap();
    // The test goes by class name and also matches derived classes, so the widget's header is not
    // needed here. Without a management widget the signal is emitted.
    if (!d->managementWidget || !d->managementWidget->inherits("TolvaneShowWidget"))
        emit sigUpdateTouchbarWidget();
}

QString KXActionCanvasLabel::knobGroupDefaultImage() const
{
    const int family = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    return family == OriginGrelp || family == OriginPirrelPro ? QStringLiteral("Images/Pirrelpro_Knob_btn_custom_trigger_hotkey")
                                                              : QStringLiteral("Images/Pirrel_Knob_btn_custom_trigger_hotkey");
}

// Compares the shown image name with the manifest's default. A state without a default, such as
// state 1 when the manifest lists one state, counts as resettable.
bool KXActionCanvasLabel::canResetImage()
{
    const QString uuid = d->model.settings().addressedUuid();
    const QJsonArray defaults =
        PluginActionLookup::instance()->findActionDataFromPluginByUUID(uuid).value(QStringLiteral("States")).toArray();
    const int state = getState(-2);
    if (state < 0 || state >= defaults.size())
        return true;
    QString defaultImage = defaults.at(state).toObject().value(QStringLiteral("Image")).toString();
    // Items inside a knob group are compared with the family's knob picture, the same one
    // resetImage writes for them.
    if (d->model.settings().action().UUID == kKnobGroup && !d->model.settings().addressesOwn())
        defaultImage = knobGroupDefaultImage();
    return getImage(d->model.settings().action().State, false, -2) != defaultImage;
}

void KXActionCanvasLabel::resetImage()
{
    // Has to come first: the old file name is read from the states, which are overwritten further
    // down.
    tryToRemoveOldImage();
    setTmpDisplayImageData(QByteArray());
    // Brings the state back into range before the key is redrawn.
    if (d->model.settings().stateOutOfRange())
        setState(0);
    const QJsonArray defaults = PluginActionLookup::instance()
                                    ->findActionDataFromPluginByUUID(getActionUUID())
                                    .value(QStringLiteral("States"))
                                    .toArray();
    const bool knobItem = d->model.settings().action().UUID == kKnobGroup && !d->model.settings().addressesOwn();
    // Gives an empty string past the manifest's end. Callers pass loop counters, so the index is
    // never negative.
    const auto defaultAt = [&defaults](int index) {
        return index < defaults.size() ? defaults.at(index).toObject().value(QStringLiteral("Image")).toString() : QString();
    };
    if (!defaults.isEmpty()) {
        QJsonArray states;
        // The key's own number of states decides, not the manifest's: with three states and two
        // defaults, states 0 and 1 are reset.
        for (int i = 0; i < d->model.settings().action().States.size(); ++i) {
            if (knobItem) {
                // This new object holds nothing but the image, whereas the branch below changes
                // the image inside the existing state and keeps its other fields.
                states.append(QJsonObject{{"Image", knobGroupDefaultImage()}});
                continue;
            }
            QJsonObject object = d->model.settings().action().States.at(i).toObject();
            // Past the manifest's end a state keeps its image.
            if (i < defaults.size())
                object.insert(QStringLiteral("Image"), defaultAt(i));
            states.append(object);
        }
        setStates(states, -2);
    }
    updateThisPixmap();
    tryToStartMotionGraphMovie();
    sendThisPixmap();
    emit tryToUpdateChoosingLabelPixmap(this);

    // The greyed copies of the key on the other pages of its scene.
    const QStringList names = KXProfileManager::instance()->getAllPageKXProfileNames();
    const QStringList paths = KXProfileManager::instance()->getAllPageKXProfilePaths();
    // Starts at 1, so the first listed page is left out.
    for (int page = 1; page < names.size() && page < paths.size(); ++page) {
        const ProfileData scene = KXProfileManager::instance()->getProfileData(names.at(page), paths.at(page));
        // Each copy is taken by value; changes reach the page through onInsertAction below.
        for (ActionData copy : scene.getActionDataList()) {
            if (copy.coordinates != d->storageCoordinates)
                continue;
            // A state out of range gives an empty object, which has neither an image nor "isGrey"
            // and so is passed over as not grey.
            const QJsonObject shown = copy.State >= 0 && copy.State < copy.States.size()
                                          ? copy.States.at(copy.State).toObject()
                                          : QJsonObject();
            const QString image = shown.value(QStringLiteral("Image")).toString();
            // A name decides before the flag does: "Images/a_grey" is grey, "Images/a" is not even
            // with "isGrey" set, and an empty name is grey if the flag is true.
            const bool grey = image.contains(QLatin1String("_grey"))
                || (image.isEmpty() && shown.value(QStringLiteral("isGrey")).toBool());
            if (!grey)
                continue;
            if (!copy.States.isEmpty()) {
                QJsonArray states;
                for (int i = 0; i < copy.States.size(); ++i) {
                    if (copy.UUID == kKnobGroup && !d->model.settings().addressesOwn()) {
                        states.append(QJsonObject{{"Image", kGreyKnobImage}});
                        continue;
                    }
                    QJsonObject object = copy.States.at(i).toObject();
                    const QString fallback = defaultAt(i);
                    // A default of "Images/vol" becomes "Images/vol_grey". An empty default stays
                    // empty, because the suffix alone would look like a file name. States past the
                    // manifest's end keep their image.
                    if (i < defaults.size())
                        object.insert(QStringLiteral("Image"), fallback.isEmpty() ? fallback : fallback + QStringLiteral("_grey"));
                    states.append(object);
                }
                copy.States = states;
                // Index 0 is valid because the states were just checked to be non-empty.
                copy.State = 0;
                KXProfileManager::instance()->onInsertAction(names.at(page), paths.at(page), copy);
            }
            // One grey copy per page is handled; the search ends after the first match at these
            // coordinates.
            break;
        }
    }
}
