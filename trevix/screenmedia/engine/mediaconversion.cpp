/*
 * Converts media files through FFmpeg: re-encodes video, copies a video stream into another
 * container, checks a duration and decodes audio to 16-bit stereo. The operations share no state;
 * each opens its input with openDecoderInput and returns false on failure. Re-encoding runs one
 * picture behind the decoder, because a picture's length is known only once the next one's start
 * arrives. Guard objects declared along the way release what FFmpeg allocated on every early
 * return.
 */
#include "mediaconversion_p.h"

#include <cmath>
#include <limits>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

using namespace MediaConversionInternal;

namespace {

constexpr AVRational kMicroseconds{1, 1000000};

// Returns true on overflow; sum then holds the wrapped value and must not be used.
bool addOverflows(int64_t a, int64_t b, int64_t &sum)
{
    return __builtin_add_overflow(a, b, &sum);
}

// A nonzero given side is taken unchanged. Otherwise the scaled side is rounded, lowered to an
// even number and kept at 2 or more: 405 at scale 0.5 is 202.5, rounds to 203 and becomes 202.
int scaledSide(int given, int source, double scale)
{
    if (given != 0)
        return given;
    const int64_t scaled = static_cast<int64_t>(std::llround(source * scale)) & ~int64_t(1);
    return static_cast<int>(std::max<int64_t>(scaled, 2));
}

// Owns one frame reference. The clone shares the reference-counted pixels, so a held picture
// outlives the decoder's reuse of its own frame. The old reference goes first, so source must not
// be the frame already held here.
struct FrameRef
{
    AVFrame *frame = nullptr;
    ~FrameRef() { av_frame_free(&frame); }
    bool hold(const AVFrame *source)
    {
        av_frame_free(&frame);
        frame = av_frame_clone(source);
        return frame != nullptr;
    }
};

} // namespace

