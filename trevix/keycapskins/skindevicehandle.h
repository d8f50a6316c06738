#pragma once

#include "kxlibrary/imagestruct.h"

#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>

class KXDevice;

// The device a transfer task writes to, safe to use from a pool thread while the device may
// be unplugged on the GUI thread: each write holds the device for the call only, and the last
// hold is let go on the GUI thread, so the device is never destroyed on the pool thread.
class SkinDeviceHandle
{
public:
    SkinDeviceHandle() = default;
    explicit SkinDeviceHandle(const QSharedPointer<KXDevice> &device);
    // The handle of a device its device view owns (GUI thread); empty for any other.
    static SkinDeviceHandle forDevice(KXDevice *device);

    // Whether the device still exists and its HID connection is open.
    bool isOpen() const;
    // Queues the records as one batch; false (nothing sent) when the device is gone or closed.
    bool submit(const QList<ImageStruct> &records) const;

private:
    QWeakPointer<KXDevice> m_device;
};
