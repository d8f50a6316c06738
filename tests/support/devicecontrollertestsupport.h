#pragma once

#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxdevice.h"

#include <QObject>
#include <QSharedPointer>

namespace ControllerTest {

// The controller of a device object the test owns, as a view would make it: the existing one
// when there is one, otherwise a new one that leaves the device to the test and goes with it.
inline DeviceController *controllerOf(KXDevice *device)
{
    if (!device)
        return nullptr;
    if (DeviceController *known = DeviceController::forDevice(device))
        return known;
    auto *made = new DeviceController(QSharedPointer<KXDevice>(device, [](KXDevice *) {}));
    QObject::connect(device, &QObject::destroyed, made, [made] { delete made; }, Qt::DirectConnection);
    return made;
}

// The device object behind a controller (null for null): the raw side a test watches or drives
// on the simulated device (its reports, its queue, what it stores). The windows under test only
// ever hold the controller.
inline KXDevice *deviceOf(const DeviceController *controller)
{
    return controller ? controller->device() : nullptr;
}

} // namespace ControllerTest
