#pragma once

#include "devicecontrol/devicekeyevent.h"
#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/devicereports.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/protocol/keyboardmacropackets.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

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

    // The screen-off time that leaves the screen to the desktop's own idle handling.
    static constexpr qint64 kScreenOffFollowSystem = -10087;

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
    // The wireless receiver's link to the device (KXDevice's getCurrentConnectStatus values).
    int connectStatus() const;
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
    // While on, key reports are dropped as they come (not queued); any thread may call it.
    void setDroppingKeyReports(bool dropping);
    // The serial number the device itself reports.
    QString reportedSerialNumber() const;
    // Every HID interface present (see KXDevice::getAllConnectedDevices); blocks while the
    // system is asked.
    static QList<QJsonObject> connectedInterfaces();
    // The device object stops being its parent's child (before the parent deletes its
    // children: the controller is its owner).
    void releaseDeviceParent();

    // ---- Input
    // The device's reports are decoded here once, by the family's driver: key reports and the
    // events the driver's reader makes of the family's other input reports (the strip codes and
    // the strip's touch gestures) go out as keyEvent, the replies and touches of the device as
    // the typed reply signals below; all on the GUI thread. No window hands a report back, and
    // no signal carries a report's bytes.
    // What the family's driver makes of a key report (nothing for a model no driver decodes).
    DeviceKeyEvents decodeReport(int code, int value) const;
    // The reader's delays run on timers of the controller, or on this schedule (tests).
    void setReportSchedule(DeviceReportReader::Schedule schedule);
    // The input modes the user chose for the device (its view tells them whenever they change);
    // the driver reads every report with them.
    void setInputModes(const DeviceInputModes &modes);
    DeviceInputModes inputModes() const { return m_inputModes; }
    // The one way a report's bytes leave the device layer: a keyboard's web page speaks its own
    // protocol with its device, and hears the reports that begin with one of the commands it
    // registered, as they came (the device layer gives them no meaning). Set by the plug-in
    // server that binds the page; an empty hear function stops it.
    void setWebPageReports(const QList<QByteArray> &commands, std::function<void(const QByteArray &)> hear);
    // Whether a report goes to a web page that registered these commands (a report begins with one).
    static bool isWebPageReport(const QByteArray &report, const QList<QByteArray> &commands);

    // ---- Key images
    // The pairs of a key report (key code, modifier) as the keyboard families take them.
    using KeyPairs = QList<QPair<quint8, bool>>;
    // The brightness the device shows now (the stored setting may differ while dimmed).
    int currentBrightness() const;
    // How the device is attached (2: through its wireless receiver).
    int connectionMethod() const;
    // One key's encoded image; with followUp the record that makes the device show it goes in
    // the same submission (a secondary screen takes none).
    void setKeyImage(const ImageStruct &record, bool followUp = true);
    // As setKeyImage, for a record whose payload encode makes on the device's writer thread
    // when its turn in the queue comes, so the caller does not wait for the encoding and the
    // picture keeps its place before anything queued after it. A newer picture of the key
    // queued while it waits takes its place (it is never encoded); an empty payload writes
    // nothing. expectedBytes: the payload's byte budget.
    void setKeyImageToEncode(const ImageStruct &record, std::function<QByteArray()> encode, qint64 expectedBytes,
                             bool followUp = true);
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
    void setKeyboardLayout(bool windows);
    void setLedMode(int mode);
    // A keyboard's LED brightness (the key lighting, not a light strip's).
    void setKeyboardLedBrightness(int level);
    void setLedSpeed(int speed);
    // False when the report cannot hold the combination (nothing is sent then).
    bool pressKeyboardKeys(const KeyPairs &keys);
    void releaseKeyboardKeys();
    void sendConsumerCode(quint8 code);
    // False when the colours do not fit one light-strip packet (nothing is sent then).
    bool sendLightStripColours(const QList<quint8> &colours);
    void sendTextCommand(const QString &command);
    void sendByteCommand(const QByteArray &bytes);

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
    // The screen-off timer stops (the screen stays as it is); the screen wakes.
    void stopScreenOffTimer();
    void wakeScreen();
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
    bool knowsShownKeys() const;
    int submitChangedKeyImages(const QList<ImageStruct> &images, const QList<int> &blankKeys);
    // After the device restarted on its own (a finished calibration): what was queued for it
    // is dropped, the send state is fresh and its versions are asked again; then its
    // screen-off countdown starts again (a screen that is off stays off).
    void resyncDevice();
    void restartSleepTimer();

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
    // A keyboard macro's packet, as the macro editor builds it; the keyboard's answers come as
    // sigMacroReply.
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
    // A scene stored on a device that keeps its key assignments itself: the records, then the
    // device's upload-finished record, as one settings transfer.
    void uploadSettings(const QList<ImageStruct> &records);
    // While a boot logo uploads (and whether the device shows it after).
    void setUploadingLogo(bool uploading, bool showAfterUpload);
    // Abandons a running or queued upload batch only.
    void cancelUpload();
    // Drops what waits in the send queue, the running transfer goes on (a window closing
    // during a transfer).
    void dropQueuedWrites();
    bool isBusy() const;

    // Lamp-control accessories and plug-ins (devicecontroller_lamps.cpp). A lamp has no view:
    // openLamp makes its device object and opens it by serial number, wired (null when it does
    // not open); closeLamp closes its connection only.
    static QSharedPointer<DeviceController> openLamp(int vendorId, int productId, const QString &serialNumber,
                                                     const QString &softwareUuid);
    void closeLamp();
    // A lamp's control file (its UTF-8 text, never a path) and control data; wakeFirst as the
    // device's own lamp commands take it.
    void sendLampControlFile(const QString &text, bool wakeFirst = true);
    void sendLampControlData(const QList<quint8> &bytes, bool wakeFirst = true);
    // A plug-in's light-strip bytes (at most lightStripPayload(), the caller fits them) as a
    // typed command of no key; open devices only.
    static int lightStripPayload();
    void relayLightStrip(const QList<quint8> &bytes);
    // A page's or plug-in's packet as it stands, one command record; false (nothing sent) for a
    // closed device. Whether a packet sets a keyboard's light colours.
    bool relayPacket(const QByteArray &packet);
    static bool isKeyboardLightColours(const QByteArray &packet);
    // Typed keys of a plug-in: the keyboard report of the modifiers and held keys (at most
    // typedKeysMaxHeld()), a media key's report (usage 0 releases), and sending one of them
    // as a command of no key; false (nothing sent) for a closed device.
    static int typedKeysMaxHeld();
    static QByteArray typedKeysPacket(quint8 modifiers, const QByteArray &heldKeys);
    static QByteArray typedMediaKeyPacket(quint8 usage);
    bool sendTypedKeyPacket(const QByteArray &packet);

    // ---- Arrival
    // True after opening an interface the program cannot drive (no output reports).
    bool isUnsupported() const;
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
    // The stored screen direction, for the Dunvel line (nothing for other models).
    void sendStoredDirection();

