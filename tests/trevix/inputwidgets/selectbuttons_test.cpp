// The drop-down pickers: items, display texts, stale selections, what a pick reports.
#include "inputwidgetstestsupport.h"

#include "inputwidgets/audioplaytypeselectbutton.h"
#include "inputwidgets/customselectbutton.h"
#include "inputwidgets/kxbaseselectbutton.h"
#include "inputwidgets/multimediaactionselectbutton.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScopeGuard>
#include <QTest>

using namespace InputWidgetsTest;

// The item list, the hidden value list and the menu are checked side by side because one position
// indexes all three. A rule that trimmed or padded just one of them would make a pick report the
// wrong value.
TEST(BaseSelectButton, SetItemsPadsHiddenValuesAndDropsRepeatedPairs)
{
    struct Case
    {
        QList<QString> texts;
        QList<QString> values;
        QStringList keptTexts;
        QStringList keptValues;
    };
    // A short value list is filled up with empty values: three texts with the one value "1" end as
    // "1", "", "". A pair is dropped when text and value both repeat, so A/1, A/1, B/2 keeps two
    // entries, while A/1, A/2 keeps both. Values past the last text are cut: one text with three
    // values keeps "1".
    const Case cases[] = {
        {{"A", "B", "C"}, {"1"}, {"A", "B", "C"}, {"1", "", ""}},
        {{"A", "A", "B"}, {"1", "1", "2"}, {"A", "B"}, {"1", "2"}},
        {{"A", "A"}, {"1", "2"}, {"A", "A"}, {"1", "2"}},
        {{"A"}, {"1", "2", "3"}, {"A"}, {"1"}},
    };
    for (const Case &c : cases) {
        // The kept texts joined by commas differ in all four rows, so a failure names its row.
        SCOPED_TRACE(c.keptTexts.join(',').toStdString());
        KXBaseSelectButton button;
        button.setItems(c.texts, c.values);
        EXPECT_EQ(QStringList(button.getItems()), c.keptTexts);
        EXPECT_EQ(QStringList(button.getHIddenItems()), c.keptValues);
        EXPECT_EQ(entryTexts(button.menu()), c.keptTexts);
    }
}

TEST(BaseSelectButton, PositionsOutsideTheListGiveNothingAndChangeNothing)
{
    KXBaseSelectButton button;
    // A button without items has no selection: the index is -1 and the default item is empty.
    EXPECT_EQ(button.getDefaultItemIndex(), -1);
    EXPECT_EQ(button.getDefaultItem(), QString());
    button.setItems({"A", "B"}, {"1", "2"});
    // -1 and 2 are the nearest positions outside a list of two. Selecting one of them must not be
    // clamped to an entry: the index stays -1 and the text stays empty.
    for (int position : {-1, 2}) {
        EXPECT_EQ(button.getItem(position), QString());
        EXPECT_EQ(button.getHIddenItem(position), QString());
        button.setDefaultItem(position);
        EXPECT_EQ(button.getDefaultItemIndex(), -1);
        EXPECT_EQ(button.text(), QString());
    }
    button.clearItems();
    button.addItem("X", "9");
    // The index reads 0 here although nothing was selected, while the same button filled by
    // setItems read -1 above. Code that takes -1 to mean "nothing chosen" has to tell these two
    // ways of filling apart.
    EXPECT_EQ(button.getDefaultItemIndex(), 0);
    EXPECT_EQ(button.getDefaultItem(), "X");
    EXPECT_EQ(button.text(), QString()) << "clearItems empties the text and addItem does not set it";
}

TEST(BaseSelectButton, ADisplayTextShowsInMenuAndButtonButTheItemKeepsItsText)
{
    KXBaseSelectButton button;
    // Both entries have the same text, so the hidden value is what tells them apart in the calls
    // below.
    button.setItems({"VelkorV3", "VelkorV3"}, {"SER1", "SER2"});
    button.setDefaultItem("VelkorV3", "SER2");
    ASSERT_TRUE(button.setItemDisplayText("VelkorV3", "SER2", "Desk pad"));
    // The renamed entry is the selected one, so the button takes the display text at once, without
    // a new selection.
    EXPECT_EQ(button.text(), "Desk pad");
    EXPECT_EQ(entryTexts(button.menu()), QStringList({"VelkorV3", "Desk pad"}));
    EXPECT_EQ(button.getDefaultItem(), "VelkorV3");
    // Going to position 0 and back makes setDefaultItem set the text anew; without the detour the
    // check could read what setItemDisplayText had left there.
    button.setDefaultItem(0);
    button.setDefaultItem("VelkorV3", "SER2");
    EXPECT_EQ(button.text(), "Desk pad") << "selecting by text and value shows the display text";
    // A matching text is not enough: no entry pairs VelkorV3 with SER3, so the call returns false.
    EXPECT_FALSE(button.setItemDisplayText("VelkorV3", "SER3", "Other"));
}

