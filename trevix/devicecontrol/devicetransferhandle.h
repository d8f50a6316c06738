#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QWeakPointer>

class KXDevice;

// A controller's device as a transfer thread writes to it (the key-cap skin and key-style
// pictures), safe to use from a pool thread while the device may be unplugged on the GUI
// thread: each write holds the device for the call only, and the last hold is let go on the
// GUI thread, so the device is never destroyed on the pool thread. Every write returns false
// (nothing sent) when the device is gone or closed.
class DeviceTransferHandle
{
public:
    DeviceTransferHandle() = default;
    explicit DeviceTransferHandle(const QSharedPointer<KXDevice> &device);

    bool isOpen() const;
    // Varnok keyboards: a skin's slot (from 1), then each picture behind its header (key 1..6,
    // row 0 or 1); the records carry keyIndex.
    bool beginKeycapSkin(int slotNumber, int keyIndex = 0) const;
    bool sendKeycapSkinPicture(const QByteArray &jpeg, int key, int row, int slotNumber, int keyIndex) const;
    // Lorva pads: one key-style picture behind its header (set code, slot from 1, page 0 or 1,
    // position from 1); the records carry the slot number.
    bool sendKeyStylePicture(const QByteArray &png, quint8 setCode, int slotNumber, int page, int position) const;

private:
    bool submitEach(const QByteArray &first, const QByteArray &second, int keyIndex) const;

    QWeakPointer<KXDevice> m_device;
};
