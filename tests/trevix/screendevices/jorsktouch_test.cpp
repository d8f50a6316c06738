// Touches on a simulated Jorsk-family screen, injected as the device's touch reports (raw
// y = 461 - frame y) and read through the device view: keys run on press and release, cards
// get taps, the pull-down panel and its sliders, the Zebrun's onboard-screen switch and the
// scene overview.
#include "devicecontrollertestsupport.h"
#include "jorskscreen_fixture.h"
#include "qstringprinter.h"

#include "actions/actionclock.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "kxlibrary/volumecontroller.h"
#include "screendevices/jorsk/jorsksceneoverviewpanel.h"
#include "testenvironment.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// Kinds handed to jorskTouch() for a report. The last test goes through injectTouch() instead,
// where 0 begins a touch and 2 ends it, so the two sets of numbers must not be mixed.
enum Kind { Released = 1, Pressed = 2, Moved = 3 };

// Points are given in device pixels counted from the top left of the frame. A screen has to be
// open before touch() is called, because touch() finds the device through the view's current
// controller.
class JorskTouch : public JorskScreenTest
{
protected:
    // Opens the screen, writes the scene for the same model and shows it, in that order. The
    // plugin events recorded up to then are dropped, so a test counts from its first touch; a test
    // that needs the willAppear events has to do these steps itself. Returns null when no screen
    // opens, which callers check with ASSERT_NE.
    JorskShowWidget *touchScreen(const QJsonObject &actions, const QString &model = QStringLiteral("Jorsk"))
    {
        JorskShowWidget *screen = openScreen(model);
        if (!screen)
            return nullptr;
        writeScene(actions, QString(), model);
        show(screen);
        plugins.clear();
        return screen;
    }

    // Hands one report to the device and waits until the view has read it.
    void touch(int kind, const QPoint &point)
    {
        // The spy has to exist before the report is injected, or a read that happens at once would
        // go uncounted and the wait below would run its full ten seconds.
        QSignalSpy read(ControllerTest::deviceOf(view->currentController()), &KXDevice::sigReadData);
        simulated->injectReport(jorskTouch(kind, point));
        // A failed ASSERT returns from touch() alone; the calling test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return read.count() >= 1; }, 10000));
    }

    // Names of the recorded events in the order they came, repeats included, so a second keyUp
    // shows up as a longer list. Events outside the wanted names are left out and cannot upset a
    // comparison.
    QStringList eventNames(const QStringList &wanted = {"keyDown", "keyUp", "touchTap"}) const
    {
        QStringList names;
        for (const auto &event : plugins.events())
            if (wanted.contains(event.name))
                names.append(event.name);
        return names;
    }

    // deviceRectOf() turns the widget's place into device pixels, the unit touch() takes. The
    // widget's own geometry would not do, since the panel is drawn at a scale: 31 panel pixels are
    // 93 device pixels in the overview test.
    QPoint centreOf(JorskShowWidget *screen, const QWidget *widget) const
    {
        return screen->deviceRectOf(widget).center();
    }
};

// Settings passed to listRecord() for the lists under test. The quick view test gives its card
// list activeView 1 in place of these.
const QJsonObject kDailyLayout{{"layoutVersion", 2}, {"cardLayout", 2}};

} // namespace

TEST_F(JorskTouch, AKeyRunsOnPressAndReleaseAndWhenTheTouchLeavesIt)
{
    JorskShowWidget *screen = touchScreen(
        {{"jorskV2KeyList", listRecord("jorskV2KeyList", {actionRecord("com.example.jorsk.key")}, kDailyLayout)}});
    ASSERT_NE(screen, nullptr);
    // The list holds one action, so key 0 has something to run while key 5, used further down, has
    // nothing.
    const QPoint key = centreOf(screen, screen->keys().at(0));
    touch(Pressed, key);
    EXPECT_EQ(eventNames(), QStringList{"keyDown"});
    touch(Released, key);
    EXPECT_EQ(eventNames(), (QStringList{"keyDown", "keyUp"}));

    plugins.clear();
    touch(Pressed, key);
    // Sliding onto key 5 ends the touch for key 0 at once: the keyUp comes with the move and not
    // with the later release. Key 5 gets no keyDown from a finger that slides onto it.
    touch(Moved, centreOf(screen, screen->keys().at(5)));
    EXPECT_EQ(eventNames(), (QStringList{"keyDown", "keyUp"})) << "leaving the key releases it";
    // The finger lifts over another key after the keyUp was already sent. The list must stay at
    // two names; a third would mean the first key was released twice.
    touch(Released, centreOf(screen, screen->keys().at(5)));
    EXPECT_EQ(eventNames(), (QStringList{"keyDown", "keyUp"}));
}

