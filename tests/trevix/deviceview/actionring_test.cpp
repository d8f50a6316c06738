// The Orvo-Hadrix action ring on a view: the ring page inside the window or the floating
// ring, its keys loaded from a real sub-scene of the main scene, and the second press.
#include "pagesfixture.h"

#include "deviceview/actionringpanel.h"
#include "scenes/kxprofilemanager.h"

#include <QSignalSpy>

using namespace PagesTest;

namespace {

// The dial-pad widget's panels as the view sees them: every call recorded.
class RecordingRing : public ActionRingPanel
{
public:
    // Answers yes throughout, so what the view does in these tests turns on the `floating` and
    // `pageShown` flags, the current id and the away query.
    bool hasActionRing() const override { return true; }
    bool isActionRingShown() const override { return floating; }
    bool isActionRingPageCurrent() const override { return pageShown; }
    QString currentActionId() const override { return actionId; }
    void setCurrentActionId(const QString &id) override
    {
        // Stored as well as recorded: currentActionId() must give back the last id set, as a real
        // panel would, when a later press asks for it.
        actionId = id;
        calls << "current " + id;
    }
    void clickedCanvasLabel() override { calls << "run slot"; }
    void closeActionRingWidgetAnimation() override
    {
        // The ring counts as closed at once, with no animation to wait for. The two closing calls
        // record different words, so a test can tell which one the view chose.
        floating = false;
        calls << "close";
    }
    void closeActionRingWidgetSteps() override
    {
        floating = false;
        calls << "close steps";
    }
    void showActionRingWidget() override
    {
        floating = true;
        calls << "show floating";
    }
    void goWidgetForWidgetName(const QString &page) override
    {
        pageShown = false;
        calls << "go " + page;
    }
    void showPageForName(const QString &page) override
    {
        // The flag follows the name: the ring page sets it, and a call with another name clears
        // it.
        pageShown = page == QLatin1String("Orvo-Hadrix-ActionRing");
        calls << "page " + page;
    }
    QList<KXActionCanvasLabel *> ringKeys() const override { return keys; }

    QList<KXActionCanvasLabel *> keys;
    QStringList calls;
    QString actionId;
    bool floating = false;
    bool pageShown = false;
};

class ActionRingTest : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        buildTree();
        for (const QString &coordinates : {first, second}) {
            auto *key = new KXActionCanvasLabel(nullptr, view.get());
            key->setFallbackDeviceIdentity(QLatin1String(kModel), QLatin1String(kSerial));
            static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(coordinates);
            ring.keys << key;
        }
        view->setActionRingPanel(&ring);
        // The query reads the flag when it is called, so a test can set `away` after SetUp and
        // before the press it matters for.
        view->setMainWindowAwayQuery([this] { return away; });
    }

    // Builds the press of a ring key for the given scene. The id is "ring-1" whatever the scene,
    // so two calls make two presses of the same key; a test that needs another ring changes the id
    // itself.
    ActionData ringAction(const QString &sceneName) const
    {
        ActionData action;
        action.UUID = QString::fromLatin1(KXDeviceDisplayWidget::kActionRingAction);
        action.ActionID = "ring-1";
        action.Settings = QJsonObject{{"ProfileUUID", sceneName}};
        return action;
    }

    QString ringIdAt(int index) const { return ring.keys.at(index)->getActionData().ActionID; }

    RecordingRing ring;
    bool away = false;
};

TEST_F(ActionRingTest, InTheWindowTheRingPageShowsTheRingSceneAndASecondPressReturnsToTheDialPad)
{
    QSignalSpy shown(view.get(), &KXDeviceDisplayWidget::sigShowActionCanvasWidget);
    view->displayActionWidget(ringAction(folderNames[0]));
    EXPECT_EQ(ring.calls, QStringList({"current ring-1", "page Orvo-Hadrix-ActionRing"}));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(ringIdAt(0), "folder-0");
    EXPECT_EQ(ringIdAt(1), "folder-f0");
    // Only the ring's keys take the ring's scene: the page bar keeps the scene the dial pod
    // shows, so what is dropped there later is stored in it.
    EXPECT_EQ(view->pageBar()->getCurrentProfileName(), mainName);
    // A ring key carries two names: its main scene stays the one of the page bar, while its
    // current scene is the sub-scene its action was loaded from.
    EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*ring.keys.at(0)).getCurrentMainProfileName(), mainName);
    EXPECT_EQ(ring.keys.at(0)->getCurrentProfileName(), folderNames[0]);

    // Another ring key: the ring's keys leave before its scene comes.
    log.clear();
    ActionData other = ringAction(folderNames[1]);
    other.ActionID = "ring-2";
    view->displayActionWidget(other);
    // The log was cleared after the first ring loaded, so the one entry belongs to the change of
    // scene.
    EXPECT_EQ(log.filter(QStringLiteral("willDisappear ") + kPluginAction).size(), 1) << log.join("\n").toStdString();
    EXPECT_EQ(ringIdAt(0), "folder-1");

    ring.calls.clear();
    // Same id with the ring page still current: a second press. The full list is compared, so it
    // also shows that no id is set and no page reopened.
    view->displayActionWidget(other);
    EXPECT_EQ(ring.calls, QStringList({"go Orvo-Hadrix-Dialpod"}));
}

TEST_F(ActionRingTest, WithTheWindowAwayTheFloatingRingOpensAndASecondPressRunsItsSlot)
{
    away = true;
    view->displayActionWidget(ringAction(folderNames[0]));
    EXPECT_EQ(ring.calls, QStringList({"current ring-1", "show floating"}));
    EXPECT_EQ(ringIdAt(0), "folder-0");

    ring.calls.clear();
    // The slot runs before the ring closes, and the order in the list checks that.
    view->displayActionWidget(ringAction(folderNames[0]));
    EXPECT_EQ(ring.calls, QStringList({"run slot", "close"}));

    // Another ring while one floats: the open one closes before the new one shows.
    view->displayActionWidget(ringAction(folderNames[0]));
    ring.calls.clear();
    ActionData other = ringAction(folderNames[1]);
    other.ActionID = "ring-2";
    view->displayActionWidget(other);
    EXPECT_EQ(ring.calls, QStringList({"close steps", "current ring-2", "show floating"}));
}

TEST_F(ActionRingTest, ARingSceneThatIsMissingOrLeadsOutsideLoadsNothingButTheRingStillShows)
{
    away = true;
    for (const QString &name : {SceneTest::sceneName(9), QStringLiteral("../") + mainName, QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        // Each name must meet a closed ring. Left floating from the round before, the same
        // "ring-1" would count as a second press and give "run slot" and "close" instead. The
        // stored id stays, so a matching id alone does not make a second press.
        ring.calls.clear();
        ring.floating = false;
        view->displayActionWidget(ringAction(name));
        EXPECT_EQ(ring.calls, QStringList({"current ring-1", "show floating"}));
        EXPECT_TRUE(ringIdAt(0).isEmpty());
        EXPECT_EQ(view->pageBar()->getCurrentProfileName(), mainName);
    }
}

} // namespace
