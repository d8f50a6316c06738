// Titles, images, full-screen pictures and marks that a plug-in puts on its keys, sent over
// a real socket and checked on the simulated device.
#include "plugincommandstestsupport.h"
#include "scenetestsupport.h"
#include "keys/keydeviceoutput.h"

#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"
#include "keys/keyactionsettings.h"

#include <QAbstractButton>
#include <QTimer>

TEST_F(PluginCommandCanvasTest, SetTitleWritesTheKeyOnceAndTheSameTitleAgainNothing)
{
    DrawnKey drawn;
    ASSERT_TRUE(drawnKey(drawn));

    drawn.client->send(command("setTitle", drawn.context, {{"title", "Live"}, {"state", 1}}));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(drawn.device, drawn.key) > drawn.before; }));
    EXPECT_EQ(drawn.key->getTmpDisplayString(), "Live");
    EXPECT_EQ(drawn.key->getState(-2), 1);
    ASSERT_TRUE(settle(drawn.device, drawn.barrier));
    const int afterTitle = imagesFor(drawn.device, drawn.key);

    drawn.client->send(command("setTitle", drawn.context, {{"title", "Live"}}));
    drawn.client->send(command("setTitle", "nokeyhasthis", {{"title", "Other"}}));
    // Frames are handled in order: once the barrier's title is there, the two above were too.
    drawn.client->send(command("setTitle", drawn.barrierContext, {{"title", "Barrier"}}));
    ASSERT_TRUE(waitUntil([&] { return drawn.barrier->getTmpDisplayString() == "Barrier"; }));
    ASSERT_TRUE(settle(drawn.device, drawn.barrier));
    EXPECT_EQ(imagesFor(drawn.device, drawn.key), afterTitle);
}

// The editor and the device take the same composed picture: one title, one composition.
TEST_F(PluginCommandCanvasTest, SetTitleComposesTheKeyOnceForTheEditorAndTheDevice)
{
    DrawnKey drawn;
    ASSERT_TRUE(drawnKey(drawn));
    const QImage shownBefore = drawn.key->pixmap().toImage();

    const quint64 composed = KeyImageComposer::compositions();
    drawn.client->send(command("setTitle", drawn.context, {{"title", "Once"}}));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(drawn.device, drawn.key) > drawn.before; }));
    EXPECT_EQ(KeyImageComposer::compositions() - composed, 1u);
    EXPECT_EQ(imagesFor(drawn.device, drawn.key), drawn.before + 1);
    EXPECT_NE(drawn.key->pixmap().toImage(), shownBefore) << "the editor shows the new title too";
}

TEST_F(PluginCommandCanvasTest, SetImageShowsPngAndGifDataUrisAndAnEmptyImageReturnsToTheStoredOne)
{
    const QString png = ffmpegDataUri("png");
    const QString gif = ffmpegDataUri("gif");
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(gif.isEmpty());
    auto device = showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    const QString context = place(key);
    auto client = plugin();
    int before = imagesFor(device, key);

    client->send(command("setImage", context, {{"image", png}}));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > before; }));
    EXPECT_FALSE(QImage::fromData(key->model().image().temporaryDisplay().imageData).isNull());

    before = imagesFor(device, key);
    client->send(command("setImage", context, {{"image", gif}}));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > before; }));
    EXPECT_EQ(QImage::fromData(key->model().image().temporaryDisplay().imageData).size(), QSize(96, 96));

    before = imagesFor(device, key);
    client->send(command("setImage", context, {{"image", ""}}));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > before; }));
    EXPECT_TRUE(key->model().image().temporaryDisplay().imageData.isEmpty());
}

