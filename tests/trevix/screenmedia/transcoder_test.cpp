// The media job runner: stop ends the running job only, progress signals once per value,
// jobs invoked by name, the format check, and destruction while a worker runs.

#include "mediafixtures.h"

#include "screenmedia/engine/qavtranscoder.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using MediaFixtures::path;

TEST(QAVTranscoder, StopEndsTheRunningJobAndTheNextJobRuns)
{
    QAVTranscoder transcoder;
    QSignalSpy decoded(&transcoder, &QAVTranscoder::decodeFinished);
    QSignalSpy compressed(&transcoder, &QAVTranscoder::compressionFinished);
    // The job calls stop on the transcoder that is running it and then returns true; the stop
    // outweighs the job's own result, both in the return value and in the two finished signals,
    // which have arrived by the time execute returns.
    EXPECT_FALSE(transcoder.execute([&] {
        transcoder.stop();
        return true;
    })) << "a job that succeeds while stop is called reports false";
    ASSERT_EQ(decoded.count(), 1);
    EXPECT_FALSE(decoded.at(0).at(0).toBool());
    EXPECT_FALSE(compressed.at(0).at(0).toBool());

    // A stop belongs to the job it met: later jobs are not refused.
    const QString out = MediaFixtures::outputDir() + "/gif.mp4";
    const QString gif = MediaFixtures::writeGif(MediaFixtures::outputDir() + "/a.gif", 40, 30, {100, 100, 100});
    // Runs on the same transcoder on purpose: a stop request that outlived its job would turn this
    // result false.
    EXPECT_TRUE(transcoder.gifToMp4(gif, out, 10, 400000));
    EXPECT_TRUE(decoded.last().at(0).toBool());

    // Exceptions do not leave execute but count as a failed job. The thrown int shows that this is
    // not limited to types derived from std::exception.
    EXPECT_FALSE(transcoder.execute([] () -> bool { throw std::runtime_error("bad"); }));
    EXPECT_FALSE(transcoder.execute([] () -> bool { throw 5; }));
}

TEST(QAVTranscoder, ProgressIsSignalledOncePerValue)
{
    QAVTranscoder transcoder;
    QSignalSpy decodeProgress(&transcoder, &QAVTranscoder::uploadDecodeProcess);
    QSignalSpy encodeProgress(&transcoder, &QAVTranscoder::uploadEncodeProcess);
    ASSERT_TRUE(transcoder.mp4Compressed(0.5, path("mpeg4_60"), MediaFixtures::outputDir() + "/c.mov", 30, 2000000));
    // With more than two signals the loop below has neighbours to compare; with one or none it
    // would pass without checking anything.
    ASSERT_GT(decodeProgress.count(), 2);
    EXPECT_EQ(decodeProgress.count(), encodeProgress.count());
    // Only neighbouring values are compared, so this catches a value signalled twice in a row.
    for (int i = 1; i < decodeProgress.count(); ++i)
        EXPECT_NE(decodeProgress.at(i).at(0).toInt(), decodeProgress.at(i - 1).at(0).toInt());
    EXPECT_EQ(decodeProgress.last().at(0).toInt(), 100);
}

TEST(QAVTranscoder, ImagesJobByNameAndFormatCheck)
{
    QAVTranscoder transcoder;
    QSignalSpy complete(&transcoder, &QAVTranscoder::sigImagesToMp4Complete);
    QList<QByteArray> images;
    for (QColor colour : {QColor(Qt::red), QColor(Qt::green)}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        images << bytes;
    }
    const QString out = MediaFixtures::outputDir() + "/named.mp4";
    bool result = false;
    // Arguments are matched by type name at run time, so a changed signature shows up here and not
    // at compile time. The true from invokeMethod only says that the slot was found and called;
    // the job's own answer is in result, which a direct call fills before returning.
    ASSERT_TRUE(QMetaObject::invokeMethod(&transcoder, "imagesToMp4", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                          Q_ARG(QList<QByteArray>, images), Q_ARG(QString, out), Q_ARG(int, 64),
                                          Q_ARG(int, 48), Q_ARG(int, 10), Q_ARG(int, 400000)));
    EXPECT_TRUE(result);
    ASSERT_EQ(complete.count(), 1);
    EXPECT_EQ(complete.at(0).at(1).toInt(), 0);
    EXPECT_EQ(MediaFixtures::videoPacketTimesMs(out).size(), 2u);

    EXPECT_TRUE(transcoder.detectedFormatInfo(path("len_30_9")));
    EXPECT_FALSE(transcoder.detectedFormatInfo(path("len_31")));
    // A path with no file gives the same false as a clip the check turns down, so the result alone
    // does not tell the two apart.
    EXPECT_FALSE(transcoder.detectedFormatInfo(MediaFixtures::outputDir() + "/missing.mp4"));
}

TEST(QAVTranscoder, DestroyingWhileTheWorkerRunsStopsAndWaits)
{
    auto transcoder = std::make_unique<QAVTranscoder>();
    // The spy records in the emitting thread, so a signal sent during destruction is counted
    // without an event loop running here, and its record can still be read once the transcoder is
    // gone.
    QSignalSpy finished(transcoder.get(), &QAVTranscoder::compressionFinished);
    ASSERT_TRUE(transcoder->startMp4Compressed(1.0, path("h264_30_1080"), MediaFixtures::outputDir() + "/w.mov", 30,
                                               8000000));
    EXPECT_FALSE(transcoder->startMp4Compressed(1.0, path("h264_30_1080"), MediaFixtures::outputDir() + "/x.mov", 30,
                                                8000000))
        << "one worker at a time";
    transcoder.reset();
    // Exactly one signal: the job cut short reports false, and the start refused above reported
    // nothing.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
}