// A Jorsk screen put to sleep by its Sleep key: the next touch the screen acts on wakes it
// first (the wake command goes out and the screen is no longer off), and the touch still
// works: the key under it runs.
TEST_F(JorskTouch, ATouchOnTheScreenASleepKeyPutToSleepWakesItFirst)
{
    // Key 0 carries the sleep action and key 1 an ordinary one, so the touch that wakes the screen
    // can be told from the one that darkened it by the events it causes.
    JorskShowWidget *screen = touchScreen(
        {{"jorskV2KeyList", listRecord("jorskV2KeyList", {QJsonObject{{"UUID", "com.quenby.trevix.device.devsleep"},
                                                                      {"ActionID", "sleep-key"}, {"Name", "Sleep"}},
                                                          actionRecord("com.example.jorsk.key")},
                                       kDailyLayout)}});
    ASSERT_NE(screen, nullptr);
    KXDevice *device = ControllerTest::deviceOf(view->currentController());
    const QPoint sleepKey = centreOf(screen, screen->keys().at(0));
    touch(Pressed, sleepKey);
    touch(Released, sleepKey);
    // The action clock is moved on by hand, and the wait that follows covers the time the device
    // needs to report itself dark.
    ActionClock::advance(100);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return device->isScreenOff(); }, 10000)) << "the Sleep key darkened it";
    // Requests still on their way from going to sleep have to arrive before the list is cleared.
    // Otherwise they would be mixed with those that the next touch causes.
    settle();
    simulated->clearRequests();
    plugins.clear();

    const QPoint key = centreOf(screen, screen->keys().at(1));
    touch(Pressed, key);
    // Checked straight after the press and before settle(): the device must already count as on
    // while the finger is still down, not from the release onwards.
    EXPECT_FALSE(device->isScreenOff());
    settle();
    // Other commands may go out around the wake command, so every request since the clearing is
    // looked at and one match is enough.
    bool woken = false;
    for (const KXSimulatedRequest &request : simulated->requests())
        woken = woken || request.record.payload == DeviceProtocol::wakeScreen();
    EXPECT_TRUE(woken) << "the wake command went to the device";
    touch(Released, key);
    // Waking does not use up the touch. Both keyDown and keyUp must arrive, although the press
    // came while the screen was dark.
    EXPECT_EQ(eventNames(), (QStringList{"keyDown", "keyUp"})) << "the touch did what it does";
}

TEST_F(JorskTouch, ACardGetsATapAtItsOwnPointOnRelease)
{
    // The first card is left empty so that the one under test sits at index 1, away from the first
    // card's corner. A tap position measured from the wrong card would then differ.
    JorskShowWidget *screen = touchScreen({{"jorskV2CardList",
                                            listRecord("jorskV2CardList", {QJsonObject(), actionRecord("com.example.jorsk.card", "Card")}, kDailyLayout)}});
    ASSERT_NE(screen, nullptr);
    const QRect card = screen->deviceRectOf(screen->cards().at(1));
    // The offset (40, 30) is added to the card's own corner and is expected back unchanged as
    // tapPos, which shows that the position is relative to the card and in device pixels.
    const QPoint at = card.topLeft() + QPoint(40, 30);
    touch(Pressed, at);
    EXPECT_TRUE(eventNames().isEmpty()) << "a card runs nothing on press";
    touch(Released, at);
    ASSERT_EQ(eventNames(), QStringList{"touchTap"});
    // Taking first() is sound here because the ASSERT above has stopped the test unless there is
    // exactly one event.
    const auto tap = plugins.eventsNamed("touchTap").first();
    EXPECT_EQ(tap.fields.value("tapPos").toArray(), (QJsonArray{40, 30}));
    EXPECT_EQ(tap.fields.value("controller").toString(), QStringLiteral("Card"));
}

