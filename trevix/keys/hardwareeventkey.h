#pragma once

#include "model/actiondata.h"

#include <QString>

// What the canvas's hardware event dispatch needs of a key, knob or touch-strip item. The
// key object (KXActionCanvasLabel) implements it with members of the same names; tests give
// the dispatch recording keys through the same interface.
class HardwareEventKey
{
public:
    virtual ~HardwareEventKey() = default;

    virtual int getLocation() const = 0;
    virtual bool haveAction() const = 0;
    // The type id speaking for the key (its selected multi-action item's when one is chosen).
    virtual QString getActionUUID() const = 0;
    // The key's own type id.
    virtual QString getThisActionUUID() const = 0;
    virtual ActionData getActionData() const = 0;
    virtual QString getController() const = 0;

    // Execution entry points: press, release, knob (kind 0 press, 1 clockwise, 2
    // counter-clockwise; lift true when a lift report will follow), one step, knob lift.
    virtual void performActionKeyDown() = 0;
    virtual void performActionKeyUp() = 0;
    virtual void performActionKnob(int kind, bool liftFollows, const QString &text) = 0;
    virtual void performAction(bool keyDown, bool keyUp, int delay, const QString &customUuid, int repeat) = 0;
    virtual void dialUp() = 0;

    // The press look (true while held) and the key's pictures.
    virtual void onKeyDown(bool pressed) = 0;
    virtual void updateThisPixmap() = 0;
    virtual void sendThisPixmap() = 0;
    // Sends the key's picture unless the device shows that very picture already.
    virtual void sendChangedPixmap() = 0;

    // The key's page signals, for page buttons that have no key of their own.
    virtual void requestPreviousPage() = 0;
    virtual void requestNextPage() = 0;
};
