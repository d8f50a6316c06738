/*
 * Lets a device with two interfaces, direct and second, drive a view through one of them at a
 * time. The constructor builds a template of ids for each such model, and an arriving interface
 * finds or starts the entry for its serial number in m_devices. The direct interface has
 * precedence: while it is connected the second is only recorded, and when it goes the second takes
 * over if it is still there. Entries outlive a removal, which clears connected flags but keeps the
 * controllers for the next arrival.
 */
#include "deviceview/deviceinterfacesmanage.h"

#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"

#include <QMutex>
#include <QPointer>

namespace {

constexpr int kUsagePage = 0xFFA0;
constexpr int kUsage = 1;

QMutex _DeviceInterfacesManageMutex;

// The product id comes before the vendor id here and in the insert and delete calls, while
// openDirect and openSecond take the vendor first. All are int, so the compiler does not notice a
// swap.
DeviceBasicsInfo pair(int directPid, int directVid, int secondPid, int secondVid)
{
    DeviceBasicsInfo info;
    info.direct.productId = directPid;
    info.direct.vendorId = directVid;
    info.second.productId = secondPid;
    info.second.vendorId = secondVid;
    return info;
}

bool matches(const DeviceBasicsInfo::Interface &face, int productId, int vendorId)
{
    return face.productId == productId && face.vendorId == vendorId;
}

} // namespace

DeviceInterfacesManage *DeviceInterfacesManage::getInstance()
{
    // Lives to the end of the program: device objects it shares may be in use until then.
    static std::atomic<DeviceInterfacesManage *> instance{nullptr};
    // The first test avoids the mutex once the object exists. The second, under the mutex, keeps
    // two threads that both saw null from creating two objects.
    if (!instance.load()) {
        QMutexLocker locker(&_DeviceInterfacesManageMutex);
        if (!instance.load())
            instance = new DeviceInterfacesManage;
    }
    return instance.load();
}

DeviceInterfacesManage::DeviceInterfacesManage()
{
    for (const QString &key : DeviceModelRecords::allKeys()) {
        const TwoInterfaces &faces = DeviceModelRecords::of(key).twoInterfaces;
        if (DeviceModelRecords::of(key).hasTwoInterfaces())
            m_templates.insert(key, pair(faces.directProductId, faces.directVendorId, faces.secondProductId,
                                         faces.secondVendorId));
    }
}

bool DeviceInterfacesManage::openDirect(KXDeviceDisplayWidget *view, DeviceController *device, int vendorId,
                                        int productId, const QString &serialNumber)
{
    const QString model = device->modelKey();
    const bool reportZero = DeviceModelRecords::of(model).opensCableWithReportZero();
    return view->openInterface(device, vendorId, productId, serialNumber, kUsagePage, kUsage, reportZero ? 0 : 4, false);
}

bool DeviceInterfacesManage::openSecond(KXDeviceDisplayWidget *view, DeviceController *device, int vendorId,
                                        int productId, const QString &serialNumber, bool switchOver)
{
    const bool dialpod = DeviceModelRecords::of(device->modelKey()).isDialPad();
    // Only a dial pad that opens on arrival takes this path; when it takes over from the direct
    // interface it is opened like the other models.
    if (!switchOver && dialpod)
        return view->openInterface(device, vendorId, productId, serialNumber, kUsagePage, kUsage, 0, false);
    return view->openInterface(device, vendorId, productId, serialNumber, kUsagePage, kUsage, 4, true);
}

bool DeviceInterfacesManage::InsertDeviceInterfaces(int productId, int vendorId, const QString &serialNumber,
                                                    const QString &modelKey, KXDeviceDisplayWidget *view)
{
    if (!view || !m_templates.contains(modelKey))
        return false;
    // An entry whose devices belong to a view that is gone (a window made again) starts over:
    // its interfaces are those of that view, not of this one.
    const auto stale = [view](const DeviceBasicsInfo &entry) {
        const QList<DeviceController *> own = view->deviceControllers();
        // An interface without a controller is not foreign, so an entry that has none yet is kept.
        const auto foreign = [&own](const DeviceBasicsInfo::Interface &face) {
            return face.device && !own.contains(face.device.data());
        };
        return foreign(entry.direct) || foreign(entry.second);
    };
    // Copying the template over an entry drops its controllers and flags, so the arriving
    // interface is handled like the first one for that serial number.
    if (!m_devices.contains(serialNumber) || stale(m_devices.value(serialNumber)))
        m_devices.insert(serialNumber, m_templates.value(modelKey));
    DeviceBasicsInfo &info = m_devices[serialNumber];
    // The entry is first offered the controller the view already has; a new one is created further
    // down only if the direct side is still empty after that.
    if (!info.direct.device)
        info.setCurrentController(view->currentControllerShared());

    if (matches(info.direct, productId, vendorId)) {
        // A repeated arrival of the direct interface changes nothing.
        if (info.direct.connected)
            return true;
        info.direct.connected = true;
        if (!info.direct.device)
            info.setCurrentController(view->createController());
        DeviceController *device = info.direct.device.data();
        // Only a closed controller is made current and opened; one that is already open is left as
        // it is.
        if (device && !device->isOpen()) {
            view->setCurrentController(device);
            openDirect(view, device, vendorId, productId, serialNumber);
        }
        return true;
    }
    if (matches(info.second, productId, vendorId)) {
        info.second.connected = true;
        if (!info.second.device)
            info.second.device = view->createController();
        // The direct interface keeps the view. The second now has its flag and controller in
        // place, which is what the removal code needs for switching to it.
        if (info.direct.connected)
            return true;
        DeviceController *device = info.second.device.data();
        view->setCurrentController(device);
        openSecond(view, device, vendorId, productId, serialNumber, false);
        device->sendLinkFlag();
        return true;
    }
    // The ids fit neither interface, although an entry for the serial number may have been created
    // above.
    return false;
}