// A card's tap tells a long press (the recogniser's long-press time, as on the other touch
// screens) from a short one, and names the card with the coordinates its willAppear gave.
TEST_F(JorskTouch, ACardsTapSaysWhetherItWasHeldAndNamesTheCard)
{
    // The steps of touchScreen() are written out because that helper clears the plugin events
    // after showing the scene, and the card's willAppear event is needed below.
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const QString card = QStringLiteral("com.example.jorsk.card");
    writeScene({{"jorskV2CardList",
                 listRecord("jorskV2CardList", {actionRecord("com.example.jorsk.first", "Card"), actionRecord(card, "Card")},
                            kDailyLayout)}});
    show(screen);
    QJsonObject appeared;
    // Both cards send willAppear, so the event is picked by its action's UUID and not by its
    // position in the list.
    for (const auto &event : plugins.eventsNamed("willAppear"))
        if (event.uuid == card)
            appeared = event.fields;
    ASSERT_FALSE(appeared.isEmpty());
    EXPECT_EQ(appeared.value("column").toInt(), 0) << "the daily cards are one column";
    EXPECT_EQ(appeared.value("row").toInt(), 1) << "the second card";

    const QPoint at = screen->deviceRectOf(screen->cards().at(1)).topLeft() + QPoint(40, 30);
    struct Case
    {
        int heldMs;
        bool hold;
    };
    // The cases sit on both sides of the limit: 649 ms is still a short tap and 650 ms is already
    // a hold. The action clock is advanced between press and release, so the result does not
    // depend on how fast the test runs.
    for (const Case c : {Case{100, false}, Case{649, false}, Case{650, true}, Case{1000, true}}) {
        SCOPED_TRACE(c.heldMs);
        // Without clearing, the taps of earlier cases would still be in the list and the size
        // check would fail from the second case on.
        plugins.clear();
        touch(Pressed, at);
        ActionClock::advance(c.heldMs);
        touch(Released, at);
        const auto taps = plugins.eventsNamed("touchTap");
        ASSERT_EQ(taps.size(), 1) << "one touch, one tap";
        EXPECT_EQ(taps.first().fields.value("hold").toBool(), c.hold);
        EXPECT_EQ(taps.first().fields.value("tapPos").toArray(), (QJsonArray{40, 30}));
        // Compared with the values willAppear carried and not with fixed numbers, since a plugin
        // matches a tap to its card by these coordinates.
        EXPECT_EQ(taps.first().fields.value("column"), appeared.value("column"));
        EXPECT_EQ(taps.first().fields.value("row"), appeared.value("row"));
    }
}

TEST_F(JorskTouch, TheQuickViewKeysBehaveLikeKeys)
{
    // activeView 1 in the card list's settings brings up the quick view, while the quick keys'
    // actions live in a list of their own. Both records are needed for a touch to find a quick
    // key.
    JorskShowWidget *screen = touchScreen(
        {{"jorskV2CardList", listRecord("jorskV2CardList", {}, QJsonObject{{"layoutVersion", 2}, {"activeView", 1}})},
         {"jorskV2QuickList", listRecord("jorskV2QuickList", {actionRecord("com.example.jorsk.quick")}, kDailyLayout)}});
    ASSERT_NE(screen, nullptr);
    const QPoint quick = centreOf(screen, screen->quickKeys().at(0));
    touch(Pressed, quick);
    touch(Released, quick);
    EXPECT_EQ(eventNames(), (QStringList{"keyDown", "keyUp"}));
}