// A GIF data URI plays on the key: its frames step on their own, and a still picture after
// it stops them.
TEST_F(PluginCommandCanvasTest, SetImageWithAGifDataUriAnimatesTheKeyUntilAStillPicture)
{
    DrawnKey drawn;
    ASSERT_TRUE(drawnKey(drawn));
    ASSERT_FALSE(drawn.key->model().image().isAnimating());

    drawn.client->send(command("setImage", drawn.context, {{"image", ffmpegDataUri("gif")}}));
    ASSERT_TRUE(waitUntil([&] { return drawn.key->model().image().isAnimating() && drawn.key->currentFrameIndex() >= 1; }))
        << "the second of the GIF's three frames is shown";

    // The animation's own frames reach the device meanwhile, so the wait is for the stop.
    drawn.client->send(command("setImage", drawn.context, {{"image", ffmpegDataUri("png")}}));
    EXPECT_TRUE(waitUntil([&] { return !drawn.key->model().image().isAnimating(); }));
}

// Image names are bare names of the scene's Images folder or the plug-in's folder; a name
// that leads elsewhere never becomes the state's image (a later change would delete it).
TEST_F(PluginCommandCanvasTest, SetImageAcceptsOnlyNamesOfTheScenesImagesOrThePluginFolder)
{
    showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    const QString context = place(key);
    const QString images = scenes.path() + "/scene/Images/";
    TestEnvironment::writeFile(images + "ok.png", QByteArray("png"));
    TestEnvironment::writeFile(pluginFolder + "/icon.png", QByteArray("png"));
    const QString sentinel = TestEnvironment::writeFile(scenes.path() + "/sentinel.png", QByteArray("keep"));
    QStringList refused;
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigPluginCommandRefused,
                     [&](const QString &reason) { refused << reason; });
    const auto imageName = [&] { return key->getActionData().States.at(key->getState(-2)).toObject().value("Image").toString(); };

    struct Case { QString name; bool accepted; };
    const QList<Case> cases = {{"ok.png", true},           {"icon.png", true},     {"../sentinel.png", false},
                               {"../../sentinel.png", false}, {sentinel, false},    {"missing.png", false},
                               {"..", false},             {"sub\\..\\ok.png", false}};
    for (const Case &item : cases) {
        key->setImage("before.png");
        refused.clear();
        canvas->onSetImage(context, item.name);
        EXPECT_EQ(imageName(), item.accepted ? item.name : QString("before.png")) << item.name.toStdString();
        EXPECT_EQ(refused.isEmpty(), item.accepted) << item.name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(sentinel));
}

