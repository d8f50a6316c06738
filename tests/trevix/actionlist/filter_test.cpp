// The filter pass: device, controller tab, editors, search, the user's hidden actions.
#include <QLabel>

#include "actionlist/imagebtnbox.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "actionlisttestsupport.h"
#include "store/kxstorecachehandler.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {

// Runs the filter pass of an action list over three installed test plug-ins and reads the outcome
// from the hidden flags of the tree rows. The tests change one input at a time: the saved device,
// the controller tab, the editor, the search text or edit mode. The device is saved through
// Utilities and not handed to the list, so a test saves it first and then calls
// setCurrentController, which filters anew. SetUp chooses no tab; a test has to choose one before
// any action can be offered.
class FilterTest : public ActionListTest
{
protected:
    void SetUp() override
    {
        ActionListTest::SetUp();
        // The actions of this plug-in differ in their controllers and multi-action flags, so that
        // each rule of the filter has an action that depends on it. t.keys, t.multionly and
        // t.nomulti are given no controllers here, and the tests expect them under Keypad but not
        // under Knob.
        installPlugin("com.example.tools.doVideva",
                      {action("t.keys", "Keys"), action("t.knob", "Turn", {{"Controllers", QJsonArray{"Knob"}}}),
                       action("t.both", "Both", {{"Controllers", QJsonArray{"Keypad", "Knob"}}}),
                       action("t.multionly", "Only in flows", {{"OnlySupportedInMultiActions", true}}),
                       action("t.nomulti", "Not in flows", {{"SupportedInMultiActions", false}}),
                       action("t.info", "Info", {{"Controllers", QJsonArray{"Information"}}})},
                      {{"Category", "Tools"}});
        installPlugin("com.example.free.doVideva", {action("f.one", "Free one")});
        installPlugin("com.example.elsewhere.doVideva", {action("e.one", "Elsewhere")});
        // The cache lists only Jorsk for the plug-in of e.one and has no entry for the plug-in of
        // f.one. That pair tells "listed for other devices" from "no device list at all". The file
        // is written before build(), so it is in place when the list is made.
        TestEnvironment::writeFile(KXStoreCacheHandler::storeCacheFilePath(),
                                   R"({"plugins":[{"fileName":"com.example.elsewhere.doVideva","device":["Jorsk"]}]})");
        build();
    }

    // The filter can hide a whole group, and isHidden() of a child row tells only the row's own
    // flag, so the parent is asked too. Expansion plays no part: a row in a collapsed group still
    // counts as shown. An id without a row gives false, just like a hidden row.
    bool shown(const QString &uuid) const
    {
        QTreeWidgetItem *row = actionRow(uuid);
        return row && !row->isHidden() && !row->parent()->isHidden();
    }
};

TEST_F(FilterTest, BeforeAnyTabIsChosenNothingIsOffered)
{
    // The pass runs here with a device but without an earlier setCurrentController, so no
    // controller can match and even the built-in groups must be hidden.
    list->updatePluginsDisplay("Tazmer");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_TRUE(list->topLevelItem(i)->isHidden()) << i;
}

TEST_F(FilterTest, VerdictsFollowTheControllerTheDeviceAndTheEditor)
{
    struct Case
    {
        QString controller;
        bool multiAction;
        QStringList shownIds;
    };
    // The visible ids are collected in this order and QStringList compares by position, so
    // shownIds in the table must keep the same order. An id missing here would never be checked.
    const QStringList ids{"t.keys", "t.knob", "t.both", "t.multionly", "t.nomulti", "t.info", "f.one", "e.one",
                          "com.quenby.trevix.page.next", "com.quenby.trevix.system.hotkeySwitch"};
    // The two Keypad rows differ only in the editor: in a flow t.multionly comes in, while
    // t.nomulti and the hotkey switch drop out. t.both names two controllers and so appears under
    // Keypad and under Knob.
    const QList<Case> table{
        {"Keypad", false, {"t.keys", "t.both", "t.nomulti", "f.one", "com.quenby.trevix.page.next",
                           "com.quenby.trevix.system.hotkeySwitch"}},
        {"Knob", false, {"t.knob", "t.both", "com.quenby.trevix.page.next"}},
        {"Information", false, {"t.info"}},
        {"Keypad", true, {"t.keys", "t.both", "t.multionly", "f.one", "com.quenby.trevix.page.next"}},
    };
    for (const Case &c : table) {
        // The editor is set in every round, since the list keeps it: without onNormalSetup a flow
        // row would also decide the rows after it. The tab follows, so the rows are read with both
        // choices in force.
        if (c.multiAction)
            list->onMulticationsSetup(nullptr);
        else
            list->onNormalSetup();
        list->setCurrentController(c.controller);
        QStringList actual;
        for (const QString &id : ids) {
            if (shown(id))
                actual << id;
        }
        EXPECT_EQ(actual, c.shownIds) << c.controller.toStdString() << (c.multiAction ? " in a flow editor" : "");
    }
}

