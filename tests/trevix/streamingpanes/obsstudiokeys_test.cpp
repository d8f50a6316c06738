// The OBS pane and keys against Debian's real OBS Studio, started headless on a scene
// collection written first (Scene A: Colour, Clip and Group with Inner One and Inner Two;
// Scene B: Colour). A second client checks what the presses changed. Every check waits for
// the event it means.
#include "englishinterface.h"
#include "headlessobs.h"
#include "localrtmpserver.h"
#include "obspanesupport.h"

#include "common/languageutilities.h"
#include "kxlibrary/qtaeshandler.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obsdropdownselectbutton.h"
#include "streamingpanes/obspropertyinspector.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPassword = QStringLiteral("trevix-obs-keys");
const QString kRecord = QStringLiteral("com.quenby.trevix.obsstudio.record");
const QString kStream = QStringLiteral("com.quenby.trevix.obsstudio.stream");
const QString kSource = QStringLiteral("com.quenby.trevix.obsstudio.source");
const QString kMixer = QStringLiteral("com.quenby.trevix.obsstudio.mixeraudio");
const QString kScene = QStringLiteral("com.quenby.trevix.obsstudio.scene");
const QString kVirtualCamera = QStringLiteral("com.quenby.trevix.obsstudio.virtualcamera");
const QString kTransition = QStringLiteral("com.quenby.trevix.obsstudio.transition");
const QString kStreamKey = QStringLiteral("trevix-keys");


bool waitFor(const std::function<bool()> &condition) { return TestEnvironment::processEventsUntil(condition, 30000); }
bool waitForMs(const std::function<bool()> &condition, int ms) { return TestEnvironment::processEventsUntil(condition, ms); }

class OBSStudioKeysTest : public HeadlessOBSSuite<OBSStudioKeysTest>
{
public:
    static QString obsPassword() { return kPassword; }
    // The stream goes to the suite's RTMP server (when nginx is here); renames can be made in OBS.
    static void prepareOBS(HeadlessOBS &obs)
    {
        if (LocalRtmpServer::unavailableReason().isEmpty()) {
            rtmp() = std::make_unique<LocalRtmpServer>();
            if (rtmp()->start()) {
                obs.writeConfigFile(QStringLiteral("basic/profiles/Untitled/service.json"),
                                    QJsonDocument(QJsonObject{{"type", "rtmp_custom"},
                                                              {"settings", QJsonObject{{"server", rtmp()->applicationUrl()},
                                                                                       {"key", kStreamKey},
                                                                                       {"use_auth", false}}}})
                                        .toJson());
            }
        }
        obs.enableRenames();
        obs.addGridCollection(QStringLiteral("Other"), 2, 1);
    }
    static void TearDownTestSuite()
    {
        HeadlessOBSSuite::TearDownTestSuite();
        rtmp().reset();
    }
    static std::unique_ptr<LocalRtmpServer> &rtmp()
    {
        static std::unique_ptr<LocalRtmpServer> server;
        return server;
    }

protected:
    void SetUp() override
    {
        HeadlessOBSSuite::SetUp();
        QtAESHandler::setSecretServiceEnabled(false);
    }

    bool connectThroughWindow(OBSPropertyInspector &inspector)
    {
        return connectOBSPaneThroughWindow(inspector, obs()->port(), kPassword);
    }
    bool connectObserver()
    {
        observer.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
        observer.setWebSocketServerPort(obs()->port());
        observer.setWebSocketServerPassword(kPassword);
        QSignalSpy hello(&observer, &OBSWebSocketClient::sigHelloFinished);
        observer.connectToOBSStudioWebSocketServer();
        return waitFor([&] { return hello.count() == 1; });
    }
    static int lastState(const QSignalSpy &spy, const QString &context)
    {
        int state = -1;
        for (const auto &arguments : spy)
            if (arguments.at(0).toString() == context)
                state = arguments.at(1).toInt();
        return state;
    }

    OBSWebSocketClient observer;
};

