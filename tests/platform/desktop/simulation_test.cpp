/*
 * Sends simulated keys, text, clicks, moves and wheel turns through the X server and checks what a
 * real Qt window receives. The fixture shows a focused probe window that records its events; each
 * test simulates input, waits until enough events have arrived and then compares them. Mouse tests
 * convert between the probe's own coordinates and global ones. The scaling test runs this same
 * program again as a child process, since the scale factor has to be set before Qt starts.
 */
#include "desktoptestsupport.h"
#include "probewindow.h"

#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/simulatedmouseevent.h"
#include "kxlibrary/utilitiesmac.h"
#include "os/quartzmouse.h"

#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <algorithm>

#include <X11/Xlib.h>

#include <gtest/gtest.h>

// Simulated keys go to the window with the focus, so each test starts with a fresh probe that has
// it. A fatal failure in SetUp keeps the test body from running.
class KeyboardSimulation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        ASSERT_TRUE(probe.showAndFocus()) << "the probe window did not get the focus";
    }
    ProbeWindow probe;
};

TEST_F(KeyboardSimulation, CombinationPressesInOrderAndReleasesInReverse)
{
    SimulatedKeyboardEvent keyboard;
    // Shift + A, given as macOS key codes.
    ASSERT_TRUE(keyboard.implementSimulateKeyboardInput(QList<quint16>{56, 0}, false));
    // Two keys make four events: Shift down, A down, A up, Shift up.
    ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 4; }));
    ASSERT_EQ(probe.keys.size(), 4);
    EXPECT_TRUE(probe.keys[0].press);
    EXPECT_EQ(probe.keys[0].key, Qt::Key_Shift);
    EXPECT_TRUE(probe.keys[1].press);
    EXPECT_EQ(probe.keys[1].key, Qt::Key_A);
    // Shift is already down when A arrives, which is also why the text is a capital letter.
    EXPECT_TRUE(probe.keys[1].modifiers & Qt::ShiftModifier);
    EXPECT_EQ(probe.keys[1].text, QStringLiteral("A"));
    EXPECT_FALSE(probe.keys[2].press);
    EXPECT_EQ(probe.keys[2].key, Qt::Key_A);
    EXPECT_FALSE(probe.keys[3].press);
    EXPECT_EQ(probe.keys[3].key, Qt::Key_Shift);
}

TEST_F(KeyboardSimulation, SingleKeysAndMediaKeys)
{
    SimulatedKeyboardEvent keyboard;
    // macCode says which numbering value belongs to: 122 is F1 as a macOS key code, while 173 to
    // 179 are media keys in the other numbering.
    struct Case { int value; bool macCode; int qtKey; };
    const QList<Case> cases = {
        {36, true, Qt::Key_Return}, {53, true, Qt::Key_Escape}, {122, true, Qt::Key_F1},
        {123, true, Qt::Key_Left}, {117, true, Qt::Key_Delete}, {48, true, Qt::Key_Tab},
        {175, false, Qt::Key_VolumeUp}, {174, false, Qt::Key_VolumeDown}, {173, false, Qt::Key_VolumeMute},
        {176, false, Qt::Key_MediaNext}, {177, false, Qt::Key_MediaPrevious},
        {178, false, Qt::Key_MediaStop}, {179, false, Qt::Key_MediaPlay},
    };
    for (const Case &c : cases) {
        // Starting empty lets the check below demand exactly this case's key and nothing left from
        // the case before.
        probe.clear();
        ASSERT_TRUE(keyboard.sendKey(c.value, c.macCode)) << c.value;
        ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 2; })) << c.value;
        EXPECT_EQ(probe.pressedKeys(), QList<int>{c.qtKey}) << c.value;
    }
}

TEST_F(KeyboardSimulation, HeldKeysStayDownUntilReleased)
{
    SimulatedKeyboardEvent keyboard;
    ASSERT_TRUE(keyboard.sendKeysDown(QList<quint16>{59, 8}, true));   // Control, C
    ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 2; }));
    EXPECT_TRUE(probe.keys[1].modifiers & Qt::ControlModifier);
    EXPECT_EQ(probe.keys[1].key, Qt::Key_C);
    // The down call filled entries 0 and 1. This call adds C as entry 2 and Control as entry 3,
    // since C is listed first.
    ASSERT_TRUE(keyboard.sendKeysUp(QList<quint16>{8, 59}, true));
    ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 4; }));
    EXPECT_FALSE(probe.keys[3].press);
    EXPECT_EQ(probe.keys[3].key, Qt::Key_Control);
}

