// Streaming keys in the main window on a simulated device: OBS keys pressed on the device
// against Debian's OBS Studio started headless (a second client checks what changed), and a
// YouTube viewers key whose press travels through the main window's wiring to the YouTube
// pane (on HTTPS stand-ins of Google's endpoints) and whose count comes back into the key's
// image on the device.
#include "padwindowfixture.h"
#include "englishinterface.h"
#include "googlestandin.h"
#include "headlessobs.h"
#include "messagefits.h"
#include "obspanesupport.h"
#include "youtubesignin.h"

#include "actions/pluginactionlookup.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/desktoplauncher.h"
#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/drivers/obrechpaddriver.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/qtaeshandler.h"
#include "model/actiondata.h"
#include "streamingpanes/obsdropdownselectbutton.h"
#include "streamingpanes/obspropertyinspector.h"
#include "streamingpanes/youtubepluginwidget.h"

#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <algorithm>

namespace {

const QString kViewers = QStringLiteral("com.quenby.trevix.youtube.viewers");

class StreamingPadWindowTest : public PadWindowTest
{
protected:
    // The last key image the device received for the key at this location, once it is idle.
    QByteArray lastImageAt(int location)
    {
        EXPECT_TRUE(deviceIdle());
        QByteArray payload;
        for (const KXSimulatedRequest &request : pad->requests())
            if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == location)
                payload = request.record.payload;
        return payload;
    }

};

class StreamingKeysWindowTest : public StreamingPadWindowTest
{
protected:
    void SetUp() override
    {
        StreamingPadWindowTest::SetUp();
        if (!HttpsStandIn::available())
            GTEST_SKIP() << "openssl is needed to make the test certificate";
        QtAESHandler::setSecretServiceEnabled(false);
        GoogleStandIn::trust();
        google = std::make_unique<GoogleStandIn>();
        DesktopLauncher::setUrlHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
        configuration = youTubeStandInConfiguration(google->base());
        // The inspector's YouTube pane speaks to the stand-ins.
        previousFactory = KXYouTubePaneHost::factory();
        KXYouTubePaneHost::factory() = [this](QWidget *parent) -> KXYouTubePaneHost * {
            return new YouTubePluginWidget(configuration, parent);
        };
    }
    void TearDown() override
    {
        StreamingPadWindowTest::TearDown();
        if (previousFactory)
            KXYouTubePaneHost::factory() = previousFactory;
        DesktopLauncher::setUrlHandler({});
    }

    std::unique_ptr<GoogleStandIn> google;
    YouTube::Configuration configuration;
    std::function<KXYouTubePaneHost *(QWidget *)> previousFactory;
    QList<QUrl> opened;
};

TEST_F(StreamingKeysWindowTest, AViewersKeyPressShowsTheCountInTheKeysImageOnTheDevice)
{
    const QList<KXActionCanvasLabel *> keys = showPadKeys();
    ASSERT_GE(keys.size(), 2);
    auto *pane = qobject_cast<YouTubePluginWidget *>(window->inspector()->youTubePane());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(signInYouTubePane(*pane, opened));

    KXActionCanvasLabel *viewers = keyOfCode(5);
    ASSERT_TRUE(viewers);
    viewers->AddAction(ActionData(QJsonObject{{"UUID", kViewers}, {"Name", "Viewers"}}));
    viewers->sendThisPixmap();
    const QByteArray before = lastImageAt(viewers->getLocation());
    ASSERT_FALSE(before.isEmpty()) << "the key's image reached the device";
    pad->clearRequests();

    press(5);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return viewers->getTmpDisplayString() == QStringLiteral("1234"); }, 15000));
    const QByteArray after = lastImageAt(viewers->getLocation());
    ASSERT_FALSE(after.isEmpty()) << "the count was sent to the device";
    EXPECT_NE(after, before) << "the image shows the count";
    // The same picture sent again is the same bytes: the difference above is the count.
    pad->clearRequests();
    viewers->sendThisPixmap();
    EXPECT_EQ(lastImageAt(viewers->getLocation()), after);
    EXPECT_EQ(keyOfCode(6)->getTmpDisplayString(), QString()) << "a key of another action ignores the count";
}

