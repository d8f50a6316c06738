/*
 * Makes media files for the tests on demand by running ffmpeg, and hands out their paths. A
 * fixture name selects the ffmpeg arguments and the file suffix; the result goes into one
 * temporary folder and is remembered, so later requests in the same process reuse it. Some
 * fixtures are built from another one, which is made first. Apart from this, packet times are read
 * straight from a file with libavformat, giving tests a reference that does not pass through the
 * decoder. The clock's wait function at the end lets player code run on simulated time.
 */
#include "mediafixtures.h"

#include "gifwriter.h"

#include "mediatools.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QRecursiveMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Created on first use and removed with its contents when the process ends normally, so fixtures
// are not kept between runs.
QTemporaryDir &fixtureDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/trevix-media-XXXXXX"));
    return dir;
}

// The format option applies to the input that follows it, so several of these lists can be joined
// into one command with several inputs.
QStringList lavfi(const QString &source)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source};
}

// Returns the arguments up to and including the output file, or an empty list for an unknown name,
// which path() reports as a test failure. Recipes based on another fixture call path() again from
// here.
QStringList recipe(const QString &name, const QString &out)
{
    // A key picture every 25 frames, once a second at 25 frames a second, so that seeks have
    // several places to start from.
    const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25"};
    const QStringList mpeg4{"-c:v", "mpeg4", "-q:v", "5", "-g", "25"};
    if (name == "h264_25")
        return lavfi("testsrc=size=320x240:rate=25") + QStringList{"-t", "6"} + h264 + QStringList{out};
    if (name == "h264_30_1080")
        return lavfi("testsrc=size=1920x1080:rate=30") + QStringList{"-t", "2"} + h264 + QStringList{out};
    if (name == "h264_30_1080_10s")
        return lavfi("testsrc=size=1920x1080:rate=30") + QStringList{"-t", "10"} + h264 + QStringList{out};
    if (name == "mpeg4_30_480")
        return lavfi("testsrc=size=854x480:rate=30") + QStringList{"-t", "2"} + mpeg4 + QStringList{out};
    if (name == "mpeg4_60")
        return lavfi("testsrc=size=854x480:rate=60") + QStringList{"-t", "2"} + mpeg4 + QStringList{out};
    if (name == "mpeg4_15")
        return lavfi("testsrc=size=320x240:rate=15") + QStringList{"-t", "2"} + mpeg4 + QStringList{out};
    if (name == "h264_720")
        return lavfi("testsrc=size=1280x720:rate=25") + QStringList{"-t", "1"} + h264 + QStringList{out};
    if (name == "ts_90k")
        return lavfi("testsrc=size=640x480:rate=25") + QStringList{"-t", "4"} + h264 + QStringList{out};
    if (name == "cenc")
        return {"-i", MediaFixtures::path("h264_25"), "-c", "copy", "-encryption_scheme", "cenc-aes-ctr",
                "-encryption_key", MediaFixtures::kTestKey, "-encryption_kid", MediaFixtures::kTestKid, out};
    // Three inputs: the clip, a tone and the subtitle text. Each is mapped by its number, as
    // ffmpeg would otherwise choose the streams itself. path() writes subs.srt before this command
    // runs.
    if (name == "with_subs")
        return QStringList{"-i", MediaFixtures::path("h264_25")} + lavfi("sine=frequency=440:duration=6")
            + QStringList{"-i", fixtureDir().path() + "/subs.srt", "-map", "0:v", "-map", "1:a", "-map", "2:s",
                          "-c:v", "copy", "-c:a", "aac", "-c:s", "srt", out};
    // The picture is stored as a video stream marked as an attached cover. A reader that only
    // looks for a video stream would accept this file.
    if (name == "cover_only")
        return lavfi("sine=frequency=440:duration=1") + lavfi("color=red:size=64x64:rate=1:duration=1")
            + QStringList{"-map", "0:a", "-map", "1:v", "-frames:v", "1", "-c:a", "libmp3lame", "-c:v", "mjpeg",
                          "-disposition:v", "attached_pic", "-id3v2_version", "3", out};
    if (name == "huge")
        return lavfi("color=blue:size=9000x100:rate=1") + QStringList{"-frames:v", "2", "-c:v", "mjpeg", "-pix_fmt",
                                                                     "yuvj420p", out};
    if (name == "audio_only")
        return lavfi("sine=frequency=440:duration=1") + QStringList{"-c:a", "aac", out};
    if (name == "mono_wav")
        return lavfi("sine=frequency=440:sample_rate=44100:duration=1") + QStringList{"-ac", "1", out};
    // 5999 tiny black frames: the length is what matters, and this keeps the encoding short.
    if (name == "long_599_9")
        return lavfi("color=black:size=16x16:rate=10") + QStringList{"-t", "599.9"} + mpeg4 + QStringList{out};
    if (name == "len_30_9")
        return lavfi("color=black:size=16x16:rate=10") + QStringList{"-t", "30.9"} + mpeg4 + QStringList{out};
    if (name == "len_31")
        return lavfi("color=black:size=16x16:rate=10") + QStringList{"-t", "31"} + mpeg4 + QStringList{out};
    return {};
}

