/*
 * Checks on real files how a key's images are located, moved, deleted and turned into grey copies.
 * Each test writes small pictures, names them in the key's action or plug-in folder, runs one
 * operation and looks at what is left on disk. Names stored in an action may point outside the
 * scene, so several tests place a file there and require it to survive. The device model matters
 * as well, because the motion effect file is removed on some models only.
 */
#include "keytestsupport.h"

#include "keys/keyimagecomposer.h"

#include <QImageReader>

#include "testenvironment.h"

using namespace KeyTest;

namespace {

// Fixture with a key whose action sits at "1,1". The same text names the older per-key image
// folder, "/1,1/CustomImages", so location and coordinates have to agree.
class KeyImages : public KeyFixture
{
protected:
    void SetUp() override
    {
        KeyFixture::SetUp();
        key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QString());
        key->setLocation(5); // column 1, row 1
        static_cast<DeviceViewSceneKey &>(*key).resetActionData();
        ActionData action = pluginAction();
        action.coordinates = QStringLiteral("1,1");
        key->setThisActionData(action);
    }

    QString imagesFolder() const { return sceneFolder + QStringLiteral("/Images/"); }

    // Creates the folder first, because QImage::save does not. The picture is red so that a grey
    // copy cannot be mistaken for a plain one. The format comes from the argument, not from the
    // file's suffix.
    static QString writeImage(const QString &path, const char *format = "PNG")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, format)) << path.toStdString();
        return path;
    }
};

} // namespace

TEST_F(KeyImages, LegacyStateImageMovesToANewNameEachTime)
{
    const QString legacy = sceneFolder + QStringLiteral("/1,1/CustomImages/state0.png");
    writeImage(legacy);
    // The lookup has a side effect: it moves the old file into the images folder under a new name
    // and returns that path.
    const QString first = key->getCustomImagesAbsolutePath(QStringLiteral("state0.png"));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(legacy));
    // Asking again moves the picture once more, so a path kept from an earlier call may no longer
    // exist.
    const QString second = key->getCustomImagesAbsolutePath(QStringLiteral("state0.png"));
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(second).absolutePath(), QFileInfo(first).absolutePath());
    const QString stateImage = key->getStates().at(0).toObject().value(QStringLiteral("Image")).toString();
    EXPECT_EQ(stateImage, QFileInfo(second).fileName());
    // The stored scene has to follow the move; with the old name it would point to a file that is
    // gone.
    EXPECT_EQ(storedAction(QStringLiteral("1,1")).value(QStringLiteral("States")).toArray().at(0).toObject()
                  .value(QStringLiteral("Image")).toString(), stateImage);
    // The match is case-sensitive: "State0.png" is no legacy name, so its plain path comes back
    // although no such file exists.
    EXPECT_EQ(key->getCustomImagesAbsolutePath(QStringLiteral("State0.png")), QDir::toNativeSeparators(imagesFolder() + QStringLiteral("State0.png")));

    // Without a scene folder the result is empty, not a path relative to the working directory.
    key->setCurrentProfilePath(QString());
    EXPECT_TRUE(key->getCustomImagesAbsolutePath(QStringLiteral("x.png")).isEmpty());
}

