// Videos built from still pictures: image lists into a file, GIFs and timed pictures into MOV
// data in memory on the millisecond clock, so every picture keeps its exact display time.

#include "mediaconversion_p.h"

#include <QImageReader>

using namespace MediaConversionInternal;

namespace {

constexpr int kMinimumDelayMs = 10;

MediaConversion::VideoOptions fixedMovOptions(int width, int height)
{
    MediaConversion::VideoOptions options;
    options.width = width;
    options.height = height;
    options.scale = 1.0;
    options.frameRate = 30;
    options.bitRate = 8000000;
    options.rotation = 0;
    options.codecId = AV_CODEC_ID_MJPEG;
    return options;
}

} // namespace

bool MediaConversion::encodeImages(const QList<QByteArray> &images, const QString &output,
                                   const VideoOptions &options, const CancelCallback &cancel,
                                   const ProgressCallback &progress)
{
    if (images.isEmpty() || output.isEmpty() || isCancelled(cancel))
        return false;
    if (options.frameRate <= 0)
        return false;
    EncoderOutput out;
    if (!openEncoderOutput(out, output, options, false, AVRational{0, 0}, AVRational{0, 0}))
        return false;
    const AVRational base = out.encoder->time_base;
    const int count = static_cast<int>(images.size());
    for (int i = 0; i < count; ++i) {
        if (isCancelled(cancel))
            return false;
        const QImage image = QImage::fromData(images.at(i));
        if (image.isNull())
            return false;
        FrameTiming timing{i, 1, base};
        if (!encodeRotatedImage(out, image, 0, timing))
            return false;
        if (progress)
            progress(100 * (i + 1) / count);
    }
    if (isCancelled(cancel))
        return false;
    return finishOutput(out, nullptr);
}

QByteArray MediaConversion::gifToMov(const QString &gifPath, int width, int height, int rotation,
                                     const CancelCallback &cancel)
{
    QImageReader reader(gifPath);
    int normalised = rotation % 360;
    if (normalised < 0)
        normalised += 360;
    const bool swap = normalised == 90 || normalised == 270;
    EncoderOutput out;
    if (!reader.canRead())
        return {};
    if (!openEncoderOutput(out, QString(), fixedMovOptions(swap ? height : width, swap ? width : height), true,
                           AVRational{0, 0}, AVRational{0, 0}))
        return {};
    int64_t start = 0;
    int pictures = 0;
    while (reader.canRead()) {
        if (isCancelled(cancel))
            return {};
        const QImage picture = reader.read();
        if (picture.isNull())
            return {};
        const int delay = std::max(reader.nextImageDelay(), kMinimumDelayMs);
        FrameTiming timing{start, delay, AVRational{1, 1000}};
        if (!encodeRotatedImage(out, picture, rotation, timing))
            return {};
        start += delay;
        ++pictures;
    }
    if (pictures == 0 || isCancelled(cancel))
        return {};
    QByteArray bytes;
    return finishOutput(out, &bytes) ? bytes : QByteArray();
}

QByteArray MediaConversion::imagesToMov(const QList<ImageFrame> &frames)
{
    if (frames.isEmpty())
        return {};
    const QSize size = frames.first().image.size();
    EncoderOutput out;
    if (!openEncoderOutput(out, QString(), fixedMovOptions(size.width(), size.height()), true, AVRational{0, 0},
                           AVRational{0, 0}))
        return {};
    int64_t start = 0;
    for (const ImageFrame &frame : frames) {
        const int delay = std::max(frame.delayMs, kMinimumDelayMs);
        FrameTiming timing{start, delay, AVRational{1, 1000}};
        if (!encodeRotatedImage(out, frame.image, 0, timing))
            return {};
        start += delay;
    }
    QByteArray bytes;
    return finishOutput(out, &bytes) ? bytes : QByteArray();
}
