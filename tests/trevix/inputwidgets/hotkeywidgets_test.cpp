// The hotkey menu, the capture field and the modifier combo.
#include "inputwidgetstestsupport.h"

#include "inputwidgets/hotkeyselectbutton.h"
#include "inputwidgets/kxcomboboxwidget.h"
#include "inputwidgets/listenhotkeyinputbutton.h"
#include "inputwidgets/mycheckbox.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace InputWidgetsTest;

namespace {

// Searches the whole widget tree under the menu, so nesting does not matter. The tests dereference
// the result at once, so the name must match a box's label exactly.
QCheckBox *combinationBox(const HotkeySelectButton &button, const QString &name)
{
    for (QCheckBox *box : button.menu()->findChildren<QCheckBox *>()) {
        if (box->text() == name)
            return box;
    }
    return nullptr;
}

// An action that opens a submenu is passed over even when its text matches, so the result is an
// entry that can be picked.
QAction *keyEntry(const HotkeySelectButton &button, const QString &text)
{
    for (QAction *action : button.menu()->findChildren<QAction *>()) {
        if (action->text() == text && !action->menu())
            return action;
    }
    return nullptr;
}

QStringList topLevelTail(const HotkeySelectButton &button, int count)
{
    QStringList tail = entryTexts(button.menu());
    return tail.mid(tail.size() - count);
}

} // namespace