// A name relative to the plug-in's folder may name a file in a subfolder of it: the plug-in
// sends it over its socket, the scene stores it as the state's image and the device shows the
// file's picture. A name that climbs out by its spelling or through a link stays refused.
TEST_F(PluginCommandCanvasTest, SetImageTakesAFileInASubfolderOfThePluginButNothingThatLeavesIt)
{
    DrawnKey drawn;
    ASSERT_TRUE(drawnKey(drawn));
    QImage red(72, 72, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(pluginFolder + "/imgs/deeper");
    ASSERT_TRUE(red.save(pluginFolder + "/imgs/file.png"));
    ASSERT_TRUE(red.save(pluginFolder + "/imgs/deeper/file.png"));
    const QString sentinel = TestEnvironment::writeFile(scenes.path() + "/outside/sentinel.png", QByteArray("keep"));
    ASSERT_TRUE(QFile::link(scenes.path() + "/outside", pluginFolder + "/imgs/out"));
    QStringList refused;
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigPluginCommandRefused,
                     [&](const QString &reason) { refused << reason; });
    const auto imageName = [&] {
        return drawn.key->getActionData().States.at(drawn.key->getState(-2)).toObject().value("Image").toString();
    };

    drawn.client->send(command("setImage", drawn.context, {{"image", "imgs/file.png"}}));
    ASSERT_TRUE(waitUntil([&] { return imageName() == "imgs/file.png"; })) << refused.join('\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return imagesFor(drawn.device, drawn.key) > drawn.before; }));
    const QImage shown = drawn.key->pixmap().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(middle.red(), 200) << "the key shows the file's picture";
    EXPECT_LT(middle.green(), 60);
    EXPECT_TRUE(refused.isEmpty());

    struct Case { QString name; bool accepted; };
    const QList<Case> cases = {{"imgs/deeper/file.png", true},  {"imgs/../imgs/file.png", false},
                               {"./imgs/file.png", false},      {"imgs//file.png", false},
                               {"imgs/./file.png", false},      {"imgs/out/sentinel.png", false},
                               {"imgs/", false},                {"imgs", false},
                               {pluginFolder + "/imgs/file.png", false}, {"imgs\\file.png", false}};
    for (const Case &item : cases) {
        drawn.key->setImage("imgs/file.png");
        refused.clear();
        drawn.client->send(command("setImage", drawn.context, {{"image", item.name}}));
        // The barrier's title follows the command: once it is there, the command was handled.
        const QString mark = "after " + item.name;
        drawn.client->send(command("setTitle", drawn.barrierContext, {{"title", mark}}));
        ASSERT_TRUE(waitUntil([&] { return drawn.barrier->getTmpDisplayString() == mark; }));
        EXPECT_EQ(imageName(), item.accepted ? item.name : QString("imgs/file.png")) << item.name.toStdString();
        EXPECT_EQ(refused.isEmpty(), item.accepted) << item.name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(sentinel));
}

// A state sent with a title or an image is checked as setState checks its own: one outside
// the action's two states refuses the whole command, and the scene on disk stays as it was;
// a state inside them is stored.
class PluginStatesInAScene : public PluginCommandCanvasTest
{
protected:
    void TearDown() override
    {
        PluginCommandCanvasTest::TearDown();
        KXProfileManager::release();
    }
};

TEST_F(PluginStatesInAScene, SetTitleAndSetImageRefuseAStateOutsideTheActionsStates)
{
    DrawnKey drawn;
    ASSERT_TRUE(drawnKey(drawn));
    // The key lives in a scene of the store, as a key of the shown scene does.
    const ProfileData scene = KXProfileManager::instance()->createProfile(kModel, "SER-A");
    ASSERT_FALSE(scene.folderPath.isEmpty());
    drawn.key->setCurrentProfileName(scene.folderName);
    drawn.key->setCurrentProfilePath(scene.folderPath);
    drawn.key->setCurrentMainProfileName(scene.folderName);
    drawn.key->setCurrentMainProfilePath(scene.folderPath);
    static_cast<DeviceViewSceneKey &>(*drawn.key).setProfileStorageCoordinates(QStringLiteral("1,0"));
    const QString manifest = scene.folderPath + "/manifest.json";
    const auto storedState = [&]() -> int {
        for (const QJsonValue &value : SceneTest::readJson(manifest).value("Actions").toObject())
            if (value.toObject().value("ActionID").toString() == drawn.key->getActionID())
                return value.toObject().value("State").toInt(-100);
        return -100;
    };
    // The key's action is on disk before the commands come.
    drawn.client->send(command("setTitle", drawn.context, {{"title", "Start"}, {"state", 0}}));
    ASSERT_TRUE(waitUntil([&] { return drawn.key->getTmpDisplayString() == "Start"; }));
    drawn.key->setState(1, true);
    drawn.key->setState(0, true);
    ASSERT_TRUE(waitUntil([&] { return storedState() == 0; })) << "the key's scene is on disk";
    QStringList refused;
    QObject::connect(canvas.get(), &KXActionCanvasWidget::sigPluginCommandRefused,
                     [&](const QString &reason) { refused << reason; });
    const QString picture = ffmpegDataUri("png");
    ASSERT_FALSE(picture.isEmpty());

    int round = 0;
    for (const char *event : {"setTitle", "setImage"}) {
        for (int state : {-5, -2, 2, 7}) {
            KXProfileManager::instance()->flushPendingProfileSaves();
            const QMap<QString, QByteArray> before = SceneTest::fileChecksums(scene.folderPath);
            const QByteArray temporaryImage = drawn.key->model().image().temporaryDisplay().imageData;
            refused.clear();
            const QString title = QStringLiteral("Refused %1").arg(++round);
            drawn.client->send(command(event, drawn.context,
                                       {{"title", title}, {"image", picture}, {"state", state}}));
            const QString mark = QStringLiteral("after %1").arg(round);
            drawn.client->send(command("setTitle", drawn.barrierContext, {{"title", mark}}));
            ASSERT_TRUE(waitUntil([&] { return drawn.barrier->getTmpDisplayString() == mark; }));
            const std::string what = std::string(event) + " " + std::to_string(state);
            EXPECT_EQ(refused.size(), 1) << what;
            EXPECT_EQ(drawn.key->getState(-2), 0) << what;
            EXPECT_EQ(drawn.key->getTmpDisplayString(), "Start") << what;
            EXPECT_EQ(drawn.key->model().image().temporaryDisplay().imageData, temporaryImage) << what;
            KXProfileManager::instance()->flushPendingProfileSaves();
            EXPECT_EQ(SceneTest::fileChecksums(scene.folderPath), before) << what << ": the scene is written as it was";
        }
    }
    EXPECT_EQ(storedState(), 0);

    // Inside the states: taken and stored, also with an image.
    refused.clear();
    drawn.client->send(command("setTitle", drawn.context, {{"title", "One"}, {"state", 1}}));
    ASSERT_TRUE(waitUntil([&] { return storedState() == 1; }));
    EXPECT_EQ(drawn.key->getTmpDisplayString(), "One");
    drawn.client->send(command("setImage", drawn.context, {{"image", picture}, {"state", 0}}));
    EXPECT_TRUE(waitUntil([&] { return drawn.key->getState(-2) == 0; }));
    ASSERT_TRUE(waitUntil([&] { return storedState() == 0; })) << storedState();
    EXPECT_TRUE(refused.isEmpty()) << refused.join('\n').toStdString();
}

TEST_F(PluginCommandCanvasTest, SetImageOnAMultiActionItemWritesTheItemAndKeepsTheSelection)
{
    auto device = showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    place(key, "com.quenby.trevix.multiactions.routine");
    key->setMultiActionData(QJsonArray{QJsonObject{{"UUID", kAction}, {"ActionID", "aa-bb"},
                                                   {"States", QJsonArray{QJsonObject{}, QJsonObject{}}}}});
    const int before = imagesFor(device, key);
    canvas->onSetImage("aabb", ffmpegDataUri("png"), 0, 1);
    EXPECT_EQ(key->model().settings().selectedItem(), -1);
    EXPECT_FALSE(key->model().image().itemImage("aabb").isEmpty());
    EXPECT_EQ(key->getMultiActionItemData(0).value("State").toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > before; }));
}

