#pragma once

#include "devicecontrol/devicekeyevent.h"
#include "kxlibrary/imagestruct.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <functional>

class DeviceTransferHandle;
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

    // ---- Background, touch strip, display and brightness

    // ---- Panels, screens and keyboards
    // Each sends only to an open device, and the family-bound ones only to their family; none
    // waits for an answer.

    // The settings window's device page: the screen-off time (ms; KXDevice's never and
    // follow-system values), a brightness shown but not stored, the display reset, a full
    // redraw by the device's view, the device's own version text, and the hold of every write
    // while the firmware upgrader owns the device.
    void setScreenOffTime(qint64 ms);
    void applyBrightness(int percent);
    void resetDisplay();
    void requestRedraw();
    QString deviceVersion() const;
    void holdWrites(bool held);

    // The LED brightness of models with an LED brightness control: a change is 12 bytes,
    // switching the light on or off the long form. The settings window's slider sends its
    // 64-byte form to whatever device it shows.
    void setLedBrightness(int level, bool switching = false);
    void setLightBrightness(int level);
    // The colour strip of models that have one: its light mode (0 sends nothing), back to the
    // device's own colours, or one colour on every LED (capped to the strip's limit).
    void setLightStripMode(int mode);
    void restoreLightStripColours();
    void setLightStripColour(const QColor &colour);
    // The Pirrel Pro's strip of four segments, and its light control and vibration.
    static constexpr int kLightStripSegments = 4;
    void setLightStripSegments(const QList<QColor> &segments);
    void setLightControlAndVibration(bool lightControlOn, bool vibrationOn);

    // The object that owns the device object: its device view (null for a device of none).
    QObject *deviceOwner() const;
    // The Orvo Hadrix dial pad's view switches the model its device counts as.
    void setModelKey(const QString &modelKey);

    // Key sensitivity (the stored index), a dial pad's knob sensitivity (knob 1 wheel, 2 dial)
    // and its status request.
    void setKeySensitivity(int storedSensitivity);
    void setKnobSensitivity(int knob, int value);
    void requestDialPadStatus();
    // The Sorvand keyboard's F1..F12: the function index of each key (0 .. kFunctionCount - 1,
    // the last one "none"); a missing or unknown index counts as none.
    static constexpr int kFunctionCount = 13;
    void setFunctionKeys(const QList<int> &functions);

    // The Tolvane keyboard: its page, the connection acknowledgement, its clock (the local
    // time of the installed clock), and the commands every device gets once it has opened
    // (the Tolvane clock, the Pirrel Pro's stored light control and vibration, the Grelp's
    // stored key sensitivity).
    void selectTolvanePage(int page);
    void connectTolvane();
    void sendTolvaneClock();
    void sendOpenDefaults();
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    // The Zebrun's screen on or off: true when the device took the command.
    bool switchScreen(bool on);
    // Starts a calibration; the device acknowledges each step (calibrationStatus).
    void startCalibration();
    // 0 the calibration finished, 1 to 15 a step while it runs, -1 not an acknowledgement.
    static int calibrationStatus(const QByteArray &report);
    // A keyboard macro's packet, as the macro editor builds it.
    void sendMacroPacket(const QByteArray &packet);
    // Whether the device's reports reach the readers (the macro editor reads its answers).
    bool readsReports() const;
    void setReadsReports(bool enabled);

    // Screens and strips streamed by their widgets: a Jorsk screen's composed frame (a JPEG)
    // and the parts of one Tolvane strip picture. False when the device is closed (nothing
    // sent). The strip parts may come from the strip's sending thread.
    bool sendScreenFrame(const QByteArray &jpeg);
    bool sendStripFrame(const QList<ImageStruct> &parts);

    // Key-cap skins (Varnok keyboards) and key styles (Lorva pads): which stored one shows.
    void selectKeycapSkin(int index);
    void selectKeyStyle(int slotNumber);
    // The handle a transfer thread writes key-cap skin and key-style pictures through.
    DeviceTransferHandle transferHandle() const;

    // Screensavers, boot videos and GIFs. Each upload wakes nothing unless it says so; every
    // one ends with one of sigUploadFinished, sigUploadError or sigUploadTooLarge.
    // A picture or a set of records, followed by the record that makes the device show it.
    void uploadMedia(const QList<ImageStruct> &records, bool wakeFirst = false);
    // The boot video's start record. uploadBootVideo with startGapMs above 0 sends the start
    // record, then the video after that gap of the device's send queue; with 0 the video alone
    // (its start record went before); showAfter appends the trailing record.
    void startBootVideo();
    void uploadBootVideo(const ImageStruct &video, int startGapMs = 0, bool showAfter = true);
    // Stops a video upload the device is taking (the screensaver window's long form).
    void stopVideoUpload(bool longForm = false);
    // A boot logo's records and the trailing record as one upload (held to the upload size
    // limit); the screen is woken first, or only when it is off.
    void uploadBootLogo(const QList<ImageStruct> &records, bool wakeFirst);
    // While a boot logo uploads (and whether the device shows it after).
    void setUploadingLogo(bool uploading, bool showAfterUpload);
    // Abandons a running or queued upload batch only.
    void cancelUpload();
    // Drops what waits in the send queue (a window closing during a transfer).
    void dropPendingWrites();
    bool isBusy() const;

    // ---- Arrival

signals:
    void keyEvent(const DeviceKeyEvent &event);

    // Panels, screens and keyboards: an upload's progress and outcome, the device's reports.
    void sigUploadSteps(int steps);
    void sigUploadProgress(int stepsDone);
    void sigUploadFinished();
    void sigUploadError(const QString &message);
    void sigUploadTooLarge();
    void sigReport(const QByteArray &report);
    void sigConnected();

private:
    // Panels, screens and keyboards: the device's upload signals and reports, re-emitted.
    void forwardPanelSignals();

    QSharedPointer<KXDevice> m_device;
};
