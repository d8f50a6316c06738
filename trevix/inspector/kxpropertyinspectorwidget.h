#pragma once

#include "inputwidgets/inspectedkeysource.h"
#include "inspector/inspectordispatch.h"

#include <QColor>
#include <QJsonObject>
#include <QPair>
#include <QWidget>

#include <functional>
#include <memory>

struct ActionPaneDialogs;
struct ActionPaneWidgets;
struct ProfileInformation;
class KXDropTextEdit;
class QImage;
class KXPropertyInspectorWidgetPrivate;

class KXMultiActionDelaysConfigWidget;
class KXActionCanvasLabel;
class KXActionPropertyInspectorLabel;
class KXDeviceProfileManageWidget;
class KXLightKnoLabel;
class KXObsPaneHost;
class KXTextEdit;
class KXYouTubePaneHost;
class HotkeySelectButton;
class ListenHotKeyInputButton;
class FontStyleWidget;
class QButtonGroup;
class QCheckBox;
class CustomSelectButton;
class KXBaseSelectButton;
class KXPageGotoActionSelectButton;
class KXShowPageNumCheckBox;

class QSpinBox;
class AudioOutputDevice;
class QTimer;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;
class QtCefViewWidget;

// The property inspector on the right of the main window: the header of the selected
// key's action and one settings pane for it (a built-in pane, or the plug-in's own page),
// or one of four tip panes when nothing editable is selected.
//
// The class is split by concern: construction, style and header (this file's .cpp), pane
// selection (_selection), the settings write path (_writepath), the plug-in page (_page),
// the title row (_title), the network, touch-bar and streaming panes (_network, _touchbar,
// _streaming) and what the main window's carousel opener shows (_keys). Every action pane
// keeps an empty place in the pane column until it is first shown or asked for
// (ensureBuilt); the body with that column is made when anything but the tips is first
// shown or asked for (ensureBody). The panel's state is
// KXPropertyInspectorWidgetPrivate (kxpropertyinspectorwidget_p.h), behind the pointer d.
class KXPropertyInspectorWidget : public QWidget, public InspectedKeySource
{
    Q_OBJECT

public:
    explicit KXPropertyInspectorWidget(QWidget *parent = nullptr);
    ~KXPropertyInspectorWidget() override;

    void setKXDeviceProfileManageWidget(KXDeviceProfileManageWidget *bar);
    KXDeviceProfileManageWidget *sceneBar() const;
    // The icon preview; its key is the key the panel shows (null when none).
    KXActionPropertyInspectorLabel *getActionPropertyInspectorLabel() const;
    // The same key for the pickers of the panes, which sit below the panel (InspectedKeySource).
    KXActionCanvasLabel *shownActionCanvasLabel() const override;

    // ---- What the panel shows (tests, the device view's seams)
    // "boardAnimation", "greyActionTips", "selectActionTips", "addActionTips" or "actionProperties".
    QString shownPane() const;
    int tipsShown() const;
    // The pane column's widget of a pane (null for panes without one).
    QWidget *paneWidget(InspectorDispatch::Pane pane) const;
    QList<InspectorDispatch::Pane> visiblePanes() const;
    QLabel *categoryLabel() const;
    QLabel *actionNameLabel() const;
    QPushButton *tutorialButton() const;
    QPushButton *cardSettingsButton() const;
    QPushButton *deleteButton() const;
    QRadioButton *stateRadio(int state) const;
    QWidget *stateRadioPair() const;
    QWidget *missingPluginWidget() const;
    QPushButton *viewNowButton() const;
    QLabel *actionTipLabel() const;
    QString tutorialUrl() const;
    QString missingPluginActionId() const;
    QTextEdit *titleEdit() const;
    QPushButton *titleStyleButton() const;
    // The title style popup of the shown key (hidden until the title style button opens it),
    // made on first use.
    FontStyleWidget *titleStylePopup() const;
    QLineEdit *networkIPEdit() const;
    QLineEdit *networkPortEdit() const;
    KXTextEdit *networkPacketEdit() const;
    QLabel *networkCounter() const;
    QLabel *touchbarShortcutLabel() const;
    QLabel *touchbarNoteLabel() const;
    KXObsPaneHost *obsPane() const;
    KXYouTubePaneHost *youTubePane() const;
    QtCefViewWidget *pluginPage() const;

