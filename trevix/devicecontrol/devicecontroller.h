#pragma once

#include "devicecontrol/devicekeyevent.h"
#include "kxlibrary/imagestruct.h"

#include <QList>
#include <QObject>
#include <QPair>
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

    // ---- Key images
    // The pairs of a key report (key code, modifier) as the keyboard families take them.
    using KeyPairs = QList<QPair<quint8, bool>>;
    // The window that made the device object (its view), where a key finds its host.
    QObject *owner() const;
    // The brightness the device shows now (the stored setting may differ while dimmed).
    int currentBrightness() const;
    // True while records wait in the writer's queue or a transfer holds the device.
    bool isBusy() const;
    // How the device is attached (2: through its wireless receiver).
    int connectionMethod() const;
    // One key's encoded image; with followUp the record that makes the device show it goes in
    // the same submission (a secondary screen takes none).
    void setKeyImage(const ImageStruct &record, bool followUp = true);
    // Several keys' images in one submission, so the device redraws them together.
    void setKeyImages(const QList<ImageStruct> &records, bool followUp = true);
    void clearKeyImage(int location);
    void clearAllKeyImages();
    // Asks the device to show what it was sent (the families that wait for it).
    void refreshKeyImages();
    // What key actions ask of the device itself.
    void stepBrightness(int delta);
    void enterSleep();
    // The sleep command of the keyboard families, sent as a record of its own.
    void sendSleepCommand();
    // Restarts the screen-off timer; with a value, also the wake of the dimmed families.
    void noteUserActivity();
    void noteUserActivity(qint64 value);
    void requestKeyboardInformation();
    void setKeyboardLayout(bool windows);
    void setLedMode(int mode);
    void setLedBrightness(int level);
    void setLedSpeed(int speed);
    // False when the report cannot hold the combination (nothing is sent then).
    bool pressKeyboardKeys(const KeyPairs &keys);
    void releaseKeyboardKeys();
    void sendConsumerCode(quint8 code);
    // False when the colours do not fit one light-strip packet (nothing is sent then).
    bool setLightStrip(const QList<quint8> &colours);
    void sendTextCommand(const QString &command);
    void sendByteCommand(const QByteArray &bytes);

    // ---- Background, touch strip, display and brightness

    // ---- Panels, screens and keyboards

    // ---- Arrival

signals:
    void keyEvent(const DeviceKeyEvent &event);
    // Key images: the device's connection closed (on its own or on an error).
    void deviceClosed();

private:
    void connectKeyImageSignals();

    QSharedPointer<KXDevice> m_device;
};
