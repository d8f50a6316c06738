// The multi-action pane, the delay step pane, the hotkey sub-action fill and the hand-over
// with the multi-action editor: what a stored value shows and what is written.
#include "inspectortestsupport.h"

#include "common/languageutilities.h"
#include "appearance/kxspinbox.h"
#include "inputwidgets/customselectbutton.h"
#include "inputwidgets/hotkeychecker.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"
#include "keys/keyactionsettings.h"
#include "keys/keyactionrunner.h"
#include "keys/keymodel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

// Takes the id without the built-in prefix, for example "multiactions.delay".
QString kind(const char *suffix) { return InspectorDispatch::kBuiltInPrefix + QLatin1String(suffix); }

// Builds the expected text through the same language tables as the panel, so the comparison does
// not depend on the language loaded. With the number 2, "当前执行：%1步" becomes "当前执行：2步" unless a
// translation replaces it. The default is read as UTF-8 because it holds Chinese characters.
QString text(const char *key, const char *defaultText, int number)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText)).arg(number);
}

} // namespace

// Adds keys that contain sub-actions. The tests address a sub-action by its index in the key's
// Actions array and read its settings back from the key, not from the panel.
class MultiActionPane : public InspectorTest
{
protected:
    KXActionCanvasLabel *makeContainer(const QString &uuid, const QJsonObject &settings, const QJsonArray &items)
    {
        KXActionCanvasLabel *key = makeKey(uuid, settings);
        // makeKey fills no Actions, so the data is read back, given its items and set again as a
        // whole. The other fields keep the values from makeKey.
        ActionData action = key->getActionData();
        action.Actions = items;
        key->setActionData(action);
        return key;
    }
    // One entry of a container's Actions array, with a single untitled state. Leaving out the
    // settings gives an empty object, which is how the tests describe a step never configured.
    static QJsonObject item(const QString &uuid, const QJsonObject &settings = {})
    {
        return QJsonObject{{"UUID", uuid}, {"Name", uuid.section('.', -1)}, {"Settings", settings},
                           {"States", QJsonArray{QJsonObject{{"Title", ""}}}}, {"State", 0}};
    }
    // Opens the editor for the shown key and selects its sub-action at index.
    void selectSubAction(KXActionCanvasLabel *key, int index)
    {
        // The editor has to be open before a selection counts. The id comes from the stored item
        // itself, so index and kind always agree.
        panel->onShowMultiActionConfigWidget();
        panel->onMultiActionCurrentItemChanged(index, key->getMultiActionItemData(index).value("UUID").toString());
    }
};

