// Scene changes: the switch on the shown device and on another one, a new scene with the
// card-layout dialog of the card-screen pad, and a deleted scene by each road, driven by QTest.
#include "droptestsupport.h"
#include "englishinterface.h"
#include "mainwindowfixture.h"
#include "runningtrevix.h"
#include "unwritablefolder.h"

#include "canvas/kxactioncanvaswidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "mainwindow/jorskscenelayoutdialog.h"
#include "common/languageutilities.h"
#include "controls/kxradiobutton.h"
#include "keys/keyinteractionhooks.h"
#include "sceneeditor/kxpages.h"
#include "sceneeditor/kxprofileeditor.h"
#include "sceneeditor/kxprofilelistwidget.h"
#include "settings/kxsetting.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/custommessagebox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QImage>
#include <QGridLayout>
#include <QImage>
#include <QFileInfo>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// The index is padded to four decimal digits, so 1 gives "SCEN0001-0000-..." and 20 gives
// "SCEN0020-0000-...". Equal indices name the same folder, so the scenes of one test need
// different ones.
QString folderOf(int index)
{
    return QStringLiteral("SCEN%1-0000-0000-0000-000000000000.riDuzoziv").arg(index, 4, 10, QLatin1Char('0'));
}

// A scene of the device with one titled action on its first key.
ProfileInformation writeScene(int index, const QString &serial, const QString &title)
{
    // The folder name serves three times: as the directory, as the current page and as the one
    // entry of the page list. The scene's own folder therefore counts as its first page, and tests
    // that add a page must keep it at the front of the list.
    const QString folder = folderOf(index);
    const QString path = Utilities::getTrevixProfilePath() + "/" + folder;
    // The title is written both as the scene's name and as the title of its one key at "0,0". That
    // is what lets the tests tell from a key on the pad which scene is shown. The ActionID takes
    // the index, so scene 2 gets "2-1-1-1-1" and keys of differently numbered scenes do not share
    // an ID.
    KXProfileManager::saveJsonSafely(
        path + "/manifest.json",
        QJsonObject{{"Name", title},
                    {"DeviceUUID", "Tazmer"},
                    {"DeviceSerialNumber", serial},
                    {"Version", "1.0"},
                    {"Pages", QJsonObject{{"Current", folder}, {"Pages", QJsonArray{folder}}}},
                    {"Actions", QJsonObject{{"0,0", QJsonObject{{"ActionID", QStringLiteral("%1-1-1-1-1").arg(index)},
                                                                 {"UUID", "com.quenby.trevix.device.brightness"},
                                                                 {"Name", "Brightness"},
                                                                 {"States", QJsonArray{QJsonObject{{"Title", title}}}}}}}}});
    // The record repeats what the manifest says, so a test can hand it to the window or compare it
    // with the device's stored record without reading the file back. The path is in the platform's
    // separators.
    return ProfileInformation(folder, QDir::toNativeSeparators(path), "Tazmer", title, QString(), serial);
}

// The model is fixed to "Tazmer" and the serial picks the pad, so two pads of one model can be
// asked separately. The lookup also fills a path, which is dropped here.
QString recordedScene(const QString &serial)
{
    QString name;
    QString path;
    Utilities::getDeviceConfig(QStringLiteral("Tazmer"), name, path, serial);
    return name;
}

// The names come from the scene store's list, not from the folders on disk. Tests take the list
// before and after a step and compare the two, so the result keeps the store's order.
QStringList sceneNamesOf(const QString &model)
{
    QStringList names;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value(model))
        names.append(scene.folderName);
    return names;
}

// Answers the modal dialog that the next step opens: clicks the layout (or none), lets the test
// look at the dialog, and clicks a button.
void answerLayoutDialog(int layout, QDialogButtonBox::StandardButton button, const QString &screenshot = QString(),
                        const std::function<void(JorskSceneLayoutDialog *)> &look = {})
{
    // A modal dialog blocks its caller, so the answer has to be queued before the step that opens
    // it: the zero timer fires inside the dialog's own event loop. The arguments are captured by
    // copy because this function has returned by then. With no layout dialog open, the assertion
    // fails and ends only this lambda, not the test.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<JorskSceneLayoutDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A negative layout clicks nothing, which leaves the dialog's own preselection to be
        // tested.
        if (layout >= 0)
            dialog->buttonGroup()->button(layout)->click();
        if (!screenshot.isEmpty())
            dialog->grab().save(screenshot);
        // The look comes after the layout is clicked and before the button closes the dialog, so
        // it sees the chosen state. An empty function counts as false and is skipped.
        if (look)
            look(dialog);
        // This click ends the modal loop; without it the step that opened the dialog would not
        // return to the test.
        dialog->findChild<QDialogButtonBox *>()->button(button)->click();
    });
}

// The blue pixels of the check mark's corner: right of the picture, above it, inside the frame.
int checkMarkPixels(QAbstractButton *button)
{
    // The grabbed picture is in device pixels while the button's width is in logical ones, so the
    // coordinates are scaled before a pixel is read. At a ratio of 2 the logical point (80, 3) is
    // read at (160, 6).
    const QImage shot = button->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    int count = 0;
    // For a button 100 wide this samples x from 80 to 96 and y from 3 to 9, 119 points in all.
    // Since the steps are logical, a higher screen ratio does not add samples, and the thresholds
    // in the test hold on such screens too.
    for (int y = 3; y < 10; ++y)
        for (int x = button->width() - 20; x < button->width() - 3; ++x) {
            const QColor pixel = shot.pixelColor(int(x * ratio), int(y * ratio));
            // Strong blue alone would also match white, whose blue is 255; the low limit on red is
            // what keeps white and light greys out of the count.
            count += pixel.blue() > 180 && pixel.red() < 90 ? 1 : 0;
        }
    return count;
}

// Windows showing pads of one model and their scenes.
class PadScenes : public MainWindowTest
{
protected:
    // One pad "SER-S", current, showing the scene.
    void showPad(const ProfileInformation &shown)
    {
        // The pad, the current device and its recorded scene are all in place before the window is
        // made and connected, so the scene asked for is the one it starts with. A test that writes
        // further scenes or pages does so before calling this.
        pad = attach(QStringLiteral("Tazmer"), QStringLiteral("SER-S"));
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("SER-S"));
        Utilities::saveDeviceConfig("Tazmer", shown.folderName, shown.folderPath, "SER-S", QString());
        makeWindow();
        window->connectToDevices();
        // A failed assertion in a helper leaves only the helper, and the calling test runs on.
        // Callers that go on to use the view should wait for a title or check for a fatal failure
        // first.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget(); }, kWaitMs));
    }

    // The title of the first key with an action on the view shown.
    QString shownTitle() const
    {
        // A scene from writeScene has one key with an action, so the first one found is the one
        // that names the scene. A key without states gives an empty title, since Qt's JSON access
        // yields an undefined value for a missing element.
        for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
            if (key->haveAction())
                return key->getActionData().States.at(0).toObject().value("Title").toString();
        // No key has an action until the scene is on the view. The empty result lets the tests
        // poll this function until the expected title appears.
        return QString();
    }

    // Two pads, the first shown: the first has one scene, the second two, showing its first.
    void showTwoPads()
    {
        // The third scene belongs to the second pad but is recorded for no device. It is the scene
        // that pad is switched to, or falls back on when its shown one is deleted.
        shownScene = writeScene(1, "SER-S", "Shown");
        otherFirst = writeScene(2, "SER-T", "Other one");
        otherSecond = writeScene(3, "SER-T", "Other two");
        attach(QStringLiteral("Tazmer"), QStringLiteral("SER-S"));
        attach(QStringLiteral("Tazmer"), QStringLiteral("SER-T"));
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("SER-S"));
        // Both pads are of one model, so only the serial keeps their records apart.
        Utilities::saveDeviceConfig("Tazmer", shownScene.folderName, shownScene.folderPath, "SER-S", QString());
        Utilities::saveDeviceConfig("Tazmer", otherFirst.folderName, otherFirst.folderPath, "SER-T", QString());
        makeWindow();
        window->connectToDevices();
        // Both views are awaited because titleOn uses the view of the serial it is given without
        // checking that it exists.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] { return window->canvas()->getDeviceWidget("Tazmer", "SER-T") && window->canvas()->getDeviceWidget("Tazmer", "SER-S"); },
            kWaitMs));
    }

    // The title of the first key with an action on that pad's view.
    QString titleOn(const QString &serial) const
    {
        // Unlike shownTitle, this reads a pad that need not be the current one. The pad's view
        // must already exist, as it does once showTwoPads has succeeded.
        for (KXActionCanvasLabel *key : window->canvas()->getDeviceWidget("Tazmer", serial)->getActionCanvasLabelListRef())
            if (key->haveAction())
                return key->getActionData().States.at(0).toObject().value("Title").toString();
        return QString();
    }

    // Only showTwoPads fills these three records; in a test that calls showPad they stay empty.
    ProfileInformation shownScene;
    ProfileInformation otherFirst;
    ProfileInformation otherSecond;
};

} // namespace

