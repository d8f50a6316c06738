// Removing a device's background: the nine entries go with their files, in the scene form
// and the settings form, never a file outside where background files belong; the device is
// told to clear after the delay.
#include "keyimagetestsupport.h"
#include "keyimages/backgroundeditor.h"
#include "keys/keydeviceoutput.h"
#include "devicecontrollertestsupport.h"

#include "keyimages/backgroundtoolservices.h"
#include "keyimages/devicebackgroundentries.h"
#include "keyimages/keybackgroundhost.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

using namespace KeyImageTest;

namespace {

// Stands in for the view that shows a device. It performs none of the requested work: calls from
// the key are counted or listed, and the tests read those counters afterwards. It is both a
// QObject and a KeyBackgroundHost, and keyOn hands it to the KXDevice, so that a key built on that
// device's controller finds it.
class FakeBackgroundView : public QObject, public KeyBackgroundHost
{
public:
    void stopBackgroundVideo() override { ++stops; }
    QList<KXActionCanvasLabel *> backgroundKeys() const override { return keys; }
    // The flag latches: once a call came with jorsk set, a later call with false does not take it
    // back. A true value therefore means at least one such call, whatever the order.
    void clearWidgetBackgrounds(bool jorsk) override { jorskCleared = jorskCleared || jorsk; ++widgetClears; }
    QString viewSerialNumber() const override { return serial; }
    void deleteInteractiveBackground() override { ++interactiveDeleted; }
    void sendClearBackground(int area, DeviceController *controller) override
    {
        // Areas are kept in order of arrival, while the controller is that of the latest call. The
        // tests poll this list to learn that the delayed clear has come.
        clears.append(area);
        clearedDevice = controller;
    }
    QObject *backgroundContext() override { return this; }
    void replaceBackgroundEditor(QWidget *replacement) override
    {
        // Handing in the editor that is already held must not delete it, hence the comparison. A
        // different one is released with deleteLater, so it stays valid until the event loop
        // handles the deletion, which the library test checks.
        if (editor && editor != replacement)
            editor->deleteLater();
        editor = replacement;
    }
    QWidget *backgroundEditor() const override { return editor; }
    QWidget *viewWidget() override { return &widget; }
    KXActionCanvasLabel *interactiveBackgroundKey() const override { return interactiveKey; }
    void startInteractiveBackground() override { ++interactiveStarts; }

    QList<KXActionCanvasLabel *> keys;
    QString serial = QStringLiteral("VIEW-SN");
    int stops = 0;
    int widgetClears = 0;
    bool jorskCleared = false;
    int interactiveDeleted = 0;
    QList<int> clears;
    DeviceController *clearedDevice = nullptr;
    // A QPointer, because FakeTools deletes its editors at the end of a test while this view lives
    // on; the pointer then reads as null instead of dangling.
    QPointer<QWidget> editor;
    QWidget widget;
    KXActionCanvasLabel *interactiveKey = nullptr;
    int interactiveStarts = 0;
};

// The background editor as the key sees it.
class FakeEditor : public QWidget, public BackgroundEditor
{
    Q_OBJECT

public:
    void setSelectArea(int value) override { area = value; }
    void InitImage(const QString &path) override { loaded.append(path); }

    // Holds -1 until setSelectArea gives another value. The TouchbarItem row of the overlay test
    // expects exactly this -1, where a keypad gives 0 and a knob 1.
    int area = -1;
    QStringList loaded;
};

// The screen media tools: editors made, the library's handler, the overlays opened.
struct FakeTools
{
    // Puts lambdas that capture this object into the one shared BackgroundToolServices. A test
    // must therefore create it before the key asks for a tool, and two of them at once would
    // overwrite each other.
    FakeTools()
    {
        BackgroundToolServices &tools = BackgroundToolServices::instance();
        tools.createBackgroundEditor = [this](DeviceController *device) {
            devices.append(device);
            auto *editor = new FakeEditor;
            editors.append(editor);
            return editor;
        };
        // No library window opens. The callback is kept, and the test plays the user by calling
        // choose(path, kind, action) when it likes. A new request replaces the callback of the one
        // before.
        tools.openBackgroundLibrary = [this](bool grelp, BackgroundToolServices::LibraryChoice chosen) {
            libraries.append(grelp);
            choose = std::move(chosen);
        };
        tools.openSelectionWindow = [this](QWidget *view, int mode, bool keyArea) {
            overlays.append({view, mode, keyArea});
        };
        // The capture tool passes no mode, so 2 is filled in here. With the selection window's 0
        // and 1, all three overlays fit in one list where mode equals the order of the calls.
        tools.openDovrinCaptureTool = [this](QWidget *view, bool keyArea) { overlays.append({view, 2, keyArea}); };
    }
    ~FakeTools()
    {
        // Assigning a default-made object drops the lambdas above, which would otherwise keep a
        // pointer to this destroyed object and be reachable from the next test.
        BackgroundToolServices::instance() = BackgroundToolServices();
        // Editors the view has already disposed of read as null here, and deleting null does
        // nothing, so no editor is deleted twice.
        for (const QPointer<FakeEditor> &editor : editors)
            delete editor.data();
    }

