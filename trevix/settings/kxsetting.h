#pragma once

#include "kxlibrary/kxdevice.h"
#include "model/profiledata.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class Updater;
class UpdaterFirmware;
class kxUpdateCheckVersion;

// The settings window (a top-level window, hidden until asked for). Its pages come with
// the settings component; this holds what the main window calls and wires: the current
// device, the firmware check request, the keyboard's operating-system choice, and the
// signals of its rows.
class KXSetting : public QWidget
{
    Q_OBJECT

public:
    explicit KXSetting(QWidget *parent = nullptr);
    ~KXSetting() override;

    QComboBox *osComboBox() const { return m_osCombo; }
    QPointer<KXDevice> currentDevice() const { return m_device; }
    QString displayedModel() const { return m_model; }
    QString displayedSerialNumber() const { return m_serialNumber; }
    bool hasMultipleRememberedDevices() const { return m_multipleDevices; }
    // The firmware checks asked for, one "model;version;vid;pid" line each.
    QStringList firmwareChecks() const { return m_firmwareChecks; }
    int osChoice() const { return m_osChoice; }
    // The touch-strip rows: "TouchSlide" and "TouchClick".
    QCheckBox *touchSlideCheckBox() const { return m_touchSlide; }
    QCheckBox *touchClickCheckBox() const { return m_touchClick; }
    // Plug-in debugging (Plug-ins page): opens the embedded browser's remote-debugging port
    // at the next start; off by default, since any local program could drive the pages then.
    QCheckBox *pluginDebuggingCheckBox() const { return m_pluginDebugging; }
    // The Style page: the global title style editor of the current device, made by the
    // appearance editors at start (null without them). It re-emits their change as
    // sigFontStyleGlobalChanged itself and is reloaded (getFontStyleGlobal) on updateDisplay.
    using StylePageFactory = std::function<QWidget *(KXSetting *window)>;
    static void setStylePageFactory(StylePageFactory factory);
    QWidget *fontStyleGlobalWidget() const { return m_fontStyleGlobal; }
    // The screenshot options the icon preview's menu edits and the screenshot tool is
    // started with; the window keeps their states while it lives.
    QCheckBox *proportionalScalingCheckBox() const { return m_proportionalScaling; }
    QCheckBox *roundedCornersCheckBox() const { return m_roundedCorners; }
    QCheckBox *circularScreenshotCheckBox() const { return m_circularScreenshot; }
    // The settings window made last, null before one exists or after it is gone.
    static KXSetting *GetInstance();
    // What the scene editor page was last told (the scene and whether it was removed).
    ProfileInformation editedProfile() const { return m_editedProfile; }
    bool editedProfileRemoved() const { return m_editedProfileRemoved; }
    bool isEditProfileWidgetOpen() const { return m_editProfileOpen; }
    ProfileInformation sharedProfile() const { return m_sharedProfile; }
    ProfileInformation renamedProfile() const { return m_renamedProfile; }
    int languageComboRefreshes() const { return m_languageComboRefreshes; }
    // The device whose brightness row shows ("model;serial").
    QString brightnessDisplayDevice() const { return m_brightnessDevice; }
    // The update windows the window owns (top-level, without parent) and the upgrader start.
    Updater *updater() const { return m_updater; }
    UpdaterFirmware *updaterFirmware() const { return m_updaterFirmware; }
    kxUpdateCheckVersion *updateCheckVersion() const { return m_updateCheckVersion; }

public slots:
    void setCurrentDevice(KXDevice *device);
    void updateDisplay(const QString &modelKey, const QString &serialNumber);
    // device: the connected device itself, whose writes an upgrade it leads to holds.
    void checkForUpdaterFirmwaresInBackground(const QString &modelKey, const QString &firmwareVersion, int vendorId,
                                              int productId, KXDevice *device = nullptr);
    void checkForUpdatesInBackground();
    void checkForUpdatesInBackground2(int mode);
    void setHasMultipleRememberedDevices(bool multiple) { m_multipleDevices = multiple; }
    void initEditProfileWidget(const QString &modelKey, const QString &serialNumber);
    void onVarnokProOsComboChanged(int index);
    // The scene editor page lists the scene again (removed: taken out of the list).
    void updateProfileEditWidgetDisplay(const ProfileInformation &profile, bool removed);
    // The scene editor page shows the scene's new name.
    void renameProfile(const ProfileInformation &profile) { m_renamedProfile = profile; }
    void openEditProfileWidget();
    void shareProfile(const ProfileInformation &profile);
    void onUpdateLanguageCombox() { ++m_languageComboRefreshes; }
    void updateDeviceBrightDisplay(QString modelKey, QString serialNumber);

signals:
    void sigRestartApplication();
    void sigResetApplicationData();
    void sigShowDebuggerWindow();
    void sigPrintLog(const QString &text);
    void sigCreateProfile();
    void sigVarnokProOsChanged(int index);
    void sigStartInstallNewVersion();
    void sigShowUploadProgressDialog(const QString &modelKey, const QString &serialNumber);
    void sigSetIsMollunUpLoad(bool followUp);
    void sigCloseUploadProgressDialog();
    void sigProfileAppIdentifierChanged(const ProfileInformation &profile);
    void sigRenameProfile(const ProfileInformation &profile);
    void sigRemoveProfile(const ProfileInformation &profile, bool confirmed);
    void sigLoadPlugin(const QString &path, const QString &name);
    void sigComboxIdxChanged(int index, const QString &modelKey, const QString &serialNumber);
    void sigProfileItemPositionChanged(int from, int to);
    void sigDeviceDisplayNameChanged(const QString &oldName, const QString &newName);
    void sigForgetDeviceRequested(const QString &label, const QString &serialNumber);
    void sigOSComboxIndexChanged(int index, bool fromUser);
    void sigHotKeyToVirtualTrevix();
    void sigDisplayAngleChanged(KXDevice *device);
    void sigFontStyleGlobalChanged();
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileName, QString serialNumber);
    void sigUpdateDeviceBrightnessDisplay();
    void sigUpdateActionList(const QString &kxPluginName, const QString &kxPluginPath, bool enabled);
    void sigThemeCardsVisibilityChanged(bool visible);
    void sigAddKeycapSkin(const QString &first, const QString &second);
    void sigUpdateKeycapSkinWidget();
    // The rows of the on-screen virtual device (rowsChanged: the row count, else the columns).
    void sigChangedVirtualTrevixRCLayout(bool rowsChanged, int value);
    void sigChangedVirtualTrevixLabelSize(int size);
    void sigChangedVirtualTrevixLabelTransparency(int percent);
    void sigChangedVirtualTrevixLabelBackgroundColor(const QColor &colour);
    void sigChangedVirtualTrevixLabelBorderColor(const QColor &colour);
    void sigNullLabelisHide(bool hide);
    void sigVirtualDeviceIsMove(bool movable);

