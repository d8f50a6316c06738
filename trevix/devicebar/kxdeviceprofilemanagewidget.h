#pragma once

#include "model/profiledata.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class KXBaseSelectButton;
class KXRadioButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The scene bar of the left column: the scenes of the device on display as a column of radio
// buttons, a strip to create, remove and edit scenes, and the device area with the device
// picker, the save-to-device button and the model picture. The scene store owns the scenes;
// the bar shows them, remembers which button stands for which scene and reports the user's
// choices. Its members are split by concern over the kxdeviceprofilemanagewidget*.cpp files:
// construction and styles; rebuild and order; operations and switching; the context menu;
// the device picker; the cloud ids of the keyboard families.
class KXDeviceProfileManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXDeviceProfileManageWidget(QWidget *parent = nullptr);
    ~KXDeviceProfileManageWidget() override;

    void setCallbackFunc(std::function<bool()> callback);

    // Rebuild and order.
    QList<ProfileInformation> getProfileInformationList() const;
    KXRadioButton *GetNextAvailableKXRadioButton(int position);
    KXRadioButton *GetPreviousAvailableKXRadioButton(int position);
    // The registered scene buttons in layout order, and the scene a button stands for.
    QList<KXRadioButton *> sceneButtons() const;
    // The column's layout of headers and scene buttons: a keyboard's connect finds its last
    // clicked button's place in it.
    const QVBoxLayout *sceneButtonLayout() const { return profileLayout; }
    ProfileInformation profileOf(KXRadioButton *button) const { return profileButtonMap.value(button); }

    // Device picker.
    bool hasMultipleDevices() const;
    KXBaseSelectButton *devicePicker() const { return deviceSelectButton; }
    // The picker's device names, and the one selected.
    QStringList deviceLabels() const;
    QString currentDisplayDevice() const;
    void updateEquipmentModelImage(const QString &modelKey);
    QLabel *equipmentModelPicture() const { return equipmentModelLabel; }
    QPushButton *saveButton() const { return saveSettingsButton; }

    // Cloud ids of the keyboard families.
    void getDeviceInfo(const QString &modelKey);
    static const QHash<int, QString> &getOriginTypeNameTable();
    QMap<QString, QString> cloudDeviceIds() const { return cloudDeviceInfoMap; }
    // The scene web page of a section header button (its default ids until the cloud answered);
    // false when no https portal address is set.
    bool openSceneWebPage(const QString &modelKey, const QString &defaultIds);
    // The portal base of the scene web page: the setting "Account/PortalUrl", https only.
    static QString portalUrl();
    bool cloudRequestPending(const QString &modelKey) const { return m_cloudRequestsInFlight.contains(modelKey); }

    // Rename dialog seam: tests answer it instead of a modal dialog. Returns false when cancelled.
    using TextAsker = std::function<bool(QWidget *parent, const QString &title, const QString &label, QString &text)>;
    void setTextAsker(TextAsker asker) { m_askText = std::move(asker); }
    // Context menu seam: receives the built menu and returns the chosen action (null: none).
    using MenuRunner = std::function<QAction *(class QMenu *menu, const QPoint &globalPosition)>;
    void setMenuRunner(MenuRunner runner) { m_runMenu = std::move(runner); }

    QWidget *sceneContainer() const { return profileContainerWidget; }
    QWidget *toolStrip() const { return profileEditToolWidget; }
    QWidget *deviceArea() const { return deviceManageWidget; }
    QScrollArea *sceneScrollArea() const { return profileScrollArea; }
    QPushButton *keyboardHeader() const;
    QPushButton *scenesHeader() const;
    QPushButton *sceneWebLink() const;

public slots:
    void updateDeviceStyle(const QString &modelKey);
    void initProfileWidgetDisplay(const QString &modelKey);
    void onAdjustProfileDisplaySequence(int from, int to);
    KXRadioButton *getCurrentClickedButton() const;
    KXRadioButton *getPreClickedButton() const;

    void onAddProfile(const ProfileInformation &profileInformation, bool selectNewProfile = true);
    void onProfileAppIdentifierChanged(const ProfileInformation &newProfileInformation);
    void onRenameProfile(const ProfileInformation &newProfileInformation);
    void onDeleteProfile(const ProfileInformation &profileInformation);
    // Scene switches run on the GUI thread only: the requests of key workers arrive queued.
    void onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, QString serialNumber);
    void onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, qint32 page, QString serialNumber);
    void onSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToNextProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToDefaultTheme() {}

    void showProfileContextMenu(KXRadioButton *button, const QPoint &position);
    void renameProfileFromContextMenu(KXRadioButton *button);

    void setCurrentDisplayDevice(const QString &deviceName, const QString &serialNumber);
    void updateDisplayDeviceList(const QString &deviceName, const QString &serialNumber);
    void refreshDeviceDisplayName(const QString &modelKey, const QString &serialNumber);
    void changeDisplayDevice(const QString &oldDeviceName, const QString &oldSerialNumber,
                             const QString &newDeviceName, const QString &newSerialNumber);
    void forgetDevice(const QString &modelKey, const QString &serialNumber);

    void onClickRemoveProfile();