TEST_F(PluginCommandCanvasTest, TogglesAndWheelsStoreTheLookButAreNeverRedrawn)
{
    auto device = showDevice("SER-A");
    KXActionCanvasLabel *barrier = keyOf("SER-A", 1);
    for (const QString uuid : {"com.quenby.trevix.multiactions.toggle", "com.quenby.trevix.multiactions.ActionWheel"}) {
        KXActionCanvasLabel *key = keyOf("SER-A", 0);
        const QString context = place(key, uuid);
        ASSERT_TRUE(settle(device, barrier));
        ASSERT_TRUE(settle(device, barrier));
        const int before = imagesFor(device, key);
        canvas->onSetTitle(context, "Stored " + uuid);
        canvas->onSetState(context, 1);
        ASSERT_TRUE(settle(device, barrier));
        EXPECT_EQ(key->getTmpDisplayString(), "Stored " + uuid);
        EXPECT_EQ(key->getState(-2), 1);
        EXPECT_EQ(imagesFor(device, key), before) << uuid.toStdString();
    }
}

// The full-screen picture holds one device: the other device's keys still take images, and
// leaving it on the first device lets its images through again.
TEST_F(PluginCommandCanvasTest, FullScreenPicturesHoldOnlyTheirOwnDevice)
{
    auto first = showDevice("SER-A");
    auto second = showDevice("SER-B");
    KXActionCanvasLabel *keyA = keyOf("SER-A", 0);
    KXActionCanvasLabel *keyB = keyOf("SER-B", 0);
    ASSERT_TRUE(keyA && keyB);
    const QString contextA = place(keyA);
    const QString contextB = place(keyB);
    QStringList written;
    canvas->setFullScreenImageWriter([&](KXActionCanvasLabel *key, const QString &) { written << key->getContext(); });
    const QString png = ffmpegDataUri("png");
    auto client = plugin();

    client->send(command("setAcImgTop", contextA, {{"image", png}}));
    ASSERT_TRUE(waitUntil([&] { return written.size() == 1; }));
    EXPECT_TRUE(canvas->isFullScreenImageShown(kModel, "SER-A"));
    EXPECT_FALSE(canvas->isFullScreenImageShown(kModel, "SER-B"));
    EXPECT_EQ(canvas->fullScreenImageOwner(kModel, "SER-A"), contextA);
    EXPECT_EQ(keyA->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage);

    canvas->onSetImage(contextA, png);
    EXPECT_TRUE(keyA->model().image().temporaryDisplay().imageData.isEmpty());
    const int beforeB = imagesFor(second, keyB);
    canvas->onSetImage(contextB, png);
    EXPECT_FALSE(keyB->model().image().temporaryDisplay().imageData.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return imagesFor(second, keyB) > beforeB; }));

    const int beforeA = imagesFor(first, keyA);
    client->send(command("exitFullScreen", contextA));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(first, keyA) > beforeA; }));
    EXPECT_FALSE(canvas->isFullScreenImageShown(kModel, "SER-A"));
    EXPECT_EQ(keyA->model().output().sendImageState(), KXActionCanvasLabel::SendImage);
    canvas->onSetImage(contextA, png);
    EXPECT_FALSE(keyA->model().image().temporaryDisplay().imageData.isEmpty());
}