TEST_F(OBSStudioKeysTest, ConnectsStoresAndFollowsRecordingThroughTheKeys)
{
    OBSPropertyInspector inspector;
    QSignalSpy states(&inspector, &KXObsPaneHost::sigSetState);
    inspector.willAppear(kRecord, QStringLiteral("rec"), {});
    inspector.willAppear(kStream, QStringLiteral("str"), {});
    EXPECT_EQ(lastState(states, QStringLiteral("rec")), 1) << "before any answer";
    ASSERT_TRUE(connectThroughWindow(inspector));
    EXPECT_TRUE(inspector.alreadySetServerInfo());
    ASSERT_TRUE(connectObserver());

    // The answers after identification: not recording, not streaming.
    ASSERT_TRUE(waitFor([&] { return states.count() >= 4; }));
    EXPECT_EQ(lastState(states, QStringLiteral("str")), 1);

    QSignalSpy recording(&observer, &OBSWebSocketClient::sigOBSRecordStateChanged);
    inspector.keyDown(kRecord, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("rec")) == 0; }));
    EXPECT_EQ(lastState(states, QStringLiteral("str")), 1) << "the stream key is left alone";
    ASSERT_TRUE(waitFor([&] {
        for (const auto &arguments : recording)
            if (arguments.at(0).toBool())
                return true;
        return false;
    }));
    inspector.keyDown(kRecord, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("rec")) == 1; }));

    // A disconnection by the user holds: the reconnect flag does not undo it.
    inspector.client()->setReconnectIntervalMs(20);
    QSignalSpy connection(inspector.client(), &OBSWebSocketClient::sigConnectStateChanged);
    QTest::mouseClick(inspector.connectionWindow()->findChild<QPushButton *>("obsConnectButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !inspector.client()->isConnected(); }));
    EXPECT_EQ(lastState(states, QStringLiteral("rec")), 1);
    EXPECT_EQ(inspector.pendingRequestCount(), 0);
    EXPECT_FALSE(TestEnvironment::processEventsUntil([&] { return inspector.client()->isConnected(); }, 500));
    EXPECT_TRUE(inspector.alreadySetServerInfo()) << "the stored settings stay";

    // The next start reconnects by itself with the stored (sealed) password.
    OBSPropertyInspector next;
    QSignalSpy nextHello(next.client(), &OBSWebSocketClient::sigHelloFinished);
    EXPECT_TRUE(waitFor([&] { return nextHello.count() == 1; }));
}

// No key can be made to seal the password with (its folder's place is taken by a file): the
// connection made through the window is not stored, neither with the password in clear nor
// with it empty. The window says why, the field keeps the password and the row stored before
// stays byte for byte, so the next start still has the password that worked.
TEST_F(OBSStudioKeysTest, APasswordThatCannotBeSealedIsNotStoredAndTheWindowSaysWhy)
{
    OBSPropertyInspector inspector;
    ASSERT_TRUE(connectThroughWindow(inspector));
    const QByteArray earlier = TestEnvironment::readFile(OBSPropertyInspector::databasePath());
    ASSERT_FALSE(earlier.isEmpty());
    QWidget *window = inspector.connectionWindow();
    QTest::mouseClick(window->findChild<QPushButton *>("obsConnectButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !inspector.client()->isConnected(); }));

    const QString keyFile = QtAESHandler::keyFilePath();
    const QString blocker = TestEnvironment::currentHome() + QStringLiteral("/not-a-folder");
    ASSERT_FALSE(TestEnvironment::writeFile(blocker, "a file where the key's folder would be").isEmpty());
    QtAESHandler::setKeyFilePath(blocker + QStringLiteral("/token.key"));
    auto restore = qScopeGuard([keyFile] { QtAESHandler::setKeyFilePath(keyFile); });
    ASSERT_TRUE(connectThroughWindow(inspector)) << "the connection itself is made";

    auto *tip = window->findChild<QLabel *>("obsTipLabel");
    EXPECT_FALSE(tip->isHidden());
    EXPECT_TRUE(tip->text().contains(QStringLiteral("cannot be stored"))) << tip->text().toStdString();
    EXPECT_EQ(window->findChild<QLineEdit *>("obsPasswordEdit")->text(), kPassword) << "the field keeps it";
    EXPECT_TRUE(TestEnvironment::readFile(OBSPropertyInspector::databasePath()) == earlier) << "nothing is stored";
    restore.dismiss();
    QtAESHandler::setKeyFilePath(keyFile);
    EXPECT_EQ(inspector.getGlobalSettingsSQL().value("ServerPassword").toString(), kPassword);
}

TEST_F(OBSStudioKeysTest, ListsGroupsMuteSourceAndRenames)
{
    OBSPropertyInspector inspector;
    ASSERT_TRUE(connectThroughWindow(inspector));
    ASSERT_TRUE(connectObserver());
    auto *sources = inspector.findChild<OBSDropDownSelectButton *>("obsSourceDropDown");
    auto *mixer = inspector.findChild<OBSDropDownSelectButton *>("obsMixerDropDown");
    inspector.willAppear(kSource, QStringLiteral("src"),
                         {{"scene", "Scene A"}, {"sourceId", "Inner One"}});
    inspector.updatePropertyInspectorDisplay(kSource, QStringLiteral("src"),
                                             {{"scene", "Scene A"}, {"sourceId", "Inner One"}});
    const QList<QString> expected{"Colour", "Clip", "Group", "Inner One", "Inner Two"};
    ASSERT_TRUE(waitFor([&] { return sources->operations() == expected; })) << sources->operations().join(",").toStdString();
    EXPECT_TRUE(waitFor([&] { return mixer->operations().contains(QStringLiteral("Clip")); }));
    EXPECT_EQ(inspector.pendingRequestCount(), 0) << "every answered request is forgotten";

    // The source key inside the group toggles the item through its group.
    QSignalSpy enabled(&observer, &OBSWebSocketClient::sigSceneItemEnableStateChanged);
    inspector.keyDown(kSource, {{"scene", "Scene A"}, {"sourceId", "Inner One"}}, false);
    ASSERT_TRUE(waitFor([&] { return enabled.count() == 1; }));
    EXPECT_FALSE(enabled.at(0).at(0).toBool());
    EXPECT_EQ(enabled.at(0).at(2).toString(), QStringLiteral("Group"));

    QSignalSpy muted(&observer, &OBSWebSocketClient::sigInputMuteStateChanged);
    inspector.keyDown(kMixer, {{"mixerSourceId", "Clip"}}, false);
    ASSERT_TRUE(waitFor([&] { return muted.count() == 1; }));
    EXPECT_EQ(muted.at(0).at(1).toString(), QStringLiteral("Clip"));

    QSignalSpy program(&observer, &OBSWebSocketClient::sigCurrentProgramSceneChanged);
    inspector.keyDown(kScene, {{"scene", "Scene B"}}, false);
    ASSERT_TRUE(waitFor([&] { return program.count() == 1; }));
    EXPECT_EQ(program.at(0).at(0).toString(), QStringLiteral("Scene B"));

    // A scene key whose scene is gone from OBS shows its warning mark.
    QSignalSpy alerts(&inspector, &KXObsPaneHost::sigShowAlert);
    const QJsonObject gone{{"scene", "Scene Gone"}};
    inspector.willAppear(kScene, QStringLiteral("gone"), gone);
    inspector.keyDown(kScene, gone, false);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.at(0).at(0).toString(), QStringLiteral("gone"));
    inspector.willDisappear(kScene, QStringLiteral("gone"));

    // Studio mode follows OBS's report; a screenshot lands in OBS's record folder.
    const QString studio = QStringLiteral("com.quenby.trevix.obsstudio.studiomode");
    QSignalSpy states(&inspector, &KXObsPaneHost::sigSetState);
    inspector.willAppear(studio, QStringLiteral("studio"), {});
    inspector.keyDown(studio, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("studio")) == 0; }));
    inspector.keyDown(studio, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("studio")) == 1; }));
    inspector.keyDown(QStringLiteral("com.quenby.trevix.obsstudio.screenshot"), {}, false);
    EXPECT_TRUE(waitFor([&] {
        return !QDir(obs()->recordingFolder()).entryList({QStringLiteral("Screenshot *.png")}, QDir::Files).isEmpty();
    })) << obs()->recordingFolder().toStdString();

    // In studio mode the transition key takes the preview scene to the program.
    inspector.keyDown(studio, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("studio")) == 0; }));
    QSignalSpy preview(&observer, &OBSWebSocketClient::sigCurrenePreviewSceneChanged);
    observer.setCurrentPreviewScene(QStringLiteral("Scene A"), QString());
    ASSERT_TRUE(waitFor([&] { return !preview.isEmpty() && preview.last().at(0).toString() == QStringLiteral("Scene A"); }));
    program.clear();
    inspector.keyDown(kTransition, {}, false);
    ASSERT_TRUE(waitFor([&] { return !program.isEmpty(); }));
    EXPECT_EQ(program.last().at(0).toString(), QStringLiteral("Scene A"));
    inspector.keyDown(studio, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("studio")) == 1; }));

    // A group renamed in OBS itself reaches the placed source key that names it.
    inspector.willAppear(kSource, QStringLiteral("grp"), {{"scene", "Scene A"}, {"sourceId", "Group"}});
    QSignalSpy settings(&inspector, &KXObsPaneHost::sigSetSettings);
    ASSERT_TRUE(obs()->renameInOBS(QStringLiteral("Group"), QStringLiteral("Gathered")));
    ASSERT_TRUE(waitFor([&] {
        for (const auto &arguments : settings)
            if (arguments.at(0).toString() == QStringLiteral("grp")
                && arguments.at(1).toJsonObject().value("sourceId").toString() == QStringLiteral("Gathered"))
                return true;
        return false;
    }));
    EXPECT_TRUE(sources->operations().contains(QStringLiteral("Gathered")));
    EXPECT_FALSE(sources->operations().contains(QStringLiteral("Group")));
}