    // ---- Hotkey panes: the rows of the hotkey pane (turns and press) and of the hotkey switch.
    enum HotkeyRow { CounterClockwiseRow, ClockwiseRow, PressRow, SwitchRow1, SwitchRow2, HotkeyRowCount };
    ListenHotKeyInputButton *hotkeyCaptureButton(int row) const;
    HotkeySelectButton *hotkeyMenuButton(int row) const;
    QRadioButton *hotkeyTriggerButton(int mode) const;
    QSpinBox *executionTimesSpinBox() const;

    // ---- Multi-action and delay step panes
    CustomSelectButton *loopSelect() const;
    QWidget *loopBlock() const;
    QWidget *cycleRows() const;
    QLineEdit *cycleNumberEdit() const;
    QLineEdit *cycleDelayEdit() const;
    QRadioButton *cycleModeButton(int mode) const;
    QLabel *currentStepLabel() const;
    QWidget *summaryBlock() const;
    QLabel *actionCountLabel() const;
    QPushButton *dirButton() const;
    QLineEdit *delayEdit() const;

    // ---- Scene pane
    // The connected devices (model key, serial number) the device chooser offers; the main
    // window sets it.
    using ConnectedDevices = std::function<QList<QPair<QString, QString>>()>;
    void setConnectedDevicesSource(ConnectedDevices source);
    KXBaseSelectButton *sceneDeviceChooser() const;
    KXBaseSelectButton *sceneChooser() const;
    KXBaseSelectButton *scenePageChooser() const;
    QWidget *scenePageRow() const;
    QLabel *sceneKnobText() const;

    // ---- Folder, ring, page, brightness and microphone panes
    QLabel *folderCountLabel() const;
    KXPageGotoActionSelectButton *pageGotoButton() const;
    KXShowPageNumCheckBox *showPageNumBox() const;
    KXBaseSelectButton *brightnessChooser() const;
    QWidget *microphoneRotateRow() const;
    // The row whose capture runs (-1 while none does).
    int activeHotkeyCaptureRow() const;

    // ---- Multi-action editor
    bool isMultiActionEditorOpen() const;
    bool isMultiActionDelaysConfigShown() const;
    KXMultiActionDelaysConfigWidget *multiActionDelaysPanel() const;
    int multiActionCurrentItem() const;
    QString multiActionCurrentAction() const;
    // The carousel's switch interval ("StepTime"), shown only while a carousel is edited.
    QLabel *intervalLabel() const;
    QLineEdit *intervalLineEdit() const;
    // Delays the carousel's restart after a step time change (1000 ms; tests fire it).
    QTimer *stepTimeDebounceTimer() const;
    // Waits for the typed website address to be complete before its icon is fetched
    // (800 ms after the last keystroke, or at once on Return); tests fire it.
    QTimer *webIconDebounceTimer() const;
    // The carousel interval a stored "StepTime" means: below 1 or missing, 1500.
    static int storedStepTime(const QJsonObject &settings);

    // ---- Plug-in page registration (the plug-in server's sender check asks these)
    // The id the shown page registered under, and the context of the action it edits;
    // both empty while no page is shown.
    QString shownInspectorRegistrationId() const;
    QString shownInspectorContext() const;
    // The body: header, title row and the pane column with the panes' places. The first
    // window shows only the tips, so it is made when first needed (anything else shown or
    // asked for) or when the window calls this after its first show.
    void ensureBody() const;

    // The one panel of the program (null before it is made and after it is gone).
    static KXPropertyInspectorWidget *instance();

    // The settings write path every pane uses: one value of the shown target's Settings.
    void writeSetting(const QString &key, const QJsonValue &value);