// The scene is switched once by calling the window's handler and once through the scene bar's
// signal. The event count of 1 and then 2 shows that the signal reaches the same handler, and does
// so exactly once.
TEST_F(PadScenes, SwitchingTheShownDevicesSceneShowsItAndRecordsIt)
{
    const ProfileInformation first = writeScene(1, "SER-S", "Alpha");
    const ProfileInformation second = writeScene(2, "SER-S", "Beta");
    showPad(first);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));

    window->onProfileChanged(second, true);
    // The record is read without running the event loop, so the handler must store it before it
    // returns. The keys on the pad may follow later and are awaited.
    EXPECT_EQ(recordedScene("SER-S"), second.folderName);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Beta"; }, kWaitMs));
    EXPECT_EQ(window->eventCount("onProfileChanged"), 1);

    // The scene bar's choice switches back.
    emit window->sceneBar()->sigSelectProfile(first);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));
    EXPECT_EQ(window->eventCount("onProfileChanged"), 2);
}

// The first pad is current while the second one's scene changes. Record, keys and page bar are
// checked on both sides, so a switch that touched the current pad would show up as well.
TEST_F(PadScenes, SwitchingAnotherDevicesSceneRefreshesOnlyThatDevice)
{
    showTwoPads();
    // The spy is made after both pads are up, so the page bar signals of the start are not
    // counted.
    QSignalSpy pageBars(window->canvas(), &KXActionCanvasWidget::sigInitPageWidget);

    window->onProfileChanged(otherSecond, true);
    EXPECT_EQ(recordedScene("SER-T"), otherSecond.folderName);
    EXPECT_EQ(recordedScene("SER-S"), shownScene.folderName);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return titleOn("SER-T") == "Other two"; }, kWaitMs));
    EXPECT_EQ(titleOn("SER-S"), "Shown");
    // This must stop the test on failure, because the next line takes the first signal and there
    // may be none. The signal carries the view it is meant for, which has to be the second pad's.
    ASSERT_EQ(pageBars.count(), 1);
    EXPECT_EQ(pageBars.first().first().value<KXDeviceDisplayWidget *>(), window->canvas()->getDeviceWidget("Tazmer", "SER-T"));
}

// No pad is attached: the recorded current model alone decides that a new scene asks for a layout.
// The three rounds share one window, so the last one also shows that an earlier choice is not
// carried over.
TEST_F(MainWindowTest, ANewSceneOfTheCardPadAsksForItsCardLayout)
{
    makeWindow();
    Utilities::saveCurrentDevice(QStringLiteral("Jorsk"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-J"));

    // "Back" chooses nothing and creates nothing.
    answerLayoutDialog(0, QDialogButtonBox::Cancel);
    window->onCreateProfile();
    // Layout 0 was clicked before the dialog was cancelled, yet the result is -1. A click alone
    // must not count as a choice.
    EXPECT_EQ(window->lastCreatedSceneLayout(), -1);

    // The picture of the dialog, when asked for (for looking at it).
    const QString folder = qEnvironmentVariable("TREVIX_TEST_SCREENSHOTS");
    // The chosen layout shows the check mark, and only it.
    QList<int> marks;
    // The marks are filled through a reference. This works because the dialog runs inside
    // onCreateProfile, so the timer fires while the list is still in scope.
    answerLayoutDialog(3, QDialogButtonBox::Ok, folder.isEmpty() ? QString() : folder + "/card-dialog.png",
                       [&marks](JorskSceneLayoutDialog *dialog) {
                           for (int id = 0; id < 5; ++id)
                               marks << checkMarkPixels(dialog->buttonGroup()->button(id));
                       });
    window->onCreateProfile();
    EXPECT_EQ(window->lastCreatedSceneLayout(), 3);
    ASSERT_EQ(marks.size(), 5);
    for (int id = 0; id < 5; ++id) {
        // The chosen layout needs more than 3 blue points rather than an exact number, since the
        // edge of the drawn mark can vary. On the other four, one blue point is already a failure.
        if (id == 3)
            EXPECT_GT(marks.at(id), 3) << "the check mark on the chosen layout";
        else
            EXPECT_EQ(marks.at(id), 0) << id;
    }

    // Untouched, the layout is 2.
    answerLayoutDialog(-1, QDialogButtonBox::Ok);
    // The round before ended with layout 3, so a result of 2 can only come from a fresh
    // preselection.
    window->onCreateProfile();
    EXPECT_EQ(window->lastCreatedSceneLayout(), 2);
}

// A scene made on a Jorsk shown on screen stores its keys' device sizes right at once (the
// key row is 626 editor pixels wide: 186 device pixels a key), so the next start of the real
// program on that scene finds nothing to correct.
TEST_F(MainWindowTest, ANewJorskScenesKeySizesAreRightAtOnceAndTheNextStartKeepsThem)
{
    // The serial is that of the simulated device of this model, not an invented one. The scene
    // made here is then recorded for the device that the program started below simulates.
    const QString serial = SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Jorsk"))->serialNumber;
    attach(QStringLiteral("Jorsk"), serial);
    Utilities::saveCurrentDevice(QStringLiteral("Jorsk"));
    Utilities::saveCurrentSerialNumber(serial);
    makeWindow();
    // The wait below asks for a visible key row, and a child widget is not visible until its
    // window has been shown.
    window->show();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(QStringLiteral("Jorsk"), serial);
            return view && view->isDeviceOpen() && view->getJorskShowWidget() && view->getJorskShowWidget()->isVisible();
        },
        kWaitMs));
    const QStringList before = sceneNamesOf("Jorsk");
    answerLayoutDialog(-1, QDialogButtonBox::Ok);
    emit window->sceneBar()->sigCreateProfile();
    QStringList made = sceneNamesOf("Jorsk");
    // Taking the earlier names away leaves the new scene, whose folder name the test cannot know
    // beforehand. Exactly one name must remain, because the manifest path is built from it.
    for (const QString &name : before)
        made.removeAll(name);
    ASSERT_EQ(made.size(), 1);
    const QString manifest = Utilities::getTrevixProfilePath() + QLatin1Char('/') + made.first() + QStringLiteral("/manifest.json");
    // The sizes are read from the disk at each call, so the same lambda serves before and after
    // the second run. A missing object or array on the way gives an empty list, which the count of
    // 9 then catches.
    const auto keySizes = [&manifest] {
        const QJsonObject scene = QJsonDocument::fromJson(TestEnvironment::readFile(manifest)).object();
        QList<QSize> sizes;
        for (const QJsonValue &key : scene.value("Actions").toObject().value("jorskV2KeyList").toObject().value("Actions").toArray())
            sizes.append(QSize(key.toObject().value("Width").toInt(), key.toObject().value("Height").toInt()));
        return sizes;
    };
    // Saves may still be waiting in the store. Without the flush the manifest could be read before
    // the new scene's sizes are in it.
    KXProfileManager::instance()->flushPendingProfileSaves();
    const QList<QSize> first = keySizes();
    ASSERT_EQ(first.size(), 9) << TestEnvironment::readFile(manifest).toStdString();
    for (const QSize &size : first)
        EXPECT_EQ(size, QSize(186, 66));
    // The window is closed before the program is started on the same profile folder, so that a
    // late save of this process cannot mix with what the second run writes.
    quitWindow();

    {
        // The inner block ends the life of this object before the manifest is read again for the
        // comparison.
        RunningTrevix trevix({QStringLiteral("--simulate-device"), QStringLiteral("Jorsk")});
        ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
        // The log line marks the point where the device is open; it may take up to 30 seconds.
        // Only after it does the fixed wait give the view time to store a correction, which is
        // what the test wants to rule out.
        ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("Open USB device successfully")); }, 30000));
        QTest::qWait(3000); // the view has shown the scene and stored what it corrects
    }
    // The comparison covers all nine sizes in order. A second run that rounded a single key
    // differently would fail here, even though it showed the scene properly.
    EXPECT_EQ(keySizes(), first);
}

