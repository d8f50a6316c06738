// A real Node.js plug-in that behaves like the public SDKs (it ignores keys and devices it was
// never told of), started by the plug-in manager, on a simulated Tazmer: whatever the order of
// start-up, a crash and restart, or an install while Trevix runs, it hears of the device and
// of its key once per launch, and its title reaches the device after a physical press.
#include "plugincommandstestsupport.h"

#include "pluginserver/pluginservereventsender.h"
#include "devicemodels/utilities_devicemodels.h"

#include <csignal>

class NodeRegistrationTest : public PluginCommandCanvasTest
{
protected:
    static constexpr const char *kCounter = "com.example.counter.doVideva";
    static constexpr const char *kCounterAction = "com.example.counter.key";

    void SetUp() override
    {
        PluginCommandCanvasTest::SetUp();
        if (!nodeAvailable())
            GTEST_SKIP() << "Node.js is not installed";
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        counter = installNodeFixture(kCounter);
        ASSERT_FALSE(counter.isEmpty());
        PluginEventSender::setInstance(&sender);
    }

    void TearDown() override
    {
        PluginEventSender::setInstance(nullptr);
        PluginCommandCanvasTest::TearDown();
    }

    // Frames of one event the plug-in received (all launches), optionally for one context.
    int echoed(const QString &event, const QString &context = QString()) const
    {
        int count = 0;
        for (const QString &line : logs) {
            if (!line.startsWith("echo "))
                continue;
            const QJsonObject frame = QJsonDocument::fromJson(line.mid(5).toUtf8()).object();
            count += frame.value("event") == event && (context.isEmpty() || frame.value("context") == context);
        }
        return count;
    }

    QString placeCounter(KXActionCanvasLabel *key)
    {
        place(key, kCounterAction);
        key->setPluginFilePath(counter);
        return key->getContext();
    }

    PluginCode counterRecord() const { return manager->getPluginCode(QString(), counter); }

    // A physical press and release of the key on the simulated pad.
    static void press(const std::shared_ptr<KXSimulatedDevice> &device, KXActionCanvasLabel *key)
    {
        for (int code = 1; code <= 255; ++code) {
            if (Utilities::mapToSoftwareLocation(kModel, code) == key->getLocation()) {
                device->injectKeyEvent(code, 1);
                device->injectKeyEvent(code, 0);
                return;
            }
        }
        ADD_FAILURE() << "no code for location " << key->getLocation();
    }

    // Presses the key and waits until the plug-in's title for this launch is on the key and a
    // picture of the key reached the device after it.
    void expectPressTitled(const std::shared_ptr<KXSimulatedDevice> &device, KXActionCanvasLabel *key,
                           const QString &title)
    {
        const int images = imagesFor(device, key);
        press(device, key);
        ASSERT_TRUE(waitUntil([&] { return key->getTmpDisplayString() == title; }, 20000))
            << key->getTmpDisplayString().toStdString() << " / " << logs.join("\n").toStdString();
        ASSERT_TRUE(waitUntil([&] { return imagesFor(device, key) > images + 0; }, 10000));
        EXPECT_FALSE(logs.join("\n").contains("not found"));
    }

    PluginServerEventSender sender;
    QString counter;
    QStringList logs;
};

TEST_F(NodeRegistrationTest, AKilledPluginIsRestartedHearsOfItsKeyAgainAndItsTitleReachesTheDevice)
{
    auto tazmer = showDevice("SER-R");
    KXActionCanvasLabel *key = keyOf("SER-R", 0);
    ASSERT_TRUE(key);
    const QString context = placeCounter(key);
    ASSERT_EQ(manager->loadPlugin(counter).first, kCounter);
    ASSERT_TRUE(waitUntil([&] { return echoed("willAppear", context) == 1; }, 20000)) << logs.join("\n").toStdString();
    const QString firstId = counterRecord().pluginUUID;
    ASSERT_FALSE(firstId.isEmpty());
    expectPressTitled(tazmer, key, "1@" + firstId);
    EXPECT_EQ(echoed("deviceDidConnect"), 1);

    // A crash: the manager starts it again under a new id.
    const qint64 pid = counterRecord().process ? counterRecord().process->processId() : 0;
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return echoed("willAppear", context) == 2; }, 20000)) << logs.join("\n").toStdString();
    const PluginCode restarted = counterRecord();
    EXPECT_NE(restarted.pluginUUID, firstId);
    EXPECT_EQ(restarted.restartCount, 1);
    EXPECT_EQ(echoed("deviceDidConnect"), 2); // once for each launch
    expectPressTitled(tazmer, key, "1@" + restarted.pluginUUID);

    // The first launch's id is retired: registering with it again is refused.
    TestClient impostor;
    ASSERT_TRUE(impostor.connectTo(server->getServerPort()));
    impostor.send({{"event", "registerPlugin"}, {"uuid", firstId}});
    impostor.send({{"event", "setTitle"}, {"context", context}, {"payload", QJsonObject{{"title", "stolen"}}}});
    expectPressTitled(tazmer, key, "2@" + restarted.pluginUUID);
    EXPECT_TRUE(manager->getPluginCode(firstId).pluginUUID.isEmpty());
}

