// What the editor builds runs on the desktop: a routine made in the main window's editor on a
// simulated pad (a hotkey, a 500 ms delay step, a text step) runs in that order when the
// device's key is pressed, and a knob trigger whose slots were filled in the editor runs the
// press, left and right entries. Keys and text arrive in the probe window.
#include "desktoptestsupport.h"
#include "probewindow.h"
#include "padwindowfixture.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/kxactioncanvaslabel.h"
#include "actionlist/kxcontrollerselectioninterface.h"
#include "actionlist/kxsearchwidget.h"
#include "multiaction/delaylineedit.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "multiaction/kxmultiactiontriggerqlabel.h"
#include "multiaction/kxmultiactiontriggerwidget.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

const QString kText = QStringLiteral("com.quenby.trevix.system.text");

class EditorOnDesktop : public PadWindowTest
{
protected:
    QList<KXActionCanvasLabel *> showPadKeysOnScreen()
    {
        const QList<KXActionCanvasLabel *> keys = showPadKeys();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return keys;
    }

    // A built-in action as the action list holds it, with its plug-in folder.
    static std::pair<PluginData, ActionData> builtIn(const QString &uuid)
    {
        KXPluginManager *manager = KXPluginManager::instance();
        const QString folder = manager->findPluginPathByUUID(uuid);
        PluginData plugin;
        plugin.FolderPath = QFileInfo(folder).absolutePath();
        plugin.FolderName = QFileInfo(folder).fileName();
        return {plugin, ActionData(manager->findActionDataFromPluginByUUID(uuid))};
    }

};

} // namespace

TEST_F(EditorOnDesktop, ARoutineMadeInTheEditorRunsItsStepsInOrder)
{
    REQUIRE_X_DISPLAY();
    const QList<KXActionCanvasLabel *> keys = showPadKeysOnScreen();
    ASSERT_FALSE(keys.isEmpty());
    KXActionCanvasLabel *key = keyOfCode(1);
    ASSERT_NE(key, nullptr);
    ActionData routine;
    routine.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
    routine.States = QJsonArray{QJsonObject{}};
    key->setActionData(routine);

    // The user opens the editor and drags in a hotkey, a delay step and a text step.
    emit key->doubleClickedMultiAction(key);
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    ASSERT_TRUE(editor->isVisible());
    KXMultiActionListWidget *list = editor->listWidget();
    const QPoint belowTheRows(20, 600);
    for (const QString &uuid : {QStringLiteral("com.quenby.trevix.system.hotkey"), kText}) {
        const auto [plugin, action] = builtIn(uuid);
        list->addMultiActionItem(plugin, action, belowTheRows);
    }
    ActionData pause;
    pause.UUID = QStringLiteral("com.quenby.trevix.multiactions.delay");
    pause.Name = QStringLiteral("Delay");
    pause.States = QJsonArray{QJsonObject{}};
    list->addMultiActionItem(PluginData(), pause, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->getItemActionUUID(1), pause.UUID);

    // What the inspector would store: the hotkey "A", 500 ms, the text; no waits between steps.
    QJsonObject hotkey = key->getMultiActionItemSettingsData(0);
    hotkey.insert(QStringLiteral("Hotkeys"), QJsonArray{QJsonObject{{"VKeyCode", 0}}});
    key->setMultiActionItemSettingsData(hotkey, 0);
    key->setMultiActionItemSettingsData(QJsonObject{{"delay", 500}}, 1);
    key->setMultiActionItemSettingsData(QJsonObject{{"pastedText", "Hi"}, {"useCopyAndPaste", false}}, 2);
    for (int row = 0; row < 3; ++row) {
        list->delayFields().at(row)->clear();
        list->WriteDelayJson(row, 0);
    }
    key->setMultiActionItemSettingsData(QJsonObject{{"delay", 500}}, 1);
    list->setCurrentRow(1);
    if (const QString folder = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR"); !folder.isEmpty())
        window->grab().save(folder + QStringLiteral("/multiaction-routine-editor.png"));
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);

    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    pad->injectKeyEvent(1, 1);
    pad->injectKeyEvent(1, 0);
    ASSERT_TRUE(waitUntil([&] { return probe.pressedKeys().contains(Qt::Key_A); }, 10000));
    QElapsedTimer sinceHotkey;
    sinceHotkey.start();
    ASSERT_TRUE(waitUntil([&] { return probe.typedText().endsWith(QStringLiteral("Hi")); }, 10000))
        << probe.typedText().toStdString();
    EXPECT_GE(sinceHotkey.elapsed(), 400) << "the delay step did not wait";
    EXPECT_EQ(probe.typedText(), QStringLiteral("aHi"));
}