TEST_F(FilterTest, TheResultNamesEveryOfferingPluginOnceAndTheDeviceListDecides)
{
    Utilities::saveCurrentDevice("Jorsk");
    const QJsonArray result = list->setCurrentController("Keypad");
    QStringList names;
    for (const QJsonValue &entry : result)
        names << entry.toObject().value("pluginName").toString();
    // Three actions of this plug-in are offered under Keypad (t.keys, t.both and t.nomulti), so
    // one entry per action would give a count of 3.
    EXPECT_EQ(names.count("com.example.tools.doVideva"), 1);
    EXPECT_TRUE(names.contains("com.example.elsewhere.doVideva"));
    EXPECT_TRUE(shown("e.one"));
    Utilities::saveCurrentDevice("Tazmer");
    // The tab is the same as before; the call is repeated because the newly saved device takes
    // effect with the next pass.
    list->setCurrentController("Keypad");
    EXPECT_FALSE(shown("e.one")) << "its store-cache list names other models only";
    EXPECT_TRUE(shown("f.one")) << "a user plug-in without a device list is offered everywhere";
}

TEST_F(FilterTest, SearchIgnoresCaseExpandsMatchesAndWarnsWhenNothingIsLeft)
{
    list->setCurrentController("Keypad");
    // What users type: any case, part of a word, in the action's name or its group's title.
    struct Case
    {
        const char *text;
        QStringList shownIds;
    };
    const QStringList ids{"t.keys", "t.both", "f.one"};
    // "ke" is found in "Keys" but not in "Both". "Tools" is found in the group's title, which
    // brings in t.both although its own name lacks the word. The search isn't cancelled between
    // rows, so each text must also bring back what the one before it had hidden: "FREE" shows
    // f.one again after "tools".
    const QList<Case> table{
        {"Keys", {"t.keys"}},
        {"keys", {"t.keys"}},
        {"KEYS", {"t.keys"}},
        {"ke", {"t.keys"}},
        {"Tools", {"t.keys", "t.both"}},
        {"tools", {"t.keys", "t.both"}},
        {"FREE", {"f.one"}},
    };
    for (const Case &c : table) {
        list->onSearchContentChanged(QString::fromLatin1(c.text));
        QStringList actual;
        for (const QString &id : ids) {
            if (shown(id))
                actual << id;
        }
        EXPECT_EQ(actual, c.shownIds) << c.text;
        EXPECT_TRUE(list->searchFailureLabel()->isHidden()) << c.text;
    }
    list->onSearchContentChanged("keys");
    EXPECT_TRUE(actionRow("t.keys")->parent()->isExpanded());
    // On a group row ActionEntryRole is read as a flag, expected to be true along with the
    // expansion. On an action row the same role holds the action's JSON object, so the kind of row
    // must be known before reading it.
    EXPECT_TRUE(actionRow("t.keys")->parent()->data(0, ActionEntryRole).toBool());

    list->onSearchContentChanged("nothing like it");
    EXPECT_FALSE(shown("t.keys"));
    EXPECT_FALSE(list->searchFailureLabel()->isHidden());
    EXPECT_EQ(list->searchFailureLabel()->text(), LanguageUtilities::instance()->getTranslation("SearchFailureWarning", ""));
    // Cancelling has to restore the rows of the Keypad tab by itself; no tab is chosen again
    // before the check.
    list->onCancelSearch();
    EXPECT_TRUE(list->searchFailureLabel()->isHidden());
    EXPECT_TRUE(shown("t.keys"));
}

// A Jorsk's Card tab offers the actions of card plug-ins only: while none is installed it says
// where they come from, and once one is, its actions are there and the note goes.
TEST_F(FilterTest, AnEmptyCardTabSaysWhereItsActionsComeFrom)
{
    Utilities::saveCurrentDevice("Jorsk");
    list->setCurrentController("Card");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_TRUE(list->topLevelItem(i)->isHidden()) << i;
    EXPECT_FALSE(list->searchFailureLabel()->isHidden());
    EXPECT_EQ(list->searchFailureLabel()->text(), LanguageUtilities::instance()->getTranslation("NoCardActions", ""));

    // The next start finds a card plug-in installed.
    installPlugin("com.example.cards.doVideva", {action("c.clock", "Clock card", {{"Controllers", QJsonArray{"Card"}}})});
    // The list goes before the plug-in manager is released, so it is never alive without its
    // manager. allowNewInstance() then lets build() start with a fresh manager that finds the
    // plug-in installed above.
    list.reset();
    KXPluginManager::release();
    KXPluginManager::allowNewInstance();
    build();
    Utilities::saveCurrentDevice("Jorsk");
    list->setCurrentController("Card");
    EXPECT_TRUE(shown("c.clock"));
    EXPECT_TRUE(list->searchFailureLabel()->isHidden());
    list->setCurrentController("Keypad");
    EXPECT_TRUE(list->searchFailureLabel()->isHidden()) << "the note is the Card tab's";
}

