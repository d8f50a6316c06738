#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class LanguageUtilities;
class KXDeviceBackend;
class KXDeviceEngine;
class KXShownKeys;
class QTimer;

// One connected device interface. Configure it, open it, hand it ImageStruct records and
// react to its signals. Every write queues and returns at once; one writer thread per device
// sends the records in submission order, a reader thread turns incoming reports into signals.
// Every signal is emitted on the thread the object lives on (the GUI thread), so receivers
// always run there whatever their connection type.
//
// The device may be a real HID interface (hidapi, hidraw) or a simulated device registered
// with KXSimulatedDeviceHub; openHidDevice picks the simulated one when it matches.
//
// Several names exist for some operations (the program's components grew apart); the first
// one listed is the canonical one, the others are thin aliases kept so every caller compiles.
class KXDevice : public QObject
{
    Q_OBJECT

public:
    // Open modes: 1 is a direct USB connection, 2 a connection through a wireless receiver.
    enum OpenMode : int { ModeWired = 1, ModeWireless = 2 };
    // getCurrentConnectStatus values.
    enum ConnectStatus : int { StatusClosed = 0, StatusConnected = 1 };
    // applyScreenOffTime: never turn the screen off / follow the desktop's own idle time.
    static constexpr qint64 kScreenOffNever = 0;
    static constexpr qint64 kScreenOffFollowSystem = -10087;

    explicit KXDevice(LanguageUtilities *language = nullptr, QObject *parent = nullptr);
    ~KXDevice() override;

    // ---- Set-up (before opening) ----
    void setSoftwareUUID(const QString &softwareUuid);
    QString getSoftwareUUID() const;
    void setCurrentDeviceUUID(const QString &modelKey);
    QString getCurrentDeviceUUID() const;
    void setSupportAdjustBrightness(bool supported);
    void setSupportGetDeviceVersion(bool supported);
    void setIsLampControlDevice(bool lamp);
    bool isLampControlDevice() const;
    // On (the default): when the screen-off time runs out, or on enterSleep, the layer sends the
    // screen-off command itself. Off: it only emits sigTurnOffTheScreen, and the receiver sends
    // what the model needs. The screen-off timer runs either way.
    void setAutoSleepEnabled(bool enabled);
    // Whether opening wakes the screen and applies the initial brightness.
    void setOpenFlag(bool wakeOnOpen);
    void setSupportDisplayLogoAfterUpload(bool supported, int delayMs = 3000);
    // Bytes of every output report that carry no payload (reserved by the device).
    void setMaxPacketSubtractLenght(uint length);
    void setScreenOffTime(qint64 ms);
    void setInitialBrightness(int percent);
    // Longest time closeHidDevice waits for queued records to go out before dropping them.
    void setCloseDrainTimeout(int ms);
    // Queued payload bytes above which sigTooMuchDataWaitingToBeSent is emitted (once per crossing).
    void setQueueLimitBytes(qint64 bytes);

    // ---- Open and close ----
    virtual bool openHidDevice(int vendorId, int productId, const QString &serialNumber,
                               int usagePage, int usage, quint8 reportId, int mode = ModeWired);
    virtual bool open(int vendorId, int productId, const QString &serialNumber, int usagePage,
                      int usage, quint8 reportId, int mode = ModeWired);
    virtual bool openHidDeviceBySerialNumber(int vendorId, int productId,
                                             const QString &serialNumber, int mode = ModeWired);
    // True after opening an interface the program cannot drive (no output reports).
    virtual bool isUnsupportedDevice() const;
    virtual void closeHidDevice();
    virtual void close();
    virtual void stopScreenOffTimer();
    virtual void sendScreenOffCommand();
    // Text of the last failure (open, write or read), empty when none.
    virtual QString getLastError() const;

    // ---- Queries ----
    virtual bool isHidDeviceOpen() const;
    virtual int getVendorId() const;
    virtual int getProductId() const;
    virtual QString getSerialNumber() const;
    virtual QString readSerialNumber() const;
    virtual QString currentSerialNumber() const;
    virtual QString getFirmwareVersion() const;
    // The firmware version as digits and dots only ("V3.0.1.22" gives "3.0.1.22").
    virtual QString getFirmwareVersionDotted() const;
    // The second version text: the hardware generation before the first "." ("V25.1" ...).
    virtual QString getHardwareFirmwareVersion() const;
    virtual QString getDeviceVersion() const;
    // The firmware version the object knows now, empty until the device has told it.
    virtual QString getStoredFirmwareVersion() const;
    // Asks the device for its versions; answered by sigUpdateFirmwareVersionDisplay.
    virtual void sendGetHardwareFirmwareVersion();
    virtual int getBrightness() const;
    virtual int currentBrightness() const;
    virtual int getCurrentConnectMethod() const;
    virtual int getCurrentConnectStatus() const;
    // Output report size in bytes, 0 when closed (callers fall back to 64).
    virtual int getMaxPacket() const;
    // True while records wait in the queue or a transfer runs.
    virtual bool isBusy() const;
    int pendingRecordCount() const;

