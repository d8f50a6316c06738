// The built-in images that follow a built-in action's settings and the device model.
#include "keyimagetestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"

#include "devicemodels/devicedatasheet.h"
#include "keyimages/keyimagefiles.h"

using namespace KeyImageTest;

namespace {

// Puts one question to a key: which picture name does it choose for this device model, controller,
// action and settings? The tests compare names, and the later ones also load the pictures behind
// them from the plug-in folders in the source tree.
class Choosers : public ImageFixture
{
protected:
    QString processed(const QString &model, const QString &controller, const QString &uuid, const QJsonObject &settings,
                      const QString &image = QString())
    {
        // A new key for each call, so that no controller, action or grey state carries over from
        // the row before.
        chooserKey = makeKey(model, 1);
        chooserKey->setController(controller);
        ActionData action;
        action.UUID = uuid;
        action.Settings = settings;
        // The state's image decides whether the chooser may act at all. It is empty by default,
        // which leaves the choice to the chooser; a name of the user's own has to come back
        // unchanged.
        action.States = QJsonArray{QJsonObject{{"Image", image}}};
        chooserKey->setActionData(action);
        // getProcessImage writes its choice into the name it is given, so it gets a local copy and
        // the caller's image stays as it was.
        QString name = image;
        return chooserKey->getProcessImage(name, uuid, -2);
    }

    std::unique_ptr<KXActionCanvasLabel> chooserKey;
};

} // namespace

