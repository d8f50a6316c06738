#include "keycapskins/skindevicehandle.h"

#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"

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

SkinDeviceHandle::SkinDeviceHandle(const QSharedPointer<KXDevice> &device) : m_device(device) {}

SkinDeviceHandle SkinDeviceHandle::forDevice(KXDevice *device)
{
    if (!device)
        return {};
    // The views hold their devices by shared pointers, and are each device's parent.
    auto *view = qobject_cast<KXDeviceDisplayWidget *>(device->parent());
    const QSharedPointer<KXDevice> shared = view ? view->currentDeviceShared() : QSharedPointer<KXDevice>();
    return shared.data() == device ? SkinDeviceHandle(shared) : SkinDeviceHandle();
}

bool SkinDeviceHandle::isOpen() const
{
    QSharedPointer<KXDevice> device = m_device.toStrongRef();
    const bool open = device && device->isHidDeviceOpen();
    releaseOnGuiThread(std::move(device));
    return open;
}

bool SkinDeviceHandle::submit(const QList<ImageStruct> &records) const
{
    QSharedPointer<KXDevice> device = m_device.toStrongRef();
    bool sent = false;
    if (device && device->isHidDeviceOpen()) {
        device->submitRecordList(records, false);
        sent = true;
    }
    releaseOnGuiThread(std::move(device));
    return sent;
}