// A named device is forgotten or renamed: its own entry goes, whatever the menu shows for it.
TEST(BaseSelectButton, RemovingOrChangingANamedItemActsOnItsOwnEntry)
{
    KXBaseSelectButton button;
    button.setItems({"VelkorV3", "VelkorV3", "Tazmer"}, {"SER1", "SER2", "SER3"});
    // The menu now shows Studio for SER1, while the item's own text is still VelkorV3. Looking for
    // the menu text VelkorV3 would hit SER2's entry and leave Studio behind, which the expected
    // values SER2 and SER3 rule out.
    button.setItemDisplayText("VelkorV3", "SER1", "Studio");
    button.removeItem("VelkorV3", "SER1");
    EXPECT_EQ(entryTexts(button.menu()), QStringList({"VelkorV3", "Tazmer"}));
    EXPECT_EQ(QStringList(button.getHIddenItems()), QStringList({"SER2", "SER3"}));

    button.setItemDisplayText("VelkorV3", "SER2", "Desk");
    // The changed entry loses its display text too: Desk gives way to the new item text VelkorV3.
    // Its value is then SER9, so the second call finds no pair VelkorV3/SER2 and returns false.
    ASSERT_TRUE(button.changeItem("VelkorV3", "SER2", "VelkorV3", "SER9"));
    EXPECT_EQ(entryTexts(button.menu()), QStringList({"VelkorV3", "Tazmer"}));
    EXPECT_FALSE(button.changeItem("VelkorV3", "SER2", "X", "Y"));

    // A pick now names the device at that position.
    MenuStandIn menu;
    // The signal carries a position, which getHIddenItem turns into a value. Position 1 gives SER3
    // only if the menu and the value list both moved up when SER1 was removed.
    QSignalSpy picks(&button, &KXBaseSelectButton::sigIndexChanged);
    button.pickMenuEntry(entry(button.menu(), 1));
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(button.getHIddenItem(picks.first().first().toInt()), "SER3");

    // A pair that matches no item removes nothing, so the count stays at 2.
    button.removeItem("Nobody", "");
    EXPECT_EQ(button.count(), 2);
}

TEST(BaseSelectButton, APickReportsOnlyAChange)
{
    KXBaseSelectButton button;
    // A stands at positions 0 and 2. A comparison by text alone would take the pick of position 2
    // for the entry already selected and report nothing.
    button.setItems({"A", "B", "A"}, {"1", "2", "3"});
    // The positions are now A 0, B 1, A 2, separator 3 and C 4.
    button.addSeparatorItem();
    button.addItem("C", "4");
    button.setDefaultItem(0);
    QSignalSpy picks(&button, &KXBaseSelectButton::sigIndexChanged);
    button.pickMenuEntry(entry(button.menu(), 0));
    EXPECT_EQ(picks.count(), 0) << "the entry already selected";
    button.pickMenuEntry(entry(button.menu(), 2));
    EXPECT_EQ(picks.count(), 1) << "same text at another position";
    button.pickMenuEntry(entry(button.menu(), 4));
    ASSERT_EQ(picks.count(), 2);
    EXPECT_EQ(picks.last().first().toInt(), 4) << "the separator takes a position";
    button.pickMenuEntry(entry(button.menu(), 3));
    // This action has the text of entry B but belongs to no menu. Finding the position by text
    // would report 1, so the count staying at 2 shows that the action itself is looked up.
    QAction stray(QStringLiteral("B"));
    button.pickMenuEntry(&stray);
    button.pickMenuEntry(nullptr);
    EXPECT_EQ(picks.count(), 2) << "a separator, an entry of no menu, or no pick";
}

