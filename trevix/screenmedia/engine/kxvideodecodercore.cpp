/*
 * Opens a video file through FFmpeg, decodes its first real video stream and hands out packed
 * RGB24 or RGBA frames stored in buffers from a shared pool. A call to open must succeed before
 * seekMs or decodeNext can work; decodeNext then pulls one picture at a time, turns it upright if
 * the stream asks for that, and scales it either at its own size or into a filled canvas. The
 * decoding state is guarded by m_lock, which is held during long FFmpeg calls. Those calls are cut
 * short through atomics that interruptCb polls: an abort flag raised by close, and a deadline
 * armed around opening, seeking and decoding.
 */
#include "kxvideodecodercore.h"

#include "kxinterruptiblefile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// A code unknown to FFmpeg still yields a generic message, because av_strerror fills the buffer in
// that case too.
std::string errorText(int code)
{
    char buffer[64] = {0};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

// The clockwise turn a stream's display matrix asks for, in quarter turns as degrees; any
// other angle (and a mirrored matrix's mirror) is shown as coded.
int displayRotation(const AVStream *stream)
{
    // A display matrix is nine 32-bit integers, so side data shorter than 36 bytes is treated as
    // absent instead of being read past its end.
    const uint8_t *matrix = nullptr;
#if LIBAVFORMAT_VERSION_INT >= AV_VERSION_INT(60, 15, 100)
    const AVPacketSideData *data = av_packet_side_data_get(stream->codecpar->coded_side_data,
                                                           stream->codecpar->nb_coded_side_data,
                                                           AV_PKT_DATA_DISPLAYMATRIX);
    if (data && data->size >= 9 * 4)
        matrix = data->data;
#else
    size_t size = 0;
    matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (size < 9 * 4)
        matrix = nullptr;
#endif
    if (!matrix)
        return 0;
    // The matrix turns counter-clockwise by the angle; showing it upright turns clockwise.
    const double angle = av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    // The angle is NaN when the matrix cannot be read as a rotation, for example when a column is
    // all zeros.
    if (std::isnan(angle))
        return 0;
    // Only angles within one degree of a quarter turn count. An angle of 45 gives quarter -1,
    // which is 45 degrees off, so the result is 0.
    const long quarter = std::lround(-angle / 90.0);
    if (std::fabs(-angle - quarter * 90.0) > 1.0)
        return 0;
    // The double modulo keeps the result in 0 to 270 for negative quarters: a matrix angle of 90
    // gives quarter -1, then 3, then 270, while an angle of -90 gives 90.
    return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

// The 64-bit parameters, with the sides tested before the product, keep the multiplication from
// overflowing on absurd header values.
bool sizeWithinGuards(int64_t width, int64_t height)
{
    return width <= KxVideoDecoderCore::kMaxSide && height <= KxVideoDecoderCore::kMaxSide
        && width * height <= KxVideoDecoderCore::kMaxPixels;
}

// Clears the lowest bit, so 7 becomes 6. canvasWindow uses it to start crops on a whole chroma
// sample in formats that share chroma between two pixels.
int64_t evenDown(int64_t value)
{
    return value & ~int64_t(1);
}

// Rounds towards positive infinity and expects a positive denominator: 7 / 2 gives 4, and -7 / 2
// gives -3.
int64_t ceilDiv(int64_t numerator, int64_t denominator)
{
    return numerator >= 0 ? (numerator + denominator - 1) / denominator : -((-numerator) / denominator);
}

} // namespace

// Covers each input that ensureSws builds a scaler from. A new scaler parameter has to be compared
// here as well, or a stale scaler would be reused after it changes.
bool KxVideoDecoderCore::ScalerSetting::operator==(const ScalerSetting &other) const
{
    return sourceFormat == other.sourceFormat && sourceWidth == other.sourceWidth
        && sourceHeight == other.sourceHeight && targetWidth == other.targetWidth
        && targetHeight == other.targetHeight && colorMatrix == other.colorMatrix && colorRange == other.colorRange
        && outputFormat == other.outputFormat;
}

KxVideoDecoderCore::KxVideoDecoderCore()
    : m_pool(std::make_shared<KxFrameBufferPool>())
    , m_clock(KxEngineClock::steady())
{
}

KxVideoDecoderCore::~KxVideoDecoderCore()
{
    std::lock_guard<std::mutex> guard(m_lock);
    releaseAll();
}

// A null clock selects the steady one, since nowMs dereferences m_clock without a check.
void KxVideoDecoderCore::setClock(std::shared_ptr<KxEngineClock> clock)
{
    m_clock = clock ? std::move(clock) : KxEngineClock::steady();
}

int64_t KxVideoDecoderCore::nowMs()
{
    return m_clock->nowMs();
}

// Sets an absolute time on m_clock, not a duration. Zero is reserved for "no deadline".
void KxVideoDecoderCore::armOpDeadlineMs(int64_t ms)
{
    m_deadlineMs.store(nowMs() + ms);
}

// Also forgets that the watchdog fired, so callers must read watchdogFired and build their error
// text before calling this.
void KxVideoDecoderCore::clearOpDeadline()
{
    m_deadlineMs.store(0);
    m_watchdogFired.store(false);
}

// FFmpeg calls this during blocking work, on a path where m_lock is already held. It therefore
// uses atomics and the clock only; taking the non-recursive mutex here would deadlock. Returning 1
// makes the running operation give up.
int KxVideoDecoderCore::interruptCb(void *opaque)
{
    auto *core = static_cast<KxVideoDecoderCore *>(opaque);
    // Abort is tested before the deadline, so an operation stopped by close is not recorded as a
    // timeout.
    if (core->m_abort.load())
        return 1;
    const int64_t deadline = core->m_deadlineMs.load();
    if (deadline != 0 && core->nowMs() >= deadline) {
        // The flag outlives this callback so that the interrupted caller can tell a timeout from
        // other failures.
        core->m_watchdogFired.store(true);
        return 1;
    }
    return 0;
}

// Returns false every time, so that a failing method can record the text and return in one
// statement. Callers hold m_lock, which also guards m_lastError in lastError.
bool KxVideoDecoderCore::setErr(const std::string &text, std::string *err)
{
    m_lastError = text;
    if (err)
        *err = text;
    return false;
}

// Zero and negative depths become 1, so decodeNext never asks the pool for an empty set of
// buffers.
void KxVideoDecoderCore::setPoolDepth(int depth)
{
    m_poolDepth.store(depth < 2 ? 1 : depth);
}

// Format value 1 means RGBA; any other value is handled as RGB24, the same split that ensureSws
// and convertToCanvas make.
int KxVideoDecoderCore::outputStride(int width) const
{
    return kxVideoStride(width, static_cast<KxVideoOutputFormat>(m_outputFormat == 1 ? 1 : 0));
}

// The size of the next frame as far as it is known beforehand: the canvas when a viewfinder is
// set, otherwise the upright video size. Zero means there is no usable size yet.
size_t KxVideoDecoderCore::currentOutputBytes() const
{
    const int width = m_viewfinderSet ? m_canvasWidth : m_videoWidth;
    const int height = m_viewfinderSet ? m_canvasHeight : m_videoHeight;
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<size_t>(static_cast<int64_t>(outputStride(width)) * height);
}

int64_t KxVideoDecoderCore::frameDurationMs() const
{
    return std::max<int64_t>(m_currentDurationMs, 0);
}

std::vector<std::string> KxVideoDecoderCore::lastOpenOptionNames()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastOpenOptions;
}

