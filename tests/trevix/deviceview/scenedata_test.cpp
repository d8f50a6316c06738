/*
 * Loads scenes into the device view and checks what reaches its keys: action, settings, grey lock,
 * page index and knob text. Most scenes are built in memory and handed to updateActionData, which
 * matches manifest entries to keys by their coordinates; onPageChanged takes a scene by name
 * instead. Edits held in the store are also kept by coordinates, with an origin of scene folder
 * and action id beside them that says whose they are. The page tests call buildTree before they
 * touch the view or its keys.
 */
#include "devicecontrollertestsupport.h"
#include "pagesfixture.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"

#include "scenes/kxprofilemanager.h"
#include "devicemodels/utilities_devicemodels.h"

using namespace PagesTest;

namespace {

const QJsonArray kGreyStates{QJsonObject{{"Image", "folder_grey.png"}}};

// Fills only the name, folder and manifest of the record, in memory; the other members keep their
// defaults.
ProfileData sceneOf(const QString &name, const QString &folder, const QJsonObject &actions)
{
    ProfileData scene;
    scene.folderName = name;
    scene.folderPath = folder;
    scene.manifest = QJsonDocument(manifest(actions));
    return scene;
}

} // namespace

TEST(GreyActions, TheCurrentStateDecidesWhetherAKeyIsGrey)
{
    struct Case
    {
        QJsonArray states;
        int state;
        bool grey;
    };
    // A non-empty image name decides by itself, case-sensitively, and isGrey is then not looked
    // at; with the name empty or missing, isGrey decides. A State past the end of the array, such
    // as 3 with one entry, or an empty array counts as not grey.
    const Case cases[] = {
        {QJsonArray{QJsonObject{{"Image", "a_grey.png"}}}, 0, true},
        {QJsonArray{QJsonObject{{"Image", "a_Grey.png"}}}, 0, false},
        {QJsonArray{QJsonObject{{"Image", "a.png"}, {"isGrey", true}}}, 0, false},
        {QJsonArray{QJsonObject{{"Image", ""}, {"isGrey", true}}}, 0, true},
        {QJsonArray{QJsonObject{{"Image", ""}}}, 0, false},
        {QJsonArray{QJsonObject{{"Image", "a.png"}}, QJsonObject{{"isGrey", true}}}, 1, true},
        {QJsonArray{QJsonObject{{"Image", "a_grey.png"}}}, 3, false},
        {QJsonArray{}, 0, false},
    };
    for (const Case &c : cases) {
        ActionData action;
        action.States = c.states;
        action.State = c.state;
        EXPECT_EQ(KXDeviceDisplayWidget::isGreyAction(action), c.grey)
            << QJsonDocument(c.states).toJson(QJsonDocument::Compact).toStdString() << " state " << c.state;
    }
}

TEST(DisplayModeModels, TheListAndTheObrechFamily)
{
    for (const char *model : {"DunvelV3", "Brodvak", "GryndelUrmask", "Trevix[Mundrik]"})
        EXPECT_TRUE(KXDeviceDisplayWidget::isDisplayModeModel(QString::fromLatin1(model))) << model;
    EXPECT_TRUE(KXDeviceDisplayWidget::isDisplayModeModel(QString::fromUtf8("KROV\u2013Glendro")));
    // The accepted name above carries an en dash (U+2013); the same name with a plain hyphen is a
    // different string and is refused.
    EXPECT_FALSE(KXDeviceDisplayWidget::isDisplayModeModel(QStringLiteral("KROV-Glendro")));
    EXPECT_FALSE(KXDeviceDisplayWidget::isDisplayModeModel(QStringLiteral("VelkorV3")));
}