// The commands name no output format, so ffmpeg picks the container from this suffix.
QString extensionOf(const QString &name)
{
    if (name == "ts_90k")
        return "ts";
    if (name == "with_subs")
        return "mkv";
    if (name == "cover_only")
        return "mp3";
    if (name == "huge")
        return "avi";
    if (name == "audio_only")
        return "m4a";
    if (name == "mono_wav")
        return "wav";
    return "mp4";
}

} // namespace

QString MediaFixtures::path(const QString &name)
{
    // Recursive because recipe() may call path() on the same thread while the lock is held.
    static QRecursiveMutex lock;
    static QMap<QString, QString> made;
    // Fixtures made from another one make that one first, outside the lock.
    if (name == "cenc" || name == "with_subs" || name == "truncated")
        path(QStringLiteral("h264_25"));
    QMutexLocker locker(&lock);
    if (made.contains(name))
        return made.value(name);
    const QString out = fixtureDir().path() + "/" + name + "." + extensionOf(name);
    if (name == "truncated") {
        const QByteArray whole = TestEnvironment::readFile(made.value(QStringLiteral("h264_25")));
        QFile file(out);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // ffmpeg writes the index of an MP4 file at its end by default, so the first third has
        // media data but no index, and opening it fails.
        file.write(whole.left(whole.size() / 3));
        file.close();
    } else {
        // Has to be on disk before ffmpeg runs, as the with_subs recipe reads it.
        if (name == "with_subs")
            TestEnvironment::writeFile(fixtureDir().path() + "/subs.srt",
                                       "1\n00:00:00,000 --> 00:00:02,000\nHello\n\n");
        const QStringList arguments = recipe(name, out);
        EXPECT_FALSE(arguments.isEmpty()) << name.toStdString();
        locker.unlock();
        const bool ok = MediaTools::ffmpeg(arguments);
        locker.relock();
        EXPECT_TRUE(ok) << "ffmpeg could not make " << name.toStdString();
    }
    made.insert(name, out);
    return out;
}

QString MediaFixtures::outputDir()
{
    const QString dir = TestEnvironment::currentHome() + QStringLiteral("/media-out");
    QDir().mkpath(dir);
    return dir;
}

namespace {

} // namespace

QString MediaFixtures::writeGif(const QString &path, int width, int height, const std::vector<int> &delaysMs)
{
    return GifWriter::write(path, width, height, delaysMs);
}

// Lists the presentation times of the video packets without decoding them. The three output
// pointers may be null, and stay untouched if the file cannot be opened or has no video stream.
// The list is then empty.
std::vector<int64_t> MediaFixtures::videoPacketTimesMs(const QString &path, int *width, int *height,
                                                       int *timeBaseDen)
{
    std::vector<int64_t> times;
    AVFormatContext *format = nullptr;
    // A failed open frees the context itself, so there is nothing to close on this path.
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return times;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0) {
            AVStream *stream = format->streams[index];
            if (width)
                *width = stream->codecpar->width;
            if (height)
                *height = stream->codecpar->height;
            if (timeBaseDen)
                *timeBaseDen = stream->time_base.den;
            AVPacket *packet = av_packet_alloc();
            while (av_read_frame(format, packet) >= 0) {
                // Packets of other streams and packets without a time are left out. With a time
                // base of 1/90000, a time of 3600 becomes 3600 * 1000 / 90000 = 40 ms.
                if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE)
                    times.push_back(av_rescale_q(packet->pts, stream->time_base, AVRational{1, 1000}));
                // Each packet read holds a reference to its data, which must be dropped before the
                // next read or it leaks.
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        }
    }
    avformat_close_input(&format);
    // Packets come in decoding order, which differs from display order when a codec reorders its
    // pictures.
    std::sort(times.begin(), times.end());
    return times;
}

// Returns true when the condition holds and false when the deadline is reached first. The
// condition is tested before the time, so it wins if both are met. The caller holds the lock, and
// the condition is evaluated under it.
bool TestClock::waitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv, int64_t deadlineMs,
                          const std::function<bool()> &pred)
{
    for (;;) {
        if (pred())
            return true;
        const int64_t now = m_now.load();
        if (now >= deadlineMs)
            return false;
        if (m_autoAdvance) {
            int64_t expected = now;
            // Jumps straight to the deadline instead of sleeping: at 1000 with a deadline of 1040
            // the clock becomes 1040, and the next round returns false unless the condition now
            // holds. If another thread moved the clock meanwhile, the exchange fails and the loop
            // looks at the new time, so the clock is not set back.
            m_now.compare_exchange_strong(expected, deadlineMs);
            continue;
        }
        // The manual clock is moved by the test, so the wait wakes every millisecond of real time
        // to look at it again, and needs no notification. The lock is released while it sleeps.
        cv.wait_for(lock, std::chrono::milliseconds(1));
    }
}
