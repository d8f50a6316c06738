// The Jorsk screen widget in the editor: its size per model, the card and key rows per
// middle view and card layout with the slots' device sizes, the panel styles, and the four
// list records of the scene that keep the slots' actions and the layout.
#include "jorskscreen_fixture.h"

#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "deviceview/simulateddevicestartup.h"
#include "droptestsupport.h"
#include "keys/actionplacementrules.h"
#include "screendevices/jorsk/jorskdeviceimagedisplaywidget.h"
#include "screendevices/jorsk/jorskpulldownpanel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolTip>

namespace {

// These are the frames of the row now on show, so the same helper measures the cards, the quick
// keys or the single focus slot, depending on the middle view.
QList<int> frameWidths(const JorskShowWidget *screen)
{
    QList<int> widths;
    for (QFrame *frame : screen->shownCardFrames())
        widths.append(frame->width());
    return widths;
}

// A missing list or member reads as an empty array, because the QJson conversions return empty
// values on a type mismatch. A lost record therefore shows up as a wrong size or an undefined
// entry, not as a crash.
QJsonArray items(const QJsonObject &actions, const char *list)
{
    return actions.value(QLatin1String(list)).toObject().value(QStringLiteral("Actions")).toArray();
}

// Each of the four list records carries the layout in its "Settings"; callers that don't name a
// list read the card list's copy.
QJsonObject layoutOf(const QJsonObject &actions, const char *list = "jorskV2CardList")
{
    return actions.value(QLatin1String(list)).toObject().value(QStringLiteral("Settings")).toObject();
}

} // namespace

// A model name that is neither "Jorsk" nor "Zebrun" takes the Jorsk sizes but gets neither of the
// two panels.
TEST_F(JorskScreenTest, EachModelHasItsScreenSizeAndOwnPanels)
{
    struct Case
    {
        const char *model;
        QSize widget;
        int cardHeight;
        QSize frame;
        bool pullDown;
        bool onboard;
    };
    for (const Case &c : {Case{"Jorsk", {680, 176}, 58, {1920, 408}, true, false},
                          Case{"Zebrun", {680, 194}, 76, {1920, 462}, false, true},
                          Case{"Other", {680, 176}, 58, {1920, 408}, false, false}}) {
        SCOPED_TRACE(c.model);
        JorskShowWidget *screen = looseScreen(QString::fromLatin1(c.model));
        EXPECT_EQ(screen->size(), c.widget);
        // The taller model gives its extra height to the cards: 194 - 176 and 76 - 58 are both 18,
        // and so is the difference of the surfaces, 462 / 3 - 408 / 3 = 154 - 136.
        EXPECT_EQ(screen->cardHeight(), c.cardHeight);
        EXPECT_EQ(screen->deviceImageSize(), c.frame);
        // The editor draws at a third of the device's scale, so 1920 x 408 becomes 640 x 136.
        // Frame sizes have to stay divisible by three for this to be exact.
        EXPECT_EQ(screen->surface()->size(), c.frame / 3);
        EXPECT_EQ(screen->pullDown() != nullptr, c.pullDown);
        if (screen->pullDown()) {
            EXPECT_EQ(screen->pullDown()->size(), QSize(628, 140));
            EXPECT_TRUE(screen->pullDown()->isHidden());
        }
        EXPECT_EQ(screen->onboardScreen() != nullptr, c.onboard);
        if (screen->onboardScreen()) {
            EXPECT_TRUE(screen->onboardScreen()->isHidden());
        }
        // The 22 slots are 6 cards, 6 quick keys, 1 focus slot and 9 keys. All of them are listed,
        // whichever middle view is on show.
        EXPECT_EQ(screen->getListLable().size(), 22);
        EXPECT_EQ(screen->shownKeyCount(), 9);
    }
}

