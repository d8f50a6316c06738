// The mouse pane's capture from real pointer input (XTest through xdotool) and a password
// typed in its pane reaching a window, on the X server of scripts/test.sh.
#include "../inspectortestsupport.h"

#include "desktoptestsupport.h"
#include "probewindow.h"

#include "deviceview/kxlightknolabel.h"
#include "inputwidgets/mouseeventpluginwidget.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/qtaeshandler.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace {

bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(20000) && process.exitCode() == 0;
}

bool waitFor(const std::function<bool()> &condition) { return TestEnvironment::processEventsUntil(condition, 10000); }

QString id(const char *suffix) { return InspectorDispatch::kBuiltInPrefix + QLatin1String(suffix); }

} // namespace

class ActionPanesOnDesktop : public InspectorTest
{
protected:
    void SetUp() override
    {
        REQUIRE_X_DISPLAY();
        InspectorTest::SetUp();
        QtAESHandler::setSecretServiceEnabled(false);
        hook = Hook::instance();
        ASSERT_NE(hook, nullptr);
        panel->setGeometry(1300, 80, 560, 520);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void TearDown() override
    {
        if (hook)
            hook->disableHook();
        InspectorTest::TearDown();
    }
    Hook *hook = nullptr;
};

TEST_F(ActionPanesOnDesktop, CapturesAlternateForADragAndTheHookFollowsThePane)
{
    KXActionCanvasLabel *key = makeKey(id("mouse.event"), {{"mouseEventIndex", 4}, {"mouseButtonIndex", 0},
                                                            {"mouseRadioButtonIndex", 0}, {"openModifier", 0}});
    panel->showActionPropertyInspectorWidget(key);
    MouseEventPluginWidget *editor = panel->actionPanes().mouseEditor;
    ASSERT_TRUE(hook->isMouseHookEnabled()) << "on while the mouse pane shows";

    // A press before any position report takes nothing and leaves the capture armed.
    editor->captureButton()->click();
    ASSERT_TRUE(editor->getCaptureStatus());
    panel->getMousePressValue(1);
    EXPECT_TRUE(editor->getCaptureStatus());
    EXPECT_FALSE(key->getSettings(-2).contains("xCoordinate"));

    const QList<QPoint> clicks{{150, 250}, {420, 330}, {60, 700}};
    for (const QPoint &at : clicks) {
        if (!editor->getCaptureStatus())
            editor->captureButton()->click();
        ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
        ASSERT_TRUE(waitFor([&] { return !editor->getCaptureStatus(); }));
    }
    const QJsonObject stored = key->getSettings(-2);
    EXPECT_EQ(stored.value("xCoordinate").toInt(), 60);
    EXPECT_EQ(stored.value("yCoordinate").toInt(), 700);
    EXPECT_EQ(stored.value("xCoordinateDest").toInt(), 420);
    EXPECT_EQ(stored.value("yCoordinateDest").toInt(), 330);

    // Another pane: the mouse hook goes off, and an armed capture waits for the mouse pane.
    editor->captureButton()->click();
    KXActionCanvasLabel *text = makeKey(id("system.text"));
    panel->showActionPropertyInspectorWidget(text);
    EXPECT_FALSE(hook->isMouseHookEnabled());
    panel->getCurrentMouseCoordinate(5, 5);
    panel->getMousePressValue(1);
    EXPECT_TRUE(editor->getCaptureStatus());
    EXPECT_EQ(key->getSettings(-2).value("xCoordinate").toInt(), 60);
}

// Clicks on the capture button arm the capture and are never the point it takes: the hook
// reports those presses too, also after the click armed it. The next press elsewhere is the
// point.
TEST_F(ActionPanesOnDesktop, ClicksOnTheCaptureButtonArmItAndThePressAfterIsThePoint)
{
    KXActionCanvasLabel *key = makeKey(id("mouse.event"), {{"mouseEventIndex", 0}, {"mouseButtonIndex", 0},
                                                            {"mouseRadioButtonIndex", 0}, {"openModifier", 0}});
    panel->showActionPropertyInspectorWidget(key);
    MouseEventPluginWidget *editor = panel->actionPanes().mouseEditor;
    ASSERT_TRUE(hook->isMouseHookEnabled());
    QPushButton *capture = editor->captureButton();
    ASSERT_TRUE(capture->isVisible());
    // The pane lays itself out once it is shown: the button's place is known after that.
    TestEnvironment::processEventsUntil([] { return false; }, 300);
    ASSERT_EQ(QApplication::widgetAt(capture->mapToGlobal(capture->rect().center())), capture);
    const QPoint button = capture->mapToGlobal(capture->rect().center());
    // Two clicks, each followed by the events of its press: the hook's report of the second
    // one surely reaches an armed capture.
    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(xdotool({"mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1"}));
        TestEnvironment::processEventsUntil([] { return false; }, 400);
        EXPECT_TRUE(editor->getCaptureStatus()) << "still armed after click " << click + 1 << " on its button";
    }
    EXPECT_FALSE(key->getSettings(-2).contains("xCoordinate"));

    ASSERT_TRUE(xdotool({"mousemove", "300", "400", "click", "1"}));
    ASSERT_TRUE(waitFor([&] { return !editor->getCaptureStatus(); }));
    EXPECT_EQ(key->getSettings(-2).value("xCoordinate").toInt(), 300);
    EXPECT_EQ(key->getSettings(-2).value("yCoordinate").toInt(), 400);
}

