#pragma once

// The private state of KXDeviceDisplayWidget, shared by its implementation files and the
// device view families; nothing outside deviceview/ includes it.
#include "deviceview/kxdevicedisplaywidget.h"
#include "devicecontrol/devicecontroller.h"

#include "deviceview/deviceviewkeys.h"
#include "deviceview/presseffectcomposer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QPointer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class DeviceViewFamily;

// The pack transfers running for one view, and the key-style panel they still use once the
// view has gone (GUI thread only).
struct LorvaPackTransfers
{
    int running = 0;
    QPointer<QWidget> orphanedPanel;
};

class KXDeviceDisplayWidgetPrivate
{
public:
    explicit KXDeviceDisplayWidgetPrivate(KXDeviceDisplayWidget *view);
    ~KXDeviceDisplayWidgetPrivate();

    // The assembly steps of every family layout. A key gets the view's device (none when it
    // is gone), its device location (raw for information, knob and scene-shift keys), its
    // storage coordinates, size and controller, and the view as its event filter.
    DeviceViewKeyRef createKey(int index, QWidget *parent, const QSize &size,
                                   const QString &controller = QStringLiteral("Keypad"), bool rawLocation = false);
    QGridLayout *createKeyGrid(int rows, int columns, int spacing, const QSize &size, QWidget *parent,
                               const std::function<int(int row, int column)> &indexOf);
    QWidget *framedWidget(const QSize &size);
    QWidget *knobBackdrop(const QSize &size, QWidget *child, bool centred = true);
    QWidget *disc(QWidget *parent);
    // The view's key at a place of its key list.
    DeviceViewKeyRef keyAt(int index) const { return DeviceViewKeyRef(m_labels.at(index)); }

    KXDeviceDisplayWidget *const q;
    // The view side of the model's family, chosen and built by initWidget.
    std::unique_ptr<DeviceViewFamily> m_family;