    // Every HID interface present, one object each: "VID", "PID", "UsagePage", "Usage",
    // "InterfaceNumber", "ReleaseNumber" (numbers), "SerialNumber", "ProductString",
    // "ManufacturerString" (strings), plus "Path". Simulated devices are listed too.
    // Synchronous; blocks the calling thread while the system is asked.
    static QList<QJsonObject> getAllConnectedDevices();

    // ---- Writes (queued, in submission order, return at once) ----
    // One queued write of one record. The other names are what the callers' windows call it
    // (key actions, device view, plug-in relays, panels, screen windows, settings); they are
    // not virtual, so a device that replaces the write sees every caller.
    virtual void submitRecord(const ImageStruct &record, bool flag = false);
    void submitRequest(const ImageStruct &record, bool flag = false) { submitRecord(record, flag); }
    void writeCommand(const ImageStruct &record, bool flag = false) { submitRecord(record, flag); }
    void writeImageStruct(const ImageStruct &record, bool flag = false) { submitRecord(record, flag); }
    void submitImageStruct(const ImageStruct &record, bool flag = false) { submitRecord(record, flag); }
    void sendCommandRecord(const ImageStruct &record, bool flag = false) { submitRecord(record, flag); }
    void sendControlPacket(const ImageStruct &record, bool flag = false) { submitRecord(record, flag); }
    void submitLampRecord(const ImageStruct &record, bool flag = false) { submitRecord(record, flag); }
    // A list goes out as one unbroken batch. flag true marks an upload (boot logo), and so does
    // any picture, animation, screensaver, video or logo record in it, also in a single-record
    // write: an upload reports progress and ends with one of sigLogoUploaded,
    // sigLogoUploadError and sigExceededLogoSizeLimit (only flag true is held to the size limit).
    virtual void submitRecordList(const QList<ImageStruct> &records, bool flag = false);
    void submitRequests(const QList<ImageStruct> &records, bool flag = false) { submitRecordList(records, flag); }
    void submitImageStructList(const QList<ImageStruct> &records, bool flag = false) { submitRecordList(records, flag); }
    void sendImageStructs(const QList<ImageStruct> &records, bool flag = false) { submitRecordList(records, flag); }
    // One key's image (the first record, its payload empty) and its follow-up as one batch,
    // like submitRecordList, whose payload encode makes on the writer thread when the batch's
    // turn comes: the caller's thread does not encode, and the picture keeps its place among
    // the other writes. Replaced by a newer picture of the key while it waits, it is never
    // encoded; an empty payload writes nothing of the batch. expectedBytes: what it will
    // weigh against the queue limit (the byte budget).
    virtual void submitKeyImageToEncode(const QList<ImageStruct> &records, std::function<QByteArray()> encode,
                                        qint64 expectedBytes);
    // Goes ahead of everything still queued (sleep and wake must not wait behind images).
    virtual void submitRecordDirect(const ImageStruct &record, bool flag = false);
    // A gap of ms (at most 1000) in the send queue: what is queued after it leaves that much
    // later. The caller does not wait; clearPendingWrites drops the gap with the rest.
    virtual void queuePause(int ms);
    // A settings transfer; the caller ends the list with getUploadFinishedCommand().
    virtual void insertSettings(const QList<ImageStruct> &records);
    virtual ImageStruct getUploadFinishedCommand() const;
    // The record appended after image records so the device shows what it received.
    virtual ImageStruct getTrailingRecord() const;
    virtual ImageStruct imageFollowUpRecord() const;

