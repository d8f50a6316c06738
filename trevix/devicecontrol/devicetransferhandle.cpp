#include "devicecontrol/devicetransferhandle.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

// Lets go of a held device on the GUI thread (it may be the last hold).
void releaseOnGuiThread(QSharedPointer<KXDevice> &&held)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!held || !application || QThread::currentThread() == application->thread())
        return;
    QMetaObject::invokeMethod(application, [keep = std::move(held)]() mutable { keep.reset(); },
                              Qt::QueuedConnection);
}

} // namespace

DeviceTransferHandle::DeviceTransferHandle(const QSharedPointer<KXDevice> &device) : m_device(device) {}

bool DeviceTransferHandle::isOpen() const
{
    QSharedPointer<KXDevice> device = m_device.toStrongRef();
    const bool open = device && device->isHidDeviceOpen();
    releaseOnGuiThread(std::move(device));
    return open;
}

// Each packet as a batch of its own, the second only when the first went.
bool DeviceTransferHandle::submitEach(const QByteArray &first, const QByteArray &second, int keyIndex) const
{
    QSharedPointer<KXDevice> device = m_device.toStrongRef();
    bool sent = false;
    if (device && device->isHidDeviceOpen()) {
        device->submitRecordList({DeviceProtocol::commandRecord(first, keyIndex)}, false);
        if (!second.isNull())
            device->submitRecordList({DeviceProtocol::commandRecord(second, keyIndex)}, false);
        sent = true;
    }
    releaseOnGuiThread(std::move(device));
    return sent;
}

bool DeviceTransferHandle::beginKeycapSkin(int slotNumber, int keyIndex) const
{
    return submitEach(DeviceProtocol::keycapSkinBegin(quint8(slotNumber)), QByteArray(), keyIndex);
}

bool DeviceTransferHandle::sendKeycapSkinPicture(const QByteArray &jpeg, int key, int row, int slotNumber,
                                                 int keyIndex) const
{
    const QByteArray header =
        DeviceProtocol::keycapSkinPictureHeader(quint32(jpeg.size()), quint8(key), quint8(row), quint8(slotNumber));
    return submitEach(header, jpeg, keyIndex);
}

bool DeviceTransferHandle::sendKeyStylePicture(const QByteArray &png, quint8 setCode, int slotNumber, int page,
                                               int position) const
{
    const QByteArray header = DeviceProtocol::keyStylePictureHeader(quint32(png.size()), setCode, quint8(slotNumber),
                                                                    quint8(page), quint8(position));
    return submitEach(header, png, slotNumber);
}
