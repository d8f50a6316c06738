// Apply on simulated devices with real clips: the video bake with its progress dialog and
// the layer-0 frames that follow, cancelling, the ten-minute limit, the sharing of the
// screen with a running whole-screen video, and the default background against Apply.
#include "scenetestsupport.h"
#include "editorsupport.h"
#include "mediafixtures.h"
#include "logcapture.h"
#include "mediatools.h"

#include "appearance/kxbackgroundlibrary.h"
#include "appearance/kxbackgroundlibraryelbrin.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/framedecoderthread.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "sceneeditor/kxpages.h"
#include "keyimages/backgroundtoolservices.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/custommessagebox.h"
#include "screenmedia/editor/customprogressbar.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Message boxes answered at once; their texts kept.
struct Answers
{
    // The answerer keeps a pointer to this object, so an Answers must live as long as boxes can
    // appear. Its destructor takes the answerer away again.
    Answers()
    {
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            texts.append(request.text);
            return QMessageBox::Ok;
        });
    }
    ~Answers() { CustomMessageBox::setAnswerer({}); }
    QStringList texts;
};

// The value is read from the file through a separate QSettings, so pending writes are flushed
// first. Numbers come back as text, and a missing key gives an empty string.
QString settingsValue(const QString &group, const QString &key)
{
    Utilities::flushSettings();
    QSettings store(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    return store.value(group + QLatin1Char('/') + key).toString();
}

// A test makes a simulated device, takes an editor for one area of its view, gives it a file with
// InitImage() and applies it with onSetFileClicked(). Area 0 is the keys, 1 the knobs and 2 the
// whole screen. The results are then read in up to three places: the scene's manifest for the
// devices opened with a scene, the settings group named by model and serial for the Pirrel Pro,
// and the pictures that reached the device.
class BackgroundApply : public SceneTest::StoreTest
{
protected:
    void TearDown() override
    {
        // The observers set by the tests capture their local variables by reference, so the
        // observer goes first. The device follows while the store of the base fixture is still up.
        KXTolbrinBackGroundStyle::setBakeProgressObserver({});
        device.reset();
        SceneTest::StoreTest::TearDown();
    }

    // A simulated device whose current scene is an empty main scene.
    void openWithScene(const QString &model)
    {
        // The manifest, the saved configuration and the device carry the same model and serial
        // number, which ties the scene to this device. The configuration is saved before the
        // device is made, so the new view can find its current scene. A failed assertion leaves
        // this helper early with device still null.
        QJsonObject manifest = SceneTest::basicManifest();
        manifest.insert("DeviceUUID", model);
        manifest.insert("DeviceSerialNumber", "SER0001");
        const QString name = SceneTest::sceneName(1);
        const QString folder = SceneTest::makeMainScene(name, manifest);
        ASSERT_FALSE(store->loadProfile(name).manifest.isEmpty());
        Utilities::saveDeviceConfig(model, name, QDir::toNativeSeparators(folder), "SER0001", QString());
        device = std::make_unique<EditorDevice>(model, "SER0001");
        device->view->initPageWidget();
        sceneFolder = folder;
    }

    // Parsed from disk at each call, so it shows what has really been saved and can be polled.
    QJsonObject sceneManifest() const { return SceneTest::readJson(sceneFolder + "/manifest.json"); }

    // Layer 0 carries the frames of a whole-screen video. Still strips go to another layer and are
    // left out here.
    QList<EditorDevice::Picture> layerZero() const
    {
        QList<EditorDevice::Picture> frames;
        for (const EditorDevice::Picture &picture : device->pictures())
            if (picture.layer == 0)
                frames.append(picture);
        return frames;
    }

    // A 16 x 16 clip of the given length in ms: one picture a second for whole seconds, a
    // thousand a second otherwise (so the length is exact to the millisecond).
    QString longClip(qint64 ms)
    {
        // The length is in the name, so clips of different lengths do not overwrite each other.
        const QString out = MediaFixtures::outputDir() + QStringLiteral("/long_%1.mp4").arg(ms);
        const QString seconds = QString::number(ms / 1000.0, 'f', 3);
        // 600000 ms divides evenly into seconds and needs 600 pictures at one a second. 600001 ms
        // is 600.001 s, which one picture a second cannot express, so that clip has 1000 a second.
        // The track time scale of 1000 makes one tick a millisecond.
        const QString rate = ms % 1000 == 0 ? QStringLiteral("1") : QStringLiteral("1000");
        EXPECT_TRUE(MediaTools::ffmpeg({"-y", "-f", "lavfi", "-i", "color=c=red:s=16x16:r=" + rate, "-t", seconds,
                                              "-c:v", "mpeg4", "-video_track_timescale", "1000", out}));
        return out;
    }

    std::unique_ptr<EditorDevice> device;
    QString sceneFolder;
};

} // namespace