// The stream key starts a real stream to the local RTMP server and follows it; a refused
// virtual camera keeps its key at 1; OBS going away sets every two-state key to 1, and once
// OBS is back the keys follow it again. Last in the suite: it restarts OBS.
TEST_F(OBSStudioKeysTest, StreamsToARtmpServerAndFollowsOBSGoingAwayAndComingBack)
{
    const QString missing = LocalRtmpServer::unavailableReason();
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    ASSERT_TRUE(rtmp() && rtmp()->isRunning()) << "nginx did not start: " << (rtmp() ? rtmp()->log().toStdString() : "");

    OBSPropertyInspector inspector;
    QSignalSpy states(&inspector, &KXObsPaneHost::sigSetState);
    for (const auto &[action, context] : {std::pair{kStream, "str"}, {kRecord, "rec"}, {kVirtualCamera, "cam"}})
        inspector.willAppear(action, QString::fromLatin1(context), {});
    ASSERT_TRUE(connectThroughWindow(inspector));
    ASSERT_TRUE(connectObserver());
    // The status answers after identification: each key's state sent a second time.
    auto sent = [&](const char *context) {
        int count = 0;
        for (const auto &arguments : states)
            count += arguments.at(0).toString() == QLatin1String(context) ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return sent("str") >= 2 && sent("rec") >= 2; }));

    QSignalSpy streaming(&observer, &OBSWebSocketClient::sigOBSStreamStateChanged);
    inspector.keyDown(kStream, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("str")) == 0; })) << obs()->log().toStdString();
    EXPECT_TRUE(rtmp()->published(kStreamKey)) << rtmp()->log().toStdString();
    // The second client hears OBS's own event, which may come after the key's state.
    EXPECT_TRUE(waitFor([&] { return !streaming.isEmpty() && streaming.last().at(0).toBool(); }))
        << "the second client saw the stream start";
    EXPECT_EQ(lastState(states, QStringLiteral("rec")), 1);

    // Without a virtual camera device OBS refuses the toggle; the key stays inactive.
    QSignalSpy refused(inspector.client(), &OBSWebSocketClient::sigRequestFailed);
    inspector.keyDown(kVirtualCamera, {}, false);
    ASSERT_TRUE(waitFor([&] { return !refused.isEmpty(); }));
    EXPECT_EQ(refused.last().at(1).toString(), QStringLiteral("ToggleVirtualCam"));
    EXPECT_EQ(refused.last().at(2).toInt(), 604);
    EXPECT_EQ(lastState(states, QStringLiteral("cam")), 1);

    // OBS ends while streaming: every two-state key goes to 1.
    inspector.client()->setReconnectIntervalMs(200);
    obs()->kill();
    ASSERT_TRUE(waitFor([&] { return !inspector.client()->isConnected(); }));
    EXPECT_EQ(lastState(states, QStringLiteral("str")), 1);
    EXPECT_EQ(lastState(states, QStringLiteral("rec")), 1);

    // OBS comes back: the pane reconnects by itself and the keys follow OBS again.
    QSignalSpy hello(inspector.client(), &OBSWebSocketClient::sigHelloFinished);
    ASSERT_TRUE(obs()->start()) << obs()->log().toStdString();
    ASSERT_TRUE(waitFor([&] { return hello.count() >= 1; }));
    inspector.keyDown(kRecord, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("rec")) == 0; }));
    inspector.keyDown(kRecord, {}, false);
    ASSERT_TRUE(waitFor([&] { return lastState(states, QStringLiteral("rec")) == 1; }));
    EXPECT_EQ(lastState(states, QStringLiteral("str")), 1);
}