// The weights give the editor widths; the slots store three times their size.
TEST_F(JorskScreenTest, CardWidthsFollowTheLayoutAndTheSlotsKnowTheirDeviceSize)
{
    // The expected widths fit a row of 626 with gaps of 4, shared out in units. Six units with
    // five gaps leave 606, or 101 each; a card of weight 2 also covers the gap inside it, 2 x 101
    // + 4 = 206, and one of weight 3 covers two, 3 x 101 + 8 = 311.
    JorskShowWidget *screen = looseScreen();
    struct Case
    {
        int layout;
        QList<int> widths;
    };
    for (const Case &c : {Case{0, {101, 101, 101, 101, 101, 101}}, Case{1, {311, 101, 101, 101}},
                          Case{2, {206, 206, 101, 101}}, Case{3, {206, 206, 206}}, Case{4, {626}}}) {
        SCOPED_TRACE(c.layout);
        screen->setSceneLayout(c.layout, 0);
        EXPECT_EQ(frameWidths(screen), c.widths);
        for (int i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(static_cast<const PluginEventKey &>(*screen->cards().at(i)).getTouchbarWidth(), c.widths.at(i) * 3);
            // 174 is three times the card height of 58.
            EXPECT_EQ(static_cast<const PluginEventKey &>(*screen->cards().at(i)).getTouchbarHeight(), 174);
        }
    }
    // A layout number past the end is limited to the last layout, 4, and not ignored.
    screen->setSceneLayout(7, 0);
    EXPECT_EQ(screen->layout(), JorskShowWidget::OneFullWidthCard);

    // The quick row has six equal slots of its own and does not follow the card layout, which is
    // still one full-width card here.
    screen->setMiddleView(1, false);
    EXPECT_EQ(frameWidths(screen), (QList<int>{101, 101, 101, 101, 101, 101}));
    for (QFrame *frame : screen->shownCardFrames())
        EXPECT_EQ(frame->objectName(), QStringLiteral("jorskV2QuickKey"));
    EXPECT_TRUE(screen->cards().first()->isHidden());
    // View numbers are limited in the same way: 7 becomes 2, the last view, whose row is a single
    // slot over the full 626.
    screen->setMiddleView(7, false);
    EXPECT_EQ(screen->middleView(), 2);
    EXPECT_EQ(frameWidths(screen), QList<int>{626});
    // The navigation buttons have to follow a view set from code as well as one the user clicks.
    EXPECT_TRUE(screen->navigationButtons().at(2)->isChecked());
    EXPECT_FALSE(screen->navigationButtons().at(0)->isChecked());

    // Three key modules share the row; each key is as wide as its third of its module.
    EXPECT_EQ(screen->shownKeyModules().size(), 3);
    // Key widths come from the modules' division of the row, so the stored size is compared with
    // the real widget size times three instead of with fixed numbers.
    for (KXActionCanvasLabel *key : screen->keys()) {
        EXPECT_GT(key->width(), 24);
        EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getTouchbarWidth(), key->width() * 3);
        EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getTouchbarHeight(), key->height() * 3);
    }
}

