// Recording typed keys into a slot: modifiers held before, right-hand modifiers, repeats,
// the measured and the default delays, inserting, the step limit, stopping with keys held;
// editing the table and the delegate's row buttons.
#include "keyboardmacros/actiondelegate.h"
#include "macrorecorderfixture.h"
#include "qstringprinter.h"
#include "textfits.h"

#include "common/editionlanguageorder.h"
#include "common/interfacelanguage.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>

namespace {

// X11 scan codes (evdev + 8) of the keys the tests type.
constexpr quint32 kScanA = 38, kScanB = 56, kScanLeftShift = 50, kScanRightShift = 62, kScanEscape = 9,
                  kScanTab = 23, kScanLeftCtrl = 37;

// Code and direction of a recorded step, without its delay, so that order can be compared apart
// from timing.
struct Step
{
    int code;
    bool down;
    bool operator==(const Step &other) const { return code == other.code && down == other.down; }
};

// Lets a failed comparison print "press 4" rather than raw bytes.
std::ostream &operator<<(std::ostream &out, const Step &step)
{
    return out << (step.down ? "press " : "release ") << step.code;
}

} // namespace

class MacroRecordingTest : public MacroRecorderTest
{
protected:
    // The automatic read is put off, so the slots start empty and hold only what a test adds.
    void SetUp() override
    {
        openKeyboard();
        openEditor(false);
    }

    // sendEvent delivers before it returns, so a test can check the steps on the next line. The
    // scan code is what tells left from right modifiers, since Qt gives both the same key and
    // modifier flag.
    void key(QEvent::Type type, int qtKey, quint32 scan, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             bool repeat = false)
    {
        QKeyEvent event(type, qtKey, modifiers, scan, 0, 0, QString(), repeat);
        QApplication::sendEvent(recorder.get(), &event);
    }
    void press(int qtKey, quint32 scan, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        key(QEvent::KeyPress, qtKey, scan, modifiers, repeat);
    }
    void release(int qtKey, quint32 scan, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        key(QEvent::KeyRelease, qtKey, scan, modifiers);
    }

    // The slot's steps as the editor holds them, not as its table shows them.
    QList<Step> steps(int slot = 0) const
    {
        QList<Step> found;
        for (int i = 0; i < recorder->slotActionCount(slot); ++i)
            found.append({recorder->slotAction(slot, i).keyCode, recorder->slotAction(slot, i).isKeyDown != 0});
        return found;
    }
    QList<uint32_t> intervals(int slot = 0) const
    {
        QList<uint32_t> found;
        for (int i = 0; i < recorder->slotActionCount(slot); ++i)
            found.append(recorder->slotAction(slot, i).timeInterval);
        return found;
    }
};

