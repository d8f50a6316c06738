#pragma once

#include "model/profiledata.h"

#include <QColor>
#include <QKeySequence>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

struct BootLogoConversion;
struct BootLogoEncoder;
class CoordinatesInfoWidget;
class DeviceController;
class KXSettingPrivate;
class KXProfileConfigurator;
class KXProfileEditor;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDir;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class Updater;
class UpdaterFirmware;
class kxUpdateCheckVersion;

// The settings window: one top-level window, a row of tab buttons and one page below
// (General, Device, Scene, Screenshot, Plug-ins, Device address, key-cap skin, Style). It is a
// process-wide singleton the main window makes once; everything else reaches it through
// GetInstance(). The Device page's controls act on the current device (setCurrentDevice).
// The implementation is split by concern into kxsetting_<concern>.cpp; the window's state is
// KXSettingPrivate (kxsetting_p.h), behind the pointer d.
class KXSetting : public QWidget
{
    Q_OBJECT

public:
    explicit KXSetting(QWidget *parent = nullptr);
    // A window built in parts, one per buildNextPart() call, so that no single turn of the
    // event loop builds it whole; it is ready for use once isBuilt() (GetInstance finishes it
    // through makeWindow before giving it out).
    enum class InParts { Yes };
    KXSetting(InParts, QWidget *parent = nullptr);
    ~KXSetting() override;
    // Builds the next part; false once the window is whole.
    bool buildNextPart();
    bool isBuilt() const;

    // The settings window made last, null before one exists or after it is gone; where the
    // main window makes its own on first need (SettingsWindowServices::makeWindow), asking
    // makes it.
    static KXSetting *GetInstance();

    // The Style page: the global title style editor of the current device, made by the
    // appearance editors at start (null without them). It re-emits their change as
    // sigFontStyleGlobalChanged itself and is reloaded (SettingsStylePage::getFontStyleGlobal,
    // settingsstylepage.h) on updateDisplay.
    using StylePageFactory = std::function<QWidget *(KXSetting *window)>;
    static void setStylePageFactory(StylePageFactory factory);

    // The main window, set right after construction (null until then).
    void setMainWindow(QWidget *window);
    QWidget *mainWindow() const;

    // ---- The current device ----
    QPointer<DeviceController> currentDevice() const;
    QString currentModelKey() const;
    QString currentSerialNumber() const;
    bool isCurrentDeviceConnected() const;
    bool hasMultipleRememberedDevices() const;
    // What updateDisplay was last given.
    QString displayedModel() const;
    QString displayedSerialNumber() const;
    // Closes the software update window (its release-notes view goes); the window stays.
    void closeUpdateWindow();
    static QString langNameToPathName(const QString &name);

    // ---- Controls other parts read or set ----
    QComboBox *osComboBox() const;
    // The keyboard operating-system choice stored for the combo box to start from (0 Windows,
    // 1 Mac, the default); the box stores every change.
    static int storedOsComboIndex();
    QComboBox *languageComboBox() const;
    QCheckBox *touchSlideCheckBox() const;
    QCheckBox *touchClickCheckBox() const;
    // Plug-in debugging (Plug-ins page): opens the embedded browser's remote-debugging port
    // at the next start; off by default, since any local program could drive the pages then.
    QCheckBox *pluginDebuggingCheckBox() const;
    QCheckBox *obsPluginCheckBox() const;
    QWidget *fontStyleGlobalWidget() const;
    QWidget *keycapSkinWidget() const;
    QWidget *deviceAddressWidget() const;
    KXProfileEditor *profileEditor() const;
    KXProfileConfigurator *profileConfigurator() const;
    // The screenshot options the icon preview's menu edits and the screenshot tool is
    // started with; the window keeps their states while it lives.
    QCheckBox *proportionalScalingCheckBox() const;
    QCheckBox *roundedCornersCheckBox() const;
    QCheckBox *circularScreenshotCheckBox() const;

    // The frame of every page: its content column centred within the pages' margins; and the
    // plain background of the pages that do without a style of their own.
    static void setPageFrame(QWidget *page, QVBoxLayout *content);
    static QString plainPageStyle();

    // The tab buttons and pages in bar order: General, Screenshot, Device, Scene, Plugins,
    // DeviceAddress, KeyCap Skin, Style.
    QList<QToolButton *> tabButtons() const;
    QList<QWidget *> pages() const;
    int languageIndex() const;