const QString kOBSPassword = QStringLiteral("trevix-obs-window");
const QString kRecord = QStringLiteral("com.quenby.trevix.obsstudio.record");
const QString kMixer = QStringLiteral("com.quenby.trevix.obsstudio.mixeraudio");
const QString kSource = QStringLiteral("com.quenby.trevix.obsstudio.source");
const QString kScene = QStringLiteral("com.quenby.trevix.obsstudio.scene");
const QString kScreenshot = QStringLiteral("com.quenby.trevix.obsstudio.screenshot");

class OBSKeysWindowTest : public HeadlessOBSSuite<OBSKeysWindowTest, StreamingPadWindowTest>
{
public:
    static QString obsPassword() { return kOBSPassword; }
    static void prepareOBS(HeadlessOBS &obs) { obs.enableRenames(); }

protected:
    void SetUp() override
    {
        HeadlessOBSSuite::SetUp();
        QtAESHandler::setSecretServiceEnabled(false);
    }
    static bool waitFor(const std::function<bool()> &condition) { return TestEnvironment::processEventsUntil(condition, 30000); }
    // Places the action on the key as a drop from the action list does (the manifest's entry,
    // with the settings a new key of that action starts with); the inspector then shows it.
    KXActionCanvasLabel *place(int code, const QString &action)
    {
        KXActionCanvasLabel *key = keyOfCode(code);
        TestEnvironment::processEventsUntil(
            [&] { return !PluginActionLookup::instance()->findActionDataFromPluginByUUID(action).isEmpty(); }, kWaitMs);
        const ActionData data(PluginActionLookup::instance()->findActionDataFromPluginByUUID(action));
        if (key && data.UUID == action)
            key->AddAction(data);
        else
            key = nullptr;
        return key;
    }
    // The user's pick in one of the OBS pane's drop-downs, once the pane lists the entry: the
    // drop-down announces the pick, then shows it (its menu is driven by keys in its own test).
    static void pick(OBSPropertyInspector &pane, const char *dropDown, const QString &entry)
    {
        auto *button = pane.findChild<OBSDropDownSelectButton *>(dropDown);
        ASSERT_TRUE(button);
        ASSERT_TRUE(waitFor([&] { return button->operations().contains(entry); })) << button->operations().join(',').toStdString();
        emit button->selectChange(entry);
        button->setText(entry);
    }
    // The key's record in its scene's manifest.json on disk.
    static QJsonObject storedAction(KXActionCanvasLabel *key)
    {
        QFile file(static_cast<const DeviceViewSceneKey &>(*key).getCurrentProfilePath() + QStringLiteral("/manifest.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject actions = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Actions")).toObject();
        return actions.value(static_cast<const DeviceViewSceneKey &>(*key).profileStorageCoordinates()).toObject();
    }
    static QJsonObject storedSettings(KXActionCanvasLabel *key)
    {
        return storedAction(key).value(QStringLiteral("Settings")).toObject();
    }
    bool connectObserver(OBSWebSocketClient &observer)
    {
        observer.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
        observer.setWebSocketServerPort(obs()->port());
        observer.setWebSocketServerPassword(kOBSPassword);
        QSignalSpy hello(&observer, &OBSWebSocketClient::sigHelloFinished);
        observer.connectToOBSStudioWebSocketServer();
        return waitFor([&] { return hello.count() == 1; });
    }
};