    struct Overlay
    {
        QWidget *view;
        int mode; // 2: the Dovrin capture tool
        bool keyArea;
    };
    QList<DeviceController *> devices;
    QList<QPointer<FakeEditor>> editors;
    QList<bool> libraries;
    BackgroundToolServices::LibraryChoice choose;
    QList<Overlay> overlays;
};

// Adds one view, one device and one key to the image fixture's scene. A test calls keyOn first,
// since SetUp creates neither the device nor the key.
class Background : public ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        // Zero delays keep the tests quick, yet the clear still has to wait for the event loop.
        // That is why a test can see an empty list right after a reset and a filled one after
        // processUntil.
        KeyDeviceOutput::setBackgroundClearDelays(0, 0);
        // absolutePath gives the parent of the last path part, so the picture lies beside the data
        // folder: for /tmp/run/data it is /tmp/run/elsewhere.png.
        outside = QFileInfo(Utilities::getAppDataLocation()).absolutePath() + "/elsewhere.png";
        ASSERT_TRUE(savePng(outside, filled({4, 4}, Qt::red)));
    }
    void TearDown() override
    {
        // The key goes before the device, because it was built with that device's controller.
        bgKey.reset();
        bgDevice.reset();
        // The delays are set through a static function and outlast the fixture, so they are put
        // back for the tests that follow.
        KeyDeviceOutput::setBackgroundClearDelays(200, 100);
        QFile::remove(outside);
        ImageFixture::TearDown();
    }

    // Builds the device on the fake view, then a key on its controller, and lists the key as the
    // view's single background key. The serial number goes to the key; the view keeps its own,
    // VIEW-SN.
    void keyOn(const QString &model, const QString &serial)
    {
        bgDevice = std::make_unique<KXDevice>(nullptr, &view);
        bgDevice->setCurrentDeviceUUID(model);
        bgKey = std::make_unique<KXActionCanvasLabel>(ControllerTest::controllerOf(bgDevice.get()));
        bgKey->setThisSerialNumber(serial);
        // A pixmap with a size is not null even though nothing was painted on it. The resets can
        // thus be judged by isNull alone.
        bgKey->setBackgroundPreviews(QPixmap(4, 4), QPixmap(4, 4));
        view.keys = {bgKey.get()};
    }

    // Declared ahead of the device and the key, so it is destroyed after them; both may still
    // refer to it.
    FakeBackgroundView view;
    std::unique_ptr<KXDevice> bgDevice;
    std::unique_ptr<KXActionCanvasLabel> bgKey;
    QString outside;
};

} // namespace

