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
    KXDeviceConnectListWidget *chooser = window->deviceChooser();
    connect(bar, &KXDeviceProfileManageWidget::sigCreateProfile, window, &Trevix::onCreateProfile);
    connect(bar, &KXDeviceProfileManageWidget::sigUsbDeviceChanged, window, &Trevix::onUsbDeviceChanged);
    // The settings window reads the bar's remembered devices as it is made.
    connect(bar, &KXDeviceProfileManageWidget::sigHasMultipleDevicesChanged, window, [window](bool multiple) {
        if (KXSetting *setting = window->madeSettingWindow())
            setting->setHasMultipleRememberedDevices(multiple);
    });
    connect(chooser, &KXDeviceConnectListWidget::sigSetCurrentDevice, bar,
            &KXDeviceProfileManageWidget::setCurrentDisplayDevice);
    // The removal is asked and carried out through the settings window's scene list, made now
    // when it is not there yet.
    connect(bar, &KXDeviceProfileManageWidget::sigRemoveProfile, window, [window](const ProfileInformation &profile) {
        if (KXSetting *setting = window->settingWindow())
            setting->updateProfileEditWidgetDisplay(profile, true);
    });
    // The bar's requests to the settings window make it when it is not there yet.
    connect(bar, &KXDeviceProfileManageWidget::sigOpenEditProfileWidget, window, [window] {
        if (KXSetting *setting = window->settingWindow())
            setting->openEditProfileWidget();
    });
    connect(bar, &KXDeviceProfileManageWidget::sigShareProfile, window, [window](const ProfileInformation &profile) {
        if (KXSetting *setting = window->settingWindow())
            setting->shareProfile(profile);
    });
    connect(bar, &KXDeviceProfileManageWidget::sigUpdateLanguageCombox, window, [window] {
        if (KXSetting *setting = window->settingWindow())
            setting->onUpdateLanguageCombox();
    });
    window->whenSettingWindowMade([bar, chooser](KXSetting *setting) {
        setting->setHasMultipleRememberedDevices(bar->hasMultipleDevices());
        connect(setting, &KXSetting::sigProfileItemPositionChanged, bar,
                &KXDeviceProfileManageWidget::onAdjustProfileDisplaySequence);
        connect(setting, &KXSetting::sigDeviceDisplayNameChanged, bar,
                &KXDeviceProfileManageWidget::refreshDeviceDisplayName);
        connect(setting, &KXSetting::sigDeviceDisplayNameChanged, chooser,
                &KXDeviceConnectListWidget::refreshDeviceDisplayName);
        connect(setting, &KXSetting::sigForgetDeviceRequested, bar, &KXDeviceProfileManageWidget::forgetDevice);
    });
    // The scene chosen, with or without a page, and a scene renamed here.
    connect(bar, &KXDeviceProfileManageWidget::sigSelectProfile, window, &Trevix::onSelectProfile);
    connect(bar, &KXDeviceProfileManageWidget::sigSelectProfileAndUpdatePage, window,
            &Trevix::onSelectProfileAndUpdatePage);
    connect(bar, &KXDeviceProfileManageWidget::sigRenameProfile, window, &Trevix::onRenameProfile);
    chooser->show();
}