TEST_F(KeyboardSimulation, StringsOfAnyScriptArriveAsText)
{
    SimulatedKeyboardEvent keyboard;
    // The texts go from plain ASCII over accented letters, Japanese and Cyrillic to an emoji above
    // U+FFFF, which takes two UTF-16 units in a QString and still has to arrive whole.
    const QStringList texts = {
        QStringLiteral("Hello, World! 42"),
        QStringLiteral("caf\u00e9 \u00fcber \u20ac5"),
        QStringLiteral("\u65e5\u672c\u8a9e \u043f\u0440\u0438\u0432\u0435\u0442"),
        QStringLiteral("\U0001F600 ok"),
    };
    for (const QString &text : texts) {
        probe.clear();
        ASSERT_TRUE(keyboard.sendString(text)) << text.toStdString();
        ASSERT_TRUE(waitUntil([&] { return probe.typedText() == text; }))
            << "typed " << probe.typedText().toStdString() << " instead of " << text.toStdString();
    }
    // At the end of the program the borrowed key codes go back to the keyboard map.
    probe.clear();
    // This character has to be typed first, so that there is a borrowed key code to give back.
    ASSERT_TRUE(keyboard.sendString(QStringLiteral("\ua000")));
    ASSERT_TRUE(waitUntil([&] { return probe.typedText() == QStringLiteral("\ua000"); }));
    UtilitiesMac::tryToReleaseHidEventSource();
    // A new connection reads the keyboard map from the server and does not depend on a copy held
    // by the program's own connection.
    Display *dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    // Unicode keysyms are 0x01000000 plus the code point, here 0x0100a000. A result of 0 means
    // that no key carries it.
    EXPECT_EQ(XKeysymToKeycode(dpy, 0x01000000 | 0xa000), 0);   // the keysym of U+A000
    // Ordinary keys must survive the clean-up; this also shows that the 0 above does not come from
    // an empty map.
    EXPECT_NE(XKeysymToKeycode(dpy, 'a'), 0);
    XCloseDisplay(dpy);
    probe.clear();
    // Typing has to work again after the release, with a character that needs a key code borrowed
    // anew.
    ASSERT_TRUE(keyboard.sendString(QStringLiteral("\u65e5!")));
    EXPECT_TRUE(waitUntil([&] { return probe.typedText() == QStringLiteral("\u65e5!"); }));
}

TEST_F(KeyboardSimulation, UnknownKeyValuesAreRefused)
{
    SimulatedKeyboardEvent keyboard;
    // A value without a key, a negative value and an empty combination must each be reported as a
    // failure, not pass as a success that typed nothing.
    EXPECT_FALSE(keyboard.sendKeyDown(250));
    EXPECT_FALSE(keyboard.sendKey(-1, true));
    EXPECT_FALSE(keyboard.implementSimulateKeyboardInput(QList<quint16>{}, false));
}

// Takes over the focused probe and its SetUp; the type of its own gives the mouse tests a separate
// suite name.
class MouseSimulation : public KeyboardSimulation
{
};

TEST_F(MouseSimulation, ClicksLandWhereAsked)
{
    SimulatedMouseEvent mouse;
    // Clicks are asked for in global positions but recorded in the window's own, so the window's
    // corner is added here and left out of the expected position.
    const QPoint origin = probe.mapToGlobal(QPoint(0, 0));
    struct Case { int button; Qt::MouseButton qt; };
    // VerticalWheel given as a button means a click of the wheel, which Qt reports as the middle
    // button.
    const QList<Case> cases = {
        {SimulatedMouseEvent::LeftButton, Qt::LeftButton}, {SimulatedMouseEvent::RightButton, Qt::RightButton},
        {SimulatedMouseEvent::VerticalWheel, Qt::MiddleButton}, {SimulatedMouseEvent::SideButton1, Qt::BackButton},
        {SimulatedMouseEvent::SideButton2, Qt::ForwardButton},
    };
    int offset = 0;
    for (const Case &c : cases) {
        probe.clear();
        // Shifts each click by 20, from x = 50 in the first case to x = 130 in the fifth, so a
        // stale position would be noticed.
        offset += 20;
        // The three flags stand for press, release and putting the cursor back afterwards.
        ASSERT_TRUE(mouse.simulateMouseClick(c.button, origin.x() + 30 + offset, origin.y() + 40, true, true, false));
        ASSERT_TRUE(waitUntil([&] { return probe.clicks.size() >= 2; })) << c.button;
        EXPECT_EQ(probe.clicks[0].button, c.qt);
        EXPECT_TRUE(probe.clicks[0].press);
        EXPECT_EQ(probe.clicks[0].pos, QPoint(30 + offset, 40));
        EXPECT_FALSE(probe.clicks[1].press);
        // Each case uses another button, so no two clicks make a double click.
    }
    EXPECT_FALSE(mouse.simulateMouseClick(6, origin.x(), origin.y(), true, true, false));
}