// The scene form keeps background entries in the scene's manifest.json. The test writes them there
// by hand, lets the key reset itself, and reads the file back from disk, so it sees what was
// really stored.
TEST_F(Background, SceneFormRemovesTheNineMembersAndTheirFiles)
{
    const QString model = QStringLiteral("Grelp");
    keyOn(model, QStringLiteral("SN-G"));
    // Records the scene's name and folder under the same model and serial number that keyOn gave
    // the device and the key. This link is what leads the reset to the manifest.
    ASSERT_TRUE(Utilities::saveDeviceConfig(model, sceneName, sceneFolder, QStringLiteral("SN-G"), QString()));
    QJsonObject manifest = SceneTest::readJson(sceneFolder + "/manifest.json");
    for (const QString &key : DeviceBackgroundEntries::entryKeys()) {
        ASSERT_TRUE(savePng(imagesFolder + "/" + key + ".png", filled({4, 4}, Qt::blue)));
        // The manifest holds a bare file name while the file lies in the Images folder: the entry
        // TopPixMap_UI has the value TopPixMap_UI.png.
        manifest.insert(key, key + ".png");
    }
    // Overwrites the value the loop has just set. FullPixMap_DEV.png in the Images folder is then
    // named by no entry, which is why the file check after the reset leaves this key out.
    manifest.insert("FullPixMap_DEV", "../../elsewhere.png");
    manifest.insert("VEDIO_devpos_x_Full", 12);
    ASSERT_TRUE(SceneTest::writeJson(sceneFolder + "/manifest.json", manifest));
    ASSERT_FALSE(store->loadProfile(sceneName).manifest.isEmpty());

    bgKey->ClearCapImage();
    const QJsonObject after = SceneTest::readJson(sceneFolder + "/manifest.json");
    for (const QString &key : DeviceBackgroundEntries::entryKeys()) {
        EXPECT_FALSE(after.contains(key)) << key.toStdString();
        if (key != QLatin1String("FullPixMap_DEV")) {
            EXPECT_FALSE(QFileInfo::exists(imagesFolder + "/" + key + ".png")) << key.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo::exists(outside)) << "a name leading out of the Images folder deletes nothing";
    EXPECT_EQ(after.value("VEDIO_devpos_x_Full").toInt(), 12) << "placement values stay";
    EXPECT_EQ(view.stops, 1);
    EXPECT_EQ(view.interactiveDeleted, 1);
    EXPECT_TRUE(view.jorskCleared);
    EXPECT_TRUE(bgKey->model().image().topBackgroundPreview().isNull() && bgKey->model().image().bottomBackgroundPreview().isNull());
    // No event has been processed since the reset, so even a delay of zero cannot have run out
    // yet. A clear sent directly would show up here.
    EXPECT_TRUE(view.clears.isEmpty()) << "the clear command comes after the delay";
    ASSERT_TRUE(processUntil([&] { return !view.clears.isEmpty(); }));
    // One command for area 2 has arrived, although nine entries were removed.
    EXPECT_EQ(view.clears, QList<int>{2});
    EXPECT_EQ(view.clearedDevice, ControllerTest::controllerOf(bgDevice.get()));
}

// No device configuration is saved here, so the entries come from the settings file instead of a
// manifest. One entry names a file inside the data folder and one a file outside it: both entries
// must go, but just the first file.
TEST_F(Background, SettingsFormDeletesOnlyFilesOfOurDataFolder)
{
    const QString model = QStringLiteral("PirrelPro");
    keyOn(model, QStringLiteral("SN-P"));
    const QString ownFile = Utilities::getAppDataLocation() + "/images/bg/full.png";
    ASSERT_TRUE(savePng(ownFile, filled({4, 4}, Qt::blue)));
    {
        Utilities::flushSettings(); // the file is written in the background
        // This object lives in a block that closes before the reset, and its destructor writes the
        // values out, so they are in the file when the key looks for them.
        QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
        // The group is the model joined with the view's serial number, here PirrelProVIEW-SN, not
        // with the key's own SN-P.
        settings.setValue(model + "VIEW-SN/FullPixMap_DEV", ownFile);
        settings.setValue(model + "VIEW-SN/TopPixMap_UI", outside);
        settings.setValue(model + "VIEW-SN/Full_leftValue_VEDIO_DEV", 3);
    }
    bgKey->ClearLoactionImage();
    EXPECT_FALSE(QFileInfo::exists(ownFile));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "an absolute path outside our data folder is never deleted";
    Utilities::flushSettings(); // the file is written in the background
    QSettings settings(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    EXPECT_FALSE(settings.contains(model + "VIEW-SN/FullPixMap_DEV"));
    EXPECT_FALSE(settings.contains(model + "VIEW-SN/TopPixMap_UI"));
    EXPECT_EQ(settings.value(model + "VIEW-SN/Full_leftValue_VEDIO_DEV").toInt(), 3);
    // The scene test sees both of these set; this reset neither passes the jorsk flag nor deletes
    // an interactive background.
    EXPECT_FALSE(view.jorskCleared);
    EXPECT_EQ(view.interactiveDeleted, 0);
    // Waiting for the delayed clear also keeps it from still being pending when the fixture is
    // taken down.
    ASSERT_TRUE(processUntil([&] { return !view.clears.isEmpty(); }));
}

// A key whose device sits in no view has nothing to stop or blank: the cap reset removes
// nothing and asks nothing, while the location reset tells the user it cannot go on.
TEST_F(Background, WithoutAViewTheCapResetIsSilent)
{
    const QString model = QStringLiteral("Grelp");
    const QString serial = QStringLiteral("SN-L");
    KXDevice loose;
    loose.setCurrentDeviceUUID(model);
    KXActionCanvasLabel lonely(ControllerTest::controllerOf(&loose));
    lonely.setThisSerialNumber(serial);
    lonely.setBackgroundPreviews(QPixmap(4, 4), QPixmap(4, 4));
    // The scene is linked and holds a real entry and file, so a missing view is the one thing that
    // can keep the reset from removing them.
    ASSERT_TRUE(Utilities::saveDeviceConfig(model, sceneName, sceneFolder, serial, QString()));
    const QString entry = DeviceBackgroundEntries::entryKeys().first();
    const QString file = imagesFolder + "/" + entry + ".png";
    ASSERT_TRUE(savePng(file, filled({4, 4}, Qt::blue)));
    QJsonObject manifest = SceneTest::readJson(sceneFolder + "/manifest.json");
    manifest.insert(entry, entry + ".png");
    ASSERT_TRUE(SceneTest::writeJson(sceneFolder + "/manifest.json", manifest));

    // Answers any message box the reset opens (it would wait for the user otherwise).
    QStringList asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // A modal box runs an event loop of its own, in which this timer goes on firing. With no
        // box open the active modal widget is null, the cast gives null and the tick does nothing.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    answer.start(5);

    lonely.ClearCapImage();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(' ').toStdString();
    EXPECT_EQ(SceneTest::readJson(sceneFolder + "/manifest.json").value(entry).toString(), entry + ".png");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(lonely.model().image().topBackgroundPreview().isNull() || lonely.model().image().bottomBackgroundPreview().isNull());

    lonely.ClearLoactionImage();
    // Comparing whole lists checks the count as well as the text: exactly one box, and none left
    // over from the cap reset.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Cant not Create CapWindow")});
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(Background, DeviceGroupName)
{
    // The group of the key's own stored serial number.
    auto deviceGroup = [&] {
        // bgKey is looked up when the lambda is called, not when it is made, so it may be written
        // before keyOn creates the key.
        return bgKey->model().output().deviceGroup(static_cast<PluginEventKey &>(*bgKey).getThisSerialNumber());
    };
    keyOn(QStringLiteral("PirrelPro"), QStringLiteral("SN9"));
    EXPECT_EQ(deviceGroup(), QStringLiteral("PirrelProSN9"));
    bgKey->setThisSerialNumber(QString());
    EXPECT_EQ(deviceGroup(), QStringLiteral("PirrelPro"));
    // The key outlives its device here. With the device gone there is no model to start the name
    // with, so the group is empty and not just SN-less.
    bgDevice.reset();
    EXPECT_TRUE(deviceGroup().isEmpty()) << "an unplugged device";
}

TEST_F(Background, TheLibraryOfAGrelpKeyLoadsFilesAndInstallsInteractiveBackgrounds)
{
    FakeTools tools;
    keyOn(QStringLiteral("Grelp"), QStringLiteral("SN-G"));
    bgKey->setController(QStringLiteral("Knob"));
    KXActionCanvasLabel interactive(ControllerTest::controllerOf(bgDevice.get()));
    interactive.setCurrentMainProfileName(sceneName);
    interactive.setCurrentMainProfilePath(sceneFolder);

    bgKey->onSelectBackgroundLib();
    ASSERT_EQ(tools.libraries, QList<bool>{true}) << "the library that lists interactive backgrounds";
    ASSERT_EQ(tools.editors.size(), 1);
    FakeEditor *editor = tools.editors.at(0);
    EXPECT_EQ(tools.devices.at(0), ControllerTest::controllerOf(bgDevice.get()));
    EXPECT_EQ(view.editor, editor);
    EXPECT_EQ(editor->area, 0) << "the key area on Grelp pads, whatever the controller";
    EXPECT_EQ(editor->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(editor->isVisible()) << "hidden until a choice";

    tools.choose(QStringLiteral("/videos/sea.mp4"), 0, {});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->loaded, QStringList{"/videos/sea.mp4"});

    const QJsonObject action{{"UUID", "com.example.waves.background"}, {"Name", "Waves"}, {"ActionID", "old-id"}};
    tools.choose(QString(), 1, action);
    EXPECT_EQ(view.interactiveStarts, 0) << "the view has no interactive background key: ignored";
    // Still zero: the lack of an interactive key is noticed before the stored background would be
    // removed, so an ignored choice costs the user nothing.
    EXPECT_EQ(view.stops, 0);

    view.interactiveKey = &interactive;
    tools.choose(QString(), 1, action);
    EXPECT_EQ(view.stops, 1) << "the stored background is removed first";
    EXPECT_EQ(view.interactiveDeleted, 1);
    EXPECT_EQ(interactive.getLocation(), 100);
    EXPECT_EQ(interactive.getActionData().UUID, QStringLiteral("com.example.waves.background"));
    const QString id = interactive.getActionData().ActionID;
    EXPECT_FALSE(id.isEmpty());
    EXPECT_NE(id, QStringLiteral("old-id")) << "a fresh action id";
    // Polled with the event loop running, as the action need not be in the scene's file the moment
    // choose returns.
    EXPECT_TRUE(processUntil([&] {
        for (const QJsonValue &value : storedActions())
            if (value.toObject().value("ActionID").toString() == id)
                return true;
        return false;
    })) << "stored in the key's main scene";
    EXPECT_EQ(view.interactiveStarts, 1);
    tools.choose(QString(), 5, action);
    EXPECT_EQ(view.interactiveStarts, 1) << "other kinds do nothing";

    // A second request leaves only the newer editor on the view.
    bgKey->onSelectBackgroundLib();
    ASSERT_EQ(tools.editors.size(), 2);
    EXPECT_EQ(view.editor, tools.editors.at(1));
    EXPECT_FALSE(tools.editors.at(0).isNull()) << "the old editor is deleted later, by the event loop";
    // Deferred deletions wait for the event loop, which this test body does not return to. Sending
    // that event type with a null receiver delivers them for every object now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tools.editors.at(0).isNull());
}

TEST_F(Background, EditorAndOverlaysTakeTheAreaOfTheKeysController)
{
    FakeTools tools;
    keyOn(QStringLiteral("PirrelPro"), QStringLiteral("SN-P"));
    struct Row
    {
        const char *controller;
        int editorArea;
        bool keyArea;
    };
    for (const Row &row : QList<Row>{{"Keypad", 0, true}, {"Knob", 1, false}, {"TouchbarItem", -1, true}}) {
        bgKey->setController(QString::fromLatin1(row.controller));
        // Overlays are counted afresh for each row, while editors and libraries pile up over all
        // rows; hence constLast for those two.
        tools.overlays.clear();
        bgKey->onSelectBackgroundLib();
        EXPECT_EQ(tools.libraries.constLast(), false) << "the plain library";
        EXPECT_EQ(tools.editors.constLast()->area, row.editorArea) << row.controller;
        bgKey->ShowCapImage();
        EXPECT_EQ(tools.editors.constLast()->area, row.editorArea) << row.controller;
        EXPECT_TRUE(tools.editors.constLast()->isVisible()) << "the local-file editor shows at once";
        // The order of these three calls matters: they record modes 0, 1 and 2, which the loop
        // compares with the index.
        bgKey->ShowCapShotScreen();
        bgKey->ShowReCordVedio();
        bgKey->DovrinCapVedio();
        ASSERT_EQ(tools.overlays.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tools.overlays.at(i).mode, i);
            EXPECT_EQ(tools.overlays.at(i).view, &view.widget);
            EXPECT_EQ(tools.overlays.at(i).keyArea, row.keyArea) << row.controller;
        }
    }
    // The callback dates from the last row's library request, but ShowCapImage has made a newer
    // editor since. The file must reach that newer one, and it must be the first thing loaded
    // there.
    tools.choose(QStringLiteral("/pictures/hill.png"), 0, {});
    EXPECT_EQ(tools.editors.constLast()->loaded, QStringList{"/pictures/hill.png"});
}

TEST_F(Background, WithoutAViewTheToolsOpenNothing)
{
    FakeTools tools;
    auto device = std::make_unique<KXDevice>();
    device->setCurrentDeviceUUID(QStringLiteral("PirrelPro"));
    KXActionCanvasLabel lone(ControllerTest::controllerOf(device.get()));
    lone.ShowCapShotScreen();
    lone.ShowReCordVedio();
    lone.DovrinCapVedio();
    EXPECT_TRUE(tools.overlays.isEmpty());
    EXPECT_TRUE(tools.editors.isEmpty());
}

#include "background_test.moc"
