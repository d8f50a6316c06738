// Keyboard scenes on simulated Varnok and Tolvane keyboards: the "WEB" and "LAYER" packets
// and their order, the Tolvane page, the Windows/Mac layout, the skin keys and "SETLB".
#include "keytestsupport.h"
#include "keys/keymodel.h"
#include "keys/keydeviceoutput.h"

#include "kxlibrary/protocol/deviceprotocol.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "sceneeditor/kxpages.h"
#include "model/profiledata.h"
#include "fakelayoutsetting.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The common start of a command: "CRT", two zero bytes, then the tag from byte 5 on.
QByteArray crt(const QByteArray &tag)
{
    return QByteArray("CRT", 3) + QByteArray(2, '\0') + tag;
}

// Combines a view on a simulated keyboard with a scene store on disk, and takes over the view's
// delayed steps so that tests need not wait for real time.
class KeyboardScenes : public SimulatedViewTest<SceneTest::StoreTest>
{
protected:
    // Delayed steps wait here until the test runs them.
    void beforeOpen() override
    {
        // Stores the delay beside the step, so a test can check how long the view wanted to wait
        // and then run the step at once.
        view->setSchedule([this](int ms, std::function<void()> run) { pending.append({ms, std::move(run)}); });
    }

    void openKeyboard(const QString &modelKey)
    {
        openView(modelKey);
        // Forgets what opening the view sent, so the tests count only the packets they cause
        // themselves.
        simulated->clearRequests();
    }

    // The view's first key becomes a Windows/Mac layout key.
    KXActionCanvasLabel *placeLayoutKey()
    {
        KXActionCanvasLabel *key = view->getActionCanvasLabelListRef().first();
        ActionData layout;
        layout.UUID = QStringLiteral("com.quenby.trevix.device.varnokproWinqMac");
        layout.ActionID = QStringLiteral("layout-1");
        // Two states are needed because the layout is shown through the state index: 0 for Windows
        // and 1 for Mac.
        layout.States = QJsonArray{QJsonObject{}, QJsonObject{}};
        key->setActionData(layout);
        return key;
    }

    void runPending()
    {
        // The list is emptied before the steps run. A step that schedules another one then appends
        // to the new list, not to the one being walked, and the addition waits for the next
        // runPending().
        const auto steps = std::exchange(pending, {});
        for (const auto &step : steps)
            step.second();
    }

    // The command packets the device received that start with "CRT", in order.
    QList<KXSimulatedRequest> commands()
    {
        // Packets are written in the background, so the queue has to run dry before the log is
        // read.
        settle();
        QList<KXSimulatedRequest> found;
        // Key images and other traffic are left out, so the tests can compare the order of the
        // commands alone.
        for (const KXSimulatedRequest &request : simulated->requests()) {
            if (request.record.payload.startsWith(QByteArray("CRT", 3)))
                found.append(request);
        }
        return found;
    }

    // For tests that compare bytes only; commands() also keeps the arrival times.
    QList<QByteArray> commandPayloads()
    {
        QList<QByteArray> payloads;
        for (const KXSimulatedRequest &request : commands())
            payloads.append(request.record.payload);
        return payloads;
    }

    // A main scene on disk and in the store; keyboard: its manifest has "IsKeyBoard".
    QString makeScene(int index, bool keyboard, const QString &nameTag = QString())
    {
        // A field that doesn't apply is left out of the manifest, not written as false or empty,
        // so normal scenes test the case of a missing field.
        QJsonObject manifest = SceneTest::basicManifest();
        if (keyboard)
            manifest.insert(QStringLiteral("IsKeyBoard"), true);
        if (!nameTag.isEmpty())
            manifest.insert(QStringLiteral("NameTag"), nameTag);
        const QString name = SceneTest::sceneName(index);
        const QString folder = QDir::toNativeSeparators(SceneTest::makeMainScene(name, manifest));
        // Loads the scene into the store and proves at the same time that its manifest can be
        // read. ASSERT_FALSE can't be used here, since it returns without a value and this
        // function returns a string.
        EXPECT_FALSE(store->loadProfile(name).manifest.isEmpty());
        return folder;
    }

