/*
 * Turns a device's decoded strip steps into presses, taps, holds and scrolling of the touch bar's
 * items. onDeviceTouch is the entry: where a step needs an item it looks one up from x, then calls
 * the handler for that step. The touch in progress lives in touchedLabel, touchedIndex,
 * longPressReached and keyDownSent; a press fills them, and a release, move, cancel or new press
 * empties them. lastCoreX holds the last finger position for scrolling, with 0 standing for none.
 * While gatheringOpen is set, slides feed gatheredLabel instead of scrolling, and a release can at
 * most leave the gathering.
 */
#include "kxactiontouchbarwidget.h"

#include "actions/actionclock.h"
#include "common/utilities.h"
#include "keys/kxactioncanvaslabel.h"

#include <QJsonObject>

namespace {
// How long a tap shows its item pressed before the key-up.
constexpr int kTapKeyUpDelayMs = 50;
} // namespace

void KXActionTouchBarWidget::onDeviceTouch(const DeviceKeyEvent &event)
{
    switch (event.stripStep) {
    case DeviceKeyEvent::StripSlide: setCoreX(event.value); break;
    case DeviceKeyEvent::StripPress: touchPressedItem(getTouchbarLoactionFromX(event.value)); break;
    case DeviceKeyEvent::StripHold: performActionKeyDownItem(getTouchbarLoactionFromX(event.value)); break;
    case DeviceKeyEvent::StripLift: performActionKeyUpItem(getTouchbarLoactionFromX(event.value)); break;
    case DeviceKeyEvent::StripMove: touchMovedItem(); break;
    case DeviceKeyEvent::StripLongPress: touchLongPressedItem(); break;
    case DeviceKeyEvent::StripRelease: touchReleasedItem(); break;
    case DeviceKeyEvent::StripCancel: touchCanceledItem(); break;
    // The view's own steps.
    case DeviceKeyEvent::StripMode:
    case DeviceKeyEvent::StripKnobTap: break;
    }
}

// Returns the index of the item under x, or -1 for a gap or an empty strip. It also stores x in
// lastCoreX, so a handler that must not let the next slide scroll from here sets it back to 0.
int KXActionTouchBarWidget::getTouchbarLoactionFromX(int x)
{
    lastCoreX = x;
    if (itemLabels.isEmpty())
        return -1;
    const int imageWidth = std::max(touchBarImageWidth, 1);
    // The icon range is centred in the image, so half the unused width is taken off x: an image of
    // 800 with a range of 600 gives an offset of 100. The inner limits keep the range between 1
    // and the image width.
    const int windowOffset = std::max((imageWidth - std::max(std::min(imageWidth, iconRangeWidth), 1)) / 2, 0);
    const double p = x - windowOffset;
    for (int n = 0; n < itemLabels.size(); ++n) {
        const KXActionCanvasLabel *label = itemLabels.at(n);
        if (!label)
            continue;
        // Only the middle 60 % of an item reacts. At scale 1, an item at 100 that is 100 wide is
        // hit between 120 and 180, both ends excluded.
        const double left = (label->x() + 0.2 * label->width()) * touchBarImageScale;
        const double right = (label->x() + 0.8 * label->width()) * touchBarImageScale;
        if (left < p && p < right)
            return n;
    }
    return -1;
}

void KXActionTouchBarWidget::touchPressedItem(int index)
{
    lastCoreX = 0;
    // A touch still open is ended first, with its key-up if its key-down went out, so no item
    // stays held when a release was missed.
    const bool had = clearDeviceTouchState(true);
    touchedIndex = index;
    longPressReached = false;
    // During a gathering no item is shown pressed; the index alone is kept for touchReleasedItem
    // to judge.
    if (gatheringOpen) {
        if (had)
            redraw();
        return;
    }
    if (index >= 0 && index < itemLabels.size() && itemLabels.at(index)) {
        touchedLabel = itemLabels.at(index);
        touchedLabel->onKeyDown(true);
        redraw();
        return;
    }
    touchedIndex = -1;
    if (had)
        redraw();
}

// Sends the key-down of the pressed item once, with keyDownSent guarding against a repeat. With
// touch clicks off, only longPressReached is noted, and the release then runs no action.
void KXActionTouchBarWidget::touchLongPressedItem()
{
    longPressReached = true;
    if (gatheringOpen)
        return;
    if (touchedLabel && !keyDownSent && Utilities::isTouchClick()) {
        keyDownSent = true;
        touchedLabel->onKeyDown(true);
        touchedLabel->performActionKeyDown();
        redraw();
    }
}