// Returns the object to its unopened state, and copes with a half-finished open because the FFmpeg
// free functions used here accept null. The caller holds m_lock. It leaves m_open alone, so close
// resets that itself.
void KxVideoDecoderCore::releaseAll()
{
    if (m_scaler) {
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
    }
    sws_freeContext(m_uprightScaler);
    m_uprightScaler = nullptr;
    av_frame_free(&m_upright);
    av_frame_free(&m_oriented);
    m_rotation = 0;
    av_frame_free(&m_picture);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_decoder);
    if (m_format)
        avformat_close_input(&m_format);
    // The I/O context was supplied from outside, so avformat_close_input does not close it. It
    // goes after the format context, which refers to it until then.
    KxInterruptibleFile::close(&m_io);
    m_videoStream = -1;
    m_timeBaseNum = 0;
    m_timeBaseDen = 1;
    m_fps = 0.0;
    m_durationMs = 0;
    m_frameCount = 0;
    m_videoWidth = 0;
    m_videoHeight = 0;
    m_viewfinderSet = false;
    m_rectSet = false;
    m_seekPending = false;
    m_endOfStream = false;
    m_drainSent = false;
    m_scalerValid = false;
    m_seekTargetMs = 0;
    m_currentDurationMs = 0;
}

void KxVideoDecoderCore::resetIoError()
{
    // An interrupted read leaves the error (and the end mark) in the I/O context, which would
    // make every later read fail at once.
    if (m_format && m_format->pb && m_format->pb->error) {
        m_format->pb->error = 0;
        m_format->pb->eof_reached = 0;
    }
}

bool KxVideoDecoderCore::isOpen()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_open;
}