TEST_F(Choosers, TableOfNames)
{
    const QString media = QStringLiteral("com.quenby.trevix.system.multimedia");
    const QString brightness = QStringLiteral("com.quenby.trevix.device.brightness");
    const QString rotate = QStringLiteral("com.quenby.trevix.profile.rotate");
    const QString volume = QStringLiteral("com.quenby.trevix.system.volume");
    struct Row
    {
        const char *model;
        const char *controller;
        QString uuid;
        QJsonObject settings;
        // The exact name, including an ending where the chooser gives one. An empty string means
        // that no built-in picture was chosen.
        const char *expected;
    };
    // Neighbouring rows often differ in one column, which shows what that column decides.
    // actionIdx 3 on a keypad gives the stop picture with _Pirrelpro on Grelp and without it on
    // Orvo-Tebbin. An empty model stands for a key with no model set.
    const QList<Row> rows = {
        {"Grelp", "Keypad", media, {{"actionIdx", 3}}, "Images/btn_media_stop_Pirrelpro"},
        {"Orvo-Tebbin", "Keypad", media, {{"actionIdx", 3}}, "Images/btn_media_stop"},
        {"Orvo-Tebbin", "Keypad", media, {{"actionIdx", 19}}, ""},
        {"Orvo-Tebbin", "Knob", media, {{"actionIdx", 22}}, "Images/btn_media_next_track"},
        {"QARNPirrel", "Knob", media, {{"actionIdx", 22}}, "Images/Pirrel_btn_media_play_pause"},
        {"MarrowenClovanG", "Knob", media, {{"actionIdx", 0}}, "Images/btn_media_volume"},
        {"Orvo-Pirrel", "Knob", media, {{"actionIdx", 0}}, "Images/Pirrel_btn_media_volume.png"},
        {"Orvo-Pirrel", "Keypad", media, {{"actionIdx", 18}}, "Images/Pirrel_btn_media_volume"},
        {"", "Knob", brightness, {{"actionIdx", 0}}, "Images/Tebbin_btn_keybrightness_increase"},
        {"", "Knob", brightness, {{"actionIdx", 2}}, ""},
        {"Grelp", "Keypad", rotate, {{"ProfileUUID", "PreviousScene"}}, "Images/prevProfile_Pirrelpro"},
        {"PirrelV25", "Knob", rotate, {{"ProfileUUID", "PreviousScene"}}, "Images/btn_switchProfile_knob"},
        {"", "Keypad", rotate, {}, "Images/nextProfile"},
        {"", "Keypad", rotate, {{"ProfileUUID", "scene-id"}}, "Images/btn_switchProfile"},
        {"Orvo-Pirrel", "Keypad", volume, {}, "Images/Pirrel_btn_media_volume"},
        {"", "Keypad", volume, {}, "Images/btn_media_volume"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed model, controller and
    // UUID tell which row failed.
    for (const Row &row : rows)
        EXPECT_EQ(processed(QString::fromLatin1(row.model), QString::fromLatin1(row.controller), row.uuid, row.settings),
                  QString::fromLatin1(row.expected))
            << row.model << " " << row.controller << " " << row.uuid.toStdString();
}

TEST_F(Choosers, OwnImagesStayAndKnobsSwapHotkeyImages)
{
    // With an empty image these settings choose a stop picture, as in the table; the name mine.png
    // prevents that.
    EXPECT_EQ(processed("", "Keypad", "com.quenby.trevix.system.multimedia", {{"actionIdx", 3}}, "mine.png"),
              QStringLiteral("mine.png"));
    // The prefix Images/ marks a built-in picture, so a knob may swap it. The next check is the
    // same but for custom.png, which lacks the prefix and stays.
    EXPECT_EQ(processed("Orvo-Pirrel", "Knob", "com.quenby.trevix.system.hotkey", {}, "Images/anything"),
              QStringLiteral("Images/Pirrel_btn_custom_trigger_hotkey"));
    EXPECT_EQ(processed("Orvo-Pirrel", "Knob", "com.quenby.trevix.system.hotkey", {}, "custom.png"),
              QStringLiteral("custom.png"));
    // Takes one Jorsk model from the datasheet, or an empty string if it lists none; the check
    // below is then skipped.
    const QString jorsk = DeviceDatasheet::getCustomUUIDsForType(OriginJorsk).isEmpty()
                              ? QString()
                              : *DeviceDatasheet::getCustomUUIDsForType(OriginJorsk).cbegin();
    if (!jorsk.isEmpty()) {
        EXPECT_EQ(processed(jorsk, "Knob", "com.quenby.trevix.quickcontrol.microphone", {}, "Images/mic"),
                  QStringLiteral("Images/mic"))
            << "Jorsk knobs keep their microphone image";
    }
}

TEST_F(Choosers, PageChangeFollowsThePageCount)
{
    auto pageKey = makeKey(QStringLiteral("PirrelV25"), 1);
    ActionData action;
    action.UUID = QStringLiteral("com.quenby.trevix.page.change");
    action.States = QJsonArray{QJsonObject{{"Image", ""}}};
    pageKey->setActionData(action);
    // The number of pages is asked of the key, not fixed by the test, so the expected name is
    // worked out from it: 3 gives Images/Pirrel_changePage3, while 0 or 11 gives the plain
    // Images/changePage.
    const int pages = pageKey->getCurrentPags();
    QString name;
    pageKey->getProcessImage(name, action.UUID, -2);
    if (pages >= 1 && pages <= 10)
        EXPECT_EQ(name, QStringLiteral("Images/Pirrel_changePage%1").arg(pages));
    else
        EXPECT_EQ(name, QStringLiteral("Images/changePage"));
}

// Three things must meet for a grey picture: the state's isGrey flag, the key's coordinates in the
// list of grey keys, and a current scene other than the main one. The test sets the first two,
// then changes one condition at a time.
TEST_F(Choosers, GreyOnlyOutsideTheMainScene)
{
    auto greyKey = makeKey(QString(), 1);
    // The same coordinates stand in the key, in the action and in the grey list; with different
    // ones the key would not count as grey.
    static_cast<DeviceViewSceneKey &>(*greyKey).setProfileStorageCoordinates(QStringLiteral("0,0"));
    ActionData action;
    action.UUID = QStringLiteral("com.quenby.trevix.system.multimedia");
    action.coordinates = QStringLiteral("0,0");
    action.Settings = QJsonObject{{"actionIdx", 4}};
    action.States = QJsonArray{QJsonObject{{"Image", ""}, {"isGrey", true}}};
    greyKey->setActionData(action);
    greyKey->model().image().setGreyKeys({QStringLiteral("0,0")});
    // The image the key's composition chooses for its action.
    const auto chosen = [&] {
        QString name;
        return greyKey->getProcessImage(name, action.UUID, -2);
    };
    EXPECT_EQ(chosen(), QStringLiteral("Images/btn_media_mute")) << "a main scene key";
    // Nothing but the current scene's name changes between the two checks, so the _grey ending
    // comes from leaving the main scene.
    greyKey->setCurrentProfileName(QStringLiteral("page-2"));
    EXPECT_EQ(chosen(), QStringLiteral("Images/btn_media_mute_grey"));
    // isGrey is still true in the state, which shows that the flag alone does not make the picture
    // grey.
    greyKey->model().image().setGreyKeys({});
    EXPECT_EQ(chosen(), QStringLiteral("Images/btn_media_mute")) << "not a grey key";
}

namespace {

// The folder of a built-in plug-in as the program ships it.
QString builtInPlugin(const QString &name)
{
    // Points into the source tree, not at an installed copy: system.multimedia gives a folder
    // named com.quenby.trevix.system.multimedia.doVideva.
    return TestEnvironment::sourceDir() + QStringLiteral("/trevix/resources/plugins/com.quenby.trevix.%1.doVideva").arg(name);
}

// Any model of the family will do. A QSet has no fixed order, so which one is returned may differ
// between runs; a family without models gives an empty string.
QString modelOf(DeviceOriginType family)
{
    const QSet<QString> models = DeviceDatasheet::getCustomUUIDsForType(family);
    return models.isEmpty() ? QString() : *models.cbegin();
}

} // namespace

// Every name a chooser (or a knob override) gives, on every class of device and controller,
// plain and grey, is a picture the action's built-in plug-in ships.
TEST_F(Choosers, EveryChosenNameIsAShippedPicture)
{
    struct Action
    {
        QString uuid;
        // Kept apart from the UUID because the two do not always match: the volume action uses the
        // pictures of system.multimedia.
        const char *plugin;
        QList<QJsonObject> settings;
    };
    QList<QJsonObject> mediaIndexes, brightnessIndexes;
    // Runs through 0 to 22 without gaps. Indexes that have no picture on a keypad or a knob leave
    // the name empty and are passed over further down.
    for (int index = 0; index <= 22; ++index)
        mediaIndexes << QJsonObject{{"actionIdx", index}};
    brightnessIndexes << QJsonObject{{"actionIdx", 0}} << QJsonObject{{"actionIdx", 1}};
    const QList<Action> actions = {
        {"com.quenby.trevix.system.multimedia", "system.multimedia", mediaIndexes},
        {"com.quenby.trevix.device.brightness", "device.brightness", brightnessIndexes},
        {"com.quenby.trevix.system.volume", "system.multimedia", {QJsonObject()}},
        {"com.quenby.trevix.profile.rotate", "profile.rotate",
         {QJsonObject{{"ProfileUUID", "PreviousScene"}}, QJsonObject(), QJsonObject{{"ProfileUUID", "scene-id"}}}},
        {"com.quenby.trevix.system.hotkey", "system.hotkey", {QJsonObject()}},
    };
    // A family without models adds another empty string here. That merely repeats work, since the
    // names found are gathered in a set.
    const QStringList models = {"", "Orvo-Pirrel", "MarrowenClovanG", "PirrelV25", "Grelp", modelOf(OriginPirrelPro),
                                modelOf(OriginJorsk), modelOf(OriginVarnok), modelOf(OriginTebbin)};
    QSet<QString> checked;
    for (const QString &model : models) {
        for (const char *controller : {"Keypad", "Knob"}) {
            for (const bool grey : {false, true}) {
                // One key serves all actions of this combination. Each round sets a complete
                // ActionData, so nothing of the previous action is left in it.
                auto key = makeKey(model, 1);
                key->setController(QString::fromLatin1(controller));
                static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QStringLiteral("0,0"));
                // The list and the scene name belong together: on its own, either would leave the
                // key plain and the grey pictures untested.
                if (grey) {
                    key->model().image().setGreyKeys({QStringLiteral("0,0")});
                    key->setCurrentProfileName(QStringLiteral("page-2"));
                }
                for (const Action &action : actions) {
                    for (const QJsonObject &settings : action.settings) {
                        ActionData data;
                        data.UUID = action.uuid;
                        data.coordinates = QStringLiteral("0,0");
                        data.Settings = settings;
                        // The hotkey's knob image replaces only a built-in picture's name.
                        const QString own = action.plugin == QLatin1String("system.hotkey") ? "Images/hotkey" : "";
                        data.States = QJsonArray{QJsonObject{{"Image", own}, {"isGrey", grey}}};
                        key->setActionData(data);
                        QString name = own;
                        key->getProcessImage(name, action.uuid, -2);
                        // An unchanged name means the chooser gave nothing, so there is no picture
                        // to look for.
                        if (name.isEmpty() || name == own)
                            continue;
                        checked << name;
                        const QString folder = builtInPlugin(QString::fromLatin1(action.plugin));
                        // A null image means that no picture could be loaded under that name from
                        // the plug-in's folder.
                        EXPECT_FALSE(KeyImageFiles::load(KeyImageFiles::insideFolder(folder, name)).isNull())
                            << name.toStdString() << " (" << model.toStdString() << ", " << controller << ")";
                    }
                }
            }
        }
    }
    // Guards against an empty success: if the choosers gave nothing, every round would be skipped
    // above and the test would pass without loading one picture.
    EXPECT_GE(checked.size(), 60) << "the choosers were reached";

    // The page change: its picture by the page's number, on each class of device.
    for (const QString &pattern : {QStringLiteral("Images/Pirrel_changePage%1"), QStringLiteral("Images/Pirrelpro_changePage%1"),
                                   QStringLiteral("Images/page_%1")})
        for (int page = 1; page <= 10; ++page)
            for (const QString &name : {pattern.arg(page), pattern.arg(page) + QStringLiteral("_grey")}) {
                // The page_ pictures are looked for in their plain form alone. That leaves 20
                // names for each of the first two patterns and 10 for this one, 50 in all.
                if (name.startsWith(QLatin1String("Images/page_")) && name.endsWith(QLatin1String("_grey")))
                    continue;
                EXPECT_FALSE(KeyImageFiles::load(KeyImageFiles::insideFolder(builtInPlugin("page"), name)).isNull())
                    << name.toStdString();
            }
    for (const char *name : {"Images/changePage", "Images/changePage_grey"})
        EXPECT_FALSE(KeyImageFiles::load(KeyImageFiles::insideFolder(builtInPlugin("page"), QString::fromLatin1(name))).isNull())
            << name;
    // The microphone knob's pictures, live and muted.
    for (const char *name : {"Images/Pirrel_micUnmuteDefaultAction", "Images/Pirrel_micUnmuteDefaultAction_off",
                             "Images/PirrelPro_micUnmuteDefaultAction", "Images/PirrelPro_micUnmuteDefaultAction_off"})
        EXPECT_FALSE(KeyImageFiles::load(KeyImageFiles::insideFolder(builtInPlugin("quickcontrol"), QString::fromLatin1(name))).isNull())
            << name;
}

// A pasted multimedia "stop" key whose state has no image shows the stop picture of the
// built-in plug-in, not the generic action image.
TEST_F(Choosers, AStopKeyWithoutAnImageShowsTheStopPicture)
{
    const QString uuid = QStringLiteral("com.quenby.trevix.system.multimedia");
    const QString folder = builtInPlugin("system.multimedia");
    // Lets the key find the plug-in's folder by the action's UUID; the same folder is set on the
    // key itself below.
    lookup.paths.insert(uuid, folder);
    const auto composed = [&](const QString &image) {
        auto key = makeKey(QString(), 1);
        ActionData data;
        data.UUID = uuid;
        data.Settings = QJsonObject{{"actionIdx", 3}};
        // Without the title, the composed images differ by their picture alone and can be compared
        // as a whole.
        data.States = QJsonArray{QJsonObject{{"Image", image}, {"ShowTitle", false}}};
        key->setActionData(data);
        key->setPluginFilePath(folder);
        return key->getThisImage(true);
    };
    const QImage chosen = composed(QString());
    ASSERT_FALSE(chosen.isNull());
    // The empty image, with actionIdx 3, must give the same result as naming the stop picture
    // outright.
    EXPECT_EQ(chosen, composed(QStringLiteral("Images/btn_media_stop")));
    // The comparison above would also hold if both keys had fallen back to the generic image. A
    // name with no file behind it produces that fallback, and the result has to differ from it.
    EXPECT_NE(chosen, composed(QStringLiteral("Images/no_such_picture"))) << "not the generic image";
}