// A scene of the older layout keeps a key's picture as "state0.png" in a folder named after
// the key: the program started on it shows that picture, moved into the scene's Images folder,
// instead of replacing it by the action's default picture.
TEST_F(MainWindowTest, TheProgramStartedOnAnOlderLayoutSceneKeepsTheKeysOwnPicture)
{
    // The scene is first made by the window itself and then changed by hand on the disk into the
    // older form. The manifest is thus a real one in everything but the key at "0,2".
    const QString model = QStringLiteral("VelkorV3");
    const QString serial = SimulatedDeviceStartup::descriptionForModel(model)->serialNumber;
    showDeviceKeys(model, serial);
    window->show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
            return view && view->isDeviceOpen();
        },
        kWaitMs));
    // Waiting saves are written and the window is closed before the manifest is edited. In the
    // other order a late save could replace the edited file.
    KXProfileManager::instance()->flushPendingProfileSaves();
    QString sceneName, scenePath;
    Utilities::getDeviceConfig(model, sceneName, scenePath, serial);
    ASSERT_FALSE(scenePath.isEmpty());
    quitWindow();

    const QString manifest = scenePath + QStringLiteral("/manifest.json");
    QJsonObject scene = QJsonDocument::fromJson(TestEnvironment::readFile(manifest)).object();
    QJsonObject actions = scene.value(QStringLiteral("Actions")).toObject();
    // In the older form the image is a bare file name, and the key's coordinates give the folder
    // it lies in. The name alone therefore does not lead to the picture; the program has to
    // combine the two.
    actions.insert(QStringLiteral("0,2"), QJsonObject{{"ActionID", "older-layout-key"},
                                                      {"Name", "Hotkey"},
                                                      {"UUID", "com.quenby.trevix.system.hotkey"},
                                                      {"State", 0},
                                                      {"States", QJsonArray{QJsonObject{{"Image", "state0.png"}}}},
                                                      {"Settings", QJsonObject()}});
    scene.insert(QStringLiteral("Actions"), actions);
    TestEnvironment::writeFile(manifest, QJsonDocument(scene).toJson());
    const QString legacy = scenePath + QStringLiteral("/0,2/CustomImages/state0.png");
    // QImage::save does not create folders, so the path down to the picture has to be made first.
    QDir().mkpath(QFileInfo(legacy).absolutePath());
    // One solid colour makes the picture recognisable by a single pixel later, and it differs from
    // the action's default picture. PNG is lossless, so the colour can be compared exactly.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(legacy));

    {
        RunningTrevix trevix({QStringLiteral("--simulate-device"), model});
        ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return lastRunLog().contains(QStringLiteral("Open USB device successfully")); }, 30000));
        QTest::qWait(3000); // the view has shown the scene and stored what it corrects
    }
    const QJsonObject key = QJsonDocument::fromJson(TestEnvironment::readFile(manifest))
                                .object().value(QStringLiteral("Actions")).toObject().value(QStringLiteral("0,2")).toObject();
    const QString image = key.value(QStringLiteral("States")).toArray().at(0).toObject().value(QStringLiteral("Image")).toString();
    // This check comes before the one on the ending so that the failure most likely to matter is
    // reported in its own words: the default picture in place of the user's.
    EXPECT_NE(image.toStdString(), "images/system.hotkey.svg") << "the key's picture was replaced by the default";
    ASSERT_TRUE(image.endsWith(QStringLiteral(".png"))) << image.toStdString();
    // The name in the manifest is now relative to the scene's Images folder. Loading the file from
    // there proves that the manifest and the disk agree, not just that the text was changed.
    const QImage moved(scenePath + QStringLiteral("/Images/") + image);
    ASSERT_FALSE(moved.isNull()) << image.toStdString();
    EXPECT_EQ(moved.pixelColor(20, 20), QColor(Qt::blue));
    // The old file must be gone: the picture is moved, not copied.
    EXPECT_FALSE(QFileInfo::exists(legacy));
}

// No answer is queued for a dialog here. If one opened, onCreateProfile would block in it, so the
// plain return of the call is part of what is tested.
TEST_F(MainWindowTest, ANewSceneOfAKeyPadIsMadeAndShownWithoutADialog)
{
    attach(QStringLiteral("Tazmer"), QStringLiteral("SER-N"));
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-N"));
    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->currentDeviceWidget(); }, kWaitMs));
    // The list is taken after the pad is connected, so a scene that the connection itself may add
    // is not mistaken for the new one.
    const QStringList before = sceneNamesOf("Tazmer");
    window->onCreateProfile();
    EXPECT_EQ(window->lastCreatedSceneLayout(), 2);
    const QStringList after = sceneNamesOf("Tazmer");
    ASSERT_EQ(after.size(), before.size() + 1);
    QString name;
    QString path;
    Utilities::getDeviceConfig("Tazmer", name, path, "SER-N");
    // The device's record must name a scene that is in the new list but not in the old one, which
    // means the new scene was also made the shown one.
    EXPECT_FALSE(before.contains(name));
    EXPECT_TRUE(after.contains(name));
    // The single event belongs to the new scene; connecting the pad must not have counted as a
    // scene change.
    EXPECT_EQ(window->eventCount("onProfileChanged"), 1);
}

// A scene made in this run is one the settings window's scene list knows: the scene bar's
// remove button asks about it there and removes it.
TEST_F(MainWindowTest, ASceneMadeInThisRunIsListedInTheSettingsAndCanBeRemovedFromTheBar)
{
    showPadKeys();
    QStringList questions;
    KXProfileEditor::Dialogs dialogs;
    // The handler stands in for the message box: it keeps the text for the checks and answers Yes,
    // so nothing waits for a user. It holds a reference to a local list, and setDialogs is static,
    // so the handler is cleared at the end of the test.
    dialogs.message = [&questions](QMessageBox &box) {
        questions.append(box.text());
        return int(QMessageBox::Yes);
    };
    KXProfileEditor::setDialogs(dialogs);
    const QStringList before = sceneNamesOf("Tazmer");
    window->sceneBar()->findChild<QPushButton *>(QStringLiteral("createProfileButton"))->click();
    const QStringList after = sceneNamesOf("Tazmer");
    ASSERT_EQ(after.size(), before.size() + 1);
    QString created;
    // The new scene is found by its folder name, because the display name is chosen by the program
    // and not known to the test.
    for (const QString &name : after)
        if (!before.contains(name))
            created = name;
    // The optional tells a scene that was not found from one with empty fields, and the assertion
    // below stops the test before it is used.
    std::optional<ProfileInformation> shownScene;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value("Tazmer"))
        if (scene.folderName == created)
            shownScene = scene;
    ASSERT_TRUE(shownScene.has_value());
    const QString createdName = shownScene->Name;

    // Settings > Scenes lists it beside the scene there was.
    auto *list = window->settingWindow()->profileEditor()->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    // One row more than before: the list has taken in the new scene without being opened again.
    EXPECT_EQ(list->count(), before.size() + 1);

    window->sceneBar()->findChild<QPushButton *>(QStringLiteral("removeProfileButton"))->click();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains(createdName)) << questions.first().toStdString();
    // The whole list is compared, not just its length, so removing a different scene would not
    // pass.
    EXPECT_EQ(sceneNamesOf("Tazmer"), before);
    EXPECT_EQ(list->count(), before.size());
    KXProfileEditor::setDialogs({});
}

// A double click on a scene button renames the scene: the button, the settings window's
// list and the manifest all carry the new name; the keyboard's other clicks do not.
TEST_F(MainWindowTest, ADoubleClickOnASceneButtonRenamesTheScene)
{
    showPadKeys();
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    ASSERT_FALSE(bar->sceneButtons().isEmpty());
    KXRadioButton *button = bar->sceneButtons().first();
    int asked = 0;
    // The asker replaces the text dialog. The last argument is both input and output, and
    // returning true accepts it. The name is given with spaces around it on purpose: "  Studio  "
    // has to arrive as "Studio" in all three places.
    bar->setTextAsker([&asked](QWidget *, const QString &title, const QString &, QString &text) {
        ++asked;
        EXPECT_EQ(title, LanguageUtilities::text("RenameSelectedScene", QStringLiteral("重命名选中的场景")));
        text = QStringLiteral("  Studio  ");
        return true;
    });
    // The single clicks come first and are checked on their own, so the one question counted
    // afterwards can only stem from the double click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(asked, 0);
    QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(button->captionLabel()->text(), QStringLiteral("Studio"));
    // The button, the settings list and the store are read separately, because each holds its own
    // copy of the name and a rename that misses one would leave the window contradicting itself.
    auto *list = window->settingWindow()->profileEditor()->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed.append(list->item(row)->data(KXProfileListWidget::NameRole).toString());
    EXPECT_TRUE(listed.contains(QStringLiteral("Studio"))) << listed.join(',').toStdString();
    QStringList stored;
    for (const ProfileInformation &scene : KXProfileManager::instance()->getManifestProfileNameList().value("Tazmer"))
        stored.append(scene.Name);
    EXPECT_TRUE(stored.contains(QStringLiteral("Studio"))) << stored.join(',').toStdString();
}

