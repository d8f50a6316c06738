#include "mainwindow/canvaspane.h"

#include "canvas/kxactioncanvaswidget.h"
#include "canvas/pluginkeytyper.h"
#include "capture/kxuploaddialog.h"
#include "controls/kxradiobutton.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceaddress.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "devicecontrol/devicecontroller.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxlightknolabel.h"
#include "model/sceneswitchrequests.h"
#include "mainwindow/trevix.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "pluginserver/kxpluginserver.h"
#include "pluginserver/pluginkeyrelays.h"
#include "pluginserver/pluginwebpagebindings.h"
#include "settings/kxsetting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// The scene bar as the canvas sees it when a keyboard connects: the scene button clicked last
// and its place in the bar's column. It lives with the canvas; the bar may go first.
class CanvasSceneBarOfWindow : public QObject, public CanvasSceneBar
{
public:
    CanvasSceneBarOfWindow(KXDeviceProfileManageWidget *bar, QObject *owner) : QObject(owner), m_bar(bar) {}
    QAbstractButton *getCurrentClickedButton() const override { return m_bar ? m_bar->getCurrentClickedButton() : nullptr; }
    int buttonPosition(QAbstractButton *button) const override
    {
        return m_bar && button ? m_bar->sceneButtonLayout()->indexOf(button) : -1;
    }

private:
    QPointer<KXDeviceProfileManageWidget> m_bar;
};

} // namespace

CanvasPane::CanvasPane(Trevix *window) : QObject(window), m_window(window)
{
    qInfo() << "initWidget _ KXActionCanvasWidget start ";
    m_widget = new KXActionCanvasWidget(window);
    qInfo() << "initWidget _ KXActionCanvasWidget end ";
    m_widget->setMinimumSize(520, 340);
    // Each keyboard view the canvas makes starts from the settings window's operating-system
    // choice (the canvas follows its later changes): the box's own once the window is made,
    // before that the stored one the box starts from. The settings window has no keyboard
    // layout choice, so the views start from the standard layout.
    KXSetting *setting = window->madeSettingWindow();
    m_widget->setOperatingSystemIndex(setting ? setting->osComboBox()->currentIndex() : KXSetting::storedOsComboIndex());
}

