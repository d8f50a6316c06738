// The mouse pane's fill and handlers: stored repairs, what each change stores.
#include "inspectortestsupport.h"

#include "inputwidgets/customselectbutton.h"
#include "inputwidgets/mouseeventpluginwidget.h"
#include "kxlibrary/hook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace {
QString mouse() { return InspectorDispatch::kBuiltInPrefix + QStringLiteral("mouse.event"); }

// Chooses by position, so the tests do not depend on the entry's text. The index must exist in the
// menu, because at() does no fallback.
void pick(CustomSelectButton *picker, int index)
{
    picker->pickMenuEntry(picker->menu()->actions().at(index));
}
} // namespace

using MousePane = InspectorTest;

TEST_F(MousePane, ANewActionIsStoredWithItsFirstEntries)
{
    for (const QString &controller : {QStringLiteral("Keypad"), QStringLiteral("Knob")}) {
        SCOPED_TRACE(controller.toStdString());
        KXActionCanvasLabel *key = makeKey(mouse(), {}, controller);
        panel->showActionPropertyInspectorWidget(key);
        const QJsonObject stored = key->getSettings(-2);
        // The default of -1 tells a missing value from a stored 0; with a plain toInt() both would
        // read as 0.
        EXPECT_EQ(stored.value("mouseEventIndex").toInt(-1), 0);
        EXPECT_EQ(stored.value("mouseButtonIndex").toInt(-1), 0);
        EXPECT_EQ(stored.value("mouseRadioButtonIndex").toInt(-1), 0);
        MouseEventPluginWidget *editor = panel->actionPanes().mouseEditor;
        EXPECT_EQ(editor->eventPicker()->text(), QStringLiteral("Mouse Click"));
        EXPECT_EQ(editor->buttonPicker()->text(), QStringLiteral("Mouse Left Button"));
        // A knob stores a second pair of indexes under names ending in "Knob", in addition to the
        // three values checked above for both controllers.
        if (controller == QLatin1String("Knob")) {
            EXPECT_EQ(stored.value("mouseEventIndexKnob").toInt(-1), 0);
            EXPECT_EQ(stored.value("mouseButtonIndexKnob").toInt(-1), 0);
            EXPECT_FALSE(stored.contains("openModifier")) << "a knob's missing option means off";
            EXPECT_EQ(editor->knobEventPicker()->text(), QStringLiteral("Mouse Wheel Scroll"));
        } else {
            EXPECT_EQ(stored.value("openModifier").toInt(-1), 0);
            EXPECT_TRUE(editor->clickModeGroup()->button(0)->isChecked());
        }
        // Shown again: nothing more is written.
        const QJsonObject before = key->getSettings(-2);
        panel->showActionPropertyInspectorWidget(key);
        EXPECT_EQ(key->getSettings(-2), before);
    }
}

TEST_F(MousePane, EditsAreStoredAsTheEditorReportsThem)
{
    KXActionCanvasLabel *key = makeKey(mouse(), {{"mouseEventIndex", 3}, {"mouseButtonIndex", 1}, {"mouseRadioButtonIndex", 0},
                                                 {"openModifier", 2}, {"yCoordinate", 200}, {"xCoordinate", 5},
                                                 {"Shift", true}});
    panel->showActionPropertyInspectorWidget(key);
    MouseEventPluginWidget *editor = panel->actionPanes().mouseEditor;
    // A button index has a meaning only together with its event: index 1 under event 3 is the
    // horizontal wheel. That is why choosing another event has to reset it.
    EXPECT_EQ(editor->buttonPicker()->text(), QStringLiteral("Mouse Horizontal Wheel"));
    EXPECT_TRUE(editor->modifierBox()->isChecked());

    // Another event resets the button in the same write.
    pick(editor->eventPicker(), 0);
    EXPECT_EQ(key->getSettings(-2).value("mouseEventIndex").toInt(), 0);
    EXPECT_EQ(key->getSettings(-2).value("mouseButtonIndex").toInt(), 0);
    EXPECT_EQ(editor->buttonPicker()->text(), QStringLiteral("Mouse Left Button"));

    // Clearing x while y holds 200.
    editor->xField()->setFocus();
    editor->xField()->selectAll();
    // A real key press is sent because QLineEdit emits textEdited for user edits only, not for
    // setText.
    QTest::keyClick(editor->xField(), Qt::Key_Backspace);
    // An emptied coordinate is stored as -1, so it differs from a typed 0. The other coordinate
    // must survive the write.
    EXPECT_EQ(key->getSettings(-2).value("xCoordinate").toInt(), -1);
    EXPECT_EQ(key->getSettings(-2).value("yCoordinate").toInt(), 200);

    // The modifier option and the modifiers themselves.
    editor->modifierBox()->click();
    EXPECT_EQ(key->getSettings(-2).value("openModifier").toInt(-1), 0);
}