TEST_F(MultiActionPane, LoopFillsShowTheStoredValuesAndRepairOnlyNegatives)
{
    struct Case
    {
        const char *name;
        QJsonObject stored;
        int select;
        bool rows;
        QString count, delay;
        int checkedMode;
        QJsonObject written; // the settings after the fill
    };
    // A missing value is shown as 0 but not written, so the new routine keeps empty settings.
    // Negative values are repaired in storage too: a count of -5 becomes 1, not 0, while a delay
    // of -1 becomes 0.
    const QList<Case> cases{
        {"new routine", {}, 0, false, "0", "0", 0, {}},
        {"loop on", {{"enablingCycle", 1}, {"cycleMode", 1}, {"cycleNumber", 150}, {"cycleDelay", 250}}, 1, true, "150",
         "250", 1, {{"enablingCycle", 1}, {"cycleMode", 1}, {"cycleNumber", 150}, {"cycleDelay", 250}}},
        {"negatives", {{"enablingCycle", -1}, {"cycleMode", -2}, {"cycleNumber", -5}, {"cycleDelay", -1}}, 0, false, "1",
         "0", 0, {{"enablingCycle", 0}, {"cycleMode", 0}, {"cycleNumber", 1}, {"cycleDelay", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = makeContainer(kind("multiactions.routine"), c.stored, {item(kind("system.hotkey"))});
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_TRUE(panel->loopBlock()->isVisibleTo(panel.get()));
        EXPECT_EQ(panel->loopSelect()->getDefaultItemIndex(), c.select);
        EXPECT_EQ(panel->cycleRows()->isVisibleTo(panel.get()), c.rows);
        EXPECT_EQ(panel->cycleNumberEdit()->text(), c.count);
        EXPECT_EQ(panel->cycleDelayEdit()->text(), c.delay);
        EXPECT_TRUE(panel->cycleModeButton(c.checkedMode)->isChecked());
        // Compares the whole object, so a default that the fill adds by itself fails the test just
        // like a wrong value.
        EXPECT_EQ(key->getActionData().Settings, c.written);
        // Each container holds one hotkey item, hence the 1.
        EXPECT_EQ(panel->actionCountLabel()->text(), text("ActionCount", "%1 个项目", 1));
    }
}

TEST_F(MultiActionPane, ARoutineThatLeavesAHotkeyPressedHasItsSafeHotkeyRowWhichStaysOffWithItsGuard)
{
    const QJsonObject pressOnly{{"hotkeyRadioButtonIndex", 2},
                                {"Hotkeys", QJsonArray{QJsonObject{{"KeyCmd", false}, {"KeyCtrl", true}, {"KeyModifiers", 67108864},
                                                                   {"KeyOption", false}, {"KeyShift", false}, {"NativeCode", 65},
                                                                   {"QTKeyCode", 65}, {"RKeyCmd", false}, {"RKeyCtrl", false},
                                                                   {"RKeyOption", false}, {"RKeyShift", false}, {"VKeyCode", 65}}}}};
    KXActionCanvasLabel *key = makeContainer(kind("multiactions.routine"), {}, {item(kind("system.hotkey"), pressOnly)});
    // Makes sure the key really qualifies for the row. Otherwise the row could be hidden below
    // simply because this routine does not need it.
    ASSERT_TRUE(HotKeyChecker::shouldShow(key));
    panel->showActionPropertyInspectorWidget(key);
    ASSERT_TRUE(panel->loopBlock()->isVisibleTo(panel.get()));

    // findChildren searches the whole tree below the panel, so a second row in any other pane
    // would be counted as well.
    const QList<HotKeyChecker *> rows = panel->findChildren<HotKeyChecker *>();
    ASSERT_EQ(rows.size(), 1) << "the inspector builds one safe-hotkey row";
    HotKeyChecker *row = rows.first();
    EXPECT_EQ(row->parentWidget(), panel->loopBlock()->parentWidget()) << "in the multi-action pane";
    ASSERT_NE(row->checkBox(), nullptr);
    EXPECT_TRUE(row->checkBox()->isChecked());
    // The guard is off: the row never shows, so it neither loads nor remembers a state.
    EXPECT_FALSE(row->isVisibleTo(panel.get()));
    EXPECT_TRUE(row->actionId().isEmpty());
    // The state is looked up by ActionID, and with none remembered the answer is checked.
    EXPECT_TRUE(HotKeyChecker::getPersistedCheckState(key->getActionData().ActionID));
    EXPECT_TRUE(HotKeyChecker::safe(key));
}

TEST_F(MultiActionPane, LoopChoiceFieldsAndModesWrite)
{
    KXActionCanvasLabel *key = makeContainer(kind("multiactions.random"), {}, {});
    panel->showActionPropertyInspectorWidget(key);
    // Emitting the signal runs the panel's handler as if the user had picked entry 1, without
    // opening the menu.
    emit panel->loopSelect()->sigIndexChanged(1);
    EXPECT_TRUE(panel->cycleRows()->isVisibleTo(panel.get()));
    // Switching the loop on also sets Step to 0. Count, delay and mode stay absent until the user
    // changes them.
    EXPECT_EQ(key->getActionData().Settings, (QJsonObject{{"enablingCycle", 1}, {"Step", 0}}));
    // setText does not emit textEdited, and emitting the signal does not change the text. Doing
    // both leaves the field and the handler with the same "3".
    panel->cycleNumberEdit()->setText("3");
    emit panel->cycleNumberEdit()->textEdited("3");
    // 99999999999 is beyond 2147483647, the largest 32-bit int. The delay must read back as 0, not
    // as some cut-off number.
    emit panel->cycleDelayEdit()->textEdited("99999999999");
    panel->cycleModeButton(1)->click();
    const QJsonObject settings = key->getActionData().Settings;
    EXPECT_EQ(settings.value("cycleNumber").toInt(), 3);
    EXPECT_EQ(settings.value("cycleDelay").toInt(), 0);
    EXPECT_EQ(settings.value("cycleMode").toInt(), 1);
    emit panel->loopSelect()->sigIndexChanged(0);
    EXPECT_FALSE(panel->cycleRows()->isVisibleTo(panel.get()));
    EXPECT_EQ(key->getActionData().Settings.value("enablingCycle").toInt(), 0);
}

TEST_F(MultiActionPane, ToggleShowsItsNextStepAndNeverLoops)
{
    // The first number is the stored Index, the second the step shown. A stored -3 is shown as 0,
    // but the correction is for display only: the Index checked at the end is still -3.
    for (const auto &[stored, shown] : {std::pair{-3, 0}, std::pair{2, 2}}) {
        KXActionCanvasLabel *key = makeContainer(kind("multiactions.toggle"), {{"Index", stored}, {"enablingCycle", 1}}, {});
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_TRUE(panel->currentStepLabel()->isVisibleTo(panel.get()));
        EXPECT_EQ(panel->currentStepLabel()->text(), text("CurrentStepBy", "当前执行：%1步", shown)) << stored;
        EXPECT_FALSE(panel->loopSelect()->isVisibleTo(panel.get()));
        // The container was stored with the loop on. Showing it as a toggle switches that off and
        // sets Step to 1, where the loop choice of a random container wrote 0.
        EXPECT_EQ(key->getActionData().Settings.value("enablingCycle").toInt(), 0);
        EXPECT_EQ(key->getActionData().Settings.value("Step").toInt(), 1);
        EXPECT_EQ(key->getActionData().Settings.value("Index").toInt(), stored);
    }
}

TEST_F(MultiActionPane, DelayStepFillsOnceAndWritesOnlyChanges)
{
    KXActionCanvasLabel *key = makeContainer(kind("multiactions.routine"), {},
                                             {item(kind("multiactions.delay")), item(kind("multiactions.delay"), {{"delay", 250}})});
    panel->showActionPropertyInspectorWidget(key);
    // The first step has no settings, so 1000 is both shown and stored for it as soon as it is
    // selected.
    selectSubAction(key, 0);
    EXPECT_TRUE(panel->paneWidget(InspectorDispatch::Pane::DelayStep)->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->delayEdit()->text(), "1000");
    EXPECT_EQ(key->getMultiActionItemSettingsData(0), (QJsonObject{{"delay", 1000}}));
    // The editor is open already, so only the selection changes. The second step has its own 250,
    // which must replace the 1000 left in the field.
    panel->onMultiActionCurrentItemChanged(1, kind("multiactions.delay"));
    EXPECT_EQ(panel->delayEdit()->text(), "250");
    emit panel->delayEdit()->textEdited("400");
    EXPECT_EQ(key->getMultiActionItemSettingsData(1), (QJsonObject{{"delay", 400}}));
    // The edit belongs to the selected index 1; the step filled earlier must not receive the 400.
    EXPECT_EQ(key->getMultiActionItemSettingsData(0), (QJsonObject{{"delay", 1000}}));
}

TEST_F(MultiActionPane, HotkeySubActionFillKeepsTheStoredCount)
{
    struct Case
    {
        const char *name;
        QJsonObject stored;
        int mode, times, shownTimes;
    };
    // Mode 1, the long press, is not kept for a sub-action and becomes 0, while mode 3 stays. A
    // missing count is stored as 1.
    const QList<Case> cases{
        {"a count above the box's maximum stays stored", {{"hotkeyRadioButtonIndex", 0}, {"executionTimes", 150}}, 0, 150, 99},
        {"long press becomes one click, a missing count 1", {{"hotkeyRadioButtonIndex", 1}}, 0, 1, 1},
        {"release kept", {{"hotkeyRadioButtonIndex", 3}, {"executionTimes", 4}}, 3, 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = makeContainer(kind("multiactions.routine"), {}, {item(kind("system.hotkey"), c.stored)});
        panel->showActionPropertyInspectorWidget(key);
        selectSubAction(key, 0);
        const QJsonObject settings = key->getMultiActionItemSettingsData(0);
        EXPECT_EQ(settings.value("hotkeyRadioButtonIndex").toInt(), c.mode);
        // A stored 150 is shown as 99, the box's maximum, yet must remain 150. Filling the box
        // therefore must not be taken for a change by the user.
        EXPECT_EQ(settings.value("executionTimes").toInt(), c.times);
        EXPECT_EQ(panel->executionTimesSpinBox()->value(), c.shownTimes);
        // The count is offered for mode 0 only. For the release case it stays stored as 4 although
        // its box is hidden.
        EXPECT_EQ(panel->executionTimesSpinBox()->isVisibleTo(panel.get()), c.mode == 0);
        // The user's change writes.
        panel->executionTimesSpinBox()->setValue(7);
        // QSpinBox emits valueChanged for setValue too, provided the value differs. The 7 is none
        // of the shown values 99, 1 and 4, so every case triggers a write, even with the box
        // hidden.
        EXPECT_EQ(key->getMultiActionItemSettingsData(0).value("executionTimes").toInt(), 7);
        // Closes the editor, so the next case starts with no sub-action selected.
        panel->onHideMultiActionConfigWidget();
    }
}

TEST_F(MultiActionPane, EditorHandOver)
{
    KXActionCanvasLabel *key = makeContainer(kind("multiactions.routine"), {}, {item(kind("multiactions.delay"))});
    panel->showActionPropertyInspectorWidget(key);
    // The button only asks for the editor, through a signal of the key. Nothing here answers that
    // signal, so the test reports the opened editor to the panel itself.
    QSignalSpy opened(key, &KXActionCanvasLabel::doubleClickedMultiAction);
    panel->dirButton()->click();
    ASSERT_EQ(opened.size(), 1);
    panel->onShowMultiActionConfigWidget();
    EXPECT_FALSE(panel->deleteButton()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->dirButton()->isVisibleTo(panel.get()));
    panel->onMultiActionCurrentItemChanged(0, kind("multiactions.delay"));
    // The selection is kept in the key's model and not just in the panel, so code that works on
    // the key sees the same sub-action.
    EXPECT_EQ(key->model().settings().selectedItem(), 0);
    EXPECT_FALSE(panel->titleStyleButton()->isVisibleTo(panel.get()));
    // Nothing selected again: the key's summary.
    panel->onMultiActionCurrentItemChanged(-1, kind("multiactions.routine"));
    EXPECT_TRUE(panel->summaryBlock()->isVisibleTo(panel.get()));
    // The spy is created this late to count only what closing the editor causes: one request to
    // show the key again.
    QSignalSpy shown(key, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
    panel->onHideMultiActionConfigWidget();
    EXPECT_EQ(shown.size(), 1);
    // An index of -1 means that the key itself is selected and no sub-action.
    EXPECT_EQ(key->model().settings().selectedItem(), -1);
    EXPECT_FALSE(panel->isMultiActionEditorOpen());
    EXPECT_TRUE(panel->dirButton()->isVisibleTo(panel.get()));

    // Each kind asks for its own editor.
    for (const auto &[id, signal] :
         {std::pair{kind("multiactions.LunBo"), &KXActionCanvasLabel::sigDoubleClickedMultiActionLunBo},
          std::pair{kind("multiactions.toggle"), &KXActionCanvasLabel::sigDoubleClickedMultiActionToggle},
          std::pair{kind("multiactions.ActionWheel"), &KXActionCanvasLabel::sigDoubleClickedMultiActionWheel},
          std::pair{kind("multiactions.ActionTrigger"), &KXActionCanvasLabel::sigDoubleClickedMultiActionTrigger},
          std::pair{kind("system.KnobOperatingGroup"), &KXActionCanvasLabel::doubleClickedKnobOperatingGroupAction}}) {
        KXActionCanvasLabel *other = makeContainer(id, {}, {});
        panel->showActionPropertyInspectorWidget(other);
        // The pairs in the list above must have one common type, so a signal added there needs the
        // same signature as the others.
        QSignalSpy spy(other, signal);
        panel->showDirWidget();
        EXPECT_EQ(spy.size(), 1) << id.toStdString();
    }
}

TEST_F(MultiActionPane, TheDelaysPanelShowsTheSelectedSubActionsDelaysAndStoresChanges)
{
    KXActionCanvasLabel *key = makeContainer(
        kind("multiactions.routine"), {},
        {item(kind("system.text")), item(kind("system.hotkey"))});
    // Only the item at index 1 gets delays. Item 0 stays without the entry, and the test relies on
    // that to tell shown defaults from stored ones.
    key->setMultiActionItemDelaysData(QJsonObject{{"Delay1", 250}, {"Delay2", 9000}}, 1);
    panel->showActionPropertyInspectorWidget(key);
    KXMultiActionDelaysConfigWidget *delays = panel->multiActionDelaysPanel();
    ASSERT_NE(delays, nullptr);

    // Outside the editor, or with the key itself selected, nothing shows.
    panel->onShowMultiActionDelaysConfigWidget();
    // The editor is not open yet, so the request to show the panel is ignored and not kept for
    // later.
    EXPECT_FALSE(panel->isMultiActionDelaysConfigShown());
    selectSubAction(key, 0);
    panel->onShowMultiActionDelaysConfigWidget();
    EXPECT_TRUE(delays->isVisibleTo(panel.get()));
    // 1 and 100 are the values shown when a sub-action has no delays stored.
    EXPECT_EQ(delays->firstSpinBox()->value(), 1);
    EXPECT_EQ(delays->secondSpinBox()->value(), 100);
    // Defaults shown for a sub-action without delays are not written.
    EXPECT_FALSE(key->getMultiActionItemData(0).contains("MultiActionDelays"));

    // The second one's 9000 is shown as 5000 and written back so, together with its 250.
    panel->onMultiActionCurrentItemChanged(1, kind("system.hotkey"));
    panel->onShowMultiActionDelaysConfigWidget();
    EXPECT_EQ(delays->firstSpinBox()->value(), 250);
    // The selection is now item 1. Its first delay fits and stays 250; the second is limited to
    // 5000, and both are stored in one object.
    EXPECT_EQ(delays->secondSpinBox()->value(), 5000);
    EXPECT_EQ(key->getMultiActionItemDelaysData(1), QJsonObject({{"Delay1", 250}, {"Delay2", 5000}}));

    // A change in the panel is stored on the selected sub-action only.
    delays->secondSpinBox()->stepDown();
    // One step down is 1, from 5000 to 4999. The comparison covers the whole object, so the first
    // delay has to be written along with it.
    EXPECT_EQ(key->getMultiActionItemDelaysData(1), QJsonObject({{"Delay1", 250}, {"Delay2", 4999}}));
    EXPECT_FALSE(key->getMultiActionItemData(0).contains("MultiActionDelays"));

    panel->onHideMultiActionDelaysConfigWidget();
    EXPECT_FALSE(delays->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->isMultiActionDelaysConfigShown());
}

// The key reports each step of a running toggle; the icon preview writes it into the pane's
// current step line.
TEST_F(MultiActionPane, ARunningToggleWritesEachStepIntoTheCurrentStepLine)
{
    // Steps of zero delay let a run finish quickly, so the test does not wait on real delays.
    const QJsonObject noWait{{"delay", 0}};
    KXActionCanvasLabel *key = makeContainer(kind("multiactions.toggle"), {},
                                             {item(kind("multiactions.delay"), noWait), item(kind("multiactions.delay"), noWait),
                                              item(kind("multiactions.delay"), noWait)});
    panel->showActionPropertyInspectorWidget(key);
    QLabel *line = panel->currentStepLabel();
    ASSERT_TRUE(line->isVisibleTo(panel.get()));
    ASSERT_EQ(line->text(), text("CurrentStepBy", "当前执行：%1步", 0));
    // Each start runs one step of the three. The line names the step that comes next, so it goes
    // from 0 to 1, then 2, and wraps back to 0.
    for (const int step : {1, 2, 0}) {
        key->startPerformMultiAction(-1);
        // Waits for the run to end as well as for the text. Going by the text alone could start
        // the next step while the previous run is still active.
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return key->model().runner().runCount() == 0 && line->text() == text("CurrentStepBy", "当前执行：%1步", step); },
            10000))
            << step << ": " << line->text().toStdString();
    }
}

// Hiding the delays panel while the editor is open gives the icon preview its clicks back and
// shows the title style button; a toggle's or a knob group's sub-action asks for that.
TEST_F(MultiActionPane, HidingTheDelaysPanelMakesTheIconClickableAndShowsTheTitleStyle)
{
    int menus = 0;
    // Takes the place of showing a real menu, which would block the test. It counts the call and
    // returns null, as if no entry had been chosen.
    KXActionPropertyInspectorLabel::setMenuRunner([&menus](QMenu *) -> QAction * {
        ++menus;
        return nullptr;
    });
    // Compares the count before and after one click, so earlier clicks do not influence the
    // answer.
    const auto rightClickOpensTheMenu = [&] {
        const int before = menus;
        QTest::mouseClick(panel->getActionPropertyInspectorLabel(), Qt::RightButton);
        return menus > before;
    };
    for (const char *container : {"multiactions.routine", "multiactions.toggle", "system.KnobOperatingGroup"}) {
        SCOPED_TRACE(container);
        KXActionCanvasLabel *key = makeContainer(kind(container), {}, {item(kind("multiactions.delay")), item(kind("system.text"))});
        panel->showActionPropertyInspectorWidget(key);
        // A delay step has no icon and no title style of its own.
        selectSubAction(key, 0);
        EXPECT_FALSE(panel->titleStyleButton()->isVisibleTo(panel.get()));
        EXPECT_FALSE(rightClickOpensTheMenu());
        // The delay step is still selected at this point. The button and the clicks come back
        // because of this call alone, not through a change of selection.
        panel->onHideMultiActionDelaysConfigWidget();
        EXPECT_FALSE(panel->isMultiActionDelaysConfigShown());
        EXPECT_TRUE(panel->titleStyleButton()->isVisibleTo(panel.get()));
        EXPECT_TRUE(rightClickOpensTheMenu());

        // The next sub-action: a toggle's and a knob group's are clickable, a routine's not.
        panel->onMultiActionCurrentItemChanged(0, kind("multiactions.delay"));
        // The delay step was selected again just before, so the answer for the text step comes
        // from selecting it and not from the hide call above.
        panel->onMultiActionCurrentItemChanged(1, kind("system.text"));
        // Wrapping both sides compares the characters; comparing the bare char pointers would
        // compare addresses.
        EXPECT_EQ(rightClickOpensTheMenu(), QLatin1String(container) != QLatin1String("multiactions.routine"));
        panel->onHideMultiActionConfigWidget();
    }
    // The runner is shared by all such labels and refers to the local counter, so it has to be
    // removed before the counter goes out of scope.
    KXActionPropertyInspectorLabel::setMenuRunner(nullptr);
}