    // ---- Open, application list, close, text, password, mouse, sound, website, card and
    // knob light panes (kxpropertyinspectorwidget_<pane>.cpp)
    const ActionPaneWidgets &actionPanes() const;
    // The dialogs those panes open; tests replace them.
    ActionPaneDialogs &actionPaneDialogs();
    // The knob light the light pane was last opened for (null when gone).
    KXLightKnoLabel *shownKnobLight() const;
    QColor knobLightColor() const;

public slots:
    void showSelectActionTipsWidget();
    void showAddActionTipsWidget();
    void hideAllForBoardLabel();
    void showActionPropertyInspectorWidget(KXActionCanvasLabel *key);
    void showMultiActionItemConfigWidget(int index, const QString &actionUUID);
    void initAllActionsConfigWidgetDisplay();
    void showPluginUnavailableWidget(const QString &message, const QString &actionUUID, bool viewNow);
    void updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *key);
    void updateDeviceStyle(const QString &modelKey);
    void setTutoralUrl(KXActionCanvasLabel *key);
    void releasePropertyInspectorWebView();
    void deleteCurrentAction();
    void closePluginInstallerWindows() {}
    void loadPropertyInspectorHtml(const QString &url);

    // Hotkey capture over the global hook and the hotkey menus.
    void getKeyDownValue(unsigned int value);
    void getKeyUpValue(unsigned int value);
    void getHotKey(const QString &name);
    void getHotKeyList(const QList<QString> &names);
    void enableHook();
    void disableHook();
    void listenForKeyInput();
    void listenForHotKeyFocusOut();
    void onHideHotkeySwitchActionDelaysConfigWidget();
    void onStepTimeTextChanged(const QString &text);
    void onStepTimeDebounceElapsed();

    // Multi-action editor (its panes come with the multi-action panes).
    void onShowMultiActionConfigWidget();
    void onHideMultiActionConfigWidget();
    // The delays panel of the selected sub-action: filled from its "MultiActionDelays" and
    // shown, hidden, and what it reports stored when it differs.
    void onShowMultiActionDelaysConfigWidget();
    void onHideMultiActionDelaysConfigWidget();
    void onMultiActionDelaysChanged(int delay1, int delay2);
    void onMultiActionCurrentItemChanged(int index, const QString &actionUUID);
    void showMultiActionConfigWidget();
    void onMultiActionsDelayValueChanged(const QString &text);
    void showDirWidget();
    void onSwitchDeviceItemChanged(int index);
    void onSwitchProfileItemChanged(int index);
    void onPageIndexChanged(int index);
    void onDeviceBrightnessActionChanged(int index);
    void multimediaActionChanged(int index);

    void showLightSettingWidget(KXLightKnoLabel *swatch);
    void showTouchbarSettingWidget(KXActionCanvasLabel *key);

    // Open, application list and close panes
    void filePathChanged();
    void selectDir();
    void selectFile();
    void selectFileExe();
    void openArgumentsLineEditContentChanged(const QString &text);
    // Text and password panes
    void textEditContentChanged();
    void textCheckStateChanged(int state);
    void useCopyAndPasteStateChanged(int state);
    void passwordLineEditContentChanged(const QString &text);
    // Mouse pane and its relay of the global mouse hook
    void mouseEventEventChanged(int index);
    void mouseButtonClicked(int id);
    void mouseEventButtonChanged(int index);
    void mouseEventCoordinateChanged(int x, int y);
    void mouseEventDestCoordinateChanged(int x, int y);
    void amountOfWheelMovementChanged(int amount);
    void getCurrentMouseCoordinate(int x, int y);
    void getMousePressValue(unsigned int value);
    // Sound pane
    void selectAudioFile();
    void audioPlayTypeChanged(int index);
    void audioFadeTypeChanged(int index);
    void audioFadeDurationChanged(int seconds);
    void volumeChanged(int value);
    void audioOutputDeviceChanged(const AudioOutputDevice &device);
    // Website pane
    void webUrlChanged(const QString &text);
    void updateWebsiteBrowserChoices(const QString &browserPath);
    void webCheckStateChanged(int state);

    // Title row
    void titleChanged();
    void showTitleStyleDialog();
    void changeTitleStyle(Qt::CheckState show, int alignment, const QString &family, int size, bool bold, bool italic,
                          bool underline, const QColor &color);
    void restoreDefaultTitleStyle();

    // Streaming panes
    void sendYouTubeChatMessage(const QString &message);
    void getYouTubeViewersCounts();