    ProfileInformation sceneInfo(const QString &folder, const QString &name)
    {
        ProfileInformation info;
        // The folder name is the last part of the path, while the display name is passed
        // separately, so a test can give a misleading name or none.
        info.folderName = QFileInfo(folder).fileName();
        info.folderPath = folder;
        info.Name = name;
        return info;
    }

    void showMainScene(const QString &folder)
    {
        // Sets the main scene and the current scene to the same folder, so code that asks for
        // either gets the same answer.
        view->pageBar()->setCurrentMainProfileName(QFileInfo(folder).fileName());
        view->pageBar()->setCurrentMainProfilePath(folder);
        view->pageBar()->setCurrentProfileName(QFileInfo(folder).fileName());
        view->pageBar()->setCurrentProfilePath(folder);
    }

    // Delay in milliseconds and step, in the order in which the view scheduled them.
    QList<std::pair<int, std::function<void()>>> pending;
};

} // namespace

TEST(KeyboardScenePackets, ByteTables)
{
    // Eight bytes of header and tag, two zeros, then the flag at byte 10: 11 bytes in all. Off
    // differs from on in that last byte only.
    const QByteArray webOn = crt("WEB") + QByteArray(2, '\0') + QByteArray(1, '\x01');
    const QByteArray webOff = crt("WEB") + QByteArray(3, '\0');
    EXPECT_EQ(DeviceProtocol::keyboardWebMode(true), webOn);
    EXPECT_EQ(DeviceProtocol::keyboardWebMode(false), webOff);
    EXPECT_EQ(webOn.size(), 11);
    // The tag LAYER is two bytes longer than WEB, so the layer number at byte 10 follows it
    // directly and one zero byte closes the packet at 12.
    EXPECT_EQ(DeviceProtocol::keyboardLayer(0), crt("LAYER") + QByteArray(2, '\0'));
    EXPECT_EQ(DeviceProtocol::keyboardLayer(0).size(), 12);
    EXPECT_EQ(DeviceProtocol::keyboardLayer(3).at(10), '\x03');
}

TEST(KeyboardScenePackets, TolvanePagesByNameTag)
{
    // Tags are matched exactly: "Mini Game" is page 2, but "mini game", an empty tag and any
    // unknown one fall to page 5.
    const QList<std::pair<const char *, int>> cases = {
        {"TimeTheme", 0}, {"Typing Effect", 1}, {"Mini Game", 2}, {"Onboard Macros", 3},
        {"TolvaneKeyboard", 4}, {"Racing", 5}, {"", 5}, {"mini game", 5}};
    for (const auto &[tag, page] : cases)
        EXPECT_EQ(KXDeviceDisplayWidget::tolvaneWebPage(QString::fromUtf8(tag)), page) << tag;
}

TEST_F(KeyboardScenes, AKeyboardSceneTurnsWebModeOnAfterTheDelayThenSelectsLayerZero)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    const QString folder = makeScene(1, true);
    view->updateVarnokproWebMode(sceneInfo(folder, QStringLiteral("Keyboard")));
    // The flag and the keys' image state change at once, although the packet itself goes out only
    // after the delay.
    EXPECT_TRUE(view->isKeyboardWebMode());
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef())
        EXPECT_EQ(key->model().output().sendImageState(), KXActionCanvasLabel::DoNotSendImage);
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().first, KXDeviceDisplayWidget::kWebOnDelayMs);
    EXPECT_TRUE(commandPayloads().isEmpty()); // nothing at once

    runPending();
    const QList<QByteArray> sent = commandPayloads();
    // The order matters as well as the content: web mode has to be on before layer 0 is selected.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0), DeviceProtocol::keyboardWebMode(true));
    EXPECT_EQ(sent.at(1), DeviceProtocol::keyboardLayer(0));
}

