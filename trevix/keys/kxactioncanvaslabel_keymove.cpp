// A key dragged onto another key of the same controller kind: the two exchange their
// actions (a move onto an empty key, a swap of two actions). Whole records travel with their
// ids, so plug-ins keep addressing the same instances; positions stay with the keys.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QTimer>

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "keys/actionplacementrules.h"
#include "keys/actionsecrets.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

void removeStoredAction(KXActionCanvasLabel *key);

namespace {

const QString kPageChange = QStringLiteral("com.quenby.trevix.page.change");
const QString kCarousel = QStringLiteral("com.quenby.trevix.multiactions.LunBo");
const QString kLegacyStateImage = QStringLiteral("state0.png");

QJsonObject currentState(const ActionData &action)
{
    if (action.State >= 0 && action.State < action.States.size())
        return action.States.at(action.State).toObject();
    return QJsonObject();
}

// Whether the record's current image is a grey placeholder; an application launcher shows
// the image of its chosen application.
bool showsGreyPlaceholder(const ActionData &action)
{
    QJsonObject state = currentState(action);
    if (action.UUID == QLatin1String("com.quenby.trevix.system.openApps")) {
        const int chosen = action.Settings.value(QStringLiteral("appId")).toInt();
        const QJsonObject app = action.Settings.value(QStringLiteral("applications")).toArray().at(chosen).toObject();
        state.insert(QStringLiteral("Image"), app.value(QStringLiteral("image")).toString());
    }
    return isGreyPlaceholderState(state);
}

} // namespace

// The older layout kept a key's custom image as "state0.png" in a folder named after the
// key's position; a record that moves takes a uniquely named copy in the scene's Images
// folder along. A copy that fails keeps the old name, so the record never names a file
// that does not exist.
static void migrateLegacyStateImages(ActionData &record, const QString &legacy, const QString &scenePath)
{
    if (record.States.isEmpty() || scenePath.isEmpty())
        return;
    const QString images = QDir::toNativeSeparators(scenePath + QStringLiteral("/Images"));
    QDir().mkpath(images);
    QJsonArray states = record.States;
    for (int i = 0; i < states.size(); ++i) {
        QJsonObject state = states.at(i).toObject();
        if (state.value(QStringLiteral("Image")).toString() != kLegacyStateImage)
            continue;
        const QString name = KXProfileManager::instance()->getCustomImagesName(scenePath, QStringLiteral("png"));
        if (!Utilities::copyFileToPath(legacy, QDir::toNativeSeparators(images + QLatin1Char('/') + name), true))
            continue;
        Utilities::deleteFile(legacy);
        state.insert(QStringLiteral("Image"), name);
        states.replace(i, state);
    }
    record.States = states;
}

