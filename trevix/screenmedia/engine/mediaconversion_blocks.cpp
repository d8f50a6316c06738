/*
 * Decodes media through FFmpeg frame by frame and encodes pictures into a file or a block of
 * memory. On the reading side, openDecoderInput prepares one stream and decodeAllFrames hands its
 * frames to a handler. On the writing side, openEncoderOutput must succeed first; pictures then
 * arrive through encodeDecodedFrame or encodeRotatedImage, which both end in encodePixels, and
 * finishOutput drains the encoder and writes the trailer. EncoderOutput carries the scalers, the
 * reused frame and the pending timings between these calls. Failures return early, because the
 * destructors release whatever had been set up.
 */
#include "mediaconversion_p.h"

#include "kxinterruptiblefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTransform>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace MediaConversionInternal {

// Growable, seekable memory output: the MOV writer seeks back to finish its header, which
// FFmpeg's own dynamic buffer does not allow.
struct MemoryOutput
{
    std::vector<uint8_t> bytes;
    // Offset of the next write. It lies before the end while the muxer patches a header, and may
    // lie past it after a seek.
    size_t position = 0;
    // Holds this object's address as its opaque value, so the object must not move while the
    // context exists.
    AVIOContext *context = nullptr;
};

namespace {

constexpr int kMemoryBufferSize = 64 * 1024;

int memoryWrite(void *opaque, uint8_t *data, int size)
{
    auto *memory = static_cast<MemoryOutput *>(opaque);
    // Only bytes beyond the current end grow the vector: with 120 bytes held, 50 written at 100
    // extend it to 150, while 50 written at 40 overwrite in place. A gap left by a seek past the
    // end is filled with zeros by resize.
    const size_t end = memory->position + static_cast<size_t>(size);
    if (end > memory->bytes.size())
        memory->bytes.resize(end);
    std::memcpy(memory->bytes.data() + memory->position, data, static_cast<size_t>(size));
    memory->position = end;
    return size;
}

int64_t memorySeek(void *opaque, int64_t offset, int whence)
{
    auto *memory = static_cast<MemoryOutput *>(opaque);
    int64_t base = 0;
    // AVSEEK_FORCE is a flag added to the mode, so it is masked off before comparing. AVSEEK_SIZE
    // only asks for the total size and must leave the position alone.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return static_cast<int64_t>(memory->bytes.size());
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(memory->position); break;
    case SEEK_END: base = static_cast<int64_t>(memory->bytes.size()); break;
    default: return AVERROR(EINVAL);
    }
    const int64_t target = base + offset;
    if (target < 0)
        return AVERROR(EINVAL);
    memory->position = static_cast<size_t>(target);
    return target;
}

void freeMemoryOutput(EncoderOutput &output)
{
    if (!output.memory)
        return;
    // avio_context_free does not release the buffer, and FFmpeg may have replaced the one given at
    // creation, so the current buffer is freed through the context first.
    if (output.memory->context) {
        av_freep(&output.memory->context->buffer);
        avio_context_free(&output.memory->context);
    }
    // Clears the format's pointer to the context just freed, so later cleanup cannot reach it.
    if (output.format)
        output.format->pb = nullptr;
    delete output.memory;
    output.memory = nullptr;
}

// FFmpeg asks this during blocking work and abandons the operation when the answer is nonzero.
int interruptCancel(void *opaque)
{
    auto *input = static_cast<DecoderInput *>(opaque);
    return isCancelled(input->cancel) ? 1 : 0;
}

} // namespace

bool isCancelled(const MediaConversion::CancelCallback &cancel)
{
    return cancel && cancel();
}

DecoderInput::~DecoderInput()
{
    avcodec_free_context(&decoder);
    if (format)
        avformat_close_input(&format);
    // avformat_close_input leaves a pb supplied by the caller open, so io is closed separately,
    // after the format that reads through it.
    KxInterruptibleFile::close(&io);
}

