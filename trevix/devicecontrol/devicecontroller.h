#pragma once

#include "devicecontrol/devicekeyevent.h"
#include "devicemodels/drivers/devicedriver.h"
#include "kxlibrary/imagestruct.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

class KXDevice;

// One open device, as the windows see it. The controller owns the device object; windows call
// its intent operations (a key's image, the brightness, the background, the display mode, the
// touch strip) and hear its input as keyEvent, on the GUI thread. Only the controller and the
// family drivers build packets: a window never sees a report or a record's bytes.
class DeviceController : public QObject
{
    Q_OBJECT

public:
    explicit DeviceController(const QSharedPointer<KXDevice> &device, QObject *parent = nullptr);
    ~DeviceController() override;

    // The controller that owns a device object (null for none). Controllers are made and
    // destroyed on the GUI thread; so is this lookup.
    static DeviceController *forDevice(const KXDevice *device);

    // The device object, for this area and the family drivers (they include its header; no
    // other area does).
    KXDevice *device() const;
    QSharedPointer<KXDevice> sharedDevice() const;

    // ---- Identity and state
    QString modelKey() const;
    QString serialNumber() const;
    bool isOpen() const;
    int vendorId() const;
    int productId() const;
    QString firmwareVersion() const;
    // Digits and dots only ("V3.0.1.22" gives "3.0.1.22").
    QString firmwareVersionDotted() const;
    // The hardware generation before the first "." of the second version text.
    QString hardwareFirmwareVersion() const;
    int brightness() const;
    // Output report size in bytes, 0 when closed.
    int maxPacket() const;
    QString lastError() const;

    // ---- Input
    // A report of the device, or one its view made of touches and replies: the family's
    // driver decodes it and each event goes out as keyEvent, on the GUI thread.
    void handleReport(int code, int value);
    // What the family's driver makes of a report (nothing for a model no driver decodes).
    DeviceKeyEvents decodeReport(int code, int value) const;
    // The key location a reported key code stands for.
    int keyLocation(int code) const;
    // The user acted on the device: its screen counts the activity (e.g. to stay awake).
    void noteUserActivity();

    // ---- Key images

    // ---- Background, touch strip, display and brightness

    // ---- Panels, screens and keyboards

    // ---- Arrival
    // The commands the family's drivers send an open device once its connection was announced.
    void sendArrival(const DeviceArrival &arrival);
    // A device that came back while open: its screen wakes, and a screen-display pad gets its
    // display command.
    void sendReturnPackets();
    // The firmware generation of the devices that tell it by their hardware version: recorded
    // for the device (and the line entry), and an older one is no longer asked its version.
    void recordFirmwareGeneration();
    // The display command of the screen-display family (the flag set).
    static ImageStruct displayCommandRecord();

signals:
    void keyEvent(const DeviceKeyEvent &event);

private:
    QSharedPointer<KXDevice> m_device;
};
