#pragma once

#include "kxlibrary/imagestruct.h"

#include <QString>

class KXDevice;

// What a device view needs of one of its keys. The key object of the canvas implements it;
// the view only walks its keys through this, so it never depends on how a key draws itself.
class DeviceViewKey
{
public:
    virtual ~DeviceViewKey() = default;

    // Hardware location of the key in the device grid (100 for strip items).
    virtual int getLocation() = 0;
    // The key holds an action (its action type id is not empty).
    virtual bool haveAction() = 0;
    // 1: a full refresh writes the key's image to the device; 0: it does not.
    virtual int getActionSendImageState() = 0;
    // Starts the key's animated background, when it has one.
    virtual void tryToStartMotionGraphMovie() = 0;
    // Composes the key's current image for the device; the payload is empty when there is
    // nothing to send.
    virtual ImageStruct getThisImageDataStruct() = 0;
    // The action type id of the key (of its selected multi-action item when one is chosen).
    virtual QString getActionUUID() = 0;
    // Rebinds the key to another device of the same view (two-interface devices).
    virtual void setCurrentDevice(KXDevice *device) = 0;
};
