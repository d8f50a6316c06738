// The scene written to a "Trevix[Fesko]" device: the key records of the scene and its
// first-level folders, the address record and the upload-finished command, byte by byte as
// the simulated device receives them.
#include "canvastestsupport.h"

#include "canvas/settingsuploadbatch.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "scenes/kxprofilemanager.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace {

// Builds one key's entry for a scene's "Actions" object, with a single empty state. It holds no
// "Position", so a test that finds one in an uploaded record knows the upload code added it.
QJsonObject action(const QString &uuid, const QString &name, const QJsonObject &settings = {})
{
    return QJsonObject{{"UUID", uuid},
                       {"Name", name},
                       {"Settings", settings},
                       {"State", 0},
                       {"States", QJsonArray{QJsonObject{}}}};
}

// Sets only the manifest, which is enough for keyRecords() here. The tests that save a scene start
// from createProfile() instead, because they also need its folder name and path.
ProfileData sceneOf(const QJsonObject &actions)
{
    ProfileData scene;
    scene.manifest = QJsonDocument(QJsonObject{{"Actions", actions}});
    return scene;
}

} // namespace

class SettingsUploadTest : public CanvasFixture
{
};

TEST_F(SettingsUploadTest, AFolderSendsItsChildrenOnTheFoldersLayer)
{
    const QString model = "Trevix[Fesko]";
    const QString folderAt = "3,0";
    // QJsonObject keeps its keys sorted, so "0,0" comes before "3,0" whatever order they are
    // written in. The expected record order below rests on this.
    const ProfileData main = sceneOf(QJsonObject{
        {"0,0", action("com.example.first", "First")},
        {folderAt, action(SettingsUploadBatch::kFolderAction, "Folder", {{"ProfileUUID", "CHILD1"}})},
    });
    // Logs each load as name@path, so the last check covers how often the loader ran as well as
    // what it was asked for.
    QStringList asked;
    const auto loader = [&](const QString &name, const QString &path) {
        asked << name + "@" + path;
        if (name != "CHILD1")
            return ProfileData();
        return sceneOf(QJsonObject{{"0,1", action("com.example.a", "A")}, {"1,1", action("com.example.b", "B")}});
    };
    const QList<ImageStruct> records =
        SettingsUploadBatch::keyRecords(nullptr, model, main, "/scenes/MAIN", loader, nullptr);
    // Two keys of the main scene, the folder key being one of them, plus the two keys inside the
    // folder.
    ASSERT_EQ(records.size(), 4);
    const int folderLocation = Utilities::getLocationByCoordinates(model, folderAt);
    // Keys of the main scene are on layer 1, and a folder's children on the folder key's location
    // plus one. Taking the location from the coordinates keeps the device's key numbering out of
    // the test.
    const QList<int> layers = {1, 1, folderLocation + 1, folderLocation + 1};
    const QStringList names = {"First", "Folder", "A", "B"}; // the scene's order, then the folder's
    for (int i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const ImageStruct &record = records[i];
        EXPECT_EQ(record.command, 7);
        EXPECT_FALSE(record.flag);
        EXPECT_EQ(record.sendParameters, ImageStruct::kDefaultSendParameters);
        EXPECT_TRUE(record.targetRect.isNull());
        EXPECT_EQ(record.extraValue2, layers[i]);
        const QJsonObject description = QJsonDocument::fromJson(record.extraData1).object();
        EXPECT_EQ(description.value("Name").toString(), names[i]);
        // keys() returns sorted names, so this compares the exact set: the five members from
        // action() and the added "Position". A further member would fail here too.
        EXPECT_EQ(description.keys(), (QStringList{"Name", "Position", "Settings", "State", "States", "UUID"}));
        // JSON escapes line breaks inside strings, so a raw one could only come from indented
        // output.
        EXPECT_FALSE(record.extraData1.contains('\n')); // compact
    }
    EXPECT_EQ(records[1].extraValue1, folderLocation);
    EXPECT_EQ(QJsonDocument::fromJson(records[1].extraData1).object().value("Position").toString(), folderAt);
    // The list must match in full, so the folder is loaded exactly once. Only the scene's own path
    // goes through the native separators; the part added for the child keeps forward slashes on
    // every platform.
    EXPECT_EQ(asked, QStringList{"CHILD1@" + QDir::toNativeSeparators("/scenes/MAIN") + "/profiles/CHILD1"});
}