private:
    QComboBox *m_osCombo = nullptr;
    QCheckBox *m_touchSlide = nullptr;
    QCheckBox *m_touchClick = nullptr;
    QCheckBox *m_pluginDebugging = nullptr;
    QWidget *m_fontStyleGlobal = nullptr;
    QCheckBox *m_proportionalScaling = nullptr;
    QCheckBox *m_roundedCorners = nullptr;
    QCheckBox *m_circularScreenshot = nullptr;
    ProfileInformation m_editedProfile;
    bool m_editedProfileRemoved = false;
    ProfileInformation m_renamedProfile;
    bool m_editProfileOpen = false;
    ProfileInformation m_sharedProfile;
    int m_languageComboRefreshes = 0;
    QString m_brightnessDevice;
    QPointer<KXDevice> m_device;
    QString m_model;
    QString m_serialNumber;
    bool m_multipleDevices = false;
    QStringList m_firmwareChecks;
    Updater *m_updater = nullptr;
    UpdaterFirmware *m_updaterFirmware = nullptr;
    kxUpdateCheckVersion *m_updateCheckVersion = nullptr;
    // The device each pending firmware check is for, by upgrade-tool name: the upgrade
    // holds that device's writes, not whichever device the window shows by then.
    QHash<QString, QPointer<KXDevice>> m_firmwareCheckDevices;
    int m_osChoice = -1;
};
