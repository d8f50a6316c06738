/*
 * Drops action entries on keys through Qt's own enter and drop events, then checks what the key
 * holds and what reached the scene on disk. The fixture's scene and store are shared by the keys
 * of one test, so changing the scene's page list between two drops changes the outcome of the
 * second. A refused enter ends the drag, and no drop event follows it. The last test needs no key:
 * it asks the placement rules for their texts directly.
 */
#include "droptestsupport.h"
#include "keytestsupport.h"

#include "common/languageutilities.h"
#include "keys/actionplacementrules.h"
#include "model/actiondata.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

using namespace KeyTest;

namespace {

// The settings differ on purpose from what a new hotkey gets: Coalesce is false and Manifest is a
// marker, so a test can tell whether they were replaced or carried over. An empty controller list
// is accepted by a key pad but refused by a knob.
QJsonObject hotkeyEntry(const QJsonArray &controllers = {})
{
    return QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"},
                       {"Name", "Hotkey"},
                       {"Controllers", controllers},
                       {"Settings", QJsonObject{{"Coalesce", false}, {"Manifest", 1}}},
                       {"States", QJsonArray{QJsonObject{{"Image", "Images/hotkey.png"}, {"FSize", "14"}}}}};
}

class KeyActionDrop : public KeyFixture
{
protected:
    void TearDown() override
    {
        // A test's handler may refer to its local variables. Clearing it here also covers a test
        // that a failed ASSERT ended early.
        ActionPlacementRules::setRuleNotMetMessageHandler({});
        KeyFixture::TearDown();
    }

    // Sends enter then drop as the window system does; returns whether the drop was accepted.
    static bool dragAndDrop(QWidget *target, const QMimeData *mime, bool *entered = nullptr)
    {
        QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // Written before the early return, so the caller can tell a refused enter from a refused
        // drop, which both return false.
        if (entered)
            *entered = enter.isAccepted();
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(2, 2), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        // Acceptance alone is not enough: a target that changed the action, for instance to a
        // copy, counts as not having taken the drop.
        return drop.isAccepted() && drop.dropAction() == Qt::MoveAction;
    }
};

} // namespace

TEST_F(KeyActionDrop, AnEmptyKeyTakesTheActionAsANewStoredAction)
{
    auto pad = makeKey(QStringLiteral("Orvo-Lorva"), 3);
    pad->setController(QStringLiteral("Keypad"));
    const auto mime = actionListPayload(hotkeyEntry());
    ASSERT_TRUE(dragAndDrop(pad.get(), mime.get()));

    const ActionData placed = pad->getActionData();
    EXPECT_EQ(placed.UUID, QStringLiteral("com.quenby.trevix.system.hotkey"));
    EXPECT_EQ(placed.Controller, QStringLiteral("Keypad"));
    EXPECT_FALSE(placed.ActionID.isEmpty());
    // The defaults of a new hotkey replace the manifest's settings.
    EXPECT_TRUE(placed.Settings.value(QStringLiteral("Coalesce")).toBool());
    // The entry carries no such setting, so the value must come from the defaults. With Coalesce
    // turned from false to true and Manifest gone, this shows a replacement and not a merge.
    EXPECT_EQ(placed.Settings.value(QStringLiteral("hotkeyRadioButtonIndex")).toInt(), -1);
    EXPECT_FALSE(placed.Settings.contains(QStringLiteral("Manifest")));

    // What is in the scene's manifest.json on disk is what a restart reads.
    const QJsonObject stored = storedAction(placed.coordinates);
    EXPECT_EQ(stored.value(QStringLiteral("UUID")).toString(), placed.UUID);
    EXPECT_EQ(stored.value(QStringLiteral("ActionID")).toString(), placed.ActionID);

    // After a restart a fresh store reads the scene and a fresh key shows the same action.
    KXProfileManager::release();
    // The pointer has to be fetched again after the release, because the fixture still holds the
    // old instance. The new store has to read the scene from disk, so an action kept only in
    // memory would not be found below.
    store = KXProfileManager::instance();
    const QJsonObject reread = store->loadProfile(sceneName).manifest.object().value(QStringLiteral("Actions")).toObject();
    auto restarted = makeKey(QStringLiteral("Orvo-Lorva"), 3);
    ASSERT_TRUE(restarted->installStoredAction(placed.coordinates, reread.value(placed.coordinates)));
    EXPECT_EQ(restarted->getThisActionUUID(), placed.UUID);
    EXPECT_EQ(restarted->getActionData().ActionID, placed.ActionID);

    // A second drop of the same entry gets its own instance id on another key.
    auto other = makeKey(QStringLiteral("Orvo-Lorva"), 4);
    other->setController(QStringLiteral("Keypad"));
    ASSERT_TRUE(dragAndDrop(other.get(), mime.get()));
    // Both drops used the very same payload object, so the differing ids were made by the drops
    // and not carried in by the payload.
    EXPECT_NE(other->getActionData().ActionID, placed.ActionID);
}