// The top 83 rows of a Jorsk start the pull-down unless a button is there; a row lower
// goes to what lies below.
TEST_F(JorskTouch, ThePullDownStartsInTheTopRowsOnly)
{
    JorskShowWidget *screen = touchScreen({});
    ASSERT_NE(screen, nullptr);
    // Rows count from 0, so the top 83 rows are 0 to 82 and row 83 is the first one below them. A
    // drag of 300 rows from there leaves the progress at 0.
    touch(Pressed, {300, 83});
    touch(Moved, {300, 383});
    EXPECT_DOUBLE_EQ(screen->pullDownProgressValue(), 0.0);
    touch(Released, {300, 383});

    touch(Pressed, {300, 82});
    // Progress is the distance dragged over a full travel of 420 rows: from 82 to 292 is 210 rows,
    // and 210 / 420 is 0.5.
    touch(Moved, {300, 292});
    EXPECT_DOUBLE_EQ(screen->pullDownProgressValue(), 0.5);
    // Letting go at 0.5 is past the 0.35 limit, so the panel does not stay half way but goes on to
    // fully open.
    touch(Released, {300, 292});
    EXPECT_TRUE(screen->isPullDownOpen());
    EXPECT_DOUBLE_EQ(screen->pullDownProgressValue(), 1.0);

    // A tap on the collapse control closes it.
    touch(Pressed, {1650, 360});
    // The release lies two columns and one row from the press and still counts as a tap.
    touch(Released, {1652, 361});
    EXPECT_FALSE(screen->isPullDownOpen());
    EXPECT_DOUBLE_EQ(screen->pullDownProgressValue(), 0.0);

    // A drag short of 0.35 falls back.
    touch(Pressed, {300, 10});
    // From 10 to 150 is 140 rows, and 140 / 420 is about 0.33, just under the limit.
    touch(Moved, {300, 150});
    touch(Released, {300, 150});
    EXPECT_FALSE(screen->isPullDownOpen());
}

TEST_F(JorskTouch, ATopBarButtonTakesItsTouchAndClicksOnRelease)
{
    JorskShowWidget *screen = touchScreen({});
    ASSERT_NE(screen, nullptr);
    // Button 1 leads to middle view 1. Button 2, used further down, is a different one, so a click
    // it should not have made would show as a change of middleView().
    QPushButton *daily = screen->navigationButtons().at(1);
    const QPoint on = centreOf(screen, daily);
    touch(Pressed, on);
    // The real button is pressed for as long as the finger is down, so it can show its pressed
    // look; the view does not change until the release.
    EXPECT_TRUE(daily->isDown());
    touch(Released, on);
    EXPECT_EQ(screen->middleView(), 1);
    EXPECT_DOUBLE_EQ(screen->pullDownProgressValue(), 0.0);

    QPushButton *focus = screen->navigationButtons().at(2);
    touch(Pressed, centreOf(screen, focus));
    // The finger goes out to (300, 300) and comes back before lifting. Having left once is enough
    // to lose the click, even though the release is over the button again.
    touch(Moved, {300, 300});
    touch(Moved, centreOf(screen, focus));
    touch(Released, centreOf(screen, focus));
    EXPECT_EQ(screen->middleView(), 1) << "a touch that left the button does not click it";
}

