// Keys and mouse presses from the X server (XTest through xdotool) seen through the global
// hook: the keyboard monitor's codes and repeats, the mouse editor's captures; and pictures
// of the editor and the hotkey menu for a look.
#include "common/languageutilities.h"
#include "inputwidgets/globalkeyboardhook.h"
#include "inputwidgets/hotkeyselectbutton.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "inputwidgets/mouseeventpluginwidget.h"
#include "kxlibrary/hook.h"
#include "testenvironment.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(20000) && process.exitCode() == 0;
}

class InputHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY")
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the private X server of scripts/test.sh";
        hook = Hook::instance();
        ASSERT_NE(hook, nullptr);
        LanguageUtilities::instance()->initLanguage(QStringLiteral(TREVIX_EDITION));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        // Takes the typed keys, so that they reach no other window.
        sink.setGeometry(900, 600, 200, 30);
        sink.show();
        sink.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sink));
    }

    void TearDown() override
    {
        if (hook)
            hook->disableHook();
    }

    static bool waitFor(const std::function<bool()> &condition)
    {
        return TestEnvironment::processEventsUntil(condition, 10000);
    }

    Hook *hook = nullptr;
    QLineEdit sink;
};

} // namespace

TEST_F(InputHooks, KeyboardMonitorGivesMacCodesRepeatsAndNoLoneModifiers)
{
    GlobalKeyboardHook monitor;
    ASSERT_TRUE(monitor.isListening());
    QStringList order;
    QObject::connect(&monitor, &GlobalKeyboardHook::keyPressed, [&](quint16 code, bool repeat) {
        order << QStringLiteral("down %1%2").arg(code).arg(repeat ? " repeat" : "");
    });
    QObject::connect(&monitor, &GlobalKeyboardHook::keyReleased,
                     [&](quint16 code) { order << QStringLiteral("up %1").arg(code); });

    ASSERT_TRUE(xdotool({"key", "a"}));
    ASSERT_TRUE(xdotool({"keydown", "b", "keydown", "b", "keydown", "b", "keyup", "b"}));
    ASSERT_TRUE(xdotool({"key", "shift", "key", "ctrl", "key", "super", "key", "alt"}));
    ASSERT_TRUE(xdotool({"key", "shift+c", "key", "F5"}));
    ASSERT_TRUE(waitFor([&] { return order.contains("up 96"); }));
    // A (0), B (11) held with two repeats, C (8) under Shift, F5 (96); the modifiers alone say
    // nothing, nor does Shift around C.
    EXPECT_EQ(order, QStringList({"down 0", "up 0", "down 11", "down 11 repeat", "down 11 repeat", "up 11", "down 8",
                                  "up 8", "down 96", "up 96"}));
    // The focused window still got the keys (the server does not type a held key's repeats
    // into it).
    EXPECT_TRUE(sink.text().startsWith("ab") && sink.text().endsWith("C")) << sink.text().toStdString();
}

TEST_F(InputHooks, MouseEditorCapturesFromTheHooksSignals)
{
    MouseEventPluginWidget editor;
    editor.setGeometry(1300, 100, 420, 420);
    editor.setController("Keypad");
    editor.mouseEventShow();
    editor.setDefaultMouseEvent(4);
    editor.showMouseDragWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The inspector's relay of the hook, connected directly.
    QObject::connect(hook, &Hook::sendCurrentMouseCoordinate, &editor,
                     &MouseEventPluginWidget::updateCurrentCoordinateDisplay);
    QObject::connect(hook, &Hook::sendMousePressValue, &editor, [&](unsigned) {
        if (hook->isMouseHookEnabled() && editor.isVisible() && editor.getCaptureStatus())
            editor.updateCaptureCoordinate();
    });
    hook->enableMouseHook();
    QSignalSpy start(&editor, &MouseEventPluginWidget::sigCoordinateChanged);
    QSignalSpy dest(&editor, &MouseEventPluginWidget::sigDestCoordinateChanged);

    const QList<QPoint> clicks{{150, 250}, {420, 330}, {60, 700}};
    for (const QPoint &at : clicks) {
        editor.setCaptureStatus(true);
        const int before = start.count() + dest.count();
        ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
        ASSERT_TRUE(waitFor([&] { return start.count() + dest.count() > before; }));
        EXPECT_FALSE(editor.getCaptureStatus());
    }
    ASSERT_EQ(start.count(), 2);
    ASSERT_EQ(dest.count(), 1);
    EXPECT_EQ(start.at(0), QList<QVariant>({150, 250}));
    EXPECT_EQ(dest.at(0), QList<QVariant>({420, 330}));
    EXPECT_EQ(start.at(1), QList<QVariant>({60, 700}));
    EXPECT_EQ(editor.readOutLabel()->text(), "Current mouse position: X: 60 Y: 700");

    // A press while not capturing changes nothing.
    ASSERT_TRUE(xdotool({"mousemove", "10", "10", "click", "1"}));
    ASSERT_TRUE(waitFor([&] { return editor.readOutLabel()->text().endsWith("Y: 10"); }));
    EXPECT_EQ(start.count() + dest.count(), 3);
}

