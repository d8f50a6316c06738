// The mouse-event editor: which rows each kind shows, what typing reports, captures.
#include "inputwidgetstestsupport.h"

#include "inputwidgets/customselectbutton.h"
#include "inputwidgets/mouseeventpluginwidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace InputWidgetsTest;

namespace {

// Row visibility as one string: click mode, button, start, destination, wheel, modifier box,
// capture (1 shown, 0 hidden).
QString rows(const MouseEventPluginWidget &editor)
{
    // The array order fixes the digit order. Each field stands for its whole row, so a drag's
    // "0011001" reads as start, destination and capture button shown, the rest hidden.
    const QWidget *shown[] = {editor.clickModeRow(), editor.buttonPicker(), editor.xField(), editor.xDestField(),
                              editor.wheelField(),   editor.modifierBox(),  editor.captureButton()};
    QString out;
    // isVisible() is true only when the ancestors are shown as well, so this reads all zeros
    // unless the editor itself is on screen.
    for (const QWidget *widget : shown)
        out += widget->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// Owns one editor per test. A test calls show() for the kind of key first and then one of the
// editor's show…Widget methods for the kind of event.
class MouseEditor : public ::testing::Test
{
protected:
    void show(const QString &controller)
    {
        // The controller is set before the editor is shown. Calling show() again with another
        // controller switches the same editor over, which the first test relies on.
        editor.setController(controller);
        editor.mouseEventShow();
    }

    MouseEventPluginWidget editor;
};

} // namespace

TEST_F(MouseEditor, EachKindShowsItsRows)
{
    struct Case
    {
        const char *controller;
        const char *kind;
        // The kinds have methods of different names and arguments, so each case wraps its own
        // call.
        std::function<void(MouseEventPluginWidget &)> run;
        const char *rows;
    };
    // Reading the first row: "1110011" means click mode, button and start shown, destination and
    // wheel hidden, modifier box and capture shown. The last case pins that the controller name is
    // compared with its case: "knob" gets the rows of a key.
    const Case cases[] = {
        {"Keypad", "click", [](auto &e) { e.showMouseClickWidget(0); }, "1110011"},
        {"Keypad", "double click", [](auto &e) { e.showMouseDoubleClickWidget(1); }, "1110011"},
        {"Keypad", "move", [](auto &e) { e.showMouseMoveWidget(); }, "0010010"},
        {"Keypad", "wheel", [](auto &e) { e.showMouseWheelRollWidget(0); }, "0100110"},
        {"Keypad", "drag", [](auto &e) { e.showMouseDragWidget(); }, "0011001"},
        {"Knob", "click", [](auto &e) { e.showMouseClickWidget(0); }, "0100010"},
        {"knob", "lower-case knob is a key", [](auto &e) { e.showMouseClickWidget(0); }, "1110011"},
    };
    // All cases run on the same editor, so each also proves that the rows of the kind before it
    // were hidden again. The drag, for example, has to put away the wheel row and modifier box
    // that the wheel case left.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.kind);
        show(QString::fromLatin1(c.controller));
        c.run(editor);
        EXPECT_EQ(rows(editor), QString::fromLatin1(c.rows));
        EXPECT_TRUE(editor.readOutLabel()->isVisible());
    }
    show("Knob");
    EXPECT_EQ(editor.eventPicker()->getItems().size(), 2) << "a knob press clicks or double-clicks";
    EXPECT_TRUE(editor.knobEventPicker()->isVisible());
    // Turning a knob has its own fields: a move shows the growth and no wheel or button, while the
    // wheel call below swaps them and selects button 1.
    editor.showKnobMouseMoveWidget();
    EXPECT_TRUE(editor.xGrowthField()->isVisible());
    EXPECT_FALSE(editor.knobWheelField()->isVisible());
    EXPECT_FALSE(editor.knobButtonPicker()->isVisible());
    editor.showKnobMouseWheelRollWidget(1);
    EXPECT_FALSE(editor.xGrowthField()->isVisible());
    EXPECT_TRUE(editor.knobWheelField()->isVisible());
    EXPECT_EQ(editor.knobButtonPicker()->getDefaultItemIndex(), 1);
    // Going back to a key must restore all five events and hide what the knob had shown.
    show("Keypad");
    EXPECT_EQ(editor.eventPicker()->getItems().size(), 5);
    EXPECT_FALSE(editor.knobEventPicker()->isVisible());
    EXPECT_FALSE(editor.xGrowthField()->isVisible());
}

