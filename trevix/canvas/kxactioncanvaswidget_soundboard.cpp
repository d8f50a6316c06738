// The canvas side of the sound action: which sound a press plays, and the keys' playing look.
#include "canvas/kxactioncanvaswidget_p.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "canvas/soundboardplayers.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "capture/mediaplayer.h"
#include "keys/kxactioncanvaslabel.h"

#include <QJsonObject>

namespace {

// Serves two checks: whether a key is itself a sound key, and whether an item inside a
// multi-action is a sound.
const QString kSoundAction = QStringLiteral("com.quenby.trevix.soundboard.playaudio");

// The actions that play a sound: the sound action itself and the multi-actions that may hold one.
bool canPlaySound(const QString &actionUUID)
{
    // Built on the first call, which also means kSoundAction is initialised by then if the call
    // comes after static start-up.
    static const QStringList kinds = {
        kSoundAction,
        QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup"),
        QStringLiteral("com.quenby.trevix.multiactions.routine"),
        QStringLiteral("com.quenby.trevix.multiactions.LunBo"),
        QStringLiteral("com.quenby.trevix.multiactions.toggle"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"),
        QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"),
        QStringLiteral("com.quenby.trevix.multiactions.random"),
    };
    return kinds.contains(actionUUID);
}

// The sound of a multi-action item; nullopt when the index or the item is no sound.
std::optional<SoundRequest> itemSound(const KXActionCanvasLabel *key, int index)
{
    const QJsonArray items = key->getMultiActionData();
    // The index comes from the caller and is checked against the current items: with three items,
    // 0 to 2 pass, while -1 and 3 give nullopt.
    if (index < 0 || index >= items.size())
        return std::nullopt;
    const QJsonObject item = items.at(index).toObject();
    if (item.value(QStringLiteral("UUID")).toString() != kSoundAction)
        return std::nullopt;
    const QJsonObject settings = item.value(QStringLiteral("Settings")).toObject();
    SoundRequest request;
    request.actionID = item.value(QStringLiteral("ActionID")).toString();
    request.path = settings.value(QStringLiteral("path")).toString();
    // toInt() returns its argument when the value is missing, is not a number or is not whole. A
    // volume stored as the string "80" therefore plays at 50. In the same way, both types fall
    // back to 0 and the fade duration to 1.
    request.volume = settings.value(QStringLiteral("volume")).toInt(50);
    request.outputName = settings.value(QStringLiteral("outputType")).toString();
    request.playType = settings.value(QStringLiteral("actionType")).toInt(0);
    request.fadeType = settings.value(QStringLiteral("fadeType")).toInt(0);
    request.fadeDuration = settings.value(QStringLiteral("fadeDuration")).toInt(1);
    return request;
}

// Fills the same fields as itemSound(), but from the key's own accessors, so a field added to
// SoundRequest has to be filled in both places.
SoundRequest keySound(const KXActionCanvasLabel *key)
{
    SoundRequest request;
    request.actionID = key->getActionID();
    request.path = key->getSoundboardActionFileUrl();
    request.volume = key->getSoundboardActionVolume();
    request.outputName = key->getSoundboardActionOutputType();
    request.playType = key->getSoundboardActionType();
    request.fadeType = key->getSoundboardFadeType();
    request.fadeDuration = key->getSoundboardFadeDuration();
    return request;
}

} // namespace

// A sound key plays its own sound and ignores the index. For a multi-action the index names the
// item to play, and an item that is no sound starts nothing. A key of another kind is dropped
// before either case.
void KXActionCanvasWidget::startAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index)
{
    if (!actionCanvasLabel)
        return;
    const QString kind = actionCanvasLabel->getThisActionUUID();
    if (!canPlaySound(kind))
        return;
    if (kind == kSoundAction) {
        d->m_soundboard->start(keySound(actionCanvasLabel));
        return;
    }
    if (const std::optional<SoundRequest> request = itemSound(actionCanvasLabel, index))
        d->m_soundboard->start(*request);
}

// The key only has to be non-null; the sound to adjust is found by the action ID alone.
void KXActionCanvasWidget::adjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, const QString &actionID,
                                                 double volume)
{
    if (actionCanvasLabel)
        d->m_soundboard->adjustVolume(actionID, volume);
}

void KXActionCanvasWidget::stopAudioPlay(const QString &actionID)
{
    d->m_soundboard->stop(actionID);
}

// A view asks whether a key that shows "playing" still plays.
void KXActionCanvasWidget::updateSomeActionStatus(KXActionCanvasLabel *actionCanvasLabel)
{
    // Only a sound key in state 1, the playing state, goes further; others are not even redrawn.
    if (!actionCanvasLabel || actionCanvasLabel->getThisActionUUID() != kSoundAction || actionCanvasLabel->getState(-2) != 1)
        return;
    // The key falls back to state 0 when the player no longer knows its action as playing. The
    // picture below is redrawn in either case, after the state is settled.
    if (!d->m_soundboard->isPlaying(actionCanvasLabel->getActionID()))
        actionCanvasLabel->setState(0);
    actionCanvasLabel->updateThisPixmap();
}

namespace {

// Keys and the touch strip (which forwards its items') carry the same three sound signals.
template<typename Source>
void connectSoundSignals(Source *source, KXActionCanvasWidget *canvas)
{
    // The signals are looked up in Source at compile time, so a type can be passed here only if it
    // declares all three under these names with arguments the slots accept.
    QObject::connect(source, &Source::sigStartAudioPlay, canvas, &KXActionCanvasWidget::startAudioPlay);
    QObject::connect(source, &Source::sigAdjustAudioPlayVolume, canvas, &KXActionCanvasWidget::adjustAudioPlayVolume);
    QObject::connect(source, &Source::sigStopAudioPlay, canvas, &KXActionCanvasWidget::stopAudioPlay);
}

} // namespace

// Must run once per key: a second call would add the connections again, and one press would start
// the sound twice.
void KXActionCanvasWidget::wireKeySound(KXActionCanvasLabel *key)
{
    connectSoundSignals(key, this);
}

void KXActionCanvasWidget::wireViewSound(KXDeviceDisplayWidget *view)
{
    connect(view, &KXDeviceDisplayWidget::sigUpdateActionStatus, this, &KXActionCanvasWidget::updateSomeActionStatus);
    // The cast gives null for a view whose touch bar is absent or of another class. Such a view
    // only gets the status connection above.
    if (auto *strip = qobject_cast<KXActionTouchBarWidget *>(view->getTouchBarWidget()))
        connectSoundSignals(strip, this);
}
