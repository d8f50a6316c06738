#pragma once

#include "deviceaccess/deviceaccess.h"

// The seam on the simulated bus of platform/kxlibrary. Reads never wait: a device with
// nothing to say answers a time-out at once, so tests exercise time-outs without waiting.
class SimulatedDeviceAccess : public DeviceAccess
{
public:
    // Attaches the devices the environment variable lists (KXSimulatedBusEnvironment), so a
    // child copy of the program finds the same bus.
    SimulatedDeviceAccess();

    int hidInit() override;
    QList<HidDeviceEntry> hidEnumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDeviceHandle> hidOpen(const QByteArray &path) override;
    QString hidPortPath(const QByteArray &path) const override;
    QByteArray hidReportDescriptor(const QByteArray &path) const override;
    // Off: the bus answers hidPortPath as a system without sysfs would, with nothing.
    void setKnowsHidPorts(bool knows) { m_knowsHidPorts = knows; }
    std::unique_ptr<UsbSession> usbSession(int *error) override;
    QString usbErrorName(int code) const override;
    QList<int> usbVersion() const override;

private:
    bool m_knowsHidPorts = true;
};
