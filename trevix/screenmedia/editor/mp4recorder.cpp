/*
 * Encodes pictures as Motion JPEG and writes them to a file through FFmpeg. initialize builds the
 * output context, encoder, colour converter and header; the addFrame variants each work out a time
 * stamp and pass it to encode, which converts the picture, sends it and lets writePackets move the
 * finished packets to the file. finalize flushes the encoder, writes the trailer and frees
 * everything. Stamps count thousandths of a frame and strictly increase through m_lastPts. An
 * error in any frame stays in m_error and makes finalize report failure.
 */
#include "screenmedia/editor/mp4recorder.h"

#include <QDebug>
#include <QImage>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace {

QString errorText(int code)
{
    char buffer[64] = {0};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

} // namespace

// A recording still open is completed here, but its result is lost; call finalize first to learn
// it.
MP4Recorder::~MP4Recorder()
{
    finalize();
}

// Can be called again on the same object: a recording still open is finalized first. On failure
// everything built so far is released and the object can be initialized anew.
bool MP4Recorder::initialize(const QString &path, int width, int height, int frameRate)
{
    finalize();
    m_error = false;
    m_lastResult = false;
    if (width < 1 || height < 1 || frameRate < 1) {
        qWarning() << "Invalid parameters";
        return false;
    }
    // m_initialized is still false at this point, so finalize only frees the partly built state
    // and writes no trailer. A null message fails without a log line.
    const auto fail = [this](const char *message) {
        if (message)
            qWarning() << message;
        finalize();
        m_lastResult = false;
        return false;
    };
    const QByteArray file = path.toUtf8();
    // With no format given, FFmpeg picks the container from the file name's extension.
    if (avformat_alloc_output_context2(&m_format, nullptr, nullptr, file.constData()) < 0 || !m_format)
        return fail("Failed to create output context");
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec)
        return fail("AV_CODEC_ID_MJPEG encoder not found");
    m_stream = avformat_new_stream(m_format, nullptr);
    if (!m_stream)
        return fail("Failed to create stream");
    m_encoder = avcodec_alloc_context3(codec);
    if (!m_encoder)
        return fail(nullptr);
    m_frameRate = frameRate;
    m_encoder->width = width;
    m_encoder->height = height;
    // A thousandth of a frame: frame numbers and milliseconds are both whole stamps.
    m_encoder->time_base = AVRational{1, frameRate * 1000};
    m_encoder->framerate = AVRational{frameRate, 1};
    m_encoder->bit_rate = 20000000;
    m_encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // Slices of one picture are encoded in parallel: a full-screen picture then fits in one
    // frame's time.
    m_encoder->thread_count = 4;
    m_encoder->thread_type = FF_THREAD_SLICE;
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *options = nullptr;
    if (av_dict_set(&options, "qscale", "1", 0) < 0 || av_dict_set(&options, "pred", "1", 0) < 0) {
        av_dict_free(&options);
        return fail(nullptr);
    }
    int ret = avcodec_open2(m_encoder, codec, &options);
    av_dict_free(&options);
    if (ret < 0) {
        qWarning() << "Failed to open codec:" << errorText(ret);
        // A codec that refuses the options is tried once more without them before giving up.
        if (avcodec_open2(m_encoder, codec, nullptr) < 0)
            return fail("Failed to open codec");
    }
    if (avcodec_parameters_from_context(m_stream->codecpar, m_encoder) < 0)
        return fail(nullptr);
    // This is only a request: avformat_write_header may choose another time base for the stream,
    // so writePackets rescales each packet.
    m_stream->time_base = m_encoder->time_base;
    // Source and target have the same size, so only the colour format changes. BGRA is how
    // Format_RGB32 lies in memory on a little-endian machine, and encode accepts no other format.
    m_converter = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
    if (!m_converter)
        return fail(nullptr);
    if (!(m_format->oformat->flags & AVFMT_NOFILE) && avio_open(&m_format->pb, file.constData(), AVIO_FLAG_WRITE) < 0)
        return fail("Failed to open output file");
    if (avformat_write_header(m_format, nullptr) < 0)
        return fail("Failed to write header");
    // Set only once the header is written; finalize relies on it to decide whether to flush and
    // write a trailer.
    m_initialized = true;
    return true;
}

bool MP4Recorder::addFrame(const QImage &image)
{
    return encode(image, m_lastPts < 0 ? 0 : m_lastPts + 1000);
}

// At 25 frames a second, 40 ms becomes 40 * 25 = 1000 units, exactly one frame. A second picture
// stamped 40 ms is moved to 1025, which is 41 ms.
bool MP4Recorder::addFrame(const QImage &image, qint64 timestampMs)
{
    // One millisecond is frameRate units; a stamp at or before the previous goes one past it.
    return encode(image, std::max(timestampMs * m_frameRate, m_lastPts < 0 ? 0 : m_lastPts + m_frameRate));
}

