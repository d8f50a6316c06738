#include "pluginservertestsupport.h"

#include <QImage>
#include <QSignalSpy>

#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/screencapturer.h"
#include "pluginserver/audio/simplespectrumanalyzer.h"

namespace {

QString editionConfiguration(const QString &edition)
{
    return qEnvironmentVariable("TREVIX_TEST_SOURCE_DIR")
           + QStringLiteral("/trevix/resources/editions/%1/CoreConfiguration.json").arg(edition);
}

// Bands that all sit at one level average to that level.
QList<float> bandsAt(float level) { return QList<float>(64, level); }

// The server of the one edition that analyses system audio.
class AudioLevelTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        KXCoreConfiguration::setCoreConfigurationFilePath(editionConfiguration(QStringLiteral("pelbrix")));
        PluginServerTest::SetUp();
        server->setSystemVolumeReader([this] { return volume; });
        KXPluginServer::lastLeft = -120.0;
        KXPluginServer::lastRight = -120.0;
    }

    void TearDown() override
    {
        PluginServerTest::TearDown();
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
    }

    std::unique_ptr<TestClient> startedPlugin()
    {
        return registeredClient(recordRunningPlugin(installPlugin(QStringLiteral("com.example.levels"),
                                                                  manifestWithActions({QStringLiteral("com.example.levels.a")}))));
    }

    float volume = 0.5f;
};

} // namespace

TEST_F(AudioLevelTest, LevelsFollowTheFormulaThisEditionsPluginsRead)
{
    ASSERT_NE(server->spectrumAnalyzer(), nullptr);
    QSignalSpy levels(server->audioCapturer(), &AudioCapturer::sigCaptureComplete);

    server->onSpectrumDataUpdated(bandsAt(-40), bandsAt(-42), 44100, 512);
    EXPECT_TRUE(levels.isEmpty()) << "the first update only primes the loudest level";
    EXPECT_NEAR(KXPluginServer::lastLeft, -40, 1e-4);
    EXPECT_NEAR(KXPluginServer::lastRight, -42, 1e-4);

    struct Case
    {
        float left, right, volume;
        double expectedLeft, expectedRight;
    };
    const Case cases[] = {
        {-45, -45, 0.5f, 5, 4},    // a = 40 + 10 = 50 -> 25 % 10; b = 42 + 6 = 48 -> 24 % 10
        {-45, -45, 0.0f, 0, 0},    // no volume, no level
        {-47, -42, 0.55f, 9, 3},   // a = 40 + 14 = 54 -> 29.7; b = 42 + 0 -> 23.1
        {-120, -120, 1.0f, 0, 0},  // silence
    };
    for (const Case &c : cases) {
        volume = c.volume;
        levels.clear();
        server->onSpectrumDataUpdated(bandsAt(c.left), bandsAt(c.right), 44100, 512);
        ASSERT_EQ(levels.size(), 1) << c.left;
        EXPECT_DOUBLE_EQ(levels[0][0].toDouble(), c.expectedLeft) << c.left;
        EXPECT_DOUBLE_EQ(levels[0][1].toDouble(), c.expectedRight) << c.left;
    }

    levels.clear();
    server->onSpectrumDataUpdated(bandsAt(-10), bandsAt(-30), 44100, 512);
    EXPECT_TRUE(levels.isEmpty()) << "a louder left level is stored, not emitted";
    EXPECT_NEAR(KXPluginServer::lastLeft, -10, 1e-4);
    server->onSpectrumDataUpdated(bandsAt(-60), bandsAt(-60), 44100, 512);
    EXPECT_EQ(levels.size(), 1);
    EXPECT_NEAR(KXPluginServer::lastLeft, -10, 1e-4) << "the loudest level never decays";
}