TEST_F(BackgroundApply, A1080pVideoOnATazmerBakesWithProgressAndStreamsDeviceSizedFrames)
{
    openWithScene("Tazmer");
    auto editor = device->editor(0);
    editor->InitImage(MediaFixtures::path("h264_30_1080"));
    ASSERT_TRUE(editor->videoMode());
    EXPECT_TRUE(editor->rangeBar()->isVisibleTo(editor.get()));
    int rounds = 0;
    int highest = 0;
    // The counter is checked right after onSetFileClicked(), so the bake and its dialog have to
    // run inside that call.
    KXTolbrinBackGroundStyle::setBakeProgressObserver([&](QProgressDialog &dialog) {
        ++rounds;
        highest = std::max(highest, dialog.value());
        EXPECT_TRUE(dialog.isModal());
    });
    // Shown first, so that the hidden editor after Apply means that Apply closed it.
    editor->show();
    editor->onSetFileClicked();
    EXPECT_GT(rounds, 0);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(QFile::exists(KXTolbrinBackGroundStyle::temporaryBakeFile()));

    const QJsonObject manifest = sceneManifest();
    const QString recorded = manifest.value("FullPixMap_VEDIO_DEV").toString();
    // The recorded name is the source's file name with a suffix added, and the file itself lies in
    // the scene's Images folder.
    EXPECT_EQ(recorded, "h264_30_1080.mp4_VEDIO_TOP_DEV.mp4");
    EXPECT_TRUE(QFile::exists(sceneFolder + "/Images/" + recorded));
    // Scale and clipping describe the baked clip, which already has the size of the screen, and
    // not the 1080-line source.
    EXPECT_EQ(manifest.value("VEDIO_scale_w_Full").toInt(), 1024);
    EXPECT_EQ(manifest.value("VEDIO_scale_h_Full").toInt(), 600);
    EXPECT_EQ(manifest.value("VEDIO_clipping_w_Full").toInt(), 1024);
    EXPECT_EQ(manifest.value("VEDIO_devpos_y_Full").toInt(), 0);
    ASSERT_TRUE(device->view->fullScreenDecoder());

    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return layerZero().size() >= 5; }, 30000));
    for (const EditorDevice::Picture &frame : layerZero()) {
        EXPECT_EQ(frame.width, 1024);
        EXPECT_EQ(frame.height, 600);
    }
}

TEST_F(BackgroundApply, CancellingTheBakeChangesNothingAndLeavesNoTemporaryFile)
{
    openWithScene("Tazmer");
    auto editor = device->editor(0);
    editor->InitImage(MediaFixtures::path("h264_30_1080"));
    Answers answers;
    // Cancels at the first progress report, while the bake is still under way.
    KXTolbrinBackGroundStyle::setBakeProgressObserver([](QProgressDialog &dialog) { dialog.cancel(); });
    editor->show();
    editor->onSetFileClicked();
    EXPECT_TRUE(editor->isVisible());
    // The user cancelled, so no message box may follow, and the editor stays open for another try.
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_FALSE(QFile::exists(KXTolbrinBackGroundStyle::temporaryBakeFile()));
    EXPECT_FALSE(sceneManifest().contains("FullPixMap_VEDIO_DEV"));
    EXPECT_EQ(device->view->fullScreenDecoder(), nullptr);
    // Settling gives late pictures time to arrive; without it the empty list would prove little.
    device->settle();
    EXPECT_TRUE(device->pictures().isEmpty());
}

TEST_F(BackgroundApply, TenMinutesPassAndOneMillisecondMoreIsRefused)
{
    openWithScene("Tazmer");
    auto editor = device->editor(0);
    Answers answers;
    bool dialogShown = false;
    // The dialog's appearance is enough to show that a clip was accepted. Cancelling there saves
    // baking ten minutes of video.
    KXTolbrinBackGroundStyle::setBakeProgressObserver([&](QProgressDialog &dialog) {
        dialogShown = true;
        dialog.cancel();
    });
    editor->InitImage(longClip(600001));
    ASSERT_TRUE(editor->videoMode());
    editor->onSetFileClicked();
    // The length is checked before the bake starts, so the refused clip brings up a message and no
    // progress dialog.
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(answers.texts[0], LanguageUtilities::text("VideoTooLong", QString::fromUtf8("视频时长不可超过 10 分钟")));

    answers.texts.clear();
    editor->InitImage(longClip(600000));
    // Ten minutes are 600 000 ms. The exact length is asserted first, since the test would miss
    // the limit if the clip came out a little shorter or longer.
    ASSERT_EQ(editor->rangeBar()->duration(), 600000);
    editor->onSetFileClicked();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(answers.texts.isEmpty());
}