TEST_F(OBSKeysWindowTest, DeviceKeysRecordMuteAndKeepTheirSourceAcrossAGroupRenamedInOBS)
{
    showPadKeys();
    auto *pane = qobject_cast<OBSPropertyInspector *>(window->inspector()->obsPane());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(connectOBSPaneThroughWindow(*pane, obs()->port(), kOBSPassword));
    OBSWebSocketClient observer;
    ASSERT_TRUE(connectObserver(observer));

    // The record key shows OBS's state in its image: 1 while OBS does not record, 0 while it does.
    KXActionCanvasLabel *record = place(5, kRecord);
    ASSERT_TRUE(record);
    ASSERT_TRUE(waitFor([&] { return record->getState() == 1; }));
    ASSERT_TRUE(deviceIdle());
    pad->clearRequests();
    QSignalSpy recording(&observer, &OBSWebSocketClient::sigOBSRecordStateChanged);
    press(5);
    ASSERT_TRUE(waitFor([&] { return record->getState() == 0; }));
    ASSERT_TRUE(waitFor([&] { return !recording.isEmpty() && recording.last().at(0).toBool(); }));
    const QByteArray active = lastImageAt(record->getLocation());
    EXPECT_FALSE(active.isEmpty()) << "the active image reached the device";
    pad->clearRequests();
    press(5);
    ASSERT_TRUE(waitFor([&] { return record->getState() == 1; }));
    const QByteArray idle = lastImageAt(record->getLocation());
    EXPECT_FALSE(idle.isEmpty());
    EXPECT_NE(idle, active);

    // The mixer key mutes the media input.
    ASSERT_TRUE(place(6, kMixer));
    pick(*pane, "obsMixerDropDown", QStringLiteral("Clip"));
    QSignalSpy muted(&observer, &OBSWebSocketClient::sigInputMuteStateChanged);
    press(6);
    ASSERT_TRUE(waitFor([&] { return !muted.isEmpty(); }));
    EXPECT_TRUE(muted.last().at(0).toBool());
    EXPECT_EQ(muted.last().at(1).toString(), QStringLiteral("Clip"));

    // A group renamed in OBS itself reaches the source key and its scene on disk.
    KXActionCanvasLabel *source = place(7, kSource);
    ASSERT_TRUE(source);
    pick(*pane, "obsSceneDropDown", QStringLiteral("Scene A"));
    pick(*pane, "obsSourceDropDown", QStringLiteral("Group"));
    ASSERT_TRUE(waitFor([&] { return storedSettings(source).value("sourceId").toString() == QStringLiteral("Group"); }));
    ASSERT_TRUE(obs()->renameInOBS(QStringLiteral("Group"), QStringLiteral("Renamed Group")));
    ASSERT_TRUE(waitFor([&] { return storedSettings(source).value("sourceId").toString() == QStringLiteral("Renamed Group"); }))
        << QJsonDocument(storedSettings(source)).toJson().toStdString();
    EXPECT_EQ(storedSettings(source).value("scene").toString(), QStringLiteral("Scene A"));
    // The renamed key still reaches its item: the press hides the group in its scene.
    QSignalSpy enabled(&observer, &OBSWebSocketClient::sigSceneItemEnableStateChanged);
    press(7);
    ASSERT_TRUE(waitFor([&] { return !enabled.isEmpty(); }));
    EXPECT_EQ(enabled.last().at(2).toString(), QStringLiteral("Scene A"));
    EXPECT_FALSE(enabled.last().at(0).toBool());
}