TEST_F(MousePane, ADragHoldsNoModifiers)
{
    // Event 4 is stored together with a modifier option of 2, a pair the pane does not keep.
    KXActionCanvasLabel *key = makeKey(mouse(), {{"mouseEventIndex", 4}, {"mouseButtonIndex", 0}, {"mouseRadioButtonIndex", 0},
                                                 {"openModifier", 2}});
    panel->showActionPropertyInspectorWidget(key);
    // Showing the pane is enough to turn the stored 2 into 0; no edit is made. The box is hidden
    // as well, so the user cannot switch the option on again.
    EXPECT_EQ(key->getSettings(-2).value("openModifier").toInt(-1), 0);
    EXPECT_FALSE(panel->actionPanes().mouseEditor->modifierBox()->isVisibleTo(panel.get()));
}

TEST_F(MousePane, AKnobStepAndWheelAmountAreShownAndStored)
{
    KXActionCanvasLabel *key = makeKey(mouse(), {{"mouseEventIndex", 0}, {"mouseButtonIndex", 0}, {"mouseRadioButtonIndex", 0},
                                                 {"mouseEventIndexKnob", 1}, {"mouseButtonIndexKnob", 0},
                                                 {"xCoordinateKnob", -20}, {"yCoordinateKnob", 0},
                                                 {"amountOfWheelMovement", 4}},
                                       QStringLiteral("Knob"));
    panel->showActionPropertyInspectorWidget(key);
    MouseEventPluginWidget *editor = panel->actionPanes().mouseEditor;
    // A negative step is shown as it is, while a step of 0 leaves its field empty.
    EXPECT_EQ(editor->xGrowthField()->text(), QStringLiteral("-20"));
    EXPECT_TRUE(editor->yGrowthField()->text().isEmpty());
    // Moves from event 1 to event 0, the wheel scroll, whose amount is typed into the next field.
    pick(editor->knobEventPicker(), 0);
    EXPECT_EQ(key->getSettings(-2).value("mouseEventIndexKnob").toInt(-1), 0);
    editor->knobWheelField()->setFocus();
    // The typed 4 equals the amountOfWheelMovement already stored. A check for changes against
    // that value would find none and skip the write. The knob's own key ends in a lower-case
    // "knob", and JSON keys are case-sensitive.
    QTest::keyClicks(editor->knobWheelField(), "4");
    EXPECT_EQ(key->getSettings(-2).value("amountOfWheelMovementknob").toInt(), 4)
        << "compared with its own stored value, not the key's wheel amount";
}

TEST_F(MousePane, WithoutAHookACaptureNeverCompletes)
{
    KXActionCanvasLabel *key = makeKey(mouse(), {{"mouseEventIndex", 0}});
    panel->showActionPropertyInspectorWidget(key);
    MouseEventPluginWidget *editor = panel->actionPanes().mouseEditor;
    editor->setCaptureStatus(true);
    // The position and the press are handed straight to the panel, with no real mouse input
    // involved.
    panel->getCurrentMouseCoordinate(10, 20);
    panel->getMousePressValue(1);
    // The expectation holds only where the process has no hook. With one present the test checks
    // nothing beyond the calls returning.
    if (!Hook::instance()) {
        EXPECT_TRUE(editor->getCaptureStatus());
    }
}
