// The safe-hotkey rule, its remembered box, and the gate that is open for now.
#include "keytestsupport.h"

#include "common/utilities.h"
#include "inputwidgets/hotkeychecker.h"
#include "inputwidgets/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "logcapture.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QShowEvent>
#include <QTest>

#include <thread>
#include <type_traits>

// The row takes the inspector as the interface it implements, never any object.
static_assert(std::is_constructible_v<HotKeyChecker, KXPropertyInspectorWidget *>);
static_assert(!std::is_constructible_v<HotKeyChecker, QObject *>);

namespace {

enum Mode { OneClick = 0, LongPress = 1, Press = 2, PutUp = 3 };

QJsonObject hotkey(int value, bool shift = false)
{
    return QJsonObject{{"KeyCmd", false},    {"KeyCtrl", false},   {"KeyModifiers", shift ? 131072 : 65536},
                       {"KeyOption", false}, {"KeyShift", shift},  {"NativeCode", value},
                       {"QTKeyCode", value}, {"RKeyCmd", false},   {"RKeyCtrl", false},
                       {"RKeyOption", false}, {"RKeyShift", false}, {"VKeyCode", value}};
}

QJsonObject emptyHotkey()
{
    QJsonObject empty = hotkey(-1);
    return empty;
}

QJsonObject hotkeyStep(int mode, const QJsonArray &hotkeys)
{
    return QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"},
                       {"ActionID", "step"},
                       {"Settings", QJsonObject{{"hotkeyRadioButtonIndex", mode}, {"Hotkeys", hotkeys}}}};
}

class SafeHotkey : public KeyTest::KeyFixture
{
protected:
    void routine(const QJsonArray &items, const char *kind = "routine")
    {
        key->setActionData(KeyTest::multiActionRecord(kind, items));
    }
};

} // namespace

TEST_F(SafeHotkey, ARoutineShowsTheRowWhilePressesAreLeftUnreleased)
{
    const QJsonObject a = hotkey(0);
    const QJsonObject shiftA = hotkey(0, true);
    const QJsonObject other{{"UUID", "com.quenby.trevix.system.open"}, {"Settings", QJsonObject()}};
    struct Case
    {
        const char *what;
        QJsonArray items;
        bool shows;
    };
    const Case cases[] = {
        {"one press step", {hotkeyStep(Press, {a})}, true},
        {"press then release", {hotkeyStep(Press, {a}), hotkeyStep(PutUp, {a})}, false},
        {"release before press", {hotkeyStep(PutUp, {a}), hotkeyStep(Press, {a})}, true},
        {"two presses, one release", {hotkeyStep(Press, {a}), hotkeyStep(Press, {a}), hotkeyStep(PutUp, {a})}, true},
        {"release of another hotkey", {hotkeyStep(Press, {a}), hotkeyStep(PutUp, {shiftA})}, true},
        {"only the empty hotkey", {hotkeyStep(Press, {emptyHotkey()})}, false},
        {"clicks and long presses", {hotkeyStep(OneClick, {a}), hotkeyStep(LongPress, {a})}, false},
        {"no hotkey steps", {other}, false},
        {"no steps", {}, false},
        {"mode missing counts as a click", {QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"},
                                                        {"Settings", QJsonObject{{"Hotkeys", QJsonArray{a}}}}}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        routine(c.items);
        EXPECT_EQ(HotKeyChecker::shouldShow(key.get()), c.shows);
    }
    routine({hotkeyStep(Press, {a})}, "toggle");
    EXPECT_FALSE(HotKeyChecker::shouldShow(key.get())) << "only routines";
    EXPECT_FALSE(HotKeyChecker::shouldShow(nullptr));
}

// The guard is off on purpose: the row stays hidden and every routine runs.
TEST_F(SafeHotkey, TheGuardIsOffButItsRowAndStateAreLive)
{
    routine({hotkeyStep(Press, {hotkey(0)})});
    EXPECT_TRUE(HotKeyChecker::safe(key.get()));
    EXPECT_TRUE(HotKeyChecker::safe(nullptr));

    KXPropertyInspectorWidget inspector;
    inspector.getActionPropertyInspectorLabel()->setActionCanvasLabel(key.get());
    HotKeyChecker checker(&inspector, &inspector);
    inspector.show();
    EXPECT_FALSE(checker.isVisible()) << "showing the pane leaves the row hidden";
    checker.show();
    checker.setVisible(true);
    EXPECT_TRUE(checker.isHidden());

    const QString id = key->getActionData().ActionID;
    EXPECT_TRUE(HotKeyChecker::getPersistedCheckState(id));
    HotKeyChecker::setPersistedCheckState(id, false);
    EXPECT_FALSE(HotKeyChecker::GetPersistedCheckState(id));
    EXPECT_EQ(Utilities::settingsValue(QStringLiteral("HotKeyChecker/%1").arg(id)).toBool(), false);

    // A show event (what turning the guard on would deliver) loads the key's state without
    // writing it back; a toggle then writes it.
    QShowEvent shown;
    QCoreApplication::sendEvent(&checker, &shown);
    EXPECT_EQ(checker.actionId(), id);
    EXPECT_FALSE(checker.checkBox()->isChecked());
    checker.checkBox()->setChecked(true);
    EXPECT_TRUE(HotKeyChecker::getPersistedCheckState(id));
}

TEST(SafeHotkeyWarning, IsNotModalAndFreesItselfOnOk)
{
    QWidget parent;
    parent.show();
    HotKeyChecker::showRoutineIncompleteWarning(&parent);
    QPointer<QMessageBox> box = parent.findChild<QMessageBox *>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::Ok));
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return box.isNull(); }, 5000));
}

TEST(SafeHotkeyWithoutInspector, BuildsNoRowAndSaysSo)
{
    LogCapture log;
    HotKeyChecker checker(nullptr);
    EXPECT_EQ(LogCapture::linesWith(QStringLiteral("HotKeyChecker::PImpl propertyInspector_=0;")).size(), 1);
    EXPECT_EQ(checker.layout(), nullptr);
    QShowEvent shown;
    QCoreApplication::sendEvent(&checker, &shown);
    EXPECT_TRUE(checker.actionId().isEmpty());
}

TEST(SafeHotkeyWarning, AskedFromAWorkerThreadItOpensOnTheGuiThread)
{
    QWidget parent;
    parent.show();
    std::thread worker([&] { HotKeyChecker::showRoutineIncompleteWarning(&parent); });
    worker.join();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return parent.findChild<QMessageBox *>() != nullptr; }, 5000));
    QMessageBox *box = parent.findChild<QMessageBox *>();
    EXPECT_EQ(box->thread(), parent.thread());
    box->close();
}