void KXActionTouchBarWidget::touchReleasedItem()
{
    lastCoreX = 0;
    if (gatheringOpen) {
        // Only the return button, left of the gathered item, acts during a gathering.
        const int index = touchedIndex;
        clearDeviceTouchState(false);
        // The return button is the item directly before the gathered one: with the gathered item
        // at index 3, only a touch of index 2 leaves the gathering.
        if (index >= 0 && gatheredLabel && index == itemLabels.indexOf(gatheredLabel) - 1)
            exitTouchbarGathering();
        return;
    }
    // The touch is moved into locals and the members are emptied before the label is called, so
    // whatever its action triggers finds the strip idle.
    QPointer<KXActionCanvasLabel> label = touchedLabel;
    const bool heldDown = keyDownSent;
    const bool longPress = longPressReached;
    touchedLabel = nullptr;
    touchedIndex = -1;
    longPressReached = false;
    keyDownSent = false;
    if (!label)
        return;
    // A hold whose key-down went out gets its key-up. A long press without one, or touch clicks
    // being off, only restores the look. Anything else is a tap: key-down now, key-up after the
    // delay.
    if (heldDown) {
        label->onKeyDown(false);
        label->performActionKeyUp();
        redraw();
    } else if (longPress || !Utilities::isTouchClick()) {
        label->onKeyDown(false);
        redraw();
    } else {
        label->onKeyDown(true);
        label->performActionKeyDown();
        redraw();
        QPointer<KXActionTouchBarWidget> strip(this);
        ActionClock::after(label, kTapKeyUpDelayMs, [strip, label]() {
            if (!label)
                return;
            // If the same item is already touched again when the delay ends, it keeps its pressed
            // look; the key-up of the first tap is still sent.
            if (!strip || strip->touchedLabel != label)
                label->onKeyDown(false);
            label->performActionKeyUp();
            if (strip)
                strip->redraw();
        });
    }
}

// A moving finger gives up its item, so the release that follows finds no label and does not tap.
void KXActionTouchBarWidget::touchMovedItem()
{
    if (clearDeviceTouchState(true))
        redraw();
}

void KXActionTouchBarWidget::touchCanceledItem()
{
    if (clearDeviceTouchState(true))
        redraw();
}

// Ends the touch and returns whether there was one, which tells the caller to redraw. An index
// without a label counts too, as during a gathering. With sendKeyUp false only the look is
// restored.
bool KXActionTouchBarWidget::clearDeviceTouchState(bool sendKeyUp)
{
    QPointer<KXActionCanvasLabel> label = touchedLabel;
    const bool result = !label.isNull() || touchedIndex >= 0;
    const bool heldDown = keyDownSent;
    touchedLabel = nullptr;
    touchedIndex = -1;
    longPressReached = false;
    keyDownSent = false;
    if (label) {
        label->onKeyDown(false);
        if (sendKeyUp && heldDown)
            label->performActionKeyUp();
    }
    return result;
}

void KXActionTouchBarWidget::setCoreX(int x)
{
    if (gatheringOpen) {
        if (gatheredLabel) {
            // The widened item's plug-in reads the finger position from its settings.
            QJsonObject settings = gatheredLabel->getSettings();
            // Positions up to 100 count as 0 and later ones start from there: 60 gives 0, 340
            // gives 240.
            settings.insert(QStringLiteral("touchbarX"), x <= 100 ? 0 : x - 100);
            static_cast<DeviceViewSceneKey &>(*gatheredLabel).setSettings(settings);
            notifySettings(gatheredLabel);
        }
        return;
    }
    // The first slide after a reset only records its position. Later ones scroll by the
    // difference: 300 followed by 312 scrolls by 12.
    if (lastCoreX != 0)
        changeCurrx(x - lastCoreX);
    lastCoreX = x;
}

void KXActionTouchBarWidget::performActionKeyDownItem(int index)
{
    // A hold on the item already pressed goes on with that touch; on another item, or without a
    // press before it, the press is made up first.
    if (index == touchedIndex && touchedLabel) {
        touchLongPressedItem();
        return;
    }
    touchPressedItem(index);
    touchLongPressedItem();
}

void KXActionTouchBarWidget::performActionKeyUpItem(int index)
{
    // Without a recorded press, the lift position decides whether the return button was meant.
    // Outside a gathering the index is ignored: the release belongs to the item that was pressed.
    if (gatheringOpen && touchedIndex < 0)
        touchedIndex = index;
    touchReleasedItem();
}

void KXActionTouchBarWidget::performActionItem(int index)
{
    lastCoreX = 0;
    if (index < 0 || gatheringOpen || index >= itemLabels.size() || !itemLabels.at(index))
        return;
    itemLabels.at(index)->performAction(true, true, 50, QString(), -1);
}

void KXActionTouchBarWidget::resetActionCanvasLabelClickState()
{
    // The running touch ends first so that a sent key-down gets its key-up; the loop after it only
    // resets looks.
    clearDeviceTouchState(true);
    for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
        if (label)
            label->onKeyDown(false);
    }
}