TEST_F(KeyImages, RemovingImagesDeletesOnlyFilesInsideTheImagesFolder)
{
    const QString own = writeImage(imagesFolder() + QStringLiteral("own.png"));
    const QString itemImage = writeImage(imagesFolder() + QStringLiteral("item1.png"));
    const QString itemOther = writeImage(imagesFolder() + QStringLiteral("item0.png"));
    // The same file is named in two ways below: "../../victim.png" climbs from Images to the scene
    // and then to its parent, and the third state holds the full path.
    const QString outside = writeImage(sceneFolder + QStringLiteral("/../victim.png"));
    const QString oldFile = writeImage(sceneFolder + QStringLiteral("/1,1/CustomImages/old.png"));

    ActionData action = key->getActionData();
    // State 1 selects the images of the inner items. The key's own images go for states other than
    // the current one too: own.png belongs to state 0.
    action.State = 1;
    action.States = QJsonArray{QJsonObject{{"Image", "own.png"}}, QJsonObject{{"Image", "../../victim.png"}},
                               QJsonObject{{"Image", outside}}};
    // Index 1 picks item1.png in the first item. The second item has no state 1, so nothing is
    // picked there and item0.png stays.
    action.Actions = QJsonArray{
        QJsonObject{{"States", QJsonArray{QJsonObject{{"Image", "item0.png"}}, QJsonObject{{"Image", "item1.png"}}}}},
        QJsonObject{{"States", QJsonArray{QJsonObject{{"Image", "item0.png"}}}}}};
    key->setThisActionData(action);
    key->removeCustomImages();

    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_FALSE(QFileInfo::exists(itemImage));
    EXPECT_TRUE(QFileInfo::exists(itemOther)); // items use the key's state index 1
    EXPECT_TRUE(QFileInfo::exists(outside));
    // No state names this file; it goes because it lies in the key's older image folder.
    EXPECT_FALSE(QFileInfo::exists(oldFile));
}

TEST_F(KeyImages, MotionEffectFileGoesOnlyOnGrelpModels)
{
    // PNG data under a .gif name: only the file's presence matters here.
    const QString effect = writeImage(imagesFolder() + QStringLiteral("effect.gif"), "PNG");
    ActionData action = key->getActionData();
    action.Settings = QJsonObject{{"motionEffects", "effect.gif"}};
    key->setThisActionData(action);
    key->removeCustomImages();
    EXPECT_TRUE(QFileInfo::exists(effect));
    key->setFallbackDeviceIdentity(QStringLiteral("Grelp"), QString());
    key->removeCustomImages();
    EXPECT_FALSE(QFileInfo::exists(effect));

    // Now on the model that does delete effects, so the file survives only because its path leaves
    // the images folder.
    const QString escaped = writeImage(sceneFolder + QStringLiteral("/../effect2.gif"), "PNG");
    action.Settings = QJsonObject{{"motionEffects", "../../effect2.gif"}};
    key->setThisActionData(action);
    key->removeCustomImages();
    EXPECT_TRUE(QFileInfo::exists(escaped));
}

TEST_F(KeyImages, GreyCopiesKeepAFormatThatMatchesTheirName)
{
    const QString plugin = SceneTest::profilesRoot() + QStringLiteral("/../plugin");
    writeImage(plugin + QStringLiteral("/icon.png"));
    // A one-pixel GIF (Qt reads GIF but does not write it).
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00!\xf9\x04\x00\x00\x00"
                       "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // The length is given explicitly because the data contains zero bytes; the -1 leaves out the
    // literal's closing zero.
    TestEnvironment::writeFile(plugin + QStringLiteral("/anim.gif"), QByteArray(gif, sizeof(gif) - 1));
    writeImage(plugin + QStringLiteral("/two.dots.png"));
    key->setPluginFilePath(plugin);
    KeyImageComposer::writeGreyCopy(plugin, QStringLiteral("icon.png"));
    KeyImageComposer::writeGreyCopy(plugin, QStringLiteral("anim.gif"));
    KeyImageComposer::writeGreyCopy(plugin, QStringLiteral("two.dots.png"));
    KeyImageComposer::writeGreyCopy(plugin, QStringLiteral("../escape.png"));

    struct Case
    {
        const char *name;
        const char *format;
    };
    // A GIF source gives a .png copy, since Qt cannot write GIF. A name with more than one dot
    // keeps its whole text before the suffix, so "two.dots.png" becomes "two.dots.png_grey.png".
    for (const Case &c : {Case{"icon_grey.png", "png"}, Case{"anim_grey.png", "png"}, Case{"two.dots.png_grey.png", "png"}}) {
        QImageReader reader(plugin + QLatin1Char('/') + QLatin1String(c.name));
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_TRUE(reader.read().isGrayscale()) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(plugin + QStringLiteral("/anim_grey.gif")));
    EXPECT_FALSE(QFileInfo::exists(SceneTest::profilesRoot() + QStringLiteral("/../escape_grey.png")));
}
