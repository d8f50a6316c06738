// Hotkey capture through the global hook with keys typed on the X server (XTest), and the
// hotkey menus' choices, against the stored "Hotkeys" of the shown key.
#include "../inspectortestsupport.h"
#include "devicecontrollertestsupport.h"

#include "common/languageutilities.h"
#include "inputwidgets/dropdownbutton.h"
#include "inputwidgets/hotkeyselectbutton.h"
#include "inputwidgets/listenhotkeyinputbutton.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "keys/keyactionsettings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWidgetAction>

#include <functional>

namespace {

const QString kHotkey = QStringLiteral("com.quenby.trevix.system.hotkey");
const QString kSuperHotkey = QStringLiteral("com.quenby.trevix.system.super.hotkey");
const QString kHotkeySwitch = QStringLiteral("com.quenby.trevix.system.hotkeySwitch");
const QString kKnobHotkey = QStringLiteral("com.belmora.trevix.knob.hotkey");

bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 1000 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

QJsonObject entryOf(KXActionCanvasLabel *key, int index)
{
    return key->getSettings(-2).value(QStringLiteral("Hotkeys")).toArray().at(index).toObject();
}

QList<int> codesOf(const QJsonObject &entry)
{
    QList<int> codes;
    for (const QJsonValue &value : entry.value(QStringLiteral("VKeyCodes")).toArray())
        codes << value.toInt();
    return codes;
}

QStringList flagsOf(const QJsonObject &entry)
{
    QStringList flags;
    for (const char *field : {"KeyCmd", "RKeyCmd", "KeyCtrl", "RKeyCtrl", "KeyOption", "RKeyOption", "KeyShift", "RKeyShift"})
        if (entry.value(QLatin1String(field)).toBool())
            flags << QString::fromLatin1(field);
    return flags;
}

QJsonObject storedEntry(int code, const QStringList &flags = {})
{
    QJsonObject entry = KeyActionSettings::defaultHotkeyEntry(code);
    for (const QString &flag : flags)
        entry.insert(flag, true);
    return entry;
}

QJsonObject hotkeySettings(const QJsonArray &entries)
{
    return QJsonObject{{"Coalesce", true}, {"Hotkeys", entries}, {"hotkeyRadioButtonIndex", 0}};
}

} // namespace

class HotkeyCapture : public InspectorTest
{
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_DISPLAY")
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the private X server of scripts/test.sh";
        hook = Hook::instance();
        ASSERT_NE(hook, nullptr);
        panel->show();
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void TearDown() override
    {
        if (hook)
            hook->disableHook();
        InspectorTest::TearDown();
    }

    // Clicks the row's capture button, types the keys (macOS key values, each pressed and
    // released in turn; a list inside is held together) and waits until the hook's reports
    // of all of them reached the panel.
    void capture(int row, const QList<QList<quint16>> &strokes)
    {
        ListenHotKeyInputButton *button = panel->hotkeyCaptureButton(row);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(panel->activeHotkeyCaptureRow(), row);
        ASSERT_TRUE(hook->isKeyboardHookEnabled());
        QSignalSpy ups(hook, &Hook::sendKeyUpValue);
        int expectedUps = 0;
        SimulatedKeyboardEvent keyboard;
        for (const QList<quint16> &stroke : strokes) {
            ASSERT_TRUE(keyboard.implementSimulateKeyboardInput(stroke, false));
            expectedUps += stroke.size();
            // A capture that ended (six keys) turned the hook off: nothing more arrives, not
            // even the release of the key that ended it, which may come after the check.
            if (!hook->isKeyboardHookEnabled())
                break;
            ASSERT_TRUE(waitFor([&] { return ups.size() >= expectedUps || !hook->isKeyboardHookEnabled(); }));
        }
        QCoreApplication::processEvents();
    }

    Hook *hook = nullptr;
};

struct CaptureCase
{
    const char *name;
    QString action;
    QString controller;
    int row;
    QList<QList<quint16>> strokes;
    int entry;
    QStringList flags;
    QList<int> codes;
};