// Applying a still to the keys cuts the running video down to the part of the screen that remains;
// applying one to the knobs as well leaves it nothing, and its decoder goes.
TEST_F(BackgroundApply, AStillStripShareTheScreenWithARunningWholeScreenVideo)
{
    device = std::make_unique<EditorDevice>("PirrelPro", "SER0002");
    KXDeviceDisplayWidget *view = device->view.get();
    VedioFloatPair whole;
    whole.clippingW = 854;
    whole.clippingH = 480;
    whole.scaleW = 800;
    whole.scaleH = 480;
    whole.rightValue = 100;
    // Starts at -1, so the 0 expected after the cut shows that Apply has changed it.
    whole.decoderValue = -1;
    view->startBackgroundDecoder(MediaFixtures::path("mpeg4_30_480"), 2, whole);
    ASSERT_TRUE(view->fullScreenDecoder());
    // The decoder has to be running before the still is applied, as the test is about a video
    // already on the screen.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->fullScreenDecoder()->isRunning(); }, 5000));

    QTemporaryDir folder;
    const QString still = savedPicture(folder.path(), "still.png", halves(1000, 400));
    auto keys = device->editor(0);
    keys->InitImage(still);
    keys->onSetFileClicked();
    // Asked for again after Apply, because the view may have replaced or dropped its decoder.
    FrameDecoderThread *kept = view->fullScreenDecoder();
    ASSERT_TRUE(kept);
    const VedioFloatPair cut = kept->GetVedioFloatPairData();
    EXPECT_EQ(cut.decoderValue, 0);
    EXPECT_EQ(cut.devPosY, 0);
    EXPECT_EQ(cut.scaleW, 800);
    EXPECT_EQ(cut.scaleH, 150);
    // The cut takes source rows 320 to 479, the lower third of 480, and scales these 160 rows to
    // 150 on the device, starting at row 0.
    EXPECT_EQ(cut.clippingY, 320);
    EXPECT_EQ(cut.clippingH, 160);
    // The cut is saved as well as played, under the group made of model and serial number.
    EXPECT_EQ(settingsValue("PirrelProSER0002", "VEDIO_scale_h_Full"), "150");

    // The knob area goes too: the video that kept it stops.
    auto knob = device->editor(1);
    knob->InitImage(still);
    knob->onSetFileClicked();
    EXPECT_EQ(view->fullScreenDecoder(), nullptr);
    device->settle();
    // The still strip pictures went to the device: key area at row 185, 800 x 300.
    bool keyStrip = false;
    // Other pictures may be in the list too, so one match anywhere in it is enough.
    for (const EditorDevice::Picture &picture : device->pictures())
        keyStrip = keyStrip || (picture.y == 185 && picture.width == 800 && picture.height == 300 && picture.layer == 1);
    EXPECT_TRUE(keyStrip);
}

