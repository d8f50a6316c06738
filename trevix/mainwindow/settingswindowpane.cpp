#include "mainwindow/settingswindowpane.h"

#include "canvas/kxactioncanvaswidget.h"
#include "capture/kxuploaddialog.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicebar/kxdebugger.h"
#include "mainwindow/trevix.h"
#include "model/profiledata.h"
#include "settings/kxsetting.h"

#include <QtDebug>

SettingsWindowPane::SettingsWindowPane(Trevix *window) : QObject(window), m_window(window)
{
    qInfo() << "initWidget _ KXSetting start ";
    m_widget = new KXSetting;
}

void SettingsWindowPane::wire()
{
    Trevix *window = m_window;
    KXSetting *setting = m_widget;
    connect(setting, &KXSetting::sigRestartApplication, window, &Trevix::onRestartApplication);
    connect(setting, &KXSetting::sigShowDebuggerWindow, window, &Trevix::showDebuggerWindow);
    connect(setting, &KXSetting::sigPrintLog, window->debugger(), &KXDebugger::onPrintLog);
    connect(setting, &KXSetting::sigStartInstallNewVersion, window, [window] { window->quitApp(); });
    connect(setting, &KXSetting::sigShowUploadProgressDialog, window,
            [window](const QString &modelKey, const QString &serialNumber) {
                KXUploadDialog *upload = window->uploadDialog();
                if (!upload)
                    return;
                KXActionCanvasWidget *canvas = window->canvas();
                upload->setCurrentDevice(canvas ? canvas->getDevice(modelKey, serialNumber).data() : nullptr);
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
    setting->hide();
}