// A pad of the Mundrik group draws its own press look and is sent the key again at every
// report. Pressed there, a record key sends the record image once for each change it shows:
// the release's picture, which takes the pad's press look off, then OBS's recording in
// orange; the press itself adds no copy of the picture the pad already shows.
TEST_F(OBSKeysWindowTest, ARecordTogglePressedOnAMundrikGroupPadSendsOnePicturePerChange)
{
    const QList<KXActionCanvasLabel *> keys = showDeviceKeys(QStringLiteral("Gravlo"), QStringLiteral("GRAVLO1"));
    ASSERT_FALSE(keys.isEmpty());
    auto *pane = qobject_cast<OBSPropertyInspector *>(window->inspector()->obsPane());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(connectOBSPaneThroughWindow(*pane, obs()->port(), kOBSPassword));
    OBSWebSocketClient observer;
    ASSERT_TRUE(connectObserver(observer));
    // The pad's first key is the first of its keys by location.
    KXActionCanvasLabel *record = *std::min_element(keys.begin(), keys.end(), [](KXActionCanvasLabel *a, KXActionCanvasLabel *b) {
        return a->getLocation() < b->getLocation();
    });
    ASSERT_TRUE(waitFor([&] { return !PluginActionLookup::instance()->findActionDataFromPluginByUUID(kRecord).isEmpty(); }));
    record->AddAction(ActionData(PluginActionLookup::instance()->findActionDataFromPluginByUUID(kRecord)));
    ASSERT_TRUE(waitFor([&] { return record->getState() == 1; }));
    ASSERT_TRUE(deviceIdle());
    const auto picturesOfRecordKey = [&] {
        QList<QByteArray> pictures;
        for (const KXSimulatedRequest &request : pad->requests())
            if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == record->getLocation())
                pictures << request.record.payload;
        return pictures;
    };
    const QByteArray idle = lastImageAt(record->getLocation());
    ASSERT_FALSE(idle.isEmpty());

    struct Toggle
    {
        const char *what;
        int stateAfter;
    };
    for (const Toggle toggle : {Toggle{"recording starts", 0}, Toggle{"recording stops", 1}}) {
        SCOPED_TRACE(toggle.what);
        pad->clearRequests();
        QSignalSpy recording(&observer, &OBSWebSocketClient::sigOBSRecordStateChanged);
        pad->injectKeyEvent(ObrechPadDriver::kFirstKeyCode, 1);
        pad->injectKeyEvent(ObrechPadDriver::kFirstKeyCode, 0);
        ASSERT_TRUE(waitFor([&] { return record->getState() == toggle.stateAfter; }));
        ASSERT_TRUE(waitFor([&] {
            return !recording.isEmpty() && recording.last().at(0).toBool() == (toggle.stateAfter == 0);
        }));
        QTest::qWait(300);
        ASSERT_TRUE(deviceIdle());
        const QList<QByteArray> pictures = picturesOfRecordKey();
        ASSERT_EQ(pictures.size(), 2) << "the release's picture and the new state";
        EXPECT_NE(pictures.at(0), pictures.at(1));
        EXPECT_EQ(pictures.at(1) == idle, toggle.stateAfter == 1);
    }
}

// A scene key's pane, connected: each caption of the pane reads on its one line, the longest
// ("Scene Collection:") as well, in the window's own fonts.
TEST_F(OBSKeysWindowTest, TheSceneKeysPaneShowsEachCaptionWhole)
{
    EnglishInterface english;
    showPadKeys();
    window->show();
    auto *pane = qobject_cast<OBSPropertyInspector *>(window->inspector()->obsPane());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(connectOBSPaneThroughWindow(*pane, obs()->port(), kOBSPassword));
    ASSERT_TRUE(place(8, kScene));
    QList<QLabel *> captions;
    for (const auto &[key, text] : {std::pair{"Status_", QStringLiteral("状态：")},
                                    std::pair{"SceneCollection_", QStringLiteral("场景集合：")},
                                    std::pair{"Scene_", QStringLiteral("场景：")}}) {
        for (QLabel *label : pane->findChildren<QLabel *>())
            if (label->text() == LanguageUtilities::text(key, text))
                captions.append(label);
    }
    ASSERT_EQ(captions.size(), 3);
    ASSERT_TRUE(waitFor([&] { return std::all_of(captions.begin(), captions.end(), [](QLabel *c) { return c->isVisible(); }); }));
    for (QLabel *caption : captions)
        EXPECT_TRUE(labelFits(caption)) << caption->text().toStdString() << " in " << caption->width() << " px";
    EXPECT_EQ(captions.at(1)->width(), captions.at(2)->width()) << "the captions share one column";
}