TEST_F(EditorOnDesktop, AKnobTriggerFilledInTheEditorRunsItsThreeEntries)
{
    REQUIRE_X_DISPLAY();
    showPadKeysOnScreen();
    KXActionCanvasLabel *key = keyOfCode(2);
    ASSERT_NE(key, nullptr);
    key->setController(QStringLiteral("Knob"));
    ActionData trigger;
    trigger.UUID = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
    trigger.States = QJsonArray{QJsonObject{}};
    trigger.Actions = QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()};
    key->setActionData(trigger);
    emit key->sigDoubleClickedMultiActionTrigger(key);
    KXMultiActionConfigWidget *editor = window->multiActionConfigWidget();
    ASSERT_TRUE(editor->triggerWidget()->isVisible());

    // A text action dropped from the action list on each slot.
    const auto [plugin, text] = builtIn(kText);
    QJsonObject entry = KXPluginManager::instance()->findActionDataFromPluginByUUID(kText);
    for (int location = 0; location < 3; ++location) {
        QMimeData mime;
        mime.setObjectName(QStringLiteral("kxAction"));
        mime.setProperty("kxActionData", entry);
        mime.setProperty("kxPluginData", QJsonObject());
        mime.setProperty("kxPluginDirPath", plugin.FolderPath);
        mime.setProperty("kxPluginName", plugin.FolderName);
        KXActionCanvasLabel *slotKey = editor->triggerWidget()->slotAt(location)->innerKey();
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slotKey, &enter);
        QDropEvent drop(QPointF(40, 40), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slotKey, &drop);
    }
    const QJsonArray entries = key->getMultiActionData();
    ASSERT_EQ(entries.size(), 3);
    const char *const texts[] = {"p", "l", "r"};
    for (int location = 0; location < 3; ++location) {
        ASSERT_EQ(entries.at(location).toObject().value("UUID").toString(), kText) << location;
        key->setMultiActionItemSettingsData(QJsonObject{{"pastedText", texts[location]}, {"useCopyAndPaste", false}}, location);
    }
    QTest::mouseClick(editor->doneButton(), Qt::LeftButton);

    ProbeWindow probe;
    ASSERT_TRUE(probe.showAndFocus());
    key->performActionKnob(KnobPress, true);
    ASSERT_TRUE(waitUntil([&] { return probe.typedText() == QStringLiteral("p"); }, 10000)) << probe.typedText().toStdString();
    key->performActionKnob(KnobRotateLeft);
    ASSERT_TRUE(waitUntil([&] { return probe.typedText() == QStringLiteral("pl"); }, 10000)) << probe.typedText().toStdString();
    key->performActionKnob(KnobRotateRight);
    ASSERT_TRUE(waitUntil([&] { return probe.typedText() == QStringLiteral("plr"); }, 10000)) << probe.typedText().toStdString();
}

// The action panel of a Pirrel Pro on the X server: only the Keypad and Knob tabs, with the
// editor open on a routine beside it. TREVIX_SCREENSHOT_DIR keeps the picture.
TEST_F(EditorOnDesktop, APirrelProOffersTheKeypadAndKnobTabs)
{
    REQUIRE_X_DISPLAY();
    KXSearchWidget panel(nullptr, true);
    panel.setFixedWidth(260);
    panel.setMinimumHeight(50);
    panel.onCurrentDeviceChanged(QStringLiteral("PirrelPro"));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    KXControllerSelectionInterface *tabs = panel.controllerInterface();
    QStringList shown;
    for (QWidget *tab : tabs->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (tab->isVisibleTo(tabs) && tab->inherits("KXControllerButton"))
            shown << tab->objectName();
    EXPECT_FALSE(tabs->isKeypadControllerHidden());
    EXPECT_FALSE(tabs->isKnobControllerHidden());
    EXPECT_TRUE(tabs->isInformationControllerHidden() && tabs->isSecondaryScreenControllerHidden()
                && tabs->isThemeControllerHidden() && tabs->isCardControllerHidden() && tabs->isTapbarControllerHidden());
    EXPECT_EQ(shown.size(), 2) << shown.join(QLatin1Char(',')).toStdString();
    const QString folder = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        panel.grab().save(folder + QStringLiteral("/searchpanel-pirrelpro.png"));
}