TEST_F(AudioLevelTest, QueuedRequestersGetOneReplyEachFromTheNextResult)
{
    auto plugin = startedPlugin();
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    QSignalSpy logged(server, &KXPluginServer::sigPrintLog);
    for (TestClient *client : {plugin.get(), plugin.get(), &anonymous})
        client->send({{QStringLiteral("event"), QStringLiteral("getSystemAudioVolume")}});
    plugin->send({{QStringLiteral("event"), QStringLiteral("logMessage")}});
    anonymous.send({{QStringLiteral("event"), QStringLiteral("logMessage")}});
    ASSERT_TRUE(waitUntil([&] { return logged.size() == 2; }));
    EXPECT_TRUE(server->isAudioCaptureRunning());

    KXPluginServer::lastLeft = -40;
    KXPluginServer::lastRight = -40;
    server->onSpectrumDataUpdated(bandsAt(-45), bandsAt(-45), 44100, 512);
    ASSERT_TRUE(plugin->waitForFrames(1));
    EXPECT_EQ(plugin->frames.first(),
              QStringLiteral(R"({"event":"getSystemAudioVolume","payload":{"leftChannel":{"volume":5},"rightChannel":{"volume":5}}})"));
    server->onSpectrumDataUpdated(bandsAt(-45), bandsAt(-45), 44100, 512);
    QCoreApplication::processEvents();
    EXPECT_EQ(plugin->frames.size(), 1) << "a requester that wants more asks again";
    EXPECT_TRUE(anonymous.frames.isEmpty());

    // Asleep, even a stop is ignored; awake it stops the capture.
    server->setIsSleeping(true);
    plugin->send({{QStringLiteral("event"), QStringLiteral("stopAudioCapture")}});
    plugin->send({{QStringLiteral("event"), QStringLiteral("logMessage")}});
    ASSERT_TRUE(waitUntil([&] { return logged.size() == 3; }));
    EXPECT_TRUE(server->isAudioCaptureRunning());
    server->setIsSleeping(false);
    plugin->send({{QStringLiteral("event"), QStringLiteral("stopAudioCapture")}});
    ASSERT_TRUE(waitUntil([&] { return !server->isAudioCaptureRunning(); }));
}

TEST_F(AudioLevelTest, OtherEditionsHaveNoAnalyser)
{
    KXPluginServer::release();
    KXCoreConfiguration::setCoreConfigurationFilePath(editionConfiguration(QStringLiteral("Quenby")));
    server = KXPluginServer::instance();
    EXPECT_EQ(server->spectrumAnalyzer(), nullptr);
    auto plugin = startedPlugin();
    plugin->send({{QStringLiteral("event"), QStringLiteral("getSystemAudioVolume")}});
    plugin->send({{QStringLiteral("event"), QStringLiteral("startAudioCapture")}});
    QSignalSpy logged(server, &KXPluginServer::sigPrintLog);
    plugin->send({{QStringLiteral("event"), QStringLiteral("logMessage")}});
    ASSERT_TRUE(waitUntil([&] { return logged.size() == 1; }));
    EXPECT_FALSE(server->isAudioCaptureRunning());
}

TEST_F(AudioLevelTest, ScreenshotsGoToStartedPluginsAsAJpeg)
{
    auto plugin = startedPlugin();
    const QString inspectorId = manager->getPluginUUID();
    PluginCode inspectorRecord;
    inspectorRecord.pluginUUID = inspectorId;
    inspectorRecord.isPropertyInspector = true;
    manager->setPluginCode(inspectorId, inspectorRecord);
    auto inspector = registeredClient(inspectorId, true);
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));

    QSignalSpy captured(server->screenCapturer(), &ScreenCapturer::sigCaptureComplete);
    for (TestClient *client : {inspector.get(), &anonymous, plugin.get(), plugin.get()})
        client->send({{QStringLiteral("event"), QStringLiteral("getScreenshot")}});
    ASSERT_TRUE(plugin->waitForFrames(1));
    const QJsonObject reply = plugin->frameAt(0);
    EXPECT_EQ(reply.value(QStringLiteral("event")).toString(), QStringLiteral("getScreenshot"));
    const QString image = reply.value(QStringLiteral("payload")).toObject().value(QStringLiteral("image")).toString();
    const QString prefix = QStringLiteral("data:image/jpeg;base64,");
    ASSERT_TRUE(image.startsWith(prefix)) << image.left(40).toStdString();
    QImage picture;
    EXPECT_TRUE(picture.loadFromData(QByteArray::fromBase64(image.mid(prefix.size()).toLatin1()), "JPEG"));
    EXPECT_FALSE(picture.isNull());

    ASSERT_TRUE(waitUntil([&] { return captured.size() == 2; })) << "each request asks for a capture";
    QCoreApplication::processEvents();
    EXPECT_EQ(plugin->frames.size(), 1) << "a socket waits in the list once, however often it asks";
    EXPECT_TRUE(inspector->frames.isEmpty());
    EXPECT_TRUE(anonymous.frames.isEmpty());
}
