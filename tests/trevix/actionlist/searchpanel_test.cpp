// The action search panel: the search field and its clear button, the eight model lists
// exactly as the rules compare them (order and trailing blanks kept), the tab outcome per
// list and family, theme cards, and the edit-mode pass over a real action list.
#include "actionlisttestsupport.h"

#include "actionlist/imagebtnbox.h"
#include "actionlist/kxcontrollerselectioninterface.h"
#include "actionlist/kxsearchbox.h"
#include "actionlist/kxsearchwidget.h"
#include "actionlist/kxcontrollerbutton.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected keys, compared whole with the panel's own lists, so order, case and blanks count.
// "Orvo-Tebbin" in list 5 and "Orvo-Tebbin " in list 6 are two different keys, and trimming either
// would fail the test. List 2 holds a key with a non-ASCII dash, so this source has to stay UTF-8.
const struct
{
    // Handed to tabModelList() as it is. Numbering starts at 1, so it is not the index in this
    // array.
    int number;
    QStringList keys;
} kModelLists[] = {
    {1, {"Trevix[Velkor]", "VelkorV3", "Drevik", "sovaneVelkorV3", "TazmerMini", "TazmerMiniW", "ParnoxVelkorV3", "OstrelVision02_VelkorV3", "GorrowV3", "FendolV25", "FendolV25E", "FendolV3", "Lembrik", "Sepper", "QARNFendol", "VelkorV3E", "QARNVelkorV3", "FelvaroVelkorV3"}},
    {2, {"Tazmer", "KilvaroUlvaro", "TazmerE", "Gaddon", "Ulvaro", "HSQ-Denvrak", "Trevix[VelkorV2]", "VelkorV25", "TamblePro", "Gorrow", "OstrelVision02", "Pravolin", "Halvu", "Halvu-Pro", "HalvuD", "Dumbre", "KovrelVelkor-ARA", "KovrelVelkor_O", "Sor-vand", "Trevix[Fesko]", "Trevix[Ravlin]", "trevixRavlin", "Wolvin", "Pimora", "Vollek", "Mollun", "KovrelRavlin_QZV", "Pascol", "Treggo", "Trevix[Mundrik]", "TrevixMundrikCHDevice", "DunvelV3", "DunvelV3-E", "DunvelPro", "DunvelPro-E", "PELTRIN_TM_RendikP", "QARNDunvelV3", "FelvaroDunvelV3", "KROV–Glendro", "PennoxE", "GryndelUrmask"}},
    {3, {"Gravlo", "Obbern", "Trevix[Kelmot]", "Brodvak", "Trevix-Pexley", "VirtualTrevix"}},
    {4, {"FenwarKN", "Rumsle", "Fivrel", "KilvaroFrenka", "MarrowenClovan", "KAVESTOVelkorSV3", "LintorV3", "Mrovane_VelkorSV3", "MrovaneE_VelkorSV3", "MrovaneE_Plus", "MrovaneR_VelkorSV3", "HSQYalderV3Device", "HeddroV3Device", "Yalder", "VelkorS-R", "VENTIK-ONE", "VENTIK-ONEVelkorSV3", "QARNVelkorSV3", "FenwarV3", "Fenwar", "HSQ-Yalder", "Morvane", "MorvaneE", "MorvaneR", "Lintor", "Treggo-1", "Marvek", "QUEMO-STREAM", "TambleProV2", "Tarvol", "Treggo_1V3", "OstrelVelkorsV3", "OstrelVision01", "KovrelVelkorS-ARA", "Brammel", "EDRUV_Pemmit", "Galdric_Pemmit"}},
    {5, {"Orvo-Tebbin", "KilvaroJubble", "Tebbin-R", "Grelp", "ElbrinE", "QARNElbrin", "Sorvand"}},
    {6, {"Orvo-Tebbin ", "OstrelS2", "QARNTebbin", "NalvoTebbinV25", "Ismel", "ibrecTebbin", "Quisk", "KAVESTOTebbin", "QUEMODIALV25", "Corvask", "Orvo-TebbinE ", "PELTRIN_TM_Ondry", "Pilvane", "RudvekTebbin", "RudvekTebbinV25", "VENTIK-TWO", "VENTIK-TWOV25", "Orvo-TebbinE", "Selkin", "SelkinE", "SelkinR", "SelkinV25", "SelkinEV25", "SelkinRV25", "TambleProKB", "Orvo-Pirrel", "Velkor Yelvo", "PELTRIN_TM_Plaskuv", "KilvaroTolsev", "MarrowenClovanG", "sovanePirrel", "PirrelPro", "MarrowenClovanGMax", "Vandrop", "PirrelProE", "Strund-001", "PELTRIN_TM_PlaskuvP", "Ostrun", "QARNPirrelPro", "TirsekPro", "TirsekEPro", "OstrelS3", "QARNPirrel", "VENTIKPRO", "PirrelV25", "TirsekEV25", "TirsekV25", "TirsekRV25", "HabrelPirrelV25", "QerranPirrelV25", "Orvo-PirrelE", "Tenvor", "PlovanDevice", "Nevrok", "Orvo-Dresk", "TULKARO", "Kolsvar"}},
    {7, {"Trevix[Wimbo]", "Bexmoor_HOME"}},
    {8, {"Orvo-Lorva", "Velkor Brodvak", "Estovar", "vontrelLorva", "OstrelS1", "WistroLorvaV25", "Skelda", "VENTIKNEO", "Bonsk", "QARNLorva", "vontrelLorvaE", "vontrelLorvaR", "Orvo-Hadrix-Dialpod", "Orvo-Hadrix-KeyPad", "PELTRIN_TM_Ivrel", "Orvo-LorvaE"}},
};