// The program scene renamed in OBS itself: the screenshot key still saves that scene's picture
// into OBS's recording folder.
TEST_F(OBSKeysWindowTest, TheScreenshotKeyFollowsTheProgramSceneRenamedInOBS)
{
    showPadKeys();
    auto *pane = qobject_cast<OBSPropertyInspector *>(window->inspector()->obsPane());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(connectOBSPaneThroughWindow(*pane, obs()->port(), kOBSPassword));
    OBSWebSocketClient observer;
    ASSERT_TRUE(connectObserver(observer));
    ASSERT_TRUE(place(9, kScreenshot));
    // Scene A is the program scene, as OBS announced it.
    QSignalSpy program(&observer, &OBSWebSocketClient::sigCurrentProgramSceneChanged);
    // One switch at a time: OBS may drop a switch asked for during the transition of the last.
    for (const QString scene : {QStringLiteral("Scene B"), QStringLiteral("Scene A")}) {
        observer.setCurrentProgramScene(scene, QString());
        ASSERT_TRUE(waitFor([&] { return !program.isEmpty() && program.last().at(0).toString() == scene; }))
            << scene.toStdString();
    }
    QSignalSpy renamed(&observer, &OBSWebSocketClient::sigSceneNameChanged);
    // The pane's own client hears the rename too; its spy, connected after the pane, fills
    // once the pane has taken the new name.
    QSignalSpy paneHeard(pane->client(), &OBSWebSocketClient::sigSceneNameChanged);
    ASSERT_TRUE(obs()->renameInOBS(QStringLiteral("Scene A"), QStringLiteral("Scene A Renamed")));
    ASSERT_TRUE(waitFor([&] { return !renamed.isEmpty() && !paneHeard.isEmpty(); }));
    const QDir folder(obs()->recordingFolder());
    const QStringList before = folder.entryList({QStringLiteral("Screenshot *.png")}, QDir::Files);
    press(9);
    EXPECT_TRUE(waitFor([&] { return folder.entryList({QStringLiteral("Screenshot *.png")}, QDir::Files).size() > before.size(); }))
        << "no picture of the renamed scene was saved";
    ASSERT_TRUE(obs()->renameInOBS(QStringLiteral("Scene A Renamed"), QStringLiteral("Scene A")));
    ASSERT_TRUE(waitFor([&] { return renamed.size() == 2; }));
}

// The next start: the stored OBS settings connect by themselves, and the record key the
// stored scene brings back follows OBS.
TEST_F(OBSKeysWindowTest, AtTheNextStartTheWindowReconnectsAndTheStoredRecordKeyFollowsOBS)
{
    showPadKeys();
    auto *pane = qobject_cast<OBSPropertyInspector *>(window->inspector()->obsPane());
    ASSERT_TRUE(pane);
    ASSERT_TRUE(connectOBSPaneThroughWindow(*pane, obs()->port(), kOBSPassword));
    KXActionCanvasLabel *record = place(5, kRecord);
    ASSERT_TRUE(record);
    ASSERT_TRUE(waitFor([&] { return record->getState() == 1; }));
    ASSERT_TRUE(waitFor([&] { return storedAction(record).value("UUID").toString() == kRecord; })) << "the scene on disk holds the key";
    window.reset();

    makeWindow();
    window->connectToDevices();
    ASSERT_TRUE(waitFor([this] { return window->canvas()->currentDeviceWidget() != nullptr; }));
    // The stored record key made the OBS pane with the window.
    pane = window->inspector()->findChild<OBSPropertyInspector *>();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(waitFor([&] { return pane->client()->isConnected(); })) << "connected with the stored settings";
    record = keyOfCode(5);
    ASSERT_TRUE(record && record->getActionUUID() == kRecord);

    OBSWebSocketClient observer;
    ASSERT_TRUE(connectObserver(observer));
    observer.toggleRecord(QString());
    ASSERT_TRUE(waitFor([&] { return record->getState() == 0; })) << "OBS records: the key shows it";
    observer.toggleRecord(QString());
    ASSERT_TRUE(waitFor([&] { return record->getState() == 1; }));
}

} // namespace