// The strings fit one rule: opacity times scale is rounded to a whole percentage p, the
// background's alpha is p percent of 255, and the border's alpha is 58 + p. For 25 at scale 0.38,
// 9.5 rounds to 10, which gives 26 and 68; without that first rounding the background would come
// out as 24. At opacity 0 the border stays visible with 58.
TEST_F(JorskScreenTest, PanelStylesFollowTheOpacity)
{
    JorskShowWidget *screen = looseScreen();
    struct Case
    {
        int opacity;
        const char *cards;
        const char *keys;
    };
    for (const Case &c : {Case{25, "rgba(35,62,72,64);border:1px solid rgba(255,255,255,83)", "rgba(35,62,72,26);border:1px solid rgba(255,255,255,68)"},
                          Case{0, "rgba(35,62,72,0);border:1px solid rgba(255,255,255,58)", "rgba(35,62,72,0);border:1px solid rgba(255,255,255,58)"},
                          Case{100, "rgba(35,62,72,255);border:1px solid rgba(255,255,255,158)", "rgba(35,62,72,97);border:1px solid rgba(255,255,255,96)"}}) {
        SCOPED_TRACE(c.opacity);
        screen->applyPanelOpacity(c.opacity);
        // The arguments are the style selector, the corner radius and the scale applied to the
        // opacity; cards use 1.0, keys 0.38.
        EXPECT_EQ(screen->panelStyleSheet("KXActionCanvasLabel", 11, 1.0),
                  QStringLiteral("KXActionCanvasLabel{background:%1;border-radius:11px;}").arg(QLatin1String(c.cards)));
        EXPECT_EQ(screen->panelStyleSheet("KXActionCanvasLabel", 5, 0.38),
                  QStringLiteral("KXActionCanvasLabel{background:%1;border-radius:5px;}").arg(QLatin1String(c.keys)));
        // applyPanelOpacity() must restyle the existing slots itself, since nothing else is called
        // between it and this check.
        EXPECT_EQ(screen->cards().first()->styleSheet(), screen->panelStyleSheet("KXActionCanvasLabel", 11, 1.0));
    }
}

TEST_F(JorskScreenTest, ASceneWithoutListsGetsFreshRecords)
{
    // The scene has no list at all, so whatever is found below was written by show() alone,
    // without a call to save.
    writeScene({});
    JorskShowWidget *screen = looseScreen();
    show(screen);
    const QJsonObject actions = storedActions();
    for (const char *list : {"jorskV2CardList", "jorskV2QuickList", "jorskV2FocusList", "jorskV2KeyList"}) {
        SCOPED_TRACE(list);
        // The objects are compared whole, so an additional member in the settings fails here too.
        // A new setting has to be added to this expectation.
        EXPECT_EQ(layoutOf(actions, list),
                  (QJsonObject{{"layoutVersion", 2}, {"cardLayout", 2}, {"volumeModuleCount", 0}, {"activeView", 0},
                               {"panelOpacity", 25}, {"cardWeights", QJsonArray{2, 2, 1, 1}}}));
        EXPECT_EQ(actions.value(QLatin1String(list)).toObject().value("UUID").toString(), QLatin1String(list));
    }
    // All six card entries are stored although the default layout shows only four cards; slots
    // that are not on show keep their places in the list.
    EXPECT_EQ(items(actions, "jorskV2CardList").size(), 6);
    EXPECT_EQ(items(actions, "jorskV2QuickList").size(), 6);
    EXPECT_EQ(items(actions, "jorskV2FocusList").size(), 1);
    EXPECT_EQ(items(actions, "jorskV2KeyList").size(), 9);
    // The shown card slots' entries carry their device size.
    EXPECT_EQ(items(actions, "jorskV2CardList").at(0).toObject().value("Width").toInt(), 618);
}

