#pragma once

#include <QString>

#include <functional>

class KXDevice;
class KXDeviceDisplayWidget;
class KXSetting;

// What the device view asks of parts of the program that are built apart from it: the
// device command packets of the screen-device widgets, the background editor of the screen
// media, the settings window and the canvas's multi-action shutdown. Each is empty until
// its part installs it; the view then simply leaves that step out.
struct DeviceViewServices
{
    // After a successful openDevice: the Tolvane time update, the default light-control and
    // vibration command and the Elbrin key sensitivity (each acts only on its own family).
    std::function<void(KXDevice *device)> afterDeviceOpened;
    // First use of a Pirrel Pro device: apply the default background video (area 2) and
    // store it for the device.
    std::function<void(const QString &modelKey, const QString &serialNumber, const QString &videoPath)>
        applyDefaultBackground;
    // A two-interface device switched over to its second interface: the settings window
    // shows that device.
    std::function<void(KXDevice *device, const QString &modelKey, const QString &serialNumber)>
        settingsWindowDeviceChanged;
    // Before a view is torn down: stop every running multi-action of its keys.
    std::function<void(KXDeviceDisplayWidget *view)> shutdownMultiActions;

    // The help button of a view whose device cannot be used: open the device again, and
    // show the connection help when it stays closed.
    std::function<void(KXDeviceDisplayWidget *view)> reopenDevice;
    std::function<void(KXDeviceDisplayWidget *view)> showConnectionHelp;

    // The main window's settings window, whose virtual-device rows reach the virtual view.
    std::function<KXSetting *()> settingsWindow;

    static DeviceViewServices &instance();
};