    QString m_modelKey;
    QString m_serialNumber;
    // The controller of the current device (one of m_controllers, or one shared from elsewhere).
    QPointer<DeviceController> m_controller;
    // Every controller the view made, each owning its device object; they live at least as
    // long as the view.
    QList<QSharedPointer<DeviceController>> m_controllers;
    // The controller the frame writers use off the GUI thread (never a QPointer there): an
    // atomic, since the GUI thread switches it while a frame thread reads it.
    std::atomic<DeviceController *> m_frameController{nullptr};
    QList<DeviceViewKey *> m_keys;
    DeviceViewKey *m_transferLabel = nullptr;
    QPointer<QAbstractButton> m_keyImageModeButton;
    QPointer<QWidget> m_touchBarWidget;
    QPointer<KXActionTouchBarWidget> m_touchStrip;
    TouchStripSendThrottle *m_stripThrottle = nullptr;
    // The Tolvane strip's recogniser and gestures (a Pirrel Pro's strip gestures are its
    // driver's).
    TouchGestureRecognizer *m_gestureRecognizer = nullptr;
    std::shared_ptr<TolvaneStripGestures> m_tolvaneGestures;
    // A Tolvane connect acknowledgement is being answered (no connect packet back).
    bool m_answeringConnectAck = false;
    QPointer<QWidget> m_tolvaneShowWidget;
    QPointer<QWidget> m_jorskShowWidget;
    QList<QPointer<QObject>> m_lightKnobLabels;
    QPointer<QTcpSocket> m_tcpClient;
    QString m_tcpClientVid;
    QString m_tcpClientPid;
    QString m_tcpClientDeviceId;
    QPointer<QWidget> m_virtualDeviceWindow;
    QPointer<VirtualTrevix> m_virtualTrevix;
    int m_deviceMode = 0;
    bool m_modeCommandFlag = true;
    bool m_imagesMaySend = false;
    bool m_keyboardWebMode = false;
    std::unique_ptr<BackgroundFrameSender> m_frameSender;
    std::atomic<quint64> m_backgroundGeneration{1};
    QPointer<FrameDecoderThread> m_areaDecoders[2];
    QPointer<FrameDecoderThread> m_fullScreenDecoder;
    QHash<DeviceController *, int> m_nearLinkStatus;
    int m_ledBrightness = 0;
    int m_ledMode = 0;
    int m_ledSpeed = 0;
    int m_keycapStyle = 0;
    bool m_windowsLayout = false;
    std::array<int, 3> m_layoutSignalBytes{};
    // Assembly.
    QList<KXActionCanvasLabel *> m_labels;
    QList<std::function<QList<KXActionCanvasLabel *>()>> m_keyLabelSources;
    QHBoxLayout *m_mainRow = nullptr;
    int m_displayDirection = 2;
    QColor m_knobBackdropColour{45, 45, 45};
    KXPages *m_pages = nullptr;
    QPushButton *m_helpButton = nullptr;
    QTimer *m_deviceCheckTimer = nullptr;
    QPushButton *m_keyboardToggleButton = nullptr;
    QLabel *m_modePictureLabel = nullptr;
    KXDeviceBackGroundDisplayWidget *m_backgroundWidget = nullptr;
    int m_lorvaDisplayMode = 0xAA;
    QElapsedTimer m_directionClock;
    int m_directionClickIntervalMs = 150;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    QWidget *m_knobScreen = nullptr;
    QRadioButton *m_pagesRadio = nullptr;
    QRadioButton *m_scenesRadio = nullptr;
    QRadioButton *m_knobModeRadio = nullptr;
    QRadioButton *m_controlBarRadio = nullptr;
    QPushButton *m_placeholders[3] = {nullptr, nullptr, nullptr};
    QPushButton *m_stripArrows[2] = {nullptr, nullptr};
    QButtonGroup *m_stripModeGroup = nullptr;
    QList<KXLightKnoLabel *> m_lightSwatches;
    std::function<void(int)> m_stripScroller;
    QLabel *m_keyboardPicture = nullptr;
    QWidget *m_keyboardOverlay = nullptr;
    QLabel *m_keyboardAnimationLabel = nullptr;
    QList<QPointer<QWidget>> m_pageArrows;
    QPointer<QWidget> m_replacePopup;
    std::function<void()> m_sendReplacement;
    // Events and press effects.
    std::unique_ptr<PressEffectComposer> m_pressEffects;
    QList<PressEffectKey *> m_pressEffectKeys;
    int m_osIndex = 0;
    unsigned m_layoutIndex = 0;
    // Pages and folders.
    QRecursiveMutex m_pageLock;
    QRecursiveMutex m_folderLock;
    bool m_pagesVisible = true;
    QPointer<QWidget> m_keyArea;
    QPointer<QWidget> m_screensaverArea;
    QPointer<QWidget> m_gifArea;
    // Guarded by its widget: null once the key is deleted.
    QPointer<QWidget> m_hiddenExtraWidget;
    DeviceViewKeyRef m_hiddenExtraKey;
    DeviceViewKeyRef hiddenExtraKey() const { return m_hiddenExtraWidget ? m_hiddenExtraKey : DeviceViewKeyRef(); }
    void setHiddenExtraKey(const DeviceViewKeyRef &key)
    {
        m_hiddenExtraWidget = key.widget();
        m_hiddenExtraKey = key;
    }
    std::function<void(const QString &)> m_changeCounter;
    // Device modes.
    QRecursiveMutex m_modeLock;
    QPointer<QAbstractButton> m_screensaverButton;
    QPointer<QAbstractButton> m_gifButton;
    int m_transferMode = 0;
    std::function<bool()> m_usbConnected;
    std::function<bool()> m_controlHeld;
    KXDeviceDisplayWidget::Schedule m_schedule;
    std::function<void(int)> m_calibrationProgress;
    // Interactive background key, plug-in preview and action ring (_pluginfacing).
    QTimer *m_interactiveRetryTimer = nullptr;
    int m_interactiveRetryCount = 0;
    int m_interactiveRetryIntervalMs = KXDeviceDisplayWidget::kInteractiveBackgroundRetryIntervalMs;
    bool m_pluginBackgroundShown = false;
    ActionRingPanel *m_actionRingPanel = nullptr;
    std::function<bool()> m_mainWindowAway;
    QRecursiveMutex m_viewLock;
    // Keyboard scenes.
    QPointer<QWidget> m_keyboardWebWidget;
    bool m_keyboardPictureExpanded = false;
    int m_skinCapIndex = 0;
    quint64 m_webModeGeneration = 0;
    // Calibration.
    QPointer<ElbrinCalibrationDialog> m_calibrationDialog;
    // Upload windows by kind (parentless; deleted with the view).
    QMap<int, QPointer<QWidget>> m_uploadWindows;
    // Lorva.
    LorvaKeyStylePanel *m_keyStylePanel = nullptr;
    // The pack transfers of the view (made with the first); a view that goes while one runs
    // leaves its key-style panel to them.
    std::shared_ptr<LorvaPackTransfers> m_packTransfers;
    // Strip touches of the keyboard-like devices.
    std::shared_ptr<StripTouchReports> m_stripTouches;
    std::function<void(const StripTouchInput &)> m_stripTouchSink;
    // Reports still to pass to the web page after a size header.
    // _keyhosts: the shared frame timer (made with the first animated key).
    DeviceViewFrameTimer *m_sharedFrames = nullptr;
    int m_sharedFrameIntervalMs = 10;
    // While a page's actions are installed (onPageChanged) the keys leave their pictures to
    // refreshSceneKeys, which composes each once for the window and the device (the keys'
    // widgets, in the order they were loaded).
    bool m_composeAfterLoad = false;
    // The keys of the page being replaced were told they disappear before (showPageOfNewScene).
    bool m_keysAlreadyLeft = false;
    QList<QPointer<QWidget>> m_keysAwaitingPicture;
    QPointer<QWidget> m_backgroundEditor;
};