TEST_F(JorskTouch, TheVolumeSliderSetsTheSystemVolume)
{
    // A negative volume is taken to mean that there is no sound server, and the test is skipped
    // then. The skip comes first, before any screen is opened.
    VolumeController volume;
    if (volume.getLoudspeakerVolume() < 0)
        GTEST_SKIP() << "no sound server";
    // The test changes the volume of the machine it runs on, so the old value is kept and put back
    // at the end. From the first change on, the test body uses EXPECT and not ASSERT, so a failed
    // check does not jump over the last line.
    const int before = volume.getLoudspeakerVolume();
    JorskShowWidget *screen = touchScreen({});
    ASSERT_NE(screen, nullptr);
    touch(Pressed, {300, 5});
    // From 5 to 400 is 395 of 420 rows, well past the 0.35 limit, so the release opens the panel
    // whose sliders are tested.
    touch(Moved, {300, 400});
    touch(Released, {300, 400});
    ASSERT_TRUE(screen->isPullDownOpen());
    struct Case
    {
        int x;
        int volume;
    };
    // The slider runs from column 588 to column 918, 330 columns. Column 752 is 164 along, which
    // is 49.7 percent and gives 50. Column 1000 lies past the right end and is held at 100.
    for (const Case &c : {Case{588, 0}, Case{752, 50}, Case{918, 100}, Case{1000, 100}}) {
        SCOPED_TRACE(c.x);
        // No move is sent between the two reports: touching a place on the slider is enough to set
        // its value.
        touch(Pressed, {c.x, 199});
        touch(Released, {c.x, 199});
        // Two values are compared, the one the screen shows and the one the system reports, so a
        // slider that moves without changing the sound fails.
        EXPECT_EQ(screen->volume(), c.volume);
        EXPECT_EQ(volume.getLoudspeakerVolume(), c.volume);
    }
    volume.setLoudspeakerVolume(before);
}

TEST_F(JorskTouch, ACancelledBrightnessDragPutsTheBrightnessBack)
{
    JorskShowWidget *screen = touchScreen({});
    ASSERT_NE(screen, nullptr);
    KXDevice *device = ControllerTest::deviceOf(view->currentController());
    // The starting brightness is saved behind the screen's back, so the pull-down controls have to
    // be synced before the screen shows 70. The ASSERT below makes sure the later return to 70
    // means something.
    Utilities::saveDeviceBrightness(device->getCurrentDeviceUUID(), 70, device->getSerialNumber());
    screen->syncPullDownControlValues();
    ASSERT_EQ(screen->brightness(), 70);
    touch(Pressed, {300, 5});
    touch(Moved, {300, 400});
    touch(Released, {300, 400});
    ASSERT_TRUE(screen->isPullDownOpen());
    // A function and not a value, because the stored brightness is read again at each check: once
    // during the drag and once after it is cancelled.
    const auto stored = [device] {
        return Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), device->getCurrentDeviceUUID(),
                                              device->getSerialNumber());
    };
    // The press alone already applies 40 to the slider, the stored setting and the device. No
    // release follows, so the drag is still in progress when the next press comes.
    touch(Pressed, {1130, 199});
    EXPECT_EQ(screen->brightness(), 40);
    EXPECT_EQ(stored(), 40);
    EXPECT_EQ(device->getBrightness(), 40);
    // A second press cancels the drag in progress.
    touch(Pressed, {300, 390});
    // Each of the three places that took 40 must return to 70. Restoring the slider alone would
    // leave the device dimmed, or the wrong value stored.
    EXPECT_EQ(screen->brightness(), 70);
    EXPECT_EQ(stored(), 70);
    EXPECT_EQ(device->getBrightness(), 70);
}

