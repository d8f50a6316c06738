// Scene switches of the bar for the device it shows (its buttons move) and for devices it
// does not show (only the scene store's lists), as key actions and the settings window ask.
#include "devicebarfixture.h"

#include <QSignalSpy>

using namespace DeviceBarTest;

namespace {

// The tests ask a scene bar to switch scenes by id, by next and previous, and to the default. They
// read the outcome from two signal spies and, for the device on show, from the checked button. One
// spy records switches without a page, the other those that carry a page number. The helper below
// removes the oldest recorded signal and returns its scene name, or an empty string if there was
// none. A check that the spy is empty afterwards therefore proves that a single signal was sent.
QString announced(QSignalSpy &spy)
{
    return spy.isEmpty() ? QString() : spy.takeFirst().first().value<ProfileInformation>().Name;
}

} // namespace

class SceneSwitchTest : public SceneBarTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the scenes are added, then the bar is made. The
        // spies need an existing bar, and since they attach last they record nothing that was
        // emitted while it was being built.
        SceneBarTest::SetUp();
        for (const char *name : {"A", "B", "C"})
            shown << addScene(model, QStringLiteral("SER-A"), QLatin1String(name));
        for (const char *name : {"X", "Y"})
            hidden << addScene(model, QStringLiteral("SER-B"), QLatin1String(name));
        makeBar();
        selected = std::make_unique<QSignalSpy>(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
        paged = std::make_unique<QSignalSpy>(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfileAndUpdatePage);
    }

    // SetUp() repeats the two serial numbers below as literals, so a change here must be made
    // there too.
    const QString model = QStringLiteral("Tazmer");
    const QString shownSerial = QStringLiteral("SER-A");
    const QString hiddenSerial = QStringLiteral("SER-B");
    QList<ProfileInformation> shown;
    QList<ProfileInformation> hidden;
    // Held by pointer because a spy needs the bar at construction, and the bar exists only once
    // SetUp() has run.
    std::unique_ptr<QSignalSpy> selected;
    std::unique_ptr<QSignalSpy> paged;
};

TEST_F(SceneSwitchTest, ShownDeviceMovesItsSelectionAndWraps)
{
    struct Step
    {
        // Called inside the loop, not while the table is built, so each step starts from the scene
        // that the step before it left checked.
        std::function<void()> ask;
        QString expected; // empty: nothing announced
        QString checked;
    };
    KXDeviceProfileManageWidget *b = bar.get();
    // The bar starts on A. The first step passes only eight characters of C's folder name; had
    // they matched nothing, the bar would have stepped on to B, so landing on C proves that a
    // shortened id is accepted.
    const QList<Step> steps{
        {[&] { b->onSwitchProfile(model, shown.at(2).folderName.left(8), shownSerial); }, "C", "C"},
        {[&] { b->onSwitchProfile(model, shown.at(2).folderName, shownSerial); }, "", "C"}, // already checked
        {[&] { b->onSwitchToNextProfile(model, shownSerial); }, "A", "A"},                  // wraps to the top
        {[&] { b->onSwitchToPreviousProfile(model, shownSerial); }, "C", "C"},              // wraps to the end
        {[&] { b->onSwitchToPreviousProfile(model, shownSerial); }, "B", "B"},
        {[&] { b->onSwitchProfile(model, QStringLiteral("PreviousScene"), shownSerial); }, "A", "A"},
        // An unknown or empty id steps on to the next scene.
        {[&] { b->onSwitchProfile(model, QStringLiteral("no such scene"), shownSerial); }, "B", "B"},
        {[&] { b->onSwitchProfile(model, QString(), shownSerial); }, "C", "C"},
    };
    for (int i = 0; i < steps.size(); ++i) {
        steps.at(i).ask();
        EXPECT_EQ(announced(*selected), steps.at(i).expected) << "step " << i;
        // The line above took one signal, so anything left here would be a second announcement for
        // the same request.
        EXPECT_TRUE(selected->isEmpty()) << "step " << i;
        EXPECT_EQ(bar->getCurrentClickedButton()->text(), steps.at(i).checked) << "step " << i;
        EXPECT_TRUE(bar->getCurrentClickedButton()->isChecked());
    }
    // The page variant announces again even when the scene is checked already.
    bar->onSwitchProfile(model, shown.at(2).folderName, 3, shownSerial);
    // C is still checked from the last step. The same request without a page stayed silent in the
    // second step.
    ASSERT_EQ(paged->count(), 1);
    EXPECT_EQ(paged->first().at(1).toInt(), 3);
    EXPECT_TRUE(selected->isEmpty());
}