TEST_F(HotkeyCapture, TypedKeysAreStoredAsTheRowsEntry)
{
    // 55 left Command, 56 left Shift, 54 right Command, 57 Caps Lock; 8 C, 0 A, 1 S, 2 D.
    const QList<CaptureCase> cases{
        {"Command+C", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow, {{55, 8}}, 0, {"KeyCmd"}, {8}},
        {"Command+Shift+A", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow, {{55, 56, 0}}, 0,
         {"KeyCmd", "KeyShift"}, {0}},
        {"a modifier twice clears it", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow, {{56}, {56}, {0}}, 0,
         {}, {0}},
        {"right Command", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow, {{54, 1}}, 0, {"RKeyCmd"}, {1}},
        {"Caps Lock is a key", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow, {{57}, {57}}, 0, {}, {57}},
        {"a key twice is kept once", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow, {{0}, {1}, {0}}, 0, {},
         {0, 1}},
        {"six keys end it, a seventh is not added", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow,
         {{0}, {1}, {2}, {3}, {4}, {5}, {6}}, 0, {}, {0, 1, 2, 3, 4, 5}},
        {"knob counter-clockwise", kHotkey, "Knob", KXPropertyInspectorWidget::CounterClockwiseRow, {{2}}, 0, {}, {2}},
        {"knob clockwise", kHotkey, "Knob", KXPropertyInspectorWidget::ClockwiseRow, {{2}}, 1, {}, {2}},
        {"knob press", kHotkey, "Knob", KXPropertyInspectorWidget::PressRow, {{2}}, 2, {}, {2}},
        {"knob hotkey turning left", kKnobHotkey, "Knob", KXPropertyInspectorWidget::CounterClockwiseRow, {{55, 2}}, 0,
         {"KeyCmd"}, {2}},
        {"knob hotkey turning right", kKnobHotkey, "Knob", KXPropertyInspectorWidget::ClockwiseRow, {{2}}, 1, {}, {2}},
        {"knob hotkey press", kKnobHotkey, "Knob", KXPropertyInspectorWidget::PressRow, {{56, 2}}, 2, {"KeyShift"}, {2}},
        {"switch row 1", kHotkeySwitch, "Keypad", KXPropertyInspectorWidget::SwitchRow1, {{55, 3}}, 0, {"KeyCmd"}, {3}},
        {"switch row 2", kHotkeySwitch, "Keypad", KXPropertyInspectorWidget::SwitchRow2, {{55, 3}}, 1, {"KeyCmd"}, {3}},
    };
    for (const CaptureCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every entry holds a key first, so that the kept and the cleared entries show.
        const QJsonArray stored{storedEntry(11), storedEntry(12), storedEntry(13)};
        KXActionCanvasLabel *key = makeKey(c.action, hotkeySettings(stored), c.controller);
        panel->showActionPropertyInspectorWidget(key);
        capture(c.row, c.strokes);
        const QJsonObject entry = entryOf(key, c.entry);
        EXPECT_EQ(flagsOf(entry), c.flags);
        EXPECT_EQ(codesOf(entry), c.codes);
        EXPECT_EQ(entry.value(QStringLiteral("VKeyCode")).toInt(), c.codes.first());
        EXPECT_FALSE(entry.value(QStringLiteral("Caps")).toBool());
        EXPECT_TRUE(key->getSettings(-2).value(QStringLiteral("Coalesce")).toBool());
        if (c.action == kKnobHotkey) {
            for (int row : {KXPropertyInspectorWidget::CounterClockwiseRow, KXPropertyInspectorWidget::ClockwiseRow,
                            KXPropertyInspectorWidget::PressRow})
                EXPECT_TRUE(panel->hotkeyCaptureButton(row)->isVisibleTo(panel.get())) << row;
            // The knob's own hotkey reads the "_Mac" twins: the shown and the sent entry agree.
            EXPECT_EQ(entry.value(QStringLiteral("VKeyCode_Mac")).toInt(), c.codes.first());
            for (const QString &flag : c.flags)
                EXPECT_TRUE(entry.value(flag + QStringLiteral("_Mac")).toBool()) << flag.toStdString();
            EXPECT_TRUE(panel->hotkeyCaptureButton(c.row)->toolTip().endsWith(
                HotkeyKeyValueHandler::instance()->getKey(quint8(c.codes.first()))))
                << panel->hotkeyCaptureButton(c.row)->toolTip().toStdString();
        }
        // On a knob and a switch the other entries keep their keys; a key's hotkey keeps one.
        const bool keeps = c.controller == QLatin1String("Knob") || c.action == kHotkeySwitch;
        for (int other = 0; other < 3; ++other)
            if (other != c.entry) {
                EXPECT_EQ(codesOf(entryOf(key, other)), keeps ? QList<int>{11 + other} : QList<int>{}) << other;
            }
        panel->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(panel->activeHotkeyCaptureRow(), -1);
        EXPECT_FALSE(hook->isKeyboardHookEnabled());
    }
}

