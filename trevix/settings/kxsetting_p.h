#pragma once

// The private state of KXSetting, shared by its implementation files; nothing outside
// settings/ includes it. Every value here is GUI-thread state (the update checks answer
// through signals on the GUI thread), so no field needs a lock.
#include "settings/kxsetting.h"

#include "model/profiledata.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The Device page's operating-system choice as the keyboard layout setting (kxsetting.cpp).
class SettingsLayoutChoice;
class PluginsPage;
class ScreenshotOptionsPage;
class VirtualDeviceRow;

class KXSettingPrivate
{
public:
    QWidget *m_mainWindow = nullptr;
    DeviceController *m_currentDevice = nullptr; // the rows hold a reference to this pointer
    QString m_currentModelKey;
    QString m_currentSerialNumber;
    bool m_connected = false;
    bool m_multipleDevices = false;
    int m_languageIndex = -1;
    QString m_comboBoxStyle;
    QString m_scrollAreaStyle;
    QString m_sliderStyle;
    QString m_edition;
    // How many of the window's parts are built (buildNextPart).
    int m_partsBuilt = 0;

    kxUpdateCheckVersion *m_updateChecker = nullptr;
    Updater *m_updater = nullptr;
    UpdaterFirmware *m_updaterFirmware = nullptr;
    // The device each pending firmware check is for, by upgrade-tool name: the upgrade
    // holds that device's writes, not whichever device the window shows by then.
    QHash<QString, QPointer<DeviceController>> m_firmwareCheckDevices;

    // Tabs and pages.
    QToolButton *m_generalButton = nullptr;
    QToolButton *m_screenshotButton = nullptr;
    QToolButton *m_deviceButton = nullptr;
    QToolButton *m_sceneButton = nullptr;
    QToolButton *m_pluginsButton = nullptr;
    QToolButton *m_deviceAddressButton = nullptr;
    QToolButton *m_keycapSkinButton = nullptr;
    QToolButton *m_styleButton = nullptr;
    QButtonGroup *m_tabButtonGroup = nullptr;
    QWidget *m_generalPage = nullptr;
    QWidget *m_devicePage = nullptr;
    // The Device page's rows while the page is half built, else null.
    QVBoxLayout *m_devicePageContent = nullptr;
    QWidget *m_scenePage = nullptr;
    ScreenshotOptionsPage *m_screenshotPage = nullptr;
    PluginsPage *m_pluginsPage = nullptr;
    QWidget *m_deviceAddressPage = nullptr;
    QWidget *m_keycapSkinWidget = nullptr;
    QWidget *m_fontStyleWidget = nullptr;
    QVBoxLayout *m_tabBarHolder = nullptr;

    // General page.
    QLabel *m_versionTitleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QPushButton *m_checkUpdateButton = nullptr;
    QLabel *m_languageLabel = nullptr;
    QComboBox *m_languageComboBox = nullptr;
    QLabel *m_deviceNameLabel = nullptr;
    QLineEdit *m_deviceNameEdit = nullptr;
    QPushButton *m_restoreNameButton = nullptr;
    QPushButton *m_forgetDeviceButton = nullptr;
    QCheckBox *m_screenStateCheckBox = nullptr;
    QTreeWidget *m_bootUpTree = nullptr;
    QTreeWidgetItem *m_powerOnItem = nullptr;
    QTreeWidgetItem *m_minimizeItem = nullptr;
    QCheckBox *m_productUsageCheckBox = nullptr;
    QPushButton *m_userGuideButton = nullptr;
    QPushButton *m_resetDeviceButton = nullptr;
    QPushButton *m_openFolderButton = nullptr;
    QPushButton *m_resetDataButton = nullptr;
    QCheckBox *m_autoDetectCheckBox = nullptr;
    QCheckBox *m_themeCardsCheckBox = nullptr;
    VirtualDeviceRow *m_virtualDeviceRow = nullptr;
    QLabel *m_poweredByLabel = nullptr;