TEST_F(SceneSwitchTest, HiddenDeviceIsSwitchedThroughTheStoresList)
{
    // Makes Y the saved current scene of the hidden device, the one that next and previous count
    // from.
    Utilities::saveDeviceConfig(model, hidden.at(1).folderName, hidden.at(1).folderPath, hiddenSerial, QString());
    bar->onSwitchProfile(model, hidden.at(0).folderName, hiddenSerial);
    EXPECT_EQ(announced(*selected), QStringLiteral("X"));
    // Announcing X did not change the saved scene, which is still Y. With two scenes, both next
    // and previous from Y give X; had the current scene become X, both would give Y.
    bar->onSwitchToNextProfile(model, hiddenSerial); // from Y, wrapping
    EXPECT_EQ(announced(*selected), QStringLiteral("X"));
    bar->onSwitchToPreviousProfile(model, hiddenSerial);
    EXPECT_EQ(announced(*selected), QStringLiteral("X"));
    // Y is the saved current scene already, yet the variant with a page announces it.
    bar->onSwitchProfile(model, hidden.at(1).folderName, 4, hiddenSerial);
    ASSERT_EQ(paged->count(), 1);
    EXPECT_EQ(paged->first().first().value<ProfileInformation>().Name, QStringLiteral("Y"));
    // The shown device's buttons did not move.
    EXPECT_EQ(bar->getCurrentClickedButton()->text(), QStringLiteral("A"));

    // A current scene that is not in the list: next and previous do nothing.
    Utilities::saveDeviceConfig(model, QStringLiteral("gone"), QStringLiteral("/gone"), hiddenSerial, QString());
    // Unlike an unknown id on the shown device, which steps on to the next scene, an unknown
    // current scene gives no starting point here.
    bar->onSwitchToNextProfile(model, hiddenSerial);
    bar->onSwitchToPreviousProfile(model, hiddenSerial);
    EXPECT_TRUE(selected->isEmpty());
}

TEST_F(SceneSwitchTest, AHiddenDeviceWithOneSceneIsFoundOnlyWithAPage)
{
    // Added after the bar was made, under a third serial number, so this device has exactly one
    // scene, which is then saved as its current one.
    const ProfileInformation only = addScene(model, QStringLiteral("SER-C"), QStringLiteral("Only"));
    Utilities::saveDeviceConfig(model, only.folderName, only.folderPath, QStringLiteral("SER-C"), QString());
    bar->onSwitchProfile(model, only.folderName, QStringLiteral("SER-C"));
    EXPECT_TRUE(selected->isEmpty());
    // Same scene and same serial number as the silent call above; only the page is added, and now
    // the switch is announced.
    bar->onSwitchProfile(model, only.folderName, 1, QStringLiteral("SER-C"));
    EXPECT_EQ(paged->count(), 1);
}

TEST_F(SceneSwitchTest, DefaultSwitchTakesTheSceneBoundToNoApplication)
{
    // Shown device: no unbound scene, so the first button; then the unbound one.
    bar->sceneButtons().at(2)->click();
    // Drops whatever the click on C announced, so that the next name read belongs to the default
    // switch.
    selected->clear();
    bar->onSwitchToDefaultProfile(model, shownSerial);
    EXPECT_EQ(announced(*selected), QStringLiteral("A"));
    bar->onSwitchToDefaultProfile(model, shownSerial);
    EXPECT_EQ(announced(*selected), QStringLiteral("A")) << "the first button is announced even when checked";
    // Works on a copy of B's data; the bar learns of the change only through the call to
    // onProfileAppIdentifierChanged() below.
    ProfileInformation unbound = bar->profileOf(bar->sceneButtons().at(1));
    unbound.AppIdentifier = QStringLiteral("*");
    unbound.DeviceUUID = model;
    bar->onProfileAppIdentifierChanged(unbound);
    bar->onSwitchToDefaultProfile(model, shownSerial);
    EXPECT_EQ(announced(*selected), QStringLiteral("B"));
    // An unbound scene that is already checked stays silent, whereas the fallback to the first
    // button was announced twice above.
    bar->onSwitchToDefaultProfile(model, shownSerial);
    EXPECT_TRUE(selected->isEmpty()) << "already checked";

    // Hidden device: the first unbound scene of its serial number other than its current one.
    QList<ProfileInformation> list = store->getManifestProfileNameList().value(model);
    // Taken by reference so that the edits land in the local list. That list is itself a copy, so
    // the store sees them only after updateDeviceProfileData().
    for (ProfileInformation &listed : list) {
        if (listed.DeviceSerialNumber == hiddenSerial)
            listed.AppIdentifier = QStringLiteral("*");
    }
    store->updateDeviceProfileData(model, list);
    // X and Y are both unbound now. With X saved as current it is passed over, which leaves Y.
    Utilities::saveDeviceConfig(model, hidden.at(0).folderName, hidden.at(0).folderPath, hiddenSerial, QString());
    bar->onSwitchToDefaultProfile(model, hiddenSerial);
    EXPECT_EQ(announced(*selected), QStringLiteral("Y"));
}

// Uses the base fixture directly, so no scenes are added before the bar is made.
TEST_F(SceneBarTest, WithoutSceneButtonsSwitchesAnnounceNothingAndShareOnePlaceholder)
{
    makeBar();
    QSignalSpy selected(bar.get(), &KXDeviceProfileManageWidget::sigSelectProfile);
    // Even with no buttons the lookup returns a real object, hidden from view, and not null.
    KXRadioButton *first = bar->GetNextAvailableKXRadioButton(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(bar->GetPreviousAvailableKXRadioButton(0), first) << "one placeholder, not one per call";
    bar->onSwitchToDefaultProfile(QStringLiteral("Tazmer"), QStringLiteral("SER-A"));
    bar->onSwitchToNextProfile(QStringLiteral("Tazmer"), QStringLiteral("SER-A"));
    bar->onSwitchProfile(QStringLiteral("Tazmer"), QStringLiteral("x"), QStringLiteral("SER-A"));
    EXPECT_EQ(selected.count(), 0);
}