// After one connection of the run, a Connect to a port where nothing listens says why, in the
// window and in the pane, as the first connect of a run does.
TEST_F(OBSStudioKeysTest, AFailedConnectAfterAGoodOneSaysWhy)
{
    // English texts in a desktop's larger font: the tip wraps over several lines.
    const EnglishInterface english;
    const QFont font = QApplication::font();
    auto restoreFont = qScopeGuard([font] { QApplication::setFont(font); });
    QFont larger = font;
    larger.setPixelSize(18);
    QApplication::setFont(larger);
    OBSPropertyInspector inspector;
    ASSERT_TRUE(connectThroughWindow(inspector));
    QWidget *window = inspector.connectionWindow();
    auto *connectButton = window->findChild<QPushButton *>("obsConnectButton");
    QTest::mouseClick(connectButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !inspector.client()->isConnected(); }));
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 nothingThere = probe.serverPort();
    probe.close();
    auto *port = window->findChild<QLineEdit *>("obsPortEdit");
    port->clear();
    QTest::keyClicks(port, QString::number(nothingThere));
    window->show();
    QSignalSpy errors(inspector.client(), &OBSWebSocketClient::sigError);
    QTest::mouseClick(connectButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !errors.isEmpty(); }));
    const QString said = errors.first().at(0).toString();
    EXPECT_TRUE(said.startsWith(LanguageUtilities::text("FaildToConnectOBS", "无法连接到 OBS Studio，请输入正确的服务器信息")));
    EXPECT_TRUE(said.contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << said.toStdString();
    auto *tip = window->findChild<QLabel *>("obsTipLabel");
    EXPECT_FALSE(tip->isHidden());
    EXPECT_EQ(tip->text(), said);
    QTest::qWait(50);
    EXPECT_LE(tip->geometry().bottom(), window->height()) << "the window is tall enough for the whole tip";
    EXPECT_GE(tip->height(), tip->heightForWidth(tip->width()));
    EXPECT_EQ(inspector.findChild<QLabel *>("obsConnectStatus")->text(), said);
    EXPECT_EQ(connectButton->text(), LanguageUtilities::text("ConnectToOBS", "连接"));
}