    // Device page.
    QLabel *m_serialTitleLabel = nullptr;
    QLabel *m_serialLabel = nullptr;
    QLabel *m_firmwareTitleLabel = nullptr;
    QLabel *m_rotateLabel = nullptr;
    QLabel *m_osLabel = nullptr;
    QLabel *m_toggleSwitchLabel = nullptr;
    QLabel *m_screenOffLabel = nullptr;
    QLabel *m_deviceRotateLabel = nullptr;
    QLabel *m_brightnessLabel = nullptr;
    QLabel *m_lightBrightnessLabel = nullptr;
    QLabel *m_keySensitivityLabel = nullptr;
    QLabel *m_wheelSensitivityLabel = nullptr;
    QLabel *m_dialSensitivityLabel = nullptr;
    QWidget *m_backgroundMenu = nullptr;
    QWidget *m_lightStripMenu = nullptr;
    QList<QWidget *> m_lightRows; // brightness, colour, sleep-follow, switch: those present
    QLabel *m_firmwareLabel = nullptr;
    QPushButton *m_updateFirmwareButton = nullptr;
    QPushButton *m_tutorialButton = nullptr;
    QComboBox *m_rotateComboBox = nullptr;
    QComboBox *m_osComboBox = nullptr;
    QComboBox *m_toggleSwitchComboBox = nullptr;
    QComboBox *m_screenOffComboBox = nullptr;
    // True while the screen-off entry is set to what is stored, not by the user.
    bool m_showingStoredScreenOff = false;
    QComboBox *m_deviceRotateComboBox = nullptr;
    QSlider *m_brightnessSlider = nullptr;
    QSlider *m_lightBrightnessSlider = nullptr;
    QLabel *m_lightControlLabel = nullptr;
    QComboBox *m_lightControlComboBox = nullptr;
    QComboBox *m_keySensitivityComboBox = nullptr;
    QPushButton *m_calibrateButton = nullptr;
    QSlider *m_wheelSensitivitySlider = nullptr;
    QSlider *m_dialSensitivitySlider = nullptr;
    QRadioButton *m_followMouseRadio = nullptr;
    QRadioButton *m_fixedPositionRadio = nullptr;
    CoordinatesInfoWidget *m_coordinatesWidget = nullptr;
    QCheckBox *m_largeIconsCheckBox = nullptr;
    QPushButton *m_bootLogoButton = nullptr;
    bool m_bootLogoHasSize = false; // the shown model is in a size group of the button
    QCheckBox *m_touchSlideCheckBox = nullptr;
    QCheckBox *m_touchClickCheckBox = nullptr;
    QCheckBox *m_vibrationCheckBox = nullptr;
    std::function<void()> m_updateDeviceRows;

    // Scene, Plug-ins, Device address, Screenshot pages.
    KXProfileEditor *m_profileEditor = nullptr;
    QScrollArea *m_profileListScroll = nullptr;
    KXProfileConfigurator *m_profileConfigurator = nullptr;
    QScrollArea *m_profileConfiguratorScroll = nullptr;
    // The device whose scenes the Scene page lists once it is built (the page's editors are
    // made when the page is first shown or asked for: a long scene list costs at every start).
    QString m_sceneListModel;
    QString m_sceneListSerial;
    QWidget *m_deviceAddressWidget = nullptr;

    // What the window was last told.
    QString m_model;
    QString m_serialNumber;
    ProfileInformation m_editedProfile;
    bool m_editedProfileRemoved = false;
    ProfileInformation m_renamedProfile;
    bool m_editProfileOpen = false;
    ProfileInformation m_sharedProfile;
    int m_languageComboRefreshes = 0;
    QString m_brightnessDevice;
    QStringList m_firmwareChecks;
    QString m_firmwareVersion;
    int m_osChoice = -1;

    std::unique_ptr<SettingsLayoutChoice> m_layoutChoice;
};