// Stored values are limited to their ranges; damaged ones read as the defaults.
TEST_F(JorskScreenTest, StoredLayoutValuesAreClamped)
{
    struct Case
    {
        QJsonObject settings;
        int layout;
        QList<int> weights;
        int opacity;
        int view;
    };
    // In order: layout 9 is limited to 4. Three weights don't fit the six cards of layout 0, so
    // that layout's own weights apply. Weights of 0 are raised to 1 and opacity -5 to 0, while the
    // missing layout reads as 2. Opacity 250 drops to 100, and the missing weights come from the
    // default layout. In the last case text is no number and 12.5 is no whole number, so each
    // value falls back to its default instead of being rounded or limited.
    const QList<Case> cases{
        {{{"layoutVersion", 2}, {"cardLayout", 9}, {"cardWeights", QJsonArray{6}}}, 4, {6}, 25, 0},
        {{{"layoutVersion", 2}, {"cardLayout", 0}, {"cardWeights", QJsonArray{1, 1, 1}}}, 0, {1, 1, 1, 1, 1, 1}, 25, 0},
        {{{"layoutVersion", 2}, {"cardWeights", QJsonArray{0, 5, 1, 0}}, {"panelOpacity", -5}}, 2, {1, 5, 1, 1}, 0, 0},
        {{{"layoutVersion", 2}, {"panelOpacity", 250}, {"activeView", 2}}, 2, {2, 2, 1, 1}, 100, 2},
        {{{"layoutVersion", 2}, {"cardLayout", "three"}, {"panelOpacity", 12.5}, {"cardWeights", "x"}}, 2, {2, 2, 1, 1}, 25, 0},
    };
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases.at(i);
        // The scene has to be in place before the screen loads it; a new screen per case keeps the
        // values of the case before from carrying over.
        writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", {}, c.settings)}});
        JorskShowWidget *screen = looseScreen();
        show(screen);
        EXPECT_EQ(screen->layout(), c.layout);
        EXPECT_EQ(screen->weights(), c.weights);
        EXPECT_EQ(screen->opacity(), c.opacity);
        EXPECT_EQ(screen->middleView(), c.view);
        // Exactly one of the three buttons may be checked, the one of the stored view.
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(screen->navigationButtons().at(b)->isChecked(), b == c.view);
    }
}

TEST_F(JorskScreenTest, WeightsOneFiveOneOneGiveTheRemainderToTheLastCard)
{
    writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", {}, {{"layoutVersion", 2}, {"cardWeights", QJsonArray{1, 5, 1, 1}}})}});
    JorskShowWidget *screen = looseScreen();
    show(screen);
    // The weights add up to 8 units with seven gaps of 4 between them: (626 - 28) / 8 = 74.75, cut
    // to 74. The second card takes 5 x 74 + 4 x 4 = 386. The last one takes what is left after
    // three gaps between cards, 626 - 74 - 386 - 74 - 12 = 80, so the row ends flush.
    EXPECT_EQ(frameWidths(screen), (QList<int>{74, 386, 74, 80}));
    // The slot must know its widened size, 80 x 3 = 240, and not the 74 x 3 = 222 that its weight
    // alone would give.
    EXPECT_EQ(static_cast<const PluginEventKey &>(*screen->cards().at(3)).getTouchbarWidth(), 240);
}

// The slots' actions come back from the lists and go back to the same entries.
TEST_F(JorskScreenTest, TheListsRoundTripThroughTheScene)
{
    const QJsonObject card = actionRecord("com.example.jorsk.card", "Card");
    const QJsonObject key = actionRecord("com.example.jorsk.key");
    const QJsonObject layout{{"layoutVersion", 2}, {"cardLayout", 3}, {"activeView", 0}, {"panelOpacity", 40},
                             {"cardWeights", QJsonArray{2, 2, 2}}, {"volumeModuleCount", 0}};
    // The position in "Actions" decides the slot, so empty objects hold the places in front: the
    // card lands in slot 1 and the key in slot 2.
    writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", {QJsonObject(), card}, layout)},
                {"jorskV2KeyList", listRecord("jorskV2KeyList", {QJsonObject(), QJsonObject(), key}, layout)}});
    JorskShowWidget *screen = looseScreen();
    show(screen);
    EXPECT_EQ(screen->cards().at(1)->getActionUUID(), QStringLiteral("com.example.jorsk.card"));
    EXPECT_EQ(screen->keys().at(2)->getActionUUID(), QStringLiteral("com.example.jorsk.key"));
    EXPECT_FALSE(screen->cards().at(0)->haveAction());
    // The coordinates hold a slot group name that differs from the list's name in the manifest,
    // followed by the slot's index counted from zero.
    EXPECT_EQ(screen->cards().at(1)->getActionData().coordinates, QStringLiteral("jorskV2CardSubitems,1"));

    screen->saveLayoutData();
    const QJsonObject actions = storedActions();
    // Each record gets its own random ActionID, so equal IDs prove that this very action came
    // back, not a new one with the same UUID.
    EXPECT_EQ(items(actions, "jorskV2CardList").at(1).toObject().value("ActionID"), card.value("ActionID"));
    EXPECT_EQ(items(actions, "jorskV2KeyList").at(2).toObject().value("ActionID"), key.value("ActionID"));
    EXPECT_EQ(layoutOf(actions).value("cardLayout").toInt(), 3);
    EXPECT_EQ(layoutOf(actions).value("panelOpacity").toInt(), 40);

    // A new layout empties every slot and is written at once.
    screen->setSceneLayout(JorskShowWidget::OneFullWidthCard, 0);
    // No saveLayoutData() stands between the change and this read, so setSceneLayout() itself has
    // to write the manifest. The weights go from {2, 2, 2} to {6}.
    const QJsonObject after = storedActions();
    EXPECT_EQ(layoutOf(after).value("cardWeights").toArray(), QJsonArray{6});
    EXPECT_FALSE(screen->keys().at(2)->haveAction());
    EXPECT_TRUE(items(after, "jorskV2KeyList").at(2).toObject().value("UUID").toString().isEmpty());
}

