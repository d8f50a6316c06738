#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "common/packagestaging.h"

#include <functional>

class QObject;
class DeviceController;
class KXSetting;
class QWidget;

// What the settings window asks of parts of the program that sit above it: the panels of
// single device families that live on its pages, the device views on the canvas, the network
// address form and the main window's restart. Each is empty until its part installs it (at
// start, or the main window once it made the window); the window then leaves that row or step
// out.
struct SettingsWindowServices
{
    // The Device page's rows of the light-strip families and the Pirrel Pro menus, made once
    // with the page as parent; each acts on the window's current-device pointer (a reference,
    // so it always sees the device the window shows). update calls the four light rows'
    // Update() in the order brightness, colour, sleep-follow, switch.
    struct DeviceRows
    {
        QWidget *lightBrightness = nullptr;
        QWidget *ledSwitch = nullptr;
        QWidget *lightColor = nullptr;
        QWidget *screenOffDisconnect = nullptr;
        QWidget *backgroundMenu = nullptr;
        QWidget *lightStripMenu = nullptr;
        // Calls the handler with the segment and colour the light-strip menu picks, as long as
        // context lives.
        std::function<void(QObject *context, std::function<void(int segment, const QColor &colour)>)>
            onLightStripColourPicked;
        std::function<void()> update;
    };
    std::function<DeviceRows(KXSetting *window, QWidget *page, DeviceController *&device, const QString &sliderStyle)>
        createDeviceRows;

    // The key-cap skin page of the Varnok keyboards (a child of the window, hidden), wired to
    // the window's skin signals by its maker.
    std::function<QWidget *(KXSetting *window, DeviceController *&device)> createKeycapSkinPage;

    // The network device address form of the Device address page; unset: the page is empty.
    std::function<QWidget *(QWidget *page)> createDeviceAddressForm;

    // The calibration dialog of the device's view on the canvas (opened ready to start);
    // unset or without a view nothing opens, the calibration command still goes out.
    std::function<void(DeviceController *device)> openCalibrationDialog;

    // The light-segment swatches of the device view the canvas shows now, in segment order.
    std::function<QList<QWidget *>()> shownLightKnobLabels;

    // The action list's imports of a plug-in archive (".doVideva.zip") and of a plug-in folder:
    // staged beside an installed plug-in of that name, the manifest checked, swapped in only
    // when complete. True when the import was taken; its outcome then reaches `done` (at once
    // for a folder, after the unpacking for an archive), and an installed plug-in is left for
    // the window to record and load. Unset: nothing is imported.
    std::function<bool(const QString &archive, PackageImportDone done)> importPluginArchive;
    std::function<bool(const QString &folder, PackageImportDone done)> importPluginFolder;

    // Makes the on-screen virtual device selectable in the scene bar's device picker unless a
    // view on the canvas shows it already.
    std::function<void()> addVirtualDevice;

    // The main window quits and starts the program again.
    std::function<void()> restartApplication;

    // Makes the main window's settings window (wired to the other windows) when it is asked
    // for before it exists; returns it.
    std::function<KXSetting *()> makeWindow;

    static SettingsWindowServices &instance();
};
