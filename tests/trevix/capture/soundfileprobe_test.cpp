// The content check of sound files on real files made by ffmpeg: what decodes as sound under
// each name the player takes, and what does not though its name says so.
#include "capture/soundfileprobe.h"
#include "mediatools.h"
#include "testenvironment.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(SoundFileProbe, OnlyAFileWithADecodableAudioStreamHoldsSound)
{
    const QString home = TestEnvironment::currentHome();
    const auto path = [&home](const char *name) { return home + QLatin1Char('/') + QLatin1String(name); };
    const QString tone = MediaTools::makeTone(path("tone.wav"), 0.3);
    const struct
    {
        QString file;
        bool sound;
    } cases[] = {
        {tone, true},
        {MediaTools::make(path("tone.mp3"), {"-i", tone}), true},
        {MediaTools::make(path("tone.flac"), {"-i", tone}), true},
        // A video with a sound track holds sound; one without does not.
        {MediaTools::make(path("clip.mov"), {"-f", "lavfi", "-i", "testsrc=size=32x24:rate=5:duration=0.4", "-i", tone,
                                             "-c:v", "mjpeg", "-shortest"}),
         true},
        {MediaTools::make(path("silent.mov"), {"-f", "lavfi", "-i", "testsrc=size=32x24:rate=5:duration=0.4", "-c:v", "mjpeg"}),
         false},
        {TestEnvironment::writeFile(path("text.mp3"), "not sound\n"), false},
        {TestEnvironment::writeFile(path("noise.wav"), QByteArray::fromHex("52494646deadbeef") + QByteArray(4096, '\x5a')), false},
        {TestEnvironment::writeFile(path("empty.flac"), QByteArray()), false},
        {path("missing.wav"), false},
        {home, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(SoundFileProbe::hasDecodableAudio(c.file), c.sound);
    }
}