// A card list of another version is no layout; its slots still take their actions, and
// none of the records is written over while nothing changed by the user's hand.
TEST_F(JorskScreenTest, AVersionOneCardListKeepsEveryList)
{
    const QJsonObject quick = actionRecord("com.example.jorsk.quick");
    const QJsonObject card = actionRecord("com.example.jorsk.card", "Card");
    const QJsonObject versionOne{{"layoutVersion", 1}, {"cardLayout", 0}};
    writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", {card}, versionOne)},
                {"jorskV2QuickList", listRecord("jorskV2QuickList", {quick}, versionOne)}});
    // The snapshot covers the whole "Actions" object, so even adding the absent focus and key
    // lists while loading would break the comparison below.
    const QJsonObject before = storedActions();
    JorskShowWidget *screen = looseScreen();
    show(screen);
    // The record asks for layout 0, but its settings count for nothing because of the version, and
    // the default layout 2 applies.
    EXPECT_EQ(screen->layout(), JorskShowWidget::TwoLargeTwoSmall) << "another version is no layout";
    EXPECT_EQ(screen->quickKeys().at(0)->getActionUUID(), QStringLiteral("com.example.jorsk.quick"));
    EXPECT_EQ(screen->cards().at(0)->getActionUUID(), QStringLiteral("com.example.jorsk.card"));
    EXPECT_EQ(storedActions(), before);

    // The user's own change writes the current version.
    screen->setMiddleView(1, true);
    EXPECT_EQ(layoutOf(storedActions()).value("layoutVersion").toInt(), 2);
    // Moving to the current version rewrites the settings and must carry the slots' actions along.
    EXPECT_EQ(items(storedActions(), "jorskV2QuickList").at(0).toObject().value("ActionID"), quick.value("ActionID"));
}

TEST_F(JorskScreenTest, SwitchingToASceneWithoutListsKeepsTheLayoutButNotTheOpacity)
{
    writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", {}, {{"layoutVersion", 2}, {"cardLayout", 3}, {"panelOpacity", 70}, {"activeView", 1}})}});
    JorskShowWidget *screen = looseScreen();
    show(screen);
    // Without this check the 25 at the end could simply mean that the stored 70 was never loaded.
    ASSERT_EQ(screen->opacity(), 70);
    const QString second = SceneTest::sceneName(8);
    writeScene({}, second);
    // writeScene() leaves sceneFolder on the first scene when it is given a name, so the second
    // scene's path is put together here and show() can't be used.
    screen->setCurrentMainProfileName(second);
    screen->setCurrentMainProfilePath(QDir::toNativeSeparators(SceneTest::profilesRoot() + QLatin1Char('/') + second));
    screen->updateData();
    // Layout 3 and view 1 are neither the defaults nor in the new scene, so they can only have
    // stayed from the scene before; the opacity does return to its default.
    EXPECT_EQ(screen->layout(), JorskShowWidget::ThreeLargeCards);
    EXPECT_EQ(screen->middleView(), 1);
    EXPECT_EQ(screen->opacity(), 25);
}