bool DeviceInterfacesManage::DeleteDeviceInterfaces(int productId, int vendorId, const QString &serialNumber,
                                                    const QString &modelKey, KXDeviceDisplayWidget *view)
{
    if (!view || !m_templates.contains(modelKey) || !m_devices.contains(serialNumber))
        return false;
    DeviceBasicsInfo &info = m_devices[serialNumber];
    // Ids other than the direct pair are handled as the loss of the second interface. If the
    // direct one is driving the view, the view stays open.
    if (!matches(info.direct, productId, vendorId)) {
        info.second.connected = false;
        // The second interface was driving the view: its device has gone with it.
        if (info.second.device && view->currentController() == info.second.device.data())
            view->closeDevice();
        return true;
    }
    // A repeated removal must not close the view or switch it again.
    if (!info.direct.connected)
        return true;
    info.direct.connected = false;
    // Nothing can take over, so the view closes. The method still returns true, because the
    // removal has been handled.
    if (!info.second.device || !info.second.connected) {
        view->closeDevice();
        return true;
    }

    const QPointer<KXDeviceDisplayWidget> guardedView(view);
    // Shares ownership, so the controller lives to the end of this method even if the map entry
    // lets go of it.
    const QSharedPointer<DeviceController> second = info.second.device;
    const DeviceBasicsInfo current = m_devices.value(serialNumber);
    if (!guardedView || current.direct.connected || !current.second.connected || current.second.device != second)
        return false;
    // A controller that is already open skips the opening. If opening fails, the method returns
    // before the switch below, with the direct flag already cleared.
    if (!second->isOpen()
        && !openSecond(view, second.data(), info.second.vendorId, info.second.productId, serialNumber, true)) {
        return false;
    }
    view->setCurrentController(second.data());
    second->sendLinkFlag();
    // The settings window hears of the change only at this switch-over, and only if the callback
    // has been set.
    if (DeviceViewServices::instance().settingsWindowDeviceChanged) {
        DeviceViewServices::instance().settingsWindowDeviceChanged(second.data(),
                                                                   second->modelKey(), second->serialNumber());
    }
    return true;
}

bool DeviceInterfacesManage::isSupportDevices(int productId, int vendorId) const
{
    return m_templates.contains(KXCoreConfiguration::getDeviceByVidPid(vendorId, productId));
}

bool DeviceInterfacesManage::isSupportDevices(const QString &modelKey) const
{
    return m_templates.contains(modelKey);
}

DeviceBasicsInfo DeviceInterfacesManage::RDeviceBasicsInfos(const QString &serialNumber) const
{
    // Gives a copy, so changes to it do not reach the map; an unknown serial number gives a
    // default entry.
    return m_devices.value(serialNumber);
}

bool DeviceInterfacesManage::ResetDevsDirectConnectState(bool connected)
{
    // Changes just the flags of the direct side, in place; no controller is opened, closed or made
    // current.
    for (DeviceBasicsInfo &info : m_devices)
        info.direct.connected = connected;
    return true;
}

DeviceController *DeviceInterfacesManage::controllerFromSerialNumber(const QString &modelKey,
                                                                   const QString &serialNumber) const
{
    Q_UNUSED(modelKey);
    const auto it = m_devices.constFind(serialNumber);
    if (it == m_devices.constEnd())
        return nullptr;
    // The direct interface comes first here too. If it is connected but has no controller the
    // result is null, without a look at the second.
    if (it->direct.connected)
        return it->direct.device.data();
    if (it->second.connected)
        return it->second.device.data();
    return nullptr;
}
