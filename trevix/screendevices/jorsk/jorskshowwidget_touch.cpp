// JorskShowWidget: touches on the device screen, in device-frame pixels as the device view
// hands them over. One touch is followed at a time; in this order of precedence a touch goes
// to the Zebrun's onboard-screen switch, the scene overview, the pull-down panel, a button of
// the view, or a slot: keys run their action on press and release, cards get a tap and, with
// an action, stream "touchEvent" to their plug-in.
#include "screendevices/jorsk/jorskshowwidget.h"

#include "actions/actionclock.h"
#include "devicemodels/drivers/touchgesturerecognizer.h"
#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/volumecontroller.h"
#include "common/utilities.h"
#include "pluginserver/kxpluginserver.h"
#include "screendevices/jorsk/jorsksceneoverviewpanel.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Slots with this controller name act on release with a tap; the others get a key down and a key
// up.
const QString kCard = QStringLiteral("Card");

// The topmost shown child under the point (in the parent's coordinates), searched through
// its own children; by geometry, so that it also answers while the editor is not on screen.
QWidget *shownChildAt(QWidget *parent, const QPoint &point)
{
    const QObjectList &children = parent->children();
    // Qt keeps children in stacking order with the topmost last, hence the backward walk.
    // isHidden() tests the child's own flag, not whether its window is on screen.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *child = qobject_cast<QWidget *>(*it);
        if (!child || child->isWindow() || child->isHidden() || child->testAttribute(Qt::WA_TransparentForMouseEvents)
            || !child->geometry().contains(point))
            continue;
        // The point is moved into the child's coordinates. When nothing inside the child is hit,
        // the child itself is the answer; siblings below it are not tried.
        QWidget *inner = shownChildAt(child, point - child->pos());
        return inner ? inner : child;
    }
    return nullptr;
}

} // namespace

QObject *JorskShowWidget::touchTargetAtDevicePoint(const QPoint &point) const
{
    if (!deviceSurface || point.x() < 0 || point.y() < 0 || point.x() > 1919 || point.y() >= deviceImageHeight())
        return nullptr;
    // Rounding can land one past the last column: at a scale of 3, x = 1919 gives 639.67 and so
    // 640 on a surface 640 wide. The clamp keeps it at 639.
    const QPoint editor(std::clamp(roundHalfAway(point.x() / displayScale), 0, deviceSurface->width() - 1),
                        std::clamp(roundHalfAway(point.y() / displayScale), 0, deviceSurface->height() - 1));
    // A hit on a widget inside a slot or button counts for that slot or button, so the walk goes
    // up until one is met or the surface ends it.
    for (QWidget *widget = shownChildAt(deviceSurface, editor); widget && widget != deviceSurface;
         widget = widget->parentWidget()) {
        if (qobject_cast<KXActionCanvasLabel *>(widget) || qobject_cast<QPushButton *>(widget))
            return widget;
    }
    return nullptr;
}

// The result is in device pixels from the label's top left corner and is not limited to the label.
// At a scale of 3, a label at editor (100, 50) starts at (300, 150), so (320, 170) becomes (20,
// 20).
QPoint JorskShowWidget::devicePointInActionLabel(KXActionCanvasLabel *label, const QPoint &point) const
{
    if (!label || !deviceSurface)
        return QPoint(-1, -1);
    const QPoint at = label->mapTo(deviceSurface, QPoint(0, 0));
    return point - QPoint(roundHalfAway(at.x() * displayScale), roundHalfAway(at.y() * displayScale));
}

bool JorskShowWidget::sendsPluginTouchEvents(KXActionCanvasLabel *label) const
{
    if (!label || !label->haveAction())
        return false;
    return (activeView == 0 && cardLabels.contains(label)) || (activeView == 2 && focusLabels.contains(label));
}

bool JorskShowWidget::capturePluginTouchTarget(KXActionCanvasLabel *label, const QPoint &point)
{
    // The reset comes first so that a slot that does not stream leaves no earlier capture active.
    // The fields are filled from the label once, which lets "move", "up" and "cancel" reach the
    // same action even if the label changes or goes during the touch.
    pluginTouch = PluginTouchCapture();
    if (!sendsPluginTouchEvents(label))
        return false;
    pluginTouch.origin = point - devicePointInActionLabel(label, point);
    pluginTouch.active = true;
    pluginTouch.actionUUID = label->getActionUUID();
    pluginTouch.context = label->getContext();
    pluginTouch.deviceUUID = label->getCurrentDeviceUUID();
    pluginTouch.controller = label->getController();
    pluginTouch.settings = label->getSettings(-2);
    pluginTouch.serialNumber = static_cast<const PluginEventKey &>(*label).getThisSerialNumber();
    pluginTouch.width = static_cast<const PluginEventKey &>(*label).getTouchbarWidth();
    pluginTouch.height = static_cast<const PluginEventKey &>(*label).getTouchbarHeight();
    return true;
}

