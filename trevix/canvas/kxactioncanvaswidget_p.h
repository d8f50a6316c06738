#pragma once

// The private state of KXActionCanvasWidget, shared by its implementation files; nothing
// outside canvas/ includes it. The views lock guards the views list; the rest is GUI-thread
// state.
#include "canvas/kxactioncanvaswidget.h"

#include "canvas/keycontextindex.h"
#include "kxlibrary/volumecontroller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

class KXActionCanvasWidgetPrivate
{
public:
    using FullScreenImageWriter = KXActionCanvasWidget::FullScreenImageWriter;
    using PluginProfileState = KXActionCanvasWidget::PluginProfileState;
    using SceneImports = KXActionCanvasWidget::SceneImports;
    using StoreDeviceList = KXActionCanvasWidget::StoreDeviceList;

    explicit KXActionCanvasWidgetPrivate(KXActionCanvasWidget *canvas);

    // A keyboard the lock closed, and how to open it again.
    struct ClosedKeyboard
    {
        QPointer<KXDeviceDisplayWidget> view;
        int vendorId = 0;
        int productId = 0;
        QString serialNumber;
        int usagePage = -1;
        int usage = -1;
        int reportId = 0;
    };

    DeviceInterfacesManage *m_interfaces = nullptr;
    QWidget *m_mainWindow = nullptr;
    int m_keyboardLayoutIndex = 0;
    int m_operatingSystemIndex = 0;
    CanvasSceneBar *m_sceneBar = nullptr;
    QPointer<QComboBox> m_settingsChoiceBox;
    QVBoxLayout *m_viewLayout = nullptr;
    QLabel *m_noDeviceNotice = nullptr;
    // The system volume's reports, while a device view is there to show them (its volume
    // keys, a Jorsk panel); none without a view.
    std::unique_ptr<VolumeMonitor> m_volumeMonitor;
    QPointer<KXDeviceDisplayWidget> m_currentView;
    QList<QPointer<KXDeviceDisplayWidget>> m_views;
    QHash<KXDeviceDisplayWidget *, QPointer<QWebSocket>> m_viewWebSockets;
    mutable QRecursiveMutex m_viewsLock;
    // The view createDeviceWidget is making: its scene's keys appear before it joins the list.
    QPointer<KXDeviceDisplayWidget> m_viewBeingMade;
    QSet<QString> m_rememberedKeyPresses;
    // The devices' input: the view each listened controller's events run on, and each such
    // view's keys (HardwareEventKey of its deviceViewKeys), kept as the view changes them.
    QHash<const DeviceController *, QPointer<KXDeviceDisplayWidget>> m_inputViews;
    QHash<const KXDeviceDisplayWidget *, QList<HardwareEventKey *>> m_inputKeys;
    QList<QSharedPointer<DeviceController>> m_lampDevices;
    bool m_touchSlideEnabled = false;
    bool m_touchClickEnabled = false;
    QPointer<QWidget> m_propertyInspector;
    // Per device ("model\nserial"): the context of the plug-in whose full-screen picture shows
    // (its touches go there until the plug-in ends the picture), and the devices whose picture
    // still drops the plug-ins' images (a new action on a key ends that, exitAcTop).
    QHash<QString, QString> m_fullScreenImageOwners;
    QSet<QString> m_fullScreenImageModes;
    FullScreenImageWriter m_fullScreenImageWriter;
    // The key each plug-in command's context names (plug-ins send titles many times a second).
    mutable KeyContextIndex m_keyContexts;
    KeyMarkScheduler *m_keyMarks = nullptr;
    SoundboardPlayers *m_soundboard = nullptr;
    int m_backgroundRestoreDelayMs = KXActionCanvasWidget::kBackgroundRestoreDelayMs;
    StoreDeviceList m_storeDeviceList;
    // Per plug-in and device (pluginProfileRestoreKey): the scene to return to.
    QHash<QString, PluginProfileState> m_pluginProfileStates;
    // The plug-in server the commands come from and the replies go to (a KXPluginServer).
    QPointer<QObject> m_pluginServer;
    // Devices whose deviceDidConnect went out, until they disconnect.
    QSet<const DeviceController *> m_announcedDevices;
    class KXPluginRegistrationHandler *m_registrationHandler = nullptr;
    QPointer<DeviceController> m_firstKeyboardDevice;
    bool m_closing = false;
    std::function<bool()> m_screenLockQuery;
    int m_keyboardConnectDelayMs = KXActionCanvasWidget::kKeyboardConnectDelayMs;
    SceneImports m_sceneImports;
    int m_variantRetryDelayMs = KXActionCanvasWidget::kVariantRetryDelayMs;
    bool m_showArrivalErrors = true;
    // Arrivals whose variant was corrected once ("vid:pid:serial").
    QSet<QString> m_variantRetries;
    // Keyboards the lock closed, opened again at the unlock.
    QList<ClosedKeyboard> m_keyboardsClosedByLock;
    // The views whose background videos the lock stopped, started again at the unlock.
    QList<QPointer<KXDeviceDisplayWidget>> m_videosStoppedByLock;
    // No input runs while set (setInputHeld); the presses that ran before, whose releases
    // still arrive (key-event ids).
    bool m_inputHeld = false;
    QSet<QString> m_pressesDown;
    std::function<bool()> m_controlHeldQuery;
    std::shared_ptr<NetworkDeviceListSource> m_networkDeviceList;
    std::function<QJsonObject(DeviceController *)> m_deviceAddressProvider;
};
