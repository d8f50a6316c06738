/*
 * Ties one controller to one device and lets other code find the controller from the device
 * pointer. The constructor enters it in a shared table and connects the device's signals; the
 * destructor takes it out again. Key events are handled at once on the thread that emits them,
 * while raw data reaches readReport through an automatic connection. The getters pass on the
 * device's values and answer with an empty string, zero or false when there is no device.
 */
#include "devicecontrol/devicecontroller.h"

#include "kxlibrary/kxdevice.h"

#include <QHash>

namespace {

QHash<const KXDevice *, DeviceController *> &controllers()
{
    static QHash<const KXDevice *, DeviceController *> table;
    return table;
}

} // namespace

DeviceController::DeviceController(const QSharedPointer<KXDevice> &device, QObject *parent)
    : QObject(parent), m_device(device)
{
    // Queued connections copy their arguments, which Qt can do only for registered types.
    qRegisterMetaType<DeviceKeyEvent>();
    qRegisterMetaType<DeviceReports::ScreenTouch>();
    qRegisterMetaType<DeviceReports::StripTouch>();
    // A second controller for the same device replaces the first in the table, so lookups then
    // find the newer one.
    if (m_device)
        controllers().insert(m_device.data(), this);
    forwardPanelSignals();
    forwardDisplaySignals();
    connectKeyImageSignals();
    // The device's input: read on the controller's (GUI) thread.
    if (m_device) {
        // Direct: a report is dropped or taken when it comes, on the device's thread.
        connect(
            m_device.data(), &KXDevice::sigHandleKeyEvents, this,
            [this](int code, int value) {
                // The flag is tested when the report arrives. With a queued call, reports that
                // came in during dropping could be handled after it had ended.
                if (!m_droppingKeyReports)
                    handleReport(code, value);
            },
            Qt::DirectConnection);
        connect(m_device.data(), &KXDevice::sigReadData, this, &DeviceController::readReport);
    }
}

DeviceController::~DeviceController()
{
    // The entry is erased only if it still points to this controller, so destroying an older one
    // does not unregister its successor.
    const auto it = controllers().constFind(m_device.data());
    if (it != controllers().constEnd() && it.value() == this)
        controllers().erase(it);
}

// Returns null for a null device and for one that has no controller.
DeviceController *DeviceController::forDevice(const KXDevice *device)
{
    return device ? controllers().value(device) : nullptr;
}

KXDevice *DeviceController::device() const
{
    return m_device.data();
}

// The returned pointer shares ownership, so the device outlives this controller for as long as a
// caller holds it; device() gives no such hold.
QSharedPointer<KXDevice> DeviceController::sharedDevice() const
{
    return m_device;
}

QString DeviceController::modelKey() const
{
    return m_device ? m_device->getCurrentDeviceUUID() : QString();
}

QString DeviceController::serialNumber() const
{
    return m_device ? m_device->getSerialNumber() : QString();
}

bool DeviceController::isOpen() const
{
    return m_device && m_device->isHidDeviceOpen();
}

int DeviceController::vendorId() const
{
    return m_device ? m_device->getVendorId() : 0;
}

int DeviceController::productId() const
{
    return m_device ? m_device->getProductId() : 0;
}

QString DeviceController::firmwareVersion() const
{
    return m_device ? m_device->getFirmwareVersion() : QString();
}

QString DeviceController::firmwareVersionDotted() const
{
    return m_device ? m_device->getFirmwareVersionDotted() : QString();
}

QString DeviceController::hardwareFirmwareVersion() const
{
    return m_device ? m_device->getHardwareFirmwareVersion() : QString();
}

int DeviceController::brightness() const
{
    return m_device ? m_device->getBrightness() : 0;
}

int DeviceController::maxPacket() const
{
    return m_device ? m_device->getMaxPacket() : 0;
}

int DeviceController::connectStatus() const { return m_device ? m_device->getCurrentConnectStatus() : 0; }