void JorskShowWidget::sendPluginTouchEvent(const QString &phase, const QPoint &point)
{
    if (!pluginTouch.active)
        return;
    if (KXPluginServer::hasInstance()) {
        PluginEventContext event;
        event.actionUUID = pluginTouch.actionUUID;
        event.context = pluginTouch.context;
        event.modelKey = pluginTouch.deviceUUID;
        event.serialNumber = pluginTouch.serialNumber;
        event.controller = pluginTouch.controller;
        event.settings = pluginTouch.settings;
        event.width = pluginTouch.width;
        event.height = pluginTouch.height;
        // The first two points are relative to the captured slot, the last is the distance from
        // the previous event: a move from x = 100 to 108 gives 8. touchLastPoint must therefore
        // change after the call.
        KXPluginServer::instance()->TouchEvent(event, phase, 1, point - pluginTouch.origin,
                                               touchPressPoint - pluginTouch.origin, point - touchLastPoint);
    }
    touchLastPoint = point;
}

void JorskShowWidget::resetDeviceTouchState()
{
    // Ends the slot and button state only. The drag flags, pullDownGesture and onboardTouchActive
    // are cleared in the release and cancel branches.
    pressedLabel = nullptr;
    pressedButton = nullptr;
    pluginTouch = PluginTouchCapture();
    touchPressPoint = QPoint();
    touchPressTime = 0;
    touchLastPoint = QPoint();
    touchLeftTarget = false;
    keyDownSent = false;
}

bool JorskShowWidget::touchInProgress() const
{
    return pressedLabel || pressedButton || pluginTouch.active || pullDownGesture || volumeDrag || brightnessDrag
        || vibrationDrag;
}

void JorskShowWidget::setOnboardScreenVisible(bool visible)
{
    if (!onboardScreenLabel)
        return;
    if (visible)
        onboardScreenLabel->raise();
    onboardScreenLabel->setVisible(visible);
}

void JorskShowWidget::touchJorskPressed(const QPoint &point)
{
    // A touch is the user's activity: a screen put to sleep (its Sleep key, the screen-off
    // time) wakes before the touch does anything, and its screen-off time starts again.
    if (DeviceController *device = liveDevice())
        device->noteUserActivity();
    // A press that arrives before the last touch ended cancels that one first, so its key gets its
    // key up and its slider its old value before the state is overwritten.
    if (touchInProgress())
        touchJorskCanceled();
    if (onboardScreenLabel) {
        // The start is kept even while the onboard screen covers everything, since a vertical
        // swipe in touchJorskReleased switches it either way.
        onboardTouchStart = point;
        onboardTouchActive = true;
        if (!onboardScreenLabel->isHidden())
            return;
    }
    if (sceneOverviewVisible) {
        if (sceneOverviewPanel)
            sceneOverviewPanel->press(sceneOverviewPointFromDevice(point));
        return;
    }
    QObject *target = touchTargetAtDevicePoint(point);
    if (pullDownOpen) {
        panelPressPoint = point;
        pressedWithPanelOpen = true;
        // Here y0 is the top row of the sliders, 180 with the panel fully open. The touch areas
        // exceed the tracks: vibration takes 1390 to 1770 around a track from 1408 to 1752.
        const double y0 = pullDownProgress * kPullDownHeight - kPullDownHeight + 180;
        const QPointF p(point);
        if (QRectF(1390, y0 - 10, 380, 58).contains(p)) {
            vibrationDrag = true;
            // Taken before the first change, as undoSliderDrags returns to it on cancel.
            vibrationAtPress = vibrationStrength;
            setPullDownVibrationFromPosition(point);
            return;
        }
        if (QRectF(980, y0 - 10, 366, 58).contains(p)) {
            brightnessDrag = true;
            brightnessAtPress = screenBrightness;
            setPullDownBrightnessFromPosition(point);
            return;
        }
        if (QRectF(588, y0 - 14, 330, 66).contains(p)) {
            volumeDrag = true;
            volumeAtPress = systemVolume;
            mutedAtPress = systemMuted;
            setPullDownVolumeFromPosition(point);
            return;
        }
    } else {
        // With the panel closed, a button wins over the pull-down rows.
        if (auto *button = qobject_cast<QPushButton *>(target)) {
            pressedButton = button;
            button->setDown(true);
            return;
        }
        panelPressPoint = point;
        pressedWithPanelOpen = false;
    }
    if (supportsPullDown()) {
        // An open panel takes the whole touch, so slots under it are not pressed.
        if (pullDownOpen) {
            pullDownGesture = true;
            return;
        }
        pullDownGesture = point.y() < kPullDownStartRows;
        if (pullDownGesture)
            return;
    } else {
        pullDownGesture = false;
    }
    auto *label = qobject_cast<KXActionCanvasLabel *>(target);
    if (!label)
        return;
    pressedLabel = label;
    touchPressPoint = touchLastPoint = point;
    touchPressTime = ActionClock::now();
    capturePluginTouchTarget(label, point);
    // A streaming slot gets no key down. A card without a capture gets nothing yet; its tap comes
    // on release.
    if (pluginTouch.active) {
        sendPluginTouchEvent(QStringLiteral("down"), point);
    } else if (label->getController() != kCard) {
        label->onKeyDown(true);
        // Set before the action runs, so that a cancel from within it still sends the key up.
        keyDownSent = true;
        label->performActionKeyDown();
    }
}