TEST_F(KeyboardScenes, WebModeOffIsSentAtOnceAndWhatFollowsWaitsBehindIt)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    // Named "Keyboard" but without the field: no keyboard scene.
    const QString folder = makeScene(1, false);
    // Starts with web mode on, so there is something to switch off and the scene's name alone
    // could wrongly keep it.
    view->setKeyboardWebMode(true);
    view->updateVarnokproWebMode(sceneInfo(folder, QStringLiteral("Keyboard")));
    EXPECT_FALSE(view->isKeyboardWebMode());
    // Switching off is not scheduled: the packet goes straight into the device's queue.
    EXPECT_TRUE(pending.isEmpty());
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
        // Only keypad keys are required to send images again; the test says nothing about the
        // other controllers.
        if (key->getController() == QLatin1String("Keypad")) {
            EXPECT_EQ(key->model().output().sendImageState(), KXActionCanvasLabel::SendImage);
        }
    }
    // The GUI thread did not wait: the next packet is queued at once and leaves only after
    // the keyboard's settling gap.
    view->addLampControlCommand_SETLB({1, 2, 3});
    const QList<KXSimulatedRequest> sent = commands();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).record.payload, DeviceProtocol::keyboardWebMode(false));
    EXPECT_TRUE(sent.at(1).record.payload.startsWith(crt("SETLB")));
    // The gap is measured between arrivals at the device, so it proves that the wait happens in
    // the queue. Both times are in milliseconds, and rounding can make the gap look one shorter.
    EXPECT_GE(sent.at(1).receivedAtMs - sent.at(0).receivedAtMs, KXDeviceDisplayWidget::kWebOffSettleMs - 1);
}

TEST_F(KeyboardScenes, ASceneAppliedBeforeTheDelaySuppressesTheStaleWebOn)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    const QString keyboard = makeScene(1, true);
    const QString normal = makeScene(2, false);
    view->updateVarnokproWebMode(sceneInfo(keyboard, QStringLiteral("Keyboard")));
    view->updateVarnokproWebMode(sceneInfo(normal, QStringLiteral("Work")));
    // The step left by the keyboard scene still runs here, but it must notice that a normal scene
    // has been applied since and send neither web mode on nor a layer.
    runPending();
    EXPECT_EQ(commandPayloads(), QList<QByteArray>{DeviceProtocol::keyboardWebMode(false)});
}

TEST_F(KeyboardScenes, WithoutASceneNameThePageBarsMainSceneDecides)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    showMainScene(makeScene(1, true));
    // An empty ProfileInformation names no scene, so the view has to look up the main scene in the
    // page bar.
    view->updateVarnokproWebMode(ProfileInformation());
    EXPECT_TRUE(view->isKeyboardWebMode());

    // No name and no main scene: the flag keeps its value.
    view->pageBar()->setCurrentMainProfilePath(QString());
    view->updateVarnokproWebMode(ProfileInformation());
    EXPECT_TRUE(view->isKeyboardWebMode());
}

TEST_F(KeyboardScenes, ATolvaneKeyboardSceneSelectsItsPageOnTheWebPageAndTheDevice)
{
    openKeyboard(QStringLiteral("Tolvane"));
    QList<int> webPages, devicePages;
    int connects = 0;
    DeviceViewServices &services = DeviceViewServices::instance();
    // Records the pages asked of the web page, and checks that the call names this view; the
    // device's pages are recorded separately to show that both follow.
    services.changeKeyboardWebPage = [&](KXDeviceDisplayWidget *shown, int page) {
        EXPECT_EQ(shown, view.get());
        webPages.append(page);
    };
    services.sendTolvaneChangePage = [&](DeviceController *, int page) { devicePages.append(page); };
    services.sendTolvaneConnect = [&](DeviceController *) { ++connects; };

    const QString game = makeScene(1, true, QStringLiteral("Mini Game"));
    ProfileInformation info = sceneInfo(game, QString());
    view->updateVarnokproWebMode(info); // the tag comes from the manifest
    // A tag in the scene information wins over the manifest: the folder still says "Mini Game",
    // page 2, but "Racing" gives page 5.
    info.NameTag = QStringLiteral("Racing");
    view->updateVarnokproWebMode(info);
    EXPECT_EQ(webPages, (QList<int>{2, 5}));
    EXPECT_EQ(devicePages, (QList<int>{2, 5}));
    EXPECT_EQ(connects, 0);

    // Leaving for a normal scene sends the connect packet once, and selects no further web page.
    view->updateVarnokproWebMode(sceneInfo(makeScene(2, false), QString()));
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(webPages.size(), 2);
}

