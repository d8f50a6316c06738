// Removing a device's background: the nine entries go with their files, in the scene form
// and the settings form, never a file outside where background files belong; the device is
// told to clear after the delay.
#include "keyimagetestsupport.h"

#include "keyimages/devicebackgroundentries.h"
#include "keyimages/keybackgroundhost.h"

#include <QSettings>

using namespace KeyImageTest;

namespace {

class FakeBackgroundView : public QObject, public KeyBackgroundHost
{
public:
    void stopBackgroundVideo() override { ++stops; }
    QList<KXActionCanvasLabel *> backgroundKeys() const override { return keys; }
    void clearWidgetBackgrounds(bool jorsk) override { jorskCleared = jorskCleared || jorsk; ++widgetClears; }
    QString viewSerialNumber() const override { return serial; }
    void deleteInteractiveBackground() override { ++interactiveDeleted; }
    void sendClearBackground(int area, KXDevice *device) override
    {
        clears.append(area);
        clearedDevice = device;
    }
    QObject *backgroundContext() override { return this; }

    QList<KXActionCanvasLabel *> keys;
    QString serial = QStringLiteral("VIEW-SN");
    int stops = 0;
    int widgetClears = 0;
    bool jorskCleared = false;
    int interactiveDeleted = 0;
    QList<int> clears;
    KXDevice *clearedDevice = nullptr;
};

class Background : public ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        KXActionCanvasLabel::setBackgroundClearDelays(0, 0);
        outside = QFileInfo(Utilities::getAppDataLocation()).absolutePath() + "/elsewhere.png";
        ASSERT_TRUE(savePng(outside, filled({4, 4}, Qt::red)));
    }
    void TearDown() override
    {
        bgKey.reset();
        bgDevice.reset();
        KXActionCanvasLabel::setBackgroundClearDelays(200, 100);
        QFile::remove(outside);
        ImageFixture::TearDown();
    }

    void keyOn(const QString &model, const QString &serial)
    {
        bgDevice = std::make_unique<KXDevice>(nullptr, &view);
        bgDevice->setCurrentDeviceUUID(model);
        bgKey = std::make_unique<KXActionCanvasLabel>(bgDevice.get());
        bgKey->setThisSerialNumber(serial);
        bgKey->setBackgroundPreviews(QPixmap(4, 4), QPixmap(4, 4));
        view.keys = {bgKey.get()};
    }

    FakeBackgroundView view;
    std::unique_ptr<KXDevice> bgDevice;
    std::unique_ptr<KXActionCanvasLabel> bgKey;
    QString outside;
};

} // namespace

TEST_F(Background, SceneFormRemovesTheNineMembersAndTheirFiles)
{
    const QString model = QStringLiteral("Grelp");
    keyOn(model, QStringLiteral("SN-G"));
    ASSERT_TRUE(Utilities::saveDeviceConfig(model, sceneName, sceneFolder, QStringLiteral("SN-G"), QString()));
    QJsonObject manifest = SceneTest::readJson(sceneFolder + "/manifest.json");
    for (const QString &key : DeviceBackgroundEntries::entryKeys()) {
        ASSERT_TRUE(savePng(imagesFolder + "/" + key + ".png", filled({4, 4}, Qt::blue)));
        manifest.insert(key, key + ".png");
    }
    manifest.insert("FullPixMap_DEV", "../../elsewhere.png");
    manifest.insert("VEDIO_devpos_x_Full", 12);
    ASSERT_TRUE(SceneTest::writeJson(sceneFolder + "/manifest.json", manifest));
    ASSERT_FALSE(store->loadProfile(sceneName).manifest.isEmpty());

    bgKey->ClearCapImage();
    const QJsonObject after = SceneTest::readJson(sceneFolder + "/manifest.json");
    for (const QString &key : DeviceBackgroundEntries::entryKeys()) {
        EXPECT_FALSE(after.contains(key)) << key.toStdString();
        if (key != QLatin1String("FullPixMap_DEV"))
            EXPECT_FALSE(QFileInfo::exists(imagesFolder + "/" + key + ".png")) << key.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(outside)) << "a name leading out of the Images folder deletes nothing";
    EXPECT_EQ(after.value("VEDIO_devpos_x_Full").toInt(), 12) << "placement values stay";
    EXPECT_EQ(view.stops, 1);
    EXPECT_EQ(view.interactiveDeleted, 1);
    EXPECT_TRUE(view.jorskCleared);
    EXPECT_TRUE(bgKey->topBackgroundPreview().isNull() && bgKey->bottomBackgroundPreview().isNull());
    EXPECT_TRUE(view.clears.isEmpty()) << "the clear command comes after the delay";
    ASSERT_TRUE(processUntil([&] { return !view.clears.isEmpty(); }));
    EXPECT_EQ(view.clears, QList<int>{2});
    EXPECT_EQ(view.clearedDevice, bgDevice.get());
}

TEST_F(Background, SettingsFormDeletesOnlyFilesOfOurDataFolder)
{
    const QString model = QStringLiteral("PirrelPro");
    keyOn(model, QStringLiteral("SN-P"));
    const QString ownFile = Utilities::getAppDataLocation() + "/images/bg/full.png";
    ASSERT_TRUE(savePng(ownFile, filled({4, 4}, Qt::blue)));
    {
        QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
        settings.setValue(model + "VIEW-SN/FullPixMap_DEV", ownFile);
        settings.setValue(model + "VIEW-SN/TopPixMap_UI", outside);
        settings.setValue(model + "VIEW-SN/Full_leftValue_VEDIO_DEV", 3);
    }
    bgKey->ClearLoactionImage();
    EXPECT_FALSE(QFileInfo::exists(ownFile));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "an absolute path outside our data folder is never deleted";
    QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    EXPECT_FALSE(settings.contains(model + "VIEW-SN/FullPixMap_DEV"));
    EXPECT_FALSE(settings.contains(model + "VIEW-SN/TopPixMap_UI"));
    EXPECT_EQ(settings.value(model + "VIEW-SN/Full_leftValue_VEDIO_DEV").toInt(), 3);
    EXPECT_FALSE(view.jorskCleared);
    EXPECT_EQ(view.interactiveDeleted, 0);
    ASSERT_TRUE(processUntil([&] { return !view.clears.isEmpty(); }));
}

TEST_F(Background, WithoutAViewTheCapResetIsSilent)
{
    KXDevice loose;
    loose.setCurrentDeviceUUID(QStringLiteral("Grelp"));
    KXActionCanvasLabel lonely(&loose);
    lonely.ClearCapImage();
    SUCCEED();
}

TEST_F(Background, DeviceGroupName)
{
    keyOn(QStringLiteral("PirrelPro"), QStringLiteral("SN9"));
    EXPECT_EQ(bgKey->getDeviceUUIDAndSerialNumber(), QStringLiteral("PirrelProSN9"));
    bgKey->setThisSerialNumber(QString());
    EXPECT_EQ(bgKey->getDeviceUUIDAndSerialNumber(), QStringLiteral("PirrelPro"));
    bgDevice.reset();
    EXPECT_TRUE(bgKey->getDeviceUUIDAndSerialNumber().isEmpty()) << "an unplugged device";
}