TEST_F(MacroRecordingTest, ModifiersHeldBeforeRecordingArePressedFirstAndRepeatsAddNothing)
{
    recorder->toggleRecording();
    ASSERT_TRUE(recorder->isRecording());
    EXPECT_FALSE(recorder->bindButton()->isEnabled());
    // Left Shift was already down when recording started.
    press(Qt::Key_A, kScanA, Qt::ShiftModifier);
    // Auto-repeat presses arrive while A is already down; recording them would give several
    // presses for one release.
    press(Qt::Key_A, kScanA, Qt::ShiftModifier, true);
    press(Qt::Key_A, kScanA, Qt::ShiftModifier, true);
    release(Qt::Key_A, kScanA, Qt::ShiftModifier);
    release(Qt::Key_Shift, kScanLeftShift);
    // Right Shift held, then B: the left usage is pressed, and released with right Shift.
    press(Qt::Key_B, kScanB, Qt::ShiftModifier);
    // The Shift flag does not say which side is held, so the left one was assumed. The release
    // comes from the right one and must still end that assumed press, or the macro would leave
    // Shift down.
    release(Qt::Key_B, kScanB, Qt::ShiftModifier);
    release(Qt::Key_Shift, kScanRightShift);
    // Escape and Tab are recorded, and neither closes the dialog nor moves the focus.
    press(Qt::Key_Escape, kScanEscape);
    release(Qt::Key_Escape, kScanEscape);
    press(Qt::Key_Tab, kScanTab);
    release(Qt::Key_Tab, kScanTab);
    // Control pressed on its own is recorded once, as itself.
    press(Qt::Key_Control, kScanLeftCtrl, Qt::ControlModifier);
    release(Qt::Key_Control, kScanLeftCtrl);
    // The codes are HID usages: 225 is left Shift, 224 left Control, 4 and 5 are A and B, 41 is
    // Escape and 43 Tab. Each line of the list matches one group of events above.
    EXPECT_EQ(steps(), (QList<Step>{{225, true}, {4, true}, {4, false}, {225, false},
                                    {225, true}, {5, true}, {5, false}, {225, false},
                                    {41, true}, {41, false}, {43, true}, {43, false},
                                    {224, true}, {224, false}}));
    EXPECT_TRUE(recorder->isRecording());
    recorder->toggleRecording();
    EXPECT_FALSE(recorder->isRecording());
    // One row for each of the 14 steps; row 3 is the release of left Shift.
    ASSERT_EQ(recorder->actionTable()->rowCount(), 14);
    EXPECT_EQ(recorder->actionTable()->item(0, 1)->text(), QStringLiteral("Shift(L)"));
    EXPECT_EQ(recorder->actionTable()->item(3, 2)->text(), QStringLiteral("Release ↑"));
}

// Here the press of Shift itself is seen, so its scan code decides the side and 229 is recorded.
// The Shift flag that comes with A must not add a left Shift, 225, on top of it.
TEST_F(MacroRecordingTest, RightShiftPressedWhileRecordingIsItsOwnKey)
{
    recorder->toggleRecording();
    press(Qt::Key_Shift, kScanRightShift, Qt::ShiftModifier);
    press(Qt::Key_A, kScanA, Qt::ShiftModifier);
    release(Qt::Key_A, kScanA, Qt::ShiftModifier);
    release(Qt::Key_Shift, kScanRightShift);
    EXPECT_EQ(steps(), (QList<Step>{{229, true}, {4, true}, {4, false}, {229, false}}));
}

TEST_F(MacroRecordingTest, StoppingOrLosingTheWindowReleasesHeldKeys)
{
    recorder->toggleRecording();
    press(Qt::Key_A, kScanA);
    press(Qt::Key_B, kScanB);
    // Once the window is inactive, the real releases may go to another window. The editor
    // therefore adds them itself, in the order in which the keys were pressed: A, then B.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(recorder.get(), &deactivate);
    EXPECT_EQ(steps(), (QList<Step>{{4, true}, {5, true}, {4, false}, {5, false}}));
    // The releases that follow add nothing: the keys are no longer held.
    release(Qt::Key_A, kScanA);
    EXPECT_EQ(steps().size(), 4);

    // Losing the window released the keys but did not end the recording, so this press is still
    // taken.
    press(Qt::Key_Control, kScanLeftCtrl, Qt::ControlModifier);
    recorder->toggleRecording();
    // The first four steps were checked above. Stopping adds the release of Control, for which no
    // event was sent.
    EXPECT_EQ(steps().mid(4), (QList<Step>{{224, true}, {224, false}}));
}