// The same still is applied through the editor for one serial number and as the default background
// for another; both must leave the same record. No device is made for the second one, so that
// record has to come from the service alone.
TEST_F(BackgroundApply, TheDefaultBackgroundRecordsWhatAWholeScreenApplyRecords)
{
    QTemporaryDir folder;
    // 1600 x 960 is exactly twice the 800 x 480 screen, so the picture fits without losing an
    // edge.
    const QString still = savedPicture(folder.path(), "default.png", halves(1600, 960));
    device = std::make_unique<EditorDevice>("PirrelPro", "SER0003");
    auto editor = device->editor(2);
    editor->InitImage(still);
    editor->onSetFileClicked();
    const QString group = "PirrelProSER0003";
    // The setting holds a file path, and QImage loads the picture from it. An empty or wrong path
    // gives a null image, which the assertion below catches.
    const QImage applied(settingsValue(group, "TopPixMap_DEV"));
    const QString appliedY = settingsValue(group, "constructImageData_y_Top");
    ASSERT_FALSE(applied.isNull());
    device.reset();

    const auto &apply = DeviceViewServices::instance().applyDefaultBackground;
    // The service is a function that has to be registered; calling an empty one would throw.
    ASSERT_TRUE(apply);
    apply("PirrelPro", "SER0004", still);
    const QImage defaulted(settingsValue("PirrelProSER0004", "TopPixMap_DEV"));
    ASSERT_FALSE(defaulted.isNull());
    EXPECT_EQ(defaulted.size(), applied.size());
    EXPECT_EQ(defaulted.size(), QSize(800, 480));
    EXPECT_EQ(settingsValue("PirrelProSER0004", "constructImageData_y_Top"), appliedY);
    // Not turned: red stays on top.
    EXPECT_GT(defaulted.pixelColor(400, 20).red(), 200);
    // Row 460 is near the bottom of 480, as row 20 is near the top. A threshold is used because
    // scaling can shift the colours slightly.
    EXPECT_GT(defaulted.pixelColor(400, 460).blue(), 200);

    // A video default: the whole-screen record of the family's geometry.
    apply("PirrelPro", "SER0005", MediaFixtures::path("mpeg4_30_480"));
    // The record gives the size of the screen, 800 x 480, with its corner at 0, 0, so the video
    // covers all of it.
    EXPECT_EQ(settingsValue("PirrelProSER0005", "VEDIO_scale_w_Full"), "800");
    EXPECT_EQ(settingsValue("PirrelProSER0005", "VEDIO_scale_h_Full"), "480");
    EXPECT_EQ(settingsValue("PirrelProSER0005", "VEDIO_devpos_x_Full"), "0");
    EXPECT_EQ(settingsValue("PirrelProSER0005", "VEDIO_devpos_y_Full"), "0");
    EXPECT_TRUE(QFile::exists(settingsValue("PirrelProSER0005", "FullPixMap_VEDIO_DEV")));
}

TEST_F(BackgroundApply, AKeysBackgroundMenuOpensTheEditorThroughTheSeam)
{
    device = std::make_unique<EditorDevice>("PirrelPro", "SER0006");
    KXActionCanvasLabel *key = nullptr;
    // Takes the first label whose controller is the keypad. The list can hold null entries, hence
    // the check.
    for (KXActionCanvasLabel *candidate : device->view->getActionCanvasLabelListRef())
        if (candidate && candidate->getController() == QLatin1String("Keypad")) {
            key = candidate;
            break;
        }
    ASSERT_TRUE(key);
    key->ShowCapImage();
    auto *editor = qobject_cast<KXTolbrinBackGroundStyle *>(device->view->backgroundEditor());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    // The editor was opened from a key, so it starts on the key area and not on the whole screen.
    EXPECT_TRUE(editor->keyArea());
    EXPECT_FALSE(editor->fullScreen());
    EXPECT_EQ(editor->modelKey(), "PirrelPro");
    editor->close();
}

// The background area's "VideoBackgroundLibrary" entry (Tazmer and Grelp views) opens the
// family's library window; the video picked there goes into a new editor of the view.
TEST_F(BackgroundApply, TheBackgroundAreasLibraryPutsThePickedVideoIntoANewEditor)
{
    // onSelectBackgroundLib() hands no window back, so the library is looked up among the
    // top-level widgets. The visibility check passes over a window closed in an earlier round. A
    // null result means that no library opened.
    const auto openLibrary = [](KXDeviceBackGroundDisplayWidget *area) -> QWidget * {
        area->onSelectBackgroundLib();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if ((qobject_cast<KXBackgroundLibrary *>(window) || qobject_cast<KXBackgroundLibraryElbrin *>(window))
                && window->isVisible())
                return window;
        }
        return nullptr;
    };
    const QString video = MediaFixtures::path("mpeg4_30_480");
    for (const char *model : {"Tazmer", "Grelp"}) {
        SCOPED_TRACE(model);
        device = std::make_unique<EditorDevice>(model, "SER0008");
        KXDeviceBackGroundDisplayWidget *area = device->view->getBackGroundDisplayWidget();
        ASSERT_TRUE(area);
        QWidget *library = openLibrary(area);
        ASSERT_TRUE(library) << "the entry opens the library";
        // The editor already exists while the library is open, but stays hidden until a video is
        // picked.
        auto *editor = qobject_cast<KXTolbrinBackGroundStyle *>(device->view->backgroundEditor());
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->isVisible()) << "the editor waits for the pick";
        // The window's type tells the two families apart: the plain library belongs to the Tazmer
        // and the other one to the Grelp. Its signal is emitted directly, in place of a click on a
        // video.
        if (auto *plain = qobject_cast<KXBackgroundLibrary *>(library)) {
            EXPECT_EQ(QLatin1String(model), QLatin1String("Tazmer"));
            emit plain->sigSelectVideoPath(video);
        } else {
            EXPECT_EQ(QLatin1String(model), QLatin1String("Grelp")) << "the Grelp family's library lists interactive backgrounds";
            // The 0 goes with a video path and an empty action. The next test sends 1 with an
            // empty path and a filled action.
            emit qobject_cast<KXBackgroundLibraryElbrin *>(library)->sigSelectVideoPath(video, 0, {});
        }
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->videoMode()) << "the picked video is loaded";
        EXPECT_EQ(editor->modelKey(), QLatin1String(model));
        editor->close();
        library->close();
        // Events left by the two closed windows are handled while the device and its view still
        // exist.
        QCoreApplication::processEvents();
        device.reset();
    }
}