    // ---- What the window was last told (the scene editor and the bar's requests) ----
    ProfileInformation editedProfile() const;
    bool editedProfileRemoved() const;
    bool isEditProfileWidgetOpen() const;
    ProfileInformation sharedProfile() const;
    ProfileInformation renamedProfile() const;
    int languageComboRefreshes() const;
    // The device whose brightness row shows ("model;serial").
    QString brightnessDisplayDevice() const;
    // The firmware checks made (those the rule let through), one "model;version;vid;pid" line each.
    QStringList firmwareChecks() const;
    // The firmware version the firmware row last showed (without an edition prefix).
    QString firmwareVersion() const;
    int osChoice() const;

    // The update windows the window owns (top-level, without parent) and the upgrader start.
    Updater *updater() const;
    UpdaterFirmware *updaterFirmware() const;
    kxUpdateCheckVersion *updateCheckVersion() const;

    // Drops of plug-in archives and folders on the Plug-ins page: off after construction.
    void setPluginDropImportEnabled(bool enabled);
    bool isPluginDropImportEnabled() const;

    // ---- Device handlers that are plain methods ----
    static qint64 getScreenOffTime(int index);
    int getDefaultScreenOffTimeIndex() const;
    // The screen-off entries: index 7 follows the system; an 8th, present only while the
    // stored time is none of the listed ones, shows that time.
    static constexpr int kFollowSystemIndex = 7;
    static constexpr int kStoredTimeIndex = 8;
    int getRotateIndex() const;
    static int getRotateAngle(int index);
    void calibrateFunction(DeviceController *device);
    void updateForgetDeviceButtonVisibility() {}
    void OpenUserGuiDance() {}
    void ResetCurrentDev();
    // Whether the upgrade tool may take a device of the model running this firmware.
    static bool GetDevUpdateToolCanUpdate_Version(const QString &modelKey, const QString &firmwareVersion);
    void MandatoryFirmwareUpgrade(const QString &modelKey, const QString &firmwareVersion);
    void updateAutomaticallyDetectState();
    static bool isCompleteHotkey(const QString &text) { return !text.isEmpty(); }

    // ---- Start at login: an XDG autostart entry ("<name>.desktop" in the autostart folder) ----
    static QString autostartFilePath(const QString &applicationName);
    // The program the entry starts: this executable unless set (tests; empty: this one).
    static void setAutostartProgram(const QString &path);
    static QString autostartProgram();
    static void setAppAutoLaunch(const QString &applicationName);
    static void setAppAutoMinimize(const QString &applicationName);
    static bool isAppAutoLaunchSet(const QString &applicationName);
    static bool removeAppAutoLaunch(const QString &applicationName);
    // Whether the entry starts this program, and whether it starts it hidden.
    static bool autostartStartsThisProgram(const QString &applicationName, bool *hidden = nullptr);

    // ---- Boot logos ----
    // The second stage of the Mollun keyboard's logo: the shipped still picture, after an
    // animated logo; the upload dialog starts it when that upload has finished.
    void changedLogoMollun();
    QPushButton *bootLogoButton() const;
    // The file dialog of the upload (tests answer it; unset: the standard open-file dialog).
    using FileChooser =
        std::function<QString(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)>;
    static void setFileChooser(FileChooser chooser);
    // The picture encoders (tests replace single routines; the rest stay the standard ones).
    static void setBootLogoEncoder(const BootLogoEncoder &encoder);
    static void resetBootLogoEncoder();
    // The shipped picture of the second stage (a resource unless set), and its working copy in
    // the application's own cache folder.
    static QString mollunLogoSource();
    static void setMollunLogoSource(const QString &path);
    static QString mollunLogoFolder();
    static QString mollunLogoCopy();