signals:
    void keyEvent(const DeviceKeyEvent &event);
    // ---- Replies and touches, decoded (see readReport).
    // A keyboard's configuration report (its JSON object).
    void sigKeyboardConfiguration(const QJsonObject &configuration);
    // A click on a Dunvel screen's full-screen picture; leftHanded: the orientation set.
    void sigScreenClick(const QPoint &point, bool leftHanded);
    // A touch of a card screen (the Jorsk family).
    void sigScreenTouch(const DeviceReports::ScreenTouch &touch);
    // A touch of the Tolvane keyboard's screen strip (a Pirrel Pro's strip touches are its
    // driver's: they come as keyEvent).
    void sigStripTouch(const DeviceReports::StripTouch &touch);
    // The Tolvane keyboard answered its connect packet.
    void sigConnectAcknowledged();
    // A Grelp pad's calibration: 1..15 the keys done so far, 0 finished.
    void sigCalibrationProgress(int progress);
    // ---- Background, touch strip, display and brightness (the device's signals the view needs)
    void sigTurnOffTheScreen();
    void sigPrintLog(const QString &text);
    void sigSoftwareNotification(const QString &text);
    void sigWriteThreadHasStarted();
    void sigClosedHidDeviceConnection(const QString &serialNumber);
    void sigClosedHidDeviceConnectionOnError(const QString &serialNumber, const QString &error);
    void sigRefreshDisplay();
    void sigNearLinkConnectStatus(int status);
    void sigTooMuchDataWaitingToBeSent();
    void sigErrorIOPending(const QString &text);

    // Panels, screens and keyboards: an upload's progress and outcome, a keyboard's answer to
    // the macro editor (decoded), the connection.
    void sigUploadSteps(int steps);
    void sigUploadProgress(int stepsDone);
    void sigUploadFinished();
    void sigUploadError(const QString &message);
    void sigUploadTooLarge();
    void sigMacroReply(const KeyboardMacroReply &reply);
    void sigConnected();

    // Key images: the device's connection closed (on its own or on an error).
    void deviceClosed();

private:
    void connectKeyImageSignals();
    // Panels, screens and keyboards: the device's upload signals and reports, re-emitted.
    void forwardPanelSignals();

    QSharedPointer<KXDevice> m_device;
    // Input: the device as its driver sees it, and the reader of its other reports (made for
    // the model it was made for).
    DeviceReport deviceReport() const;
    // A key report of the device: decoded and emitted as keyEvent, on the GUI thread.
    void handleReport(int code, int value);
    // Every event leaves here, with the device it came from.
    void emitEvents(DeviceKeyEvents events);
    // Any other report: the family's reader first, then the typed replies.
    void readReport(const QByteArray &report);
    void emitReplies(const QByteArray &report);
    std::unique_ptr<DeviceReportReader> m_reportReader;
    DeviceInputModes m_inputModes;
    QList<QByteArray> m_webPageCommands;
    std::function<void(const QByteArray &)> m_webPageHear;
    std::atomic<bool> m_droppingKeyReports{false};
    std::optional<QString> m_reportReaderModel;
    DeviceReportReader::Schedule m_reportSchedule;
    // Background, touch strip, display and brightness: the device's signals re-emitted here;
    // and a picture's header, gap and payload leave in one piece though the view's frame
    // threads write pictures too (the queue orders single writes, not sequences of them).
    void forwardDisplaySignals();
    QMutex m_pictureLock;
    // The light swatches' packet: every swatch change resends all of them.
    QByteArray m_lightSwatches;
};