// One flag per tab, true while the tab is shown. tabsOf() fills the struct by position, so a
// change of order here has to be made there too.
struct Tabs
{
    bool keypad, information, secondary, knob, tapbar, card;
};

// Turns the interface's "hidden" answers into "shown" flags. The result is a snapshot: after any
// call that may move the tabs it has to be taken again.
Tabs tabsOf(KXSearchWidget &panel)
{
    KXControllerSelectionInterface *tabs = panel.controllerInterface();
    return {!tabs->isKeypadControllerHidden(), !tabs->isInformationControllerHidden(),
            !tabs->isSecondaryScreenControllerHidden(), !tabs->isKnobControllerHidden(),
            !tabs->isTapbarControllerHidden(), !tabs->isCardControllerHidden()};
}

} // namespace

TEST(SearchPanel, TheRulesCompareTheEightModelListsExactly)
{
    // Whole lists are compared rather than single keys, so a key that is added, dropped or moved
    // in the rules fails here, and the message names the list.
    for (const auto &list : kModelLists)
        EXPECT_EQ(KXSearchWidget::tabModelList(list.number), list.keys) << "list " << list.number;
    // The numbers just outside 1 to 8 give an empty list instead of failing.
    EXPECT_TRUE(KXSearchWidget::tabModelList(0).isEmpty());
    EXPECT_TRUE(KXSearchWidget::tabModelList(9).isEmpty());
}