bool KxVideoDecoderCore::open(const std::string &path, KxVideoOutputFormat format, const std::string &key,
                              std::string *err)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_open)
        return setErr("decoder already open", err);
    // Flags left by an earlier session must be cleared before the first I/O, or interruptCb would
    // stop this open at once.
    m_abort.store(false);
    m_watchdogFired.store(false);
    m_seekUnavailable = false;
    m_outputFormat = static_cast<int>(format);
    m_pool->clear();
    armOpDeadlineMs(kOpenDeadlineMs);

    // Common exit for failures once the format context exists. The text is built before the call,
    // so it can still mention the watchdog flag that clearOpDeadline resets.
    auto fail = [&](const std::string &text) {
        releaseAll();
        clearOpDeadline();
        return setErr(text, err);
    };

    // Allocated by hand rather than by avformat_open_input, so that the interrupt callback is in
    // place before the first byte is read.
    m_format = avformat_alloc_context();
    if (!m_format) {
        clearOpDeadline();
        return setErr("avformat_alloc_context failed", err);
    }
    m_format->interrupt_callback.callback = &KxVideoDecoderCore::interruptCb;
    m_format->interrupt_callback.opaque = this;

    AVDictionary *options = nullptr;
    m_lastOpenOptions.clear();
    if (!key.empty()) {
        av_dict_set(&options, "decryption_key", key.c_str(), 0);
        // Only option names are recorded, never values, so lastOpenOptionNames cannot expose the
        // key.
        m_lastOpenOptions.push_back("decryption_key");
    }
    // Keeps a container that refers to other resources from making FFmpeg open protocols beyond
    // these two.
    av_dict_set(&options, "protocol_whitelist", "file,crypto", 0);
    m_lastOpenOptions.push_back("protocol_whitelist");

    // Opening the file uses the same interrupt callback as the demuxer, so the open deadline
    // covers this step too.
    int result = KxInterruptibleFile::open(path, m_format->interrupt_callback, &m_io);
    if (result >= 0) {
        m_format->pb = m_io;
        result = avformat_open_input(&m_format, path.c_str(), nullptr, &options);
    }
    // On success avformat_open_input leaves the options it did not consume in this dictionary; on
    // failure it may still be filled. It is freed here in both cases, before the result is
    // examined.
    av_dict_free(&options);
    if (result < 0) {
        // When avformat_open_input fails it frees the format context and nulls m_format, which is
        // why releaseAll tests that pointer; m_io is still ours to close.
        std::string text = "avformat_open_input: " + errorText(result);
        if (watchdogFired())
            text += " (watchdog: possible malformed/huge file)";
        return fail(text);
    }

    // Declared sizes are checked before avformat_find_stream_info, because probing may decode
    // pictures and allocate for them. Streams with no width yet are skipped here; the chosen
    // stream is checked again once the decoder is open.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVCodecParameters *parameters = m_format->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_VIDEO || parameters->width <= 0)
            continue;
        if (!sizeWithinGuards(parameters->width, parameters->height))
            return fail("video frame dimensions too large (" + std::to_string(parameters->width) + "x"
                        + std::to_string(parameters->height) + ")");
    }

    result = avformat_find_stream_info(m_format, nullptr);
    if (result < 0)
        return fail("avformat_find_stream_info: " + errorText(result));

    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream *stream = m_format->streams[i];
        // Cover art is exposed as a video stream with the attached-picture disposition, so it is
        // passed over to reach the actual video.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            m_videoStream = static_cast<int>(i);
            break;
        }
    }
    if (m_videoStream < 0)
        return fail("no video stream found");
    AVStream *stream = m_format->streams[m_videoStream];

    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return fail("unsupported video codec");
    m_decoder = avcodec_alloc_context3(codec);
    if (!m_decoder)
        return fail("avcodec_alloc_context3 failed");
    result = avcodec_parameters_to_context(m_decoder, stream->codecpar);
    if (result < 0)
        return fail("avcodec_parameters_to_context: " + errorText(result));
    // Lets the decoder interpret packet timestamps in the units of the stream they come from.
    m_decoder->pkt_timebase = stream->time_base;
    m_decoder->thread_count = 1;
    result = avcodec_open2(m_decoder, codec, nullptr);
    if (result < 0)
        return fail("avcodec_open2: " + errorText(result));

    m_picture = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_picture || !m_packet)
        return fail("av_frame_alloc/av_packet_alloc failed");

    // Kept so that seekMs and decodeNext can convert between stream units and milliseconds: with a
    // time base of 1/90000, 90000 units are 1000 ms.
    m_timeBaseNum = stream->time_base.num;
    m_timeBaseDen = stream->time_base.den;
    m_videoWidth = m_decoder->width;
    m_videoHeight = m_decoder->height;
    if (m_videoWidth < 1 || m_videoHeight < 1)
        return fail("invalid video dimensions");
    // A phone's portrait clip is coded landscape with a display matrix: it is shown, placed
    // and baked as it is meant to be seen.
    m_rotation = displayRotation(stream);
    if (m_rotation == 90 || m_rotation == 270)
        std::swap(m_videoWidth, m_videoHeight);
    if (!sizeWithinGuards(m_videoWidth, m_videoHeight))
        return fail("video frame dimensions too large");

    // A rate that cannot be determined is stored as 0, which later code reads as unknown.
    const AVRational rate = av_guess_frame_rate(m_format, stream, nullptr);
    m_fps = (rate.num >= 1 && rate.den >= 1) ? static_cast<double>(rate.num) / rate.den : 0.0;

    // The stream's own duration is in time base units. The container's is in microseconds, hence
    // the division by 1000. If neither is known the duration is 0.
    if (stream->duration >= 1)
        m_durationMs = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    else if (m_format->duration > 0)
        m_durationMs = m_format->duration / 1000;
    else
        m_durationMs = 0;

    // A count stored in the file wins; otherwise it is estimated from rate and duration, so 25 fps
    // over 10020 ms gives 250.5, rounded to 251.
    if (stream->nb_frames >= 1)
        m_frameCount = stream->nb_frames;
    else if (m_fps > 0 && m_durationMs > 0)
        m_frameCount = std::llround(m_fps * static_cast<double>(m_durationMs) / 1000.0);
    else
        m_frameCount = 0;

    m_open = true;
    clearOpDeadline();
    return true;
}