TEST(BaseSelectButton, OpeningMarksTheSelectionOrTheTextOrTheFirstEntry)
{
    MenuStandIn menu;
    KXBaseSelectButton button;
    // The height matters for the position check below: the menu opens at the button's lower left
    // corner, which is (0, 24) in the button's own coordinates.
    button.resize(120, 24);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(menu.openings, 0) << "no items: nothing opens";
    // Three texts without values get empty values, which is why the removals below pass "" as the
    // value.
    button.setItems({"A", "B", "C"}, {});
    QTest::mouseClick(&button, Qt::RightButton);
    EXPECT_EQ(menu.openings, 0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(menu.openings, 1);
    EXPECT_EQ(menu.marked, "A") << "no selection and no text";
    EXPECT_EQ(menu.lastPosition, button.mapToGlobal(QPoint(0, button.height())));
    // No index is set yet, so the button's text decides which entry is marked.
    button.setText("C");
    button.showMenu();
    EXPECT_EQ(menu.marked, "C");
    // A valid index goes before the text. Selecting position 1 also sets the text to B, which the
    // last step builds on.
    button.setDefaultItem(1);
    button.showMenu();
    EXPECT_EQ(menu.marked, "B");
    // Only A is left, while the index 1 and the text B remain from before. The index is past the
    // end, so the text is tried; it matches no entry, and the first entry is marked only when the
    // text is empty as well.
    button.removeItem("B", "");
    button.removeItem("C", "");
    button.showMenu();
    EXPECT_EQ(menu.marked, "<none>") << "a stale index falls back to the text B, which is gone";
    EXPECT_EQ(button.getDefaultItem(), QString());
}

TEST(CustomSelectButton, ItemsSelectionAndPicks)
{
    MenuStandIn menu;
    CustomSelectButton button;
    // Items here have no hidden value, so a repeated text is a repeated item and the second A is
    // dropped.
    button.setItems({"A", "B", "A"});
    EXPECT_EQ(QStringList(button.getItems()), QStringList({"A", "B"}));
    EXPECT_EQ(button.getDefaultItemIndex(), -1);
    button.setText("B");
    button.showMenu();
    EXPECT_EQ(menu.marked, "B");
    // With the index at -1 the default item is the button's text, even a text such as Z that is in
    // no entry.
    button.setText("Z");
    EXPECT_EQ(button.getDefaultItem(), "Z");
    // An unknown text and the positions on both sides of the two entries are ignored: text and
    // index stay as they were.
    button.setDefaultItem("Q");
    button.setDefaultItem(-1);
    button.setDefaultItem(2);
    EXPECT_EQ(button.text(), "Z");
    EXPECT_EQ(button.getDefaultItemIndex(), -1);

    QSignalSpy picks(&button, &CustomSelectButton::sigIndexChanged);
    // The spy is already listening here, so the count of 0 covers two things: a selection made in
    // code is not reported, and neither is a pick of the entry already selected.
    button.setDefaultItem("A");
    button.pickMenuEntry(entry(button.menu(), 0));
    EXPECT_EQ(picks.count(), 0);
    // The answer is the action that the opened menu hands back. With it one mouse click runs the
    // whole way, from opening through picking to the report of position 1 and the new text B.
    menu.answer = [](QMenu *m) { return m->actions().at(1); };
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.first().first().toInt(), 1);
    EXPECT_EQ(button.text(), "B");

    // Both calls have to change the menu along with the list: First, A, B after the insertion,
    // then B goes by its text.
    button.insertItem(0, "First");
    button.removeItem("B");
    EXPECT_EQ(entryTexts(button.menu()), QStringList({"First", "A"}));
}

TEST(PlayTypeSelectButton, TheTollmereBuildHasNoOverlapEntry)
{
    // The first argument decides the set of entries. One button has four and the other three, so
    // index 3 is valid in the first and outside the second.
    AudioPlayTypeSelectButton usual(QStringLiteral("Quenby"), nullptr);
    AudioPlayTypeSelectButton tollmere(QStringLiteral("pelbrix_Tollmere"), nullptr);
    EXPECT_EQ(entryTexts(usual.menu()), QStringList({"Play/Stop", "Play/Overlap", "Play/Replay", "Loop/Stop"}))
        << "English texts";
    EXPECT_EQ(tollmere.menu()->actions().size(), 3);
    EXPECT_FALSE(AudioPlayTypeSelectButton::offersOverlap("pelbrix_Tollmere"));
    EXPECT_TRUE(AudioPlayTypeSelectButton::offersOverlap("pelbrix")) << "the build id, not the SoftwareUUID";

    // A pick reports the position in this button's own three-entry menu, and picking the entry
    // already shown adds no second report.
    QSignalSpy picks(&tollmere, &AudioPlayTypeSelectButton::audioPlayTypeChanged);
    tollmere.pickMenuEntry(entry(tollmere.menu(), 1));
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.first().first().toInt(), 1);
    tollmere.pickMenuEntry(entry(tollmere.menu(), 1));
    EXPECT_EQ(picks.count(), 1) << "already shown";

    // Three entries end at index 2, so -1 and 3 are both ignored and the picked index 1 stays.
    for (int index : {-1, 3})
        tollmere.setCurrentIndex(index);
    EXPECT_EQ(tollmere.currentIndex(), 1);
    // Four entries end at index 3. The refused 4 leaves the button as it was made, with index 0
    // but an empty text, so the index alone does not tell that an entry has been shown.
    usual.setCurrentIndex(4);
    EXPECT_EQ(usual.currentIndex(), 0);
    EXPECT_EQ(usual.text(), QString());

    MenuStandIn menu;
    usual.showMenu();
    EXPECT_EQ(menu.marked, usual.menu()->actions().first()->text());
    usual.setCurrentIndex(2);
    // A text set directly does not move the index. Opening the menu then marks the entry at index
    // 2, not an entry found by the text.
    usual.setCurrentText("Something else");
    EXPECT_EQ(usual.currentIndex(), 2);
    usual.showMenu();
    EXPECT_EQ(menu.marked, usual.menu()->actions().at(2)->text());
}

