#include "mediatools.h"
#include "testenvironment.h"

#include "kxlibrary/kxgiftool.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A GIF made by the ffmpeg command-line tool from its test pattern.
QString makeGif(const QString &name, int fps, int frames, const QString &size = QStringLiteral("64x48"))
{
    const QString path = TestEnvironment::currentHome() + QLatin1Char('/') + name;
    QString errors;
    if (!MediaTools::ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=%1:rate=%2").arg(size).arg(fps), "-frames:v",
                             QString::number(frames), path},
                            &errors)) {
        ADD_FAILURE() << "ffmpeg failed: " << errors.toStdString();
        return QString();
    }
    return path;
}

TEST(KXGIFToolTest, FrameCountsAndDelaysOfMadeGifs)
{
    struct Case
    {
        int fps;
        int frames;
        int delay;
    };
    for (const Case &c : {Case{10, 12, 100}, Case{20, 7, 50}, Case{25, 31, 40}}) {
        SCOPED_TRACE(c.fps);
        const QString path = makeGif(QStringLiteral("anim%1.gif").arg(c.fps), c.fps, c.frames);
        ASSERT_FALSE(path.isEmpty());
        const GifInfo info = KXGIFTool::decodeGifInRealTime(path, false);
        ASSERT_TRUE(info.isValid()) << info.error.toStdString();
        EXPECT_EQ(info.frames.size(), c.frames);
        EXPECT_EQ(info.delays_ms.size(), c.frames);
        EXPECT_EQ(info.interval_ms, c.delay);
        for (int d : info.delays_ms)
            EXPECT_EQ(d, c.delay);
        EXPECT_EQ(info.size, QSize(64, 48));
        for (const QImage &frame : info.frames)
            EXPECT_EQ(frame.size(), QSize(64, 48)) << "every frame is a whole picture";
        EXPECT_NE(info.frames.first(), info.frames.last());

        const GifInfo first = KXGIFTool::decodeGifInRealTime(path, true);
        EXPECT_EQ(first.frames.size(), 1);
        EXPECT_EQ(first.frames.first(), info.frames.first());
    }
}

TEST(KXGIFToolTest, WorkerThreadAnswersEveryRequest)
{
    const QString a = makeGif(QStringLiteral("a.gif"), 10, 5);
    const QString b = makeGif(QStringLiteral("b.gif"), 20, 3, QStringLiteral("32x32"));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    KXGIFTool tool;
    QSignalSpy finished(&tool, &KXGIFTool::sigGifDecodeFinished);
    tool.getWorkThreadDecodeGif(a, false);
    tool.getWorkThreadDecodeGif(b, false);
    tool.getWorkThreadDecodeGif(TestEnvironment::currentHome() + QStringLiteral("/missing.gif"), false);
    for (int i = 0; i < 600 && finished.count() < 3; ++i)
        finished.wait(50);
    ASSERT_EQ(finished.count(), 3);
    QMap<QString, GifInfo> byPath;
    for (const QList<QVariant> &args : finished)
        byPath.insert(args.at(0).value<GifInfo>().path, args.at(0).value<GifInfo>());
    EXPECT_EQ(byPath.value(a).frames.size(), 5);
    EXPECT_EQ(byPath.value(a).interval_ms, 100);
    EXPECT_EQ(byPath.value(b).frames.size(), 3);
    EXPECT_EQ(byPath.value(b).size, QSize(32, 32));
    const GifInfo missing = byPath.value(TestEnvironment::currentHome() + QStringLiteral("/missing.gif"));
    EXPECT_FALSE(missing.isValid());
    EXPECT_FALSE(missing.error.isEmpty());
}

// A 1 x 1 GIF written byte by byte, so each frame can have its own delay (in hundredths of
// a second): the delay must stay with its own frame, and a zero delay reads as 100 ms.
QByteArray gifWithDelays(const QList<quint16> &centiseconds)
{
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif.append("\x00\x00\x00\xff\xff\xff", 6); // black and white
    for (int i = 0; i < centiseconds.size(); ++i) {
        gif.append("\x21\xf9\x04\x00", 4);
        gif.append(char(centiseconds.at(i) & 0xff));
        gif.append(char(centiseconds.at(i) >> 8));
        gif.append("\x00\x00", 2);
        gif.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif.append(i % 2 ? "\x02\x02\x4c\x01\x00" : "\x02\x02\x44\x01\x00", 5); // white, then black
    }
    gif.append('\x3b');
    return gif;
}

TEST(KXGIFToolTest, EachFrameKeepsItsOwnDelay)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/delays.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gifWithDelays({20, 50, 0, 1, 7}));
    file.close();
    const GifInfo info = KXGIFTool::decodeGifInRealTime(path, false);
    ASSERT_EQ(info.frames.size(), 5) << info.error.toStdString();
    EXPECT_EQ(info.delays_ms, (QList<int>{200, 500, 100, 100, 70}));
    EXPECT_EQ(info.interval_ms, 200);
    EXPECT_NE(info.frames.at(0).pixel(0, 0), info.frames.at(1).pixel(0, 0));
}

TEST(KXGIFToolTest, NotAGifGivesNoFrames)
{
    const QString path = TestEnvironment::currentHome() + QStringLiteral("/fake.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("GIF89a but nothing else");
    file.close();
    const GifInfo info = KXGIFTool::decodeGifInRealTime(path, false);
    EXPECT_FALSE(info.isValid());
    EXPECT_EQ(info.interval_ms, 0);
}

TEST(KXGIFToolTest, DestroyingTheToolWhileDecodingIsSafe)
{
    const QString path = makeGif(QStringLiteral("long.gif"), 25, 60, QStringLiteral("320x240"));
    ASSERT_FALSE(path.isEmpty());
    auto *tool = new KXGIFTool;
    QSignalSpy finished(tool, &KXGIFTool::sigGifDecodeFinished);
    tool->getWorkThreadDecodeGif(path, false);
    delete tool;
    EXPECT_EQ(finished.count(), 0);
}

} // namespace