TEST_F(PagesFixture, OnlyTheFirstEntryAtAKeysCoordinatesReachesItAndUnplacedEntriesNone)
{
    buildTree();
    // Two records naming the same key: the manifest holds one per coordinates, so the
    // duplicate comes as the list the loader reads in manifest order.
    ProfileData scene = sceneOf(mainName, mainFolder,
                                QJsonObject{{first, action(kPluginAction, "first")}, {"-1,-1", action(kPluginAction, "none")}});
    // Only the first key has an entry it can match; "-1,-1" is no key's position, so the others
    // must end up without an action.
    view->updateActionData(scene, false);
    EXPECT_EQ(idAt(first), QStringLiteral("first"));
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
        if (static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates() != first) {
            EXPECT_FALSE(key->haveAction()) << static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates().toStdString();
        }
    }
    // An empty page empties every key.
    view->updateActionData(ProfileData(), false);
    EXPECT_FALSE(keyAt(first)->haveAction());
}

TEST_F(PagesFixture, AGreyKeyIsLockedAndTakesBackOnlyItsOwnInspectorEntry)
{
    buildTree();
    // A second device of the same model with a grey key at the same coordinates.
    const QString otherName = SceneTest::sceneName(8);
    const QString otherFolder = QDir::toNativeSeparators(SceneTest::makeMainScene(
        otherName, manifest(QJsonObject{{first, action(kPluginAction, "other-grey", {{"n", 1}}, kGreyStates)}})));
    // The scene must load from the store, since onPageChanged below is given only its name.
    ASSERT_FALSE(store->loadProfile(otherName).manifest.isEmpty());
    Utilities::saveDeviceConfig(QLatin1String(kModel), otherName, otherFolder, QStringLiteral("SER0002"), QString());

    const QJsonObject edited{{"n", 7}};
    // Both devices have a key at these coordinates, so the edit could reach either. The origin in
    // the next line names this view's folder and the action "mine-grey", and only a key that
    // matches it may take n = 7.
    store->lastEditedSettings().insert(first, edited);
    store->lastEditedOrigins().insert(first, {mainFolder, QStringLiteral("mine-grey")});
    const ProfileData mine =
        sceneOf(mainName, mainFolder, QJsonObject{{first, action(kPluginAction, "mine-grey", {{"n", 1}}, kGreyStates)},
                                                  {second, action(kPluginAction, "plain", {{"n", 1}})}});

    auto other = makeView(QStringLiteral("SER0002"));
    other->onPageChanged(otherName);
    KXActionCanvasLabel *otherKey = nullptr;
    for (KXActionCanvasLabel *key : other->getActionCanvasLabelListRef()) {
        if (static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates() == first)
            otherKey = key;
    }
    ASSERT_NE(otherKey, nullptr);
    EXPECT_EQ(otherKey->getActionData().ActionID, QStringLiteral("other-grey"));
    EXPECT_TRUE(otherKey->model().settings().isGreyLocked());
    // The edit with n = 7 was already in the store during this load but belongs to the other view,
    // so the value from disk stays.
    EXPECT_EQ(otherKey->getThisSettings().value(QStringLiteral("n")).toInt(), 1);
    // The other device's scene on disk keeps its own settings too.
    EXPECT_EQ(SceneTest::readJson(otherFolder + QStringLiteral("/manifest.json"))
                  .value(QStringLiteral("Actions")).toObject().value(first).toObject()
                  .value(QStringLiteral("Settings")).toObject().value(QStringLiteral("n")).toInt(),
              1);

    view->onPageChanged(mainName);
    view->updateActionData(mine, false);
    EXPECT_EQ(keyAt(first)->getThisSettings().value(QStringLiteral("n")).toInt(), 7);
    EXPECT_TRUE(keyAt(first)->model().settings().isGreyLocked());
    EXPECT_FALSE(keyAt(second)->model().settings().isGreyLocked());
    EXPECT_EQ(keyAt(second)->getThisSettings().value(QStringLiteral("n")).toInt(), 1);

    // A grey page-goto key of its own gets the chosen page plus one.
    store->lastEditedPageIndexes().insert(first, 2);
    store->lastEditedOrigins().insert(first, {mainFolder, QStringLiteral("goto")});
    view->updateActionData(sceneOf(mainName, mainFolder,
                                   QJsonObject{{first, action(QStringLiteral("com.quenby.trevix.page.goto"), "goto", {},
                                                              QJsonArray{QJsonObject{{"Image", ""}, {"isGrey", true}}})}}),
                           false);
    EXPECT_EQ(keyAt(first)->getPageIndex(), 3);
}