    // ---- Commands ----
    virtual void sendTextCommand(const QString &text, bool flag = true);
    virtual void sendByteCommand(const QByteArray &bytes, bool flag = true);
    virtual void sendLampControlFile(const QString &text, bool flag = true);
    virtual void sendLampControlData(const QList<quint8> &bytes, bool flag = true);
    virtual void sendLampControlData(const QByteArray &bytes, bool flag = true);
    virtual void addModeChangedCommand(quint8 mode);
    virtual void sendChangeDirectionCommand(quint8 first, quint8 second);
    virtual void sendBLEFCommand();
    // Asks the wireless receiver for its link state; answered by sigNearLinkConnectStatus.
    virtual void notifyNearLinkConnected();
    virtual void sendClearAllCommand();
    virtual void clearAllImages();
    virtual void clearKeyImage(quint8 keyIndex);
    virtual void sendRefreshCommand();
    // Stops the running transfer and drops every queued record.
    virtual void clearPendingWrites();
    // Whether the program knows what every key will show once the queue is written: from a
    // clear of every key on, while only key images, key clears and writes of no effect on
    // the keys were queued (see KXShownKeys).
    bool knowsShownKeys() const;
    // Queues, as one batch, those of the key images and of the keys to be blank that change
    // what a key will show: a key that will show these bytes anyway, or is blank already,
    // gets nothing. Returns how many keys it writes; the caller follows a write with
    // sendRefreshCommand. Without that knowledge it writes every image and every clear.
    int submitChangedKeyImages(const QList<ImageStruct> &images, const QList<int> &blankKeys);
    virtual void clearSendQueue();
    // Forgets the overflow and cancel state; queued records stay.
    virtual void resetSendState();
    // Abandons a running or queued upload batch only.
    virtual void cancelTransfer();
    // While held, another program (the firmware upgrader) owns the device: the queued
    // records are dropped and every write is refused until the hold is released, so no key
    // image reaches a device whose firmware is being replaced. Uploads refused so end with
    // sigLogoUploadError as any upload that cannot start.
    void setWritesHeld(bool held);
    bool writesHeld() const { return m_writesHeld.load(); }
    virtual void wakeScreen();
    virtual void resetDisplay();
    // Called before a full set of images or a boot logo: wakes the screen if it was off.
    virtual void prepareForWrite();
    virtual void setKeyEventsEnabled(bool enabled);
    // Gates sigReadData (on by default).
    virtual void setReadReportEnabled(bool enabled);
    bool isReadReportEnabled() const;
    virtual void setBrightness(int percent, bool store = true);
    virtual void setScreenBrightness(int percent, bool store = false);
    virtual void applyBrightness(int percent, bool store = false);
    virtual void increaseBrightness(int step);
    virtual void decreaseBrightness(int step);
    virtual void applyScreenOffTime(qint64 ms);
    qint64 getScreenOffTime() const;
    bool isScreenOffTimerActive() const;
    bool isScreenOff() const;
    // The screen counts as off and sigTurnOffTheScreen is emitted; with automatic sleep on the
    // screen-off command is sent here as well, with it off the receiver darkens the screen.
    virtual void enterSleep();
    // User activity restarts the screen-off timer and wakes a sleeping screen.
    virtual void noteUserActivity(qint64 value);
    virtual void resetSleepTimer(qint64 value = -1);
    virtual void noteUserActivity();
    // Starts the screen-off countdown again from the configured time; unlike the activity
    // calls it leaves a screen that is off as it is (callers wake it themselves). The value
    // is the activity value (-1 from every caller).
    virtual void restartScreenOffTimer(qint64 value = -1);
    // After the device restarted on its own (a finished calibration): what was queued for
    // it before is dropped, the send state is fresh, its screen counts as on, and its
    // versions are asked again (with setSupportGetDeviceVersion). The caller then sends
    // everything anew.
    virtual void resyncDevice();
    virtual void updateUploadLogoState(bool uploading, bool showAfterUpload);

    // Test seam: what the screen-off timer does when it fires.
    void onScreenOffTimeout();

signals:
    void sigHandleKeyEvents(int location, int event);
    void sigReadData(const QByteArray &report);
    void sigRefreshDisplay();
    void sigTurnOffTheScreen();
    void sigPrintLog(const QString &text);
    void sigSoftwareNotification(const QString &text);
    void sigWriteThreadHasStarted();
    void sigClosedHidDeviceConnection(const QString &serialNumber);
    void sigClosedHidDeviceConnectionOnError(const QString &serialNumber, const QString &error);
    void sigNearLinkConnectStatus(int status);
    void sigTooMuchDataWaitingToBeSent();
    void sigErrorIOPending(const QString &text);
    void sigSuccessfullyConnectedToHidDevice();
    void sigUpdateFirmwareVersionDisplay(const QString &version);
    void sigSetUploadProgressMaxSize(int steps);
    void sigUpdateLogoUploadProgress(int stepsDone);
    void sigLogoUploaded();
    void sigLogoUploadError(const QString &message);
    void sigExceededLogoSizeLimit();

private:
    // The one outcome of an upload the engine would not take.
    void refuseUpload(bool flag);
    int replaceableKey(const QList<ImageStruct> &records) const;
    friend class KXDeviceEngine;
    bool openWithBackend(std::unique_ptr<KXDeviceBackend> backend, int vendorId, int productId,
                         const QString &serialNumber, int mode);
    // keysKept: the packet leaves what the keys show as it is (show-written, brightness, a
    // query); any other packet makes it unknown.
    void enqueueCommandPacket(const QByteArray &packet, bool direct = false, bool keysKept = false);
    void handleTransportFailure(quint64 session, const QString &error);
    void finishClose(bool onError, const QString &error);

    struct Settings;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<KXDeviceEngine> m_engine;
    std::unique_ptr<KXShownKeys> m_shownKeys;
    std::atomic<bool> m_writesHeld{false};
    QTimer *m_screenOffTimer = nullptr;
};

Q_DECLARE_METATYPE(KXDevice *)