TEST_F(PluginCommandCanvasTest, AlertAndOkMarksShowOneAtATimeAndEndOnTheirTimer)
{
    auto device = showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    const QString context = place(key);
    KeyMarkScheduler *marks = canvas->keyMarks();
    marks->setDuration(60000);
    auto client = plugin();
    const int before = imagesFor(device, key);

    client->send(command("showAlert", context));
    ASSERT_TRUE(waitUntil([&] { return key->model().image().showsMark(true); }));
    EXPECT_TRUE(key->model().image().isMarkBusy());
    ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > before; })); // the mark is written
    canvas->onShowOk(context);
    canvas->onShowAlert(context);
    EXPECT_FALSE(key->model().image().showsMark(false));

    // The next mark on a short timer ends by itself and writes the plain key again.
    KXActionCanvasLabel *other = keyOf("SER-A", 1);
    const QString otherContext = place(other);
    marks->setDuration(30);
    canvas->onShowOk(otherContext);
    EXPECT_TRUE(other->model().image().showsMark(false));
    ASSERT_TRUE(waitUntil([&] { return !other->model().image().isMarkBusy(); }));
    EXPECT_FALSE(other->model().image().showsMark(false));
    EXPECT_TRUE(key->model().image().showsMark(true));
}

// A canvas destroyed while marks still show leaves nothing behind that could run later: the
// marks' timers go with the canvas's scheduler and the marked keys with the canvas, so no
// timer fires on a key that is gone.
TEST_F(PluginCommandCanvasTest, ACanvasDestroyedMidMarkLeavesNothingRunning)
{
    showDevice("SER-A");
    canvas->keyMarks()->setDuration(60000); // every mark still shows when the canvas goes
    QList<QPointer<KXActionCanvasLabel>> marked;
    for (int index = 0; index < 4; ++index)
        marked << keyOf("SER-A", index);
    for (int index = 0; index < 3; ++index)
        canvas->onShowAlert(place(marked.at(index)));
    canvas->onShowOk(place(marked.at(3)));
    for (const QPointer<KXActionCanvasLabel> &key : marked)
        ASSERT_TRUE(key && key->model().image().isMarkBusy());
    const QPointer<KeyMarkScheduler> marks = canvas->keyMarks();
    QList<QPointer<QTimer>> timers;
    for (QTimer *timer : marks->findChildren<QTimer *>()) {
        EXPECT_TRUE(timer->isActive());
        timers << timer;
    }
    ASSERT_EQ(timers.size(), 4) << "one running timer per mark";

    canvas.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(marks.isNull());
    for (const QPointer<QTimer> &timer : timers)
        EXPECT_TRUE(timer.isNull()) << "a mark's timer outlived the canvas";
    for (const QPointer<KXActionCanvasLabel> &key : marked)
        EXPECT_TRUE(key.isNull()) << "a marked key outlived the canvas";
}