TEST_F(JorskScreenTest, SetMiddleViewSavesOnceAndOnlyWhenAsked)
{
    writeScene({});
    JorskShowWidget *screen = looseScreen();
    show(screen);
    screen->setMiddleView(1, true);
    EXPECT_TRUE(screen->navigationButtons().at(1)->isChecked());
    EXPECT_EQ(layoutOf(storedActions()).value("activeView").toInt(), 1);
    screen->setMiddleView(2, false);
    // The widget is now on view 2 while the manifest still holds 1: with false, the change stays
    // on the screen only.
    EXPECT_EQ(layoutOf(storedActions()).value("activeView").toInt(), 1);
}

// The view of a Jorsk device makes its screen, lists its slots among its keys and hands it
// the scene it shows.
TEST_F(JorskScreenTest, TheViewMakesTheScreenAndFollowsItsScene)
{
    writeScene({});
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getModelKey(), QStringLiteral("Jorsk"));
    const auto labels = view->allKeyLabels();
    // The view must list the screen's slots too, or code that walks its keys would pass them by.
    for (KXActionCanvasLabel *slot : screen->getListLable())
        EXPECT_TRUE(labels.contains(slot));
    view->updateProfileInfo(sceneName, sceneFolder, sceneName, sceneFolder);
    EXPECT_EQ(screen->getCurrentMainProfilePath(), sceneFolder);
    // The scene started without lists, so this key shows that the view's handover made the screen
    // load the scene and write its records.
    EXPECT_TRUE(storedActions().contains(QStringLiteral("jorskV2KeyList")));
}

// In the English interface the editor's screen shows English: the greeting, the three view
// buttons, the tool tips and the window of the device's picture.
TEST_F(JorskScreenTest, TheEditorSpeaksTheUsersLanguage)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QStringLiteral(TREVIX_EDITION));
    ASSERT_TRUE(texts->setLanguageString(QStringLiteral("en")));
    // The ranges cover ideographs, CJK punctuation and full-width forms, so a Chinese comma or
    // bracket left in an English sentence is caught as well.
    const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    for (const char *model : {"Jorsk", "Zebrun"}) {
        SCOPED_TRACE(model);
        // The screen is made after the language is set, so this covers the texts chosen at
        // creation, not a switch while the screen is open.
        JorskShowWidget *screen = looseScreen(QString::fromLatin1(model));
        QStringList shown;
        // findChildren() also returns hidden widgets, so labels in closed panels are checked as
        // well. Text painted directly by a widget is not seen here.
        for (QLabel *label : screen->findChildren<QLabel *>())
            shown << label->text() << label->toolTip();
        QStringList buttons;
        for (QPushButton *button : screen->findChildren<QPushButton *>()) {
            shown << button->text() << button->toolTip();
            buttons << button->text();
        }
        shown << screen->deviceImageWindow()->windowTitle();
        for (QLabel *label : screen->deviceImageWindow()->findChildren<QLabel *>())
            shown << label->text();
        for (const QString &text : std::as_const(shown))
            EXPECT_FALSE(chinese.match(text).hasMatch()) << text.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("☀  Take today at your own pace.")));
        for (const char *view : {"Daily", "Quick", "Focus"})
            EXPECT_TRUE(buttons.contains(QString::fromLatin1(view))) << view;
        EXPECT_EQ(JorskShowWidget::middleViewNames(), (QStringList{"Daily", "Quick", "Focus"}));
    }
    // The Chinese interface keeps its own words.
    ASSERT_TRUE(texts->setLanguageString(QStringLiteral("zh_CN")));
    EXPECT_EQ(JorskShowWidget::middleViewNames(), (QStringList{"日常", "快捷", "专注"}));
    EXPECT_EQ(JorskShowWidget::greetingText(), QStringLiteral("☀  今天也按自己的节奏来。"));
    // The language object is shared by the whole process, so the test sets English again before it
    // ends.
    texts->setLanguageString(QStringLiteral("en"));
}