TEST_F(ActionPanesOnDesktop, APasswordTypedInItsPaneTypesIntoAWindow)
{
    KXActionCanvasLabel *key = makeKey(id("system.password"), {{"useCopyAndPaste", false}});
    panel->showActionPropertyInspectorWidget(key);
    QLineEdit *field = panel->actionPanes().passwordEdit;
    for (const QChar c : QStringLiteral("Tr3vix-pw")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
    ASSERT_EQ(key->getTextActionText(), QStringLiteral("Tr3vix-pw"));
    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_TRUE(waitFor([&] { return probe.typedText() == QStringLiteral("Tr3vix-pw"); })) << probe.typedText().toStdString();
}

// Nothing copied since the session began, or a clipboard Trevix cleared: a paste by the keys or
// by a middle click into the title or the text of a key finds nothing and changes nothing (Qt
// alone would end the program there); with text on the clipboard the paste goes in.
TEST_F(ActionPanesOnDesktop, APasteFromAnEmptyClipboardChangesNothingAndAFullOnePastes)
{
    KXActionCanvasLabel *key = makeKey(id("system.text"), {{"pastedText", "typed"}});
    panel->showActionPropertyInspectorWidget(key);
    QTextEdit *title = panel->titleEdit();
    QTextEdit *text = panel->actionPanes().textEdit;
    const auto focusOn = [&](QTextEdit *field) {
        panel->activateWindow();
        field->setFocus();
        return waitFor([&] { return QGuiApplication::focusWindow() && field->hasFocus(); });
    };
    const auto middleClickOn = [&](QTextEdit *field) {
        const QPoint at = field->viewport()->mapToGlobal(field->viewport()->rect().center());
        return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "2"});
    };
    struct Case {
        const char *what;
        QTextEdit *field;
        std::function<bool(QTextEdit *)> paste;
    };
    const std::vector<Case> cases{
        {"Ctrl+V into the title", title, [](QTextEdit *) { return xdotool({"key", "ctrl+v"}); }},
        {"Shift+Insert into the title", title, [](QTextEdit *) { return xdotool({"key", "shift+Insert"}); }},
        {"middle click into the title", title, middleClickOn},
        {"Ctrl+V into the text", text, [](QTextEdit *) { return xdotool({"key", "ctrl+v"}); }},
        {"middle click into the text", text, middleClickOn},
    };
    for (const Case &c : cases) {
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        ASSERT_TRUE(focusOn(c.field)) << c.what;
        ASSERT_TRUE(c.paste(c.field)) << c.what;
        QTest::qWait(300);
        EXPECT_EQ(title->toPlainText(), QStringLiteral("First")) << c.what;
        EXPECT_EQ(text->toPlainText(), QStringLiteral("typed")) << c.what;
        EXPECT_EQ(key->getTextActionText(), QStringLiteral("typed")) << c.what;
    }

    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    ASSERT_TRUE(focusOn(text));
    text->moveCursor(QTextCursor::End);
    ASSERT_TRUE(xdotool({"key", "ctrl+v"}));
    EXPECT_TRUE(waitFor([&] { return key->getTextActionText() == QStringLiteral("typedpasted"); }))
        << key->getTextActionText().toStdString();
}

// Every pane is laid out inside the panel on a real screen; with TREVIX_SCREENSHOT_DIR set the
// panel's picture of each is saved there.
TEST_F(ActionPanesOnDesktop, EveryPaneFitsThePanel)
{
    const QString shots = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
    const QList<std::pair<const char *, InspectorDispatch::Pane>> panes{
        {"system.open", InspectorDispatch::Pane::Open},         {"system.openApps", InspectorDispatch::Pane::AppList},
        {"system.close", InspectorDispatch::Pane::Close},       {"system.text", InspectorDispatch::Pane::Text},
        {"system.password", InspectorDispatch::Pane::Password}, {"mouse.event", InspectorDispatch::Pane::Mouse},
        {"soundboard.playaudio", InspectorDispatch::Pane::Sound}, {"system.website", InspectorDispatch::Pane::Website}, {"network.udp", InspectorDispatch::Pane::Network}};
    const auto check = [&](QWidget *pane, const QString &name) {
        QTest::qWait(50);
        EXPECT_TRUE(pane->isVisible()) << name.toStdString();
        EXPECT_GT(pane->height(), 20) << name.toStdString();
        EXPECT_LE(pane->mapTo(panel.get(), QPoint(pane->width(), 0)).x(), panel->width()) << name.toStdString();
        if (!shots.isEmpty())
            panel->grab().save(shots + QStringLiteral("/inspector-") + name + QStringLiteral(".png"));
    };
    for (const auto &[uuid, pane] : panes) {
        panel->showActionPropertyInspectorWidget(makeKey(id(uuid), {{"pastedText", "secret"}, {"path", "/usr/bin"}}));
        check(panel->paneWidget(pane), QString::fromLatin1(uuid));
    }
    KXActionCanvasLabel *card = makeKey(id("system.hotkey"));
    card->resize(71, 40);
    panel->showTouchbarSettingWidget(card);
    check(panel->actionPanes().cardPane, QStringLiteral("card"));
    KXLightKnoLabel light(nullptr);
    panel->showLightSettingWidget(&light);
    check(panel->actionPanes().knobLightPane, QStringLiteral("knoblight"));
}
