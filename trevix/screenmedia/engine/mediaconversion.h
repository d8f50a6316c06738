#pragma once

// FFmpeg conversions for uploads to devices: re-encoding videos and GIFs, copying a video
// stream into another container, duration checks, audio to 16-bit PCM, and videos built
// from still pictures. Static operations only; nothing is kept between calls and nothing is
// logged. Every operation reports failure by its result; partial output files are the
// caller's to remove.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class MediaConversion
{
public:
    struct VideoOptions
    {
        int width = 0;
        int height = 0;
        double scale = 1.0;
        int frameRate = 30;
        int bitRate = 8000000;
        int rotation = 0;
        int codecId = 7; // FFmpeg codec id: 7 Motion JPEG, 12 MPEG-4 Part 2
    };

    struct ImageFrame
    {
        QImage image;
        int delayMs = 0;
    };

    // Returns true when the work is to stop; empty never stops. Also asked from inside
    // FFmpeg's blocking reads.
    using CancelCallback = std::function<bool()>;
    using ProgressCallback = std::function<void(int)>;

    MediaConversion() = delete;

    static bool transcodeVideo(const QString &input, const QString &output, const VideoOptions &options,
                               const CancelCallback &cancel = {}, const ProgressCallback &progress = {});
    static bool remuxVideo(const QString &input, const QString &output, const CancelCallback &cancel = {});
    static bool durationWithin(const QString &path, int seconds);
    static bool decodePcm(const QString &path, std::vector<int16_t> &samples, int *sampleRate,
                          const CancelCallback &cancel = {});

    static bool encodeImages(const QList<QByteArray> &images, const QString &output, const VideoOptions &options,
                             const CancelCallback &cancel = {}, const ProgressCallback &progress = {});
    static QByteArray gifToMov(const QString &gifPath, int width, int height, int rotation,
                               const CancelCallback &cancel = {});
    static QByteArray imagesToMov(const QList<ImageFrame> &frames);
    // A QuickTime MOV file at path (whatever its suffix): Motion JPEG at the first picture's
    // size, one picture per 1/frameRate second (presentation time i). A picture of another
    // size is scaled to that size first.
    static bool imagesToMov(const QList<QImage> &images, const QString &path, int frameRate);

    // True when the two paths name different files: equal absolute paths, hard links and
    // symbolic links to one file all count as the same file ("file:" URLs stand for their
    // local path).
    static bool isDistinctFile(const QString &first, const QString &second);
};