TEST(SearchPanel, EachListAndFamilyGivesItsTabs)
{
    // Expected tab set for one key or more of each list. The "Orvo-Tebbin" rows differ only in the
    // trailing blank and come from different lists; "Orvo-Lorva " shows that a blank is not
    // trimmed away to find a match. A key that matches nothing gives an empty set.
    const struct
    {
        const char *model;
        const char *set;
    } rows[] = {
        {"VelkorV3", "keys"},                 // list 1
        {"Gaddon", "keys"},                   // list 2
        {"Trevix-Pexley", "keys"},            // list 3
        {"Fenwar", "keys+information"},       // list 4
        {"Grelp", "keys+knobs"},              // list 5
        {"Orvo-Tebbin", "keys+knobs"},        // list 5, without the blank
        {"Orvo-Tebbin ", "keys+knobs"},       // list 6, with it
        {"Orvo-TebbinE ", "keys+knobs"},      // list 6
        {"PirrelPro", "keys+knobs"},          // list 6
        {"Bexmoor_HOME", "secondary screen"}, // list 7
        {"Orvo-Lorva", "keys+knobs"},         // list 8
        {"Orvo-Lorva ", ""},                  // a blank where none belongs matches nothing
        {"NoSuchModel", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(KXSearchWidget::tabSetOf(QString::fromUtf8(row.model)), QString::fromUtf8(row.set)) << row.model;

    // Families decide for keys no list holds, in rule order.
    for (const QString &model : KXSearchWidget::tabModelList(4)) {
        // The enum is cast so that it can be compared with plain numbers.
        const int origin = static_cast<int>(DeviceDatasheet::getOriginType(model));
        // List 4 alone would give "keys+information", as the Fenwar row above shows. For these two
        // origins the expected set is "keys", so the origin has to be tested before the list.
        // Models of other origins are passed over here.
        if (origin == 10 || origin == 13) {
            EXPECT_EQ(KXSearchWidget::tabSetOf(model), QStringLiteral("keys")) << model.toStdString();
        }
    }
}

TEST(SearchPanel, APirrelProShowsOnlyKeypadAndKnob)
{
    KXSearchWidget panel(nullptr, true);
    QSignalSpy changed(&panel, &KXSearchWidget::sigControllerChanged);
    // The slot is called directly, so no device has to be connected for the panel to choose its
    // tabs.
    panel.onCurrentDeviceChanged(QStringLiteral("PirrelPro"));
    const Tabs tabs = tabsOf(panel);
    EXPECT_TRUE(tabs.keypad);
    EXPECT_TRUE(tabs.knob);
    // One check for four tabs: any of them being shown makes the expression true and the test
    // fail.
    EXPECT_FALSE(tabs.information || tabs.secondary || tabs.tapbar || tabs.card);
    // The theme tab has no flag in Tabs, so it is asked for separately.
    EXPECT_TRUE(panel.controllerInterface()->isThemeControllerHidden());
    // Choosing the device also selects a tab, without any click.
    EXPECT_EQ(panel.getCurrentController(), QStringLiteral("Keypad"));

    // Tabs can be hidden one by one, and the whole row.
    panel.setControllerHidden(QStringLiteral("Knob"), true);
    EXPECT_TRUE(panel.controllerInterface()->isKnobControllerHidden());
    // Asking to show a tab this model does not have leaves it hidden; the call cannot add tabs
    // beyond the model's set.
    panel.setControllerHidden(QStringLiteral("Card"), false);
    EXPECT_TRUE(panel.controllerInterface()->isCardControllerHidden());
    panel.setControllerInterfaceHidden(true);
    EXPECT_TRUE(panel.controllerInterface()->isHidden());
}

TEST(SearchPanel, ThemeCardsFollowTheSettingOnTolvaneKeyboards)
{
    // The models are looked up in the device records instead of being named here, so the test
    // follows the data.
    QString tolvane;
    QString jorsk;
    for (const QString &model : DeviceModelRecords::allKeys()) {
        const int origin = static_cast<int>(DeviceDatasheet::getOriginType(model));
        // Origin alone is not enough, as the key also has to resolve to the tap bar set. The
        // isEmpty() test keeps the first match and spares the later keys the lookup.
        if (origin == 14 && tolvane.isEmpty() && KXSearchWidget::tabSetOf(model) == QLatin1String("tap bar"))
            tolvane = model;
        if (origin == 15 && jorsk.isEmpty() && KXSearchWidget::tabSetOf(model) == QLatin1String("tap bar"))
            jorsk = model;
    }
    // Stop here if the records hold no such model: an empty key would only fail further down,
    // where the cause is harder to see.
    ASSERT_FALSE(tolvane.isEmpty());
    ASSERT_FALSE(jorsk.isEmpty());

    KXSearchWidget panel(nullptr, true);
    panel.onCurrentDeviceChanged(tolvane);
    Tabs tabs = tabsOf(panel);
    EXPECT_TRUE(tabs.tapbar);
    // Before the setting is switched on, a model of this origin has the tap bar but no card tab.
    EXPECT_FALSE(tabs.card || tabs.keypad || tabs.knob);
    panel.setThemeCardsVisible(true);
    EXPECT_TRUE(tabsOf(panel).card);
    // The spy is created after the cards were switched on, so it records only what switching them
    // off emits.
    QSignalSpy changed(&panel, &KXSearchWidget::sigControllerChanged);
    panel.setThemeCardsVisible(false);
    EXPECT_FALSE(tabsOf(panel).card);
    // At least one signal is required; how many are emitted is left open.
    EXPECT_FALSE(changed.isEmpty());
    // Taking the card tab away must not bring the keypad tab in as a replacement.
    EXPECT_FALSE(tabsOf(panel).keypad);

    KXSearchWidget jorskPanel(nullptr, true);
    jorskPanel.onCurrentDeviceChanged(jorsk);
    tabs = tabsOf(jorskPanel);
    // This origin has the card tab beside the tap bar from the start, with no call to
    // setThemeCardsVisible().
    EXPECT_TRUE(tabs.tapbar && tabs.card);
    // Elsewhere theme cards change nothing.
    KXSearchWidget other(nullptr, true);
    other.onCurrentDeviceChanged(QStringLiteral("PirrelPro"));
    other.setThemeCardsVisible(true);
    EXPECT_FALSE(tabsOf(other).card);
}

TEST(SearchPanel, TheFieldShowsItsClearButtonWhileItHoldsText)
{
    KXSearchWidget panel(nullptr, true);
    panel.resize(260, 80);
    panel.show();
    // The clicks and keys below go to a real window, so the test stops if it never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    KXSearchBox *field = panel.searchBox();
    // Both spies have to exist before the first key. Their counts are never reset, so the numbers
    // below are running totals.
    QSignalSpy search(&panel, &KXSearchWidget::sigSearchContentChanged);
    QSignalSpy cancel(&panel, &KXSearchWidget::sigCancelSearch);
    EXPECT_TRUE(field->clearButton()->isHidden());
    QTest::keyClicks(field, QStringLiteral("h"));
    EXPECT_FALSE(field->clearButton()->isHidden());
    // Its icon is read with the first text; it is there once the button shows.
    EXPECT_FALSE(field->clearButton()->icon().pixmap(16, 16).isNull());
    // One typed character gives one search signal. The assertion also guards the at(0) on the next
    // line.
    ASSERT_EQ(search.size(), 1);
    EXPECT_EQ(search.at(0).at(0).toString(), QStringLiteral("h"));
    // The text area gives up exactly the button's width on the right, so long text does not run
    // underneath it.
    EXPECT_EQ(field->textMargins().right(), field->clearButton()->width());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_TRUE(field->clearButton()->isHidden());
    // Deleting the last character counts as cancelling the search, not as a search for nothing.
    EXPECT_EQ(cancel.size(), 1);
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(field->text().isEmpty());
    // Clicking the button adds one cancel to the one from Backspace.
    EXPECT_EQ(cancel.size(), 2);
    panel.clearSearchInput();
    // The field was already empty, yet clearSearchInput() still reports a cancel: the total goes
    // from 2 to 3.
    EXPECT_EQ(cancel.size(), 3);
    // Compared with the same translation call rather than a fixed word, so the check holds in
    // whatever language is set.
    EXPECT_EQ(field->placeholderText(), LanguageUtilities::instance()->getTranslation(QStringLiteral("Search"), QStringLiteral("搜索")));
}

// Adds nothing to the base fixture, which supplies build(), list and panel; it only gives these
// tests a suite name of their own.
class SearchPanelEditMode : public ActionListTest
{
};

TEST_F(SearchPanelEditMode, TheEditModeShowsHiddenActionsAndStoresTheChoiceOnLeaving)
{
    // Has to come first, since list and panel are used from here on.
    build();
    QTreeWidgetItem *group = nullptr;
    QTreeWidgetItem *row = nullptr;
    // Finds the first group that is visible and whose first action is visible too. The !row
    // condition ends the loop at the first hit.
    for (int g = 0; g < list->topLevelItemCount() && !row; ++g) {
        QTreeWidgetItem *candidate = list->topLevelItem(g);
        if (candidate->childCount() >= 1 && !candidate->isHidden() && !candidate->child(0)->isHidden()) {
            group = candidate;
            row = candidate->child(0);
        }
    }
    ASSERT_NE(row, nullptr);
    // The plug-in folder and the action's UUID are the outer and inner key of the state map. They
    // are read now so that the stored choice can be looked up at the end.
    const QString plugin = row->data(0, PluginFolderRole).toString();
    const QString uuid = row->data(0, ActionEntryRole).toJsonObject().value("UUID").toString();
    ImagebtnBox *button = panel->manageButton();

    // The user hides the action: outside edit mode it goes, and a group of hidden actions only
    // goes with it.
    for (int a = 0; a < group->childCount(); ++a) {
        QTreeWidgetItem *child = group->child(a);
        // Every child is marked, not just the one under test: a single action left visible would
        // keep the group on show and the check on the group would fail.
        list->cachedActionState[child->data(0, PluginFolderRole).toString()]
                               [child->data(0, ActionEntryRole).toJsonObject().value("UUID").toString()] = 1;
    }
    // The slot is called directly because setChecked() on a Qt button emits toggled only when the
    // state really changes.
    button->onToggled(false);
    EXPECT_TRUE(row->isHidden());
    EXPECT_TRUE(group->isHidden());

    button->setChecked(true);
    EXPECT_TRUE(button->isEditMode());
    // Entering edit mode brings the row back although its cached state is still 1, so the user can
    // change the choice.
    EXPECT_FALSE(row->isHidden());
    EXPECT_FALSE(group->isHidden());

    button->setChecked(false);
    EXPECT_TRUE(row->isHidden());
    // The choice survives a fresh list.
    KXActionStateDatabaseManager::releaseInstance();
    // The instance was released just before, so this one starts anew. The map passed in is empty,
    // so the 1 expected below cannot come from the list's own cache.
    const ActionStateMap stored = KXActionStateDatabaseManager::instance()->loadActionStates(
        KXCoreConfiguration::getSoftwareUUID(), Utilities::getCurrentDevice(), ActionStateMap());
    // value() returns a default for a missing key, so an entry that was not stored fails the
    // comparison instead of crashing.
    EXPECT_EQ(stored.value(plugin).value(uuid), 1);
}