TEST_F(MacroRecordingTest, ActualModeMeasuresDelaysAndDefaultModeUsesTheSpinBox)
{
    // The 400 ms between the start and the first press are not counted: the first step gets 0.
    // After that each delay is the time since the step before it, 1475 - 1400 = 75 and 2475 - 1475
    // = 1000.
    now = 1000;
    recorder->toggleRecording();
    now = 1400;
    press(Qt::Key_A, kScanA);
    now = 1475;
    release(Qt::Key_A, kScanA);
    now = 2475;
    press(Qt::Key_B, kScanB);
    EXPECT_EQ(intervals(), (QList<uint32_t>{0, 75, 1000}));
    recorder->toggleRecording();

    // Index 1 is the mode with a fixed delay, and choosing it enables the spin box.
    recorder->intervalCombo()->setCurrentIndex(1);
    EXPECT_TRUE(recorder->intervalSpin()->isEnabled());
    recorder->intervalSpin()->setValue(35);
    // A fresh slot keeps these steps apart from those measured above.
    recorder->switchToSlot(1);
    recorder->toggleRecording();
    now = 9000;
    press(Qt::Key_A, kScanA);
    // 999 ms pass between press and release, yet both steps get the 35 of the spin box.
    now = 9999;
    release(Qt::Key_A, kScanA);
    EXPECT_EQ(intervals(1), (QList<uint32_t>{35, 35}));
}

TEST_F(MacroRecordingTest, InsertingPutsTheTypedStepsAboveOrBelowARow)
{
    for (int code = 10; code < 14; ++code)
        recorder->appendSlotAction(0, uint16_t(code), 1, 0);
    // Inserting starts taking keys by itself, without toggleRecording. The typed steps get indexes
    // 2 and 3, and the old step 2, code 12, moves to 4. The insert position has to advance after
    // each step, or the release would land before its press.
    recorder->insertAbove(2);
    ASSERT_TRUE(recorder->isInserting());
    EXPECT_TRUE(recorder->recordButton()->text().startsWith(QStringLiteral("Stop Insert")));
    press(Qt::Key_A, kScanA);
    release(Qt::Key_A, kScanA);
    recorder->stopRecording();
    EXPECT_EQ(steps(), (QList<Step>{{10, true}, {11, true}, {4, true}, {4, false}, {12, true}, {13, true}}));

    // Starts again from the same four steps, so the two results differ only by where the insertion
    // begins.
    recorder->clearSlotActions(0);
    for (int code = 10; code < 14; ++code)
        recorder->appendSlotAction(0, uint16_t(code), 1, 0);
    // Below row 2 means from index 3 on, so code 12 stays in place and 13 moves to index 5.
    recorder->insertBelow(2);
    press(Qt::Key_A, kScanA);
    release(Qt::Key_A, kScanA);
    recorder->stopRecording();
    EXPECT_EQ(steps(), (QList<Step>{{10, true}, {11, true}, {12, true}, {4, true}, {4, false}, {13, true}}));
}

TEST_F(MacroRecordingTest, AFullSlotTakesNoMoreSteps)
{
    // Fills the slot to its limit with code 4. B would be recorded as 5, so the last step shows
    // whether anything was overwritten.
    for (int i = 0; i < kMacroMaxActions; ++i)
        recorder->appendSlotAction(0, 4, uint8_t(i % 2), 0);
    recorder->toggleRecording();
    press(Qt::Key_B, kScanB);
    release(Qt::Key_B, kScanB);
    recorder->toggleRecording();
    // Neither the press, the release nor the stop may push the count past the limit.
    EXPECT_EQ(recorder->slotActionCount(0), kMacroMaxActions);
    EXPECT_EQ(recorder->slotAction(0, kMacroMaxActions - 1).keyCode, 4);
}