TEST_F(KeyboardScenes, TheLayoutChoiceReachesTheKeyboardOnlyForWindowsOrMac)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    FakeLayoutSetting setting;
    KXActionCanvasLabel *layoutKey = placeLayoutKey();
    const QByteArray layoutTag = crt("CPOS");

    // A layout text other than Windows or Mac is ignored, even though a layout key is present to
    // carry it.
    setting.text = QStringLiteral("Linux");
    view->UpDateWincMac(false);
    EXPECT_TRUE(commandPayloads().isEmpty());

    setting.text = QStringLiteral("Mac");
    view->UpDateWincMac(true);
    EXPECT_EQ(layoutKey->getState(), 1);
    QList<QByteArray> sent = commandPayloads();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith(layoutTag));
    // The layout letter stands at byte 10, one byte after the nine bytes of header and tag.
    EXPECT_EQ(sent.first().at(10), 'M');

    // The keyboard reports Windows: the key and the settings window follow, nothing is sent.
    simulated->clearRequests();
    // The information comes from the keyboard here, so sending it back would only tell the
    // keyboard what it has just reported.
    view->ControlqWincMac(true);
    EXPECT_EQ(setting.text, QStringLiteral("Windows"));
    EXPECT_EQ(layoutKey->getState(), 0);
    EXPECT_TRUE(commandPayloads().isEmpty());

    // Without a layout key the first key sends it, unless the call is the page change's.
    static_cast<DeviceViewSceneKey &>(*layoutKey).resetActionData(); // a keyboard scene refuses deleteAction itself
    view->UpDateWincMac(true);
    // With true and no layout key nothing is sent; with false the first key stands in. The setting
    // still reads Windows from the report above, hence the 'W'.
    EXPECT_TRUE(commandPayloads().isEmpty());
    view->UpDateWincMac(false);
    sent = commandPayloads();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().at(10), 'W');
}

TEST_F(KeyboardScenes, LightStripColoursAreCutToOnePacket)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    view->addLampControlCommand_SETLB({0x11, 0x22, 0x33});
    // 130 values, 0 to 129, are more than one packet can hold, and each value equals its index, so
    // the last byte of the packet tells where the cut was made.
    QList<unsigned char> many;
    for (int i = 0; i < 130; ++i)
        many.append(static_cast<unsigned char>(i));
    view->addLampControlCommand_SETLB(many);
    const QList<QByteArray> sent = commandPayloads();
    ASSERT_EQ(sent.size(), 2);
    QByteArray expected = crt("SETLB") + QByteArray::fromHex("112233");
    // The header and tag take ten bytes and the colours three; the remaining 115 bytes must be
    // zero, not left-over data.
    expected.append(QByteArray(128 - expected.size(), '\0'));
    EXPECT_EQ(sent.at(0), expected);
    EXPECT_EQ(sent.at(1).size(), 128);
    // 128 - 10 = 118 colours fit, numbered 0 to 117; the other twelve are dropped and not carried
    // into a second packet.
    EXPECT_EQ(quint8(sent.at(1).at(127)), 117); // the 118th byte is the last that fits

    view->closeDevice();
    // Cleared after closing, so that packets from before the close don't count against the check.
    simulated->clearRequests();
    view->addLampControlCommand_SETLB({1});
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST_F(KeyboardScenes, TheSkinKeysOfAKeyboardSceneGetTheSkinsHotkeys)
{
    KeyTest::FakePluginLookup lookup;
    openKeyboard(QStringLiteral("VarnokProWUS"));
    const QStringList images{"a.png", "b.png", "c.png", "d.png", "e.png"}; // one fewer than the keys
    // The hook returns the list as it is, so the view itself must cope with having fewer images
    // than skin keys.
    DeviceViewServices::instance().keycapSkinImagePaths = [&] { return images; };
    showMainScene(makeScene(1, true));
    view->UpDateKeyBoardSkinLabel();

    QList<int> codes;
    QStringList shown;
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
        // Skin keys are recognised by object name and controller together.
        if (key->objectName() != QLatin1String("VarnokUKnow") || key->getController() != QLatin1String("Keypad"))
            continue;
        EXPECT_EQ(key->getThisActionUUID(), QStringLiteral("com.quenby.trevix.system.hotkey"));
        const QJsonArray hotkeys = key->getThisSettings().value(QStringLiteral("Hotkeys")).toArray();
        codes.append(hotkeys.at(0).toObject().value(QStringLiteral("VKeyCode")).toInt());
        shown.append(key->getStates().at(0).toObject().value(QStringLiteral("Image")).toString());
    }
    // The codes skip 118 and 120, so they have to come from a table; counting up from the first
    // one would go wrong at the fifth key.
    EXPECT_EQ(codes, (QList<int>{114, 115, 116, 117, 119, 121}));
    // The sixth key lies past the end of the image list: it gets an empty image but still its
    // hotkey.
    EXPECT_EQ(shown, (QStringList{"a.png", "b.png", "c.png", "d.png", "e.png", ""}));
    // The knobs are no keypad keys: untouched.
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
        if (key->getController() == QLatin1String("Knob")) {
            EXPECT_FALSE(key->haveAction());
        }
    }
}

