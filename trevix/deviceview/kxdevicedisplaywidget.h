#pragma once

#include "deviceview/backgroundframesender.h"
#include "keys/keyhost.h"
#include "kxlibrary/imagestruct.h"
#include "pluginserver/pluginkeyview.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class DeviceViewKey;
class FrameDecoderThread;
class KXDevice;
class QAbstractButton;
class QTcpSocket;

// The view of one connected device: owns the device object, opens, closes and refreshes it,
// streams background frames to it and follows it through unplugging and, for devices with
// two USB interfaces, through the switch from one interface to the other.
//
// Ownership of device objects: every KXDevice of a view is owned by shared pointers only
// (the view's own, and the two-interface registry's), so each is deleted exactly once, by
// whichever holder lets go last. The view is also each device's Qt parent, for lookups, and
// releases them from that role before Qt would delete its children.
//
// The implementation is split by concern: _lifecycle (construction, teardown), _device
// (device objects, opening, the signal relays), _frames (background frames), _refresh (the
// full refresh), _sleep (sleep and wake packets), _status (wireless and keyboard status
// reports, Tolvane strip frames).
class KXDeviceDisplayWidget : public QWidget, public KeyHost, public PluginEventView
{
    Q_OBJECT

public:
    // Device modes of screen key pads: the view's values for screensaver, key images and
    // GIF display. Key images go out only in key-image mode.
    static constexpr int kDeviceModeKeyImages = 3;
    static constexpr int kRefreshClearPauseMs = 10;
    static constexpr int kStripReshowDelayMs = 40;
    static constexpr int kTooMuchDataClearDelayMs = 5;

    KXDeviceDisplayWidget(const QString &modelKey, const QString &serialNumber, QWidget *parent = nullptr);
    ~KXDeviceDisplayWidget() override;

    // ---- Identity ----
    QString getCurrentDeviceUUID() const override { return m_modelKey; }
    QString getCurrentDeviceSerialNumber() const override { return m_serialNumber; }
    void setCurrentDeviceUUID(const QString &modelKey) { m_modelKey = modelKey; }
    void setCurrentDeviceSerialNumber(const QString &serialNumber) { m_serialNumber = serialNumber; }

    // ---- Device objects ----
    // A new device object wired to this view, for the second interface of a two-interface
    // device; the view's current device stays as it is. The view keeps one reference for
    // its own lifetime, the caller shares it.
    QSharedPointer<KXDevice> createDevicePtr();
    // False for a null pointer; otherwise the view and all its keys switch to the device.
    bool setCurrentDevice(const QPointer<KXDevice> &device);
    QPointer<KXDevice> getCurrentDevice() const { return m_device; }
    // The current device still exists and its HID connection is open.
    bool isDeviceOpen() const override;
    // The shared reference behind the current device (null when it is gone).
    QSharedPointer<KXDevice> currentDeviceShared() const;
    // Opens the current device; its guarded pointer (null when there is none).
    QPointer<KXDevice> openDevice(int vendorId, int productId, const QString &serialNumber, int usagePage,
                                  int usage, int reportId);
    // True when the device is closed afterwards or was already gone.
    bool closeDevice();

    // ---- Keys ----
    // Grid keys, then strip and show-widget keys, as the refresh and the device switch walk
    // them; an entry may be null (a slot without key). The key list the canvas and the
    // plug-in server read (getActionCanvasLabelList) comes with the key objects.
    void setDeviceViewKeys(const QList<DeviceViewKey *> &keys) { m_keys = keys; }
    QList<DeviceViewKey *> deviceViewKeys() const { return m_keys; }
    // The hidden key of the transfer mode and, for the Grelp family, the extra screen's
    // key: bound to the device like the grid keys, never written by a full refresh.
    void setTransferActionLabel(DeviceViewKey *key) { m_transferLabel = key; }
    DeviceViewKey *getTransferActionLabel() const { return m_transferLabel; }
    // The view's keys as the plug-in server sees them, in the order of deviceViewKeys.
    QList<PluginEventKey *> getActionCanvasLabelList() const override;

