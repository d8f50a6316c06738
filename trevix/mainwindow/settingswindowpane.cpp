#include "mainwindow/settingswindowpane.h"

#include "actionlist/kxactiontreewidget.h"
#include "actions/keyboardlayoutsetting.h"
#include "canvas/kxactioncanvaswidget.h"
#include "capture/kxuploaddialog.h"
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "devicebar/kxdebugger.h"
#include "mainwindow/starttiming.h"
#include "mainwindow/trevix.h"
#include "model/profiledata.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxlightknolabel.h"
#include "settings/kxsetting.h"
#include "settings/settingswindowservices.h"

#include <QtDebug>

#include <utility>

SettingsWindowPane::SettingsWindowPane(Trevix *window) : QObject(window), m_window(window) {}

KXSetting *SettingsWindowPane::widget()
{
    if (m_widget || m_making || m_released)
        return m_widget;
    m_making = true;
    // A window being built in turns is finished now.
    KXSetting *setting = m_parts ? m_parts.data() : makeParts();
    while (setting->buildNextPart()) {
    }
    m_parts = nullptr;
    m_widget = setting;
    // A wiring may ask for more wiring: it runs at once, the window being there.
    const QList<std::function<void(KXSetting *)>> waiting = std::exchange(m_waiting, {});
    for (const auto &wiring : waiting)
        wiring(setting);
    setting->hide();
    m_making = false;
    StartTiming::mark("settings window made");
    return setting;
}

KXSetting *SettingsWindowPane::makeParts()
{
    qInfo() << "KXSetting start";
    auto *setting = new KXSetting(KXSetting::InParts::Yes);
    setting->setMainWindow(m_window);
    return setting;
}

void SettingsWindowPane::buildInTurns(const std::function<void(std::function<void()>)> &queueTurn)
{
    if (m_widget || m_making || m_released)
        return;
    m_making = true;
    if (!m_parts)
        m_parts = makeParts();
    const bool more = m_parts && m_parts->buildNextPart();
    m_making = false;
    if (!more) {
        widget();
        return;
    }
    const QPointer<SettingsWindowPane> pane = this;
    queueTurn([pane, queueTurn] {
        if (pane)
            pane->buildInTurns(queueTurn);
    });
}

void SettingsWindowPane::release()
{
    m_released = true;
    m_waiting.clear();
    delete m_parts;
    delete m_widget;
}

void SettingsWindowPane::whenMade(std::function<void(KXSetting *)> wiring)
{
    if (m_widget)
        wiring(m_widget);
    else
        m_waiting.append(std::move(wiring));
}

void SettingsWindowPane::withWindow(std::function<void(KXSetting *)> task)
{
    if (m_parts && !m_making) {
        m_waiting.append(std::move(task));
        return;
    }
    if (KXSetting *setting = widget())
        task(setting);
}

SettingsWindowPane::~SettingsWindowPane()
{
    SettingsWindowServices &services = SettingsWindowServices::instance();
    services.openCalibrationDialog = nullptr;
    services.shownLightKnobLabels = nullptr;
    services.restartApplication = nullptr;
    services.importPluginArchive = nullptr;
    services.importPluginFolder = nullptr;
    services.addVirtualDevice = nullptr;
    services.makeWindow = nullptr;
    KeyboardLayoutSetting::setMaker(nullptr);
    DeviceViewServices::instance().settingsWindow = nullptr;
    DeviceViewServices::instance().settingsWindowDeviceChanged = nullptr;
}

