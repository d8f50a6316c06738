#pragma once

#include "devicecontrol/devicekeyevent.h"
#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMutex>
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
    // Setting up and opening the device object (the view's part of the identity: which model it
    // is, how it is reached). A new controller with its own device object; parent is the device
    // object's Qt parent (keys find their view as that parent).
    struct Setup {
        QString modelKey;
        QString softwareUuid;
        bool adjustableBrightness = false;
        bool logoAfterUpload = false;
        bool askVersion = false;
    };
    static QSharedPointer<DeviceController> create(const Setup &setup, QObject *deviceParent);
    // Bytes of every output report the device reserves (no payload).
    void setReservedReportBytes(uint bytes);
    // Before opening: whether opening wakes the screen, the screen-off time, the first brightness.
    void prepareOpen(bool wakeOnOpen, qint64 screenOffMs, bool setScreenOffTime, int initialBrightness);
    // Opens an interface; wireless: through the wireless receiver.
    bool open(int vendorId, int productId, const QString &serialNumber, int usagePage, int usage, int reportId,
              bool wireless);
    // Stops the screen-off timer, turns the screen off and closes; true when closed afterwards.
    bool close();
    void setKeyEventsEnabled(bool enabled);
    // The serial number the device itself reports.
    QString reportedSerialNumber() const;
    // Every HID interface present (see KXDevice::getAllConnectedDevices); blocks while the
    // system is asked.
    static QList<QJsonObject> connectedInterfaces();
    // The device object stops being its parent's child (before the parent deletes its
    // children: the controller is its owner).
    void releaseDeviceParent();

    // ---- Input

    // ---- Key images

    // ---- Background, touch strip, display and brightness
    // Every operation here only queues (the device's writer thread orders the writes), so the
    // view's frame threads may call the picture and frame operations directly.
    // Screen brightness in percent; store: the device returns to it after waking.
    void setBrightness(int percent, bool store = true);
    // Clears a background area (1 the upper strip, 0 the lower, 2 and above the whole screen);
    // open devices only.
    void clearBackground(int area);
    // The encoded picture and the header announcing it, as the model takes a background picture
    // on a layer (PNG for the touch strip, else the model's JPEG).
    QByteArray backgroundPicturePacket(const QImage &image, int x, int y, QByteArray &encoded, int layer,
                                       bool png) const;
    // A still picture on layer 1 (upper) or 2, with the gap the device needs before the payload.
    // False when the picture does not encode (nothing is sent then).
    bool setBackgroundPicture(const QImage &image, int x, int y, bool upper, int payloadGapMs);
    // One video or whole-screen frame on layer 0; open devices only.
    bool setBackgroundFrame(const QImage &image, int x, int y);
    // The touch strip's picture (PNG) and its clearing; open devices only.
    void setTouchStripImage(const QImage &image, int x, int y);
    void clearTouchStrip();
    // The Tolvane keyboard's strip, as its three encoded parts; open devices only.
    void setTolvaneStripImage(const QList<QByteArray> &parts, quint8 counter);
    // Those parts as the records the keyboard takes: each part's header, then the part.
    static QList<ImageStruct> tolvaneStripRecords(const QList<QByteArray> &parts, quint8 counter);
    // The display mode of a device whose modes are characters (a Lorva's "MOD").
    void setDisplayMode(quint8 mode);
    // The key pads' device mode (screensaver, key images, GIF) as the device names it.
    void setDeviceMode(quint8 command);
    // Transfer mode on (mode != 0) or off.
    void setTransferMode(int mode);
    // Turns the screen off, or sleeps / wakes a keyboard ahead of everything queued.
    void turnScreenOff();
    void sleepKeyboard();
    void wakeKeyboard();
    // The screen's orientation.
    void setDirection(quint8 first, quint8 second);
    // Starts the Grelp family's touch calibration; what an acknowledgement report says of it
    // (0 finished, 1..15 the keys done so far, -1 anything else).
    void startCalibration();
    static int calibrationProgress(const QByteArray &report);
    // The keyboard's web page mode and its layer; the keyboard's status report; its light strip
    // (at most the strip's payload) and light swatches.
    void setKeyboardWebMode(bool on);
    void setKeyboardLayer(quint8 page);
    void requestKeyboardInformation();
    void setLightStrip(const QList<quint8> &bytes);
    // One light swatch's colour (an invalid colour sends the swatches as they are); the
    // packet the swatches last sent.
    void setLightSwatch(int position, const QColor &colour);
    QByteArray lightSwatchPacket() const;
    // The wireless receiver's link, its flag command.
    void requestLinkState();
    void sendLinkFlag();
    // A gap of ms in the send queue; dropping what is queued; a fresh send state.
    void pauseWrites(int ms);
    void dropPendingWrites();
    void resetSendState();
    // The refresh's key clearing, writing and showing, and the changed-keys submission.
    void clearAllKeys();
    void writeKeyImage(const ImageStruct &record);
    void showWrittenKeys();
    void clearKeyImages();
    bool knowsShownKeys() const;
    int submitChangedKeyImages(const QList<ImageStruct> &images, const QList<int> &blankKeys);
    // After the device restarted on its own: the sleep timer starts again.
    void restartSleepTimer();

    // ---- Panels, screens and keyboards

    // ---- Arrival

signals:
    void keyEvent(const DeviceKeyEvent &event);
    // ---- Background, touch strip, display and brightness (the device's signals the view needs)
    void sigTurnOffTheScreen();
    void sigPrintLog(const QString &text);
    void sigSoftwareNotification(const QString &text);
    void sigWriteThreadHasStarted();
    void sigClosedHidDeviceConnection(const QString &serialNumber);
    void sigClosedHidDeviceConnectionOnError(const QString &serialNumber, const QString &error);
    void sigRefreshDisplay();
    void sigHandleKeyEvents(int location, int event);
    void sigReadData(const QByteArray &report);
    void sigNearLinkConnectStatus(int status);
    void sigTooMuchDataWaitingToBeSent();
    void sigErrorIOPending(const QString &text);

private:
    QSharedPointer<KXDevice> m_device;
    // Background, touch strip, display and brightness: the device's signals re-emitted here;
    // and a picture's header, gap and payload leave in one piece though the view's frame
    // threads write pictures too (the queue orders single writes, not sequences of them).
    void forwardDisplaySignals();
    QMutex m_pictureLock;
    // The light swatches' packet: every swatch change resends all of them.
    QByteArray m_lightSwatches;
};