// A plug-in that sends titles faster than they are drawn: the key ends on the last one, and
// a command of another kind sees the titles sent before it.
TEST_F(PluginCommandCanvasTest, ABurstOfTitlesEndsOnTheLastOneAndCommandsKeepTheirOrder)
{
    DrawnKey drawn;
    ASSERT_TRUE(drawnKey(drawn));

    constexpr int kTitles = 60;
    for (int i = 0; i < kTitles; ++i)
        drawn.client->send(command("setTitle", drawn.context, {{"title", QString("t%1").arg(i)}}));
    drawn.client->send(command("setState", drawn.context, {{"state", 1}}));
    drawn.client->send(command("setTitle", drawn.barrierContext, {{"title", "Barrier"}}));
    ASSERT_TRUE(waitUntil([&] { return drawn.barrier->getTmpDisplayString() == "Barrier"; }));
    EXPECT_EQ(drawn.key->getTmpDisplayString(), QString("t%1").arg(kTitles - 1));
    EXPECT_EQ(drawn.key->getState(-2), 1);
    ASSERT_TRUE(settle(drawn.device, drawn.barrier));
    const int images = imagesFor(drawn.device, drawn.key) - drawn.before;
    EXPECT_GE(images, 1);
    EXPECT_LE(images, kTitles + 1);
    // The last request for the key carries its last look.
    const ImageStruct last = [&] {
        ImageStruct found;
        for (const KXSimulatedRequest &request : drawn.device->requests())
            if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == drawn.key->getLocation())
                found = request.record;
        return found;
    }();
    drawn.key->updateThisPixmap();
    EXPECT_EQ(last.payload, static_cast<DeviceViewSceneKey &>(*drawn.key).getThisImageDataStruct(nullptr).payload);
}

// A pad of the gated models (here a DunvelV3) takes a plug-in's titles only while its view can
// send key images: not in its screensaver mode, again once key images are back.
TEST_F(PluginCommandCanvasTest, AGatedPadTakesPluginTitlesOnlyWhileItsViewCanSendKeyImages)
{
    const QString model = "DunvelV3";
    auto device = showDevice("SER-D", model);
    KXActionCanvasLabel *key = keyOf("SER-D", 0);
    KXActionCanvasLabel *barrier = keyOf("SER-D", 1);
    ASSERT_TRUE(key && barrier);
    const QString context = place(key);
    auto client = plugin();
    KXDeviceDisplayWidget *view = canvas->getDeviceWidget(model, "SER-D");
    ASSERT_TRUE(view && view->modeButton(2) && view->modeButton(3));
    canvas->show();
    ASSERT_TRUE(view->canSendData());

    view->modeButton(2)->click();
    ASSERT_FALSE(view->canSendData());
    ASSERT_TRUE(settle(device, barrier));
    const int held = imagesFor(device, key);
    client->send(command("setTitle", context, {{"title", "Held"}}));
    ASSERT_TRUE(waitUntil([&] { return key->getTmpDisplayString() == "Held"; }));
    ASSERT_TRUE(settle(device, barrier));
    EXPECT_EQ(imagesFor(device, key), held) << "the screensaver shows: the title is kept, not written";

    // Key images again: the switch writes the keys, later titles go out at once.
    view->modeButton(3)->click();
    ASSERT_TRUE(view->canSendData());
    ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > held; }));
    ASSERT_TRUE(settle(device, barrier));
    const int shown = imagesFor(device, key);
    client->send(command("setTitle", context, {{"title", "Live"}}));
    ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > shown; }));
}
