#pragma once

#include "deviceaccess/deviceaccess.h"

// The seam on the real hidapi (hidraw) and libusb-1.0.
class NativeDeviceAccess : public DeviceAccess
{
public:
    int hidInit() override;
    QList<HidDeviceEntry> hidEnumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDeviceHandle> hidOpen(const QByteArray &path) override;
    QString hidPortPath(const QByteArray &path) const override;
    QByteArray hidReportDescriptor(const QByteArray &path) const override;
    std::unique_ptr<UsbSession> usbSession(int *error) override;
    QString usbErrorName(int code) const override;
    QList<int> usbVersion() const override;
};
