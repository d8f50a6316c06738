// The panel's small accessors and setters over its private state; an accessor that hands out
// a control of an action pane builds that pane first.
#include "inspector/kxpropertyinspectorwidget_p.h"

#include "inspector/knoblightcolourpane.h"
#include "inspector/networkpacketpane.h"
#include "inspector/streamingpanehosts.h"
#include "inspector/streamingpanes.h"
#include "inspector/touchbarshortcutpane.h"

#include <utility>

// Gives callers the panel's private controls and state without exposing the private struct. An
// accessor for a control that lives in the panel body calls ensureBody() first; one whose control
// belongs to a pane group then calls ensureBuilt() with that group, which runs the group's builder
// on the first request only. So a const accessor can create widgets and connections, and asking
// for one control builds its whole group. Getters of plain state, such as flags, indexes and ids,
// read the member directly and build nothing, so they are cheap to call at any time.
void KXPropertyInspectorWidget::setKXDeviceProfileManageWidget(KXDeviceProfileManageWidget *bar) { d->m_sceneBar = bar; }
KXDeviceProfileManageWidget *KXPropertyInspectorWidget::sceneBar() const { return d->m_sceneBar; }
KXActionPropertyInspectorLabel *KXPropertyInspectorWidget::getActionPropertyInspectorLabel() const { ensureBody(); return d->m_iconLabel; }
int KXPropertyInspectorWidget::tipsShown() const { return d->m_tipsShown; }
// Resolves a pane to its widget with its contents already in place. The body must come before the
// group, because some builders look up their container in m_panes and fill it. A pane without an
// entry in m_panes yields a null pointer, so the result needs a check.
QWidget *KXPropertyInspectorWidget::paneWidget(InspectorDispatch::Pane pane) const
{
    ensureBody();
    ensurePaneBuilt(pane);
    // ensurePaneBuilt() does nothing for the two streaming panes; their hosts come from
    // m_streamingPanes instead of m_panes.
    if (pane == InspectorDispatch::Pane::Obs)
        return obsPane();
    if (pane == InspectorDispatch::Pane::YouTube)
        return youTubePane();
    return d->m_panes.value(pane);
}
QLabel *KXPropertyInspectorWidget::categoryLabel() const { ensureBody(); return d->m_categoryLabel; }
QLabel *KXPropertyInspectorWidget::actionNameLabel() const { ensureBody(); return d->m_actionNameLabel; }
QPushButton *KXPropertyInspectorWidget::tutorialButton() const { ensureBody(); return d->m_tutorialButton; }
QPushButton *KXPropertyInspectorWidget::cardSettingsButton() const { ensureBody(); return d->m_cardSettingsButton; }
QPushButton *KXPropertyInspectorWidget::deleteButton() const { ensureBody(); return d->m_deleteButton; }
// Only 0 selects the first radio. Every other value gives the second, so 1 and -1 both return
// m_stateRadio1.
QRadioButton *KXPropertyInspectorWidget::stateRadio(int state) const { ensureBody(); return state == 0 ? d->m_stateRadio0 : d->m_stateRadio1; }
QWidget *KXPropertyInspectorWidget::stateRadioPair() const { ensureBody(); return d->m_stateRadios; }
QWidget *KXPropertyInspectorWidget::missingPluginWidget() const { ensureBody(); return d->m_missingPluginWidget; }
QPushButton *KXPropertyInspectorWidget::viewNowButton() const { ensureBody(); return d->m_viewNowButton; }
QLabel *KXPropertyInspectorWidget::actionTipLabel() const { ensureBody(); return d->m_actionTipLabel; }
QString KXPropertyInspectorWidget::tutorialUrl() const { return d->m_tutorialUrl; }
QString KXPropertyInspectorWidget::missingPluginActionId() const { return d->m_missingPluginActionId; }
QTextEdit *KXPropertyInspectorWidget::titleEdit() const { ensureBody(); return d->m_titleEdit; }
QPushButton *KXPropertyInspectorWidget::titleStyleButton() const { ensureBody(); return d->m_titleStyleButton; }
// The network pane object is created by ensureBuilt(PaneGroup::Network) and nowhere earlier, so
// the group must be requested before m_networkPane is dereferenced. The same order holds for the
// three accessors that follow.
QLineEdit *KXPropertyInspectorWidget::networkIPEdit() const { ensureBody(); ensureBuilt(PaneGroup::Network); return d->m_networkPane->addressEdit(); }
QLineEdit *KXPropertyInspectorWidget::networkPortEdit() const { ensureBody(); ensureBuilt(PaneGroup::Network); return d->m_networkPane->portEdit(); }
KXTextEdit *KXPropertyInspectorWidget::networkPacketEdit() const { ensureBody(); ensureBuilt(PaneGroup::Network); return d->m_networkPane->packetEdit(); }
QLabel *KXPropertyInspectorWidget::networkCounter() const { ensureBody(); ensureBuilt(PaneGroup::Network); return d->m_networkPane->counter(); }
// TouchbarShortcutPane is likewise made by its group's builder, over the container that m_panes
// holds for it; the labels are then asked from that object, not from a member of the panel.
QLabel *KXPropertyInspectorWidget::touchbarShortcutLabel() const { ensureBody(); ensureBuilt(PaneGroup::TouchbarShortcut); return d->m_touchbarPane->shortcutLabel(); }
QLabel *KXPropertyInspectorWidget::touchbarNoteLabel() const { ensureBody(); ensureBuilt(PaneGroup::TouchbarShortcut); return d->m_touchbarPane->noteLabel(); }
// Unlike the accessors above, this one and youTubePane() do not build the body. They rely on
// m_streamingPanes existing already; paneWidget() makes sure of the body before it calls them.
KXObsPaneHost *KXPropertyInspectorWidget::obsPane() const { return d->m_streamingPanes->obs(); }
KXYouTubePaneHost *KXPropertyInspectorWidget::youTubePane() const { return d->m_streamingPanes->youTube(); }
// The row is used as an index into m_hotkeyRows as it stands, so the caller must pass an existing
// row. The same goes for hotkeyMenuButton().
ListenHotKeyInputButton *KXPropertyInspectorWidget::hotkeyCaptureButton(int row) const { ensureBody(); ensureBuilt(PaneGroup::Hotkeys); return d->m_hotkeyRows[row].capture; }
HotkeySelectButton *KXPropertyInspectorWidget::hotkeyMenuButton(int row) const { ensureBody(); ensureBuilt(PaneGroup::Hotkeys); return d->m_hotkeyRows[row].menu; }
QSpinBox *KXPropertyInspectorWidget::executionTimesSpinBox() const { ensureBody(); ensureBuilt(PaneGroup::Hotkeys); return d->m_executionTimesSpinBox; }
// The loop, cycle, summary, delay, interval and delays panel controls share one group: the first
// accessor called builds them together, and later calls find the group's bit set and return at
// once.
CustomSelectButton *KXPropertyInspectorWidget::loopSelect() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_loopSelect; }
QWidget *KXPropertyInspectorWidget::loopBlock() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_loopBlock; }
QWidget *KXPropertyInspectorWidget::cycleRows() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_cycleRows; }
QLineEdit *KXPropertyInspectorWidget::cycleNumberEdit() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_cycleNumberEdit; }
QLineEdit *KXPropertyInspectorWidget::cycleDelayEdit() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_cycleDelayEdit; }
// The mode counts from 0 while the members count from 1: mode 0 gives m_cycleMode1, and any other
// value gives m_cycleMode2.
QRadioButton *KXPropertyInspectorWidget::cycleModeButton(int mode) const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return mode == 0 ? d->m_cycleMode1 : d->m_cycleMode2; }
QLabel *KXPropertyInspectorWidget::currentStepLabel() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_currentStepLabel; }
QWidget *KXPropertyInspectorWidget::summaryBlock() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_summaryBlock; }
QLabel *KXPropertyInspectorWidget::actionCountLabel() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_actionCountLabel; }
QPushButton *KXPropertyInspectorWidget::dirButton() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_dirButton; }
QLineEdit *KXPropertyInspectorWidget::delayEdit() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_delayEdit; }
// Replaces the earlier source and does nothing else; choosers that are already filled are not
// refreshed here.
void KXPropertyInspectorWidget::setConnectedDevicesSource(ConnectedDevices source) { d->m_connectedDevices = std::move(source); }
KXBaseSelectButton *KXPropertyInspectorWidget::sceneDeviceChooser() const { ensureBody(); ensureBuilt(PaneGroup::Scene); return d->m_sceneDeviceChooser; }
KXBaseSelectButton *KXPropertyInspectorWidget::sceneChooser() const { ensureBody(); ensureBuilt(PaneGroup::Scene); return d->m_sceneChooser; }
KXBaseSelectButton *KXPropertyInspectorWidget::scenePageChooser() const { ensureBody(); ensureBuilt(PaneGroup::Scene); return d->m_scenePageChooser; }
QWidget *KXPropertyInspectorWidget::scenePageRow() const { ensureBody(); ensureBuilt(PaneGroup::Scene); return d->m_scenePageRow; }
QLabel *KXPropertyInspectorWidget::sceneKnobText() const { ensureBody(); ensureBuilt(PaneGroup::Scene); return d->m_sceneKnobText; }
// Folder, page, brightness, microphone and action ring panes are one group, so asking for this
// label also creates the controls of the other four.
QLabel *KXPropertyInspectorWidget::folderCountLabel() const { ensureBody(); ensureBuilt(PaneGroup::Navigation); return d->m_folderCountLabel; }
KXPageGotoActionSelectButton *KXPropertyInspectorWidget::pageGotoButton() const { ensureBody(); ensureBuilt(PaneGroup::Navigation); return d->m_pageGotoButton; }
KXShowPageNumCheckBox *KXPropertyInspectorWidget::showPageNumBox() const { ensureBody(); ensureBuilt(PaneGroup::Navigation); return d->m_showPageNumBox; }
KXBaseSelectButton *KXPropertyInspectorWidget::brightnessChooser() const { ensureBody(); ensureBuilt(PaneGroup::Navigation); return d->m_brightnessChooser; }
QWidget *KXPropertyInspectorWidget::microphoneRotateRow() const { ensureBody(); ensureBuilt(PaneGroup::Navigation); return d->m_micRotateRow; }
int KXPropertyInspectorWidget::activeHotkeyCaptureRow() const { return d->m_activeCaptureRow; }
bool KXPropertyInspectorWidget::isMultiActionEditorOpen() const { return d->m_editorOpen; }
bool KXPropertyInspectorWidget::isMultiActionDelaysConfigShown() const { return d->m_delaysShown; }
KXMultiActionDelaysConfigWidget *KXPropertyInspectorWidget::multiActionDelaysPanel() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_delaysPanel; }
// The value -1 stands for no selected step; inSubActionMode() tests for it, so callers should not
// use the result as an index unchecked.
int KXPropertyInspectorWidget::multiActionCurrentItem() const { return d->m_selectedSubAction; }
QString KXPropertyInspectorWidget::multiActionCurrentAction() const { return d->m_multiActionAction; }
QLabel *KXPropertyInspectorWidget::intervalLabel() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_intervalLabel; }
QLineEdit *KXPropertyInspectorWidget::intervalLineEdit() const { ensureBody(); ensureBuilt(PaneGroup::MultiAction); return d->m_intervalLineEdit; }
// Needs the body only, so it can be requested without creating the multi-action panes. The website
// timer below belongs to its group and brings the website pane with it.
QTimer *KXPropertyInspectorWidget::stepTimeDebounceTimer() const { ensureBody(); return d->m_stepTimeDebounce; }
QTimer *KXPropertyInspectorWidget::webIconDebounceTimer() const { ensureBody(); ensureBuilt(PaneGroup::Website); return d->m_webIconDebounce; }
QString KXPropertyInspectorWidget::shownInspectorRegistrationId() const { return d->m_registrationId; }
// Builds seven groups (open, text, mouse, sound, website, knob light and card) before returning,
// because the caller gets the whole struct and may read a control of any of them. It is the most
// expensive accessor here on its first call. The reference is to the live member, not to a
// snapshot.
const ActionPaneWidgets &KXPropertyInspectorWidget::actionPanes() const
{
    ensureBody();
    ensureActionPanesBuilt();
    return d->m_actionPanes;
}
// A mutable reference, so a caller can replace single dialog functions or set screenshotTool.
// createActionPanes() assigns these functions too, so a replacement lasts only when it is made
// after that has run.
ActionPaneDialogs &KXPropertyInspectorWidget::actionPaneDialogs() { return d->m_dialogs; }
// The colour is held by the knob light pane itself, so the pane has to be built even for this
// plain value.
QColor KXPropertyInspectorWidget::knobLightColor() const { ensureBody(); ensureBuilt(PaneGroup::KnobLight); return d->m_knobLightPane->colour(); }
// Both conditions are needed: an open editor with index -1 has no step selected, and an index of 2
// left over while the editor is closed does not count either.
bool KXPropertyInspectorWidget::inSubActionMode() const { return d->m_editorOpen && d->m_selectedSubAction != -1; }
