// Keys typed on the X server (through the program's own XTest keyboard simulation) recorded
// by the macro editor: modifiers, right Shift, a held key, and Bind writing what was typed.
#include "../macrorecorderfixture.h"

#include "kxlibrary/simulatedkeyboardevent.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>

#include <X11/Xlib.h>
// Xlib names its event types as macros, which Qt uses as enumerators.
#undef KeyPress
#undef KeyRelease

namespace {

// macOS key codes of the simulation's key table.
constexpr int kA = 0, kB = 11, kShift = 56, kRightShift = 60, kEscape = 53;

} // namespace

class MacroTypingTest : public MacroRecorderTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY")
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the private X server of scripts/test.sh";
        openKeyboard();
        openEditor(false);
        recorder->setGeometry(200, 100, 560, 640);
        recorder->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(recorder.get()));
        // No window manager runs under the test server: give the focus the way one would.
        Display *display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XSetInputFocus(display, static_cast<Window>(recorder->winId()), RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        XCloseDisplay(display);
        recorder->activateWindow();
        ASSERT_TRUE(until([this] { return QApplication::activeWindow() == recorder.get(); }));
    }

    void TearDown() override
    {
        SimulatedKeyboardEvent keyboard;
        for (int key : {kA, kB, kShift, kRightShift})
            keyboard.sendKeyUp(key);
        MacroRecorderTest::TearDown();
    }

    QList<QPair<int, bool>> steps(int slot = 0) const
    {
        QList<QPair<int, bool>> found;
        for (int i = 0; i < recorder->slotActionCount(slot); ++i)
            found.append({recorder->slotAction(slot, i).keyCode, recorder->slotAction(slot, i).isKeyDown != 0});
        return found;
    }
};

TEST_F(MacroTypingTest, AReadMacroIsRetypedAndBindWritesItWithItsPieces)
{
    // The keyboard holds a macro in M2; the editor reads it into M2.
    macros->setMacro(macroOf(2, {9}, 30));
    recorder->readFromDevice();
    ASSERT_TRUE(until([this] { return recorder->slotActionCount(1) == 30; }));
    recorder->switchToSlot(1);
    recorder->clearActions();

    recorder->toggleRecording();
    SimulatedKeyboardEvent keyboard;
    ASSERT_TRUE(keyboard.implementSimulateKeyboardInput(QList<quint16>{kShift, kA}, false));
    ASSERT_TRUE(keyboard.implementSimulateKeyboardInput(QList<quint16>{kRightShift, kB}, false));
    ASSERT_TRUE(keyboard.sendKey(kEscape, true));
    ASSERT_TRUE(until([this] { return recorder->slotActionCount(1) >= 10; }));
    const QList<QPair<int, bool>> expected = {{225, true}, {4, true},   {4, false},  {225, false}, {229, true},
                                               {5, true},   {5, false},  {229, false}, {41, true},  {41, false}};
    EXPECT_EQ(steps(1), expected);
    EXPECT_TRUE(recorder->isVisible()) << "Escape is recorded, it does not close the editor";

    recorder->toggleRecording();
    simulated->clearRequests();
    recorder->bindMacroToKey();
    // 16 + 10 x 8 = 96 bytes: the "REC" header, then pieces of 64 and 32 bytes.
    ASSERT_TRUE(simulated->waitForRequests(3, 10000));
    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests.at(0).record.payload, KeyboardMacroPackets::recordHeader(96, 64));
    EXPECT_EQ(requests.at(1).record.payload.size(), 64);
    EXPECT_EQ(requests.at(2).record.payload.size(), 32);
    ASSERT_TRUE(until([this] { return macros->macro(1).actionCount == 10; }));
    EXPECT_EQ(macros->macro(1).actions[4].keyCode, 229);
    ASSERT_EQ(macros->macro(1).bindKeyCount, 2);
    EXPECT_EQ(macros->macro(1).bindKeys[0], 9);
    EXPECT_EQ(macros->macro(1).bindKeys[1], kKey);
}

namespace {
// Counts the server's automatic repeats that reach the editor.
class RepeatCounter : public QObject
{
public:
    int repeats = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->isAutoRepeat())
            ++repeats;
        return false;
    }
};
} // namespace

TEST_F(MacroTypingTest, AHeldKeyIsOnePressAndOneRelease)
{
    RepeatCounter counter;
    recorder->installEventFilter(&counter);
    recorder->toggleRecording();
    SimulatedKeyboardEvent keyboard;
    ASSERT_TRUE(keyboard.sendKeyDown(kA));
    ASSERT_TRUE(until([this] { return recorder->slotActionCount(0) >= 1; }));
    const bool repeated = until([&] { return counter.repeats >= 2; });
    ASSERT_TRUE(keyboard.sendKeyUp(kA));
    ASSERT_TRUE(until([this] { return recorder->slotActionCount(0) >= 2; }));
    EXPECT_EQ(steps(), (QList<QPair<int, bool>>{{4, true}, {4, false}}));
    if (!repeated)
        GTEST_SKIP() << "the X server sent no automatic repeats";
}