signals:
    void sigDeleteMultiActionItemData();
    void sigMultiActionItemTitleChanged(const QString &title, int index);
    // Relayed from the OBS pane: a key's settings or state changed (by the key's context).
    void sigSetSettings(const QString &context, const QJsonObject &settings);
    void sigSetState(const QString &context, int state);
    void sigShowAlert(const QString &context);
    void sigPrintLog(const QString &text);
    void sigKeyDownForPrivatePluginAction(const QString &uuid, const QJsonObject &settings, bool isInMultiAction);
    void sigKeyUpForPrivatePluginAction(const QString &uuid, const QJsonObject &settings, bool isInMultiAction);
    void sigWillAppearForPrivatePluginAction(const QString &uuid, const QString &context, const QJsonObject &settings);
    void sigWillDisappearForPrivatePluginAction(const QString &uuid, const QString &context);
    void viewersCountsChanged(const QString &text);
    // Relayed from the icon preview: the icon library asked for, a screenshot taken.
    void sigShowTrevixIconLibrary();
    void sigScreenshotCompleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The action panes are built the first time they are shown or asked for, so the start
    // builds and lays out only the panel's frame and the pane places. One group per builder.
    enum class PaneGroup {
        Hotkeys,
        MultiAction,
        Scene,
        Navigation,
        Open,
        Text,
        Mouse,
        Sound,
        Website,
        KnobLight,
        Card,
        TouchbarShortcut,
        Network,
    };
    void ensureBuilt(PaneGroup group) const;
    void createBody();
    void layoutBody();
    // Builds the group a dispatch pane belongs to (nothing for panes the panel starts with).
    void ensurePaneBuilt(InspectorDispatch::Pane pane) const;
    // Every group whose controls ActionPaneWidgets holds.
    void ensureActionPanesBuilt() const;
    void leaveShownKey();
    // Construction, by concern.
    void createTips();
    void createHeader();
    void createMissingPluginPane();
    void createPaneColumn();
    QWidget *createPanePlace(InspectorDispatch::Pane pane, const QString &objectName);
    void createTitleRow();
    void createStreamingPanes();
    void createCarouselFields();
    void createHotkeyPanes();
    void createStepTimeDebounce();
    void createMultiActionPanes();
    void createScenePane();
    void createNavigationPanes();
    // Fills the folder, ring, page, brightness and microphone panes and their tips; false
    // for another pane.
    bool fillNavigationPane(InspectorDispatch::Pane pane, KXActionCanvasLabel *key, const QString &actionUUID,
                            bool subAction);
    static int folderKeyCount(KXActionCanvasLabel *key);
    void writeActionIndex(int index);
    void fillScenePane(KXActionCanvasLabel *key, bool subAction);
    void fillSceneList(const QString &modelKey, const QString &serial);
    void fillPageChooser(int pages, int selected);
    QList<ProfileInformation> targetScenes(const QString &modelKey, const QString &serial) const;
    QPair<QString, QString> sceneTargetDevice(KXActionCanvasLabel *key) const;
    void fillMultiActionPane(KXActionCanvasLabel *key, const QString &actionUUID);
    void fillLoopRows(KXActionCanvasLabel *key);
    void fillSummary(KXActionCanvasLabel *key);
    void fillDelayStepPane(KXActionCanvasLabel *key, int index);
    void showLoopRows(bool on);
    void onLoopChosen(int index);
    void onStepChecked(bool checked);
    void fillStepTime(KXActionCanvasLabel *key);
    QWidget *createHotkeyRow(int row, QWidget *parent, bool withRemark);
    void fillHotkeyPane(KXActionCanvasLabel *key, const QString &actionUUID, bool subAction);
    void fillHotkeySwitchPane(KXActionCanvasLabel *key, bool subAction);
    void startCapture(int row);
    void endCapture(int row);
    int hotkeyEntryIndex(int row) const;
    // The entry and capture row a menu button stands for (row -1: no button shows the choice).
    QPair<int, int> menuTarget(QObject *menuButton) const;
    // The edited action's type id: the selected sub-action's, else the key's.
    QString editedActionUUID(KXActionCanvasLabel *key) const;
    void writeHotkeyEntry(KXActionCanvasLabel *key, int entry, const QJsonObject &record);
    void finishMenuChoice(KXActionCanvasLabel *key, const QString &title);
    void writeSettings(const QJsonObject &values);
    void layoutPanel();
    void applyStyleVariant(const QString &resource);

    void onStateRadioClicked(int state);
    void onViewNow();
    void clearShownKeyContext();
    // The header labels for an action type id; the name falls back to the record's Name.
    void fillHeader(const QString &actionUUID, const QString &recordName);
    // The plug-in checks; true when the action's plug-in is removed (the caller stops).
    bool showRemovedPluginStatus(const QString &modelKey, const QString &actionUUID);
    void showPane(const InspectorDispatch::Choice &choice, KXActionCanvasLabel *key, const QString &actionUUID,
                  const QString &pluginRecordUUID, bool subAction);
    void showPluginPagePath(KXActionCanvasLabel *key, const QString &actionUUID);
    void fillTitleRow(const QJsonArray &states, bool enabled);
    void registerPluginPage(const QString &folderPath);
    void refreshPreviewAfterTitleChange(KXActionCanvasLabel *key);
    bool inSubActionMode() const;
    // The open, close, text, password, mouse, sound, website, card and knob light panes.
    void createActionPanes();
    void createOpenPanes();
    void createTextPanes();
    void createMousePane();
    void createSoundPane();
    void createWebsitePane();
    void createCardPane();
    // The card pane's replaceable dialogs, set with the panel (tests replace them before the pane is built).
    void createCardDialogs();
    // Fills the pane of those; false for another pane.
    bool fillActionPane(InspectorDispatch::Pane pane, KXActionCanvasLabel *key);
    void fillOpenPane(KXActionCanvasLabel *key);
    void fillAppListPane(KXActionCanvasLabel *key);
    void fillClosePane(KXActionCanvasLabel *key);
    void fillTextPane(KXActionCanvasLabel *key);
    void fillPasswordPane(KXActionCanvasLabel *key);
    // The password pane's own line: the refusal of a password that cannot be sealed, or the tip.
    void showPasswordRefused(bool refused);
    void fillMousePane(KXActionCanvasLabel *key);
    void fillSoundPane(KXActionCanvasLabel *key);
    void fillWebsitePane(KXActionCanvasLabel *key);
    void fillBrowserChooser();
    // The icon fetch for the address typed last, once the typing is over.
    void fetchWebsiteIcon();
    void selectBrowser(const QString &browserPath);
    // A chosen file, folder or program becomes the key's picture and title.
    void applyOpenTarget(KXActionCanvasLabel *key, const QString &path, bool rememberFolder);
    void applyChosenOpenPath(KXDropTextEdit *field, const QString &path, bool rememberFolder);
    void onOpenPathEntered();
    void showOpenPathMissing(KXActionCanvasLabel *key);
    void onAppChosen(int index);
    void reloadApps();
    void soundPathChanged(KXActionCanvasLabel *key);
    void takeSoundPath(KXActionCanvasLabel *key);
    void onSoundPathEntered();
    void stopTargetSound(KXActionCanvasLabel *key);
    void storeIfChanged(KXActionCanvasLabel *key, const QString &name, const QJsonValue &value);
    void writeKeySettings(KXActionCanvasLabel *key, const QJsonObject &values);
    void fillCardPane(KXActionCanvasLabel *key);
    void afterCardChange(KXActionCanvasLabel *key, bool notify);
    void writeCardSetting(const QString &name, const QJsonValue &value);
    void onCardWidthChanged(int position);
    void onCardColorClicked();
    void onCardBorderColorClicked();
    void onCardFileClicked();
    void onCardScreenshotClicked();
    void placeCardPicture(KXActionCanvasLabel *key, const QImage &picture);

    std::unique_ptr<KXPropertyInspectorWidgetPrivate> d;
};