void KxVideoDecoderCore::close()
{
    // Raised before waiting for the lock: a decodeNext, seekMs or open running on another thread
    // holds m_lock, and gives up once it sees the flag. Setting it after the lock would mean
    // waiting for that work to finish or time out.
    m_abort.store(true);
    std::lock_guard<std::mutex> guard(m_lock);
    releaseAll();
    m_open = false;
    m_abort.store(false);
}

// Reports the size of the frames to be delivered, so the canvas replaces the video size while a
// viewfinder is set. Before a successful open the size is 0 by 0 and the rates and counts are 0.
KxVideoInfo KxVideoDecoderCore::info()
{
    std::lock_guard<std::mutex> guard(m_lock);
    KxVideoInfo result;
    result.width = m_viewfinderSet ? m_canvasWidth : m_videoWidth;
    result.height = m_viewfinderSet ? m_canvasHeight : m_videoHeight;
    result.fps = m_fps;
    result.durationMs = m_durationMs;
    result.frameCount = m_frameCount;
    result.rotation = m_rotation;
    return result;
}

bool KxVideoDecoderCore::setViewfinder(int width, int height, uint8_t red, uint8_t green, uint8_t blue,
                                       std::string *err)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open)
        return setErr("decoder not open", err);
    if (width < 1 || width > 65535 || height < 1 || height > 65535)
        return setErr("invalid canvas size", err);
    // The product is taken in 64 bits, as 65535 by 65535 in RGBA would overflow an int.
    // convertToCanvas relies on the same limit.
    if (static_cast<int64_t>(outputStride(width)) * height > kMaxOutputBytes)
        return setErr("canvas too large", err);
    m_canvasWidth = width;
    m_canvasHeight = height;
    m_fillRed = red;
    m_fillGreen = green;
    m_fillBlue = blue;
    // An earlier video rectangle stays in force when only the canvas changes; clearViewfinder is
    // what drops it.
    m_viewfinderSet = true;
    return true;
}

void KxVideoDecoderCore::clearViewfinder()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_viewfinderSet = false;
    m_rectSet = false;
}

// Only the size is validated. The position may be negative or beyond the canvas, since
// canvasWindow clips the rectangle when a frame is drawn.
bool KxVideoDecoderCore::setVideoRect(int x, int y, int width, int height, std::string *err)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open)
        return setErr("decoder not open", err);
    if (!m_viewfinderSet)
        return setErr("viewfinder not set", err);
    if (width <= 0 || height <= 0)
        return setErr("invalid video rect", err);
    m_rectX = x;
    m_rectY = y;
    m_rectWidth = width;
    m_rectHeight = height;
    m_rectSet = true;
    return true;
}

// Moves the demuxer to a point at or before the target and leaves the exact positioning to
// decodeNext, which discards frames until the target is reached. If the seek fails, the decoder is
// not flushed and the pending-seek state stays as it was.
bool KxVideoDecoderCore::seekMs(int64_t ms, std::string *err)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open)
        return setErr("decoder not open", err);
    if (m_seekUnavailable)
        return setErr("seek unavailable for this input (seek watchdog fired earlier)", err);
    armOpDeadlineMs(kSeekDeadlineMs);
    resetIoError();
    const int64_t target = av_rescale_q(ms, AVRational{1, 1000}, AVRational{m_timeBaseNum, m_timeBaseDen});
    const int result = avformat_seek_file(m_format, m_videoStream, INT64_MIN, target, INT64_MAX, AVSEEK_FLAG_BACKWARD);
    if (result < 0) {
        const bool fired = watchdogFired();
        // An input whose seek ran into the deadline refuses further seeks until the next open, so
        // that callers do not wait out the deadline again each time.
        if (fired)
            m_seekUnavailable = true;
        clearOpDeadline();
        return setErr("avformat_seek_file: " + errorText(result) + (fired ? " (watchdog)" : ""), err);
    }
    // Drops pictures buffered from the old position and takes the decoder out of draining, which
    // makes decoding possible again after the end of the stream was reached.
    avcodec_flush_buffers(m_decoder);
    m_seekPending = true;
    m_seekTargetMs = ms;
    m_endOfStream = false;
    m_drainSent = false;
    clearOpDeadline();
    return true;
}

std::string KxVideoDecoderCore::lastError()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastError;
}

