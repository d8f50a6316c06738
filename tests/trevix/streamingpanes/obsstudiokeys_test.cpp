// The OBS pane and keys against Debian's real OBS Studio, started headless on a scene
// collection written first (Scene A: Colour, Clip and Group with Inner One and Inner Two;
// Scene B: Colour). A second client checks what the presses changed. Every check waits for
// the event it means.
#include "headlessobs.h"

#include "kxlibrary/qtaeshandler.h"
#include "streaming/obs/obswebsocketclient.h"
#include "streamingpanes/obsdropdownselectbutton.h"
#include "streamingpanes/obspropertyinspector.h"
#include "testenvironment.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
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

bool waitFor(const std::function<bool()> &condition) { return TestEnvironment::processEventsUntil(condition, 30000); }

class OBSStudioKeysTest : public HeadlessOBSSuite<OBSStudioKeysTest>
{
public:
    static QString obsPassword() { return kPassword; }

protected:
    void SetUp() override
    {
        HeadlessOBSSuite::SetUp();
        QtAESHandler::setSecretServiceEnabled(false);
    }

    // Connects through the connection window as a user would.
    bool connectThroughWindow(OBSPropertyInspector &inspector)
    {
        QWidget *window = inspector.connectionWindow();
        auto *host = window->findChild<QLineEdit *>("obsHostEdit");
        auto *port = window->findChild<QLineEdit *>("obsPortEdit");
        auto *password = window->findChild<QLineEdit *>("obsPasswordEdit");
        host->clear();
        QTest::keyClicks(host, QStringLiteral("127.0.0.1"));
        port->clear();
        QTest::keyClicks(port, QString::number(obs()->port()));
        password->clear();
        QTest::keyClicks(password, kPassword);
        QSignalSpy hello(inspector.client(), &OBSWebSocketClient::sigHelloFinished);
        QTest::mouseClick(window->findChild<QPushButton *>("obsConnectButton"), Qt::LeftButton);
        return waitFor([&] { return hello.count() == 1; });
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

    // A group renamed in OBS reaches the placed source key that names it. obs-websocket has
    // no request that renames a group, so its event is given to the client's signal.
    inspector.willAppear(kSource, QStringLiteral("grp"), {{"scene", "Scene A"}, {"sourceId", "Group"}});
    QSignalSpy settings(&inspector, &KXObsPaneHost::sigSetSettings);
    emit inspector.client()->sigSceneNameChanged(QStringLiteral("Group"), QStringLiteral("Gathered"));
    ASSERT_TRUE(waitFor([&] {
        for (const auto &arguments : settings)
            if (arguments.at(0).toString() == QStringLiteral("grp")
                && arguments.at(1).toJsonObject().value("sourceId").toString() == QStringLiteral("Gathered"))
                return true;
        return false;
    }));
    EXPECT_TRUE(sources->operations().contains(QStringLiteral("Gathered")));
}

} // namespace