// A keyboard that comes back gets the scene the user clicked last in the scene bar: once it is
// ready the bar's last clicked scene button is clicked again, as a user's click, so the bar
// takes it as its current and previous click.
TEST_F(MainWindowTest, AReturningKeyboardClicksTheSceneButtonClickedLast)
{
    const QString model = QStringLiteral("VarnokPro");
    const QString serial = QStringLiteral("KB-R");
    auto keyboard = attach(model, serial);
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    makeWindow();
    // The timings and the connect delay are set to zero before the keyboard connects, so the test
    // waits for events and not for the pauses used in normal running.
    window->setSessionTimings({0, 0, 0});
    followPlugs();
    window->canvas()->setKeyboardConnectDelay(0);
    // The spy has to exist before the devices are connected, or the first ready signal could be
    // missed and the later count of 2 would not be reached.
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() == 1; }, kWaitMs));

    KXDeviceProfileManageWidget *bar = window->sceneBar();
    // The test needs a scene to switch to. If the keyboard starts with a single one, a second is
    // made through the bar.
    if (bar->sceneButtons().size() < 2)
        window->sceneBar()->findChild<QPushButton *>(QStringLiteral("createProfileButton"))->click();
    const QList<KXRadioButton *> buttons = bar->sceneButtons();
    ASSERT_GE(buttons.size(), 2);
    // The button chosen is one that is not current, so that clicking it is a real change. The
    // guarded pointer turns null if the bar destroys the button, which is checked before it is
    // used again.
    const QPointer<KXRadioButton> other =
        buttons.first() == bar->getCurrentClickedButton() ? buttons.at(1) : buttons.first();
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_EQ(bar->getCurrentClickedButton(), other.data());
    const QPointer<KXRadioButton> clickedBefore = bar->getPreClickedButton();
    // Before the unplug the current click is this button and the previous click is another one.
    // This difference is what gives the final check on the previous click its meaning.
    ASSERT_NE(clickedBefore.data(), other.data());

    KXSimulatedDeviceHub::instance().detach(keyboard);
    // A view that is gone and a view that is merely closed both count as unplugged.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(model, serial);
        return !view || !view->isDeviceOpen();
    }, kWaitMs));
    ASSERT_TRUE(other) << "the bar keeps its buttons while the keyboard is away";
    // The spy is made after the user's click and before the keyboard returns, so it counts only
    // the click that the return causes.
    QSignalSpy clickedAgain(other.data(), &QAbstractButton::clicked);
    keyboard = attach(model, serial);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() == 2; }, kWaitMs));
    ASSERT_TRUE(other);
    // Exactly one click is expected. It moves the button from current to previous and sets it as
    // current again, so both end up the same; merely restoring the checked state would leave the
    // previous click at the other button.
    EXPECT_EQ(clickedAgain.count(), 1);
    EXPECT_EQ(bar->getCurrentClickedButton(), other.data());
    EXPECT_EQ(bar->getPreClickedButton(), other.data()) << "the bar took the click as a user's";
    EXPECT_TRUE(other->isChecked());
}

TEST(JorskSceneLayoutDialog, FiveChoicesInTheirGridWithTheMiddleOnePreselected)
{
    // The object is named so that it lives to the end of the test. An unnamed one would be
    // destroyed at the end of its line, before the English texts are compared.
    const EnglishInterface english;
    JorskSceneLayoutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Scene"));
    EXPECT_EQ(dialog.width(), 760);
    EXPECT_EQ(dialog.selectedLayout(), 2);
    const QStringList names = {"Six small cards", "One large card and three small cards", "Two large cards and two small cards",
                                "Three large cards", "One full-width card"};
    auto *grid = dialog.findChild<QGridLayout *>();
    ASSERT_NE(grid, nullptr);
    for (int id = 0; id < 5; ++id) {
        QAbstractButton *button = dialog.buttonGroup()->button(id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), names.at(id));
        EXPECT_TRUE(button->property("layoutChoice").toBool());
        // The row and column start at -1. A button that is not in the grid leaves them so and
        // fails the comparison, where a start value of 0 would pass for the first choice.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        // The grid is two columns wide and filled row by row: choice 3 lies at row 1, column 1,
        // and choice 4 alone at row 2, column 0.
        EXPECT_EQ(row, id / 2);
        EXPECT_EQ(column, id % 2);
    }
    auto *box = dialog.findChild<QDialogButtonBox *>();
    EXPECT_EQ(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Create Scene"));
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Back"));
}

TEST_F(MainWindowTest, TheStartListsEverySceneAndLoadsThoseNotShownAfterTheFirstShow)
{
    const ProfileInformation shownScene = writeScene(1, "SER-S", "Shown");
    const ProfileInformation otherFirst = writeScene(2, "SER-T", "Other one");
    const ProfileInformation otherSecond = writeScene(3, "SER-T", "Other two");
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("SER-S"));
    Utilities::saveDeviceConfig("Tazmer", shownScene.folderName, shownScene.folderPath, "SER-S", QString());
    Utilities::saveDeviceConfig("Tazmer", otherFirst.folderName, otherFirst.folderPath, "SER-T", QString());
    // The window is made with no pad attached, so the state before the first show can be examined
    // before any device asks for a scene.
    makeWindow();
    KXProfileManager *store = KXProfileManager::instance();
    // The title is taken from the store's data and not from the disk, so it tells whether the
    // scene's keys were really loaded.
    const auto titleIn = [store](const ProfileInformation &scene) {
        return store->getProfileData(scene.folderName, scene.folderPath).manifest.object()["Actions"].toObject()["0,0"]
            .toObject()["States"].toArray().at(0).toObject()["Title"].toString();
    };

    // Before the window is shown every scene is listed, the others' keys wait.
    const QStringList listed = sceneNamesOf("Tazmer");
    // The names are compared as sets, since the order of the list is not what is tested here.
    EXPECT_EQ(QSet<QString>(listed.cbegin(), listed.cend()),
              (QSet<QString>{shownScene.folderName, otherFirst.folderName, otherSecond.folderName}));
    EXPECT_TRUE(store->hasDeferredScenes());
    EXPECT_TRUE(window->deferredStartPending());

    // A device that connects meanwhile shows its scene's keys.
    attach(QStringLiteral("Tazmer"), QStringLiteral("SER-S"));
    attach(QStringLiteral("Tazmer"), QStringLiteral("SER-T"));
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->canvas()->getDeviceWidget("Tazmer", "SER-T"); }, kWaitMs));
    // This test does not use the PadScenes fixture, so it brings its own lookup. The wait above
    // guarantees the view of the second pad, the one it is asked for.
    const auto titleOn = [this](const QString &serial) {
        for (KXActionCanvasLabel *key : window->canvas()->getDeviceWidget("Tazmer", serial)->getActionCanvasLabelListRef())
            if (key->haveAction())
                return key->getActionData().States.at(0).toObject().value("Title").toString();
        return QString();
    };
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return titleOn("SER-T") == "Other one"; }, kWaitMs));

    // After the first show the rest is loaded, and the start marker names no scene.
    window->show();
    // The flag of the window and the one of the store are checked separately: the first says that
    // the start is finished, the second that no scene is left unloaded.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return !window->deferredStartPending(); }, kWaitMs));
    EXPECT_FALSE(store->hasDeferredScenes());
    EXPECT_EQ(titleIn(otherSecond), QStringLiteral("Other two"));
    EXPECT_EQ(titleIn(shownScene), QStringLiteral("Shown"));
    EXPECT_EQ(Utilities::getLoadingState(), 0);
    EXPECT_TRUE(Utilities::getLoadingErrorInfo().isEmpty());
}

namespace {

// The captions are in the order of the buttons, so a comparison with a fixed list checks the order
// as well.
QStringList barNames(KXDeviceProfileManageWidget *bar)
{
    QStringList names;
    for (KXRadioButton *button : bar->sceneButtons())
        names.append(button->captionLabel()->text());
    return names;
}

// The result is empty when no button is checked, which makes a bar that lost its selection fail
// against any real name.
QString checkedBarName(KXDeviceProfileManageWidget *bar)
{
    for (KXRadioButton *button : bar->sceneButtons())
        if (button->isChecked())
            return button->captionLabel()->text();
    return QString();
}

} // namespace

// Whichever road deletes the scene shown (the bar's remove button, its context menu, the
// settings window's list), the bar drops its button, the device shows the scene left and
// records it at once, the settings list follows, and a new scene takes the freed name.
TEST_F(PadScenes, ADeletedSceneLeavesTheBarTheDeviceAndItsRecordByEveryRoad)
{
    const ProfileInformation alpha = writeScene(1, "SER-S", "Alpha");
    showPad(alpha);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));
    KXProfileEditor::Dialogs dialogs;
    // The handler answers Yes to all questions, so a road that asks and one that does not can run
    // through the same loop.
    dialogs.message = [](QMessageBox &) { return int(QMessageBox::Yes); };
    KXProfileEditor::setDialogs(dialogs);
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    auto *list = window->settingWindow()->profileEditor()->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);

    enum class Road { RemoveButton, ContextMenu, SettingsList };
    const QList<QPair<const char *, Road>> roads = {
        {"the bar's remove button", Road::RemoveButton},
        {"the bar's context menu", Road::ContextMenu},
        {"the settings window's list", Road::SettingsList},
    };
    QString freedName;
    // Each round makes a second scene and deletes it again, so the next round starts from "Alpha"
    // alone. A road that left something behind would already fail at the count of two buttons.
    for (const auto &[what, road] : roads) {
        SCOPED_TRACE(what);
        bar->findChild<QPushButton *>(QStringLiteral("createProfileButton"))->click();
        ASSERT_EQ(bar->sceneButtons().size(), 2);
        const QString made = checkedBarName(bar);
        // The first round only notes the name. The later ones must get the same one again, which
        // works only if the round before really freed it.
        if (freedName.isEmpty())
            freedName = made;
        EXPECT_EQ(made, freedName) << "the deleted scene's name is free again";
        QString madeFolder;
        QString madePath;
        // Folder and path are read before the deletion, because afterwards the record names the
        // scene left and the path of the deleted one would be lost.
        Utilities::getDeviceConfig("Tazmer", madeFolder, madePath, "SER-S");
        ASSERT_NE(madeFolder, alpha.folderName);

        switch (road) {
        case Road::RemoveButton:
            bar->findChild<QPushButton *>(QStringLiteral("removeProfileButton"))->click();
            break;
        case Road::ContextMenu: {
            KXRadioButton *shown = nullptr;
            for (KXRadioButton *button : bar->sceneButtons())
                if (button->isChecked())
                    shown = button;
            ASSERT_NE(shown, nullptr);
            // The runner replaces the popup menu and returns the entry the user would have picked,
            // found by its object name and so independent of the language. It is taken out again
            // right after use.
            bar->setMenuRunner([](QMenu *menu, const QPoint &) {
                return menu->findChild<QAction *>(QStringLiteral("deleteScene"));
            });
            bar->showProfileContextMenu(shown, QPoint(2, 2));
            bar->setMenuRunner({});
            break;
        }
        case Road::SettingsList:
            // The selection is set on all rows, true for the one and false for the others, because
            // an earlier selection could otherwise be deleted along with it.
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setSelected(list->item(row)->data(KXProfileListWidget::NameRole).toString() == made);
            qobject_cast<KXProfileListWidget *>(list)->onTriggeredDeleteProfile();
            break;
        }

        EXPECT_FALSE(QFileInfo::exists(madePath)) << "the scene's folder is gone";
        EXPECT_EQ(barNames(bar), QStringList{QStringLiteral("Alpha")});
        EXPECT_EQ(checkedBarName(bar), QStringLiteral("Alpha"));
        // The record is checked before any events run in this test, so it must be right when the
        // deletion returns. The keys on the pad are awaited instead.
        EXPECT_EQ(recordedScene("SER-S"), alpha.folderName) << "the device's record follows at once";
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(sceneNamesOf("Tazmer"), QStringList{alpha.folderName});
    }
    KXProfileEditor::setDialogs({});
}