// An index that is repeated or goes backwards takes the next free frame: index 2 given twice
// yields 2000 and then 3000.
bool MP4Recorder::addFrameAt(const QImage &image, qint64 frameIndex)
{
    return encode(image, std::max(frameIndex * 1000, m_lastPts < 0 ? 0 : m_lastPts + 1000));
}

// Sends one picture at the given stamp, which must be greater than the previous one. A refused
// picture returns false and marks the recording as failed, yet later pictures are still accepted.
bool MP4Recorder::encode(const QImage &image, qint64 pts)
{
    if (!m_initialized || !m_format || !m_encoder || !m_converter) {
        qWarning() << "Recorder not initialized";
        m_error = true;
        return false;
    }
    if (image.isNull() || image.format() != QImage::Format_RGB32 || image.width() != m_encoder->width
        || image.height() != m_encoder->height) {
        qWarning() << "Invalid image format";
        m_error = true;
        return false;
    }
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    bool ok = false;
    if (frame && packet) {
        frame->width = m_encoder->width;
        frame->height = m_encoder->height;
        frame->format = m_encoder->pix_fmt;
        // The frame gets a new buffer on each call, because the encoder may keep a reference to it
        // after this function has freed its own.
        if (av_frame_get_buffer(frame, 0) >= 0) {
            const uint8_t *source[1] = {image.constBits()};
            const int stride[1] = {int(image.bytesPerLine())};
            if (sws_scale(m_converter, source, stride, 0, image.height(), frame->data, frame->linesize)
                == image.height()) {
                frame->pts = pts;
                if (avcodec_send_frame(m_encoder, frame) < 0) {
                    qWarning() << "Failed to send frame to encoder";
                } else {
                    // Stamp and count advance only once the encoder has taken the frame, so a
                    // picture that fails earlier leaves its time slot free.
                    m_lastPts = frame->pts;
                    ++m_frames;
                    ok = writePackets(packet);
                }
            }
        }
    }
    // Also covers the paths above that log nothing, such as a failed allocation or conversion.
    if (!ok)
        m_error = true;
    av_frame_free(&frame);
    av_packet_free(&packet);
    return ok;
}

// Takes packets until the encoder wants more input (EAGAIN) or has been fully flushed (EOF); both
// count as success. encode uses it after each frame and finalize after the flush.
bool MP4Recorder::writePackets(AVPacket *packet)
{
    for (;;) {
        const int ret = avcodec_receive_packet(m_encoder, packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        if (ret < 0) {
            qWarning() << "Failed to receive encoder packet:" << ret;
            return false;
        }
        // The 1000 is in encoder units, so it has to be filled in before the rescale.
        if (packet->duration < 1)
            packet->duration = 1000; // one frame
        av_packet_rescale_ts(packet, m_encoder->time_base, m_stream->time_base);
        packet->stream_index = m_stream->index;
        const int written = av_interleaved_write_frame(m_format, packet);
        av_packet_unref(packet);
        if (written < 0) {
            qWarning() << "Failed to write encoder packet:" << written;
            return false;
        }
    }
}

// Returns true only if at least one frame was encoded, no error occurred, and flush, trailer and
// close all succeeded. With nothing open it returns the stored result, so repeated calls are
// harmless.
bool MP4Recorder::finalize()
{
    if (!m_format && !m_encoder && !m_converter)
        return m_lastResult;
    bool result = false;
    if (m_initialized) {
        result = m_frames > 0 && !m_error;
        AVPacket *packet = av_packet_alloc();
        if (!packet) {
            qWarning() << "Failed to allocate flush packet";
            result = false;
        } else {
            // A null frame tells the encoder that no more input follows, so it releases the
            // packets it still holds.
            const int ret = avcodec_send_frame(m_encoder, nullptr);
            if (ret < 0 && ret != AVERROR_EOF) {
                qWarning() << "Failed to flush encoder:" << ret;
                result = false;
            } else if (!writePackets(packet)) {
                qWarning() << "Failed to flush encoder packets";
                result = false;
            }
            av_packet_free(&packet);
        }
        // Written even after a failed flush or frame error, so that the container is still
        // completed around the packets it has.
        if (av_write_trailer(m_format) < 0) {
            qWarning() << "Failed to write trailer";
            result = false;
        }
    }
    m_initialized = false;
    sws_freeContext(m_converter);
    m_converter = nullptr;
    avcodec_free_context(&m_encoder);
    if (m_format) {
        // The file is closed before the context is freed, since the handle and the flags are read
        // through it.
        if (!(m_format->oformat->flags & AVFMT_NOFILE) && m_format->pb && avio_closep(&m_format->pb) < 0) {
            qWarning() << "Failed to close output file";
            result = false;
        }
        avformat_free_context(m_format);
        m_format = nullptr;
    }
    // The stream belongs to the format context and went with it, so only the pointer is reset.
    m_stream = nullptr;
    m_frames = 0;
    // Minus one means no frame yet, so the next recording starts at stamp 0.
    m_lastPts = -1;
    m_lastResult = result;
    return result;
}