TEST_F(NodeRegistrationTest, APluginInstalledWhileTheDeviceIsOpenFindsItInItsInfoAndHearsOfItOnce)
{
    auto tazmer = showDevice("SER-I");
    KXActionCanvasLabel *key = keyOf("SER-I", 0);
    ASSERT_TRUE(key);
    const QString context = placeCounter(key);
    // The install of a running Trevix (a second start with the package) ends in loadPlugin.
    ASSERT_EQ(manager->loadPlugin(counter).first, kCounter);
    ASSERT_TRUE(waitUntil([&] { return echoed("willAppear", context) == 1; }, 20000)) << logs.join("\n").toStdString();
    QString infoLine;
    for (const QString &line : logs) {
        if (line.startsWith("info "))
            infoLine = line.mid(5);
    }
    QStringList listed;
    for (const QJsonValue &device : QJsonDocument::fromJson(infoLine.toUtf8()).object().value("devices").toArray())
        listed << device.toObject().value("id").toString();
    EXPECT_TRUE(listed.contains(KXPluginServer::deviceMember(kModel, "SER-I"))) << infoLine.toStdString();
    EXPECT_EQ(echoed("deviceDidConnect"), 1);
    expectPressTitled(tazmer, key, "1@" + counterRecord().pluginUUID);
    EXPECT_EQ(echoed("willAppear", context), 1);
}

TEST_F(NodeRegistrationTest, APluginThatRegisteredBeforeTheDeviceOpenedHearsOfItOnce)
{
    ASSERT_EQ(manager->loadPlugin(counter).first, kCounter);
    ASSERT_TRUE(waitUntil([&] { return logs.join("\n").contains("info "); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return counterRecord().webSocket != nullptr; }, 20000));
    auto tazmer = showDevice("SER-O");
    KXActionCanvasLabel *key = keyOf("SER-O", 0);
    ASSERT_TRUE(key);
    const QString context = placeCounter(key);
    ASSERT_TRUE(waitUntil([&] { return echoed("willAppear", context) == 1; }, 20000)) << logs.join("\n").toStdString();
    expectPressTitled(tazmer, key, "1@" + counterRecord().pluginUUID);
    EXPECT_EQ(echoed("deviceDidConnect"), 1);
    EXPECT_EQ(echoed("willAppear", context), 1);
}

// While a device is away, its keys wait: a key placed then appears to the plug-in only after
// the device's deviceDidConnect, a key placed and cleared meanwhile never appears, and keys
// of announced devices (a scene or page switch) go out at once.
TEST_F(NodeRegistrationTest, KeysOfADeviceThatIsAwayWaitForItsReturn)
{
    auto tazmer = showDevice("SER-A");
    KXActionCanvasLabel *kept = keyOf("SER-A", 0);
    KXActionCanvasLabel *cleared = keyOf("SER-A", 1);
    ASSERT_TRUE(kept && cleared);
    auto client = plugin();
    const auto events = [&](const QString &event, const QString &context) {
        QList<int> at;
        for (int i = 0; i < client->frames.size(); ++i) {
            const QJsonObject frame = client->frameAt(i);
            if (frame.value("event") == event && (context.isEmpty() || frame.value("context") == context))
                at << i;
        }
        return at;
    };
    // Announced: at once.
    const QString shown = place(kept);
    ASSERT_TRUE(waitUntil([&] { return events("willAppear", shown).size() == 1; }));

    QSignalSpy disconnected(canvas.get(), &KXActionCanvasWidget::sigDeviceDisconnected);
    tazmer->unplug();
    ASSERT_TRUE(waitUntil([&] { return disconnected.count() == 1; }));
    KXSimulatedDeviceHub::instance().detachAll();
    EXPECT_TRUE(canvas->awaitsDeviceAnnouncement(kModel, "SER-A"));
    ActionData other;
    other.UUID = kAction;
    other.States = QJsonArray{QJsonObject{{"Image", ""}}};
    kept->setActionData(other); // the key shows another action of the plug-in
    const QString waiting = kept->getContext();
    const QString gone = place(cleared);
    cleared->setActionData(ActionData());
    QCoreApplication::processEvents();
    EXPECT_TRUE(events("willAppear", waiting).isEmpty());
    EXPECT_TRUE(events("willAppear", gone).isEmpty());
    EXPECT_TRUE(events("willDisappear", gone).isEmpty()) << "a key that never appeared does not go";

    // Back: deviceDidConnect first, then the key that waited, once; never the cleared one.
    const int before = client->frames.size();
    showDevice("SER-A");
    ASSERT_TRUE(waitUntil([&] { return !events("willAppear", waiting).isEmpty(); }));
    const QList<int> connects = events("deviceDidConnect", QString());
    ASSERT_FALSE(connects.isEmpty());
    EXPECT_GE(connects.last(), before);
    EXPECT_LT(connects.last(), events("willAppear", waiting).first());
    EXPECT_EQ(events("willAppear", waiting).size(), 1);
    EXPECT_TRUE(events("willAppear", gone).isEmpty());
    EXPECT_FALSE(canvas->awaitsDeviceAnnouncement(kModel, "SER-A"));
}