// A scene deleted while another device shows it: that device shows and records the scene it
// has left, the device on display keeps its own.
TEST_F(PadScenes, ADeletedSceneOfAnotherDeviceMovesThatDeviceToItsSceneLeft)
{
    // The current pad shows a different scene than the one deleted. The test thus covers the case
    // where the view to be moved is not the one the scene bar stands for.
    showTwoPads();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return titleOn("SER-T") == "Other one"; }, kWaitMs));

    // The store page's uninstall is one more road a scene is deleted by.
    window->uninstallScenes(Utilities::getTrevixProfilePath(), otherFirst.folderName);
    EXPECT_FALSE(QFileInfo::exists(otherFirst.folderPath));
    // The record must already name the remaining scene when the call returns, while the keys of
    // that pad may follow with the event loop.
    EXPECT_EQ(recordedScene("SER-T"), otherSecond.folderName);
    EXPECT_EQ(recordedScene("SER-S"), shownScene.folderName);
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return titleOn("SER-T") == "Other two"; }, kWaitMs));
    EXPECT_EQ(titleOn("SER-S"), "Shown");
    EXPECT_FALSE(sceneNamesOf("Tazmer").contains(otherFirst.folderName));
}

namespace {

// This reads the file and not the store, so a change still waiting to be saved is not seen. Text
// that is not valid JSON gives an empty object.
QJsonObject manifestOnDisk(const ProfileInformation &scene)
{
    return QJsonDocument::fromJson(TestEnvironment::readFile(scene.folderPath + QStringLiteral("/manifest.json"))).object();
}

// A second page of the scene, written to disk, with a brightness key titled "On page 2" at the
// coordinates; its folder name.
QString writeSecondPage(const ProfileInformation &scene, const QString &coordinates)
{
    // The folder name is fixed, so a scene can get one page from this helper. Only the page's own
    // manifest is written: the caller has to add the returned name to the scene's page list, or
    // the page is not part of the scene.
    const QString page = QStringLiteral("PAGE0002-0000-0000-0000-000000000000.riDuzoziv");
    KXProfileManager::saveJsonSafely(
        scene.folderPath + QStringLiteral("/profiles/") + page + QStringLiteral("/manifest.json"),
        QJsonObject{{"Name", "Alpha"},
                    {"DeviceUUID", "Tazmer"},
                    {"DeviceSerialNumber", "SER-S"},
                    {"Version", "1.0"},
                    {"Actions", QJsonObject{{coordinates, QJsonObject{{"ActionID", "PAGE-1-1-1-1"},
                                                                     {"UUID", "com.quenby.trevix.device.brightness"},
                                                                     {"Name", "Brightness"},
                                                                     {"States", QJsonArray{QJsonObject{{"Title", "On page 2"}}}}}}}}});
    return page;
}

// The entry has no ActionID, as it describes an action to be dropped and not one already on a key.
QJsonObject hotkeyEntry()
{
    return QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"},
                       {"Name", "Hotkey"},
                       {"Settings", QJsonObject{{"Coalesce", false}}},
                       {"States", QJsonArray{QJsonObject{{"FSize", "14"}}}}};
}

} // namespace

// A change the window shows is kept when its scene cannot be written: a folder a cleaner
// removed is made again from the loaded scene at once; a folder that takes no files keeps the
// changes waiting, the user is told once by the scene's name and again when they are saved
// after all. A drop, a title edit and a plug-in's setSettings are all on disk at the next start.
TEST_F(PadScenes, ChangesOfASceneThatCannotBeWrittenReachTheDiskOnceItCanBe)
{
    enum class Road { FolderRemoved, FolderReadOnly };
    // The index is raised before use, so the rounds work on scenes 11 and 12. The second round
    // does not meet the folder that the first one removed.
    int index = 10;
    for (const auto &[what, road] : {std::pair{"the folder removed", Road::FolderRemoved},
                                     std::pair{"the folder read-only", Road::FolderReadOnly}}) {
        SCOPED_TRACE(what);
        const ProfileInformation scene = writeScene(++index, "SER-S", "Alpha");
        showPad(scene);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));
        QList<ProfileSaveFailureReport> reports;
        KXProfileManager::setProfileSaveFailureReporter([&reports](const ProfileSaveFailureReport &report) { reports.append(report); });
        KXProfileManager *store = KXProfileManager::instance();
        store->setBlockedProfileSaveRetryInterval(0); // the test says when to try again
        KXActionCanvasLabel *titled = nullptr;
        KXActionCanvasLabel *empty = nullptr;
        // One pass finds both keys: the first with an action, to be edited, and the first without,
        // to take the drop. The null checks keep later keys from replacing them.
        for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel()) {
            if (key->haveAction() && !titled)
                titled = key;
            else if (!key->haveAction() && !empty)
                empty = key;
        }
        ASSERT_TRUE(titled && empty);

        // The lock exists only on the read-only road and ends with its round, so the folder does
        // not stay locked for the next one.
        std::unique_ptr<UnwritableFolder> locked;
        if (road == Road::FolderRemoved) {
            ASSERT_TRUE(QDir(scene.folderPath).removeRecursively());
        } else {
            locked = std::make_unique<UnwritableFolder>(scene.folderPath);
            // Where the folder cannot be made unwritable the test is skipped with the reason,
            // since the writes would succeed and the checks would say nothing.
            if (!locked->made())
                GTEST_SKIP() << locked->reason().toStdString();
        }
        const QByteArray before = TestEnvironment::readFile(scene.folderPath + QStringLiteral("/manifest.json"));

        const auto payload = KeyTest::actionListPayload(hotkeyEntry());
        // The three changes take different ways into the scene: a drop on a key, an edit of a key
        // and a message from a plug-in, which finds its key by the context. All three have to end
        // in the same save.
        ASSERT_TRUE(KeyTest::dragAndDrop(empty, payload.get()));
        titled->setTitle(QStringLiteral("Edited"));
        emit KXPluginServer::instance()->sigSetSettings(titled->getContext(), QJsonObject{{"fromPlugin", 7}});
        QCoreApplication::processEvents();
        // The coordinates are kept because the keys are gone once the window is closed, and the
        // manifest is looked up by them.
        const QString dropped = empty->getActionData().coordinates;
        const QString edited = titled->getActionData().coordinates;
        ASSERT_TRUE(empty->haveAction()) << "the window shows the drop";
        ASSERT_EQ(titled->getActionData().Settings.value("fromPlugin").toInt(), 7);

        if (road == Road::FolderRemoved) {
            EXPECT_TRUE(QFileInfo::exists(scene.folderPath + QStringLiteral("/manifest.json")))
                << "the folder is made again from the loaded scene at the next save";
            EXPECT_TRUE(reports.isEmpty());
        } else {
            // The bytes are compared, so even a rewrite with the same content in another form
            // would be noticed.
            EXPECT_EQ(TestEnvironment::readFile(scene.folderPath + QStringLiteral("/manifest.json")), before);
            ASSERT_EQ(reports.size(), 1) << "told once for all three changes";
            EXPECT_EQ(reports.first().sceneName, QStringLiteral("Alpha")) << "the scene's name, not its folder";
            EXPECT_FALSE(reports.first().reason.isEmpty());
            EXPECT_FALSE(reports.first().reason.contains(scene.folderName));
            EXPECT_EQ(store->unsavedSceneNames(), QStringList{QStringLiteral("Alpha")});
            // Writable again: the retry timer writes the changes and says so.
            locked->release();
            // Retries are switched on only after the folder is writable again. The next report is
            // then the success, and the count goes from 1 to 2.
            store->setBlockedProfileSaveRetryInterval(20);
            ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return reports.size() == 2; }, kWaitMs));
            EXPECT_TRUE(reports.last().savedAfterAll);
            EXPECT_EQ(reports.last().sceneName, QStringLiteral("Alpha"));
            EXPECT_TRUE(store->unsavedSceneNames().isEmpty());
        }

        // A quit and a start: every change is there.
        quitWindow();
        // The reporter holds a reference to this round's list, so it must go before the round
        // ends. It goes after the window is closed because that step may still save and report.
        KXProfileManager::setProfileSaveFailureReporter({});
        const QJsonObject actions = manifestOnDisk(scene).value("Actions").toObject();
        EXPECT_EQ(actions.value(dropped).toObject().value("UUID").toString(), QStringLiteral("com.quenby.trevix.system.hotkey"));
        const QJsonObject key = actions.value(edited).toObject();
        EXPECT_EQ(key.value("States").toArray().at(0).toObject().value("Title").toString(), QStringLiteral("Edited"));
        EXPECT_EQ(key.value("Settings").toObject().value("fromPlugin").toInt(), 7);
        // The second start reads the scene from the disk, which shows that the saved manifest is
        // also one the program can load, not just one with the right fields.
        showPad(scene);
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Edited"; }, kWaitMs));
        quitWindow();
    }
}