// Delivers one frame per call; out is written only when the status is Frame. End of stream is
// remembered and repeated until a successful seek or a reopen.
KxDecodeStatus KxVideoDecoderCore::decodeNext(KxFramePtr &out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_open) {
        setErr("decoder not open", nullptr);
        return KxDecodeStatus::Failed;
    }
    if (m_endOfStream)
        return KxDecodeStatus::EndOfStream;

    // The pool is checked before any packet is read. With NoFreeSlot the decoder has not moved, so
    // the caller can release a frame and call again without losing a picture.
    const size_t bytes = currentOutputBytes();
    if (bytes > 0) {
        if (m_pool->warmup(bytes, m_poolDepth.load()) < 1) {
            setErr("frame buffer pool warmup failed", nullptr);
            return KxDecodeStatus::Failed;
        }
        if (m_pool->freeSlotCount() == 0)
            return KxDecodeStatus::NoFreeSlot;
    }

    armOpDeadlineMs(kDecodeDeadlineMs);
    resetIoError();
    // Clears the deadline on every return path. It is declared after the lock guard and so
    // destroyed first, which means the flags are reset while m_lock is still held.
    struct DeadlineClear
    {
        KxVideoDecoderCore *core;
        ~DeadlineClear() { core->clearOpDeadline(); }
    } deadlineClear{this};

    const AVRational timeBase{m_timeBaseNum, m_timeBaseDen};
    // Asks the decoder for a picture first and feeds it a packet only when it wants more input,
    // since one packet may yield no picture or several.
    for (;;) {
        if (m_abort.load())
            return KxDecodeStatus::Interrupted;
        int result = avcodec_receive_frame(m_decoder, m_picture);
        if (result == AVERROR(EAGAIN)) {
            result = av_read_frame(m_format, m_packet);
            if (result == AVERROR_EOF) {
                // An empty packet tells the decoder that no more input follows. It then releases
                // the pictures it held back for reordering, one per call, before reporting the
                // end; the flag carries this state across calls.
                if (!m_drainSent) {
                    avcodec_send_packet(m_decoder, nullptr);
                    m_drainSent = true;
                }
                continue;
            }
            if (result < 0) {
                av_packet_unref(m_packet);
                if (watchdogFired()) {
                    setErr("av_read_frame: watchdog timeout (malformed input?)", nullptr);
                    return KxDecodeStatus::Failed;
                }
                if (m_abort.load())
                    return KxDecodeStatus::Interrupted;
                setErr("av_read_frame: " + errorText(result), nullptr);
                return KxDecodeStatus::Failed;
            }
            if (m_packet->stream_index != m_videoStream) {
                av_packet_unref(m_packet);
                continue;
            }
            result = avcodec_send_packet(m_decoder, m_packet);
            av_packet_unref(m_packet);
            if (result < 0 && result != AVERROR(EAGAIN)) {
                setErr("avcodec_send_packet: " + errorText(result), nullptr);
                return KxDecodeStatus::Failed;
            }
            continue;
        }
        if (result == AVERROR_EOF) {
            m_endOfStream = true;
            return KxDecodeStatus::EndOfStream;
        }
        if (result < 0) {
            if (watchdogFired()) {
                setErr("avcodec_receive_frame: watchdog timeout (malformed input?)", nullptr);
                return KxDecodeStatus::Failed;
            }
            if (m_abort.load() || result == AVERROR_EXIT)
                return KxDecodeStatus::Interrupted;
            setErr("avcodec_receive_frame: " + errorText(result), nullptr);
            return KxDecodeStatus::Failed;
        }

        // -1 marks a frame without any timestamp. Such a frame is still delivered in normal
        // playback, but dropped while a seek is pending because it cannot be compared with the
        // target.
        int64_t pts = m_picture->pts;
        if (pts == AV_NOPTS_VALUE)
            pts = m_picture->best_effort_timestamp;
        const int64_t ptsMs = pts == AV_NOPTS_VALUE ? -1 : av_rescale_q(pts, timeBase, AVRational{1, 1000});
        if (m_seekPending) {
            // Frames between the seek point and the target must be decoded, as later ones depend
            // on them, but are not shown. With 40 ms frames, a key frame at 0 and a target of
            // 1000, those from 0 to 960 are dropped and the one at 1000 is delivered.
            if (ptsMs < 0 || ptsMs < m_seekTargetMs) {
                av_frame_unref(m_picture);
                continue;
            }
            m_seekPending = false;
        }
        int64_t durationMs = 0;
        if (m_picture->pkt_duration > 0)
            durationMs = av_rescale_q(m_picture->pkt_duration, timeBase, AVRational{1, 1000});
        // Without a usable duration on the frame, one frame period is assumed: 40 ms at 25 fps, or
        // 0 when the rate is unknown.
        if (durationMs <= 0)
            durationMs = m_fps > 0 ? std::llround(1000.0 / m_fps) : 0;
        m_currentDurationMs = std::max<int64_t>(durationMs, 0);

        std::string error;
        KxFramePtr frame;
        // Exceptions from the conversion become a Failed status, so the picture is still released
        // below.
        try {
            frame = convertCurrentFrame(ptsMs, m_currentDurationMs, error);
        } catch (const std::exception &exception) {
            error = exception.what();
        } catch (...) {
            error = "unknown exception in conversion";
        }
        // Must follow the conversion, because without rotation the converter reads straight from
        // m_picture. A picture that failed to convert is used up as well; the next call goes on
        // with the one after it.
        av_frame_unref(m_picture);
        if (frame) {
            out = std::move(frame);
            return KxDecodeStatus::Frame;
        }
        setErr(error, nullptr);
        return KxDecodeStatus::Failed;
    }
}

// Takes a pool slot for the exact size of this frame. That can differ from the size decodeNext
// prepared when the stream changes dimensions midway, in which case the request may fail.
KxFramePtr KxVideoDecoderCore::createOutputFrame(int width, int height, int stride, int64_t ptsMs, int64_t durationMs,
                                                 std::string &error)
{
    KxVideoFrame *record = nullptr;
    uint8_t *buffer = nullptr;
    if (!m_pool->acquireSlot(static_cast<size_t>(static_cast<int64_t>(stride) * height), record, buffer)) {
        error = "frame buffer pool exhausted (frame size changed mid-stream?)";
        return nullptr;
    }
    record->install(buffer, m_pool, width, height, stride, ptsMs, durationMs, m_outputFormat);
    return KxFramePtr(record);
}