TEST_F(MouseEditor, TypedNumbersFollowTheirRulesAndReportAsRead)
{
    show("Keypad");
    editor.showMouseDragWidget();
    // The fields are emptied before the spies exist, so nothing this call may report enters the
    // counts below.
    editor.clearLineEdit();
    QSignalSpy start(&editor, &MouseEventPluginWidget::sigCoordinateChanged);
    QSignalSpy dest(&editor, &MouseEventPluginWidget::sigDestCoordinateChanged);
    QSignalSpy wheel(&editor, &MouseEventPluginWidget::sigAmountOfWheelMovementChanged);
    QSignalSpy growth(&editor, &MouseEventPluginWidget::sigKnobCoordinateChanged);
    QTest::keyClicks(editor.xField(), "5");
    // An empty field is reported as -1, hence 5 for x with -1 for the untouched y.
    ASSERT_EQ(start.count(), 1);
    EXPECT_EQ(start.last(), QList<QVariant>({5, -1})) << "a single digit is kept and reported";
    QTest::keyClick(editor.xField(), Qt::Key_Backspace);
    EXPECT_EQ(start.last(), QList<QVariant>({-1, -1}));
    // Seven digits are typed and the last two are refused, so the field and the last report stop
    // at 12345.
    QTest::keyClicks(editor.yDestField(), "1234567");
    EXPECT_EQ(editor.yDestField()->text(), "12345") << "no sixth digit";
    EXPECT_EQ(dest.last(), QList<QVariant>({-1, 12345}));
    // The minus sign is accepted and makes the third report of the start; the zero after it is
    // refused and reports nothing.
    QTest::keyClicks(editor.xField(), "-0");
    EXPECT_EQ(editor.xField()->text(), "-") << "no leading zero";
    // The wheel takes three digits besides the sign, so the 4 is dropped and -123 is the last
    // value reported.
    QTest::keyClicks(editor.wheelField(), "-1234");
    EXPECT_EQ(editor.wheelField()->text(), "-123");
    EXPECT_EQ(wheel.last().first().toInt(), -123);
    editor.setKnobXCoordinate(4);
    EXPECT_EQ(growth.count(), 0) << "setting from code reports nothing";
    // The 4 set from code is the only character, so one Backspace empties the field. Growth then
    // reads 0, where an empty coordinate reads -1.
    QTest::keyClick(editor.xGrowthField(), Qt::Key_Backspace);
    EXPECT_EQ(growth.last(), QList<QVariant>({0, 0})) << "an empty growth reads 0";
    editor.setXCoordinate(77);
    EXPECT_EQ(start.count(), 3) << "5, the cleared field and the minus sign; never a write from code";
}

