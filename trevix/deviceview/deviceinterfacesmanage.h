#pragma once

#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class DeviceController;
class KXDeviceDisplayWidget;

// The two USB interfaces of one device and the controller of each.
struct DeviceBasicsInfo
{
    struct Interface
    {
        int productId = -1;
        int vendorId = -1;
        bool connected = false;
        QSharedPointer<DeviceController> device;
    };
    Interface direct;
    Interface second;

    void setCurrentController(const QSharedPointer<DeviceController> &controller) { direct.device = controller; }
};

// The devices that reach the computer through two USB interfaces of their own, paired by
// serial number so that the user sees one device: which interface drives the device's view,
// and the switch to the other one when an interface comes or goes. The direct interface
// drives the view whenever it is there; the second one takes over when the direct one goes.
class DeviceInterfacesManage : public QObject
{
    Q_OBJECT

public:
    static DeviceInterfacesManage *getInstance();

    bool InsertDeviceInterfaces(int productId, int vendorId, const QString &serialNumber,
                                const QString &modelKey, KXDeviceDisplayWidget *view);
    bool DeleteDeviceInterfaces(int productId, int vendorId, const QString &serialNumber,
                                const QString &modelKey, KXDeviceDisplayWidget *view);
    bool isSupportDevices(int productId, int vendorId) const;
    bool isSupportDevices(const QString &modelKey) const;
    DeviceBasicsInfo RDeviceBasicsInfos(const QString &serialNumber) const;
    bool ResetDevsDirectConnectState(bool connected);
    // The controller of the interface that serves the serial number now (not an owning
    // reference), or null.
    DeviceController *controllerFromSerialNumber(const QString &modelKey, const QString &serialNumber) const;

    // A registry of its own (tests); the program uses getInstance().
    DeviceInterfacesManage();

private:
    // Both open through the view, so an interface opened here is prepared, logged and set up
    // after opening as the view's own opens are.
    static bool openDirect(KXDeviceDisplayWidget *view, DeviceController *device, int vendorId, int productId,
                           const QString &serialNumber);
    static bool openSecond(KXDeviceDisplayWidget *view, DeviceController *device, int vendorId, int productId,
                           const QString &serialNumber, bool switchOver);

    QMap<QString, DeviceBasicsInfo> m_devices;
    QMap<QString, DeviceBasicsInfo> m_templates;
};
