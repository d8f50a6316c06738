// The sound player on the private sound server's silent outputs: its envelope, the fade-out
// stop on a driven timer, the state signals, output switches and the video probe, with files
// made by ffmpeg.
#include "capture/audioenumgate.h"
#include "capture/mediaplayer.h"
#include "mediatools.h"
#include "testenvironment.h"

#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QString makeMedia(const QString &name, const QStringList &inputs)
{
    return MediaTools::make(TestEnvironment::currentHome() + QLatin1Char('/') + name, inputs);
}

QString makeTone(const QString &name, double seconds)
{
    return MediaTools::makeTone(TestEnvironment::currentHome() + QLatin1Char('/') + name, seconds);
}

// Both streams get the same duration, and -shortest ends the file with whichever runs out first.
QString makeVideo(const QString &name, double seconds)
{
    // Motion JPEG and MP3: what the GStreamer plug-ins of scripts/packages.txt decode.
    return makeMedia(name, {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=64x48:rate=10:duration=%1").arg(seconds), "-f",
                            "lavfi", "-i", QStringLiteral("sine=duration=%1").arg(seconds), "-c:v", "mjpeg", "-c:a",
                            "libmp3lame", "-shortest"});
}

using MediaTools::pactl;

// Events are processed while waiting, because the player's signals and state changes need a
// running event loop. The result is false when the time runs out, so callers must check it.
bool waitFor(const std::function<bool()> &condition)
{
    // Sound servers and decoders answer slowly on a busy machine: a generous bound.
    return TestEnvironment::processEventsUntil(condition, 30000);
}

// Playback states are plain numbers here: 0 is stopped, 1 playing and 2 paused.
bool playing(const MediaPlayer &player)
{
    return player.currentPlaybackState() == 1;
}

class SoundPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QMediaDevices::audioOutputs().isEmpty())
            GTEST_SKIP() << "no audio output (scripts/test.sh starts a private sound server)";
    }
    // Runs even when an assertion has left the test body early, so a sink loaded by a test does
    // not stay on the sound server for the next one.
    void TearDown() override
    {
        for (const QString &module : std::as_const(modules))
            pactl({"unload-module", module});
    }
    // Module ids as "pactl load-module" printed them; a test appends each one it loads.
    QStringList modules;
};

} // namespace