TEST_F(HotkeyCapture, CapturedCombinationIsShownAndStaysAfterTheCapture)
{
    KXActionCanvasLabel *key = makeKey(kHotkey, hotkeySettings({}));
    panel->showActionPropertyInspectorWidget(key);
    capture(KXPropertyInspectorWidget::PressRow, {{55, 56, 0}});
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    EXPECT_EQ(panel->hotkeyCaptureButton(KXPropertyInspectorWidget::PressRow)->toolTip(),
              QStringLiteral("L-Command L-Shift ") + table->getKey_Show(0));
    panel->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(hook->isKeyboardHookEnabled());
    EXPECT_EQ(panel->hotkeyCaptureButton(KXPropertyInspectorWidget::PressRow)->toolTip(),
              QStringLiteral("L-Command L-Shift ") + table->getKey_Show(0));
}

TEST_F(HotkeyCapture, CapturedHotkeyIsSentWhenTheDevicesKeyIsPressed)
{
    KXSimulatedDeviceHub::instance().detachAll();
    KXSimulatedDeviceModel description;
    description.modelKey = QStringLiteral("Tazmer");
    KXSimulatedDeviceHub::instance().attach(description);
    KXDevice device;
    device.setCurrentDeviceUUID(description.modelKey);
    device.setOpenFlag(false);
    ASSERT_TRUE(device.openHidDevice(description.vendorId, description.productId, description.serialNumber,
                                     description.usagePage, description.usage, 0, 1));
    KXActionCanvasLabel key(ControllerTest::controllerOf(&device));
    key.setController(QStringLiteral("Keypad"));
    ActionData action;
    action.UUID = kHotkey;
    action.ActionID = QStringLiteral("A-2");
    action.coordinates = QStringLiteral("2,0");
    action.Settings = hotkeySettings({});
    action.States = QJsonArray{QJsonObject{{"Title", ""}}};
    key.setActionData(action);
    key.setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    panel->showActionPropertyInspectorWidget(&key);
    capture(KXPropertyInspectorWidget::PressRow, {{55, 56, 0}});
    panel->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(hook->isKeyboardHookEnabled());

    // The device's key press sends the stored combination to the computer, as the hook sees it.
    QSignalSpy flags(hook, &Hook::sendFlagsValue);
    QSignalSpy downs(hook, &Hook::sendKeyDownValue);
    QSignalSpy ups(hook, &Hook::sendKeyUpValue);
    hook->enableKeyboardHook();
    key.performActionKeyDown();
    key.performActionKeyUp();
    ASSERT_TRUE(waitFor([&] { return ups.size() >= 3; }));
    QList<int> modifiers;
    for (const QList<QVariant> &call : flags)
        modifiers << call.at(0).toInt();
    EXPECT_EQ(modifiers, (QList<int>{55, 56}));
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.at(0).at(0).toUInt(), 0u);
    hook->disableHook();
    panel->showSelectActionTipsWidget();
    KXSimulatedDeviceHub::instance().detachAll();
}

TEST_F(HotkeyCapture, RefusedReportsChangeNothing)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    int functionKey = -1;
    for (int code = 0; code < 256 && functionKey < 0; ++code)
        if (table->isFunctionsKey(code))
            functionKey = code;
    ASSERT_GE(functionKey, 0);
    struct Case
    {
        const char *name;
        QString action;
        unsigned int report;
    };
    for (const Case &c : {Case{"code 179", kHotkey, 179u}, Case{"function key of a super hotkey", kSuperHotkey, unsigned(functionKey)}}) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = makeKey(c.action, hotkeySettings({}));
        panel->showActionPropertyInspectorWidget(key);
        QTest::mouseClick(panel->hotkeyCaptureButton(KXPropertyInspectorWidget::PressRow), Qt::LeftButton);
        const QJsonObject before = key->getSettings(-2);
        panel->getKeyDownValue(c.report);
        EXPECT_EQ(key->getSettings(-2), before);
        EXPECT_EQ(panel->hotkeyCaptureButton(KXPropertyInspectorWidget::PressRow)->toolTip(),
                  LanguageUtilities::instance()->getTranslation(QStringLiteral("WatchingForKeyInput"), QStringLiteral("正在观察按键输入...")));
    }
    // A report with no capture running reaches no entry.
    KXActionCanvasLabel *key = makeKey(kHotkey, hotkeySettings({storedEntry(11), storedEntry(-1), storedEntry(-1)}));
    panel->showActionPropertyInspectorWidget(key);
    panel->getKeyDownValue(8);
    EXPECT_EQ(codesOf(entryOf(key, 0)), QList<int>{11});
}