// Makes m_scaler fit the given formats and sizes, keeping the current one if nothing changed. It
// also fills m_planeCount, m_planeStep, m_alphaPlane and m_paletteFormat, so convertToCanvas must
// call it before computing plane offsets.
bool KxVideoDecoderCore::ensureSws(int sourceFormat, int sourceWidth, int sourceHeight, int targetWidth,
                                   int targetHeight, int colorMatrix, int colorRange, std::string &error)
{
    const ScalerSetting wanted{sourceFormat, sourceWidth, sourceHeight, targetWidth,
                               targetHeight, colorMatrix, colorRange,   m_outputFormat};
    if (m_scalerValid && m_scaler && wanted == m_scalerSetting)
        return true;
    if (m_scaler) {
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
    }
    // Stays false until everything below has succeeded, so a setup that fails halfway is rebuilt
    // next time instead of being taken for a match.
    m_scalerValid = false;
    const AVPixelFormat target = m_outputFormat == 1 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    // Area averaging is chosen as soon as one side shrinks, because bilinear would skip source
    // pixels: 1920x1080 to 1280x720 uses area, 640x360 to 1280x720 uses bilinear.
    const int flags = (targetWidth < sourceWidth || targetHeight < sourceHeight) ? SWS_AREA : SWS_BILINEAR;
    m_scaler = sws_getContext(sourceWidth, sourceHeight, static_cast<AVPixelFormat>(sourceFormat), targetWidth,
                              targetHeight, target, flags, nullptr, nullptr, nullptr);
    if (!m_scaler) {
        error = "sws_getContext failed";
        return false;
    }
    const int coefficients = colorMatrix == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    const int *table = sws_getCoefficients(coefficients);
    // Brightness 0 with contrast and saturation at 1 << 16, which is 1.0 in 16.16 fixed point,
    // leaves the colours unadjusted. Only a source tagged as JPEG range is read as full range.
    sws_setColorspaceDetails(m_scaler, table, colorRange == AVCOL_RANGE_JPEG ? 1 : 0, table, 0, 0, 1 << 16, 1 << 16);

    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(sourceFormat));
    if (!descriptor) {
        error = "av_pix_fmt_desc_get failed";
        return false;
    }
    m_planeCount = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(sourceFormat));
    if (m_planeCount < 1 || m_planeCount > 4) {
        error = "unsupported source pixel format";
        return false;
    }
    std::fill(std::begin(m_planeStep), std::end(m_planeStep), 0);
    bool seen[4] = {false, false, false, false};
    // Records the distance between neighbouring samples in each plane, taken from the first
    // component found there. Planar YUV 4:2:0 gives 1, 1, 1; NV12 gives 1 and 2, because U and V
    // alternate in its second plane.
    for (int c = 0; c < descriptor->nb_components; ++c) {
        const int plane = descriptor->comp[c].plane;
        if (plane >= 0 && plane < 4 && !seen[plane]) {
            seen[plane] = true;
            m_planeStep[plane] = descriptor->comp[c].step;
        }
    }
    // Alpha is the last component when a format has it. Its plane has to be known because it is
    // stored at full resolution, unlike subsampled chroma.
    m_alphaPlane = (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) ? descriptor->comp[descriptor->nb_components - 1].plane
                                                               : -1;
    m_paletteFormat = (descriptor->flags & AV_PIX_FMT_FLAG_PAL) != 0;
    m_scalerSetting = wanted;
    m_scalerValid = true;
    return true;
}

