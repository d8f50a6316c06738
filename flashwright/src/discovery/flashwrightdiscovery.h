#pragma once

#include "controller/controllerseams.h"

#include <QList>

class DeviceAccess;

// Device discovery of the window: the scan on every device check, the selector refill that
// keeps the chosen key, the launch device picked from the command line (and started), the
// copy of the chosen entry into the controller's selection and the status display. It
// reaches the devices through the controller's device access.
class FlashwrightDiscovery : public DeviceDiscovery
{
public:
    QList<DetectedDevice> scanConnectedDevices(DiscoveryControl &controller) override;
    void updateAfterScan(DiscoveryControl &controller, const QList<DetectedDevice> &devices) override;
    bool applySelectedDevice(DiscoveryControl &controller) override;
    void refreshSelectedDeviceStatus(DiscoveryControl &controller) override;

    // Whether the launch mode admits this row (the control-device list in the default mode).
    bool isProfileAllowed(DiscoveryControl &controller, const SupportedDeviceRow &row);
    void updateDeviceSelector(DiscoveryControl &controller, const QList<DetectedDevice> &devices);
    static bool hasUnselectedBootloader(const DeviceSelection &selection);
    // The Trevix launch's rule: the requested name, or any "Varnok" spelling for both keyboards.
    static bool trevixAdmits(const QString &requestedModel, const QString &rowName);
    // "Perrex_L_old" shares the IAP boot loader's ids: only an interface of another release is it.
    static bool perrexOldPresent(DeviceAccess &access);

private:
    void selectCommandLineDevice(DiscoveryControl &controller, const QList<DetectedDevice> &devices);
    void reportMissingSerial(DiscoveryControl &controller);
};