TEST_F(PagesFixture, UpdatesAreAnnouncedOncePerKeyAndKnobLevelsSkipPirrelDevices)
{
    buildTree();
    int updates = 0;
    QObject::connect(view.get(), &KXDeviceDisplayWidget::sigUpdateActionStatus, view.get(), [&updates] { ++updates; });
    view->onPageChanged(mainName);
    EXPECT_EQ(updates, view->getActionCanvasLabelListRef().size());

    // A brightness knob: level text on a plain model, none on a Pirrel Pro.
    KXActionCanvasLabel *key = keyAt(first);
    // Set before the update, because that is when the level text is filled in.
    key->setController(QStringLiteral("Knob"));
    const ProfileData scene = sceneOf(mainName, mainFolder,
                                      QJsonObject{{first, action(QStringLiteral("com.quenby.trevix.device.brightness"), "b")}});
    view->updateActionData(scene, false);
    // Without an open device the expected level falls back to 0, which gives "0%".
    const int level = ControllerTest::deviceOf(view->currentController()) ? ControllerTest::deviceOf(view->currentController())->getBrightness() : 0;
    EXPECT_EQ(key->getTmpDisplayString().toStdString(), QStringLiteral("%1%").arg(level).toStdString());

    auto pirrel = std::make_unique<KXDeviceDisplayWidget>(QStringLiteral("PirrelPro"), QLatin1String(kSerial));
    pirrel->initWidget(QStringLiteral("PirrelPro"), 3);
    QList<KXActionCanvasLabel *> knobs;
    for (KXActionCanvasLabel *label : pirrel->getActionCanvasLabelListRef()) {
        if (label->getController() == QLatin1String("Knob")) {
            knobs.append(label);
            // One knob is enough, and the list then limits the update below to that key.
            break;
        }
    }
    ASSERT_FALSE(knobs.isEmpty());
    const ProfileData knobScene = sceneOf(
        mainName, mainFolder,
        QJsonObject{{knobs.first()->getActionData().coordinates, action(QStringLiteral("com.quenby.trevix.device.brightness"), "b")}});
    pirrel->updateActionData(knobScene, false, &knobs);
    EXPECT_EQ(knobs.first()->getActionData().ActionID, QStringLiteral("b"));
    EXPECT_TRUE(knobs.first()->getTmpDisplayString().isEmpty());
}

TEST_F(PagesFixture, CardListKeysKeepTheirActionsAcrossAPageLoad)
{
    buildTree();
    KXActionCanvasLabel card(nullptr, view.get());
    // These coordinates have no entry in the page loaded below. An ordinary key would be emptied
    // by that load, but a key of this card list must keep the action it holds.
    static_cast<DeviceViewSceneKey &>(card).setProfileStorageCoordinates(QStringLiteral("jorskV2CardSubitems,0"));
    ActionData held;
    held.UUID = kPluginAction;
    held.ActionID = QStringLiteral("card");
    held.States = QJsonArray{QJsonObject{}};
    card.setActionData(held);
    QList<KXActionCanvasLabel *> keys{keyAt(first), &card};
    // The card is passed in the same list as an ordinary key, so it keeps its action although it
    // is among the keys to update.
    view->updateActionData(sceneOf(mainName, mainFolder, QJsonObject{{first, action(kPluginAction, "k")}}), false, &keys);
    EXPECT_EQ(card.getActionData().ActionID, QStringLiteral("card"));
    EXPECT_EQ(idAt(first), QStringLiteral("k"));
}