// At quit, a change that still cannot be written is named before the program ends; once the
// folder takes files again the exit writes it.
TEST_F(PadScenes, AChangeThatStillCannotBeWrittenIsNamedAtQuit)
{
    const ProfileInformation scene = writeScene(20, "SER-S", "Alpha");
    showPad(scene);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));
    // The reports of failed saves are swallowed here, so that the only message counted is the one
    // given at quit.
    KXProfileManager::setProfileSaveFailureReporter([](const ProfileSaveFailureReport &) {});
    KXProfileManager::instance()->setBlockedProfileSaveRetryInterval(0);
    UnwritableFolder locked(scene.folderPath);
    if (!locked.made())
        GTEST_SKIP() << locked.reason().toStdString();
    for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
        if (key->haveAction())
            key->setTitle(QStringLiteral("Kept"));
    QStringList told;
    // The answerer replaces the message box, keeps its text and answers Ok, so quitting does not
    // wait for a user.
    CustomMessageBox::setAnswerer([&told](const CustomMessageBox::Request &request) {
        told << request.text;
        return QMessageBox::Ok;
    });
    window->quitApp();
    // The answerer is removed before the first assertion. A failing assertion leaves the test at
    // once, and the answerer would keep a reference to a list that no longer exists.
    CustomMessageBox::setAnswerer({});
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("\"Alpha\""))) << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(scene.folderName));

    // The lock is lifted between the two steps: quitApp has to name the change while it cannot be
    // written, and the closing of the window then has to write it.
    locked.release();
    quitWindow();
    KXProfileManager::setProfileSaveFailureReporter({});
    EXPECT_TRUE(TestEnvironment::readFile(scene.folderPath + QStringLiteral("/manifest.json")).contains("\"Kept\""));
}

// A scene whose folder cannot be deleted stays everywhere by every road: its folder and its
// waiting changes, the bar, the settings list, the device's record and the store's list; the
// user is told why, by the scene's name.
TEST_F(PadScenes, ASceneWhoseFolderCannotBeDeletedStaysEverywhereAndTheUserIsToldWhy)
{
    const ProfileInformation alpha = writeScene(1, "SER-S", "Alpha");
    const ProfileInformation beta = writeScene(2, "SER-S", "Beta");
    showPad(alpha);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));
    KXProfileEditor::Dialogs dialogs;
    dialogs.message = [](QMessageBox &) { return int(QMessageBox::Yes); };
    KXProfileEditor::setDialogs(dialogs);
    KXProfileManager::setProfileSaveFailureReporter([](const ProfileSaveFailureReport &) {});
    KXProfileManager *store = KXProfileManager::instance();
    store->setBlockedProfileSaveRetryInterval(0);
    QStringList told;
    CustomMessageBox::setAnswerer([&told](const CustomMessageBox::Request &request) {
        told << request.text;
        return QMessageBox::Ok;
    });
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    auto *list = window->settingWindow()->profileEditor()->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    const QStringList bothNames{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    // Both scenes must be on the bar in this order at the start, because the same list is compared
    // after each failed deletion.
    ASSERT_EQ(barNames(bar), bothNames);

    enum class Road { RemoveButton, SettingsList, StoreUninstall };
    for (const auto &[what, road] : {std::pair{"the bar's remove button", Road::RemoveButton},
                                     std::pair{"the settings window's list", Road::SettingsList},
                                     std::pair{"the store page's uninstall", Road::StoreUninstall}}) {
        SCOPED_TRACE(what);
        // The bar's button deletes the scene shown, so that road aims at "Alpha". The other two
        // aim at "Beta", which is not shown, so both cases are covered.
        const ProfileInformation &doomed = road == Road::RemoveButton ? alpha : beta;
        UnwritableFolder locked(doomed.folderPath);
        if (!locked.made())
            GTEST_SKIP() << locked.reason().toStdString();
        // The messages of all three roads go into one list, so each round counts from where the
        // last one ended.
        const int toldBefore = int(told.size());
        // A change of the shown scene waits for its folder.
        if (road == Road::RemoveButton) {
            for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
                if (key->haveAction())
                    key->setTitle(QStringLiteral("Waiting"));
            // The change must really be waiting before the deletion is tried, or the later check
            // that it is still there would prove nothing.
            ASSERT_FALSE(store->pendingProfileDocument(alpha.folderPath + QStringLiteral("/manifest.json")).isNull());
        }
        switch (road) {
        case Road::RemoveButton:
            bar->findChild<QPushButton *>(QStringLiteral("removeProfileButton"))->click();
            break;
        case Road::SettingsList:
            // Only the row of "Beta" is selected and the rest are cleared, so the shown scene is
            // not part of the deletion.
            for (int row = 0; row < list->count(); ++row)
                list->item(row)->setSelected(list->item(row)->data(KXProfileListWidget::NameRole).toString() == "Beta");
            qobject_cast<KXProfileListWidget *>(list)->onTriggeredDeleteProfile();
            break;
        case Road::StoreUninstall:
            window->uninstallScenes(Utilities::getTrevixProfilePath(), beta.folderName);
            break;
        }
        QCoreApplication::processEvents();

        EXPECT_TRUE(QFileInfo::exists(doomed.folderPath + QStringLiteral("/manifest.json")));
        EXPECT_EQ(barNames(bar), bothNames);
        EXPECT_EQ(list->count(), 2) << "the settings list keeps its row";
        EXPECT_EQ(sceneNamesOf("Tazmer").size(), 2);
        EXPECT_EQ(recordedScene("SER-S"), alpha.folderName);
        // The title was changed in the first round only. That it is still there in the other two
        // shows that a failed deletion of another scene leaves the shown one alone.
        EXPECT_EQ(shownTitle(), QStringLiteral("Waiting")) << "the shown scene keeps its change";
        ASSERT_EQ(told.size(), toldBefore + 1);
        EXPECT_TRUE(told.last().contains(QLatin1Char('"') + doomed.Name + QLatin1Char('"'))) << told.last().toStdString();
        EXPECT_FALSE(told.last().contains(doomed.folderName));
        if (road == Road::RemoveButton) {
            EXPECT_FALSE(store->pendingProfileDocument(alpha.folderPath + QStringLiteral("/manifest.json")).isNull())
                << "the waiting change stays";
        }
    }
    CustomMessageBox::setAnswerer({});
    KXProfileEditor::setDialogs({});
    // The locks ended with their rounds, so closing the window can now write the title that has
    // been waiting since the first road.
    quitWindow();
    KXProfileManager::setProfileSaveFailureReporter({});
    EXPECT_TRUE(TestEnvironment::readFile(alpha.folderPath + QStringLiteral("/manifest.json")).contains("\"Waiting\""))
        << "the change made before the failed delete is saved";
}

