#pragma once

class DeviceViewKey;
class QTimer;

// What an animated key needs of the device view that holds it: the view's shared precise
// 10 ms frame timer, whether a full-screen background video plays, and how many of its keys
// animate. The device view implements it and owns the key's device (DeviceController::owner); a
// key without such a view (no device, or a device without a view) animates on no shared
// timer.
class KeyAnimationHost
{
public:
    virtual ~KeyAnimationHost() = default;

    virtual QTimer *sharedFrameTimer() = 0;
    virtual bool playsFullScreenVideo() const = 0;
    // Keys of the view whose animation movie exists (getcurrMotionGraphNumber).
    virtual int animatedKeyCount() const = 0;
    // Of those, the keys that come before the key in the view's order (all of them for a key
    // the view does not hold): a key with ten before it stays still.
    virtual int animatedKeysBefore(const DeviceViewKey *key) const = 0;
    // Whether the key is one of the first ten animated keys in the view's order (getcurrLabel).
    virtual bool isAmongFirstAnimatedKeys(const DeviceViewKey *key) const = 0;

    // Key-press effects of the Grelp family: after a release the view's full-screen frame
    // loop runs out (idle flag set, idle counter 0); at a press it is woken (flag cleared).
    virtual void letKeyEffectsRunOut() {}
    virtual void wakeKeyEffects() {}
};