// The inspector stores what the key table makes of the last name: none may be unknown.
TEST(HotkeyMenu, EveryNameResolvesInTheKeyTable)
{
    HotkeySelectButton button;
    // The flag takes effect at the next resetMenu(), so it is set first; otherwise the entries it
    // adds would be missing from the names.
    button.setShowFunctionKeys(true);
    button.resetMenu();
    QList<QString> names = button.keyEntryTexts();
    // The sum is 108. Pinning the size catches a group that loses or repeats an entry, which the
    // lookups below would not notice.
    EXPECT_EQ(names.size(), 36 + 4 + 11 + 17 + 20 + 11 + 4 + 4 + 1);
    names += HotkeySelectButton::combinationNames();
    for (const QString &name : std::as_const(names))
        EXPECT_NE(HotkeyKeyValueHandler::instance()->getValue(name), -1) << name.toStdString();
    for (const char *name : {"Tap", "PgDown", "NumPad Clear", "F20", "Help", "`", "\\", "←"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
}

TEST(HotkeyMenu, FnStandsBetweenTheRightModifiersAndTheCombinationsOnlyWhenAsked)
{
    HotkeySelectButton button;
    button.resetMenu();
    const QString combinations = button.menu()->actions().last()->text();
    EXPECT_EQ(topLevelTail(button, 2), QStringList({"R-Command", combinations}));
    // Only the flag changes here: the menu already built keeps its entries until resetMenu()
    // builds it again.
    button.setShowFunctionKeys(true);
    EXPECT_EQ(topLevelTail(button, 2), QStringList({"R-Command", combinations})) << "until the next opening";
    button.resetMenu();
    EXPECT_EQ(topLevelTail(button, 4), QStringList({"R-Command", "---", "Fn", combinations}));
}

TEST(HotkeyMenu, APickEmitsTheTickedCombinationsInNameOrderThenTheKey)
{
    HotkeySelectButton button;
    button.resetMenu();
    QSignalSpy lists(&button, &HotkeySelectButton::selectHotKeyList);
    // Ticked against the expected order, and L-Control is ticked and taken back: the emitted list
    // must follow the name order and the final state, not the clicks.
    combinationBox(button, "R-Command")->setChecked(true);
    combinationBox(button, "L-Shift")->setChecked(true);
    combinationBox(button, "L-Control")->setChecked(true);
    combinationBox(button, "L-Control")->setChecked(false);
    button.pickMenuEntry(keyEntry(button, "A"));
    ASSERT_EQ(lists.count(), 1);
    EXPECT_EQ(lists.first().first().value<QList<QString>>(), QList<QString>({"L-Shift", "R-Command", "A"}));

    // Resetting drops the two ticks, so the next list holds the picked entry alone. A modifier can
    // be picked as the key itself.
    button.resetMenu();
    button.pickMenuEntry(keyEntry(button, "R-Option"));
    EXPECT_EQ(lists.last().first().value<QList<QString>>(), QList<QString>({"R-Option"}));
    // Neither a menu closed without a choice nor an entry that is no key may emit, so the count
    // stays at 2.
    button.pickMenuEntry(nullptr);
    button.pickMenuEntry(button.menu()->actions().first()); // the header
    EXPECT_EQ(lists.count(), 2);
}

TEST(HotkeyMenu, OnlyALeftClickOpensAndEachOpeningStartsUnticked)
{
    MenuStandIn menu;
    HotkeySelectButton button;
    button.resize(24, 24);
    QSignalSpy lists(&button, &HotkeySelectButton::selectHotKeyList);
    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mouseClick(&button, Qt::MiddleButton);
    EXPECT_EQ(menu.openings, 0);
    // The box is ticked while the menu is open, then the menu closes without a choice: nothing is
    // emitted, and the tick must not survive into the next opening.
    menu.answer = [&](QMenu *) {
        combinationBox(button, "L-Option")->setChecked(true);
        return nullptr; // closed with Escape
    };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(menu.openings, 1);
    EXPECT_EQ(menu.lastPosition, button.mapToGlobal(QPoint(button.width(), 0)));
    EXPECT_EQ(lists.count(), 0);
    menu.answer = [&](QMenu *) { return keyEntry(button, "Space"); };
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(lists.count(), 1);
    EXPECT_EQ(lists.first().first().value<QList<QString>>(), QList<QString>({"Space"})) << "the earlier tick is gone";
    EXPECT_EQ(button.findChildren<QCheckBox *>().size(), 8) << "openings do not pile up widgets";
}

TEST(HotkeyCaptureField, ShowsElidedTextSwallowsKeysAndReportsEachFocusLoss)
{
    QWidget window;
    auto *field = new ListenHotKeyInputButton(&window);
    auto *other = new QPushButton(&window);
    field->setGeometry(0, 0, 60, 24);
    other->setGeometry(0, 30, 60, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString whole = QStringLiteral("L-Command+L-Shift+R-Option+NumPad Enter");
    // These 39 characters cannot fit into a button 60 pixels wide, so the text ends in the
    // ellipsis character while the tooltip keeps it whole.
    field->setDisplayText(whole);
    EXPECT_TRUE(field->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(field->toolTip(), whole);

    QSignalSpy focusLost(field, &ListenHotKeyInputButton::listenHotKeyFocusOut);
    field->setFocus();
    const QString shown = field->text();
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->text(), shown);
    // The field loses focus twice: to the other button, and again after getting it back. Gaining
    // focus is not reported.
    other->setFocus();
    field->setFocus();
    other->setFocus();
    EXPECT_EQ(focusLost.count(), 2);
}

TEST(ModifierCombo, ShowsTickedNamesInRowOrderAndReportsEveryChange)
{
    using Map = QMap<QString, bool>;
    KXComboBoxWidget combo;
    EXPECT_EQ(combo.summaryText(), QString());
    QSignalSpy changes(&combo, &KXComboBoxWidget::sigUpdateModifierSetting);
    auto box = [&](int row) { return qobject_cast<QCheckBox *>(combo.listWidget()->itemWidget(combo.listWidget()->item(row))); };
    // Rows 0 to 3 are Shift, Control, Option and Command. Ticking them out of order shows that the
    // summary follows the rows; Control comes last, so the last signal's map must have it set.
    for (int row : {3, 0, 2, 1})
        box(row)->setChecked(true);
    EXPECT_EQ(combo.summaryText(), "Shift + Control + Option + Command");
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(changes.last().first().value<Map>().value("Control"), true);

    changes.clear();
    // Shift and Option stay ticked, so the empty map has two boxes left to clear: 2 + 2 = 4
    // signals.
    box(1)->setChecked(false);
    box(3)->setChecked(false);
    combo.updatemap({});
    EXPECT_EQ(changes.count(), 4) << "two by hand, then one per box the empty map unticked";
    EXPECT_EQ(combo.summaryText(), QString());

    changes.clear();
    // Only the Command box changes, hence one signal. Its map already holds "Hyper", so the new
    // map must be in place before the boxes are set.
    combo.updatemap({{"Command", true}, {"Hyper", true}});
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.first().first().value<Map>().value("Hyper")) << "unknown names stay in the map";
    EXPECT_EQ(combo.listWidget()->count(), 4);

    // Any button released over a row box toggles it.
    QTest::mouseClick(box(0), Qt::RightButton);
    EXPECT_TRUE(box(0)->isChecked());
}
