#pragma once

#include <QAtomicInteger>
#include <QPointer>
#include <QRecursiveMutex>

#include "keys/kxactioncanvaslabel.h"

class KXDevice;

// What the key hands to its device: the device itself, whether a refresh sends the key's
// picture, whether the picture changed since the last send, and the process-wide lock every
// write to a device is made under.
class KeyDeviceOutput
{
public:
    // Taken before any key's image mutex, never after.
    static QRecursiveMutex &writeMutex();
    // The key's picture changed (any thread); the device view's refresh takes the mark.
    void markImageDirty() { deviceImageDirty.storeRelease(1); }
    bool takeImageDirty() { return deviceImageDirty.fetchAndStoreOrdered(0) != 0; }

    QPointer<KXDevice> device;
    KXActionCanvasLabel::SendImageState sendImageState = KXActionCanvasLabel::SendImage;
    QAtomicInteger<int> deviceImageDirty{1};
    // A keyboard command of a knob is on its way; further turns wait for it.
    bool keyboardCommandBusy = false;
};
