// KXDeviceDisplayWidget: what animated keys (KeyAnimationHost) and the removal of a device
// background (KeyBackgroundHost) need of the view that holds them.
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/screendevicewidget.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/deviceviewframetimer.h"
#include "deviceview/framedecoderthread.h"

#include <QMetaObject>

// Serves the keys from the view that shows them: one frame timer shared by animated keys, their
// number and order, and switches for the frame sender, decoders and backgrounds. The timer object
// is made on the first request, with the interval kept in the private data, so an interval set
// earlier still applies. The counting methods walk allKeyLabels() afresh on each call, so no tally
// has to be kept in step when keys change.
QTimer *KXDeviceDisplayWidget::sharedFrameTimer()
{
    if (!d->m_sharedFrames) {
        d->m_sharedFrames = new DeviceViewFrameTimer(this, [this] { stopKeyAnimations(); }, d->m_sharedFrameIntervalMs);
        // A device that closes takes its keys' animations with it; the refresh after it
        // opens again starts them anew.
        connect(this, &KXDeviceDisplayWidget::sigClosedHidDeviceConnection, this, [this] { stopKeyAnimations(); });
    }
    return d->m_sharedFrames->timer();
}

void KXDeviceDisplayWidget::setSharedFrameInterval(int ms)
{
    // Values below 1 become 1, so an interval of 0 gives 1 ms. The value is stored even without a
    // timer, for sharedFrameTimer() to pass on later.
    d->m_sharedFrameIntervalMs = qMax(1, ms);
    if (d->m_sharedFrames)
        d->m_sharedFrames->setInterval(d->m_sharedFrameIntervalMs);
}

void KXDeviceDisplayWidget::stopKeyAnimations()
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::presentOf(allKeyLabels()))
        key->tryToStopMotionGraphMovie();
}

bool KXDeviceDisplayWidget::playsFullScreenVideo() const
{
    return !d->m_fullScreenDecoder.isNull();
}

int KXDeviceDisplayWidget::animatedKeyCount() const
{
    int count = 0;
    for (const DeviceViewSceneKey *key : DeviceViewKeys::presentOf(allKeyLabels()))
        count += key->isMotionGraph() ? 1 : 0;
    return count;
}

// With animated keys at places 0, 2 and 5, the key at place 5 gets 2. A key that is not in the
// list gets the full count, since the loop never breaks.
int KXDeviceDisplayWidget::animatedKeysBefore(const DeviceViewKey *key) const
{
    int before = 0;
    for (const DeviceViewSceneKey *each : DeviceViewKeys::presentOf(allKeyLabels())) {
        if (each == key)
            break;
        before += each->isMotionGraph() ? 1 : 0;
    }
    return before;
}

bool KXDeviceDisplayWidget::isAmongFirstAnimatedKeys(const DeviceViewKey *key) const
{
    int animated = 0;
    for (const DeviceViewSceneKey *each : DeviceViewKeys::presentOf(allKeyLabels())) {
        if (!each->isMotionGraph())
            continue;
        // The count rises before the comparison, so with a limit of 4 the fourth animated key
        // still passes and a fifth ends the search. A key without animation is skipped above and
        // gets false.
        if (++animated > kAnimatedKeyLimit)
            return false;
        if (each == key)
            return true;
    }
    return false;
}

void KXDeviceDisplayWidget::letKeyEffectsRunOut()
{
    // The constructor makes a sender just for views of the Grelp family, hence the test.
    if (d->m_frameSender)
        d->m_frameSender->setIdle(true);
}

void KXDeviceDisplayWidget::wakeKeyEffects()
{
    if (d->m_frameSender)
        d->m_frameSender->setIdle(false);
}

void KXDeviceDisplayWidget::stopBackgroundVideo()
{
    StopVideoDecoderThreadAndDelete(true);
    StopVideoDecoderThreadAndDelete(false);
    StopVideoDecoderThreadAndDeleteFull();
    // Cleared last: while a decoder still ran, it could put new frames into the emptied queue.
    clearFrameQueue();
}

QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::backgroundKeys() const
{
    // The keys that exist, in the view's order.
    auto keys = allKeyLabels();
    keys.removeAll(nullptr);
    return keys;
}

void KXDeviceDisplayWidget::clearWidgetBackgrounds(bool jorsk)
{
    if (KXActionTouchBarWidget *strip = touchStrip())
        strip->setTouchbarBackgroundImage(QImage());
    // The Jorsk show widget belongs to the screen-device widgets, above the view.
    if (ScreenDeviceWidget *frame = ScreenDeviceWidget::of(d->m_jorskShowWidget.data()); jorsk && frame)
        frame->setDeviceBackgroundFrame(QImage());
}

void KXDeviceDisplayWidget::deleteInteractiveBackground()
{
    deleteActionInteractiveBackgroundLabel();
}

KXActionCanvasLabel *KXDeviceDisplayWidget::interactiveBackgroundKey() const
{
    return const_cast<KXDeviceDisplayWidget *>(this)->getInteractiveBackgroundLabel();
}

void KXDeviceDisplayWidget::startInteractiveBackground()
{
    performActionInteractiveBackgroundLabel();
}

void KXDeviceDisplayWidget::replaceBackgroundEditor(QWidget *editor)
{
    // Handing in the editor already held must not delete it. Passing null drops the old editor and
    // leaves none.
    if (d->m_backgroundEditor && d->m_backgroundEditor != editor)
        d->m_backgroundEditor->deleteLater();
    d->m_backgroundEditor = editor;
    // The editor is a window of its own; it goes with the view.
    if (editor)
        connect(this, &QObject::destroyed, editor, &QObject::deleteLater);
}

void KXDeviceDisplayWidget::sendClearBackground(int area, DeviceController *controller)
{
    SendClear_BackGround(area, controller);
}

void KXDeviceDisplayWidget::SendClear_BackGround(int area, DeviceController *controller)
{
    if (controller)
        controller->clearBackground(area);
}
