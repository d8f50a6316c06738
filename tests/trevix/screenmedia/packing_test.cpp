// Re-packing into encrypted MP4 and reading the first picture, against real files: the
// same-file refusal through links, skipped streams, and nothing left after a failure.

#include "mediafixtures.h"
#include "mediatools.h"

#include "screenmedia/engine/backgroundvideokeys.h"
#include "screenmedia/engine/backgroundvideopacking.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include "common/utilities.h"
#include "testenvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using MediaFixtures::path;

namespace {

// Returns a private copy of a fixture in the output folder. The old target is removed first
// because QFile::copy() will not overwrite an existing file. A failed copy is recorded without
// ending the test, and the path is returned either way.
QString copyOf(const QString &fixture, const QString &name)
{
    const QString target = MediaFixtures::outputDir() + "/" + name;
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(path(fixture), target));
    return target;
}

} // namespace

TEST(BackgroundVideoKeys, BuiltInDefaultsGiveWayToWellFormedSettings)
{
    // The built-in key is read before a setting is stored, so it can serve as the reference for
    // the fallback below.
    const std::string content = BackgroundVideoKeys::contentKey();
    EXPECT_EQ(content.size(), 32u);
    EXPECT_NE(content, BackgroundVideoKeys::keyId());
    EXPECT_NE(BackgroundVideoKeys::keyId(), BackgroundVideoKeys::bakeKeyId());
    // Text that is not a well-formed key is ignored: contentKey() still gives the built-in value
    // instead of an empty or broken one.
    Utilities::setSettingsValue("BackgroundVideo/contentKey", "not-a-key");
    EXPECT_EQ(BackgroundVideoKeys::contentKey(), content);
    // Thirty-two hex digits are accepted and come back in lower case, so AABB is returned as aabb.
    Utilities::setSettingsValue("BackgroundVideo/contentKey", "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(BackgroundVideoKeys::contentKey(), "00112233445566778899aabbccddeeff");
}

TEST(BackgroundVideoPacking, EncryptedCopyReadsBackUnderTheContentKey)
{
    const QString out = MediaFixtures::outputDir() + "/packed.mp4";
    EXPECT_EQ(encryptVideo(path("h264_25"), out), out);
    const std::string key = BackgroundVideoKeys::contentKey();
    // Both files are decoded at time 0, so the same picture is compared. A byte-for-byte match
    // shows that re-packing changed nothing in it.
    KxFramePtr plain = KxVideoDecoder::decodeOneFrame(path("h264_25").toStdString(), KxVideoOutputFormat::Rgb24, "", 0);
    KxFramePtr packed = KxVideoDecoder::decodeOneFrame(out.toStdString(), KxVideoOutputFormat::Rgb24, key, 0);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(packed);
    EXPECT_EQ(0, memcmp(plain->data(), packed->data(), plain->sizeBytes()));
    KxFramePtr unkeyed = KxVideoDecoder::decodeOneFrame(out.toStdString(), KxVideoOutputFormat::Rgb24, "", 0);
    // Without the key the decoder may give no picture or a scrambled one. Both are accepted; the
    // test fails just when the true picture comes out.
    if (unkeyed) {
        EXPECT_NE(0, memcmp(plain->data(), unkeyed->data(), plain->sizeBytes()));
    }

    // ExtractFrames_two() is given no key, so it has to find the content key by itself.
    const QImage thumbnail = ExtractFrames_two(out);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.format(), QImage::Format_RGB888);
    EXPECT_EQ(thumbnail.size(), QSize(320, 240));
    // One row is compared, not the whole buffer, because the image and the frame may pad their
    // rows differently. Row 120 is the middle of 240, and 320 * 3 = 960 bytes cover its pixels
    // without padding.
    EXPECT_EQ(0, memcmp(thumbnail.constScanLine(120), plain->data() + 120 * plain->stride(), 320 * 3));

    // An already encrypted file is re-packed into an equivalent one.
    const QString again = MediaFixtures::outputDir() + "/again.mp4";
    EXPECT_EQ(encryptVideo(out, again), again);
    EXPECT_FALSE(ExtractFrames_two(again).isNull());
}