TEST_F(MouseSimulation, PressOnlyReleaseOnlyAndDoubleClick)
{
    SimulatedMouseEvent mouse;
    const QPoint at = probe.mapToGlobal(QPoint(50, 60));
    ASSERT_TRUE(mouse.simulateMouseClick(SimulatedMouseEvent::LeftButton, at.x(), at.y(), true, false, false));
    ASSERT_TRUE(waitUntil([&] { return probe.clicks.size() >= 1; }));
    // The release comes 10 to the right of the press, at 50 + 10 = 60 in the window, so it must
    // carry its own position.
    ASSERT_TRUE(mouse.simulateMouseClick(SimulatedMouseEvent::LeftButton, at.x() + 10, at.y(), false, true, false));
    ASSERT_TRUE(waitUntil([&] { return probe.clicks.size() >= 2; }));
    EXPECT_TRUE(probe.clicks[0].press);
    EXPECT_FALSE(probe.clicks[1].press);
    EXPECT_EQ(probe.clicks[1].pos, QPoint(60, 60));

    // Waits out the double click interval, so that the press above cannot pair up with the clicks
    // that follow.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    probe.clear();
    ASSERT_TRUE(mouse.simulateMouseDoubleClick(SimulatedMouseEvent::LeftButton, at.x(), at.y(), false));
    // A double click is press, release, press, release, hence four entries. The check leaves open
    // which of them carries the double click mark.
    ASSERT_TRUE(waitUntil([&] { return probe.clicks.size() >= 4; }));
    EXPECT_TRUE(std::any_of(probe.clicks.cbegin(), probe.clicks.cend(), [](const ProbeWindow::Click &c) { return c.doubleClick; }));
}

TEST_F(MouseSimulation, MovesAbsoluteRelativeAndRestoresTheCursor)
{
    SimulatedMouseEvent mouse;
    ASSERT_TRUE(mouse.simulateMouseMove(300, 200, true));
    // The relative move starts from wherever the cursor is, so the absolute one must have taken
    // effect first.
    ASSERT_TRUE(waitUntil([] { return QCursor::pos() == QPoint(300, 200); }));
    // With false the numbers are distances: 300 - 50 = 250 and 200 + 25 = 225.
    ASSERT_TRUE(mouse.simulateMouseMove(-50, 25, false));
    ASSERT_TRUE(waitUntil([] { return QCursor::pos() == QPoint(250, 225); }));
    const QPoint inside = probe.mapToGlobal(QPoint(20, 20));
    ASSERT_TRUE(mouse.simulateMouseClick(SimulatedMouseEvent::LeftButton, inside.x(), inside.y(), true, true, true));
    ASSERT_TRUE(waitUntil([&] { return probe.clicks.size() >= 2; }));
    // The click went to the probe, yet the cursor must return to where the relative move had left
    // it.
    EXPECT_TRUE(waitUntil([] { return QCursor::pos() == QPoint(250, 225); }));
}