// Deleting a page that holds keys asks as deleting a key does: No keeps the page and its keys;
// Delete with "Don't Ask Again" deletes it, and neither a page nor a key asks again. The
// page menu reads "Copy page", "Paste page", "Delete page".
TEST_F(PadScenes, DeletingAPageWithKeysAsksAsDeletingAKeyDoes)
{
    // The language is set before the pad is shown, because the menu's texts are compared in
    // English.
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    const ProfileInformation scene = writeScene(1, "SER-S", "Alpha");
    const QString page = writeSecondPage(scene, QStringLiteral("1,1"));
    const QString pageFolder = scene.folderPath + QStringLiteral("/profiles/") + page;
    QJsonObject main = manifestOnDisk(scene);
    // The page list is rewritten before the window is made. The scene's own folder stays first and
    // the added page becomes the second.
    main.insert("Pages", QJsonObject{{"Current", scene.folderName}, {"Pages", QJsonArray{scene.folderName, page}}});
    KXProfileManager::saveJsonSafely(scene.folderPath + QStringLiteral("/manifest.json"), main);
    showPad(scene);
    KXPages *bar = window->canvas()->currentDeviceWidget()->pageBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return bar->pageButtons().size() == 2; }, kWaitMs));

    QStringList entries;
    QAction *deleteEntry = nullptr;
    // Separators are left out of the comparison. The variable is overwritten by each entry and so
    // ends on the last one, which the text check confirms to be "Delete page".
    for (QAction *entry : bar->pageMenu()->actions()) {
        if (entry->isSeparator())
            continue;
        entries << entry->text();
        deleteEntry = entry;
    }
    EXPECT_EQ(entries, (QStringList{"Copy page", "Paste page", "Delete page"}));
    ASSERT_NE(deleteEntry, nullptr);

    int asked = 0;
    KeyInteractionHooks::ReplaceAnswer answer;
    // The answerer reads the answer through a reference, so the test changes the reply between two
    // deletions without setting a new one. It is cleared at the end for the same reason.
    KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer([&] {
        ++asked;
        return answer;
    });
    // With this flag off no question is asked at all, so it has to be on whatever an earlier test
    // left behind.
    Utilities::setShowQueryDeleteActionDialogFlag(true);
    const auto deletePageTwo = [&] {
        // The request on the second button comes first, since it tells the menu which page it is
        // for. The popup is then hidden and the entry triggered directly.
        emit bar->pageButtons().at(1)->customContextMenuRequested(QPoint(1, 1));
        bar->pageMenu()->hide();
        deleteEntry->trigger();
        QCoreApplication::processEvents();
    };
    const auto storedPages = [&] {
        return KXProfileManager::instance()->readProfile(scene.folderPath + QStringLiteral("/manifest.json")).object()
            .value("Pages").toObject().value("Pages").toArray().size();
    };

    answer = {false, false}; // No
    deletePageTwo();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFileInfo::exists(pageFolder + QStringLiteral("/manifest.json"))) << "No keeps the page and its keys";
    EXPECT_EQ(bar->pageButtons().size(), 2);
    EXPECT_EQ(storedPages(), 2);

    answer = {true, true}; // Delete, and do not ask again
    deletePageTwo();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFileInfo::exists(pageFolder));
    EXPECT_EQ(bar->pageButtons().size(), 1);
    EXPECT_EQ(storedPages(), 1);
    EXPECT_FALSE(Utilities::getShowQueryDeleteActionDialogFlag());

    // The same answer holds for a key.
    for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
        if (key->haveAction())
            key->requestDeleteAction();
    // The count stays at 2 although a key was deleted: the "do not ask again" given for a page
    // also covers keys.
    EXPECT_EQ(asked, 2);
    KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer({});
    // The flag is a stored setting, so it is turned on again for the tests that follow.
    Utilities::setShowQueryDeleteActionDialogFlag(true);
}

namespace {

// What Return alone did to the modal question the next step opens, pressed where a user's
// Return goes: on the question's focus widget. A question still open is closed with Escape.
struct ReturnOnQuestion
{
    // This stays false when no question appeared, which separates a road that asks nothing from
    // one where Return had no effect.
    bool asked = false;
    bool stayedOpen = false;
    // Only a QMessageBox is asked for its default button; for another kind of dialog this stays
    // false.
    bool hadDefault = false;
};

// This must be called before the step that asks, as that step blocks in the question. The result
// is written through a reference, so it has to outlive that step.
void pressReturnOnTheQuestion(ReturnOnQuestion &seen)
{
    QTimer::singleShot(0, [&seen] {
        QWidget *question = QApplication::activeModalWidget();
        if (!question)
            return;
        seen.asked = true;
        if (auto *box = qobject_cast<QMessageBox *>(question))
            seen.hadDefault = box->defaultButton() != nullptr;
        // The key goes to the widget with the focus, as it would for a user, since a button can
        // react to Return where the dialog itself would not. Without a focus widget the question
        // itself receives it.
        QWidget *target = question->focusWidget() ? question->focusWidget() : question;
        QTest::keyClick(target, Qt::Key_Return);
        // Events are run before the look at the question, so that a close started by Return has
        // taken effect.
        QCoreApplication::processEvents();
        seen.stayedOpen = question->isVisible();
        // A question left open would keep its modal loop running and the test would hang. Escape
        // closes it without agreeing to it.
        if (seen.stayedOpen)
            QTest::keyClick(question, Qt::Key_Escape);
    });
}

} // namespace

// Return alone answers no question that deletes what the user made, on the real questions
// of the window: a scene asked from the scene bar or from the settings window's list (no
// default button: the question stays open), a key's action, a page with keys (Cancel is the
// default). Each stays on the disk and on the screen.
TEST_F(PadScenes, ReturnAloneDeletesNothing)
{
    const ProfileInformation alpha = writeScene(1, "SER-S", "Alpha");
    const ProfileInformation beta = writeScene(2, "SER-S", "Beta");
    const QString page = QStringLiteral("PAGE0002-0000-0000-0000-000000000000.riDuzoziv");
    const QString pageFolder = alpha.folderPath + QStringLiteral("/profiles/") + page;
    KXProfileManager::saveJsonSafely(
        pageFolder + QStringLiteral("/manifest.json"),
        QJsonObject{{"Name", "Alpha"}, {"DeviceUUID", "Tazmer"}, {"DeviceSerialNumber", "SER-S"}, {"Version", "1.0"},
                    {"Actions", QJsonObject{{"1,1", QJsonObject{{"ActionID", "PAGE-1-1-1-1"},
                                                                {"UUID", "com.quenby.trevix.device.brightness"},
                                                                {"Name", "Brightness"}}}}}});
    QJsonObject main = manifestOnDisk(alpha);
    main.insert("Pages", QJsonObject{{"Current", alpha.folderName}, {"Pages", QJsonArray{alpha.folderName, page}}});
    KXProfileManager::saveJsonSafely(alpha.folderPath + QStringLiteral("/manifest.json"), main);
    showPad(alpha);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == "Alpha"; }, kWaitMs));
    // The handlers are cleared, so the window's own questions appear and receive the key. An
    // answer left from another test would hide what is tested.
    KXProfileEditor::setDialogs({});
    KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer({});
    Utilities::setShowQueryDeleteActionDialogFlag(true);
    KXDeviceProfileManageWidget *sceneBar = window->sceneBar();
    auto *list = qobject_cast<KXProfileListWidget *>(window->settingWindow()->profileEditor()->findChild<QListWidget *>());
    ASSERT_NE(list, nullptr);
    KXPages *pageBar = window->canvas()->currentDeviceWidget()->pageBar();
    ASSERT_NE(pageBar, nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return pageBar->pageButtons().size() == 2; }, kWaitMs));

    // The table pairs a road with what Return is expected to do. The lambdas use the locals of
    // this test by reference and run only inside it.
    const struct
    {
        const char *what;
        bool noDefault; // the question has no default button: Return leaves it open
        std::function<void()> ask;
    } roads[] = {
        {"the scene bar's remove button", true,
         [&] { sceneBar->findChild<QPushButton *>(QStringLiteral("removeProfileButton"))->click(); }},
        {"the settings window's scene list", true,
         [&] {
             for (int row = 0; row < list->count(); ++row)
                 list->item(row)->setSelected(list->item(row)->data(KXProfileListWidget::NameRole).toString() == "Beta");
             list->onTriggeredDeleteProfile();
         }},
        {"a key's Delete", false,
         [&] {
             for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
                 if (key->haveAction())
                     key->requestDeleteAction();
         }},
        {"the page bar's Delete page", false,
         [&] {
             emit pageBar->pageButtons().at(1)->customContextMenuRequested(QPoint(1, 1));
             pageBar->pageMenu()->hide();
             // The last entry of the page menu is "Delete page". The request before it has chosen
             // the second page.
             pageBar->pageMenu()->actions().constLast()->trigger();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.what);
        ReturnOnQuestion seen;
        pressReturnOnTheQuestion(seen);
        road.ask();
        QCoreApplication::processEvents();
        // Without this check a road that opened no question would pass, because nothing would have
        // been deleted then either.
        EXPECT_TRUE(seen.asked);
        EXPECT_EQ(seen.stayedOpen, road.noDefault);
        EXPECT_FALSE(seen.hadDefault);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The same full state is checked after each road, on the disk, in the store and in the
        // window. A deletion is thus pinned to the road that caused it, whichever scene, key or
        // page it hit.
        EXPECT_TRUE(QFileInfo::exists(alpha.folderPath + QStringLiteral("/manifest.json")));
        EXPECT_TRUE(QFileInfo::exists(beta.folderPath + QStringLiteral("/manifest.json")));
        EXPECT_EQ(sceneNamesOf("Tazmer").size(), 2);
        EXPECT_EQ(barNames(sceneBar), (QStringList{"Alpha", "Beta"}));
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(shownTitle(), QStringLiteral("Alpha")) << "the key keeps its action";
        EXPECT_TRUE(manifestOnDisk(alpha).value("Actions").toObject().contains("0,0"));
        EXPECT_TRUE(QFileInfo::exists(pageFolder + QStringLiteral("/manifest.json")));
        EXPECT_EQ(pageBar->pageButtons().size(), 2);
    }
}

