#pragma once

#include <QString>

class QMovie;
class QRecursiveMutex;

// What the press effects and the animated-key limit need of a key. The key object
// (KXActionCanvasLabel) provides it with members of the same names (its motion settings and
// effect lock). A screen key pad's frame loop calls these on its own thread while the GUI
// thread presses, edits and moves the key, so every one of them is safe to call from there.
class PressEffectKey
{
public:
    virtual ~PressEffectKey() = default;

    virtual bool haveAction() const = 0;
    // Hardware location of the key (mapped to the software position 1 to 16).
    virtual int getLocation() const = 0;
    virtual QString getController() const = 0;
    virtual bool GetIsOnKeyDown() const = 0;
    // The press-effect animation; null when the key has none. Read under imageMutex().
    virtual QMovie *getBackgroundMotionGraphMovie() const = 0;
    // 0: around the key; non-zero: over the whole screen; exactly 1: at the animation's size.
    virtual int motionGraphModeAllorKey() const = 0;
    // The key plays an animated background.
    virtual bool isMotionGraph() const = 0;
    // The key's image lock (recursive), guarding its movie and frame.
    virtual QRecursiveMutex &imageMutex() const = 0;
};
