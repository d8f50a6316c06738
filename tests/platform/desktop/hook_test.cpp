#include "desktoptestsupport.h"
#include "probewindow.h"

#include "kxlibrary/hook.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/simulatedmouseevent.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QList<unsigned> valuesOf(const QSignalSpy &spy)
{
    QList<unsigned> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toUInt();
    return values;
}

} // namespace

class GlobalHook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        hook = Hook::instance();
        ASSERT_NE(hook, nullptr);
        // The probe takes the simulated input, so none of it reaches another window.
        ASSERT_TRUE(probe.showAndFocus());
    }
    void TearDown() override
    {
        if (hook)
            hook->disableHook();
    }
    Hook *hook = nullptr;
    ProbeWindow probe;
};

TEST_F(GlobalHook, KeyboardReportsKeysAndModifiersAsKeyValues)
{
    QSignalSpy downs(hook, &Hook::sendKeyDownValue);
    QSignalSpy ups(hook, &Hook::sendKeyUpValue);
    QSignalSpy flags(hook, &Hook::sendFlagsValue);
    hook->enableKeyboardHook();
    EXPECT_TRUE(hook->isKeyboardHookEnabled());

    SimulatedKeyboardEvent keyboard;
    // Command + Shift + C, then F5 and the keypad's 7.
    ASSERT_TRUE(keyboard.implementSimulateKeyboardInput(QList<quint16>{55, 56, 8}, false));
    ASSERT_TRUE(keyboard.sendKey(96, true));
    ASSERT_TRUE(keyboard.sendKey(89, true));
    ASSERT_TRUE(waitUntil([&] { return ups.size() >= 5; }));
    EXPECT_EQ(valuesOf(flags), (QList<unsigned>{55, 56}));
    EXPECT_EQ(valuesOf(downs), (QList<unsigned>{8, 96, 89}));
    EXPECT_EQ(valuesOf(ups), (QList<unsigned>{8, 56, 55, 96, 89}));
    // The window with the focus still got every key.
    EXPECT_TRUE(waitUntil([&] { return probe.pressedKeys().contains(Qt::Key_F5); }));
}

TEST_F(GlobalHook, NothingIsReportedWhileDisabled)
{
    QSignalSpy downs(hook, &Hook::sendKeyDownValue);
    QSignalSpy presses(hook, &Hook::sendMousePressValue);
    hook->enableKeyboardHook();
    hook->enableMouseHook();
    hook->disableHook();
    EXPECT_FALSE(hook->isKeyboardHookEnabled());
    EXPECT_FALSE(hook->isMouseHookEnabled());
    SimulatedKeyboardEvent keyboard;
    ASSERT_TRUE(keyboard.sendKey(0, true));
    const QPoint at = probe.mapToGlobal(QPoint(10, 10));
    ASSERT_TRUE(SimulatedMouseEvent().simulateMouseClick(SimulatedMouseEvent::LeftButton, at.x(), at.y(), true, true, false));
    // The probe's receipt proves the events went through the server before we look.
    ASSERT_TRUE(waitUntil([&] { return probe.keys.size() >= 2 && probe.clicks.size() >= 2; }));
    settleEvents();
    EXPECT_TRUE(downs.isEmpty());
    EXPECT_TRUE(presses.isEmpty());

    // Only the keyboard again: the mouse stays silent.
    hook->enableKeyboardHook();
    ASSERT_TRUE(SimulatedMouseEvent().simulateMouseClick(SimulatedMouseEvent::LeftButton, at.x(), at.y(), true, true, false));
    ASSERT_TRUE(keyboard.sendKey(0, true));
    ASSERT_TRUE(waitUntil([&] { return downs.size() >= 1; }));
    EXPECT_TRUE(presses.isEmpty());
}

TEST_F(GlobalHook, MouseReportsPositionsAndButtons)
{
    QSignalSpy positions(hook, &Hook::sendCurrentMouseCoordinate);
    QSignalSpy presses(hook, &Hook::sendMousePressValue);
    hook->enableMouseHook();
    EXPECT_TRUE(hook->isMouseHookEnabled());
    SimulatedMouseEvent mouse;
    ASSERT_TRUE(mouse.simulateMouseMove(321, 234, true));
    ASSERT_TRUE(waitUntil([&] {
        return !positions.isEmpty() && positions.last().at(0).toInt() == 321 && positions.last().at(1).toInt() == 234;
    }));
    const QPoint at = probe.mapToGlobal(QPoint(40, 40));
    ASSERT_TRUE(mouse.simulateMouseClick(SimulatedMouseEvent::RightButton, at.x(), at.y(), true, true, false));
    ASSERT_TRUE(mouse.simulateMouseClick(SimulatedMouseEvent::LeftButton, at.x(), at.y(), true, true, false));
    ASSERT_TRUE(mouse.simulateMouseWheelMovement(SimulatedMouseEvent::VerticalWheel, 2));
    ASSERT_TRUE(mouse.simulateMouseClick(SimulatedMouseEvent::SideButton1, at.x(), at.y(), true, true, false));
    ASSERT_TRUE(waitUntil([&] { return presses.size() >= 3; }));
    settleEvents();
    EXPECT_EQ(valuesOf(presses), (QList<unsigned>{1, 0, 4}));
    EXPECT_EQ(positions.last().at(0).toInt(), at.x());
    EXPECT_EQ(positions.last().at(1).toInt(), at.y());
}

// Without a display the hook is absent and says so once; the check runs in a child process,
// since this process already holds a hook on the test server.
TEST(GlobalHookWithoutDisplay, InstanceIsNullWithOneWarning)
{
    if (qEnvironmentVariableIsSet("TREVIX_HOOK_CHILD")) {
        static int warnings = 0;
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg && message.contains(QLatin1String("Global input hook")))
                ++warnings;
        });
        EXPECT_EQ(Hook::instance(), nullptr);
        EXPECT_EQ(Hook::instance(), nullptr);
        qInstallMessageHandler(nullptr);
        EXPECT_EQ(warnings, 1);
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TREVIX_HOOK_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=GlobalHookWithoutDisplay.InstanceIsNullWithOneWarning")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}
