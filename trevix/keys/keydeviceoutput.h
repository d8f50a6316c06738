#pragma once

#include <QAtomicInteger>
#include <QPointer>

#include "devicecontrol/devicecontroller.h"
#include "keys/kxactioncanvaslabel.h"

// What the key hands to its device: the device's controller (images and commands go through
// it; its writer thread orders them), whether a refresh sends the key's picture, and whether
// the picture changed since the last send.
class KeyDeviceOutput
{
public:
    // The key's picture changed (any thread); the device view's refresh takes the mark.
    void markImageDirty() { deviceImageDirty.storeRelease(1); }
    bool takeImageDirty() { return deviceImageDirty.fetchAndStoreOrdered(0) != 0; }

    QPointer<DeviceController> deviceController;
    KXActionCanvasLabel::SendImageState sendImageState = KXActionCanvasLabel::SendImage;
    QAtomicInteger<int> deviceImageDirty{1};
    // A keyboard command of a knob is on its way; further turns wait for it.
    bool keyboardCommandBusy = false;
};