// A key's action dragged over a card is refused there, and the card says why; a card action
// is taken, and a key takes the key's action without a word.
TEST_F(JorskScreenTest, ACardRefusingAKeysActionSaysWhy)
{
    writeScene({});
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    show(screen);
    // This is the widget's own show(), which puts it on the display; the fixture's show(screen)
    // above only loads the scene.
    screen->show();
    KXActionCanvasLabel *card = screen->cards().first();
    // The action names "Keypad" as its only controller, which is why a card has to refuse it and a
    // key may take it.
    const auto hotkey = KeyTest::actionListPayload(
        QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"Controllers", QJsonArray{"Keypad"}}});
    // A tip left over from earlier would satisfy the visibility check below even if the card said
    // nothing.
    QToolTip::hideText();
    EXPECT_FALSE(KeyTest::dragAndDrop(card, hotkey.get()));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), ActionPlacementRules::controllerRefusedText(QStringLiteral("Card")));
    // The comparison above would also hold if both texts were empty, so the text itself is checked
    // too.
    EXPECT_FALSE(QToolTip::text().isEmpty());
    EXPECT_TRUE(card->getActionUUID().isEmpty());

    EXPECT_TRUE(KeyTest::dragAndDrop(screen->keys().first(), hotkey.get()));
    EXPECT_EQ(screen->keys().first()->getActionUUID(), QStringLiteral("com.quenby.trevix.system.hotkey"));
    EXPECT_TRUE(ActionPlacementRules::controllerRefusedText(QStringLiteral("Keypad")).isEmpty());
}

// "Reset Background" of the screen's own menu takes the background out of the device's scene,
// so the next start shows none either.
TEST_F(JorskScreenTest, ResettingTheBackgroundFromTheScreensMenuTakesItOutOfTheScene)
{
    // writeScene() only fills "Actions", while the background's members stand at the top of the
    // manifest, so the scene is built by hand and sceneFolder is set here for show().
    QJsonObject manifest = SceneTest::basicManifest();
    manifest.insert(QStringLiteral("DeviceUUID"), QStringLiteral("Jorsk"));
    manifest.insert(QStringLiteral("TopPixMap_DEV"), QStringLiteral("top_dev.png"));
    manifest.insert(QStringLiteral("TopPixMap_UI"), QStringLiteral("top_ui.png"));
    sceneFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(sceneName, manifest));
    for (const char *file : {"top_dev.png", "top_ui.png"}) {
        // The pictures must really exist on disk, because the end of the test checks that
        // resetting deletes the device's one.
        QImage picture(16, 4, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        ASSERT_TRUE(QDir().mkpath(sceneFolder + QStringLiteral("/Images")));
        ASSERT_TRUE(picture.save(sceneFolder + QStringLiteral("/Images/") + QString::fromLatin1(file)));
    }
    ASSERT_FALSE(store->loadProfile(sceneName).manifest.isEmpty());
    const QString serial = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Jorsk"))->serialNumber;
    // The scene is recorded under the simulated device's serial number before the view opens, so
    // that the device and the screen refer to the same scene.
    Utilities::saveDeviceConfig(QStringLiteral("Jorsk"), sceneName, sceneFolder, serial, QString());
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    show(screen);

    // The flag is read straight after sendEvent(), so the menu has to run its own event loop
    // inside that call. The timer fires within that loop and works the menu from there.
    bool offered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The timer stops before the action is triggered, so a tick during the reset can't trigger
        // it a second time.
        poll.stop();
        for (QAction *action : menu->actions()) {
            if (action->text() == LanguageUtilities::text("ResetBackground", QStringLiteral("重置背景"))) {
                offered = true;
                action->trigger();
            }
        }
        // The menu is closed even if the entry was not found; otherwise sendEvent() would not
        // return and the check of the flag would never be reached.
        menu->close();
    });
    poll.start(10);
    // Beside the slots: the screen's own corner.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(1, 1), screen->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(screen, &request);
    ASSERT_TRUE(offered);

    // The manifest is read from disk, since the next start will read the file and not the state of
    // this widget.
    const QJsonObject after = SceneTest::readJson(sceneFolder + QStringLiteral("/manifest.json"));
    EXPECT_FALSE(after.contains(QStringLiteral("TopPixMap_DEV")));
    EXPECT_FALSE(after.contains(QStringLiteral("TopPixMap_UI")));
    EXPECT_FALSE(QFileInfo::exists(sceneFolder + QStringLiteral("/Images/top_dev.png")));
}