TEST_F(FilterTest, HiddenActionsStayHiddenUntilEditModeAndAcrossARestart)
{
    list->setCurrentController("Keypad");
    // The map goes from plug-in folder to action id to state, where 1 is hidden and 0 is shown.
    // The rows are checked after the next setCurrentController, which applies the map.
    list->cachedActionState["com.example.tools.doVideva"]["t.keys"] = 1;
    list->cacheCurrentActionState();
    list->setCurrentController("Keypad");
    EXPECT_FALSE(shown("t.keys"));
    EXPECT_TRUE(shown("t.both"));

    panel->manageButton()->setChecked(true); // edit mode shows it again, to be shown or kept hidden
    EXPECT_TRUE(list->isPluginListEditMode());
    EXPECT_TRUE(shown("t.keys"));
    panel->manageButton()->setChecked(false);
    EXPECT_FALSE(shown("t.keys"));
    // The states must be in the database before releaseInstance() below drops the manager, because
    // the reload reads them from there.
    ASSERT_TRUE(KXActionStateDatabaseManager::instance()->flush());

    KXActionStateDatabaseManager::releaseInstance(); // the program ends
    build();
    // The load names the software UUID and the device, and both must match those the states were
    // stored under, or t.keys would come back as shown.
    list->cachedActionState = KXActionStateDatabaseManager::instance()->loadActionStates(
        KXCoreConfiguration::getSoftwareUUID(), "Tazmer", {});
    list->setCurrentController("Keypad");
    EXPECT_FALSE(shown("t.keys"));
    list->cachedActionState["com.example.tools.doVideva"]["t.keys"] = 0;
    list->setCurrentController("Keypad");
    EXPECT_TRUE(shown("t.keys"));
}

TEST_F(FilterTest, FamilyRingAndProfileRotateExceptionsHideWholeGroups)
{
    Utilities::saveCurrentDevice("VarnokPro");
    list->setCurrentController("Keypad");
    EXPECT_TRUE(group("LED")->isHidden()) << "the LED actions pass every rule, yet the keyboard family hides them";

    Utilities::saveCurrentDevice("Orvo-Hadrix-Dialpod");
    list->setCurrentController("Knob");
    EXPECT_FALSE(group("Action Ring")->isHidden());
    // The ring setting acts at once, without another call of setCurrentController. It is switched
    // off again below so that it has no part in the checks for the next devices.
    list->setOnConfigActionRing(true);
    EXPECT_TRUE(group("Action Ring")->isHidden());
    list->setOnConfigActionRing(false);

    Utilities::saveCurrentDevice("Orvo-Lorva");
    list->setCurrentController("Knob");
    // The group is found by its place, so this check and the one for Orvo-Tebbin hold only while
    // profile rotation is the first group of the list.
    EXPECT_TRUE(list->topLevelItem(0)->isHidden()) << "profile rotation is not offered on these knobs";
    Utilities::saveCurrentDevice("Orvo-Tebbin");
    list->setCurrentController("Knob");
    EXPECT_FALSE(list->topLevelItem(0)->isHidden());
}

TEST_F(FilterTest, TheEditorOfAKnobGroupOffersKnobActionsOnlyAndOtherKeysKeepTheLastChoice)
{
    // The key carries nothing but its type id, which is what the editor's choice depends on here.
    // The caller owns the key and hands the list a plain pointer, so each key is kept in a local
    // variable beyond the call.
    auto keyWith = [](const QString &typeId) {
        auto key = std::make_unique<KXActionCanvasLabel>();
        ActionData action;
        action.UUID = typeId;
        key->setActionData2(action);
        return key;
    };
    list->setCurrentController("Keypad");
    const auto knobGroup = keyWith("com.quenby.trevix.system.KnobOperatingGroup");
    list->onMulticationsSetup(knobGroup.get());
    EXPECT_TRUE(panel->manageButton()->isHidden());
    // Keypad was the chosen tab, and t.both fits either controller. Only together with the hidden
    // t.keys does it show that the editor has switched the list to knob actions.
    EXPECT_TRUE(shown("t.both"));
    EXPECT_FALSE(shown("t.keys"));
    // This key must come directly after the knob group: a kept choice can be told from a fresh
    // Keypad choice only while knob actions are on offer.
    const auto random = keyWith("com.quenby.trevix.multiactions.random");
    list->onMulticationsSetup(random.get());
    EXPECT_FALSE(shown("t.keys")) << "a key of no listed kind keeps the knob editor's choice";
    const auto carousel = keyWith("com.quenby.trevix.multiactions.LunBo");
    list->onMulticationsSetup(carousel.get());
    EXPECT_TRUE(shown("t.keys"));
    EXPECT_TRUE(shown("t.multionly"));
    EXPECT_FALSE(shown("t.nomulti"));
    list->onNormalSetup();
    EXPECT_FALSE(shown("t.multionly"));
}

} // namespace
