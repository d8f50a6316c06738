#include "mainwindow/scenebarpane.h"

#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "mainwindow/trevix.h"
#include "sceneeditor/sceneuploaddialog.h"
#include "settings/kxsetting.h"

SceneBarPane::SceneBarPane(Trevix *window) : QObject(window), m_window(window)
{
    m_widget = new KXDeviceProfileManageWidget(window);
    // The marketplace names a scene's product type as the scene bar's cloud ids do.
    SceneUploadDialog::setProductTypeNames(
        [](int originType) { return KXDeviceProfileManageWidget::getOriginTypeNameTable().value(originType); });
}

void SceneBarPane::wire()
{
    Trevix *window = m_window;
    KXDeviceProfileManageWidget *bar = m_widget;
    KXSetting *setting = window->settingWindow();
    KXDeviceConnectListWidget *chooser = window->deviceChooser();
    connect(bar, &KXDeviceProfileManageWidget::sigCreateProfile, window, &Trevix::onCreateProfile);
    connect(bar, &KXDeviceProfileManageWidget::sigUsbDeviceChanged, window, &Trevix::onUsbDeviceChanged);
    connect(bar, &KXDeviceProfileManageWidget::sigHasMultipleDevicesChanged, setting,
            &KXSetting::setHasMultipleRememberedDevices);
    setting->setHasMultipleRememberedDevices(bar->hasMultipleDevices());
    connect(chooser, &KXDeviceConnectListWidget::sigSetCurrentDevice, bar,
            &KXDeviceProfileManageWidget::setCurrentDisplayDevice);
    connect(setting, &KXSetting::sigProfileItemPositionChanged, bar,
            &KXDeviceProfileManageWidget::onAdjustProfileDisplaySequence);
    connect(bar, &KXDeviceProfileManageWidget::sigRemoveProfile, window, [window](const ProfileInformation &profile) {
        if (KXSetting *setting = window->settingWindow())
            setting->updateProfileEditWidgetDisplay(profile, true);
    });
    connect(bar, &KXDeviceProfileManageWidget::sigOpenEditProfileWidget, setting, &KXSetting::openEditProfileWidget);
    connect(bar, &KXDeviceProfileManageWidget::sigShareProfile, setting, &KXSetting::shareProfile);
    connect(bar, &KXDeviceProfileManageWidget::sigUpdateLanguageCombox, setting, &KXSetting::onUpdateLanguageCombox);
    connect(setting, &KXSetting::sigDeviceDisplayNameChanged, bar, &KXDeviceProfileManageWidget::refreshDeviceDisplayName);
    connect(setting, &KXSetting::sigDeviceDisplayNameChanged, chooser,
            &KXDeviceConnectListWidget::refreshDeviceDisplayName);
    connect(setting, &KXSetting::sigForgetDeviceRequested, bar, &KXDeviceProfileManageWidget::forgetDevice);
    // The scene chosen, with or without a page, and a scene renamed here.
    connect(bar, &KXDeviceProfileManageWidget::sigSelectProfile, window, &Trevix::onSelectProfile);
    connect(bar, &KXDeviceProfileManageWidget::sigSelectProfileAndUpdatePage, window,
            &Trevix::onSelectProfileAndUpdatePage);
    connect(bar, &KXDeviceProfileManageWidget::sigRenameProfile, window, &Trevix::onRenameProfile);
    chooser->show();
}