// The control centre's header in every language: the title, the tagline beside it and the
// connection note at the right each stand whole, none drawn over another (in English the
// title "Control center" is wider than the first design's place for "控制中心").
TEST_F(JorskScreenTest, TheControlCentresHeaderShowsItsThreeTextsSideBySideInEveryLanguage)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    // The language is remembered here and set again at the end, because the loop changes it for
    // the whole process.
    const QString language = texts->getLanguageString();
    texts->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    JorskShowWidget *screen = looseScreen(QStringLiteral("Jorsk"));
    JorskPullDownPanel *panel = screen->pullDown();
    ASSERT_TRUE(panel);
    screen->setPullDownProgress(1);
    const QStringList languages{"ar", "de", "en", "es", "fr", "it", "ja", "ko", "pl", "pt", "ru", "tr", "zh_CN", "zh_HK"};
    for (const QString &code : languages) {
        SCOPED_TRACE(code.toStdString());
        texts->setLanguageString(code);
        QFont titleFont = panel->font();
        titleFont.setPointSize(20);
        titleFont.setWeight(QFont::Bold);
        QFont textFont = panel->font();
        textFont.setPointSize(12);
        const QFontMetricsF title(titleFont, panel);
        const QFontMetricsF text(textFont, panel);
        const QString titleText = LanguageUtilities::text("JorskControlCenter", "控制中心");
        const QString tagline = LanguageUtilities::text("JorskControlCenterTagline", "调节到刚刚好。");
        const QString note = QStringLiteral("• ") + LanguageUtilities::text("JorskComputerConnected", "已连接电脑");
        // headerRow() works only from the metrics and texts it is given, so the layout can be
        // checked without painting anything. The metrics are taken for the panel so that they
        // match its resolution.
        const JorskPullDownPanel::HeaderRow row = JorskPullDownPanel::headerRow(title, text, titleText, tagline, note);
        EXPECT_GE(row.title.width(), title.horizontalAdvance(titleText)) << "the title whole";
        EXPECT_LT(row.title.right(), row.tagline.left()) << "the tagline after the title";
        // A shownTagline that differs from the tagline would mean the text was shortened to fit.
        EXPECT_EQ(row.shownTagline, tagline) << "the tagline whole";
        EXPECT_LE(row.tagline.left() + text.horizontalAdvance(tagline), row.note.left() + 1) << "before the note";
        EXPECT_GE(row.note.width(), text.horizontalAdvance(note)) << "the note whole";
        // The title starts at 120 and the note ends at 1760 in each language; longer texts only
        // use up the room between them, which is where the tagline has to fit.
        EXPECT_EQ(row.title.left(), 120);
        EXPECT_NEAR(row.note.right(), 1760, 0.5);
    }
    texts->setLanguageString(language);
}