TEST_F(MouseSimulation, WheelTurnsByNotches)
{
    SimulatedMouseEvent mouse;
    const QPoint at = probe.mapToGlobal(QPoint(100, 100));
    // Wheel events go to the window under the cursor, so the cursor must be over the probe first.
    mouse.simulateMouseMove(at.x(), at.y(), true);
    ASSERT_TRUE(mouse.simulateMouseWheelMovement(SimulatedMouseEvent::VerticalWheel, 3));
    ASSERT_TRUE(waitUntil([&] { return probe.wheelSteps.size() >= 3; }));
    for (const QPoint &step : probe.wheelSteps)
        EXPECT_GT(step.y(), 0);
    probe.clear();
    ASSERT_TRUE(mouse.simulateMouseWheelMovement(SimulatedMouseEvent::VerticalWheel, -2));
    ASSERT_TRUE(waitUntil([&] { return probe.wheelSteps.size() >= 2; }));
    EXPECT_LT(probe.wheelSteps[0].y(), 0);
    probe.clear();
    ASSERT_TRUE(mouse.simulateMouseWheelMovement(SimulatedMouseEvent::HorizontalWheel, 1));
    ASSERT_TRUE(waitUntil([&] { return probe.wheelSteps.size() >= 1; }));
    // Only the axis is checked here; the direction of a horizontal turn is left open.
    EXPECT_NE(probe.wheelSteps[0].x(), 0);
    // A button that is no wheel and a turn by zero notches are both refused.
    EXPECT_FALSE(mouse.simulateMouseWheelMovement(SimulatedMouseEvent::LeftButton, 1));
    EXPECT_FALSE(mouse.simulateMouseWheelMovement(SimulatedMouseEvent::VerticalWheel, 0));
}

// With a scale factor, Qt positions and X pixels differ; simulation and hook speak Qt's. Checked
// in a child process started with QT_SCALE_FACTOR=2.
TEST(ScaledScreen, PositionsAreQtPositions)
{
    REQUIRE_X_DISPLAY();
    // The variable marks the child. Without this branch the child would start another child, and
    // so on.
    if (qEnvironmentVariableIsSet("TREVIX_SCALE_CHILD")) {
        // Makes sure that the scale took effect; at a ratio of 1 the comparison below would mean
        // nothing.
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        ASSERT_TRUE(SimulatedMouseEvent().simulateMouseMove(100, 50, true));
        EXPECT_TRUE(waitUntil([] { return QCursor::pos() == QPoint(100, 50); }));
        Display *dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &wx, &wy, &mask);
        XCloseDisplay(dpy);
        // X counts in pixels, so Qt's (100, 50) at scale 2 is (200, 100) on the root window.
        EXPECT_EQ(QPoint(x, y), QPoint(200, 100));
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("TREVIX_SCALE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // The filter limits the child to this one test.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScaledScreen.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // Failed checks in the child show up here only through its exit code, so its output is added
    // to the message.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

TEST_F(MouseSimulation, QuartzDragPressesMovesAndReleases)
{
    // Records only the moves made with the left button down, so plain cursor travel does not count
    // as dragging.
    struct DragProbe : ProbeWindow
    {
        QList<QPoint> moves;
        void mouseMoveEvent(QMouseEvent *event) override
        {
            if (event->buttons() & Qt::LeftButton)
                moves << event->position().toPoint();
        }
    };
    DragProbe drag;
    ASSERT_TRUE(drag.showAndFocus());
    const QPoint from = drag.mapToGlobal(QPoint(30, 30));
    const QPoint to = drag.mapToGlobal(QPoint(200, 150));
    QuartzMouse::press(from);
    QuartzMouse::move(to);
    QuartzMouse::release(to);
    ASSERT_TRUE(waitUntil([&] { return drag.clicks.size() >= 2; }));
    EXPECT_EQ(drag.clicks[0].pos, QPoint(30, 30));
    EXPECT_TRUE(drag.clicks[0].press);
    EXPECT_EQ(drag.clicks[1].pos, QPoint(200, 150));
    EXPECT_FALSE(drag.clicks[1].press);
    ASSERT_FALSE(drag.moves.isEmpty());
    // The end point is fixed, but the number of steps on the way is not.
    EXPECT_EQ(drag.moves.last(), QPoint(200, 150));

    // A point beyond every screen lands on the primary screen's edge.
    QuartzMouse::move(QPoint(5000, 5000));
    // The last pixel of a 1920 by 1080 screen at the origin is (1919, 1079), so the test needs a
    // primary screen of that size.
    EXPECT_TRUE(waitUntil([] { return QCursor::pos() == QPoint(1919, 1079); }));
}