// Positions count the separators and action indices do not, so the two drift apart: Mute is action
// 6 at position 7, and Eject, behind the second separator, is action 9 at position 11.
TEST(MultimediaSelectButton, KeyMenuMapsBetweenPositionsAndActionIndices)
{
    MultimediaActionSelectButton button;
    button.setController("Keypad", "VelkorV3", "com.quenby.trevix.system.multimedia");
    EXPECT_EQ(entryTexts(button.menu()), QStringList({"Previous", "Play/Pause", "Next", "Stop", "Fast Forward",
                                                      "Rewind", "---", "Mute", "Volume Up", "Volume Down", "---",
                                                      "Eject"}));
    // The separators at 6 and 10 give 0, the same number as Previous. A caller cannot tell from a
    // 0 alone that a real entry was meant.
    const int indexOfPosition[] = {0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 0, 9};
    for (int position = 0; position < 12; ++position)
        EXPECT_EQ(button.getPracticalMultimediaActionIndex(position), indexOfPosition[position]) << position;
    EXPECT_EQ(button.getPracticalMultimediaActionIndex(12), 0);
    // The way back skips 6 and 10, so no action index leads to a separator.
    const int positionOfIndex[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11};
    for (int index = 0; index < 10; ++index) {
        EXPECT_EQ(button.getMultimediaMenuActionIndex(index), positionOfIndex[index]) << index;
        EXPECT_NE(button.getPracticalMultimediaActionIndex(positionOfIndex[index]), -1);
    }

    QSignalSpy reports(&button, &MultimediaActionSelectButton::multimediaActionChanged);
    // Setting an index is reported here as well, one report a call. Index 10 has no entry, so the
    // text falls back to Previous, yet the report carries the 10 as given.
    button.setCurrentIndex(6);
    EXPECT_EQ(button.text(), "Mute");
    button.setCurrentIndex(9);
    EXPECT_EQ(button.text(), "Eject");
    button.setCurrentIndex(10);
    EXPECT_EQ(button.text(), "Previous");
    ASSERT_EQ(reports.count(), 3);
    EXPECT_EQ(reports.at(2).first().toInt(), 10);

    reports.clear();
    // The button shows Previous at this point, so Mute and Eject are changes and are reported by
    // action index, 6 and 9, not by position. The second pick of Eject is no change.
    button.pickMenuEntry(entry(button.menu(), 7));
    button.pickMenuEntry(entry(button.menu(), 11));
    button.pickMenuEntry(entry(button.menu(), 11));
    ASSERT_EQ(reports.count(), 2);
    EXPECT_EQ(reports.at(0).first().toInt(), 6);
    EXPECT_EQ(reports.at(1).first().toInt(), 9);
}