void CanvasPane::wire()
{
    Trevix *window = m_window;
    KXActionCanvasWidget *canvas = m_widget;
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    KXPluginServer::instance()->setContextLookup(canvas);
    // What plug-ins and Trevix's keyboard pages ask of keys and devices: page bindings, relays
    // to inspectors, lamp and light data, and typed keys.
    const QPointer<KXActionCanvasWidget> guarded = canvas;
    auto views = [guarded] { return guarded ? guarded->deviceWidgets() : QList<KXDeviceDisplayWidget *>(); };
    new PluginWebPageBindings(
        KXPluginServer::instance(), views,
        [guarded] { return QPointer<DeviceController>(guarded ? guarded->firstKeyboardDevice() : nullptr); }, window);
    auto *relays = new PluginKeyRelays(
        KXPluginServer::instance(),
        [guarded] { return guarded ? guarded->getAllActionCanvasLabel() : QList<KXActionCanvasLabel *>(); }, views,
        [guarded] { return guarded ? guarded->lampDeviceList() : QList<DeviceController *>(); }, window);
    // What they send to lamps and light strips is told in the log window, as the canvas's own lines.
    connect(relays, &PluginKeyRelays::sigPrintLog, canvas, &KXActionCanvasWidget::sigPrintLog);
    auto *keyTyper = new PluginKeyTyper(PluginKeyTyper::canvasKeys(canvas), window);
    connect(KXPluginServer::instance(), &KXPluginServer::sigPluginTriggerKey, keyTyper,
            &PluginKeyTyper::onPluginTriggerKey);
    canvas->connectPluginCommands(KXPluginServer::instance());
    connect(canvas, &KXActionCanvasWidget::sigPrintLog, window, &Trevix::printToLogWindow);
    connect(canvas, &KXActionCanvasWidget::sigPluginCommandRefused, window, &Trevix::printToLogWindow);
    connect(canvas, &KXActionCanvasWidget::sigSoundUnavailable, window, &Trevix::showSoundUnavailableNotice);
    connect(canvas, &KXActionCanvasWidget::sigDeviceConnected, window, &Trevix::onDeviceConnected);
    connect(canvas, &KXActionCanvasWidget::sigDeviceDisconnected, window, &Trevix::onDeviceDisconnected);
    connect(canvas, &KXActionCanvasWidget::sigUpdateWindowTitleDeviceStatus, window,
            &Trevix::updateWindowTiteDeviceStatus);
    connect(canvas, &KXActionCanvasWidget::sigVarnokProChangeControl, window,
            [window](const QPointer<DeviceController> &device) { window->VarnokProChangeControl(device.data()); });

    // A keyboard that connects gets its scene again: the canvas clicks the bar's last clicked
    // scene button once the keyboard is ready.
    canvas->setDeviceProfileBar(new CanvasSceneBarOfWindow(bar, canvas));
    connect(bar, &KXDeviceProfileManageWidget::sigShowTransferMode, canvas, &KXActionCanvasWidget::sigShowTransferMode);
    // The canvas's requests to the settings window make it when it is not there yet.
    connect(canvas, &KXActionCanvasWidget::sigUpdateKeycapSkinWidget, window, [window] {
        if (KXSetting *setting = window->settingWindow())
            emit setting->sigUpdateKeycapSkinWidget();
    });
    connect(canvas, &KXActionCanvasWidget::sigUpdateSettingBrightDisply, window,
            [window](const QString &modelKey, const QString &serialNumber) {
                if (KXSetting *setting = window->settingWindow())
                    setting->showReportedBrightness(modelKey, serialNumber);
            });
    window->whenSettingWindowMade([canvas](KXSetting *setting) {
        // A keyboard's own operating-system switch picks the system in the settings window's
        // box, which stores the choice and tells the views.
        canvas->setSettingsChoiceBox(setting->osComboBox());
        connect(setting, &KXSetting::sigOSComboxIndexChanged, canvas, &KXActionCanvasWidget::sigOSComboxIndexChanged);
        connect(setting, &KXSetting::sigHotKeyToVirtualTrevix, canvas, &KXActionCanvasWidget::toggleVirtualTrevix,
                Qt::UniqueConnection);
        connect(setting, &KXSetting::sigDisplayAngleChanged, canvas, [canvas](DeviceController *device) {
            if (KXDeviceDisplayWidget *view =
                    device ? canvas->getDeviceWidget(device->modelKey(), device->serialNumber()) : nullptr)
                view->refreshDisplay();
        });
        connect(setting, &KXSetting::sigFontStyleGlobalChanged, canvas,
                &KXActionCanvasWidget::updateAllAndDeviceDisplayWidget);
        connect(setting, &KXSetting::sigUpdateDeviceBrightnessDisplay, canvas,
                &KXActionCanvasWidget::onUpdateDeviceBrightnessDisplay);
    });
    connect(bar, &KXDeviceProfileManageWidget::sigSaveSettings, canvas, &KXActionCanvasWidget::sendSettingsToDevice);
    // "Save settings to device" carries the network address the user entered on the settings
    // window's address page.
    canvas->setDeviceAddressProvider([](DeviceController *) { return KXDeviceAddress::getDeviceAddress().object(); });
    connect(canvas, &KXActionCanvasWidget::sigDeviceDisconnectNotification, window,
            [window](const QPointer<DeviceController> &device, const QString &text) {
                qCritical().noquote() << text;
                window->updateTitleDisplay(device.data());
                if (device)
                    window->updateWindowTiteDeviceStatus(device.data(), true, Trevix::StatusNone);
            });
    connect(canvas, &KXActionCanvasWidget::sigShowActionCanvasWidget, window, &Trevix::showActionCanvasWidget);
    connect(canvas, &KXActionCanvasWidget::sigShowUploadProgressDialog, window, [window](DeviceController *device, int count) {
        KXUploadDialog *upload = window->uploadDialog();
        if (!upload)
            return;
        upload->setCurrentDevice(device);
        upload->setMaxProgressSize(count);
        upload->updateUploadProgress(0);
        upload->show();
    });
    connect(canvas, &KXActionCanvasWidget::sigChangeDisplayDevice, bar, &KXDeviceProfileManageWidget::changeDisplayDevice);
    // Every scene-switch request (keys, card screens, the scene list editor, plug-ins) comes
    // from its one source.
    using Requests = SceneSwitchRequests;
    connect(Requests::instance(), qOverload<const QString &, const QString &, const QString &>(&Requests::sigSwitchProfile),
            bar, qOverload<const QString &, const QString &, QString>(&KXDeviceProfileManageWidget::onSwitchProfile));
    connect(Requests::instance(),
            qOverload<const QString &, const QString &, int, const QString &>(&Requests::sigSwitchProfile), bar,
            qOverload<const QString &, const QString &, qint32, QString>(&KXDeviceProfileManageWidget::onSwitchProfile));
    connect(canvas, &KXActionCanvasWidget::sigSwitchToDefaultProfile, bar,
            &KXDeviceProfileManageWidget::onSwitchToDefaultProfile);
    connect(canvas, &KXActionCanvasWidget::sigSwitchToPreviousProfile, bar,
            &KXDeviceProfileManageWidget::onSwitchToPreviousProfile);
    connect(canvas, &KXActionCanvasWidget::sigSwitchToNextProfile, bar, &KXDeviceProfileManageWidget::onSwitchToNextProfile);
    connect(canvas, &KXActionCanvasWidget::sigAddMultiActionItem, window,
            [window](KXActionCanvasLabel *key, PluginData &plugin, ActionData &action, QPoint position) {
                KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
                if (!editor)
                    return;
                editor->setMultiActionPointer(key);
                emit editor->sigAddMultiActionItem(plugin, action, position);
            });
    // Each key, light swatch, touch strip and screen strip the canvas builds is tied to the
    // inspector and the multi-action editor by the window.
    connect(canvas, &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal, window,
            &Trevix::onConnectActionCanvasLabelSignal);
    connect(canvas, &KXActionCanvasWidget::sigConnectActionLightKnobSignal, window,
            &Trevix::onConnectActionLightKnobSignal);
    connect(canvas, &KXActionCanvasWidget::sigConnectTouchbarWidgetSignal, window,
            &Trevix::onConnectTouchbarWidgetSignal);
    connect(canvas, &KXActionCanvasWidget::sigConnectTolvaneShowWidgetWidgetSignal, window,
            &Trevix::onConnectTolvaneShowWidgetSignal);
}