TEST_F(KeyActionDrop, RefusedDrags)
{
    struct Case {
        const char *what;
        QString keyController;
        QString model;
        QJsonObject entry;
        bool keyHoldsAction;
        QString payloadName;
    };
    QJsonObject pageGoto = hotkeyEntry();
    pageGoto.insert(QStringLiteral("UUID"), QStringLiteral("com.quenby.trevix.page.goto"));
    // Each row breaks one rule. The second and third rows use the same entry that a key pad
    // accepts under the name "kxAction": one changes the target to a knob, the other only changes
    // the payload's name.
    const Case cases[] = {
        {"knob-only action on a key pad", "Keypad", "Orvo-Lorva", hotkeyEntry(QJsonArray{"Knob"}), false, "kxAction"},
        {"action without controllers on a knob", "Knob", "Orvo-Lorva", hotkeyEntry(), false, "kxAction"},
        {"payload of another kind", "Keypad", "Orvo-Lorva", hotkeyEntry(), false, "kxTheme"},
        {"page action on the dial pad", "Keypad", "Orvo-Hadrix-Dialpod", pageGoto, false, "kxAction"},
    };
    for (const Case &c : cases) {
        auto target = makeKey(c.model, 2);
        target->setController(c.keyController);
        if (c.keyHoldsAction)
            target->setActionData(pluginAction());
        auto mime = actionListPayload(c.entry);
        // The object name tells the target what kind of drag this is, so the name is replaced
        // while the entry inside stays valid.
        mime->setObjectName(c.payloadName);
        // Starts as true, so the check below passes only if the enter event was sent and refused.
        bool entered = true;
        EXPECT_FALSE(dragAndDrop(target.get(), mime.get(), &entered)) << c.what;
        EXPECT_FALSE(entered) << c.what;
        EXPECT_NE(target->getActionData().UUID, c.entry.value(QStringLiteral("UUID")).toString()) << c.what;
    }

    // A key that holds an action asks first; declined, it keeps its action.
    KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer([] { return KeyInteractionHooks::ReplaceAnswer{false, false}; });
    Utilities::setShowQueryReplaceActionDialogFlag(true);
    auto holding = makeKey(QStringLiteral("Orvo-Lorva"), 2);
    holding->setActionData(pluginAction());
    const auto offered = actionListPayload(hotkeyEntry());
    // The drop counts as accepted even though the answer is no. Only the UUID check that follows
    // shows that the key kept its action.
    EXPECT_TRUE(dragAndDrop(holding.get(), offered.get()));
    EXPECT_EQ(holding->getThisActionUUID(), pluginAction().UUID);
    // The hooks are reached through the class and outlive this test, so the declining answer must
    // not stay behind for the next one.
    KXActionCanvasLabel::interactionHooks().setReplaceQuestionAnswerer({});

    // A knob takes an action that names the knob.
    auto knob = makeKey(QStringLiteral("Orvo-Lorva"), 5);
    knob->setController(QStringLiteral("Knob"));
    // Naming the knob among several controllers is enough; an empty list was refused above.
    const auto knobPayload = actionListPayload(hotkeyEntry(QJsonArray{"Keypad", "Knob"}));
    EXPECT_TRUE(dragAndDrop(knob.get(), knobPayload.get()));
}

TEST_F(KeyActionDrop, PageActionsNeedTwoPages)
{
    int messages = 0;
    ActionPlacementRules::setRuleNotMetMessageHandler([&] { ++messages; });
    QJsonObject next = hotkeyEntry();
    next.insert(QStringLiteral("UUID"), QStringLiteral("com.quenby.trevix.page.next"));
    const auto mime = actionListPayload(next);

    auto pad = makeKey(QStringLiteral("Orvo-Lorva"), 1);
    pad->setController(QStringLiteral("Keypad"));
    EXPECT_FALSE(dragAndDrop(pad.get(), mime.get()));
    // Exactly one message for the whole attempt, enter and drop together.
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(pad->haveAction());

    const QString second = SceneTest::sceneName(2);
    SceneTest::makeSubScene(sceneName, second, SceneTest::basicManifest());
    // The list counts the scene itself as a page, so adding one sub scene makes two.
    ASSERT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [&](QJsonObject &root) {
        root.insert(QStringLiteral("Pages"), QJsonObject{{"Current", sceneName}, {"Pages", QJsonArray{sceneName, second}}});
        return true;
    }));
    // The same key and payload are used again, so the page list alone turns the refusal into an
    // acceptance. The message count stays at 1.
    EXPECT_TRUE(dragAndDrop(pad.get(), mime.get()));
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(pad->getThisActionUUID(), QStringLiteral("com.quenby.trevix.page.next"));
}

// The refusal names its real reason: Switch Scene needs a second scene, the page actions a
// second page.
TEST(ActionPlacementRuleTexts, TheRefusalNamesWhatIsMissing)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QStringLiteral("Quenby"));
    // The language belongs to the shared instance, so the current one is kept and put back at the
    // end for tests that run later in the process.
    const QString before = texts->getLanguageString();
    texts->setLanguageString(QStringLiteral("en"));
    ActionData rotate{QJsonObject{{"UUID", "com.quenby.trevix.profile.rotate"}}};
    ActionData next{QJsonObject{{"UUID", "com.quenby.trevix.page.next"}}};
    const QString scenes = ActionPlacementRules::ruleNotMetText(rotate);
    const QString pages = ActionPlacementRules::ruleNotMetText(next);
    EXPECT_EQ(scenes, texts->getTranslation(QStringLiteral("SwitchSceneNeedsTwoScenes"), QStringLiteral("x")));
    EXPECT_EQ(pages, texts->getTranslation(QStringLiteral("Conditions not met; there's only one page, this plugin cannot be added!"),
                                           QStringLiteral("x")));
    // The comparisons above would also hold if both sides gave the same wrong text, so the wording
    // is checked as well.
    EXPECT_TRUE(scenes.contains(QStringLiteral("two scenes"))) << scenes.toStdString();
    EXPECT_TRUE(pages.contains(QStringLiteral("two pages"))) << pages.toStdString();
    // The checks before this line are EXPECTs, which do not leave the test, so the language is
    // restored even when one fails.
    texts->setLanguageString(before);
}