TEST_F(HotkeyCapture, MenuChoicesCompareFlagsAndKey)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    const QString a = table->getKey(0);
    ASSERT_FALSE(a.isEmpty());
    struct Case
    {
        const char *name;
        QJsonObject stored;
        QList<QString> names;
        QStringList flags;
        bool written;
    };
    const QList<Case> cases{
        {"Shift+A over a stored A", storedEntry(0), {"L-Shift", a}, {"KeyShift"}, true},
        {"Shift+A over a stored Shift+A", storedEntry(0, {"KeyShift"}), {"L-Shift", a}, {"KeyShift"}, false},
        {"R-Command sets the right flag", storedEntry(1), {"R-Command", a}, {"RKeyCmd"}, true},
        {"A alone over a stored Command+A", storedEntry(0, {"KeyCmd"}), {a}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = makeKey(kHotkey, hotkeySettings({c.stored, storedEntry(-1), storedEntry(-1)}));
        panel->showActionPropertyInspectorWidget(key);
        HotkeySelectButton *menu = panel->hotkeyMenuButton(KXPropertyInspectorWidget::PressRow);
        emit menu->selectHotKeyList(c.names);
        const QJsonObject entry = entryOf(key, 0);
        EXPECT_EQ(flagsOf(entry), c.written ? c.flags : flagsOf(c.stored));
        EXPECT_EQ(codesOf(entry), QList<int>{0});
        EXPECT_EQ(panel->hotkeyCaptureButton(KXPropertyInspectorWidget::PressRow)->toolTip(),
                  QStringList(c.names).join('+'));
        if (c.written) {
            EXPECT_EQ(key->getActionData().States.at(0).toObject().value("Title").toString(), QStringList(c.names).join('+'));
        }
    }
}

// A choice from a row's hotkey menu (clicked open, the entry picked, modifiers ticked in its
// combinations panel first) becomes the title of what is edited, and the title row shows it
// at once: an edit there starts from the key's title, not from the one before the choice.
TEST_F(HotkeyCapture, AMenuChoiceIsTheTitleTheTitleRowShows)
{
    struct Case
    {
        const char *name;
        QString action;
        QString controller;
        int row;
        QStringList ticked;
        QString entry;
        QString title;
    };
    const QList<Case> cases{
        {"a key on a key's hotkey", kHotkey, "Keypad", KXPropertyInspectorWidget::PressRow, {}, "Esc", "Esc"},
        {"a combination on a knob's clockwise row", kHotkey, "Knob", KXPropertyInspectorWidget::ClockwiseRow,
         {"R-Command"}, "Tap", "R-Command+Tap"},
        {"the second key of a hotkey switch", kHotkeySwitch, "Keypad", KXPropertyInspectorWidget::SwitchRow2, {},
         "Space", "Space"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = makeKey(c.action, hotkeySettings({storedEntry(11), storedEntry(12), storedEntry(13)}),
                                           c.controller);
        panel->showActionPropertyInspectorWidget(key);
        ASSERT_EQ(panel->titleEdit()->toPlainText(), QStringLiteral("First"));
        bool picked = false;
        DropDownButton::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            std::function<QAction *(QMenu *)> find = [&](QMenu *in) -> QAction * {
                for (QAction *action : in->actions()) {
                    if (auto *panelEntry = qobject_cast<QWidgetAction *>(action); panelEntry && panelEntry->defaultWidget())
                        for (QCheckBox *box : panelEntry->defaultWidget()->findChildren<QCheckBox *>())
                            if (c.ticked.contains(box->text()))
                                box->setChecked(true);
                    if (action->menu()) {
                        if (QAction *inner = find(action->menu()))
                            return inner;
                    } else if (action->text() == c.entry) {
                        return action;
                    }
                }
                return nullptr;
            };
            // Ticks first, the way the user opens the combinations before the key.
            for (QAction *action : menu->actions())
                if (action->menu())
                    find(action->menu());
            QAction *entry = find(menu);
            picked = entry != nullptr;
            return entry;
        });
        QTest::mouseClick(panel->hotkeyMenuButton(c.row), Qt::LeftButton);
        DropDownButton::setMenuRunner({});
        ASSERT_TRUE(picked);
        EXPECT_EQ(key->getActionData().States.at(0).toObject().value("Title").toString(), c.title);
        EXPECT_EQ(panel->titleEdit()->toPlainText(), c.title);
    }
}