    // ---- What its keys need of the view (KeyHost, kxdevicedisplaywidget_keyhost.cpp)
    bool isKeyFunctionDisabled() const override { return screenSaverMode; }
    // Relayed to the canvas, which holds every view (sigClearClickStateOfAllKeys).
    void clearClickStateOfAllKeys() override;
    // Relayed to the canvas, which owns the full-screen image mode (sigExitFullScreenImageMode).
    void exitFullScreenImageMode() override;
    LedState ledState() const override;
    void setLedState(const LedState &state) override;

    // ---- Widgets made by the view's assembly (null until then) ----
    void setKeyImageModeButton(QAbstractButton *button);
    void setTouchBarWidget(QWidget *strip) { m_touchBarWidget = strip; }
    QWidget *getTouchBarWidget() const { return m_touchBarWidget; }
    void setTolvaneShowWidget(QWidget *widget) { m_tolvaneShowWidget = widget; }
    QWidget *getTolvaneShowWidget() const { return m_tolvaneShowWidget; }
    // Background frames of these two families go to their show widgets (slots
    // setBackgroundImage(QImage) and setDeviceBackgroundFrame(QImage)), not to the device.
    void setJorskShowWidget(QWidget *widget) { m_jorskShowWidget = widget; }
    QWidget *getJorskShowWidget() const { return m_jorskShowWidget; }
    // The light swatches of a Pirrel Pro view; each has a slot sendDeviceLightChange(QColor).
    void setLightKnobLabels(const QList<QObject *> &labels);
    // The floating window of the on-screen virtual device ("VirtualTrevix" views only).
    void setVirtualDeviceWindow(QWidget *window) { m_virtualDeviceWindow = window; }
    // Hides the virtual device's window when it is visible, else refreshes, shows, raises
    // and activates it; false for other models or without the window.
    bool toggleVirtualTrevix();
    // The admitted network client of a network device view (not owned).
    void setTcpClient(QTcpSocket *client);

    // ---- Modes ----
    int deviceMode() const { return m_deviceMode; }
    void setDeviceMode(int mode) { m_deviceMode = mode; }
    bool modeCommandFlag() const { return m_modeCommandFlag; }
    void setModeCommandFlag(bool send) { m_modeCommandFlag = send; }
    bool imagesMaySend() const { return m_imagesMaySend; }
    bool isKeyboardWebMode() const { return m_keyboardWebMode; }
    void setKeyboardWebMode(bool on) { m_keyboardWebMode = on; }
    bool screenSaverMode = false;

    // ---- Background frames ----
    // The frames of the Grelp family pass through this sender; null for other models.
    BackgroundFrameSender *backgroundFrameSender() const { return m_frameSender.get(); }
    // Replaces the sender's clock (tests), before the sender runs.
    void setBackgroundFrameClock(const BackgroundFrameSender::Clock &clock);
    void backgroundThreadRun();
    void stopBackgroundThread();
    quint64 backgroundGeneration() const { return m_backgroundGeneration.load(); }
    // The background pipeline raises it whenever it restarts the backgrounds.
    quint64 raiseBackgroundGeneration() { return ++m_backgroundGeneration; }
    // The decoders feeding this view; the view stops and joins them before its devices go.
    void setAreaDecoder(bool first, FrameDecoderThread *decoder);
    void setFullScreenDecoder(FrameDecoderThread *decoder);
    void StopVideoDecoderThreadAndDelete(bool first);
    void StopVideoDecoderThreadAndDeleteFull();
    // The background packet of one picture: returns the header, puts the encoded picture
    // into encoded.
    QByteArray constructImageData_BackGround(const QImage &image, int x, int y, QByteArray &encoded,
                                             int layer, bool png) const;

    // ---- Sleep and wake ----
    bool isCurrentSendWakeSleep() const;
    void sendKeyBoardSleep();
    void sendKeyBoardWakeUp();

    // ---- Keyboard status read from the device ----
    int ledBrightness() const { return m_ledBrightness; }
    int ledMode() const { return m_ledMode; }
    int ledSpeed() const { return m_ledSpeed; }
    int keycapStyle() const { return m_keycapStyle; }
    bool isWindowsLayout() const { return m_windowsLayout; }
    // Which device reports go on to the keyboard's web page (none until it is set).
    void setWebReportFilter(std::function<bool(const QByteArray &)> filter) { m_webReportFilter = std::move(filter); }