TEST_F(SettingsUploadTest, AFolderIdThatIsNotOnePlainNameLoadsNothing)
{
    // The id becomes the last part of the path to load. With "../other", for instance, the path
    // would be /scenes/MAIN/profiles/../other, which lies outside the profiles folder.
    for (const QString id : {"../other", "a/b", "..", "", "a\\b"}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(SettingsUploadBatch::isPlainSceneId(id));
        bool loaded = false;
        const ProfileData main =
            sceneOf(QJsonObject{{"0,0", action(SettingsUploadBatch::kFolderAction, "F", {{"ProfileUUID", id}})}});
        const auto records = SettingsUploadBatch::keyRecords(
            nullptr, "Trevix[Fesko]", main, "/scenes/MAIN",
            [&](const QString &, const QString &) {
                loaded = true;
                return ProfileData();
            },
            nullptr);
        // A refused id drops only the children; the folder key still gets its own record.
        EXPECT_EQ(records.size(), 1); // the folder key itself
        EXPECT_FALSE(loaded);
    }
    EXPECT_TRUE(SettingsUploadBatch::isPlainSceneId("8F0E-CHILD"));
}

TEST_F(SettingsUploadTest, TheDeviceReceivesTheSceneTheAddressAndTheEndOfTheUpload)
{
    const QString model = "Trevix[Fesko]";
    ASSERT_TRUE(show(model));
    const QString serial = view->getCurrentDeviceSerialNumber();
    KXProfileManager *scenes = KXProfileManager::instance();
    // createProfile() supplies the folder name and path that the saves below need. Only "Actions"
    // is replaced in its manifest, so the other members stay as created.
    ProfileData scene = scenes->createProfile(model, serial);
    ASSERT_FALSE(scene.folderName.isEmpty());
    QJsonObject root = scene.manifest.object();
    root.insert("Actions", QJsonObject{{"0,0", action("com.example.first", "First")},
                                       {"1,0", action("com.example.second", "Second")}});
    scene.manifest = QJsonDocument(root);
    ASSERT_TRUE(scenes->saveProfileData(scene));
    // sendSettingsToDevice() takes no arguments, so the scene, the model and the serial number
    // have to be in place beforehand. The serial comes from the open view so that all of them name
    // the same device.
    ASSERT_TRUE(Utilities::saveDeviceConfig(model, scene.folderName, scene.folderPath, serial, QString()));
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    canvas->setCurrentDeviceWidget(view);
    // A fixed address lets the address record be compared byte for byte below.
    canvas->setDeviceAddressProvider([](DeviceController *) { return QJsonObject{{"IP", "192.168.1.20"}}; });

    QSignalSpy progress(canvas.get(), &KXActionCanvasWidget::sigShowUploadProgressDialog);
    // The background the view applied when it opened is still on its way to the device:
    // let it arrive, so that only the upload is counted.
    ASSERT_TRUE(processUntil([this] { return !device()->isBusy(); }));
    simulated->clearRequests();
    canvas->sendSettingsToDevice();
    ASSERT_EQ(progress.count(), 1);
    // Two keys, the address record and the upload-finished command make 4.
    EXPECT_EQ(progress.at(0).at(1).toInt(), 4);
    ASSERT_TRUE(simulated->waitForRequests(4, kWaitMs));
    const QList<KXSimulatedRequest> requests = simulated->requests();
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_GE(requests.size(), 4);
    EXPECT_EQ(requests[0].record.command, 7);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].record.extraData1).object().value("Name").toString(), "First");
    EXPECT_FALSE(requests[0].record.payload.isEmpty());
    EXPECT_TRUE(requests[0].record.payload.startsWith("\xFF\xD8")); // JPEG
    EXPECT_EQ(requests[1].record.command, 7);
    EXPECT_EQ(requests[2].record.command, 10);
    EXPECT_EQ(requests[2].record.extraData1, QByteArray("{\"IP\":\"192.168.1.20\"}"));
    // The whole record is compared with the device's own finished command, and it has to come
    // after the keys and the address.
    EXPECT_EQ(requests[3].record, device()->getUploadFinishedCommand());

    // Another model selected: nothing is sent.
    Utilities::saveCurrentDevice("Tazmer");
    canvas->sendSettingsToDevice();
    // The spy keeps counting from the first upload, so a count still at 1 means the second call
    // announced no upload.
    EXPECT_EQ(progress.count(), 1);
}

