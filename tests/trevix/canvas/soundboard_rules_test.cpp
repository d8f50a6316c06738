// What a sound key's settings become before anything plays: the edition's play types, the
// files a player accepts, the output named in the settings.
#include "soundboardtestsupport.h"

#include "inputwidgets/audiooutputdeviceselectbutton.h"

#include <QSignalSpy>

using namespace SoundTest;

// Checks the rules that turn stored settings into what a player uses: the play type for an
// edition, the accepted file names, the clamped fade and volume values, and the output device. The
// SoundRules tests call these functions directly and need no canvas, while the SoundOutputs tests
// press keys on the shared fixture and are skipped where there is no audio output.
TEST(SoundRules, OnlyTheBuildWithoutOverlapCountsPlayTypesOneFurther)
{
    struct Case
    {
        int stored;
        int pelbrix;
        int other;
    };
    // Without the overlap entry, positions from 1 up move one further and the result is held
    // between 0 and 3: 1 becomes 2, 3 and 7 end at 3, and -2 becomes 0. The other editions return
    // even -2 and 7 unchanged.
    const Case cases[] = {{-2, 0, -2}, {0, 0, 0}, {1, 2, 1}, {2, 3, 2}, {3, 3, 3}, {7, 3, 7}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(SoundboardPlayers::effectivePlayType(c.stored, "pelbrix_Tollmere"), c.pelbrix);
        // Another pelbrix build offers the overlap entry, so its positions stand as stored.
        EXPECT_EQ(SoundboardPlayers::effectivePlayType(c.stored, "pelbrix"), c.other);
        EXPECT_EQ(SoundboardPlayers::effectivePlayType(c.stored, "Quenby"), c.other);
    }
}

TEST(SoundRules, PlayersAcceptOnlySoundAndVideoFiles)
{
    // Only the name is judged, so the files need not exist, and the case of the extension does not
    // matter.
    for (const char *name : {"a.mp3", "a.WAV", "a.mp4", "a.m4a", "a.m4b", "a.m4p", "a.mov", "a.aiff", "a.flac"})
        EXPECT_TRUE(MediaPlayer::isPlayableFile(name)) << name;
    // A bare "wav" has no extension, and in "a.wav.exe" the last extension decides.
    for (const char *name : {"a.ogg", "a.txt", "wav", "", "a.wav.exe"})
        EXPECT_FALSE(MediaPlayer::isPlayableFile(name)) << name;
}

TEST(SoundRules, PlayerSettingsAreClamped)
{
    MediaPlayer player;
    // Fade types are held to 0 to 3, and the durations below to 1 to 5.
    const std::pair<int, int> fades[] = {{-1, 0}, {2, 2}, {9, 3}};
    for (auto [given, kept] : fades) {
        player.setFadeType(given);
        EXPECT_EQ(player.fadeType(), kept);
    }
    const std::pair<int, int> durations[] = {{0, 1}, {3, 3}, {60, 5}};
    for (auto [given, kept] : durations) {
        player.setFadeDuration(given);
        EXPECT_EQ(player.fadeDuration(), kept);
    }
    player.setVolume(-0.5f);
    EXPECT_FLOAT_EQ(player.volume(), 0.0f);
    player.setVolume(1.5f);
    EXPECT_FLOAT_EQ(player.volume(), 1.0f);
}

class SoundOutputs : public SoundFixture
{
};

TEST_F(SoundOutputs, AFileOfAnotherKindIsRefusedAndPlaysNothing)
{
    const QString path = TestEnvironment::writeFile(folder + "/notes.txt", "not a sound");
    KXActionCanvasLabel *key = soundKey(0, "A-1", soundSettings(path, 0));
    // The spy must be attached before the press, and it sees the error only because the first
    // press uses this same player.
    QSignalSpy errors(players->currentPlayer(), &MediaPlayer::sigPlaybackError);
    canvas->startAudioPlay(key, -1);
    // The count is read without waiting, so the refusal has to be reported during the press
    // itself.
    EXPECT_GE(errors.count(), 1);
    EXPECT_FALSE(playing(players->currentPlayer()));
    EXPECT_EQ(key->getState(-2), 0);
}

TEST_F(SoundOutputs, TheStoredOutputNameChoosesTheDeviceAndAnUnknownNameTheDefault)
{
    // The system's own device (Qt Multimedia's, not the program's value of it): its id is what
    // the lookup finds.
    const QAudioDevice silent = QMediaDevices::audioOutputs().first();
    EXPECT_EQ(AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(silent.description()).id(), silent.id());
    EXPECT_TRUE(AudioOutputDeviceSelectButton::findAudioOutputDeviceByName("No such output").isNull());
    EXPECT_TRUE(AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(QString()).isNull());
    // The index is 0 because the device was taken as the first output; a device that is not in the
    // list gives -1.
    EXPECT_EQ(findAudioOutputDeviceIndexByInfo(AudioOutputDevice(silent.id(), silent.description(), silent.isDefault())), 0);
    EXPECT_EQ(findAudioOutputDeviceIndexByInfo(AudioOutputDevice()), -1);

    const QString tone = makeTone(folder, "long.wav", 30);
    // Both rounds expect the default output: the unknown name falls back to it, and the named
    // first output is taken to be the default as well.
    for (const QString &name : {silent.description(), QStringLiteral("No such output")}) {
        QJsonObject settings = soundSettings(tone, 0);
        settings["outputType"] = name;
        // The name is part of the action ID, so the second round counts as a new sound.
        KXActionCanvasLabel *key = soundKey(0, "A-" + name, settings);
        canvas->startAudioPlay(key, -1);
        EXPECT_EQ(players->currentPlayer()->audioDevice().id(), QMediaDevices::defaultAudioOutput().id()) << name.toStdString();
        EXPECT_TRUE(waitFor([&] { return playing(players->currentPlayer()); }));
        canvas->stopAudioPlay();
    }
}
