// Videos built from still pictures: image lists into a file, GIFs and timed pictures into MOV
// data in memory on the millisecond clock, so every picture keeps its exact display time.

#include "mediaconversion_p.h"

#include <QFile>
#include <QImageReader>

#include <vector>

using namespace MediaConversionInternal;

namespace {

// A delay of 0 would give two pictures the same start time, and encodePixels refuses a repeated
// pts.
constexpr int kMinimumDelayMs = 10;

// The frame rate is only nominal for output on the millisecond clock; imagesToMov with a path
// replaces it.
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

// The delay of every picture of a GIF as stored in the file (hundredths of a second, as
// milliseconds). Qt's reader reports 100 ms for stored delays of 0 and 10 ms, as browsers
// show them; the device plays the stored times. Empty when the file is not a GIF that
// parses to its end.
std::vector<int> storedGifDelays(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    auto byte = [&](qsizetype at) { return static_cast<uint8_t>(data.at(at)); };
    if (data.size() < 13 || !(data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        return {};
    // The first image data follows the 6-byte signature and the 7-byte screen descriptor, plus a
    // global colour table if the top bit of byte 10 is set. Low bits of 7 mean 256 entries of 3
    // bytes, so 768 bytes are skipped.
    qsizetype at = 13;
    if (byte(10) & 0x80)
        at += 3 * (qsizetype(1) << ((byte(10) & 0x07) + 1));
    // Steps over a chain of blocks, each led by its length, up to the zero length that ends it. A
    // length reaching past the data ends the loop and returns false.
    auto skipSubBlocks = [&]() {
        while (at < data.size()) {
            const int length = byte(at++);
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    std::vector<int> delays;
    // A graphic control extension comes before the picture it applies to, so its delay waits here
    // until that picture has been passed, then resets to 0.
    int pending = 0;
    while (at < data.size()) {
        const uint8_t introducer = byte(at++);
        if (introducer == 0x3B)
            return delays;
        if (introducer == 0x21) {
            if (at + 1 >= data.size())
                return {};
            const uint8_t label = byte(at++);
            // The position stays on the block's length byte, so skipSubBlocks can walk over this
            // extension like any other. The delay is little-endian: bytes 0x2C 0x01 make 300
            // hundredths, or 3000 ms.
            if (label == 0xF9 && at + 5 < data.size() && byte(at) == 4)
                pending = (byte(at + 2) | (byte(at + 3) << 8)) * 10;
            if (!skipSubBlocks())
                return {};
        } else if (introducer == 0x2C) {
            if (at + 9 > data.size())
                return {};
            const uint8_t flags = byte(at + 8);
            at += 9;
            if (flags & 0x80)
                at += 3 * (qsizetype(1) << ((flags & 0x07) + 1));
            at += 1; // LZW minimum code size
            if (!skipSubBlocks())
                return {};
            delays.push_back(pending);
            pending = 0;
        } else {
            return {};
        }
    }
    // The data ended without the trailer byte, so the delays gathered so far are dropped and the
    // caller falls back to the reader's values.
    return {};
}

} // namespace

// Shows each picture for one tick of the encoder's time base and stretches it to the size in the
// options. One undecodable picture fails the whole video.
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
        // Three pictures report 33, 66 and 100. The 100 comes before finishOutput, so the result
        // can still be false after it.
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
    // C++ keeps the sign in a remainder, so -90 stays -90 until 360 is added and it becomes 270.
    // The normalised value only decides whether the sides are swapped.
    int normalised = rotation % 360;
    if (normalised < 0)
        normalised += 360;
    const bool swap = normalised == 90 || normalised == 270;
    EncoderOutput out;
    if (!reader.canRead())
        return {};
    // Width and height describe the picture before turning: 320x240 with a rotation of 90 opens a
    // 240x320 video.
    if (!openEncoderOutput(out, QString(), fixedMovOptions(swap ? height : width, swap ? width : height), true,
                           AVRational{0, 0}, AVRational{0, 0}))
        return {};
    const std::vector<int> stored = storedGifDelays(gifPath);
    int64_t start = 0;
    int pictures = 0;
    while (reader.canRead()) {
        if (isCancelled(cancel))
            return {};
        const QImage picture = reader.read();
        if (picture.isNull())
            return {};
        const int readerDelay = reader.nextImageDelay();
        // Stored delays are matched by picture index. If the file did not parse, or the reader
        // yields more pictures than were counted, the reader's own delay is used. A stored 0
        // becomes 10 ms.
        const int delay = std::max(static_cast<size_t>(pictures) < stored.size() ? stored[static_cast<size_t>(pictures)]
                                                                                 : readerDelay,
                                   kMinimumDelayMs);
        FrameTiming timing{start, delay, AVRational{1, 1000}};
        if (!encodeRotatedImage(out, picture, rotation, timing))
            return {};
        // Each start is the sum of the earlier delays: delays of 100, 0 and 50 ms start pictures
        // at 0, 100 and 110.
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
    // The first picture sets the video size and later ones are stretched to it. A null first
    // picture has size 0x0, which openEncoderOutput refuses.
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

bool MediaConversion::imagesToMov(const QList<QImage> &images, const QString &path, int frameRate)
{
    if (images.isEmpty() || path.isEmpty() || frameRate <= 0)
        return false;
    const QSize size = images.first().size();
    if (size.isEmpty())
        return false;
    MediaConversion::VideoOptions options = fixedMovOptions(size.width(), size.height());
    options.frameRate = frameRate;
    EncoderOutput out;
    // Naming the container keeps FFmpeg from choosing one by the path's suffix.
    if (!openEncoderOutput(out, path, options, false, AVRational{0, 0}, AVRational{0, 0}, "mov"))
        return false;
    const AVRational base = out.encoder->time_base;
    for (int i = 0; i < images.size(); ++i) {
        const QImage &source = images.at(i);
        // A null picture is passed on unscaled so that encodeRotatedImage rejects it and the call
        // fails.
        const QImage image = source.size() == size || source.isNull()
                                 ? source
                                 : source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        FrameTiming timing{i, 1, base};
        if (!encodeRotatedImage(out, image, 0, timing))
            return false;
    }
    return finishOutput(out, nullptr);
}
