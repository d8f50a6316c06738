/*
 * Declares the state and steps that the conversions share, with a decoding side and an encoding
 * side. DecoderInput holds an opened source and its decoder, and decodeAllFrames passes AVFrames
 * from it to a handler. EncoderOutput holds the container, codec, scalers and scratch frames that
 * the encode functions receive by reference, each picture coming with its own FrameTiming. A
 * conversion opens both sides, encodes, then finishes and closes the output.
 */
#pragma once

// Building blocks shared by the conversions of MediaConversion: the decoding input and the
// encoder output that every encoding operation writes through.

#include "mediaconversion.h"

#include <map>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/rational.h>
}

struct SwsContext;

namespace MediaConversionInternal {

struct DecoderInput
{
    AVFormatContext *format = nullptr;
    AVIOContext *io = nullptr;
    AVCodecContext *decoder = nullptr;
    // -1 is no valid FFmpeg stream index, so it marks an input whose stream is not chosen yet.
    int streamIndex = -1;
    // Installed as the input's interrupt callback; must outlive the input.
    MediaConversion::CancelCallback cancel;

    DecoderInput() = default;
    // Deleting the copy operations also suppresses the implicit moves, so the address of cancel
    // stays fixed for the whole life of the input.
    DecoderInput(const DecoderInput &) = delete;
    DecoderInput &operator=(const DecoderInput &) = delete;
    ~DecoderInput();
};

struct FrameTiming
{
    int64_t pts = 0;
    int64_t duration = 0;
    // The unit of duration in seconds, as a fraction: a duration of 4 with {1, 100} is 40 ms.
    AVRational durationBase{1, 1};
};

// Incomplete here on purpose of use by pointer; code that deletes or reads one needs the full
// definition.
struct MemoryOutput;

struct EncoderOutput
{
    AVFormatContext *format = nullptr;
    AVCodecContext *encoder = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *pixelScaler = nullptr;
    SwsContext *rotationScaler = nullptr;
    AVStream *stream = nullptr;
    bool inMemory = false;
    bool fileOpened = false;
    MemoryOutput *memory = nullptr;
    std::map<int64_t, FrameTiming> pending;
    QImage workImage;

    EncoderOutput();
    EncoderOutput(const EncoderOutput &) = delete;
    EncoderOutput &operator=(const EncoderOutput &) = delete;
    ~EncoderOutput();
};

bool isCancelled(const MediaConversion::CancelCallback &cancel);
bool openDecoderInput(DecoderInput &input, const QString &path, AVMediaType type,
                      const MediaConversion::CancelCallback &cancel);
bool decodeAllFrames(DecoderInput &input, const MediaConversion::CancelCallback &cancel,
                     const std::function<bool(AVFrame *)> &handler);
// container names the output format; null lets the file name choose it ("mov" in memory).
bool openEncoderOutput(EncoderOutput &output, const QString &path, const MediaConversion::VideoOptions &options,
                       bool millisecondClock, AVRational timeBase, AVRational frameRate,
                       const char *container = nullptr);
bool encodeDecodedFrame(EncoderOutput &output, const AVFrame *frame, int rotation, const FrameTiming &timing);
bool encodeRotatedImage(EncoderOutput &output, const QImage &image, int rotation, const FrameTiming &timing);
bool encodePixels(EncoderOutput &output, const uint8_t *const planes[], const int lineSizes[], int width, int height,
                  AVPixelFormat format, const FrameTiming &timing);
int drainPackets(EncoderOutput &output);
bool finishOutput(EncoderOutput &output, QByteArray *bytes);
void closeEncoderOutput(EncoderOutput &output);

} // namespace MediaConversionInternal