TEST_F(KeyboardScenes, AKeyboardSceneShowsTheWebPageAndANormalOneRestoresTheView)
{
    openKeyboard(QStringLiteral("VarnokProEU"));
    FakeLayoutSetting setting;
    QWidget mainWindow;
    QWidget webPage;
    QList<bool> inspector;
    DeviceViewServices &services = DeviceViewServices::instance();
    // The hooks name this test's widgets: later tests of the program get the earlier ones back.
    const auto restore = qScopeGuard([&services, mainWindowHook = services.mainWindow, shownViewHook = services.shownView,
                                      inspectorHook = services.setPropertyInspectorVisible] {
        // The guard copied the old hooks before they are replaced below. It is declared after the
        // widgets and so runs before they are destroyed, which leaves no hook pointing at a dead
        // widget.
        services.mainWindow = mainWindowHook;
        services.shownView = shownViewHook;
        services.setPropertyInspectorVisible = inspectorHook;
    });
    // The view has no parent window in this test, so the main window to resize is found through
    // this hook.
    services.mainWindow = [&] { return &mainWindow; };
    services.shownView = [this] { return view.get(); };
    services.setPropertyInspectorVisible = [&](bool visible) { inspector.append(visible); };
    view->setKeyboardWebWidget(&webPage);
    // A child widget counts as visible only while its parents are shown, so without this the
    // isVisible() checks on the picture and the page bar would prove nothing.
    view->show();

    showMainScene(makeScene(1, true));
    view->updateKeyBoardWeb();
    EXPECT_EQ(inspector, QList<bool>{false});
    EXPECT_TRUE(webPage.isVisible());
    EXPECT_FALSE(view->pageBar()->isVisible());
    EXPECT_FALSE(view->keyboardPicture()->isVisible());
    // The full picture was opened on the way, with the European layout of this model.
    EXPECT_TRUE(view->isKeyboardPictureExpanded());
    EXPECT_EQ(view->keyboardLayoutIndex(), 2u);
    EXPECT_EQ(view->keyboardPicture()->width(), 1024);
    // The minimum size grows with the opened picture, 1550 by 800 against 1200 by 800 with the
    // small one.
    EXPECT_EQ(mainWindow.minimumSize(), QSize(1550, 800));

    showMainScene(makeScene(2, false));
    view->updateKeyBoardWeb();
    // The inspector is hidden once and shown once; a repeated call in either direction would add
    // an entry and fail here.
    EXPECT_EQ(inspector, (QList<bool>{false, true}));
    EXPECT_FALSE(webPage.isVisible());
    EXPECT_TRUE(view->keyboardPicture()->isVisible());
    EXPECT_FALSE(view->isKeyboardPictureExpanded());
    EXPECT_EQ(view->keyboardPicture()->width(), 450);
    EXPECT_EQ(mainWindow.minimumSize(), QSize(1200, 800));
    // QWIDGETSIZE_MAX is Qt's value for "no limit", so the window can be enlarged freely again.
    EXPECT_EQ(mainWindow.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(KeyboardScenes, TheKeyboardPictureStaysWithoutSettingsWindowOrMainWindow)
{
    openKeyboard(QStringLiteral("VarnokProEU"));
    // At this point there is neither a settings window nor a main window, so the click must change
    // nothing.
    view->keyboardToggleButton()->click();
    EXPECT_FALSE(view->isKeyboardPictureExpanded());
    FakeLayoutSetting setting;
    // The layout setting exists now, but without a window to resize the picture still has to stay
    // at its small width.
    view->keyboardToggleButton()->click(); // still no main window
    EXPECT_FALSE(view->isKeyboardPictureExpanded());
    EXPECT_EQ(view->keyboardPicture()->width(), 450);
}

TEST_F(KeyboardScenes, EveryKeyboardFollowsTheLayoutItReports)
{
    openKeyboard(QStringLiteral("VarnokProEU"));
    FakeLayoutSetting setting;
    KXActionCanvasLabel *layoutKey = placeLayoutKey();
    int skins = 0;
    QObject::connect(view.get(), &KXDeviceDisplayWidget::sigUpdateKeycapSkinWidget, view.get(), [&skins] { ++skins; });
    // The JSON text sits between a seven-byte prefix, whose last byte is zero, and three zeros of
    // padding, so the reader has to find where the text ends.
    auto report = [](const QByteArray &json) { return QByteArray("DEVCFG\0", 7) + json + QByteArray(3, '\0'); };

    simulated->injectReport(report(R"({"led_info":{"brightness":9},"os":"Mac"})"));
    // The signal arrives after the report has been handled, so its count tells when the values can
    // be checked.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&skins] { return skins == 1; }, 10000));
    EXPECT_EQ(setting.text, QStringLiteral("Mac"));
    EXPECT_EQ(layoutKey->getState(), 1);
    EXPECT_FALSE(view->isWindowsLayout());

    simulated->injectReport(report(R"({"led_info":{"brightness":4},"os":"Linux"})"));
    // The unknown system "Linux" doesn't stop the report: the brightness is taken over and the
    // signal is sent, while the layout and its key stay on Mac.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&skins] { return skins == 2; }, 10000));
    EXPECT_EQ(view->ledBrightness(), 4);
    EXPECT_EQ(setting.text, QStringLiteral("Mac"));
    EXPECT_EQ(layoutKey->getState(), 1);
}

TEST_F(KeyboardScenes, TheKeyboardPictureResizesTheWindowTheViewIsIn)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    FakeLayoutSetting setting;
    setting.text = QStringLiteral("Mac");
    QWidget mainWindow;
    // No main window hook is set in this test; the window is found because the view is inside it.
    view->setParent(&mainWindow);
    view->keyboardToggleButton()->click();
    EXPECT_TRUE(view->isKeyboardPictureExpanded());
    // This model uses layout 0 with the Mac setting, where the European model above uses layout 2.
    EXPECT_EQ(view->keyboardLayoutIndex(), 0u);
    EXPECT_EQ(mainWindow.minimumSize(), QSize(1550, 800));
    view->keyboardToggleButton()->click();
    EXPECT_EQ(mainWindow.minimumSize(), QSize(1200, 800));
    // mainWindow is destroyed at the end of the test and deletes its children. The view belongs to
    // the fixture, so it must be taken out first or it would be deleted twice.
    view->setParent(nullptr);
}
