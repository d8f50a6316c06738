#pragma once

#include <QString>

class DeviceAccess;
class DiscoveryControl;
struct UsbDeviceEntry;

// The second way of finding the device to upgrade, used in the Lubrec launch mode: settle
// on one device (IAP boot loader, ArtInChip boot loader, or an application device of the
// table), show it in the status title and, in a launch mode, start the upgrade. Its pieces
// write every HID interface to log.txt and, on request, every USB descriptor to UPDLog.txt.
class ConnectionCheck
{
public:
    ConnectionCheck(DiscoveryControl &controller, DeviceAccess &access);

    void UpDateConnectAndTitle();
    bool CheckUSBConnect(bool logDescriptors);
    void findDevices();
    bool CheckUSBConnect_HasBootloader(int &count);
    static void logDeviceInfo(const QString &vendorId, const QString &productId, const QString &path);
    static void writeDeviceDescriptorToLog(const UsbDeviceEntry &device);

private:
    void showStatus(const char *key, const QString &fallback, Qt::GlobalColor color);
    void showModel(const QString &model);
    bool rowMatches(const QString &name) const;
    void log(const QString &text);

    DiscoveryControl &m_controller;
    DeviceAccess &m_access;
};