// An interactive background picked in a Grelp pad's library becomes the action of its
// interactive background key, in the scene on disk.
TEST_F(BackgroundApply, AnInteractiveBackgroundPickedInTheAreasLibraryBecomesTheBackgroundKeysAction)
{
    openWithScene("Grelp");
    // The view shows its main scene, as the window has it shown.
    device->view->onPageChanged(device->view->pageBar()->getCurrentMainProfileName());
    device->view->getBackGroundDisplayWidget()->onSelectBackgroundLib();
    KXBackgroundLibraryElbrin *library = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *elbrin = qobject_cast<KXBackgroundLibraryElbrin *>(window); elbrin && elbrin->isVisible())
            library = elbrin;
    }
    ASSERT_TRUE(library);
    InteractivePluginActionBackgroundData picked;
    // The object has no ActionID. The key must still have one afterwards, so it is given when the
    // action is placed.
    picked.actionObject = QJsonObject{{"UUID", "com.example.painter.background"}, {"Name", "Painter"},
                                      {"States", QJsonArray{QJsonObject()}}, {"Settings", QJsonObject()}};
    // No video path is sent here; the background comes wholly from the action object.
    emit library->sigSelectVideoPath(QString(), 1, picked);
    KXActionCanvasLabel *key = device->view->getInteractiveBackgroundLabel();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->getActionData().UUID, "com.example.painter.background");
    EXPECT_FALSE(key->getActionData().ActionID.isEmpty());
    // The key changes at once, but the scene may be written later, so the manifest is read again
    // until the action's UUID turns up, for ten seconds at most.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] {
        return QJsonDocument(sceneManifest()).toJson().contains("com.example.painter.background");
    }, 10000)) << QJsonDocument(sceneManifest()).toJson().toStdString();
    library->close();
    QCoreApplication::processEvents();
}

// The video is the one the program ships (its data folder), in the folder the default-scene
// map gives the model: several models share one, some under another name.
TEST_F(BackgroundApply, AFirstUsedPirrelProGetsItsDefaultBackgroundVideo)
{
    // The folder lies in this test's own home, so the copies below meet no existing file;
    // QFile::copy() does not overwrite one.
    const QString installed = TestEnvironment::currentHome() + "/installed";
    Utilities::setInstalledDataPath(installed);
    struct Case
    {
        const char *model;
        const char *folder;
    };
    // The first model's folder has the model's own name, the second one's is spelled with
    // underscores. Using the model name as the folder would fail for the second.
    for (const Case &c : {Case{"PirrelPro", "PirrelPro"}, Case{"MarrowenClovanGMax", "Marrowen_Clovan_G_Max"}}) {
        SCOPED_TRACE(c.model);
        const QString folder = installed + "/defaultData/defaultProfiles/" + c.folder;
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(MediaFixtures::path("mpeg4_30_480"), folder + "/default.mp4"));
        // Making the device for an unused serial number is all it takes: the settings are read
        // right after, with no Apply.
        device = std::make_unique<EditorDevice>(c.model, "FIRST01");
        const QString group = QString::fromLatin1(c.model) + "FIRST01";
        const QString video = settingsValue(group, "FullPixMap_VEDIO_DEV");
        EXPECT_TRUE(QFile::exists(video)) << video.toStdString();
        EXPECT_EQ(settingsValue(group, "VEDIO_scale_w_Full"), "800");
        EXPECT_EQ(settingsValue(group, "VEDIO_scale_h_Full"), "480");
        EXPECT_FALSE(settingsValue(group, "TopPixMap_UI").isEmpty());
        if (QLatin1String(c.model) == QLatin1String("PirrelPro")) {
            // Shown on the device: the view plays the recorded whole-screen video.
            device->view->UpdateBackground();
            // Three frames on layer 0 show that the video is playing and that more than a single
            // picture was sent.
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return layerZero().size() >= 3; }, 20000));
            EXPECT_EQ(layerZero().first().width, 800);
            EXPECT_EQ(layerZero().first().height, 480);
        }
        // The next round makes another device, so this one goes first, along with its playing
        // video.
        device.reset();
    }
    // The path is static and would otherwise carry over into later tests.
    Utilities::setInstalledDataPath(QString());
}