signals:
    void sigSelectProfile(const ProfileInformation &profile);
    void sigSelectProfileAndUpdatePage(const ProfileInformation &profile, int page);
    void sigCreateProfile();
    void sigRemoveProfile(const ProfileInformation &profile);
    void sigOpenEditProfileWidget();
    void sigRenameProfile(const ProfileInformation &profile);
    void sigShareProfile(const ProfileInformation &profile);
    void sigUsbDeviceChanged(const QString &device, const QString &currentDeviceSerialNumber);
    void sigHasMultipleDevicesChanged(bool hasMultipleDevices);
    void sigSaveSettings();
    void sigUpdateLanguageCombox();
    void sigShowTransferMode(bool shown);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void onClickProfileItem(KXRadioButton *button);
    void onDeviceChanged(int index);

private:
    // One scene on (step 1) or back (step -1), on the shown device or another one.
    void stepProfile(const QString &deviceUUID, const QString &serialNumber, int step);
    void buildToolStrip();
    void buildDeviceArea();
    void fillDevicePicker();
    KXRadioButton *makeSceneButton(const QString &deviceKey, const ProfileInformation &scene, bool withMenu);
    // The scene column's style sheet for the device's family, set once per build of the column.
    void applySceneColumnStyle(const QString &deviceKey);
    void connectSceneButton(KXRadioButton *button, bool withMenu);
    void connectSceneClick(KXRadioButton *button);
    QPushButton *makeHeader(const QString &text, const QString &icon);
    QPushButton *makeSceneWebButton(const QString &deviceKey, const QString &defaultIds);
    void addVarnokKeyboardScene(KXRadioButton *button, ProfileInformation &scene, const QString &deviceKey,
                                QStringList &order);
    void addTolvaneThemeScene(KXRadioButton *button, const ProfileInformation &scene, QStringList &order);
    void renameToSecondKeyboard(KXRadioButton *button, ProfileInformation &scene, const QString &deviceKey);
    void storeDisplayOrder(const QString &deviceKey);
    ProfileInformation recordAt(int position) const;
    // The position of the shown scene whose folder begins with the id; -1 when none does.
    int shownSceneMatching(const QString &sceneId) const;
    KXRadioButton *detachedPlaceholder();
    void selectButton(KXRadioButton *button);
    void discardSceneColumn();
    int entryOfDevice(const QString &modelKey, const QString &serialNumber, bool last) const;

    std::function<bool()> callbackFunc;
    QWidget *profileContainerWidget = nullptr;
    QScrollArea *profileScrollArea = nullptr;
    QVBoxLayout *profileLayout = nullptr;
    QWidget *profileEditToolWidget = nullptr;
    QWidget *deviceManageWidget = nullptr;
    QLabel *deviceTipsLabel = nullptr;
    KXBaseSelectButton *deviceSelectButton = nullptr;
    QPushButton *saveSettingsButton = nullptr;
    QLabel *equipmentModelLabel = nullptr;
    QHash<KXRadioButton *, ProfileInformation> profileButtonMap;
    QPointer<KXRadioButton> currentClickedButton;
    QPointer<KXRadioButton> preClickedButton;
    bool hasKeyboardScene = false;
    QPointer<QPushButton> keyboardHeaderButton;
    QPointer<QPushButton> scenesHeaderButton;
    QPointer<QPushButton> sceneWebButton;
    QHash<QString, KXRadioButton *> themeButtonMap;
    QHash<QString, ProfileInformation> themeProfileMap;
    QMap<QString, QString> cloudDeviceInfoMap;

    // One list request per model key at a time.
    QSet<QString> m_cloudRequestsInFlight;
    // The one button handed out when no scene button exists, never placed in the layout.
    QPointer<KXRadioButton> m_placeholder;
    // The scene button selected before the Varnok keyboard scene was chosen through its header.
    QPointer<KXRadioButton> m_lastSceneButton;
    TextAsker m_askText;
    MenuRunner m_runMenu;
    // Watches the ordinary scene buttons for the double click that renames a scene.
    QObject *m_renameOnDoubleClick = nullptr;
};