// The icon a key of the scene gets on the device is its own state picture, a file in the
// folder of the action's plug-in, not the picture of a key whose image cannot be found.
TEST_F(SettingsUploadTest, EachKeyIsStoredWithThePictureOfItsPlugin)
{
    const QString folder = Utilities::getTrevixPluginsPath() + "/com.example.plate.doVideva";
    const QJsonObject manifest{{"Actions", QJsonArray{QJsonObject{{"UUID", "com.example.plate.key"}, {"Name", "Plate"}}}},
                               {"CodePath", "plugin.js"},
                               {"Name", "Plate"}};
    // The plug-in's folder has to exist before the picture can be saved into it, as QImage::save()
    // creates no directories.
    TestEnvironment::writeFile(folder + "/manifest.json", QJsonDocument(manifest).toJson());
    QImage red(72, 72, QImage::Format_RGB32);
    red.fill(QColor(220, 20, 20));
    ASSERT_TRUE(red.save(folder + "/plate.png"));
    KXPluginManager::instance()->registerManifest(folder, manifest);

    const QString model = "Trevix[Fesko]";
    ASSERT_TRUE(show(model));
    const QString serial = view->getCurrentDeviceSerialNumber();
    KXProfileManager *scenes = KXProfileManager::instance();
    ProfileData scene = scenes->createProfile(model, serial);
    ASSERT_FALSE(scene.folderName.isEmpty());
    QJsonObject plate = action("com.example.plate.key", "Plate");
    // Replaces the empty state from action(). The image name is relative, so it can only be found
    // through the folder registered for the plug-in. The title is off because text drawn over the
    // picture could change the sampled pixels.
    plate.insert("States", QJsonArray{QJsonObject{{"Image", "plate.png"}, {"ShowTitle", false}}});
    QJsonObject root = scene.manifest.object();
    root.insert("Actions", QJsonObject{{"0,0", plate}});
    scene.manifest = QJsonDocument(root);
    ASSERT_TRUE(scenes->saveProfileData(scene));
    ASSERT_TRUE(Utilities::saveDeviceConfig(model, scene.folderName, scene.folderPath, serial, QString()));
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    canvas->setCurrentDeviceWidget(view);

    ASSERT_TRUE(processUntil([this] { return !device()->isBusy(); }));
    simulated->clearRequests();
    canvas->sendSettingsToDevice();
    // Only the first request is examined, so the wait need not cover the whole upload.
    ASSERT_TRUE(simulated->waitForRequests(2, kWaitMs));
    const QList<KXSimulatedRequest> requests = simulated->requests();
    ASSERT_EQ(requests[0].record.command, 7);
    const QImage stored = QImage::fromData(requests[0].record.payload, "JPG");
    ASSERT_FALSE(stored.isNull());
    // Samples the middle and a point a fifth of the way in from the top left; in a 100 by 100
    // picture these are (50,50) and (20,20). The second shows that the red reaches well beyond the
    // centre.
    for (const QPoint &at : {QPoint(stored.width() / 2, stored.height() / 2), QPoint(stored.width() / 5, stored.height() / 5)}) {
        const QColor colour = stored.pixelColor(at);
        // JPEG is lossy and scaling may blend pixels, so the colour is held to limits, not to an
        // exact match: the red of 220 may fall to 181, and the green and blue of 20 may rise to
        // 69.
        EXPECT_GT(colour.red(), 180) << colour.name().toStdString();
        EXPECT_LT(colour.green(), 70) << colour.name().toStdString();
        EXPECT_LT(colour.blue(), 70) << colour.name().toStdString();
    }
}