KXActionCanvasLabel::DropOutcome KXActionCanvasLabel::dropKey(QDropEvent *event)
{
    auto *source = d->dropMimeData ? qobject_cast<KXActionCanvasLabel *>(d->dropMimeData->parent()) : nullptr;
    if (!source || source == this) {
        event->ignore();
        return DropOutcome::Ended;
    }
    KXActionCanvasLabel *target = this;
    KXProfileManager *store = KXProfileManager::instance();

    for (KXActionCanvasLabel *key : {target, source})
        if (key->d->model.settings().action().UUID == kCarousel)
            key->stopCarouselTimer();

    source->d->model.settings().selectOwnSettings();
    ActionData sourceOld = source->d->model.settings().action();
    ActionData targetOld = target->d->model.settings().action();

    const bool knobPageChange = target->d->controller == QLatin1String("Knob")
        && (targetOld.UUID == kPageChange || sourceOld.UUID == kPageChange);
    // A grey placeholder never moves: the key that would receive one ends empty.
    const bool bothHeld = !targetOld.UUID.isEmpty() && !sourceOld.UUID.isEmpty();
    const bool targetEmptiedForGrey = bothHeld && !showsGreyPlaceholder(targetOld) && showsGreyPlaceholder(sourceOld);
    // Dropped on a routine, the dragged action becomes one of its steps instead of swapping
    // with it; dropped on a trigger's slot, it becomes that slot's step.
    const bool routineTakesStep = bothHeld && !knobPageChange && !targetEmptiedForGrey
        && targetOld.UUID == QLatin1String("com.quenby.trevix.multiactions.routine")
        && (sourceOld.SupportedInMultiActions || sourceOld.OnlySupportedInMultiActions);
    const bool becomesStep = routineTakesStep || (target->d->triggerSlot != -1 && !sourceOld.UUID.isEmpty());
    if (becomesStep && !ActionPlacementRules::admitsMultiActionStep(sourceOld)) {
        event->ignore();
        return DropOutcome::Ended;
    }

    for (KXActionCanvasLabel *key : {source, target}) {
        emit key->sigWillDisappearForPrivatePluginAction(key->getActionUUID(), key->getContext());
        key->willDisappear();
        key->willDisappearMultiActionItems(QStringList());
    }

    // Each record's legacy image goes to the scene of the key that receives the record.
    migrateLegacyStateImages(sourceOld, source->getOldCustomImagesAbsolutePath(kLegacyStateImage),
                             target->d->profilePath);
    migrateLegacyStateImages(targetOld, target->getOldCustomImagesAbsolutePath(kLegacyStateImage),
                             source->d->profilePath);

    exchangeTmpDisplayData(target, source);
    target->setActionData(sourceOld, false);
    source->setActionData(targetOld, false);

    for (KXActionCanvasLabel *key : {target, source}) {
        if (key->d->model.settings().action().UUID == kCarousel) {
            key->PlayPerformMultiActionLunBo();
            if (QTimer *timer = key->carouselTimer())
                timer->start();
        }
    }

    if (!isGreyPlaceholderState(currentState(target->d->model.settings().action())))
        target->setGreyLocked(false);

    const bool targetHas = target->haveAction();
    const bool sourceHas = source->haveAction();

    if (targetHas && !sourceHas) {
        if (!knobPageChange) {
            target->storeAction();
            target->sendThisPixmap();
            removeStoredAction(source);
            source->clearThisPixmap();
        } else {
            const QStringList names = store->getAllPageKXProfileNames();
            const QStringList paths = store->getAllPageKXProfilePaths();
            const ActionData moved = ActionSecrets::sealedForStorage(target->d->model.settings().action());
            for (int i = 0; i < names.size() && i < paths.size(); ++i) {
                ActionData held = store->onGetAction(names.at(i), paths.at(i), target->d->column, target->d->row);
                held.coordinates = source->d->model.settings().action().coordinates;
                store->onInsertAction(names.at(i), paths.at(i), moved);
                store->onInsertAction(names.at(i), paths.at(i), held);
            }
            sendImagesInOneSubmission(source);
            source->clearThisPixmap();
        }
    } else if (targetHas && sourceHas) {
        if (showsGreyPlaceholder(targetOld))
            source->emptyForDrop();
        else if (targetEmptiedForGrey)
            target->emptyForDrop();

        if (routineTakesStep) {
            const QString pluginPath = PluginActionLookup::instance()->findPluginPathByUUID(sourceOld.UUID);
            target->setActionData(targetOld, false);
            emit target->sigAddMultiActionItem(target, pluginPath, sourceOld, QPoint(0, 0));
            removeStoredAction(source);
            source->setActionData(ActionData(), false);
            source->clearThisPixmap();
            target->updateThisPixmap();
        } else {
            if (knobPageChange) {
                const QStringList names = store->getAllPageKXProfileNames();
                const QStringList paths = store->getAllPageKXProfilePaths();
                const bool targetHoldsIt = target->getThisActionUUID() == kPageChange;
                KXActionCanvasLabel *holder = targetHoldsIt ? target : source;
                KXActionCanvasLabel *other = targetHoldsIt ? source : target;
                const ActionData moved = ActionSecrets::sealedForStorage(holder->d->model.settings().action());
                for (int i = 0; i < names.size() && i < paths.size(); ++i) {
                    ActionData held = store->onGetAction(names.at(i), paths.at(i), holder->d->column, holder->d->row);
                    held.coordinates = other->d->model.settings().action().coordinates;
                    if (targetHoldsIt) {
                        store->onInsertAction(names.at(i), paths.at(i), moved);
                        store->onInsertAction(names.at(i), paths.at(i), held);
                    } else {
                        store->onInsertAction(names.at(i), paths.at(i), held);
                        store->onInsertAction(names.at(i), paths.at(i), moved);
                    }
                }
            }
            // A key emptied for a grey placeholder keeps its entry removed. The source's
            // record goes to the source's own scene: the same scene when both keys are of
            // one view.
            if (target->haveAction())
                target->storeAction();
            if (source->haveAction())
                source->storeAction();
            sendImagesInOneSubmission(source);
        }
    } else if (!targetHas && sourceHas) {
        store->onInsertAction(source->d->profileName, source->d->profilePath,
                              ActionSecrets::sealedForStorage(source->d->model.settings().action()));
        source->sendThisPixmap();
        removeStoredAction(target);
        target->clearThisPixmap();
    }

    if (target->d->triggerSlot != -1)
        emit target->sigActionTrigger(target->d->model.settings().action());
    emit target->sigShowActionPropertyInspectorWidget(target);
    return DropOutcome::Completed;
}

void KXActionCanvasLabel::emptyForDrop()
{
    removeStoredAction(this);
    setActionData(ActionData(), false);
    clearThisPixmap();
    updateThisPixmap();
}

// Both keys' images in one list, so the device redraws them together: a swap is one
// submission, not two.
void KXActionCanvasLabel::sendImagesInOneSubmission(KXActionCanvasLabel *other)
{
    markDeviceImageDirty();
    other->markDeviceImageDirty();
    DeviceController *device = d->model.output().controller();
    // A key that is not to be sent (its view shows another mode) keeps its old image.
    const ImageStruct own = d->model.output().sendsImages() ? getThisImageDataStruct(nullptr) : ImageStruct();
    const ImageStruct others =
        other->d->model.output().sendsImages() ? other->getThisImageDataStruct(nullptr) : ImageStruct();
    if (!device || !device->isOpen())
        return;
    QList<ImageStruct> list;
    if (!own.payload.isEmpty())
        list.append(own);
    if (!others.payload.isEmpty())
        list.append(others);
    if (list.isEmpty())
        return;
    device->setKeyImages(list, d->controller != QLatin1String("SecondaryScreen"));
}