TEST_F(JorskTouch, AZebrunSwitchesToItsOnboardScreenWithALongSwipeDown)
{
    JorskShowWidget *screen = touchScreen({}, QStringLiteral("Zebrun"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->onboardScreen()->isHidden());
    // The limit is 82 rows: from 100 to 181 is 81 and too short, from 100 to 182 is 82 and enough.
    // Both drift 10 columns sideways, which does no harm.
    touch(Pressed, {500, 100});
    touch(Released, {510, 181});
    EXPECT_TRUE(screen->onboardScreen()->isHidden()) << "81 rows is no swipe";
    touch(Pressed, {500, 100});
    touch(Released, {510, 182});
    EXPECT_FALSE(screen->onboardScreen()->isHidden());
    // While the onboard screen shows, keys do nothing; the swipe switches back.
    touch(Pressed, centreOf(screen, screen->keys().at(0)));
    touch(Released, centreOf(screen, screen->keys().at(0)));
    touch(Pressed, {500, 100});
    // 90 rows would be long enough, but the finger also went 90 columns sideways. The distance
    // down has to be greater than the distance across, so a tie is refused.
    touch(Released, {590, 190});
    EXPECT_FALSE(screen->onboardScreen()->isHidden()) << "more sideways than down is no swipe";
    touch(Pressed, {500, 300});
    // The way back here is a swipe up, 100 rows from 300 to 200, so length counts in either
    // direction.
    touch(Released, {500, 200});
    EXPECT_TRUE(screen->onboardScreen()->isHidden());
    EXPECT_DOUBLE_EQ(screen->pullDownProgressValue(), 0.0);
}

TEST_F(JorskTouch, TheSceneOverviewSwipesAndSwitchesScenes)
{
    // The overview's list is looked up by model and serial number, so the scenes made below must
    // carry the simulated device's serial in the manifest and in the stored profile information.
    const QString serial = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Jorsk"))->serialNumber;
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    QStringList folders;
    for (int i = 0; i < 3; ++i) {
        QJsonObject manifest = SceneTest::basicManifest(QStringLiteral("Scene %1").arg(i + 1));
        manifest.insert("DeviceUUID", "Jorsk");
        manifest.insert("DeviceSerialNumber", serial);
        const QString name = SceneTest::sceneName(20 + i);
        const QString folder = SceneTest::makeMainScene(name, manifest);
        ASSERT_FALSE(store->loadProfile(name).manifest.isEmpty());
        store->insertManifestProfileName(ProfileInformation(name, QDir::toNativeSeparators(folder), "Jorsk",
                                                            QStringLiteral("Scene %1").arg(i + 1), QString(), serial));
        folders << name;
        // The fixture's current scene becomes the second of the three. It has to be set before
        // show(), and the overview is later expected to start on it.
        if (i == 1) {
            sceneName = name;
            sceneFolder = QDir::toNativeSeparators(folder);
        }
    }
    show(screen);
    QList<ProfileInformation> listed = store->getDeviceSerialNumberProfileNameList("Jorsk", serial);
    ASSERT_GE(listed.size(), 3) << "ours and the one the view may make on opening";
    const int count = int(listed.size());
    // Connected before the overview opens, so that a switch signalled too early, by opening or by
    // swiping, is counted as well.
    QSignalSpy switched(screen, &JorskShowWidget::sigSwitchProfile);
    // The scene button of the top bar opens it.
    const QPoint button = centreOf(screen, screen->topBarWidget()->findChild<QPushButton *>("jorskV2SceneButton"));
    touch(Pressed, button);
    touch(Released, button);
    ASSERT_TRUE(screen->isSceneOverviewShown());
    JorskSceneOverviewPanel *panel = screen->overviewPanel();
    const int current = panel->currentIndex;
    EXPECT_EQ(panel->sceneCount(), count);
    EXPECT_EQ(screen->overviewFolders().at(current), sceneName);
    EXPECT_TRUE(panel->currentFlags.value(current)) << "the scene shown is marked as the current one";

    // 31 panel pixels (93 device pixels) to the left is no swipe; 32 is.
    touch(Pressed, {1200, 200});
    touch(Moved, {1107, 200});
    touch(Released, {1107, 200});
    EXPECT_EQ(panel->currentIndex, current);
    touch(Pressed, {1200, 200});
    // With three device pixels to a panel pixel, 1200 to 1104 is 96 device pixels, or 32 panel
    // pixels. No move is sent, so the release by itself settles the swipe.
    touch(Released, {1104, 200});
    // A swipe to the left goes one scene forward and stops at the last one. If the current scene
    // is already last, the index stays where it is.
    const int next = std::min(current + 1, count - 1);
    EXPECT_EQ(panel->currentIndex, next);
    // Swiping just browses: the centred scene changes, but no switch is signalled until it is
    // tapped.
    EXPECT_EQ(switched.count(), 0);

    // A tap on the centred scene switches to it and closes the overview.
    touch(Pressed, {960, 200});
    touch(Released, {960, 200});
    EXPECT_FALSE(screen->isSceneOverviewShown());
    // When the current scene was the last one, the tap fell on the scene already shown, and
    // nothing is asserted about a signal in that case.
    if (next != current) {
        ASSERT_EQ(switched.count(), 1);
        EXPECT_EQ(switched.first().at(0).toString(), QStringLiteral("Jorsk"));
        EXPECT_EQ(switched.first().at(1).toString(), screen->overviewFolders().at(next));
        EXPECT_EQ(switched.first().at(2).toString(), serial);
    }
}

// The overview marks the current scene in the user's language, on the editor's screen and on
// the device's own (both draw the same panel).
TEST_F(JorskTouch, TheSceneOverviewMarksTheCurrentSceneInTheUsersLanguage)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QStringLiteral(TREVIX_EDITION));
    // The language object is shared by the whole process, so English is put back on every way out,
    // including a failed ASSERT, or later tests would read texts in another language.
    const auto backToEnglish = qScopeGuard([texts] { texts->setLanguageString(QStringLiteral("en")); });
    JorskShowWidget *screen = touchScreen({});
    ASSERT_NE(screen, nullptr);
    store->insertManifestProfileName(ProfileInformation(sceneName, sceneFolder, "Jorsk", QStringLiteral("Alpha"), QString(),
                                                        SimulatedDeviceStartup::descriptionForModel("Jorsk")->serialNumber));
    // Matches CJK punctuation, ideographs and full-width forms. The middle dot of the captions
    // lies outside these ranges, so the English caption passes.
    const QRegularExpression chinese(QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    const struct
    {
        const char *language;
        QString caption;
    } cases[] = {
        {"en", QStringLiteral("Alpha · Current")},
        {"zh_CN", QString::fromUtf8("Alpha · 当前")},
        {"zh_HK", QString::fromUtf8("Alpha · 當前")},
    };
    const QPoint button = centreOf(screen, screen->topBarWidget()->findChild<QPushButton *>("jorskV2SceneButton"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // The language changes while the screen stays open, so the caption must be made anew
        // whenever the overview opens and not kept from the round before.
        ASSERT_TRUE(texts->setLanguageString(QString::fromLatin1(c.language)));
        touch(Pressed, button);
        touch(Released, button);
        ASSERT_TRUE(screen->isSceneOverviewShown());
        const JorskSceneOverviewPanel *panel = screen->overviewPanel();
        // indexOf() gives -1 when no scene is marked as current; the ASSERT below stops the test
        // before that is used as an index.
        const int current = int(panel->currentFlags.indexOf(true));
        ASSERT_GE(current, 0);
        EXPECT_EQ(panel->titles.at(current), c.caption);
        if (QLatin1String(c.language) == QLatin1String("en")) {
            // In English all titles are checked, not just the current one, so a text left
            // untranslated on a neighbouring scene is found too.
            for (const QString &title : panel->titles)
                EXPECT_FALSE(chinese.match(title).hasMatch()) << title.toStdString();
        }
        // Its back button closes it.
        const QPoint back = panel->backButtonRect().center() * screen->scale();
        // backButtonRect() counts in panel pixels, so its centre was multiplied by scale() to get
        // the device pixels a touch needs. The overview has to be closed here, since the next
        // round opens it again.
        touch(Pressed, back);
        touch(Released, back);
        ASSERT_FALSE(screen->isSceneOverviewShown());
    }
}

// The centred scene's card ends inside the overview, frame and caption whole, on the lower
// screen as on the higher one (the card's blue frame is drawn along its bottom edge).
TEST_F(JorskTouch, TheSceneOverviewShowsTheCentredCardWhole)
{
    for (const char *model : {"Jorsk", "Zebrun"}) {
        SCOPED_TRACE(model);
        JorskShowWidget *screen = touchScreen({}, QString::fromLatin1(model));
        ASSERT_NE(screen, nullptr);
        const QPoint button = centreOf(screen, screen->topBarWidget()->findChild<QPushButton *>("jorskV2SceneButton"));
        touch(Pressed, button);
        touch(Released, button);
        ASSERT_TRUE(screen->isSceneOverviewShown());
        JorskSceneOverviewPanel *panel = screen->overviewPanel();
        ASSERT_GE(panel->sceneCount(), 1);
        const int centred = panel->currentIndex;
        // First the geometry: the card lies inside the panel and the caption inside the card. The
        // picture taken below then checks what is really painted.
        EXPECT_TRUE(QRectF(panel->rect()).contains(panel->cardRect(centred)));
        EXPECT_TRUE(panel->cardRect(centred).contains(panel->captionRect(centred)));

        const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!qEnvironmentVariableIsEmpty("TREVIX_SCREENSHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("TREVIX_SCREENSHOT_DIR")).filePath(QStringLiteral("jorsk-overview-%1.png").arg(QLatin1String(model))));
        // The middle column crosses the centred card, and starting half way down keeps the frame's
        // top edge out of the search. The last matching row is therefore the lowest blue one.
        const int x = shot.width() / 2;
        int lowestFrameRow = -1;
        for (int y = shot.height() / 2; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            // The limits are loose, so blue pixels blended a little at the edge still count as
            // frame.
            if (c.blue() > 200 && c.red() < 120 && c.green() > 120)
                lowestFrameRow = y;
        }
        EXPECT_GE(lowestFrameRow, 0) << "the card's bottom edge is drawn";
        // At least two rows must remain below the frame. In a picture 100 rows high, row 97 passes
        // and row 98 does not.
        EXPECT_LT(lowestFrameRow, shot.height() - 2);
        screen->closeSceneOverview();
    }
}

// scripts/simulate-key.sh's help says how a Jorsk tap counts y; a tap given that way, as the
// script hands it to the device, reaches the card at the point meant from the top.
TEST_F(JorskTouch, TheSimulateKeyHelpSaysHowATapCountsY)
{
    QProcess help;
    help.start(QStringLiteral("bash"), {TestEnvironment::sourceDir() + QStringLiteral("/scripts/simulate-key.sh"), QStringLiteral("--help")});
    // Also false when bash cannot be started, so a missing shell stops the test here and not at
    // the pattern below.
    ASSERT_TRUE(help.waitForFinished(20000));
    // simplified() turns line breaks and runs of spaces into single spaces. The pattern's dot does
    // not match a line break, so a help text wrapped over lines would otherwise be missed.
    const QString text = QString::fromUtf8(help.readAllStandardOutput()).simplified();
    const QRegularExpressionMatch rule = QRegularExpression(QStringLiteral("Jorsk.*tap <x> <(\\d+) - y>")).match(text);
    ASSERT_TRUE(rule.hasMatch()) << text.toStdString();
    const int bottom = rule.captured(1).toInt();

    JorskShowWidget *screen = touchScreen({{"jorskV2CardList",
                                            listRecord("jorskV2CardList", {QJsonObject(), actionRecord("com.example.jorsk.card", "Card")}, kDailyLayout)}});
    ASSERT_NE(screen, nullptr);
    const QPoint at = screen->deviceRectOf(screen->cards().at(1)).topLeft() + QPoint(40, 30);
    QSignalSpy read(ControllerTest::deviceOf(view->currentController()), &KXDevice::sigReadData);
    // The number read from the help is used for the flip, so the test fails if the help and the
    // device disagree. With 461, a point at row 100 is sent as 361.
    simulated->injectTouch(0, at.x(), bottom - at.y(), 1000, 1);
    simulated->injectTouch(2, at.x(), bottom - at.y(), 1060, 1);
    // One spy watches both reports, so the wait ends once two reads have come and the release has
    // been handled.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return read.count() >= 2; }, 10000));
    ASSERT_EQ(eventNames(), QStringList{"touchTap"});
    EXPECT_EQ(plugins.eventsNamed("touchTap").first().fields.value("tapPos").toArray(), (QJsonArray{40, 30}));
}