    // The recursive lock that serialises every device write of the view code.
    static QRecursiveMutex &deviceWriteMutex();

public slots:
    void refreshDisplay();
    void onTurnOffTheScreen();
    // Writes one background frame; frames of a stale background generation are dropped.
    void onSendData2Dev_Vedio(const QImage &image, float x, float y, KXDevice *device, quint64 generation);
    // The Tolvane keyboard's strip picture: three 560 x 176 parts, each with its header.
    void onSendTolvaneStripImage(const QImage &picture);
    // Tells a network client to clear its keys.
    void clearAllDisplay();

signals:
    void sigPrintLog(const QString &text);
    void sigSoftwareNotification(const QPointer<KXDevice> &device, const QString &text);
    void sigWriteThreadHasStarted(const QPointer<KXDevice> &device);
    void sigClosedHidDeviceConnection(const QPointer<KXDevice> &device);
    void sigHandleKeyEvents(const QPointer<KXDevice> &device, int location, int event);
    // Frames from the video decoders (direct connection: runs on the decoder's thread).
    void sigSendData2Dev_Vedio(const QImage &image, float x, float y, KXDevice *device, quint64 generation);
    void sigVarnokProChangeControl(const QPointer<KXDevice> &device);
    // Forwarded by the canvas to the main window, which logs it and updates its title.
    void sigDeviceDisconnectNotification(const QPointer<KXDevice> &device, const QString &text);
    void sigUpdateKeycapSkinWidget();
    void sigDeviceToWebsocket(const QByteArray &report, const QPointer<KXDeviceDisplayWidget> &view);
    void sigClearClickStateOfAllKeys();
    void sigExitFullScreenImageMode();

private:
    // _device
    void printLog(QtMsgType type, const QString &text);
    QSharedPointer<KXDevice> makeDevice();
    void connectDeviceSignals(KXDevice *device, bool secondInterface);
    void onTooMuchDataWaitingToBeSent();
    // _status
    void onNearLinkConnectStatus(KXDevice *device, int status);
    void onKeyboardStatusReport(KXDevice *device, const QByteArray &report);
    void applyKeyboardConfiguration(const QByteArray &report);
    // _frames
    void onGrelpBackgroundFrame(const QImage &image, float x, float y, KXDevice *device, quint64 generation);
    void writeQueuedFrame(const sendVedio_IMAGEInfo &frame);
    void onShowWidgetBackgroundFrame(const QImage &image, float x, float y, KXDevice *device, quint64 generation);
    // _refresh
    bool passModeGate(KXDevice *device);
    void clearDeviceKeys(KXDevice *device);
    // _sleep
    void submitDirectPacket(const QByteArray &packet);
    // _lifecycle
    void applyFirstUseBackground();

    QString m_modelKey;
    QString m_serialNumber;
    QPointer<KXDevice> m_device;
    // Every device object the view made; they live at least as long as the view.
    QList<QSharedPointer<KXDevice>> m_devices;
    // The device the frame writers use off the GUI thread (never a QPointer there).
    std::atomic<KXDevice *> m_frameDevice{nullptr};

    QList<DeviceViewKey *> m_keys;
    DeviceViewKey *m_transferLabel = nullptr;
    QPointer<QAbstractButton> m_keyImageModeButton;
    QPointer<QWidget> m_touchBarWidget;
    QPointer<QWidget> m_tolvaneShowWidget;
    QPointer<QWidget> m_jorskShowWidget;
    QList<QPointer<QObject>> m_lightKnobLabels;
    QPointer<QTcpSocket> m_tcpClient;
    QPointer<QWidget> m_virtualDeviceWindow;

    int m_deviceMode = 0;
    bool m_modeCommandFlag = true;
    bool m_imagesMaySend = false;
    bool m_keyboardWebMode = false;

    std::unique_ptr<BackgroundFrameSender> m_frameSender;
    std::atomic<quint64> m_backgroundGeneration{1};
    QPointer<FrameDecoderThread> m_areaDecoders[2];
    QPointer<FrameDecoderThread> m_fullScreenDecoder;

    QHash<KXDevice *, int> m_nearLinkStatus;
    int m_ledBrightness = 0;
    int m_ledMode = 0;
    int m_ledSpeed = 0;
    int m_keycapStyle = 0;
    bool m_windowsLayout = false;
    std::function<bool(const QByteArray &)> m_webReportFilter;
};
