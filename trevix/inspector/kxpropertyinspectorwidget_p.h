#pragma once

// The private state of KXPropertyInspectorWidget, shared by its implementation files; nothing
// outside inspector/ includes it. Every value here is GUI-thread state: the hook's key and
// mouse signals arrive through queued connections, so no field needs a lock.
#include "inspector/kxpropertyinspectorwidget.h"

#include "inspector/actionpanewidgets.h"
#include "inspector/inspectordispatch.h"
#include "model/profiledata.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class HotKeyChecker;
class KnobLightColourPane;
class NetworkPacketPane;
class StreamingPanes;
class TouchbarShortcutPane;

class KXPropertyInspectorWidgetPrivate
{
public:
    using HotkeyRow = KXPropertyInspectorWidget::HotkeyRow;
    using ConnectedDevices = KXPropertyInspectorWidget::ConnectedDevices;
    static constexpr int HotkeyRowCount = KXPropertyInspectorWidget::HotkeyRowCount;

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
    int m_tipsShown = 0;
    bool m_filling = false;
    // The pane groups built so far, one bit per KXPropertyInspectorWidget::PaneGroup.
    quint32 m_builtGroups = 0;

    // Values the constructor sets for the panes of this panel.
    int m_textMaxLength = 5000;
    QList<int> m_cardWidths{66, 85, 116, 142, 180, 370, 750};
    QList<int> m_cardLabelWidths{33, 42, 58, 71, 90, 185, 375};
    int m_cardWidthIndex = 3;
    QColor m_cardColor{QStringLiteral("#AA00FF")};
    QColor m_cardTextColor{Qt::white};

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
    NetworkPacketPane *m_networkPane = nullptr;
    TouchbarShortcutPane *m_touchbarPane = nullptr;
    // Streaming panes
    StreamingPanes *m_streamingPanes = nullptr;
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
    HotKeyChecker *m_hotKeyChecker = nullptr;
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
    KnobLightColourPane *m_knobLightPane = nullptr;
    bool m_mousePositionKnown = false;
    bool m_browsersListed = false;
    QTimer *m_webIconDebounce = nullptr;
    // The key and address the pending website icon fetch is for.
    QPointer<KXActionCanvasLabel> m_webIconKey;
    QString m_webIconAddress;
};