TEST(SoundPlayerRules, EnvelopeFollowsThePosition)
{
    struct Case
    {
        int fadeType;
        int seconds;
        qint64 position;
        qint64 duration;
        double factor;
    };
    // Type 0 has no fade, 1 fades in, 2 fades out and 3 does both. At 9000 of 10000 ms a 2 s
    // fade-out has 1000 of its 2000 ms left, so 0.5. A duration of 0 gives no end to fade towards,
    // so 1.0. When both fades overlap the smaller counts: at 500 of 800 ms with 1 s fades, the
    // fade-in gives 0.5 and the fade-out 300 / 1000 = 0.3. A position past the end stays at 0.
    const Case cases[] = {
        {0, 2, 0, 10000, 1.0},     {1, 2, 0, 10000, 0.0},    {1, 2, 1000, 10000, 0.5},  {1, 2, 2000, 10000, 1.0},
        {1, 2, 9900, 10000, 1.0},  {2, 2, 0, 10000, 1.0},    {2, 2, 8000, 10000, 1.0},  {2, 2, 9000, 10000, 0.5},
        {2, 2, 10000, 10000, 0.0}, {2, 2, 9000, 0, 1.0},     {3, 2, 500, 10000, 0.25},  {3, 2, 9500, 10000, 0.25},
        {3, 1, 500, 800, 0.3},     {2, 1, 12000, 10000, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(MediaPlayer::envelopeFactor(c.fadeType, c.seconds, c.position, c.duration), c.factor, 1e-9)
            << c.fadeType << " at " << c.position;
}

TEST(SoundPlayerRules, SettersClampAndTransportWithoutASourceDoesNothing)
{
    MediaPlayer player;
    EXPECT_FLOAT_EQ(player.volume(), 1.0f);
    // Fade durations are whole seconds held within 1 to 5; the fade type below is held within 0 to
    // 3.
    const std::pair<int, int> durations[] = {{0, 1}, {1, 1}, {3, 3}, {9, 5}};
    for (auto [given, kept] : durations) {
        player.setFadeDuration(given);
        EXPECT_EQ(player.fadeDuration(), kept) << given;
    }
    player.setFadeType(-2);
    EXPECT_EQ(player.fadeType(), 0);
    player.setFadeType(7);
    EXPECT_EQ(player.fadeType(), 3);
    player.setVolume(-0.1f);
    EXPECT_FLOAT_EQ(player.currentVolume(), 0.0f);
    // The fade type is still 3 here, but with no media there is nothing to fade, so the current
    // volume is the set one.
    player.setVolume(0.6f);
    EXPECT_FLOAT_EQ(player.currentVolume(), 0.6f);

    QSignalSpy started(&player, &MediaPlayer::sigStartPlaying);
    // Without a source each of these calls must leave the position at 0 and the state stopped.
    player.seek(3);
    player.fastForward();
    player.rewind();
    player.pause();
    player.resume();
    player.fadeStop();
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.currentPlaybackState(), 0);
    player.play(QString());
    // This test makes no tone.ogg, so play() has a path but nothing to play.
    player.setSource(TestEnvironment::currentHome() + "/tone.ogg");
    player.play();
    // Gives a queued start signal the chance to arrive before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(player.currentPlaybackState(), 0);
}

TEST_F(SoundPlayer, FilesOfEachKindPlayAndReportTheirStates)
{
    const QString tone = makeTone("tone.wav", 30);
    // The files last 30 s so that seeking to 3 s and jumping 5 s further stay well before the end;
    // the stop signal counted below then comes from stop(). The upper-case suffix of tone.MP3 must
    // not matter.
    const QString files[] = {
        tone,
        makeMedia("tone.MP3", {"-i", tone, "-t", "30"}),
        makeMedia("tone.flac", {"-i", tone}),
        makeVideo("clip.mp4", 30),
    };
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        MediaPlayer player;
        player.setActionID("A-1");
        QSignalSpy started(&player, &MediaPlayer::sigStartPlaying);
        QSignalSpy paused(&player, &MediaPlayer::sigPausePlay);
        QSignalSpy stopped(&player, &MediaPlayer::sigStopPlaying);
        player.play(file);
        // The start signal alone does not show that sound is being decoded; a moving position
        // does.
        ASSERT_TRUE(waitFor([&] { return started.count() == 1 && player.position() > 0; }));
        EXPECT_EQ(started.first().first().toString(), "A-1");
        player.pause();
        ASSERT_TRUE(waitFor([&] { return paused.count() == 1; }));
        player.fadeStop();
        EXPECT_EQ(player.currentPlaybackState(), 2) << "a paused player stays paused";
        player.resume();
        // Resuming reports a start again, so the count goes to two.
        ASSERT_TRUE(waitFor([&] { return started.count() == 2; }));
        // seek() takes seconds while position() is in milliseconds.
        player.seek(3);
        EXPECT_TRUE(waitFor([&] { return player.position() >= 3000; }));
        player.fastForward();
        EXPECT_TRUE(waitFor([&] { return player.position() >= 8000; })) << "5 s further";
        player.stop();
        // A count of exactly one also shows that neither the pause nor the resume was reported as
        // a stop.
        ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }));
        EXPECT_EQ(stopped.first().first().toString(), "A-1");
    }
}