// The real modal menu: a click on the button opens it under the button, a click on an entry
// (through the X server) picks it.
TEST_F(InputHooks, ARealClickOnAnEntryPicksIt)
{
    QWidget pane;
    pane.setGeometry(300, 300, 200, 40);
    KXBaseSelectButton button(&pane);
    button.setGeometry(10, 8, 160, 24);
    button.setItems({"VelkorV3", "Tazmer", "Orvo-Pirrel"}, {"SER1", "SER2", "SER3"});
    button.setDefaultItem(0);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy picks(&button, &KXBaseSelectButton::sigIndexChanged);

    QPoint menuAt;
    int ticks = 0;
    QProcess click;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && menu->isVisible() && click.state() == QProcess::NotRunning && menuAt.isNull()) {
            menuAt = menu->pos();
            const QPoint entry = menu->mapToGlobal(menu->actionGeometry(menu->actions().at(2)).center());
            click.start(QStringLiteral("xdotool"),
                        {"mousemove", QString::number(entry.x()), QString::number(entry.y()), "click", "1"});
        }
        if (++ticks > 500 && menu)
            menu->close(); // never hang the run
    });
    watch.start();
    const QPoint centre = button.mapToGlobal(button.rect().center());
    ASSERT_TRUE(xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"}));
    ASSERT_TRUE(waitFor([&] { return picks.count() == 1; }));
    watch.stop();
    click.waitForFinished(10000);
    EXPECT_EQ(picks.first().first().toInt(), 2);
    EXPECT_EQ(button.text(), "Orvo-Pirrel");
    EXPECT_EQ(menuAt, button.mapToGlobal(QPoint(0, button.height())));
}

// Saves what the screen shows when TREVIX_SCREENSHOT_DIR is set (for a look at the layout).
TEST_F(InputHooks, EditorAndHotkeyMenuDrawOnScreen)
{
    const QString folder = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
    auto capture = [&](const QString &name, const QRect &area) {
        const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                             area.height());
        EXPECT_FALSE(picture.isNull());
        if (!folder.isEmpty())
            picture.save(folder + QLatin1Char('/') + name);
    };
    sink.hide();
    const QString dark = QStringLiteral("background-color: rgb(40, 40, 40); color: white;");
    for (const char *controller : {"Keypad", "Knob"}) {
        MouseEventPluginWidget editor;
        editor.setStyleSheet(dark);
        editor.setGeometry(50, 50, 420, 520);
        editor.setController(QString::fromLatin1(controller));
        editor.mouseEventShow();
        if (QLatin1String(controller) == QLatin1String("Knob")) {
            editor.setDefaultMouseEvent(0);
            editor.showMouseClickWidget(0);
            editor.setKnobDefaultMouseEvent(0);
            editor.showKnobMouseWheelRollWidget(0);
            editor.setKnobAmountOfWheelMovement(10);
        } else {
            editor.setDefaultMouseEvent(0);
            editor.setDefaultMouseRadioButton(0);
            editor.showMouseClickWidget(0);
            editor.setXCoordinate(640);
            editor.setYCoordinate(360);
            editor.setOpenModifier(1);
        }
        editor.updateCurrentCoordinateDisplay(812, 433);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.repaint();
        QCoreApplication::processEvents();
        capture(QStringLiteral("mouse-editor-%1.png").arg(QString::fromLatin1(controller).toLower()),
                editor.frameGeometry().adjusted(-10, -10, 10, 10));
    }

    QWidget pane;
    pane.setStyleSheet(dark);
    pane.setGeometry(50, 50, 60, 30);
    HotkeySelectButton button(&pane);
    button.setGeometry(5, 3, 40, 24);
    button.setShowFunctionKeys(true);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    button.resetMenu();
    button.menu()->popup(button.mapToGlobal(QPoint(button.width(), 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button.menu()));
    QMenu *combinations = button.menu()->actions().last()->menu();
    combinations->popup(button.menu()->geometry().topRight() + QPoint(4, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combinations));
    QCoreApplication::processEvents();
    capture(QStringLiteral("hotkey-menu.png"),
            button.menu()->geometry().united(combinations->geometry()).united(pane.frameGeometry()).adjusted(-10, -10, 10, 10));
    combinations->close();
    button.menu()->close();
}

// Without a display the monitor says why once and stays silent; run in a child process, since
// this process already holds a hook on the test server.
TEST(KeyboardMonitorWithoutDisplay, WarnsOnceWithTheReasonAndStaysInert)
{
    if (qEnvironmentVariableIsSet("TREVIX_MONITOR_CHILD")) {
        static QStringList warnings;
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtWarningMsg && message.contains(QLatin1String("[GlobalKeyboardHook]")))
                warnings << message;
        });
        {
            GlobalKeyboardHook monitor;
            EXPECT_FALSE(monitor.isListening());
        }
        qInstallMessageHandler(nullptr);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().contains(QLatin1String("display"))) << warnings.first().toStdString();
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TREVIX_MONITOR_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=KeyboardMonitorWithoutDisplay.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}
