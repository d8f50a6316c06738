// The whole road of system-audio levels: a tone played into the private sound server's
// loudspeaker, the analyser on its monitor, a real Node.js plug-in asking for levels.
#include "pluginservertestsupport.h"
#include "mediatools.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <algorithm>

#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/volumecontroller.h"
#include "pluginserver/audio/simplespectrumanalyzer.h"

namespace {
class SystemAudioPluginTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE"))
            GTEST_SKIP() << "needs the private PulseAudio server of scripts/test.sh";
        for (const char *program : {"node", "ffmpeg", "paplay"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << program << " is not installed";
        }
        KXCoreConfiguration::setCoreConfigurationFilePath(
            qEnvironmentVariable("TREVIX_TEST_SOURCE_DIR")
            + QStringLiteral("/trevix/resources/editions/pelbrix/CoreConfiguration.json"));
        PluginServerTest::SetUp();
        qputenv("NODE_PATH", "/usr/share/nodejs");
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
    }

    void TearDown() override
    {
        PluginServerTest::TearDown();
        KXCoreConfiguration::setCoreConfigurationFilePath(QString());
    }

    QStringList logs;
};
} // namespace

TEST_F(SystemAudioPluginTest, APluginHearsLevelsWhileAToneFillsItsBand)
{
    ASSERT_TRUE(VolumeController().setLoudspeakerMute(false));
    ASSERT_TRUE(VolumeController().setLoudspeakerVolume(100));
    // 42 bins of 44100 / 512 Hz: the middle of band 10 of 64.
    const double frequency = 42 * 44100.0 / 512;
    const QString tone = TestEnvironment::currentHome() + QStringLiteral("/tone.wav");
    QString errors;
    ASSERT_TRUE(MediaTools::ffmpeg(
        {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=6").arg(frequency), "-ac", "2", tone},
        &errors))
        << errors.toStdString();

    QList<int> loudestBands;
    QObject::connect(server->spectrumAnalyzer(), &SimpleSpectrumAnalyzer::spectrumDataUpdated,
                     [&](const QList<float> &left, const QList<float> &) {
                         if (*std::max_element(left.begin(), left.end()) > -100)
                             loudestBands << int(std::max_element(left.begin(), left.end()) - left.begin());
                     });
    QProcess player;
    player.start(QStringLiteral("paplay"), {tone});
    ASSERT_TRUE(player.waitForStarted(10000));

    const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/com.example.levels.doVideva");
    const QString fixture = TestEnvironment::fixturePath(QStringLiteral("trevix/pluginserver/media/fixtures/com.example.levels.doVideva"));
    QDir().mkpath(folder);
    for (const QString &name : {QStringLiteral("manifest.json"), QStringLiteral("plugin.js")})
        ASSERT_TRUE(QFile::copy(fixture + QLatin1Char('/') + name, folder + QLatin1Char('/') + name));
    manager->loadPlugin(folder);

    ASSERT_TRUE(waitUntil([&] { return logs.filter(QStringLiteral("levels ")).size() >= 5; }, 20000))
        << logs.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(server->isAudioCaptureRunning());
    for (const QString &line : logs.filter(QStringLiteral("levels "))) {
        const QJsonObject payload = QJsonDocument::fromJson(line.mid(7).toUtf8()).object();
        for (const char *channel : {"leftChannel", "rightChannel"}) {
            const double level = payload.value(QLatin1String(channel)).toObject().value(QStringLiteral("volume")).toDouble(-1);
            EXPECT_GE(level, 0) << line.toStdString();
            EXPECT_LE(level, 9) << line.toStdString();
        }
    }
    ASSERT_FALSE(loudestBands.isEmpty());
    EXPECT_GT(loudestBands.count(10), loudestBands.size() / 2) << "loudest bands seen: " << loudestBands.size();
    player.kill();
    player.waitForFinished();
}