    // ---- Scene folders and files ----
    static QStringList CheckManifestFilesAndDelete(const QString &folder, const QString &modelKey,
                                                   const QString &serialNumber);
    static QStringList readDefaultCurDevProfileFiles(const QString &folder);
    static void deleteAllFilesInDirectory(const QString &folder);
    static bool CutFileToDirectory(const QString &file, const QString &folder);
    static void traverseDirectoryAndCutFile(const QDir &folder);

public slots:
    void setCurrentDevice(DeviceController *device);
    void setHasMultipleRememberedDevices(bool multiple);
    void updateDisplay(const QString &modelKey, const QString &serialNumber);
    // device: the connected device itself, whose writes an upgrade it leads to holds.
    void checkForUpdaterFirmwaresInBackground(const QString &modelKey, const QString &firmwareVersion, int vendorId,
                                              int productId, DeviceController *device = nullptr);
    void checkForUpdatesInBackground();
    void checkForUpdatesInBackground2(int mode);
    void onUpdateLanguageCombox();
    // The value rows: each loads the device's stored value when the refresh is for the
    // selected device; some send it to the device again so the two agree.
    void updateDeviceBrightDisplay(QString modelKey, QString serialNumber);
    // The same row after the device took a new brightness (a key or a knob changed it): shown
    // and stored, and not sent to the device a second time.
    void showReportedBrightness(const QString &modelKey, const QString &serialNumber);
    void updateDeviceBrightnessDisplay(int deviceBrightness);
    void updateDeviceLightBrightDisplay(QString modelKey, QString serialNumber);
    void updataDeviceRotaSensitivity(QString modelKey, QString serialNumber);
    void updataDeviceActionRingPoint(QString modelKey, QString serialNumber);
    void updateSerialNumberDisplay(const QString &text);
    void updateFirmwareVersionDisplay(const QString &firmwareVersion);
    void onScreenOffTimeChanged(qint64 ms);

    // The scene editor page.
    void initEditProfileWidget(const QString &modelKey, const QString &serialNumber);
    void updateProfileEditWidgetDisplay(const ProfileInformation &profile, bool removed);
    void renameProfile(const ProfileInformation &profile);
    void openEditProfileWidget();
    void shareProfile(const ProfileInformation &profile);

    // The controls' slots.
    void setDeviceRotaSensitivity(int value, int RotaIndex);
    void onVarnokProOsComboChanged(int index);
    void saveCurrentDeviceDisplayName();
    void resetCurrentDeviceDisplayName();
    void forgetCurrentDevice();
    void onToolButtonClicked();
    void checkForUpdates();
    void updateFirmware();
    void onRotateAngleChanged(int angleIndex);
    // The user's choice in the language list: a language whose table is missing is refused
    // with a notice (the program would go on showing the English texts), any other is stored
    // and the program restarts in it.
    void switchLanguage(int index);
    void bootUpItemClicked(QTreeWidgetItem *item, int column);
    void clickLargeIconCheckBox(bool checked);
    // The OBS Studio plug-in on or off for the selected model (the store cache's entry); the
    // action list follows through sigUpdateActionList.
    void clickEnableOBSPluginCheckBox(bool enable);
    // Imports one plug-in archive (".doVideva.zip") or plug-in folder (".doVideva",
    // ".polvekPlugin", a trailing "/" allowed); an installed plug-in of that name is replaced
    // only when the user agrees. Once installed it is recorded for the selected model in the
    // download cache and loaded (sigLoadPlugin); a failure is shown and changes nothing.
    void importPlugin(const QString &path);
    // Makes the on-screen virtual device selectable in the scene bar's device picker.
    void addVirtualDevice();
    void openCacheFolder();
    void resetApplicationData();
    // The boot-logo button: asks for a picture or GIF and uploads it as the device's logo.
    void changedLogo();

signals:
    void sigUpdateHotKeyLabel(const QString &text, const QKeySequence &sequence);
    void sigDeviceDisplayNameChanged(const QString &modelKey, const QString &serialNumber);
    void sigForgetDeviceRequested(const QString &modelKey, const QString &serialNumber);
    void sigDeviceRotaSensitivity(int value, int knob);
    void sigActionRingShowPos(QPoint point);
    void sigRestartApplication();
    void sigResetApplicationData();
    void sigStartInstallNewVersion();
    void sigShowDebuggerWindow();
    void sigPrintLog(const QString &text);
    void sigProfileItemPositionChanged(int from, int to);
    void sigCreateProfile();
    void sigProfileAppIdentifierChanged(const ProfileInformation &profile);
    void sigRenameProfile(const ProfileInformation &profile);
    void sigRemoveProfile(const ProfileInformation &profile, bool confirmed);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileName, QString serialNumber);
    void sigShowUploadProgressDialog(const QString &modelKey, const QString &serialNumber);
    void sigSetIsMollunUpLoad(bool followUp);
    void sigThemeCardsVisibilityChanged(bool visible);
    void sigCloseUploadProgressDialog();
    void sigUpdateActionList(const QString &kxPluginName, const QString &kxPluginPath, bool enabled);
    void sigUpdateDeviceBrightnessDisplay();
    void sigDisplayAngleChanged(DeviceController *device);
    void sigFontStyleGlobalChanged();
    void sigLoadPlugin(const QString &name, const QString &pluginsFolder);
    void sigOSComboxIndexChanged(int index, bool fromUser);
    void sigAddKeycapSkin(const QString &first, const QString &second);
    void sigComboxIdxChanged(int index, const QString &modelKey, const QString &serialNumber);
    void sigUpdateKeycapSkinWidget();
    // The on-screen virtual device (rowsChanged: the row count, else the columns) and its
    // hot key; the virtual device's view connects them.
    void sigChangedVirtualTrevixRCLayout(bool rowsChanged, int value);
    void sigChangedVirtualTrevixLabelSize(int size);
    void sigChangedVirtualTrevixLabelTransparency(int percent);
    void sigChangedVirtualTrevixLabelBackgroundColor(const QColor &colour);
    void sigChangedVirtualTrevixLabelBorderColor(const QColor &colour);
    void sigNullLabelisHide(bool hide);
    void sigVirtualDeviceIsMove(bool movable);
    void sigHotKeyToVirtualTrevix();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onLightStripColourChanged(int segment, const QColor &colour);