void SettingsWindowPane::wire()
{
    Trevix *window = m_window;
    // What the window asks of the canvas and of the main window.
    const QPointer<Trevix> guarded = window;
    SettingsWindowServices &services = SettingsWindowServices::instance();
    services.openCalibrationDialog = [guarded](DeviceController *device) {
        KXActionCanvasWidget *canvas = guarded ? guarded->canvas() : nullptr;
        if (!canvas || !device)
            return;
        if (KXDeviceDisplayWidget *view = canvas->getDeviceWidget(device->modelKey(), device->serialNumber()))
            view->checkGrelpCalibrationDialog(true, nullptr);
    };
    services.shownLightKnobLabels = [guarded]() {
        QList<QWidget *> swatches;
        KXActionCanvasWidget *canvas = guarded ? guarded->canvas() : nullptr;
        KXDeviceDisplayWidget *view = canvas ? canvas->getCurrentDisplayWidget().data() : nullptr;
        if (view) {
            for (KXLightKnoLabel *label : view->getLightKnobLabels())
                swatches.append(label);
        }
        return swatches;
    };
    // The window has asked before an installed plug-in is replaced: any version replaces it.
    services.importPluginArchive = [guarded](const QString &archive, PackageImportDone done) {
        KXActionTreeWidget *actions = guarded ? guarded->actionList() : nullptr;
        return actions
            && actions->importThirdPartyPlugins(archive, std::move(done), KXActionTreeWidget::ReplaceRule::AnyVersion);
    };
    services.importPluginFolder = [guarded](const QString &folder, PackageImportDone done) {
        KXActionTreeWidget *actions = guarded ? guarded->actionList() : nullptr;
        return actions && actions->importThirdPartyPluginFolder(folder, std::move(done));
    };
    // The virtual device joins the scene bar's picker once, while no view shows it; the
    // edition's display-device list keeps one entry for it however often this runs.
    services.addVirtualDevice = [guarded] {
        KXActionCanvasWidget *canvas = guarded ? guarded->canvas() : nullptr;
        if (!canvas)
            return;
        for (const QPointer<KXDeviceDisplayWidget> &view : canvas->getDeviceWidgetList()) {
            if (view && DeviceModelRecords::of(view->getCurrentDeviceUUID()).isVirtualDevice())
                return;
        }
        KXDeviceProfileManageWidget *bar = guarded->sceneBar();
        KXBaseSelectButton *picker = bar ? bar->devicePicker() : nullptr;
        if (!picker)
            return;
        const QString virtualDevice = DeviceModelRecords::virtualDeviceKey();
        picker->addItem(virtualDevice, QString());
        KXCoreConfiguration::updateDisplayDeviceList(virtualDevice, QString());
    };
    services.restartApplication = [guarded] {
        if (guarded)
            guarded->restartApp();
    };
    // Whoever asks for the settings window through the settings area gets this one.
    const QPointer<SettingsWindowPane> pane = this;
    services.makeWindow = [pane]() -> KXSetting * { return pane ? pane->widget() : nullptr; };
    // The keyboard layout choice is the settings window's.
    KeyboardLayoutSetting::setMaker([pane] {
        if (pane)
            pane->widget();
    });
    // The device views reach the window too: the virtual device's rows, and the second
    // interface of a two-interface device taking over.
    DeviceViewServices::instance().settingsWindow = [pane]() -> KXSetting * { return pane ? pane->widget() : nullptr; };
    DeviceViewServices::instance().settingsWindowDeviceChanged = [pane](DeviceController *controller, const QString &modelKey,
                                                                        const QString &serialNumber) {
        KXSetting *shown = pane ? pane->widget() : nullptr;
        if (!shown)
            return;
        shown->setCurrentDevice(controller);
        shown->updateDisplay(modelKey, serialNumber);
    };
    whenMade([this](KXSetting *setting) { wireMade(setting); });
}

// The settings window's requests, wired as it is made.
void SettingsWindowPane::wireMade(KXSetting *setting)
{
    Trevix *window = m_window;
    connect(setting, &KXSetting::sigRestartApplication, window, &Trevix::onRestartApplication);
    connect(setting, &KXSetting::sigShowDebuggerWindow, window, &Trevix::showDebuggerWindow);
    connect(setting, &KXSetting::sigPrintLog, window, &Trevix::printToLogWindow);
    connect(setting, &KXSetting::sigStartInstallNewVersion, window, [window] { window->quitApp(); });
    connect(setting, &KXSetting::sigShowUploadProgressDialog, window,
            [window](const QString &modelKey, const QString &serialNumber) {
                KXUploadDialog *upload = window->uploadDialog();
                if (!upload)
                    return;
                KXActionCanvasWidget *canvas = window->canvas();
                upload->setCurrentDevice(canvas ? canvas->getController(modelKey, serialNumber) : nullptr);
                upload->show();
            });
    connect(setting, &KXSetting::sigSetIsMollunUpLoad, window, [window](bool followUp) {
        if (KXUploadDialog *upload = window->uploadDialog())
            upload->setIsMollunUpLoad(followUp);
    });
    connect(setting, &KXSetting::sigCloseUploadProgressDialog, window, [window] {
        if (KXUploadDialog *upload = window->uploadDialog())
            upload->close();
    });
    // The index goes on with the device shown now, whatever the settings page named.
    connect(setting, &KXSetting::sigComboxIdxChanged, window, [window](int index, const QString &, const QString &) {
        if (KXActionCanvasWidget *canvas = window->canvas())
            emit canvas->sigComboxIdxChanged(index, Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    });
    connect(setting, &KXSetting::sigLoadPlugin, window, &Trevix::loadPlugin);
    connect(setting, &KXSetting::sigResetApplicationData, window, &Trevix::onResetApplicationData);
    // Scene removal, and the card plug-in clean-up it may start (its extra flag is not used).
    connect(setting, &KXSetting::sigRemoveProfile, window,
            [window](const ProfileInformation &scene, bool) { window->onRemoveProfile(scene); });
    connect(setting, &KXSetting::sigCreateProfile, window, &Trevix::onCreateProfile);
    connect(setting, &KXSetting::sigProfileAppIdentifierChanged, window, &Trevix::onProfileAppIdentifierChanged);
    connect(setting, &KXSetting::sigRenameProfile, window, &Trevix::onRenameProfile);
}