TEST(MultimediaSelectButton, KnobMenusFollowTheActionAndTheFamily)
{
    struct Case
    {
        const char *model;
        const char *action;
        // What setController itself reports, in order, before anything is picked.
        QList<int> onController;
        QStringList entries;
        QList<int> picks; // reported by picking each entry while another text shows
    };
    // The same entry reports 22 for one model and 18 for the other, so text and position do not
    // fix the number. The volume action reports nothing while the controller is set, and the last
    // action offers both entries.
    const Case cases[] = {
        {"Orvo-Pirrel", "com.quenby.trevix.system.multimedia", {0, 22}, {"Play/Pause/Previous/Next"}, {22}},
        {"VelkorV3", "com.quenby.trevix.system.multimedia", {0, 22}, {"Play/Pause/Previous/Next"}, {18}},
        {"VelkorV3", "com.quenby.trevix.system.volume", {}, {"Volume"}, {18}},
        {"VelkorV3", "com.example.other", {}, {"Volume", "Play"}, {18, 22}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.action);
        MultimediaActionSelectButton button;
        // The spy has to exist before setController, because some rows expect reports from within
        // that call.
        QSignalSpy reports(&button, &MultimediaActionSelectButton::multimediaActionChanged);
        button.setController("Knob", c.model, c.action);
        QList<int> reported;
        for (const QList<QVariant> &report : reports)
            reported << report.first().toInt();
        EXPECT_EQ(reported, c.onController);
        EXPECT_EQ(entryTexts(button.menu()), c.entries);
        if (!c.onController.isEmpty()) {
            reports.clear();
            button.pickMenuEntry(entry(button.menu(), 0));
            EXPECT_EQ(reports.count(), 0) << "its text is already shown";
        }
        for (int position = 0; position < c.picks.size(); ++position) {
            reports.clear();
            // An entry whose text already shows is not reported when picked, so another text is
            // set before each pick.
            button.setCurrentText("something else");
            button.pickMenuEntry(entry(button.menu(), position));
            ASSERT_EQ(reports.count(), 1);
            EXPECT_EQ(reports.first().first().toInt(), c.picks.at(position));
        }
    }

    MultimediaActionSelectButton volume;
    volume.setController("Knob", "VelkorV3", "com.quenby.trevix.system.volume");
    QSignalSpy reports(&volume, &MultimediaActionSelectButton::multimediaActionChanged);
    // Index 22 maps to position 1, the second entry of the menu that offers both Volume and Play.
    // This menu has just Volume, so the position is kept but no text is set and nothing is
    // reported.
    volume.setCurrentIndex(22);
    EXPECT_EQ(volume.currentPosition(), 1);
    EXPECT_EQ(reports.count(), 0) << "the position lies past the one-entry menu";
    EXPECT_EQ(volume.text(), QString());

    // This controller changes the tables but not the menu: index 22, which led to position 1 a
    // moment ago, now leads to 0, while the entry Volume stays.
    volume.setController("SecondaryScreen", "VelkorV3", "com.quenby.trevix.system.multimedia");
    EXPECT_EQ(entryTexts(volume.menu()), QStringList({"Volume"})) << "menu kept";
    EXPECT_EQ(volume.getMultimediaMenuActionIndex(22), 0) << "but the maps follow the key tables";
}

// Right to left (Arabic) a picker's arrow sits at its text's far end, on the left, and the
// text, which starts on the right, never runs under it.
TEST(CustomSelectButton, RightToLeftTheArrowIsOnTheLeftClearOfTheText)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The direction belongs to the whole application, so the guard puts it back even when an
    // assertion leaves the test early.
    const auto leftToRight = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    // The columns of the picture in which the two renderings differ.
    const auto columns = [](const QImage &a, const QImage &b) {
        // The span starts reversed, from the width to -1, and stays so for two equal pictures.
        // That is how a right edge below 0 comes to mean that nothing was drawn.
        std::pair<int, int> span{a.width(), -1};
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    span = {std::min(span.first, x), std::max(span.second, x)};
        return span;
    };
    // As the screen shows it: painted into its window's backing store.
    const auto render = [](const QString &text, bool arrow) {
        CustomSelectButton button;
        // Renaming the icon in the style sheet takes away the arrow and leaves the other rules
        // alone, so comparing both renderings yields just the arrow's columns.
        if (!arrow)
            button.setStyleSheet(button.styleSheet().replace(QStringLiteral("arrow_down_icon.png"), QStringLiteral("none.png")));
        button.setText(text);
        // One fixed size for all renderings lets columns compare them pixel by pixel, and the
        // width of 160 gives the middle, 80, used below.
        button.setFixedSize(160, 24);
        button.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&button));
        QApplication::processEvents();
        return button.screen()->grabWindow(button.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QString text = QStringLiteral("Choice");
    // Each pair differs in one thing: the arrow with an empty text, then the text without an
    // arrow. Comparing a full picture with an empty one would mix the two spans.
    const auto [arrowLeft, arrowRight] = columns(render(QString(), true), render(QString(), false));
    const auto [textLeft, textRight] = columns(render(text, false), render(QString(), false));
    ASSERT_GE(arrowRight, 0) << "an arrow is drawn";
    ASSERT_GE(textRight, 0) << "the text is drawn";
    EXPECT_LT(arrowRight, 80) << "the arrow on the left";
    EXPECT_GT(textRight, 80) << "the text from the right";
    // The spans may lie in either order but must not overlap. With an arrow in columns 5 to 15, a
    // text from 100 to 150 passes, while one from 10 to 150 fails both comparisons.
    EXPECT_TRUE(textLeft > arrowRight || textRight < arrowLeft) << "the text runs under the arrow";
}
