// Which dropped files a key takes as sounds: the player's file names without video, probed in
// files made by ffmpeg.
#include "keytestsupport.h"

#include "keys/keyactionrunner.h"

#include "mediatools.h"
#include "testenvironment.h"

using namespace KeyTest;

namespace {

// Makes the file in the test's home directory and returns what MediaTools::make gives back, which
// the test uses as the path.
QString makeMedia(const QString &name, const QStringList &inputs)
{
    return MediaTools::make(TestEnvironment::currentHome() + QLatin1Char('/') + name, inputs);
}

} // namespace

using KeySoundFile = KeyFixture;

TEST_F(KeySoundFile, AudioOnlyFilesOfTheKnownKindsAreSounds)
{
    // A two-second tone without a picture; the .ogg file adds just a codec, so it is refused
    // although it holds nothing but sound.
    const QStringList tone{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=2"};
    const QString flac = makeMedia("TONE.FLAC", tone);
    const QString ogg = makeMedia("tone.ogg", tone + QStringList{"-c:a", "libvorbis"});
    // Two inputs, a test picture and a tone, give a file with both video and audio. Having sound
    // is therefore not enough to be accepted.
    const QString mov = makeMedia("clip.mov", {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=2", "-f", "lavfi",
                                               "-i", "sine=duration=2", "-c:v", "mjpeg", "-c:a", "libmp3lame", "-shortest"});
    EXPECT_TRUE(KeyActionRunner::isSoundFile(flac)) << "capitals count";
    EXPECT_FALSE(KeyActionRunner::isSoundFile(mov)) << "a film is no sound";
    EXPECT_FALSE(KeyActionRunner::isSoundFile(ogg)) << "not one of the player's kinds";
}