void JorskShowWidget::touchJorskMoved(const QPoint &point)
{
    if (onboardScreenLabel && !onboardScreenLabel->isHidden())
        return;
    if (sceneOverviewVisible) {
        if (sceneOverviewPanel && sceneOverviewPanel->updateDrag(sceneOverviewPointFromDevice(point)))
            markOverlayChanged();
        return;
    }
    if (vibrationDrag) {
        setPullDownVibrationFromPosition(point);
        return;
    }
    if (brightnessDrag) {
        setPullDownBrightnessFromPosition(point);
        return;
    }
    if (volumeDrag) {
        setPullDownVolumeFromPosition(point);
        return;
    }
    if (pullDownGesture) {
        // Progress counts from where the touch began: dragging up by half of kPullDownHeight from
        // an open panel gives -0.5 + 1 = 0.5. The setter clamps what goes beyond 0 or 1.
        setPullDownProgress(double(point.y() - panelPressPoint.y()) / kPullDownHeight + (pressedWithPanelOpen ? 1 : 0));
        return;
    }
    if (!pressedLabel && !pressedButton && !pluginTouch.active)
        return;
    if (pluginTouch.active)
        sendPluginTouchEvent(QStringLiteral("move"), point);
    QObject *target = touchTargetAtDevicePoint(point);
    if ((pressedLabel && target == pressedLabel.data()) || (pressedButton && target == pressedButton.data()))
        return;
    // Leaving is final for this touch: coming back presses nothing again, and the release neither
    // clicks nor taps. keyDownSent drops below, so the key up action runs once however many moves
    // follow outside.
    touchLeftTarget = true;
    if (pressedButton)
        pressedButton->setDown(false);
    if (pressedLabel && pressedLabel->getController() != kCard) {
        pressedLabel->onKeyDown(false);
        if (keyDownSent)
            pressedLabel->performActionKeyUp();
    }
    keyDownSent = false;
}