private:
    // The key-brightness row of updateDeviceBrightDisplay; sendAgain: the slider's handler runs
    // on the value set (and sends it to the device).
    void refreshBrightnessRow(const QString &modelKey, const QString &serialNumber, bool sendAgain);

    // Shared set-ups of the pages (the virtual device's row, a class of its own, shares them).
    friend class VirtualDeviceRow;
    void setupComboBox(QComboBox *box, const QStringList &items, int maxVisibleItems = 10);
    void setupSlider(QSlider *slider);
    static void setupCheckBoxLook(QCheckBox *box);
    static QHBoxLayout *makeRow(QLabel *label, QWidget *control);
    QString pageStyle() const;

    // The pages, built in this order by buildNextPart(), and the window's layout of them.
    void assemblePages();
    void buildTabBar();
    void buildGeneralPage();
    enum class DevicePageHalf { First, Second };
    void buildDevicePage(DevicePageHalf half);
    void buildScenePage();
    // Builds the Scene page's list and editor on first need; true when built by this call.
    bool ensureScenePage() const;
    void buildDeviceAddressPage();
    void buildStylePage();
    void fillLanguageComboBox();
    void storeLanguageAndRestart(int index);
    // Puts the language list back on the language in use, telling nobody.
    void showLanguageInUse();
    void connectDeviceHandlers();
    void refreshDeviceNameRow();
    bool refreshIsForSelectedDevice(const QString &modelKey, const QString &serialNumber) const;
    bool isCurrentDeviceOpen() const;
    void leaveTabForGeneral(QToolButton *tab);

    // The Device page's handlers.
    void onScreenOffIndexChanged(int index);
    // The shown device's stored screen-off time, and the entry showing it, set without storing.
    qint64 storedScreenOffTime() const;
    void showStoredScreenOffTime();
    void onBrightnessChanged(int value);
    void onLightBrightnessChanged(int value);
    void onLightControlChanged(int mode);
    void onVibrationToggled(bool on);
    void onKeySensitivityChanged(int index);
    void onCalibrateClicked();
    void onDeviceRotateChanged(int index);
    void onFixedPositionClicked(bool checked);
    void onCurrentDeviceDestroyed(QObject *device);

    // Boot logos (kxsetting_bootlogo.cpp).
    static void installLogoFollowUp();
    void refreshBootLogoButton(const QString &modelKey);
    void applyBootLogoFirmwareGate(const QString &modelKey);
    void uploadStillLogo(DeviceController *device, const QString &path, const QSize &pictureSize, const QString &model,
                         const QString &serial);
    void uploadAnimatedLogo(DeviceController *device, const QString &path, const QSize &pictureSize, const QSize &target,
                            const QString &model, const QString &serial);

    std::unique_ptr<KXSettingPrivate> d;
};