TEST_F(MacroRecordingTest, TheTimeCellTakesWholeMillisecondsOnly)
{
    recorder->appendSlotAction(0, 4, 1, 30);
    // Going to another slot and back fills the table from the slot's steps.
    recorder->switchToSlot(1);
    recorder->switchToSlot(0);
    QTableWidget *table = recorder->actionTable();
    ASSERT_EQ(table->rowCount(), 1);
    // Column 3, the time, can be edited; column 1, the key name, cannot.
    EXPECT_TRUE(table->item(0, 3)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(table->item(0, 1)->flags() & Qt::ItemIsEditable);
    // The rows build on each other, so their order matters. A refused text leaves the stored delay
    // and puts it back into the cell: "-5" and "abc" keep the first 30, while "12.5" keeps the 250
    // of the row before it. Zero is a valid delay.
    const struct
    {
        const char *text;
        uint32_t stored;
        const char *shown;
    } edits[] = {{"-5", 30, "30"}, {"abc", 30, "30"}, {"0", 0, "0"}, {"250", 250, "250"}, {"12.5", 250, "250"}};
    for (const auto &edit : edits) {
        table->item(0, 3)->setText(QString::fromLatin1(edit.text));
        EXPECT_EQ(recorder->slotAction(0, 0).timeInterval, edit.stored) << edit.text;
        EXPECT_EQ(table->item(0, 3)->text(), QString::fromLatin1(edit.shown)) << edit.text;
    }
}

TEST_F(MacroRecordingTest, TheRecordButtonCountsMinutesAndSeconds)
{
    recorder->toggleRecording();
    EXPECT_EQ(recorder->recordButton()->text(), QStringLiteral("Stop 00:00"));
    // Calling the tick directly replaces 75 seconds of waiting: 75 ticks are one minute and 15
    // seconds.
    for (int i = 0; i < 75; ++i)
        recorder->onRecordingTimerTick();
    EXPECT_EQ(recorder->recordButton()->text(), QStringLiteral("Stop 01:15"));
    recorder->toggleRecording();
    EXPECT_EQ(recorder->recordButton()->text(), QStringLiteral("Start Recording"));
    EXPECT_TRUE(recorder->bindButton()->isEnabled());
}

TEST(ActionDelegate, ButtonsSitCentredTwentySixPixelsApart)
{
    // Three buttons of 24 pixels with gaps of 2 make a group 76 wide. In a cell of 80 by 28 that
    // leaves (80 - 76) / 2 = 2 on the left and (28 - 24) / 2 = 2 above, so the first button starts
    // at 102, 42 and the next ones at 128 and 154. In a cell 71 wide, (71 - 76) / 2 gives -2.
    const QRect cell(100, 40, 80, 28);
    EXPECT_EQ(ActionDelegate::buttonRect(cell, ActionDelegate::Delete), QRect(102, 42, 24, 24));
    EXPECT_EQ(ActionDelegate::buttonRect(cell, ActionDelegate::InsertAbove), QRect(128, 42, 24, 24));
    EXPECT_EQ(ActionDelegate::buttonRect(cell, ActionDelegate::InsertBelow), QRect(154, 42, 24, 24));
    // Narrower than the group: the offset is negative and rounds toward zero.
    EXPECT_EQ(ActionDelegate::buttonRect(QRect(0, 0, 71, 20), ActionDelegate::Delete), QRect(-2, -2, 24, 24));
    // The points lie on the edges. Delete covers x from 102 to 125, so 126 and 127 fall in the
    // gap, and InsertAbove begins at 128. The last button ends at 177, so 178 misses, as does y
    // 41, one pixel above the row of buttons.
    const struct
    {
        QPoint point;
        ActionDelegate::Button button;
    } hits[] = {{{102, 42}, ActionDelegate::Delete},      {{125, 65}, ActionDelegate::Delete},
                {{126, 50}, ActionDelegate::None},        {{127, 50}, ActionDelegate::None},
                {{128, 50}, ActionDelegate::InsertAbove}, {{177, 50}, ActionDelegate::InsertBelow},
                {{178, 50}, ActionDelegate::None},        {{110, 41}, ActionDelegate::None}};
    for (const auto &hit : hits)
        EXPECT_EQ(ActionDelegate::buttonAt(cell, hit.point), hit.button) << hit.point.x() << "," << hit.point.y();
}

TEST_F(MacroRecordingTest, RowButtonsDeleteAndStartInsertingByName)
{
    for (int code = 10; code < 16; ++code)
        recorder->appendSlotAction(0, uint16_t(code), 1, 0);
    // The steps went straight into the slot; leaving it and coming back gives the table its rows
    // before they are clicked.
    recorder->switchToSlot(1);
    recorder->switchToSlot(0);
    QTableWidget *table = recorder->actionTable();
    // Hands the delegate a mouse release in the middle of the named button, in column 4 of the
    // row, without going through the view.
    const auto releaseOn = [&](int row, ActionDelegate::Button button) {
        const QModelIndex index = table->model()->index(row, 4);
        QStyleOptionViewItem option;
        option.rect = table->visualRect(index);
        // The editor is not shown here, so the view may have no rectangle for the cell. Any
        // rectangle will do, as the event position and the option both come from the same one.
        if (option.rect.isEmpty())
            option.rect = QRect(0, 28 * row, 80, 28);
        const QPointF at = ActionDelegate::buttonRect(option.rect, button).center();
        QMouseEvent event(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        return recorder->actionDelegate()->editorEvent(&event, table->model(), option, index);
    };
    EXPECT_TRUE(releaseOn(4, ActionDelegate::InsertBelow));
    EXPECT_TRUE(recorder->isInserting());
    EXPECT_EQ(table->currentRow(), 4);
    press(Qt::Key_A, kScanA);
    recorder->stopRecording();
    // Below row 4 is index 5. Stopping then adds the release of A at index 6 and pushes code 15 to
    // index 7.
    EXPECT_EQ(recorder->slotAction(0, 5).keyCode, 4);

    const int before = recorder->slotActionCount(0);
    // The slot now has 8 steps. Removing row 1, code 11, moves code 12 up to index 1.
    EXPECT_TRUE(releaseOn(1, ActionDelegate::Delete));
    EXPECT_EQ(recorder->slotActionCount(0), before - 1);
    EXPECT_EQ(recorder->slotAction(0, 1).keyCode, 12);
}

// In a language whose texts are longer (Russian), the editor grows with them: the record
// button's "Остановить вставку 00:00" while inserting, as its starting words, is shown whole.
TEST_F(MacroRecordingTest, TheEditorGrowsToShowItsTextsWholeInALongerLanguage)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // The choice is saved, the cached value dropped, and only then is the language started, so
    // that start sees the new choice.
    Utilities::saveLanguage(EditionLanguageOrder::indexOf(edition, QStringLiteral("ru")));
    Utilities::forgetCachedLanguage();
    ASSERT_EQ(InterfaceLanguage::start(edition), QStringLiteral("ru"));
    // The language outlives this test, so English is put back on every way out from here, a failed
    // ASSERT included.
    const auto english = qScopeGuard([&edition] {
        Utilities::saveLanguage(EditionLanguageOrder::indexOf(edition, QStringLiteral("en")));
        Utilities::forgetCachedLanguage();
        InterfaceLanguage::start(edition);
    });
    // The editor made by SetUp was built with the English texts, so a new one is built after the
    // switch.
    openEditor(false);
    for (int code = 10; code < 14; ++code)
        recorder->appendSlotAction(0, uint16_t(code), 1, 0);
    recorder->switchToSlot(1);
    recorder->switchToSlot(0);
    recorder->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recorder.get()));
    // Lets pending layout work finish, since the check compares texts with the sizes of their
    // widgets.
    QApplication::processEvents();
    EXPECT_EQ(TextFits::cutTexts(recorder.get()), QStringList());

    recorder->insertBelow(1);
    ASSERT_TRUE(recorder->isInserting());
    QApplication::processEvents();
    // The expected text goes through the same translation, so the test does not repeat the Russian
    // words.
    EXPECT_EQ(recorder->recordButton()->text(), MacroRecorder::tr("Stop Insert %1").arg(QStringLiteral("00:00")));
    EXPECT_EQ(TextFits::cutTexts(recorder.get()), QStringList());
    recorder->stopRecording();
}