void JorskShowWidget::touchJorskReleased(const QPoint &point)
{
    if (onboardScreenLabel) {
        const QPoint moved = point - onboardTouchStart;
        // A swipe of (20, 90) switches the screen; (100, 90) is mostly sideways and does not.
        if (onboardTouchActive && std::abs(moved.y()) > 81 && std::abs(moved.y()) > std::abs(moved.x())) {
            // The press may already have started a key or a slider, so that is wound up before the
            // screen changes. The label follows only if the device accepts the switch.
            touchJorskCanceled();
            const bool hidden = onboardScreenLabel->isHidden();
            if (liveDevice() && liveDevice()->switchScreen(hidden)) {
                if (hidden)
                    onboardScreenLabel->raise();
                onboardScreenLabel->setVisible(hidden);
            }
            return;
        }
        onboardTouchActive = false;
        if (!onboardScreenLabel->isHidden())
            return;
    }
    if (sceneOverviewVisible) {
        const int index = sceneOverviewPanel ? sceneOverviewPanel->finishPress(sceneOverviewPointFromDevice(point)) : -1;
        markOverlayChanged();
        if (index != -1)
            activateSceneOverviewTarget(index);
        return;
    }
    if (vibrationDrag) {
        setPullDownVibrationFromPosition(point);
        vibrationDrag = false;
        return;
    }
    if (brightnessDrag) {
        setPullDownBrightnessFromPosition(point);
        brightnessDrag = false;
        return;
    }
    if (volumeDrag) {
        setPullDownVolumeFromPosition(point);
        // The flag must fall first, or the sync would skip the volume.
        volumeDrag = false;
        syncPullDownControlValues();
        return;
    }
    if (pullDownGesture) {
        const QPoint moved = point - panelPressPoint;
        // A nearly still touch on the collapse region closes the panel. A still touch elsewhere
        // leaves progress at 1, above the 0.35 limit, so the panel stays open.
        if (pressedWithPanelOpen && moved.manhattanLength() <= 23 && pullDownCollapseRegion().contains(QPointF(point))) {
            pullDownGesture = false;
            pullDownOpen = false;
            setPullDownProgress(0);
        } else {
            finishPullDownGesture();
        }
        return;
    }
    // Copies are taken and the state cleared before any click or key up action runs, as these may
    // change the view or delete the slot; a QPointer then turns null. "up" has to go out before
    // the reset, which drops the capture.
    const QPointer<KXActionCanvasLabel> label = pressedLabel;
    const QPointer<QPushButton> button = pressedButton;
    const bool leftTarget = touchLeftTarget;
    const bool keyDown = keyDownSent;
    const bool held = ActionClock::now() - touchPressTime >= TouchGestureRecognizer::kLongPressMs;
    if (pluginTouch.active)
        sendPluginTouchEvent(QStringLiteral("up"), point);
    resetDeviceTouchState();
    if (button) {
        button->setDown(false);
        if (!leftTarget && touchTargetAtDevicePoint(point) == button.data())
            button->click();
        return;
    }
    if (!label)
        return;
    if (label->getController() != kCard) {
        label->onKeyDown(false);
        // False when a move off the key has already sent the key up.
        if (keyDown)
            label->performActionKeyUp();
        return;
    }
    // Streaming cards get this tap too, after their "up".
    if (!leftTarget && touchTargetAtDevicePoint(point) == label.data()) {
        const QPoint local = devicePointInActionLabel(label, point);
        if (local.x() >= 0 && local.y() >= 0) {
            // The card's own row: the screen has no thirds as the Tolvane strip has.
            const int row = static_cast<const PluginEventKey &>(*label).getRow();
            static_cast<DeviceViewSceneKey &>(*label).TouchTap(local.x(), local.y(), row, held);
        }
    }
}

void JorskShowWidget::undoSliderDrags(bool &undone)
{
    if (vibrationDrag) {
        vibrationStrength = vibrationAtPress;
        vibrationDrag = false;
        undone = true;
    }
    if (brightnessDrag) {
        screenBrightness = brightnessAtPress;
        if (DeviceController *target = liveDevice()) {
            // The drag has already written its steps to the device and the store, so both are set
            // back.
            target->applyBrightness(screenBrightness);
            Utilities::saveDeviceBrightness(target->modelKey(), screenBrightness, target->serialNumber());
        }
        brightnessDrag = false;
        undone = true;
    }
    if (volumeDrag) {
        VolumeController volume;
        volume.setLoudspeakerVolume(volumeAtPress);
        volume.setLoudspeakerMute(mutedAtPress);
        systemVolume = volumeAtPress;
        systemMuted = mutedAtPress;
        volumeDrag = false;
        undone = true;
    }
}

void JorskShowWidget::touchJorskCanceled(const QPoint &)
{
    onboardTouchActive = false;
    if (sceneOverviewVisible) {
        if (sceneOverviewPanel)
            sceneOverviewPanel->clearPress();
        markOverlayChanged();
    }
    bool undone = false;
    undoSliderDrags(undone);
    if (pullDownGesture) {
        pullDownGesture = false;
        // The panel returns to open or closed as it was at the press, not to the nearer end.
        setPullDownProgress(pressedWithPanelOpen ? 1 : 0);
    }
    if (undone) {
        updatePullDownPanel();
        markOverlayChanged();
    }
    if (pressedButton)
        pressedButton->setDown(false);
    // Sending the last known point makes the final distance zero.
    if (pluginTouch.active)
        sendPluginTouchEvent(QStringLiteral("cancel"), touchLastPoint);
    if (pressedLabel && pressedLabel->getController() != kCard) {
        pressedLabel->onKeyDown(false);
        if (keyDownSent)
            pressedLabel->performActionKeyUp();
    }
    resetDeviceTouchState();
}