TEST_F(MouseEditor, DragCapturesAlternateBetweenStartAndDestination)
{
    show("Keypad");
    // Event 4 is the drag. The picker's event is set here as well as the drag rows, since the
    // captures below depend on the current event.
    editor.setDefaultMouseEvent(4);
    editor.showMouseDragWidget();
    QSignalSpy start(&editor, &MouseEventPluginWidget::sigCoordinateChanged);
    QSignalSpy dest(&editor, &MouseEventPluginWidget::sigDestCoordinateChanged);
    editor.updateCaptureCoordinate();
    EXPECT_EQ(start.count() + dest.count(), 0) << "not capturing";

    // Clicking the button switches capturing on; the update after it fills the start, so the next
    // capture belongs to the destination.
    QTest::mouseClick(editor.captureButton(), Qt::LeftButton);
    EXPECT_TRUE(editor.getCaptureStatus());
    editor.updateCaptureCoordinate();
    EXPECT_EQ(start.last(), QList<QVariant>({0, 0})) << "before any position report";
    const QList<QPoint> positions{{100, 200}, {300, 400}, {-5, 60}};
    // The turns go on from the capture above: (100, 200) goes to the destination, (300, 400) to
    // the start and (-5, 60) to the destination again, which gives two destination reports.
    for (const QPoint &at : positions) {
        editor.updateCurrentCoordinateDisplay(at.x(), at.y());
        // Each capture ends capturing, as the check below shows, so it has to be switched on again
        // for every position.
        editor.setCaptureStatus(true);
        editor.updateCaptureCoordinate();
        EXPECT_FALSE(editor.getCaptureStatus());
    }
    EXPECT_EQ(dest.count(), 2);
    EXPECT_EQ(dest.first(), QList<QVariant>({100, 200}));
    EXPECT_EQ(start.last(), QList<QVariant>({300, 400}));
    EXPECT_EQ(dest.last(), QList<QVariant>({-5, 60}));
    EXPECT_EQ(editor.readOutLabel()->text(), "Current mouse position: X: -5 Y: 60");

    editor.setDefaultMouseEvent(0);
    editor.updateCurrentCoordinateDisplay(7, 8);
    editor.setCaptureStatus(true);
    editor.updateCaptureCoordinate();
    EXPECT_EQ(start.last(), QList<QVariant>({7, 8})) << "other kinds always fill the start";
}

TEST_F(MouseEditor, ModifierBoxReportsChangesAndADragTurnsItOff)
{
    show("Keypad");
    editor.showMouseClickWidget(0);
    QSignalSpy open(&editor, &MouseEventPluginWidget::sigOpenModifier);
    // The box is already off, so setting it off changes nothing and reports nothing.
    editor.setOpenModifier(0);
    EXPECT_EQ(open.count(), 0);
    editor.setOpenModifier(1);
    ASSERT_EQ(open.count(), 1);
    // The value is the Qt check state: 2 is Qt::Checked and 0 is Qt::Unchecked.
    EXPECT_EQ(open.last().first().toInt(), 2);
    EXPECT_TRUE(editor.modifierRow()->isVisible());
    editor.showMouseDragWidget();
    EXPECT_EQ(open.count(), 3) << "once for the untick, once more explicitly";
    EXPECT_EQ(open.last().first().toInt(), 0);
    EXPECT_FALSE(editor.modifierRow()->isVisible());
    // The box is off by now, so only the explicit report is added: 3 becomes 4.
    editor.showMouseDragWidget();
    EXPECT_EQ(open.count(), 4) << "reported off even when it already was";
}

TEST_F(MouseEditor, PickersIgnoreStaleIndicesAndReportPicks)
{
    show("Keypad");
    editor.showMouseClickWidget(1);
    EXPECT_EQ(editor.buttonPicker()->getDefaultItemIndex(), 1);
    const QString shown = editor.buttonPicker()->text();
    // The picker holds two buttons, so index 3 matches none and the text of button 1 has to stay.
    editor.showMouseWheelRollWidget(3);
    EXPECT_EQ(editor.buttonPicker()->getItems().size(), 2);
    EXPECT_EQ(editor.buttonPicker()->text(), shown) << "an invalid button keeps the previous text";
    // An index past the five events, an unknown event name and an unknown mode id are all ignored;
    // mode 1 stays checked.
    editor.setDefaultMouseEvent(7);
    editor.setDefaultMouseEvent(QStringLiteral("no such event"));
    editor.setDefaultMouseRadioButton(5);
    EXPECT_EQ(editor.clickModeGroup()->checkedId(), 1);

    QSignalSpy events(&editor, &MouseEventPluginWidget::sigEventChanged);
    QSignalSpy modes(&editor, &MouseEventPluginWidget::sigButtonClicked);
    // The entry is handed over directly, so no modal menu opens. Entry 3 of the menu is reported
    // as event 3.
    editor.eventPicker()->pickMenuEntry(entry(editor.eventPicker()->menu(), 3));
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.first().first().toInt(), 3);
    // The click-mode row is shown for click kinds only, so it is brought back before one of its
    // radio buttons is clicked.
    editor.showMouseClickWidget(0);
    QTest::mouseClick(editor.clickModeGroup()->button(2), Qt::LeftButton);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.first().first().toInt(), 2);
}
