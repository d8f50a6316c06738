#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class DeviceController;
class KXDeviceDisplayWidget;
class LorvaKeyStylePanel;
class QLabel;
class QWidget;
class KXSetting;
class QMimeData;
class FrameDecoderThread;
struct VedioFloatPair;

// What the device view asks of parts of the program that are built apart from it: the
// device command packets of the screen-device widgets, the background editor of the screen
// media, the settings window and the canvas's multi-action shutdown. Each is empty until
// its part installs it; the view then simply leaves that step out.
struct DeviceViewServices
{
    // After a successful openDevice: the Tolvane time update, the default light-control and
    // vibration command and the Elbrin key sensitivity (each acts only on its own family).
    std::function<void(DeviceController *controller)> afterDeviceOpened;
    // First use of a Pirrel Pro device: apply the default background video (area 2) and
    // store it for the device.
    std::function<void(const QString &modelKey, const QString &serialNumber, const QString &videoPath)>
        applyDefaultBackground;
    // The screen media's background video decoder for one area (0 bottom strip, 1 top strip,
    // 2 whole screen), not yet started; null when it cannot be made. Unset: no videos play.
    std::function<FrameDecoderThread *(const QString &videoPath, int area, DeviceController *controller,
                                       const VedioFloatPair &placement)>
        createBackgroundDecoder;
    // The background area widget's menu: the background library, the background editor (with
    // a file to load, or empty to let the user choose) and the region capture overlays.
    std::function<void(KXDeviceDisplayWidget *view)> openBackgroundLibrary;
    std::function<void(KXDeviceDisplayWidget *view, const QString &path)> openBackgroundEditor;
    std::function<void(KXDeviceDisplayWidget *view, bool recording)> startBackgroundCapture;
    // The boot logo pane's note label (one that can play the chosen GIF); unset: a plain label.
    std::function<QLabel *(QWidget *parent)> createGifPreviewLabel;
    // The Obrech screensaver pane's slots panel (parent the pane, the view's device); the
    // view keeps it hidden. Unset: the pane has none.
    std::function<QLabel *(QWidget *parent, DeviceController *controller)> createScreensaverSlotsPanel;
    // A two-interface device switched over to its second interface: the settings window
    // shows that device.
    std::function<void(DeviceController *controller, const QString &modelKey, const QString &serialNumber)>
        settingsWindowDeviceChanged;
    // Before a view is torn down: stop every running multi-action of its keys.
    std::function<void(KXDeviceDisplayWidget *view)> shutdownMultiActions;

    // The help button of a view whose device cannot be used opens the device again; the
    // connection help wizard is shown when it stays closed.
    std::function<void(KXDeviceDisplayWidget *view)> showConnectionHelp;

    // The plug-in server, for the interactive background key: whether the plug-in of an
    // action type has a connected socket, and recording that socket as the owner of the
    // device's background.
    std::function<bool(const QString &actionUUID)> pluginActionConnected;
    std::function<void(const QString &actionUUID, const QString &modelKey, const QString &serialNumber)>
        appendBackgroundDeviceSocket;

    // Keyboard scenes: the plug-in server tells the keyboard web page of the view which page
    // to show (on the page's socket that the plug-in server's page bindings keep for the
    // view); the Tolvane device commands; the main window's property inspector; the view the
    // canvas shows now.
    std::function<void(KXDeviceDisplayWidget *view, int page)> changeKeyboardWebPage;
    std::function<void(DeviceController *controller, int page)> sendTolvaneChangePage;
    std::function<void(DeviceController *controller)> sendTolvaneConnect;
    std::function<void(bool visible)> setPropertyInspectorVisible;
    std::function<KXDeviceDisplayWidget *()> shownView;
    // The image files of the current key-cap skin, in key order.
    std::function<QStringList()> keycapSkinImagePaths;
    // The key-style panel of a Lorva pad's view, made while the view is built (a child of
    // the view); unset: the view has no panel.
    std::function<LorvaKeyStylePanel *(KXDeviceDisplayWidget *view)> createKeyStylePanel;
    // The main window (the keyboard picture resizes it); unset: the window the view is in.
    std::function<QWidget *()> mainWindow;
    // The main window's list of copied keys (the keys' Copy and Paste commands); unset or
    // null: the keys have none.
    std::function<QList<QMimeData *> *()> keyCopyList;

    // The upload windows of the screen pads, made on first use. Each window is a
    // DeviceUploadWindow (deviceuploadwindow.h) and takes the current device's controller; the
    // view keeps it and shows it again on later clicks.
    enum class UploadWindow { Screensaver, BootAnimation, ObrechScreensaver };
    std::function<QWidget *(UploadWindow kind)> createUploadWindow;

    // Lorva boards: the property inspector hides its panes for a board (true) or shows its
    // select-action tips again (false).
    std::function<void(bool board)> setInspectorBoardMode;

    // Device reports: a click on the Dunvel full-screen image (the canvas's AcKeyDown, with
    // the point and whether the pad faces left); the Tolvane keyboard's clock after it
    // acknowledged the connection.
    std::function<void(QPoint point, bool left)> fullScreenClick;
    std::function<void(DeviceController *controller)> sendTolvaneTimeUpdate;

    // The Tolvane keyboard's card strip widget for a view (the view shows it and hands it
    // its scenes, frames and touches); unset: the view has none.
    std::function<QWidget *(KXDeviceDisplayWidget *view, DeviceController *controller)> createTolvaneShowWidget;
    // The configuration web page of a Varnok keyboard (model key, serial number), a child of
    // the view; unset: the view has none.
    std::function<QWidget *(KXDeviceDisplayWidget *view, const QString &modelKey, const QString &serialNumber)>
        createKeyboardWebWidget;
    // The composite screen widget of a Jorsk-family device (its cards and keys, frames and
    // touches) for a view and its model key; unset: the view has none.
    std::function<QWidget *(KXDeviceDisplayWidget *view, DeviceController *controller, const QString &modelKey)>
        createJorskShowWidget;

    // The main window's settings window, whose virtual-device rows reach the virtual view.
    std::function<KXSetting *()> settingsWindow;

    static DeviceViewServices &instance();
};
