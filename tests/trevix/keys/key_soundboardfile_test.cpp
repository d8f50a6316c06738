// Which dropped files a key takes as sounds: the player's file names without video, probed in
// files made by ffmpeg.
#include "keytestsupport.h"

#include "testenvironment.h"

#include <QProcess>

using namespace KeyTest;

namespace {

QString makeMedia(const QString &name, const QStringList &inputs)
{
    const QString path = TestEnvironment::currentHome() + QLatin1Char('/') + name;
    QStringList arguments{"-loglevel", "error", "-y"};
    arguments << inputs << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

} // namespace

using KeySoundFile = KeyFixture;

TEST_F(KeySoundFile, AudioOnlyFilesOfTheKnownKindsAreSounds)
{
    const QStringList tone{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=2"};
    const QString flac = makeMedia("TONE.FLAC", tone);
    const QString ogg = makeMedia("tone.ogg", tone + QStringList{"-c:a", "libvorbis"});
    const QString mov = makeMedia("clip.mov", {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=2", "-f", "lavfi",
                                               "-i", "sine=duration=2", "-c:v", "mjpeg", "-c:a", "libmp3lame", "-shortest"});
    EXPECT_TRUE(key->isSoundboardFile(flac)) << "capitals count";
    EXPECT_FALSE(key->isSoundboardFile(mov)) << "a film is no sound";
    EXPECT_FALSE(key->isSoundboardFile(ogg)) << "not one of the player's kinds";
}
