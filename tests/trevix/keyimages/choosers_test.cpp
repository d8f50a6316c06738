// The built-in images that follow a built-in action's settings and the device model.
#include "keyimagetestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"

#include "devicemodels/devicedatasheet.h"

using namespace KeyImageTest;

namespace {

class Choosers : public ImageFixture
{
protected:
    QString processed(const QString &model, const QString &controller, const QString &uuid, const QJsonObject &settings,
                      const QString &image = QString())
    {
        chooserKey = makeKey(model, 1);
        chooserKey->setController(controller);
        ActionData action;
        action.UUID = uuid;
        action.Settings = settings;
        action.States = QJsonArray{QJsonObject{{"Image", image}}};
        chooserKey->setActionData(action);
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
        const char *expected;
    };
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
    for (const Row &row : rows)
        EXPECT_EQ(processed(QString::fromLatin1(row.model), QString::fromLatin1(row.controller), row.uuid, row.settings),
                  QString::fromLatin1(row.expected))
            << row.model << " " << row.controller << " " << row.uuid.toStdString();
}

TEST_F(Choosers, OwnImagesStayAndKnobsSwapHotkeyImages)
{
    EXPECT_EQ(processed("", "Keypad", "com.quenby.trevix.system.multimedia", {{"actionIdx", 3}}, "mine.png"),
              QStringLiteral("mine.png"));
    EXPECT_EQ(processed("Orvo-Pirrel", "Knob", "com.quenby.trevix.system.hotkey", {}, "Images/anything"),
              QStringLiteral("Images/Pirrel_btn_custom_trigger_hotkey"));
    EXPECT_EQ(processed("Orvo-Pirrel", "Knob", "com.quenby.trevix.system.hotkey", {}, "custom.png"),
              QStringLiteral("custom.png"));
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
    const int pages = pageKey->getCurrentPags();
    QString name;
    pageKey->getProcessImage(name, action.UUID, -2);
    if (pages >= 1 && pages <= 10)
        EXPECT_EQ(name, QStringLiteral("Images/Pirrel_changePage%1").arg(pages));
    else
        EXPECT_EQ(name, QStringLiteral("Images/changePage"));
}

TEST_F(Choosers, GreyOnlyOutsideTheMainScene)
{
    auto greyKey = makeKey(QString(), 1);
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
    greyKey->setCurrentProfileName(QStringLiteral("page-2"));
    EXPECT_EQ(chosen(), QStringLiteral("Images/btn_media_mute_grey"));
    greyKey->model().image().setGreyKeys({});
    EXPECT_EQ(chosen(), QStringLiteral("Images/btn_media_mute")) << "not a grey key";
}
