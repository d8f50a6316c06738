#pragma once

#include "canvas/simulatorplugging.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>

#include <functional>

class KXActionCanvasWidget;
class DeviceController;

// Which of the system's devices the canvas opens: the scan of the HID interfaces, the admission
// of one device (the market rule of the Quenby and VONTREL editions, one connection under way
// per device), its release, and the presses of the simulated device's keys. What the user must
// see of it (the market dialog, the hints, the log window, the title) it reports as signals;
// the main window shows them.
class DeviceAdmission : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("devicecontrol/devicecontroller.h")

public:
    explicit DeviceAdmission(KXActionCanvasWidget *canvas, QObject *parent = nullptr);

    // Whether a HID interface record of DeviceController::connectedInterfaces is offered for
    // admission: vendor-defined usage page 0xFFA0 or 0x8C with usage 1, or the 0483:5750 pad.
    static bool isCandidateInterface(const QJsonObject &record);
    // The market rule of the Quenby and VONTREL editions.
    struct MarketCheck
    {
        bool mismatch = false;
        QString arguments[3];
        QString buttonLanguage;
        int languageIndex = -1;
    };
    static MarketCheck checkMarket(const QString &editionId, int vendorId, int productId, const QString &language,
                                   bool traditionalScript);
    static QString marketMessage(const MarketCheck &check);
    // "%1:%2:%3" of vendor id, product id (decimal) and serial number.
    static QString pendingConnectionKey(int vendorId, int productId, const QString &serialNumber);
    bool isConnectionPending(const QString &key) const { return m_pendingConnections.contains(key); }
    // Runs inside the connection worker while the device's key is pending (tests use it to
    // ask for the same device again from within).
    void setConnectionProbe(std::function<void()> probe) { m_connectionProbe = std::move(probe); }
    // Names of the udev rule shown when a keyboard's device node will not open.
    static QString udevRuleHint();

    // Nothing is admitted while the screen is locked; while the computer sleeps, devices
    // plugged in or out are left alone and a lock closes the connections instead of
    // darkening them; once the program is going to restart, nothing new is admitted.
    void setScreenLocked(bool locked) { m_screenLocked = locked; }
    bool isScreenLocked() const { return m_screenLocked; }
    void setSleeping(bool sleeping) { m_sleeping = sleeping; }
    bool isSleeping() const { return m_sleeping; }
    void setClosing(bool closing) { m_closing = closing; }

    // The device of the view shown now (null when none).
    DeviceController *shownDevice() const;
    // Whether a device of this model and serial number is plugged in now (one of the HID
    // interfaces the scan offers), whether or not it is open yet.
    static bool isDevicePluggedIn(const QString &modelKey, const QString &serialNumber);
    // Which halves of a simulated key press are reported.
    enum class KeyHalves { PressAndRelease, PressOnly, ReleaseOnly };
    // Presses and releases a key (0-based) of the simulated device now shown, or only one
    // half (a held key); empty when done, else why not.
    QString pressSimulatedKey(int key, KeyHalves halves = KeyHalves::PressAndRelease);
    // One input of the simulated device shown, as scripts/simulate-key.sh sends it:
    //   "<key>"                        press and release a key (0-based)
    //   "key <n> press|down|up"        the same, or only one half (a key held down)
    //   "knob <n> left|right [ticks]"  turn knob n (1-based, as the log numbers them)
    //   "knob <n> press|down|up"       press and release it, or only one half
    //   "tap <x> <y>", "hold <x> <y>"  a tap or a long press of the touch strip or screen
    //   "swipe left|right"             a swipe along the touch strip
    //   "drag <x1> <y1> <x2> <y2>"     a finger drawn from one point to the other
    //   "unplug [<device>]"            the device leaves, as its cable pulled out
    //   "replug [<device>]"            an unplugged device comes back
    //   "records [<device>] [images <folder>]"  what the device received since the start
    // Empty when done, else why not ("error: ...") or what was asked ("ok ...").
    QString simulateInput(const QString &request);
    // How long a simulated long press keeps the finger down.
    static constexpr int kSimulatedHoldMs = 1000;

public slots:
    void connectToDevices();
    void connectToDevice(int vendorId, int productId, const QString &serialNumber);
    void disconnectFromDevice(int vendorId, int productId, const QString &serialNumber);
    // Lock (lockScreen true): the devices go dark but stay open, unless the computer sleeps;
    // otherwise every connection closes.
    void disconnectFromDevices(bool lockScreen);
    // Every connection closes, unless only the screen is locked and the computer is awake:
    // then the devices go dark and stay open, told so with the screen-off packet when
    // screenOffPacket.
    void closeDevices(bool screenLockOnly, bool screenOffPacket = true);
    // A device plugged in (admitted) or out (released), unless the session is away.
    void handlePlugEvent(int vendorId, int productId, const QString &serialNumber, bool pluggedIn);

signals:
    // A line for the log window.
    void sigLog(const QString &text);
    // The device is of another market than the language chosen: nothing was connected.
    void sigMarketMismatch(const DeviceAdmission::MarketCheck &check);
    // A keyboard's device node would not open (the udev rule is missing).
    void sigAccessDenied(const QString &modelKey);
    // The device is there, but the canvas has no view (or only the plain grid) for its model.
    void sigNoView(const QString &modelKey, bool plainGrid);
    // The device the title shows may have changed its state.
    void sigTitleDeviceChanged(DeviceController *device);

private:
    void runConnectionWorker(int vendorId, int productId, const QString &serialNumber);
    QString simulatePlugOrRecords(const QString &verb, const QString &rest);

    QPointer<KXActionCanvasWidget> m_canvas;
    QRecursiveMutex m_deviceConnectLock;
    QRecursiveMutex m_deviceScanLock;
    QSet<QString> m_pendingConnections;
    std::function<void()> m_connectionProbe;
    bool m_screenLocked = false;
    bool m_sleeping = false;
    bool m_closing = false;
    SimulatorPlugging m_plugging;
};