TEST(BackgroundVideoPacking, SameFileThroughLinksIsRefusedAndLeftIntact)
{
    // The test tries to overwrite its own input, so it works on a copy and never on the shared
    // fixture.
    const QString input = copyOf("h264_25", "input.mp4");
    const QByteArray before = TestEnvironment::readFile(input);
    const QString hardLink = MediaFixtures::outputDir() + "/hard.mp4";
    const QString symLink = MediaFixtures::outputDir() + "/sym.mp4";
    // A hard link has a path of its own that resolves to nothing else, so comparing cleaned or
    // canonical paths cannot reveal it; the files themselves have to be compared.
    ASSERT_EQ(::link(input.toUtf8().constData(), hardLink.toUtf8().constData()), 0);
    ASSERT_TRUE(QFile::link(input, symLink));
    // The second spelling goes up and back down through "media-out", so it names the input just as
    // long as the output folder has that name.
    for (const QString &output : {input, MediaFixtures::outputDir() + "/../media-out/input.mp4", hardLink, symLink}) {
        EXPECT_TRUE(encryptVideo(input, output).isEmpty()) << output.toStdString();
        // Checked after each attempt: opening the output for writing before the refusal would
        // already have truncated the input.
        EXPECT_EQ(TestEnvironment::readFile(input), before) << output.toStdString();
    }
    // An empty input or output path is refused as well, again with an empty result.
    for (const auto &pair : {std::pair{QString(), QString("x.mp4")}, std::pair{input, QString()}})
        EXPECT_TRUE(encryptVideo(pair.first, pair.second).isEmpty());
}

TEST(BackgroundVideoPacking, StreamsTheContainerCannotHoldAreSkipped)
{
    const QString out = MediaFixtures::outputDir() + "/nosubs.mp4";
    // The subtitle stream is dropped and the rest is still packed, so the call succeeds with the
    // output path as its result.
    EXPECT_EQ(encryptVideo(path("with_subs"), out), out);
    const QImage thumbnail = ExtractFrames_two(out);
    EXPECT_FALSE(thumbnail.isNull());

    const QString audio = MediaFixtures::outputDir() + "/audio.mp4";
    // With no video stream there is nothing to pack: the result is empty, and the output must not
    // exist afterwards.
    EXPECT_TRUE(encryptVideo(path("audio_only"), audio).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(audio)) << "no partial output";
    EXPECT_TRUE(ExtractFrames_two(path("audio_only")).isNull());
    EXPECT_TRUE(ExtractFrames_two(MediaFixtures::outputDir() + "/missing.mp4").isNull());
}

TEST(BackgroundVideoPacking, EarlierFormsWriteReadableFiles)
{
    const std::string key = BackgroundVideoKeys::contentKey();
    // The list deduces a single pointer type, so both functions must keep the same signature.
    // Comparing the pointer gives each form its own output file.
    for (auto form : {&encryptVideo1, &encryptVideo344}) {
        const QString out = MediaFixtures::outputDir() + (form == &encryptVideo1 ? "/one.mp4" : "/all.mp4");
        EXPECT_EQ(form(path("h264_25"), out), out);
        KxVideoInfo info;
        std::string error;
        // The error text is printed just on failure, where it tells why the file could not be
        // opened under the content key.
        ASSERT_TRUE(KxVideoDecoder::probeInfo(out.toStdString(), key, &info, &error)) << error;
        EXPECT_EQ(info.width, 320);
        EXPECT_FALSE(ExtractFrames_two(out).isNull());
    }
}

TEST(BackgroundVideoPacking, ThumbnailOfADecoderThatHoldsItsPictures)
{
    // A single-picture clip of a decoder with frame-level threading holds the picture until
    // the input ends; draining the decoder still gives it.
    const QString one = MediaFixtures::outputDir() + "/single.mp4";
    // The clip is plain H.264, so ExtractFrames_two() is also tried on a file that was never
    // encrypted. The pixel format is named because libx264 would otherwise keep the full chroma of
    // the RGB test source.
    ASSERT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-frames:v", "1",
                                          "-c:v", "libx264", "-preset", "medium", "-pix_fmt", "yuv420p", one}));
    EXPECT_FALSE(ExtractFrames_two(one).isNull());
}