// OBS switches to another scene collection: the scene, source and mixer keys whose picks the
// new collection lacks get the warning mark when pressed and send nothing; the pane lists the
// new collection and shows that the key's pick is missing.
TEST_F(OBSStudioKeysTest, AfterACollectionSwitchTheKeysAndThePaneShowWhatIsMissing)
{
    OBSPropertyInspector inspector;
    inspector.resize(320, 200);
    inspector.show();
    ASSERT_TRUE(connectThroughWindow(inspector));
    inspector.connectionWindow()->hide();
    ASSERT_TRUE(connectObserver());
    auto switchBack = qScopeGuard([&] { observer.setCurrentSceneCollection(QStringLiteral("Untitled"), QString()); });
    const QJsonObject sceneKey{{"scene", "Scene A"}};
    const QJsonObject sourceKey{{"scene", "Scene A"}, {"sourceId", "Clip"}};
    const QJsonObject mixerKey{{"mixerSourceId", "Clip"}};
    inspector.willAppear(kScene, QStringLiteral("scene"), sceneKey);
    inspector.willAppear(kSource, QStringLiteral("source"), sourceKey);
    inspector.willAppear(kMixer, QStringLiteral("mixer"), mixerKey);
    auto *scenes = inspector.findChild<OBSDropDownSelectButton *>("obsSceneDropDown");
    auto *sources = inspector.findChild<OBSDropDownSelectButton *>("obsSourceDropDown");
    auto *mixer = inspector.findChild<OBSDropDownSelectButton *>("obsMixerDropDown");
    ASSERT_TRUE(waitFor([&] { return mixer->operations().contains(QStringLiteral("Clip")); }));
    inspector.updatePropertyInspectorDisplay(kSource, QStringLiteral("source"), sourceKey);
    ASSERT_TRUE(waitFor([&] { return sources->operations().contains(QStringLiteral("Clip")); }));
    EXPECT_FALSE(scenes->isPickMissing());
    EXPECT_FALSE(sources->isPickMissing());

    QSignalSpy collection(&observer, &OBSWebSocketClient::sigCurrentSceneCollectionChanged);
    observer.setCurrentSceneCollection(QStringLiteral("Other"), QString());
    ASSERT_TRUE(waitFor([&] { return !collection.isEmpty(); }));
    auto *collectionName = inspector.findChild<QLabel *>("obsSceneCollectionName");
    ASSERT_TRUE(waitFor([&] { return collectionName->text() == QStringLiteral("Other"); }));
    ASSERT_TRUE(waitFor([&] { return scenes->operations() == QList<QString>{"Other Scene 0", "Other Scene 1"}; }))
        << scenes->operations().join(",").toStdString();
    ASSERT_TRUE(waitFor([&] { return mixer->operations().isEmpty() || !mixer->operations().contains(QStringLiteral("Clip")); }));

    // The pane: the source key's scene and source are shown as missing.
    inspector.updatePropertyInspectorDisplay(kSource, QStringLiteral("source"), sourceKey);
    EXPECT_EQ(scenes->text(), QStringLiteral("Scene A"));
    EXPECT_TRUE(scenes->isPickMissing());
    EXPECT_TRUE(sources->isPickMissing());
    EXPECT_TRUE(sources->toolTip().contains(QStringLiteral("Clip"))) << sources->toolTip().toStdString();
    inspector.updatePropertyInspectorDisplay(kMixer, QStringLiteral("mixer"), mixerKey);
    EXPECT_TRUE(mixer->isPickMissing());

    // The keys: each shows its warning mark and OBS is asked nothing.
    QSignalSpy alerts(&inspector, &KXObsPaneHost::sigShowAlert);
    QSignalSpy refused(inspector.client(), &OBSWebSocketClient::sigRequestFailed);
    inspector.keyDown(kScene, sceneKey, false);
    inspector.keyDown(kSource, sourceKey, false);
    inspector.keyDown(kMixer, mixerKey, false);
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_EQ(alerts.at(0).at(0).toString(), QStringLiteral("scene"));
    EXPECT_EQ(alerts.at(1).at(0).toString(), QStringLiteral("source"));
    EXPECT_EQ(alerts.at(2).at(0).toString(), QStringLiteral("mixer"));
    EXPECT_FALSE(waitForMs([&] { return !refused.isEmpty(); }, 500)) << "nothing was sent for OBS to refuse";

    // Back in the first collection the picks are there again.
    QSignalSpy back(&observer, &OBSWebSocketClient::sigCurrentSceneCollectionChanged);
    switchBack.dismiss();
    observer.setCurrentSceneCollection(QStringLiteral("Untitled"), QString());
    ASSERT_TRUE(waitFor([&] { return !back.isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return mixer->operations().contains(QStringLiteral("Clip")); }));
    EXPECT_FALSE(mixer->isPickMissing());
}

} // namespace