// Returns m_picture itself when no turn is needed, otherwise m_oriented, an RGBA copy turned
// clockwise by m_rotation. Both belong to this object: the caller must not free the result, and it
// holds only until the next picture is processed.
const AVFrame *KxVideoDecoderCore::orientedPicture(std::string &error)
{
    if (m_rotation == 0)
        return m_picture;
    const int width = m_picture->width;
    const int height = m_picture->height;
    if (width < 1 || width > 65535 || height < 1 || height > 65535) {
        error = "frame dimensions out of range";
        return nullptr;
    }
    const bool sideways = m_rotation == 90 || m_rotation == 270;
    const int turnedWidth = sideways ? height : width;
    const int turnedHeight = sideways ? width : height;
    // Reuses the buffers from picture to picture and allocates new ones only when the size
    // changes.
    auto ensureFrame = [](AVFrame *&frame, int w, int h) {
        if (frame && frame->width == w && frame->height == h)
            return av_frame_make_writable(frame) >= 0;
        av_frame_free(&frame);
        frame = av_frame_alloc();
        if (!frame)
            return false;
        frame->format = AV_PIX_FMT_RGBA;
        frame->width = w;
        frame->height = h;
        return av_frame_get_buffer(frame, 32) >= 0;
    };
    if (!ensureFrame(m_upright, width, height) || !ensureFrame(m_oriented, turnedWidth, turnedHeight)) {
        error = "rotation buffers alloc failed";
        return nullptr;
    }
    // Source and target sizes are equal, so this pass only converts to RGBA. With four bytes per
    // pixel in one plane, the turn below can move whole pixels whatever the source format was.
    m_uprightScaler = sws_getCachedContext(m_uprightScaler, width, height, static_cast<AVPixelFormat>(m_picture->format),
                                           width, height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!m_uprightScaler) {
        error = "sws_getContext failed";
        return nullptr;
    }
    const int *table = sws_getCoefficients(m_picture->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    sws_setColorspaceDetails(m_uprightScaler, table, m_picture->color_range == AVCOL_RANGE_JPEG ? 1 : 0, table, 1, 0,
                             1 << 16, 1 << 16);
    if (sws_scale(m_uprightScaler, m_picture->data, m_picture->linesize, 0, height, m_upright->data,
                  m_upright->linesize)
        < 0) {
        error = "sws_scale: rotation";
        return nullptr;
    }
    // Pixel (x, y) of the upright picture lands where the clockwise turn puts it.
    const int sourceLine = m_upright->linesize[0];
    // Lines may be padded beyond width * 4 bytes, so both pictures are addressed through their own
    // line size.
    const int targetLine = m_oriented->linesize[0];
    for (int y = 0; y < height; ++y) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(m_upright->data[0] + static_cast<size_t>(y) * sourceLine);
        for (int x = 0; x < width; ++x) {
            // For a 4x2 picture turned by 90, (0, 0) goes to (1, 0), the top right of the 2x4
            // result, and (3, 1) goes to (0, 3), the bottom left. By 270, (0, 0) goes to (0, 3).
            int tx = x, ty = y;
            if (m_rotation == 90) {
                tx = height - 1 - y;
                ty = x;
            } else if (m_rotation == 180) {
                tx = width - 1 - x;
                ty = height - 1 - y;
            } else if (m_rotation == 270) {
                tx = y;
                ty = width - 1 - x;
            }
            std::memcpy(m_oriented->data[0] + static_cast<size_t>(ty) * targetLine + static_cast<size_t>(tx) * 4, row + x, 4);
        }
    }
    // The pixels are now full-range RGB, and ensureSws takes these tags from the picture. Without
    // them it would treat the range as limited.
    m_oriented->colorspace = AVCOL_SPC_RGB;
    m_oriented->color_range = AVCOL_RANGE_JPEG;
    return m_oriented;
}

// Without a viewfinder the frame keeps the picture's size and only its pixel format changes.
// Dimensions come from the picture itself, since they may differ from those seen at open.
KxFramePtr KxVideoDecoderCore::convertCurrentFrame(int64_t ptsMs, int64_t durationMs, std::string &error)
{
    const AVFrame *picture = orientedPicture(error);
    if (!picture)
        return nullptr;
    if (m_viewfinderSet)
        return convertToCanvas(picture, ptsMs, durationMs, error);
    const int width = picture->width;
    const int height = picture->height;
    if (width < 1 || width > 65535 || height < 1 || height > 65535) {
        error = "frame dimensions out of range";
        return nullptr;
    }
    if (!ensureSws(picture->format, width, height, width, height, picture->colorspace, picture->color_range, error))
        return nullptr;
    const int stride = outputStride(width);
    if (static_cast<int64_t>(stride) * height > kMaxOutputBytes) {
        error = "frame too large";
        return nullptr;
    }
    KxFramePtr frame = createOutputFrame(width, height, stride, ptsMs, durationMs, error);
    if (!frame)
        return nullptr;
    uint8_t *targetPlanes[4] = {frame->data(), nullptr, nullptr, nullptr};
    int targetLines[4] = {stride, 0, 0, 0};
    const int result = sws_scale(m_scaler, picture->data, picture->linesize, 0, height, targetPlanes, targetLines);
    if (result < 0) {
        error = "sws_scale: " + errorText(result);
        return nullptr;
    }
    return frame;
}

// Works out which canvas pixels the rectangle covers and which part of the picture belongs there;
// ends are exclusive. With a canvas 200 wide, a rectangle at x -100 of width 400 and a picture 800
// wide, canvas columns 0 to 200 show picture columns 200 to 600.
KxCanvasWindow KxVideoDecoderCore::canvasWindow(int64_t rx, int64_t ry, int64_t rw, int64_t rh, int canvasWidth,
                                                int canvasHeight, int pictureWidth, int pictureHeight)
{
    KxCanvasWindow window;
    window.x0 = std::max<int64_t>(rx, 0);
    window.x1 = std::min<int64_t>(rx + rw, canvasWidth);
    window.y0 = std::max<int64_t>(ry, 0);
    window.y1 = std::min<int64_t>(ry + rh, canvasHeight);
    // Leaves before the divisions below when the rectangle is empty or lies wholly off the canvas.
    if (window.x1 <= window.x0 || window.y1 <= window.y0 || rw <= 0 || rh <= 0)
        return window;
    // An odd last column or row is given up, so 641 becomes 640. A picture one pixel wide or high
    // ends up with nothing to show.
    const int64_t W = evenDown(pictureWidth);
    const int64_t H = evenDown(pictureHeight);
    window.left = std::clamp<int64_t>(evenDown((window.x0 - rx) * W / rw), 0, W);
    window.top = std::clamp<int64_t>(evenDown((window.y0 - ry) * H / rh), 0, H);
    // Adding 1 before evenDown rounds the far edge up to an even number, so no needed source
    // column is cut off: 599 becomes 600 and 600 stays 600. The limit W keeps it inside the
    // picture.
    window.right = evenDown(std::min<int64_t>(ceilDiv((window.x1 - rx) * W, rw) + 1, W));
    window.bottom = evenDown(std::min<int64_t>(ceilDiv((window.y1 - ry) * H, rh) + 1, H));
    window.visible = window.right > window.left && window.bottom > window.top;
    return window;
}

