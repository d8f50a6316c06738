#pragma once

#include "inspector/actionpanewidgets.h"
#include "inspector/inspectordispatch.h"
#include "model/profiledata.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>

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
class QAudioDevice;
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
// _streaming) and what the main window's carousel opener shows (_keys). The other panes
// keep an empty place in the pane column until they are built.
class KXPropertyInspectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KXPropertyInspectorWidget(QWidget *parent = nullptr);
    ~KXPropertyInspectorWidget() override;

    void setKXDeviceProfileManageWidget(KXDeviceProfileManageWidget *bar) { m_sceneBar = bar; }
    KXDeviceProfileManageWidget *sceneBar() const { return m_sceneBar; }
    // The icon preview; its key is the key the panel shows (null when none).
    KXActionPropertyInspectorLabel *getActionPropertyInspectorLabel() const { return m_iconLabel; }
    KXActionCanvasLabel *shownActionCanvasLabel() const;
    // The same key for the pickers of the panes, which sit below the panel.
    Q_INVOKABLE QObject *inspectedKeyObject() const;

    // ---- What the panel shows (tests, the device view's seams)
    // "boardAnimation", "greyActionTips", "selectActionTips", "addActionTips" or "actionProperties".
    QString shownPane() const;
    int tipsShown() const { return m_tipsShown; }
    QString deviceStyle() const { return m_style; }
    // The pane column's widget of a pane (null for panes without one).
    QWidget *paneWidget(InspectorDispatch::Pane pane) const { return m_panes.value(pane); }
    QList<InspectorDispatch::Pane> visiblePanes() const;
    QLabel *categoryLabel() const { return m_categoryLabel; }
    QLabel *actionNameLabel() const { return m_actionNameLabel; }
    QPushButton *tutorialButton() const { return m_tutorialButton; }
    QPushButton *cardSettingsButton() const { return m_cardSettingsButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QRadioButton *stateRadio(int state) const { return state == 0 ? m_stateRadio0 : m_stateRadio1; }
    QWidget *stateRadioPair() const { return m_stateRadios; }
    QWidget *missingPluginWidget() const { return m_missingPluginWidget; }
    QLabel *missingPluginMessage() const { return m_missingPluginMessage; }
    QPushButton *viewNowButton() const { return m_viewNowButton; }
    QLabel *actionTipLabel() const { return m_actionTipLabel; }
    QString tutorialUrl() const { return m_tutorialUrl; }
    QString missingPluginActionId() const { return m_missingPluginActionId; }
    QTextEdit *titleEdit() const { return m_titleEdit; }
    QPushButton *titleStyleButton() const { return m_titleStyleButton; }
    // The title style popup of the shown key (hidden until the title style button opens it).
    FontStyleWidget *titleStylePopup() const { return m_titleStylePopup; }
    QLineEdit *networkIPEdit() const { return m_networkIP; }
    QLineEdit *networkPortEdit() const { return m_networkPort; }
    KXTextEdit *networkPacketEdit() const { return m_networkPacket; }
    QLabel *networkCounter() const { return m_networkCounter; }
    QLabel *touchbarShortcutLabel() const { return m_touchbarShortcut; }
    QLabel *touchbarNoteLabel() const { return m_touchbarNote; }
    KXObsPaneHost *obsPane() const { return m_obsPane; }
    KXYouTubePaneHost *youTubePane() const { return m_youTubePane; }
    QWidget *pluginPageContainer() const { return m_pageContainer; }
    QtCefViewWidget *pluginPage() const;

    // ---- Hotkey panes: the rows of the hotkey pane (turns and press) and of the hotkey switch.
    enum HotkeyRow { CounterClockwiseRow, ClockwiseRow, PressRow, SwitchRow1, SwitchRow2, HotkeyRowCount };
    ListenHotKeyInputButton *hotkeyCaptureButton(int row) const { return m_hotkeyRows[row].capture; }
    HotkeySelectButton *hotkeyMenuButton(int row) const { return m_hotkeyRows[row].menu; }
    QLineEdit *hotkeyRemarkEdit(int row) const { return m_hotkeyRows[row].remark; }
    QLabel *hotkeyRowLabel(int row) const { return m_hotkeyRows[row].label; }
    QLabel *hotkeyKnobGroupTip() const { return m_hotkeyKnobGroupTip; }
    QWidget *hotkeyTriggerBlock() const { return m_hotkeyTriggerBlock; }
    QButtonGroup *hotkeyTriggerGroup() const { return m_hotkeyTriggerGroup; }
    QRadioButton *hotkeyTriggerButton(int mode) const;
    QLabel *executionTimesLabel() const { return m_executionTimesLabel; }
    QSpinBox *executionTimesSpinBox() const { return m_executionTimesSpinBox; }
    QLabel *accessibilityTipLabel() const { return m_accessibilityTip; }

    // ---- Multi-action and delay step panes
    CustomSelectButton *loopSelect() const { return m_loopSelect; }
    QWidget *loopBlock() const { return m_loopBlock; }
    QWidget *cycleRows() const { return m_cycleRows; }
    QLineEdit *cycleNumberEdit() const { return m_cycleNumberEdit; }
    QLineEdit *cycleDelayEdit() const { return m_cycleDelayEdit; }
    QRadioButton *cycleModeButton(int mode) const { return mode == 0 ? m_cycleMode1 : m_cycleMode2; }
    QLabel *currentStepLabel() const { return m_currentStepLabel; }
    QWidget *summaryBlock() const { return m_summaryBlock; }
    QLabel *actionCountLabel() const { return m_actionCountLabel; }
    QPushButton *dirButton() const { return m_dirButton; }
    QLabel *triggerTipLabel() const { return m_triggerTip; }
    QLabel *knobGroupTipLabel() const { return m_knobGroupTip; }
    QLineEdit *delayEdit() const { return m_delayEdit; }

    // ---- Scene pane
    // The connected devices (model key, serial number) the device chooser offers; the main
    // window sets it.
    using ConnectedDevices = std::function<QList<QPair<QString, QString>>()>;
    void setConnectedDevicesSource(ConnectedDevices source) { m_connectedDevices = std::move(source); }
    KXBaseSelectButton *sceneDeviceChooser() const { return m_sceneDeviceChooser; }
    KXBaseSelectButton *sceneChooser() const { return m_sceneChooser; }
    KXBaseSelectButton *scenePageChooser() const { return m_scenePageChooser; }
    QWidget *scenePageRow() const { return m_scenePageRow; }
    QLabel *sceneKnobText() const { return m_sceneKnobText; }

    // ---- Folder, ring, page, brightness and microphone panes
    QLabel *folderCountLabel() const { return m_folderCountLabel; }
    KXPageGotoActionSelectButton *pageGotoButton() const { return m_pageGotoButton; }
    KXShowPageNumCheckBox *showPageNumBox() const { return m_showPageNumBox; }
    KXBaseSelectButton *brightnessChooser() const { return m_brightnessChooser; }
    QWidget *microphoneRotateRow() const { return m_micRotateRow; }
    // The row whose capture runs (-1 while none does).
    int activeHotkeyCaptureRow() const { return m_activeCaptureRow; }

    // ---- Multi-action editor
    bool isMultiActionEditorOpen() const { return m_editorOpen; }
    int selectedSubActionIndex() const { return m_selectedSubAction; }
    bool isMultiActionDelaysConfigShown() const { return m_delaysShown; }
    KXMultiActionDelaysConfigWidget *multiActionDelaysPanel() const { return m_delaysPanel; }
    int multiActionCurrentItem() const { return m_selectedSubAction; }
    QString multiActionCurrentAction() const { return m_multiActionAction; }
    // The carousel's switch interval ("StepTime"), shown only while a carousel is edited.
    QLabel *intervalLabel() const { return m_intervalLabel; }
    QLineEdit *intervalLineEdit() const { return m_intervalLineEdit; }
    // Delays the carousel's restart after a step time change (1000 ms; tests fire it).
    QTimer *stepTimeDebounceTimer() const { return m_stepTimeDebounce; }
    // Waits for the typed website address to be complete before its icon is fetched
    // (800 ms after the last keystroke, or at once on Return); tests fire it.
    QTimer *webIconDebounceTimer() const { return m_webIconDebounce; }
    // The carousel interval a stored "StepTime" means: below 1 or missing, 1500.
    static int storedStepTime(const QJsonObject &settings);

    // ---- Plug-in page registration (the plug-in server's sender check asks these)
    // The id the shown page registered under, and the context of the action it edits;
    // both empty while no page is shown.
    QString shownInspectorRegistrationId() const { return m_registrationId; }
    QString shownInspectorContext() const;
    // The one panel of the program (null before it is made and after it is gone).
    static KXPropertyInspectorWidget *instance();

    // The settings write path every pane uses: one value of the shown target's Settings.
    void writeSetting(const QString &key, const QJsonValue &value);

    // ---- Open, application list, close, text, password, mouse, sound, website, card and
    // knob light panes (kxpropertyinspectorwidget_<pane>.cpp)
    const ActionPaneWidgets &actionPanes() const { return m_actionPanes; }
    // The dialogs those panes open; tests replace them.
    ActionPaneDialogs &actionPaneDialogs() { return m_dialogs; }
    // The knob light the light pane was last opened for (null when gone).
    KXLightKnoLabel *shownKnobLight() const;
    QColor knobLightColor() const { return m_knobLightColor; }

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
    void audioOutputDeviceChanged(const QAudioDevice &device);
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

    // Network pane
    void networkIPChanged(const QString &text);
    void networkPortChanged(const QString &text);
    void networkPacketChanged();

    // Streaming panes
    void youtubeChatMessageChanged(const QString &message);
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
    // A plug-in page was registered under a new id (tests and logs).
    void sigPluginPageRegistered(const QString &registrationId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void leaveShownKey();
    // Construction, by concern.
    void createTips();
    void createHeader();
    void createMissingPluginPane();
    void createPaneColumn();
    QWidget *createPanePlace(InspectorDispatch::Pane pane, const QString &objectName);
    void createTitleRow();
    void createNetworkPane();
    void createTouchbarPane();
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
    void fillNetworkPane(KXActionCanvasLabel *key);
    void fillTouchbarPane(const QString &actionUUID);
    void fillStreamingPane(KXActionCanvasLabel *key, const QString &actionUUID);
    void registerPluginPage(const QString &folderPath);
    void refreshPreviewAfterTitleChange(KXActionCanvasLabel *key);
    bool inSubActionMode() const { return m_editorOpen && m_selectedSubAction != -1; }
    // The open, close, text, password, mouse, sound, website, card and knob light panes.
    void createActionPanes();
    void createOpenPanes();
    void createTextPanes();
    void createMousePane();
    void createSoundPane();
    void createWebsitePane();
    void createKnobLightPane();
    void createCardPane();
    // Fills the pane of those; false for another pane.
    bool fillActionPane(InspectorDispatch::Pane pane, KXActionCanvasLabel *key);
    void fillOpenPane(KXActionCanvasLabel *key);
    void fillAppListPane(KXActionCanvasLabel *key);
    void fillClosePane(KXActionCanvasLabel *key);
    void fillTextPane(KXActionCanvasLabel *key);
    void fillPasswordPane(KXActionCanvasLabel *key);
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
    void onAppChosen(int index);
    void reloadApps();
    void soundPathChanged(KXActionCanvasLabel *key);
    void stopTargetSound(KXActionCanvasLabel *key);
    void storeIfChanged(KXActionCanvasLabel *key, const QString &name, const QJsonValue &value);
    void writeKeySettings(KXActionCanvasLabel *key, const QJsonObject &values);
    void paintColorButton(QPushButton *button, const QColor &colour, bool first);
    void onLightColorClicked();
    void onLightUseAllClicked();
    void onLightResetClicked();
    void fillCardPane(KXActionCanvasLabel *key);
    void afterCardChange(KXActionCanvasLabel *key, bool notify);
    void writeCardSetting(const QString &name, const QJsonValue &value);
    void onCardWidthChanged(int position);
    void onCardColorClicked();
    void onCardBorderColorClicked();
    void onCardFileClicked();
    void onCardScreenshotClicked();
    void placeCardPicture(KXActionCanvasLabel *key, const QImage &picture);

    // State
    bool m_editorOpen = false;
    int m_selectedSubAction = -1;
    QString m_multiActionAction;
    bool m_delaysShown = false;
    KXMultiActionDelaysConfigWidget *m_delaysPanel = nullptr;
    QString m_tutorialUrl;
    QString m_missingPluginActionId;
    KXDeviceProfileManageWidget *m_sceneBar = nullptr;
    QPointer<QtCefViewWidget> m_page;
    QString m_registrationId;
    QPointer<KXActionCanvasLabel> m_registeredKey;
    QString m_style;
    int m_tipsShown = 0;
    bool m_filling = false;

    // Values the constructor sets for the panes of this panel.
    int m_textMaxLength = 5000;
    int m_networkPacketMaxLength = 256;
    QList<int> m_cardWidths{66, 85, 116, 142, 180, 370, 750};
    QList<int> m_cardLabelWidths{33, 42, 58, 71, 90, 185, 375};
    int m_cardWidthIndex = 3;
    QColor m_cardColor{QStringLiteral("#AA00FF")};
    QColor m_cardTextColor{Qt::white};
    QColor m_knobLightColor{Qt::black};

    // Top-level widgets
    QLabel *m_boardLabel = nullptr;
    QLabel *m_greyTips = nullptr;
    QLabel *m_selectTips = nullptr;
    QLabel *m_addTips = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    // Header
    QLabel *m_categoryLabel = nullptr;
    QLabel *m_actionNameLabel = nullptr;
    QPushButton *m_tutorialButton = nullptr;
    QPushButton *m_cardSettingsButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QLabel *m_lineLabel = nullptr;
    KXActionPropertyInspectorLabel *m_iconLabel = nullptr;
    QLabel *m_knobGroupTip = nullptr;
    QWidget *m_stateRadios = nullptr;
    QRadioButton *m_stateRadio0 = nullptr;
    QRadioButton *m_stateRadio1 = nullptr;
    // Pane column
    QVBoxLayout *m_paneColumn = nullptr;
    QHash<InspectorDispatch::Pane, QWidget *> m_panes;
    QList<QWidget *> m_columnWidgets; // every pane of the column but the title row
    QWidget *m_missingPluginWidget = nullptr;
    QLabel *m_missingPluginMessage = nullptr;
    QPushButton *m_viewNowButton = nullptr;
    QLabel *m_actionTipLabel = nullptr;
    QWidget *m_pageContainer = nullptr;
    QWidget *m_mouseScrollArea = nullptr;
    // Title row
    QWidget *m_titleRow = nullptr;
    QTextEdit *m_titleEdit = nullptr;
    QPushButton *m_titleStyleButton = nullptr;
    FontStyleWidget *m_titleStylePopup = nullptr;
    // Network pane
    QLineEdit *m_networkIP = nullptr;
    QLineEdit *m_networkPort = nullptr;
    KXTextEdit *m_networkPacket = nullptr;
    QLabel *m_networkCounter = nullptr;
    // Touch-bar pane
    QLabel *m_touchbarShortcut = nullptr;
    QLabel *m_touchbarNote = nullptr;
    // Streaming panes
    KXObsPaneHost *m_obsPane = nullptr;
    KXYouTubePaneHost *m_youTubePane = nullptr;
    // Hotkey panes
    struct HotkeyRowWidgets {
        QLabel *label = nullptr;
        ListenHotKeyInputButton *capture = nullptr;
        HotkeySelectButton *menu = nullptr;
        QLineEdit *remark = nullptr;
    };
    HotkeyRowWidgets m_hotkeyRows[HotkeyRowCount];
    QLabel *m_hotkeyKnobGroupTip = nullptr;
    QWidget *m_hotkeyTriggerBlock = nullptr;
    QButtonGroup *m_hotkeyTriggerGroup = nullptr;
    QLabel *m_executionTimesLabel = nullptr;
    QSpinBox *m_executionTimesSpinBox = nullptr;
    QWidget *m_accessibilityRow = nullptr;
    QLabel *m_accessibilityTip = nullptr;
    int m_activeCaptureRow = -1;
    int m_itemFillIndex = -1; // the sub-action showMultiActionItemConfigWidget fills
    // Multi-action and delay step panes
    QWidget *m_loopBlock = nullptr;
    QLabel *m_loopLabel = nullptr;
    CustomSelectButton *m_loopSelect = nullptr;
    QWidget *m_stepRow = nullptr;
    QCheckBox *m_stepCheckBox = nullptr;
    QLabel *m_currentStepLabel = nullptr;
    QWidget *m_cycleRows = nullptr;
    QLineEdit *m_cycleNumberEdit = nullptr;
    QLineEdit *m_cycleDelayEdit = nullptr;
    QRadioButton *m_cycleMode1 = nullptr;
    QRadioButton *m_cycleMode2 = nullptr;
    QWidget *m_summaryBlock = nullptr;
    QLabel *m_actionCountLabel = nullptr;
    QPushButton *m_dirButton = nullptr;
    QLabel *m_triggerTip = nullptr;
    QLineEdit *m_delayEdit = nullptr;
    // Scene pane
    ConnectedDevices m_connectedDevices;
    QWidget *m_sceneDeviceRow = nullptr;
    QWidget *m_sceneSceneRow = nullptr;
    QWidget *m_scenePageRow = nullptr;
    KXBaseSelectButton *m_sceneDeviceChooser = nullptr;
    KXBaseSelectButton *m_sceneChooser = nullptr;
    KXBaseSelectButton *m_scenePageChooser = nullptr;
    QLabel *m_sceneKnobText = nullptr;
    QLabel *m_folderCountLabel = nullptr;
    QPushButton *m_folderOpenButton = nullptr;
    QPushButton *m_ringOpenButton = nullptr;
    KXPageGotoActionSelectButton *m_pageGotoButton = nullptr;
    KXShowPageNumCheckBox *m_showPageNumBox = nullptr;
    KXBaseSelectButton *m_brightnessChooser = nullptr;
    QWidget *m_micRotateRow = nullptr;
    QHash<int, ProfileInformation> m_sceneChoices; // scene chooser index -> scene
    // Carousel fields the main window's carousel opener shows
    QLabel *m_intervalLabel = nullptr;
    QLineEdit *m_intervalLineEdit = nullptr;
    QTimer *m_stepTimeDebounce = nullptr;
    // Open, close, text, password, mouse, sound, website, card and knob light panes
    ActionPaneWidgets m_actionPanes;
    ActionPaneDialogs m_dialogs;
    QPointer<KXLightKnoLabel> m_lightKnoLabel;
    bool m_mousePositionKnown = false;
    bool m_browsersListed = false;
    QTimer *m_webIconDebounce = nullptr;
    // The key and address the pending website icon fetch is for.
    QPointer<KXActionCanvasLabel> m_webIconKey;
    QString m_webIconAddress;
};