// No default video is shipped: the first use of two Pirrel Pros says so once, by the path it
// looked at, and records nothing for either.
TEST_F(BackgroundApply, WithoutADefaultVideoTheFirstUseSaysSoOnceAndRecordsNothing)
{
    // A data folder of this test's own: the path is said once a run.
    Utilities::setInstalledDataPath(TestEnvironment::currentHome() + "/installed-without-video");
    // Built by the same function that resolves installed data, so it can be compared with the path
    // in the log line.
    const QString video = Utilities::installedDataPath("defaultData/defaultProfiles/PirrelPro/default.mp4");
    ASSERT_FALSE(QFile::exists(video));
    // Created before the devices, because the message is logged while the first of them is being
    // made.
    LogCapture logs;
    // Both serial numbers are new and lead to the same missing file, so the second device must
    // stay quiet.
    for (const char *serial : {"BARE01", "BARE02"}) {
        device = std::make_unique<EditorDevice>("PirrelPro", serial);
        EXPECT_TRUE(settingsValue(QStringLiteral("PirrelPro") + serial, "FullPixMap_VEDIO_DEV").isEmpty()) << serial;
        device.reset();
    }
    const QStringList told = LogCapture::linesWith(QStringLiteral("No default background video at"));
    ASSERT_EQ(told.size(), 1) << LogCapture::linesWith(QStringLiteral("background")).join('\n').toStdString();
    EXPECT_TRUE(told.first().contains(video)) << told.first().toStdString();
    // A missing file is its own case and must not also be reported as one that failed to read.
    EXPECT_TRUE(LogCapture::linesWith(QStringLiteral("could not be read")).isEmpty());
    Utilities::setInstalledDataPath(QString());
}

TEST_F(BackgroundApply, TheRangeBarShowsTheFrameAtAHandleAndKeepsItsSpanAcrossFiles)
{
    KXTolbrinBackGroundStyle editor{nullptr};
    editor.setSelectArea(2);
    editor.InitImage(MediaFixtures::path("h264_25"));
    CustomProgressBar *bar = editor.rangeBar();
    ASSERT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->videoPath(), MediaFixtures::path("h264_25"));
    // A deep copy, so the first frame is still there to compare once the editor has put another in
    // its place.
    const QImage first = editor.sourceImage().copy();
    // Drag the right handle to the middle: the frame there replaces the canvas's picture.
    const QPoint right(bar->handleX(100), 23);
    QMouseEvent press(QEvent::MouseButtonPress, right, bar->mapToGlobal(right), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    // As in a real drag, the move has no button of its own but reports the left one as held. The
    // release does the opposite: it names the left button and reports none held.
    QMouseEvent move(QEvent::MouseMove, QPointF(389, 23), bar->mapToGlobal(QPointF(389, 23)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(389, 23), bar->mapToGlobal(QPointF(389, 23)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    EXPECT_EQ(bar->getRightValue(), 50);
    EXPECT_EQ(editor.sourceImage().size(), first.size());
    EXPECT_NE(editor.sourceImage(), first);
    // The handle's value reaches the geometry that Apply uses, so the video would end at 50
    // percent.
    EXPECT_EQ(editor.applyGeometry().placement.rightValue, 50);

    // A file that cannot be probed disables the bar; the next video keeps the span.
    const QString broken = MediaFixtures::outputDir() + "/broken.mp4";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 equal bytes are not a video, so probing has to fail although the file exists and is not
    // empty.
    file.write(QByteArray(4096, 'x'));
    // Closing writes the buffered bytes out before the bar opens the file.
    file.close();
    bar->VedioModOpenFile(broken);
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->duration(), 0);
    // A valid file enables the bar again. The right handle is still at 50 from the drag, neither
    // set back to 100 nor lost through the broken file.
    editor.InitImage(MediaFixtures::path("mpeg4_15"));
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->getRightValue(), 50);
}