// Fills the whole canvas with the background colour, then scales the visible part of the picture
// over it. Without a rectangle the picture is stretched to the full canvas, whatever its
// proportions.
KxFramePtr KxVideoDecoderCore::convertToCanvas(const AVFrame *picture, int64_t ptsMs, int64_t durationMs,
                                               std::string &error)
{
    const int canvasWidth = m_canvasWidth;
    const int canvasHeight = m_canvasHeight;
    const int stride = outputStride(std::max(canvasWidth, 0));
    if (canvasWidth < 1 || canvasWidth > 65535 || canvasHeight < 1 || canvasHeight > 65535
        || static_cast<int64_t>(stride) * canvasHeight > kMaxOutputBytes) {
        error = "canvas dimensions out of range";
        return nullptr;
    }
    const int pictureWidth = picture->width;
    const int pictureHeight = picture->height;
    if (pictureWidth < 1 || pictureWidth > 65535 || pictureHeight < 1 || pictureHeight > 65535) {
        error = "frame dimensions out of range";
        return nullptr;
    }
    // Widened to 64 bits so that canvasWindow can add and multiply positions and sizes without int
    // overflow.
    const int64_t rx = m_rectSet ? m_rectX : 0;
    const int64_t ry = m_rectSet ? m_rectY : 0;
    const int64_t rw = m_rectSet ? m_rectWidth : canvasWidth;
    const int64_t rh = m_rectSet ? m_rectHeight : canvasHeight;

    KxFramePtr frame = createOutputFrame(canvasWidth, canvasHeight, stride, ptsMs, durationMs, error);
    if (!frame)
        return nullptr;

    const bool rgba = m_outputFormat == 1;
    const int pixelBytes = rgba ? 4 : 3;
    uint8_t *first = frame->data();
    // Paints only the first row pixel by pixel; the others are copies of it. A recycled pool
    // buffer may hold an older frame, so the whole canvas is covered.
    for (int x = 0; x < canvasWidth; ++x) {
        uint8_t *pixel = first + static_cast<size_t>(x) * pixelBytes;
        pixel[0] = m_fillRed;
        pixel[1] = m_fillGreen;
        pixel[2] = m_fillBlue;
        if (rgba)
            pixel[3] = 255;
    }
    for (int y = 1; y < canvasHeight; ++y)
        std::memcpy(first + static_cast<size_t>(y) * stride, first, static_cast<size_t>(stride));

    const KxCanvasWindow window = canvasWindow(rx, ry, rw, rh, canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    // With no part of the picture on the canvas, the plain background is a valid frame, not an
    // error.
    if (!window.visible)
        return frame;
    const int64_t x0 = window.x0, x1 = window.x1, y0 = window.y0, y1 = window.y1;
    const int64_t left = window.left, right = window.right, top = window.top, bottom = window.bottom;

    // The scaler is built for the cropped source and the clipped target, so a rectangle sliding
    // over the canvas edge can need a new one for each position.
    if (!ensureSws(picture->format, static_cast<int>(right - left), static_cast<int>(bottom - top),
                   static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), picture->colorspace,
                   picture->color_range, error))
        return nullptr;

    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture->format));
    const uint8_t *sourcePlanes[4] = {nullptr, nullptr, nullptr, nullptr};
    int sourceLines[4] = {0, 0, 0, 0};
    // Crops by moving the plane pointers, without copying. In 4:2:0 with left 200 and top 100,
    // luma starts at row 100, column 200 and chroma at row 50, column 100; in NV12 that column is
    // 200 bytes in. The even crop origin keeps luma and chroma aligned.
    for (int i = 0; i < m_planeCount; ++i) {
        const bool chroma = i != 0 && i != m_alphaPlane;
        const int64_t row = chroma ? (top >> descriptor->log2_chroma_h) : top;
        const int64_t column = chroma ? (left >> descriptor->log2_chroma_w) : left;
        sourcePlanes[i] = picture->data[i] + row * picture->linesize[i] + m_planeStep[i] * column;
        sourceLines[i] = picture->linesize[i];
    }
    // In palette formats the second plane is the colour table, not pixels, so the offset applied
    // in the loop has to be undone.
    if (m_paletteFormat) {
        sourcePlanes[1] = picture->data[1];
        sourceLines[1] = picture->linesize[1];
    }
    // Points at the window's top left pixel but keeps the canvas stride, so the scaler writes
    // inside the window and the background around it survives.
    uint8_t *targetPlanes[4] = {frame->data() + y0 * stride + pixelBytes * x0, nullptr, nullptr, nullptr};
    int targetLines[4] = {stride, 0, 0, 0};
    const int result = sws_scale(m_scaler, sourcePlanes, sourceLines, 0, static_cast<int>(bottom - top),
                                 targetPlanes, targetLines);
    if (result < 0) {
        error = "sws_scale: " + errorText(result);
        return nullptr;
    }
    return frame;
}