bool MediaConversion::transcodeVideo(const QString &input, const QString &output, const VideoOptions &options,
                                     const CancelCallback &cancel, const ProgressCallback &progress)
{
    if (output.isEmpty() || !isDistinctFile(input, output) || isCancelled(cancel))
        return false;
    DecoderInput in;
    if (!openDecoderInput(in, input, AVMEDIA_TYPE_VIDEO, cancel))
        return false;
    AVStream *stream = in.format->streams[in.streamIndex];
    const AVRational inputBase = stream->time_base;
    if (inputBase.num <= 0 || inputBase.den <= 0)
        return false;
    AVRational guessed = av_guess_frame_rate(in.format, stream, nullptr);
    if (guessed.num <= 0 || guessed.den <= 0)
        guessed = AVRational{30, 1};
    if (options.frameRate < 0)
        return false;
    // A frame rate of 0 keeps the source's timestamps and time base; a positive one places the
    // pictures on a fixed grid of slots, one per output frame.
    const bool keepTiming = options.frameRate == 0;
    const AVRational outputRate = keepTiming ? guessed : AVRational{options.frameRate, 1};
    const AVRational outputBase = keepTiming ? inputBase : AVRational{1, options.frameRate};
    // Checked before scaledSide, whose rounding to an integer has no meaningful result for NaN or
    // infinity.
    if (!std::isfinite(options.scale) || options.scale <= 0.0 || options.scale > 16.0)
        return false;

    VideoOptions used = options;
    used.width = scaledSide(options.width, in.decoder->width, options.scale);
    used.height = scaledSide(options.height, in.decoder->height, options.scale);
    EncoderOutput out;
    if (!openEncoderOutput(out, output, used, false, outputBase, outputRate))
        return false;
    const AVRational encoderBase = out.encoder->time_base;
    const AVRational slotBase = av_inv_q(outputRate);
    // Stands in when a picture carries no duration, and is at least one tick. At 30 frames per
    // second in a 1/90000 base it is 3000 ticks.
    const int64_t defaultDuration = std::max<int64_t>(1, av_rescale_q(1, slotBase, inputBase));
    const int64_t expectedFrames = stream->nb_frames;

    bool haveFirst = false;
    int64_t firstTs = 0;
    FrameRef previous;
    int64_t previousStart = 0;
    int64_t previousDuration = 0;
    int64_t decoded = 0;
    // Fixed-rate mode: the frame held for the current output slot.
    FrameRef held;
    int64_t heldSlot = -1;
    int64_t nextSlot = 0;

    // Sends the previous picture on, now that its span from previousStart to until is known. Time
    // must advance strictly: an empty or negative span returns false, which ends the whole
    // conversion.
    auto emitPrevious = [&](int64_t until) -> bool {
        if (previousStart >= until)
            return false;
        if (keepTiming) {
            if (isCancelled(cancel))
                return false;
            FrameTiming timing{av_rescale_q(previousStart, inputBase, encoderBase), until - previousStart, inputBase};
            return encodeDecodedFrame(out, previous.frame, options.rotation, timing);
        }
        // The picture takes every slot that starts before until. From 10 to 25 frames per second,
        // a picture spanning 0 to 100 ms fills the slots at 0, 40 and 80 ms. From 50 to 25, one
        // spanning 20 to 40 ms fills none, because slot 1 starts exactly at 40 ms, and is dropped.
        while (av_compare_ts(nextSlot, slotBase, until, inputBase) < 0) {
            if (isCancelled(cancel))
                return false;
            // A slot is encoded only when the next one is claimed. One slot is thus still held
            // after the last picture, and its length can be set from the real end.
            if (held.frame) {
                FrameTiming timing{av_rescale_q(heldSlot, slotBase, encoderBase), 1, slotBase};
                if (!encodeDecodedFrame(out, held.frame, options.rotation, timing))
                    return false;
            }
            if (!held.hold(previous.frame))
                return false;
            heldSlot = nextSlot++;
        }
        return true;
    };

    const bool decodedAll = decodeAllFrames(in, cancel, [&](AVFrame *frame) {
        const int64_t ts = frame->best_effort_timestamp;
        if (!haveFirst) {
            // The first timestamp becomes time zero for the output; without one, the stream's
            // start time or 0 serves as the origin.
            firstTs = ts != AV_NOPTS_VALUE ? ts : (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
            haveFirst = true;
        }
        int64_t start = 0;
        if (ts != AV_NOPTS_VALUE) {
            if (ts < firstTs || __builtin_sub_overflow(ts, firstTs, &start))
                return false;
        } else if (previous.frame) {
            // A picture without a timestamp starts where the previous one ends. If it is the very
            // first, start stays 0.
            if (addOverflows(previousStart, previousDuration > 0 ? previousDuration : defaultDuration, start))
                return false;
        }
        // Must run before previous, previousStart and previousDuration are overwritten below,
        // since it encodes from them.
        if (previous.frame && !emitPrevious(start))
            return false;
        if (!previous.hold(frame))
            return false;
        previousStart = start;
        previousDuration = frame->pkt_duration;
        ++decoded;
        // Capped at 99 because nb_frames may be too low and the output is not finished yet; 100 is
        // reported only after finishOutput succeeds.
        if (progress && expectedFrames > 0)
            progress(static_cast<int>(std::min<int64_t>(decoded * 100 / expectedFrames, 99)));
        return true;
    });
    if (!decodedAll || decoded == 0 || isCancelled(cancel))
        return false;

    // No later picture bounds the last one, so its length comes from its own duration, else from
    // what remains of the stream, else from defaultDuration.
    int64_t lastDuration = previousDuration;
    if (lastDuration <= 0) {
        lastDuration = 0;
        if (stream->duration > 0) {
            const int64_t streamStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : firstTs;
            int64_t streamEnd = 0;
            if (!addOverflows(streamStart, stream->duration, streamEnd)) {
                // streamEnd is absolute while previousStart counts from firstTs, so both are
                // subtracted. With a start of 0, a duration of 90000 and previousStart 87000, 3000
                // ticks remain.
                const int64_t remaining = streamEnd - firstTs - previousStart;
                if (remaining > 0)
                    lastDuration = remaining;
            }
        }
        if (lastDuration <= 0)
            lastDuration = defaultDuration;
    }
    int64_t endTime = 0;
    if (addOverflows(previousStart, lastDuration, endTime) || !emitPrevious(endTime))
        return false;

    // Flushes the held slot with its true remaining length. At 25 frames per second and an end at
    // 100 ms, slot 2 starts at 80000 us and lasts 20000 us, not a full 40000.
    if (!keepTiming) {
        const int64_t endUs = av_rescale_q(endTime, inputBase, kMicroseconds);
        const int64_t heldUs = heldSlot >= 0 ? av_rescale_q(heldSlot, slotBase, kMicroseconds) : 0;
        if (!held.frame || endUs - heldUs <= 0 || isCancelled(cancel))
            return false;
        FrameTiming timing{av_rescale_q(heldSlot, slotBase, encoderBase), endUs - heldUs, kMicroseconds};
        if (!encodeDecodedFrame(out, held.frame, options.rotation, timing))
            return false;
    }
    if (!finishOutput(out, nullptr))
        return false;
    if (progress)
        progress(100);
    return true;
}

// Copies the compressed packets of the chosen video stream and drops those of other streams, so
// picture quality is untouched.
bool MediaConversion::remuxVideo(const QString &input, const QString &output, const CancelCallback &cancel)
{
    if (output.isEmpty() || !isDistinctFile(input, output))
        return false;
    DecoderInput in;
    if (!openDecoderInput(in, input, AVMEDIA_TYPE_VIDEO, cancel))
        return false;
    AVStream *source = in.format->streams[in.streamIndex];
    AVFormatContext *format = nullptr;
    const QByteArray utf8 = output.toUtf8();
    // With no format named, FFmpeg picks the container from the output file name.
    if (avformat_alloc_output_context2(&format, nullptr, nullptr, utf8.constData()) < 0 || !format)
        return false;
    // Closes the file only if it was opened here, then frees the context, whichever return is
    // taken.
    struct Output
    {
        AVFormatContext *format;
        bool opened = false;
        ~Output()
        {
            if (opened)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    } out{format};
    AVStream *target = avformat_new_stream(format, nullptr);
    if (!target || avcodec_parameters_copy(target->codecpar, source->codecpar) < 0)
        return false;
    // The tag belongs to the source container and may be invalid in the target; 0 lets the muxer
    // choose its own.
    target->codecpar->codec_tag = 0;
    target->time_base = source->time_base;
    if (!(format->oformat->flags & AVFMT_NOFILE)) {
        if (avio_open(&format->pb, utf8.constData(), AVIO_FLAG_WRITE) < 0)
            return false;
        out.opened = true;
    }
    if (avformat_write_header(format, nullptr) < 0)
        return false;
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        return false;
    struct PacketFree
    {
        AVPacket *&packet;
        ~PacketFree() { av_packet_free(&packet); }
    } packetFree{packet};
    for (;;) {
        if (isCancelled(cancel))
            return false;
        const int read = av_read_frame(in.format, packet);
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return false;
        if (packet->stream_index != in.streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        // The time base set on target is only a hint that avformat_write_header may replace, so
        // timestamps are converted to whatever it settled on.
        av_packet_rescale_ts(packet, source->time_base, target->time_base);
        packet->stream_index = target->index;
        packet->pos = -1;
        // Takes over the packet's reference and leaves it blank, so no unref is needed before the
        // next read.
        if (av_interleaved_write_frame(format, packet) < 0)
            return false;
    }
    if (av_write_trailer(format) < 0)
        return false;
    if (out.opened) {
        // Cleared first so that the destructor does not close again. The result of closing counts,
        // because buffered bytes may be written only then.
        out.opened = false;
        return avio_closep(&format->pb) >= 0;
    }
    return true;
}

bool MediaConversion::durationWithin(const QString &path, int seconds)
{
    DecoderInput in;
    if (!openDecoderInput(in, path, AVMEDIA_TYPE_VIDEO, {}))
        return false;
    if (in.format->duration == AV_NOPTS_VALUE || in.format->duration < 0)
        return false;
    // The container's duration is in microseconds and the division drops the fraction, so 10.9
    // seconds still passes a limit of 10. An unknown duration has already returned false.
    return in.format->duration / 1000000 <= seconds;
}

// Yields interleaved left and right samples at the source's own rate. samples and sampleRate are
// written only on success.
bool MediaConversion::decodePcm(const QString &path, std::vector<int16_t> &samples, int *sampleRate,
                                const CancelCallback &cancel)
{
    if (!sampleRate || isCancelled(cancel))
        return false;
    DecoderInput in;
    if (!openDecoderInput(in, path, AVMEDIA_TYPE_AUDIO, cancel))
        return false;
    const int rate = in.decoder->sample_rate;
    if (rate <= 0)
        return false;
    // The resampler needs a concrete layout, so an unspecified one is replaced by the default for
    // its channel count, taking at least one channel.
    AVChannelLayout sourceLayout{};
    if (in.decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || in.decoder->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&sourceLayout, std::max(in.decoder->ch_layout.nb_channels, 1));
    else if (av_channel_layout_copy(&sourceLayout, &in.decoder->ch_layout) < 0)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext *resampler = nullptr;
    const int made = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, rate, &sourceLayout,
                                         in.decoder->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&sourceLayout);
    struct ResamplerFree
    {
        SwrContext *&context;
        ~ResamplerFree() { swr_free(&context); }
    } resamplerFree{resampler};
    if (made < 0 || !resampler || swr_init(resampler) < 0)
        return false;

    std::vector<int16_t> collected;
    std::vector<int16_t> buffer;
    auto convert = [&](const uint8_t **data, int count) -> int {
        const int wanted = swr_get_out_samples(resampler, count);
        if (wanted > 0x3FFFFFFF)
            return -1;
        // At least one sample of room keeps the target pointer valid even when no output is
        // expected.
        const int room = std::max(wanted, 1);
        buffer.resize(static_cast<size_t>(room) * 2);
        uint8_t *target = reinterpret_cast<uint8_t *>(buffer.data());
        const int produced = swr_convert(resampler, &target, room, data, count);
        if (produced < 0)
            return -1;
        // swr_convert counts per channel: 1024 produced samples are 2048 values in the interleaved
        // buffer.
        collected.insert(collected.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(produced) * 2);
        return produced;
    };
    const bool decoded = decodeAllFrames(in, cancel, [&](AVFrame *frame) {
        return convert(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples) >= 0;
    });
    if (!decoded)
        return false;
    // Null input drains what the resampler still holds; skipping this could cut off the end of the
    // sound.
    for (;;) {
        if (isCancelled(cancel))
            return false;
        const int produced = convert(nullptr, 0);
        if (produced < 0)
            return false;
        if (produced == 0)
            break;
    }
    if (collected.empty())
        return false;
    samples = std::move(collected);
    *sampleRate = rate;
    return true;
}