TEST_F(SoundPlayer, FadeOutStopStepsDownEvery100MsThenStops)
{
    MediaPlayer player;
    player.setActionID("A-1");
    player.setSource(makeTone("long.wav", 30));
    player.setVolume(0.5f);
    player.setFadeType(2);
    player.setFadeDuration(1);
    // Set before fadeStop() so that the fade's timer runs with a one-day interval and never fires
    // during the test. Each direct call of onFadeStopTimeout() then stands for one 100 ms tick.
    player.setFadeTickInterval(24 * 3600 * 1000); // the test drives the ticks
    QSignalSpy stopped(&player, &MediaPlayer::sigStopPlaying);
    player.play();
    ASSERT_TRUE(waitFor([&] { return playing(player) && player.position() > 0; }));
    EXPECT_FLOAT_EQ(player.currentVolume(), 0.5f) << "far from the end: full volume";

    player.fadeStop();
    ASSERT_TRUE(player.isFading());
    player.onPositionChanged(500); // a fade-out stop owns the volume
    EXPECT_FLOAT_EQ(player.currentVolume(), 0.5f);
    // A fade of 1 s has ten ticks, each taking a tenth off the starting volume: after the third it
    // is 0.5 * 0.7 = 0.35. The player must keep playing through the ninth.
    for (int step = 1; step <= 9; ++step) {
        player.onFadeStopTimeout();
        EXPECT_NEAR(player.currentVolume(), 0.5 * (1.0 - step / 10.0), 1e-6) << step;
        // If this call restarted the fade, the next tick would give 0.45 again instead of going
        // lower.
        player.fadeStop(); // a second one changes nothing
        EXPECT_TRUE(playing(player));
    }
    // The tenth tick reaches silence and stops the player.
    player.onFadeStopTimeout();
    EXPECT_NEAR(player.currentVolume(), 0.0, 1e-6);
    EXPECT_FALSE(player.isFading());
    // The fade's factor returns to 1 for the next play, although the current volume is still zero
    // from the last tick.
    EXPECT_EQ(player.fadeFactor(), 1.0);
    ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }));

    // Fade types without a fade-out stop at once.
    player.setFadeType(1);
    player.play();
    ASSERT_TRUE(waitFor([&] { return playing(player); }));
    player.fadeStop();
    EXPECT_FALSE(player.isFading());
    EXPECT_TRUE(waitFor([&] { return stopped.count() == 2; }));
}

// An overlapping player announces its end through sigPlaybackEnded only; sigStopPlaying stays
// silent.
TEST_F(SoundPlayer, AFadeInStartsSilentAndAnOverlappingPlayerReportsNoStop)
{
    MediaPlayer player;
    player.setSource(makeTone("long.wav", 30));
    player.setFadeType(1);
    player.setFadeDuration(5);
    player.setOverlap(true);
    QSignalSpy started(&player, &MediaPlayer::sigStartPlaying);
    QSignalSpy stopped(&player, &MediaPlayer::sigStopPlaying);
    QSignalSpy ended(&player, &MediaPlayer::sigPlaybackEnded);
    player.play();
    EXPECT_FLOAT_EQ(player.currentVolume(), 0.0f);
    // With a 5 s fade-in, 100 ms gives about 0.02 of the full volume, and 0.5 is not reached
    // before 2.5 s. That leaves a slow machine room before the upper check fails.
    ASSERT_TRUE(waitFor([&] { return player.position() > 100; }));
    EXPECT_GT(player.currentVolume(), 0.0f);
    EXPECT_LT(player.currentVolume(), 0.5f);
    player.stop();
    // Waiting for the end signal first makes the later check for no stop signal meaningful.
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 0);
}

TEST_F(SoundPlayer, OutputsSwitchWhilePlaying)
{
    if (qEnvironmentVariableIsEmpty("TREVIX_TEST_PRIVATE_PULSE"))
        GTEST_SKIP() << "needs the private sound server of scripts/test.sh";
    const QString description = QStringLiteral("Trevix_Second_Speakers");
    const QString module = pactl({"load-module", "module-null-sink", "sink_name=trevix_second_speakers",
                                  "sink_properties=device.description=" + description});
    ASSERT_FALSE(module.isEmpty());
    // Noted at once, so that the module is unloaded even if an assertion below fails.
    modules << module;
    AudioOutputDevice second;
    // A new sink reaches the device list some time after pactl returns, so the list is read again
    // until the description appears; the lambda fills in the device as it finds it.
    ASSERT_TRUE(waitFor([&] {
        for (const AudioOutputDevice &device : AudioEnumGate::audioOutputs())
            if (device.description() == description)
                second = device;
        return !second.isNull();
    }));

    MediaPlayer player;
    player.setAudioDevice(AudioOutputDevice());
    EXPECT_EQ(player.currentAudioDevice(), AudioEnumGate::defaultAudioOutput()) << "null: the system default";
    QSignalSpy stopped(&player, &MediaPlayer::sigStopPlaying);
    player.play(makeTone("long.wav", 30));
    ASSERT_TRUE(waitFor([&] { return playing(player) && player.position() > 0; }));
    // Choosing the device that is already in use comes first, then the real change; neither may
    // stop the sound.
    player.setAudioDevice(AudioEnumGate::defaultAudioOutput());
    player.setAudioDevice(second);
    EXPECT_EQ(player.audioDevice(), second);
    EXPECT_EQ(player.currentAudioDevice(), second);
    // Read after the switch: the state could still say playing on a stalled stream, so the
    // position must advance by another 200 ms.
    const qint64 at = player.position();
    EXPECT_TRUE(waitFor([&] { return playing(player) && player.position() > at + 200; })) << "plays on after the switch";
    EXPECT_EQ(stopped.count(), 0);
    // Takes the second sink's index from the first column of the sinks list and looks for it in
    // the streams list between two tabs. The tabs keep index 5 from matching inside 15.
    EXPECT_NE(pactl({"list", "short", "sink-inputs"}).indexOf(pactl({"list", "short", "sinks"})
                                                                   .split('\n')
                                                                   .filter("trevix_second_speakers")
                                                                   .value(0)
                                                                   .section('\t', 0, 0)
                                                                   .prepend('\t')
                                                                   .append('\t')),
              -1)
        << "the stream sounds on the second sink";
    player.stop();
}

