#pragma once

#include "kxlibrary/imagestruct.h"

#include <QString>

class KXDevice;
class QImage;

// What a device view needs of one of its keys. The key object (KXActionCanvasLabel)
// implements it with members of the same names; the view only walks its keys through this,
// so it never depends on how a key draws itself.
class DeviceViewKey
{
public:
    virtual ~DeviceViewKey() = default;

    // Hardware location of the key in the device grid (100 for strip items).
    virtual int getLocation() const = 0;
    // The key holds an action (its action type id is not empty).
    virtual bool haveAction() const = 0;
    // A full refresh writes the key's image to the device (its send-image state is 1).
    virtual bool isSentByRefresh() const = 0;
    // Starts the key's animated background, when it has one.
    virtual void tryToStartMotionGraphMovie() = 0;
    // The record with the key's current image for the device (image: null, the key's own);
    // the payload is empty when there is nothing to send.
    virtual ImageStruct getThisImageDataStruct(QImage *image) = 0;
    // The action type id of the key (of its selected multi-action item when one is chosen).
    virtual QString getActionUUID() const = 0;
    // Rebinds the key to another device of the same view (two-interface devices).
    virtual void setCurrentDevice(KXDevice *device) = 0;
};