// What the page bar's Delete says on the real window of a scene with three pages: the first
// page is refused with the reason (it holds the scene's own keys), and the question of a page
// with keys counts them as English reads ("its 1 key", "its 2 keys"). Nothing is deleted.
TEST_F(PadScenes, DeletingAPageSaysWhyAndCountsItsKeys)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
    const ProfileInformation scene = writeScene(1, "SER-S", "Alpha");
    const QStringList pages = {QStringLiteral("PAGE0002-0000-0000-0000-000000000000.riDuzoziv"),
                               QStringLiteral("PAGE0003-0000-0000-0000-000000000000.riDuzoziv")};
    // The inner loop runs up to and including the page's index: the first added page gets one key
    // at "0,1", the second gets two, at "0,1" and "1,1". These are the counts the questions below
    // must name.
    for (int p = 0; p < pages.size(); ++p) {
        QJsonObject actions;
        for (int k = 0; k <= p; ++k)
            actions.insert(QStringLiteral("%1,1").arg(k),
                           QJsonObject{{"ActionID", QStringLiteral("PAGE-%1-%2-1-1").arg(p).arg(k)},
                                       {"UUID", "com.quenby.trevix.device.brightness"},
                                       {"Name", "Brightness"}});
        KXProfileManager::saveJsonSafely(scene.folderPath + QStringLiteral("/profiles/") + pages.at(p)
                                             + QStringLiteral("/manifest.json"),
                                         QJsonObject{{"Name", "Alpha"}, {"DeviceUUID", "Tazmer"},
                                                     {"DeviceSerialNumber", "SER-S"}, {"Version", "1.0"},
                                                     {"Actions", actions}});
    }
    QJsonObject main = manifestOnDisk(scene);
    main.insert("Pages", QJsonObject{{"Current", scene.folderName},
                                     {"Pages", QJsonArray{scene.folderName, pages.at(0), pages.at(1)}}});
    KXProfileManager::saveJsonSafely(scene.folderPath + QStringLiteral("/manifest.json"), main);
    showPad(scene);
    KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer({});
    Utilities::setShowQueryDeleteActionDialogFlag(true);
    KXPages *bar = window->canvas()->currentDeviceWidget()->pageBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return bar->pageButtons().size() == 3; }, kWaitMs));
    // The page list is noted after the start, so anything the window itself rewrites while loading
    // is not taken for an effect of the menu.
    const QJsonObject pagesBefore = manifestOnDisk(scene).value("Pages").toObject();

    const struct
    {
        // Buttons are counted from 0 and pages from 1 in the text, so button 2 asks about page 3.
        // Button 0 is the scene's own page and gets a refusal in place of a question.
        int button;
        const char *told;
    } cases[] = {
        {0, "The first page holds the scene's own keys: it cannot be deleted."},
        {1, "Delete page 2 and its 1 key?"},
        {2, "Delete page 3 and its 2 keys?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        QString told;
        // The box or the question the user reads, closed with Escape.
        QTimer::singleShot(0, [&told] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The refusal and the question may be different kinds of dialog. A message box gives
            // its text directly; otherwise the first label found is taken.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                told = box->text();
            else if (auto *label = modal->findChild<QLabel *>())
                told = label->text();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        emit bar->pageButtons().at(c.button)->customContextMenuRequested(QPoint(1, 1));
        bar->pageMenu()->hide();
        bar->pageMenu()->actions().constLast()->trigger();
        QCoreApplication::processEvents();
        // Both sides are compared as text, and a road that opened no dialog leaves an empty
        // string, which fails here.
        EXPECT_EQ(told.toStdString(), c.told);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(bar->pageButtons().size(), 3);
        EXPECT_EQ(manifestOnDisk(scene).value("Pages").toObject(), pagesBefore);
        for (const QString &page : pages)
            EXPECT_TRUE(QFileInfo::exists(scene.folderPath + QStringLiteral("/profiles/") + page + QStringLiteral("/manifest.json")));
    }
}

namespace {

// A multi-action item that turns the page, and the kind of multi-action holding it.
struct PageItemCase
{
    // This also becomes the name of the test instance, so it must be unique and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char *what;
    const char *kind;
    const char *item;
    // The settings belong to the page item: empty for the next page, a page index for the jump to
    // a given one.
    QJsonObject itemSettings;
    bool pageFirst = false; // a toggle's first press runs its first item
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const PageItemCase &c, std::ostream *os) { *os << c.what; }

// PadScenes already derives from a test class, so only the parameter interface is added.
class PageItemsOfMultiActions : public PadScenes, public ::testing::WithParamInterface<PageItemCase>
{
};

} // namespace

// A two-page scene whose first key holds a multi-action with a page item and a delay step:
// one press on the device turns to page 2, which the window shows and the scene stores.
TEST_P(PageItemsOfMultiActions, OnePressOnTheDeviceTurnsThePage)
{
    const PageItemCase &c = GetParam();
    const ProfileInformation scene = writeScene(1, "SER-S", "Alpha");
    // The page's key lies at "0,0", the same place as the multi-action on the first page. The
    // title at that place then tells which page is shown.
    const QString page = writeSecondPage(scene, QStringLiteral("0,0"));
    QJsonArray items{
        QJsonObject{{"UUID", "com.quenby.trevix.multiactions.delay"}, {"ActionID", "ITEM-0"}, {"Name", "Delay"},
                    {"Settings", QJsonObject{{"delay", 50}}}, {"States", QJsonArray{QJsonObject{}}}}};
    // The delay is already in the list, so inserting at 1 gives delay, then page, and the routine
    // has to reach its second step. Inserting at 0 gives page, then delay, which a toggle needs
    // because one press runs only its first item.
    items.insert(c.pageFirst ? 0 : 1, QJsonObject{{"UUID", QLatin1String(c.item)}, {"ActionID", "ITEM-1"}, {"Name", "Page"},
                                                 {"Settings", c.itemSettings}, {"States", QJsonArray{QJsonObject{}}}});
    QJsonObject main = manifestOnDisk(scene);
    main.insert("Pages", QJsonObject{{"Current", scene.folderName}, {"Pages", QJsonArray{scene.folderName, page}}});
    // The whole set of actions is replaced, so the key from writeScene is gone and the
    // multi-action is the only key of the first page.
    main.insert("Actions", QJsonObject{{"0,0", QJsonObject{{"ActionID", "MULT-1-1-1-1"},
                                                         {"UUID", QLatin1String(c.kind)},
                                                         {"Name", "Multi"},
                                                         {"Actions", items},
                                                         {"States", QJsonArray{QJsonObject{{"Title", "Multi"}}}}}}});
    KXProfileManager::saveJsonSafely(scene.folderPath + QStringLiteral("/manifest.json"), main);
    showPad(scene);
    // The assertions inside showPad end only that helper, so the test checks here before it uses
    // the current view.
    ASSERT_FALSE(HasFatalFailure());
    KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return view->isDeviceOpen() && view->pageBar() && view->pageBar()->pageButtons().size() == 2; }, kWaitMs));
    ASSERT_EQ(shownTitle(), QStringLiteral("Multi"));

    KXActionCanvasLabel *multi = nullptr;
    for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
        if (key->getActionUUID() == QLatin1String(c.kind))
            multi = key;
    ASSERT_NE(multi, nullptr);
    // The device reports a code, not a place on the pad. The mapping is only available from code
    // to place, so the codes 1 to 255 are tried until one gives the place of the multi-action; 256
    // means that none did.
    int code = 1;
    while (code < 256 && Utilities::mapToSoftwareLocation(QStringLiteral("Tazmer"), code) != multi->getLocation())
        ++code;
    ASSERT_LT(code, 256);
    // One press is two events, down with 1 and up with 0. They enter through the simulated device,
    // so the whole way from the hardware side to the page is tested.
    pad->injectKeyEvent(code, 1);
    pad->injectKeyEvent(code, 0);

    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return shownTitle() == QStringLiteral("On page 2"); }, kWaitMs))
        << shownTitle().toStdString();
    EXPECT_EQ(view->pageBar()->currentPage(), 2);
    // The manifest is read from the disk again and again until the new page is in it, since the
    // save may come later than the change on the view.
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return manifestOnDisk(scene).value("Pages").toObject().value("Current").toString() == page; }, kWaitMs))
        << QJsonDocument(manifestOnDisk(scene).value("Pages").toObject()).toJson().toStdString();
}

// The jump uses page index 2, counted from 1, so it ends on the same page as the step to the next
// one and the same checks fit all three cases. Only the toggle asks for its page item to come
// first.
INSTANTIATE_TEST_SUITE_P(
    Items, PageItemsOfMultiActions,
    ::testing::Values(PageItemCase{"RoutineNextPage", "com.quenby.trevix.multiactions.routine", "com.quenby.trevix.page.next", {}},
                      PageItemCase{"RoutineGoToPage", "com.quenby.trevix.multiactions.routine", "com.quenby.trevix.page.goto",
                                   QJsonObject{{"PageIndex", 2}}},
                      PageItemCase{"ToggleNextPage", "com.quenby.trevix.multiactions.toggle", "com.quenby.trevix.page.next", {}, true}),
    [](const ::testing::TestParamInfo<PageItemCase> &info) { return std::string(info.param.what); });