bool openDecoderInput(DecoderInput &input, const QString &path, AVMediaType type,
                      const MediaConversion::CancelCallback &cancel)
{
    // Stored before anything is opened, because interruptCancel reads it. The input must stay at
    // the same address from here on, since FFmpeg keeps a pointer to it.
    input.cancel = cancel;
    input.format = avformat_alloc_context();
    if (!input.format)
        return false;
    input.format->interrupt_callback.callback = interruptCancel;
    input.format->interrupt_callback.opaque = &input;
    const QByteArray utf8 = path.toUtf8();
    if (KxInterruptibleFile::open(utf8.toStdString(), input.format->interrupt_callback, &input.io) < 0)
        return false;
    input.format->pb = input.io;
    AVDictionary *options = nullptr;
    // Some formats refer to further resources; the list lets FFmpeg open those only through the
    // file and crypto protocols.
    av_dict_set(&options, "protocol_whitelist", "file,crypto", 0);
    // On failure this call frees the format context and sets the pointer to null, hence the null
    // test in the destructor. The io handle is still closed there.
    const int opened = avformat_open_input(&input.format, utf8.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    if (avformat_find_stream_info(input.format, nullptr) < 0)
        return false;
    const AVCodec *codec = nullptr;
    const int stream = av_find_best_stream(input.format, type, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return false;
    input.streamIndex = stream;
    input.decoder = avcodec_alloc_context3(codec);
    if (!input.decoder)
        return false;
    AVStream *chosen = input.format->streams[stream];
    if (avcodec_parameters_to_context(input.decoder, chosen->codecpar) < 0)
        return false;
    input.decoder->pkt_timebase = chosen->time_base;
    return avcodec_open2(input.decoder, codec, nullptr) >= 0;
}

// Passes the chosen stream's frames to the handler in the order the decoder releases them. Each
// frame is unreferenced once the handler returns, so a handler that keeps the data needs its own
// reference. A false from the handler ends the run with false; a stream without frames still gives
// true.
bool decodeAllFrames(DecoderInput &input, const MediaConversion::CancelCallback &cancel,
                     const std::function<bool(AVFrame *)> &handler)
{
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    struct Release
    {
        AVFrame *&frame;
        AVPacket *&packet;
        ~Release()
        {
            av_frame_free(&frame);
            av_packet_free(&packet);
        }
    } release{frame, packet};
    if (!frame || !packet)
        return false;

    // Receives until the decoder needs input (EAGAIN) or reports its end (EOF, returned as
    // such); every other answer fails.
    auto receiveAll = [&](bool untilEnd) -> int {
        for (;;) {
            if (isCancelled(cancel))
                return AVERROR_EXIT;
            const int result = avcodec_receive_frame(input.decoder, frame);
            // The normal answer depends on the phase. While packets are being fed, EAGAIN ends the
            // round and EOF would be premature; after the null packet it is the other way round.
            if (result == AVERROR(EAGAIN))
                return untilEnd ? AVERROR_BUG : result;
            if (result == AVERROR_EOF)
                return untilEnd ? result : AVERROR_BUG;
            if (result < 0)
                return result;
            const bool accepted = handler(frame);
            av_frame_unref(frame);
            if (!accepted)
                return AVERROR_EXIT;
        }
    };
    auto send = [&](const AVPacket *data) -> bool {
        int result = avcodec_send_packet(input.decoder, data);
        // A full decoder refuses the packet without consuming it, so the waiting frames are taken
        // out and the same packet is sent again.
        if (result == AVERROR(EAGAIN)) {
            if (receiveAll(false) != AVERROR(EAGAIN))
                return false;
            result = avcodec_send_packet(input.decoder, data);
        }
        return result >= 0;
    };

    for (;;) {
        if (isCancelled(cancel))
            return false;
        av_packet_unref(packet);
        const int read = av_read_frame(input.format, packet);
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return false;
        if (packet->stream_index != input.streamIndex)
            continue;
        if (!send(packet))
            return false;
        if (receiveAll(false) != AVERROR(EAGAIN))
            return false;
    }
    av_packet_unref(packet);
    // The null packet starts draining, which brings out frames the decoder held back, for example
    // for reordering. Without it the last pictures could be lost.
    if (!send(nullptr))
        return false;
    if (receiveAll(true) != AVERROR_EOF)
        return false;
    return !isCancelled(cancel);
}

EncoderOutput::EncoderOutput()
    : frame(av_frame_alloc())
    , packet(av_packet_alloc())
{
}

EncoderOutput::~EncoderOutput()
{
    closeEncoderOutput(*this);
}

// An empty path selects memory output. The width and height are the coded size, and pictures of
// other sizes are stretched to it; options.scale and options.rotation are not read here. An output
// works once: closing it frees the frame and packet, and the check below then refuses to open it
// again.
bool openEncoderOutput(EncoderOutput &output, const QString &path, const MediaConversion::VideoOptions &options,
                       bool millisecondClock, AVRational timeBase, AVRational frameRate, const char *container)
{
    output.inMemory = path.isEmpty();
    // A given frameRate wins over the whole number in the options, which allows rates such as
    // 30000/1001.
    const AVRational rate = frameRate.num > 0 ? frameRate : AVRational{options.frameRate, 1};
    if (!output.frame || !output.packet || options.width <= 0 || options.height <= 0 || rate.num <= 0 || rate.den <= 0)
        return false;
    const QByteArray utf8 = path.toUtf8();
    if (!container && output.inMemory)
        container = "mov";
    // With a null container, FFmpeg picks the format from the file name.
    if (avformat_alloc_output_context2(&output.format, nullptr, container,
                                       output.inMemory ? nullptr : utf8.constData())
            < 0
        || !output.format)
        return false;
    const AVCodec *codec = avcodec_find_encoder(static_cast<AVCodecID>(options.codecId));
    if (!codec)
        return false;
    output.encoder = avcodec_alloc_context3(codec);
    if (!output.encoder)
        return false;
    output.stream = avformat_new_stream(output.format, nullptr);
    if (!output.stream)
        return false;

    AVCodecContext *encoder = output.encoder;
    encoder->width = options.width;
    encoder->height = options.height;
    encoder->pix_fmt = options.codecId == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    // Sets the unit in which callers count pts: an explicit base, milliseconds, or one tick per
    // picture (a rate of 30/1 gives 1/30). The MPEG-4 limit below may replace it, so callers
    // should read encoder->time_base back after opening.
    if (timeBase.num > 0 && timeBase.den > 0)
        encoder->time_base = timeBase;
    else if (millisecondClock)
        encoder->time_base = AVRational{1, 1000};
    else
        encoder->time_base = av_inv_q(rate);
    // The MPEG-4 Part 2 bitstream carries the time base denominator in 16 bits.
    if (options.codecId == AV_CODEC_ID_MPEG4 && encoder->time_base.den >= 65536)
        encoder->time_base = AVRational{1, 60000};
    encoder->framerate = rate;
    encoder->bit_rate = options.bitRate;
    encoder->max_b_frames = 0;
    // Has to be set before avcodec_open2, since the encoder decides while opening whether its
    // headers go into extradata.
    if (output.format->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder, codec, nullptr) < 0)
        return false;
    if (avcodec_parameters_from_context(output.stream->codecpar, encoder) < 0)
        return false;
    // Only a suggestion: avformat_write_header may choose another base, so drainPackets converts
    // to whatever the stream holds by then.
    output.stream->time_base = encoder->time_base;

    if (output.inMemory) {
        output.memory = new MemoryOutput;
        auto *buffer = static_cast<unsigned char *>(av_malloc(kMemoryBufferSize));
        output.memory->context = buffer ? avio_alloc_context(buffer, kMemoryBufferSize, 1, output.memory, nullptr,
                                                             memoryWrite, memorySeek)
                                        : nullptr;
        // Without a context the buffer still belongs to this function; the MemoryOutput itself is
        // released when the output is closed.
        if (!output.memory->context) {
            av_free(buffer);
            return false;
        }
        output.format->pb = output.memory->context;
    } else if (!(output.format->oformat->flags & AVFMT_NOFILE)) {
        // The file is created or truncated only after the encoder has opened, so a refused size or
        // codec leaves an existing file untouched.
        if (avio_open(&output.format->pb, utf8.constData(), AVIO_FLAG_WRITE) < 0)
            return false;
        output.fileOpened = true;
    }
    if (avformat_write_header(output.format, nullptr) < 0)
        return false;

    // av_frame_get_buffer works out the plane sizes from these three fields, so they come first.
    output.frame->format = encoder->pix_fmt;
    output.frame->width = encoder->width;
    output.frame->height = encoder->height;
    return av_frame_get_buffer(output.frame, 32) >= 0;
}

// Unrotated frames go straight from the decoder's planes to the encoder's scaler. Others are first
// converted to RGB at their own size, because the turning is done by QImage.
bool encodeDecodedFrame(EncoderOutput &output, const AVFrame *frame, int rotation, const FrameTiming &timing)
{
    if (rotation == 0)
        return encodePixels(output, frame->data, frame->linesize, frame->width, frame->height,
                            static_cast<AVPixelFormat>(frame->format), timing);
    if (output.workImage.size() != QSize(frame->width, frame->height)) {
        output.workImage = QImage(frame->width, frame->height, QImage::Format_RGB32);
        if (output.workImage.isNull())
            return false;
    }
    // Returns the same scaler while the parameters match and replaces it when they change, so a
    // stream may change size midway. The result must be stored, as the old pointer may have been
    // freed.
    output.rotationScaler = sws_getCachedContext(output.rotationScaler, frame->width, frame->height,
                                                 static_cast<AVPixelFormat>(frame->format), frame->width,
                                                 frame->height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr,
                                                 nullptr);
    if (!output.rotationScaler)
        return false;
    uint8_t *targetPlanes[4] = {output.workImage.bits(), nullptr, nullptr, nullptr};
    int targetLines[4] = {static_cast<int>(output.workImage.bytesPerLine()), 0, 0, 0};
    if (sws_scale(output.rotationScaler, frame->data, frame->linesize, 0, frame->height, targetPlanes, targetLines)
        <= 0)
        return false;
    return encodeRotatedImage(output, output.workImage, rotation, timing);
}

bool encodeRotatedImage(EncoderOutput &output, const QImage &image, int rotation, const FrameTiming &timing)
{
    if (image.isNull())
        return false;
    // Positive angles turn clockwise. A 90 degree turn makes 320x240 into 240x320, and
    // encodePixels stretches that to the coded size, so the caller must have swapped width and
    // height beforehand.
    QImage turned = rotation != 0 ? image.transformed(QTransform().rotate(rotation), Qt::FastTransformation) : image;
    // On little-endian machines Format_RGB32 lies in memory as blue, green, red and a filler byte,
    // which matches the BGRA layout named below.
    const QImage pixels = turned.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return false;
    const uint8_t *planes[4] = {pixels.constBits(), nullptr, nullptr, nullptr};
    const int lines[4] = {static_cast<int>(pixels.bytesPerLine()), 0, 0, 0};
    return encodePixels(output, planes, lines, pixels.width(), pixels.height(), AV_PIX_FMT_BGRA, timing);
}

bool encodePixels(EncoderOutput &output, const uint8_t *const planes[], const int lineSizes[], int width, int height,
                  AVPixelFormat format, const FrameTiming &timing)
{
    AVCodecContext *encoder = output.encoder;
    output.pixelScaler = sws_getCachedContext(output.pixelScaler, width, height, format, encoder->width,
                                              encoder->height, encoder->pix_fmt, SWS_BICUBIC, nullptr, nullptr,
                                              nullptr);
    // The encoder may still hold a reference to the previous picture in this frame; making it
    // writable copies the buffer in that case instead of changing the picture under it.
    if (!output.pixelScaler || av_frame_make_writable(output.frame) < 0)
        return false;
    if (sws_scale(output.pixelScaler, planes, lineSizes, 0, height, output.frame->data, output.frame->linesize) <= 0)
        return false;
    output.frame->pts = timing.pts;
    // The timing is kept under its pts so that drainPackets can find it again when the packet
    // comes out. Two pictures with the same pts could not be told apart, so the second one fails.
    if (!output.pending.emplace(timing.pts, timing).second)
        return false;
    int result = avcodec_send_frame(encoder, output.frame);
    if (result == AVERROR(EAGAIN)) {
        if (drainPackets(output) != AVERROR(EAGAIN))
            return false;
        result = avcodec_send_frame(encoder, output.frame);
    }
    if (result < 0)
        return false;
    // EAGAIN is the success answer here: every ready packet has been written and the encoder wants
    // more input.
    return drainPackets(output) == AVERROR(EAGAIN);
}

// Writes out the packets that are ready and returns the negative code that stopped it: EAGAIN when
// the encoder needs input, EOF after the flush, anything else a failure.
int drainPackets(EncoderOutput &output)
{
    for (;;) {
        const int result = avcodec_receive_packet(output.encoder, output.packet);
        if (result < 0)
            return result;
        const auto timing = output.pending.find(output.packet->pts);
        if (timing == output.pending.end()) {
            av_packet_unref(output.packet);
            return AVERROR_INVALIDDATA;
        }
        av_packet_rescale_ts(output.packet, output.encoder->time_base, output.stream->time_base);
        // The duration has its own base and is converted separately: 40 ms in a stream counting
        // 1/16000 becomes 640 ticks. The lower bound of 1 keeps a very short picture from rounding
        // to zero.
        output.packet->duration = std::max<int64_t>(
            1, av_rescale_q(timing->second.duration, timing->second.durationBase, output.stream->time_base));
        output.pending.erase(timing);
        output.packet->stream_index = output.stream->index;
        const int written = av_interleaved_write_frame(output.format, output.packet);
        av_packet_unref(output.packet);
        if (written < 0)
            return written;
    }
}

// Call once, after the last picture. For memory output, bytes must be given and receives a copy of
// the whole file.
bool finishOutput(EncoderOutput &output, QByteArray *bytes)
{
    // The null frame tells the encoder that no more pictures follow, so the drain below must end
    // with EOF.
    int result = avcodec_send_frame(output.encoder, nullptr);
    if (result == AVERROR(EAGAIN)) {
        if (drainPackets(output) != AVERROR(EAGAIN))
            return false;
        result = avcodec_send_frame(output.encoder, nullptr);
    }
    if (result < 0)
        return false;
    if (drainPackets(output) != AVERROR_EOF)
        return false;
    if (av_write_trailer(output.format) < 0)
        return false;
    if (output.inMemory) {
        avio_flush(output.memory->context);
        const bool ok = bytes && !output.memory->bytes.empty();
        if (ok)
            *bytes = QByteArray(reinterpret_cast<const char *>(output.memory->bytes.data()),
                                static_cast<qsizetype>(output.memory->bytes.size()));
        freeMemoryOutput(output);
        return ok;
    }
    if (output.fileOpened) {
        // Cleared before closing so that closeEncoderOutput does not close the file again. The
        // close result counts, as the last buffered bytes may fail to reach the disk.
        output.fileOpened = false;
        return avio_closep(&output.format->pb) >= 0;
    }
    return true;
}

void closeEncoderOutput(EncoderOutput &output)
{
    sws_freeContext(output.pixelScaler);
    output.pixelScaler = nullptr;
    sws_freeContext(output.rotationScaler);
    output.rotationScaler = nullptr;
    // Must run before the format is freed, because it still writes to output.format->pb.
    freeMemoryOutput(output);
    if (output.fileOpened && output.format) {
        avio_closep(&output.format->pb);
        output.fileOpened = false;
    }
    if (output.format) {
        avformat_free_context(output.format);
        output.format = nullptr;
    }
    // The stream belongs to the format context and went with it, so only the pointer is cleared.
    output.stream = nullptr;
    output.workImage = QImage();
    output.pending.clear();
    av_packet_free(&output.packet);
    av_frame_free(&output.frame);
    avcodec_free_context(&output.encoder);
}

} // namespace MediaConversionInternal

bool MediaConversion::isDistinctFile(const QString &first, const QString &second)
{
    auto local = [](const QString &path) {
        const QUrl url(path);
        return url.isLocalFile() ? url.toLocalFile() : path;
    };
    const QString a = local(first);
    const QString b = local(second);
    // Catches equal paths even when neither file exists yet, which the stat comparison could not
    // do.
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return false;
    if (!QFileInfo::exists(a) || !QFileInfo::exists(b))
        return true;
    // stat(2) follows symbolic links like an open would, without waiting on a FIFO.
    struct stat statusA {};
    struct stat statusB {};
    // If either stat fails the answer is false, so an unreadable state counts as the same file.
    if (::stat(QFile::encodeName(a).constData(), &statusA) != 0
        || ::stat(QFile::encodeName(b).constData(), &statusB) != 0)
        return false;
    // Inode numbers are unique only within one device, so both values have to match for the same
    // file.
    return statusA.st_dev != statusB.st_dev || statusA.st_ino != statusB.st_ino;
}