TEST_F(SoundPlayer, TheVideoProbeAnswersWithinAboutASecond)
{
    const QString video = makeVideo("clip.mp4", 3);
    const QString tone = makeTone("tone.wav", 3);
    // The suffix promises a video but the content is only the letter x, so the answer must come
    // from the data, not from the name.
    const QString broken = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/broken.mp4", QByteArray(4096, 'x'));
    struct Case
    {
        QString file;
        bool video;
    };
    for (const Case &c : {Case{video, true}, Case{tone, false}, Case{broken, false}}) {
        // A new player for each file, so no answer can carry over from the one before.
        MediaPlayer player;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(player.hasVideoData(c.file), c.video) << c.file.toStdString();
        // The probe's own bound is one second; the slack is for a busy machine.
        EXPECT_LT(clock.elapsed(), 10000) << c.file.toStdString();
    }
}

namespace {

struct LoggedLine
{
    QtMsgType type;
    QString text;
};

// A Qt message handler is a plain function without captures, so the lines it keeps need a place
// that outlives the call.
QList<LoggedLine> &loggedLines()
{
    static QList<LoggedLine> lines;
    return lines;
}

// While installed it takes the place of the usual output: messages are kept here and not printed.
void keepLine(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    loggedLines().append({type, text});
}

} // namespace

// A sound that loads, plays and ends is the player's ordinary course: its lines are English
// debug lines, none critical; a file that cannot be played is a warning.
TEST_F(SoundPlayer, OrdinaryStatesAreEnglishDebugLines)
{
    // Made before the handler is installed, so messages from making the file are not among the
    // checked lines.
    const QString tone = makeTone("short.wav", 1);
    loggedLines().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    {
        // The player lives in its own block so that whatever it logs on destruction is still
        // caught by the handler.
        MediaPlayer player;
        player.setActionID("A-2");
        QSignalSpy ended(&player, &MediaPlayer::sigPlaybackEnded);
        player.play(tone);
        // An expectation and not an assertion: an early return here would leave the handler
        // installed for the tests that follow.
        EXPECT_TRUE(waitFor([&] { return ended.count() == 1; }));
    }
    qInstallMessageHandler(previous);
    // Covers the Chinese characters, the CJK punctuation and the full-width forms. It is applied
    // to every kept line, whoever logged it, while the severity checks below concern only the
    // player's own lines.
    const QRegularExpression chinese(QStringLiteral("[\\x{3400}-\\x{9fff}\\x{3000}-\\x{303f}\\x{ff00}-\\x{ffef}]"));
    QStringList debugLines;
    for (const LoggedLine &line : std::as_const(loggedLines())) {
        EXPECT_FALSE(chinese.match(line.text).hasMatch()) << line.text.toStdString();
        if (!line.text.startsWith(QLatin1String("Sound player:")))
            continue;
        EXPECT_NE(line.type, QtCriticalMsg) << line.text.toStdString();
        EXPECT_NE(line.type, QtWarningMsg) << line.text.toStdString();
        // Only debug lines are gathered, so the two sentences expected below must have been logged
        // at exactly that level.
        if (line.type == QtDebugMsg)
            debugLines << line.text;
    }
    EXPECT_TRUE(debugLines.contains(QStringLiteral("Sound player: media loaded; the player is stopped")))
        << debugLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(debugLines.contains(QStringLiteral("Sound player: end of the media; the player is stopped")));
}
