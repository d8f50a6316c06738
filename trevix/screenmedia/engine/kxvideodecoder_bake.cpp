// KxVideoDecoder::bake: a stretch of a source, cut and scaled to the device screen, encoded
// again with MPEG-4 Part 2 at a fixed rate and optionally CENC-encrypted. The decoder's pacer
// thread converts and encodes; a detached writer thread owns the output file.

#include "kxvideodecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

// Limits how far the encoder can run ahead of the file: with 64 packets waiting, queuePackets
// blocks for up to kQueueRoomWait and then gives up.
constexpr size_t kMaxQueuedPackets = 64;
constexpr auto kQueueRoomWait = std::chrono::seconds(5);
// The waits below bound how long bake stays with a writer or decoder that makes no progress;
// kDecodingWait covers the decoding of the whole stretch.
constexpr auto kHeaderWait = std::chrono::seconds(30);
constexpr auto kWriterAfterFailureWait = std::chrono::seconds(10);
constexpr auto kDecodingWait = std::chrono::minutes(10);
constexpr auto kFinalizeWait = std::chrono::seconds(60);

// Shared by bake and the detached writer through a shared_ptr, so it outlives whichever finishes
// first; bake can return on a timeout while the writer still uses it. The lock guards the packet
// queue, the request flags, writeFailed and errorText. The two promises report the header result
// and the end of the writer.
struct BakeWriterState
{
    std::mutex lock;
    std::condition_variable wake;
    std::deque<AVPacket *> packets;
    bool inputFinished = false;
    bool abortRequested = false;
    AVFormatContext *output = nullptr;
    std::string outputPath;
    bool outputOpened = false;
    bool writeFailed = false;
    std::promise<bool> headerResult;
    std::string errorText;
    std::promise<void> writerDone;

    ~BakeWriterState()
    {
        for (AVPacket *packet : packets)
            av_packet_free(&packet);
    }
};

void removeFile(const std::string &path)
{
    std::remove(path.c_str());
}

void writerThread(std::shared_ptr<BakeWriterState> state, AVDictionary *options)
{
    // From here on the writer owns the output context and the options, and frees both on each
    // path. bake does not touch the context again.
    AVFormatContext *output = state->output;
    auto endWithHeaderFailure = [&](const char *text) {
        av_dict_free(&options);
        if (output->pb && !(output->oformat->flags & AVFMT_NOFILE))
            avio_closep(&output->pb);
        avformat_free_context(output);
        removeFile(state->outputPath);
        {
            // The text is stored before the promises are fulfilled, because bake reads it once
            // they wake it.
            std::lock_guard<std::mutex> guard(state->lock);
            state->errorText = text;
            state->output = nullptr;
        }
        state->headerResult.set_value(false);
        state->writerDone.set_value();
    };

    if (!(output->oformat->flags & AVFMT_NOFILE)) {
        if (avio_open(&output->pb, state->outputPath.c_str(), AVIO_FLAG_WRITE) < 0) {
            endWithHeaderFailure("output open failed");
            return;
        }
    }
    state->outputOpened = true;
    const int header = avformat_write_header(output, &options);
    // An option the writer did not take would be silently ignored (FFmpeg's MP4 writer
    // knows no "encryption_iv", for one); a file that does not match the request is refused.
    const bool unusedOption = av_dict_count(options) > 0;
    av_dict_free(&options);
    if (header < 0 || unusedOption) {
        endWithHeaderFailure("write header failed");
        return;
    }
    // Releases bake, which holds back encoding until the header is written.
    state->headerResult.set_value(true);

    for (;;) {
        AVPacket *packet = nullptr;
        {
            std::unique_lock<std::mutex> guard(state->lock);
            state->wake.wait(guard, [&] {
                return !state->packets.empty() || state->inputFinished || state->abortRequested;
            });
            // The loop ends on an empty queue, not on the flag itself, so packets queued before
            // inputFinished was set are still written.
            if (state->packets.empty())
                break;
            packet = state->packets.front();
            state->packets.pop_front();
            // Tells queuePackets that there is room again.
            state->wake.notify_all();
        }
        // A failed write is noted and the loop goes on taking packets, so the encoder side does
        // not stall on a full queue. bake learns of it from writeFailed at the end.
        if (av_interleaved_write_frame(output, packet) < 0) {
            std::lock_guard<std::mutex> guard(state->lock);
            state->writeFailed = true;
        }
        av_packet_free(&packet);
    }

    bool abort = false;
    bool failed = false;
    {
        std::lock_guard<std::mutex> guard(state->lock);
        for (AVPacket *packet : state->packets)
            av_packet_free(&packet);
        state->packets.clear();
        abort = state->abortRequested;
        failed = state->writeFailed;
    }
    bool trailerWritten = false;
    // The trailer completes the file; an MP4 without it lacks the index a player needs. After an
    // abort or a failed write it is skipped and the file is removed below.
    if (!abort && !failed)
        trailerWritten = av_write_trailer(output) >= 0;
    if (!(output->oformat->flags & AVFMT_NOFILE))
        avio_closep(&output->pb);
    avformat_free_context(output);
    {
        std::lock_guard<std::mutex> guard(state->lock);
        state->output = nullptr;
        if (!abort && !failed && !trailerWritten)
            state->writeFailed = true;
    }
    if (abort || failed || !trailerWritten)
        removeFile(state->outputPath);
    // Fulfilled last, when the file is closed and either complete or removed, so bake can judge
    // the result once this is ready.
    state->writerDone.set_value();
}

// The encoder side that bake owns and frees before it returns.
struct BakeEncoder
{
    AVCodecContext *codec = nullptr;
    SwsContext *converter = nullptr;
    AVFrame *picture = nullptr;
    AVPacket *packet = nullptr;
    // Belongs to the output context and is freed with it, so the destructor leaves it alone.
    AVStream *stream = nullptr;

    ~BakeEncoder()
    {
        sws_freeContext(converter);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
};

int64_t roundHalfAway(double value)
{
    // Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int64_t>(std::llround(value));
}

} // namespace

int KxVideoDecoder::bake(const std::string &sourcePath, const std::string &destinationPath, const KxBakeParams &params,
                         const std::function<void(int)> &progress, const std::atomic<bool> &cancel, std::string *error)
{
    auto fail = [&](const std::string &text) {
        if (error)
            *error = text;
        return -1;
    };
    if (params.outputWidth < 2 || params.outputHeight < 2 || params.sourceWidth < 2 || params.sourceHeight < 2)
        return fail("invalid bake params");
    if (params.rotation != 0)
        return fail("rotation not supported yet");

    KxVideoDecoder decoder;
    if (!params.decryptionKey.empty())
        decoder.setDecryptionKey(params.decryptionKey);
    std::string openError;
    if (!decoder.open(sourcePath, KxVideoOutputFormat::Rgb24, &openError))
        return fail("open failed: " + openError);
    const KxVideoInfo source = decoder.info();
    if (source.width < 1 || source.height < 1 || source.durationMs < 1)
        return fail("invalid source info");

    // YUV420P stores colour at half the width and height, so odd sizes are rounded down: 1081
    // becomes 1080. The check for at least 2 above keeps the result from becoming 0.
    const int width = params.outputWidth & ~1;
    const int height = params.outputHeight & ~1;
    if (!decoder.setViewfinder(width, height, 0, 0, 0))
        return fail("setViewfinder failed");
    // The whole source is scaled and shifted so that the wanted part covers the viewfinder. For a
    // 1920 wide source with sourceX 480, sourceWidth 960 and an output width of 480, sx is 0.5.
    // The rectangle starts at -240 and is 960 wide, so source columns 480 to 1440 land on 0 to
    // 480.
    const double sx = static_cast<double>(width) / params.sourceWidth;
    const double sy = static_cast<double>(height) / params.sourceHeight;
    if (!decoder.setVideoRect(static_cast<int>(roundHalfAway(-params.sourceX * sx)),
                              static_cast<int>(roundHalfAway(-params.sourceY * sy)),
                              static_cast<int>(roundHalfAway(source.width * sx)),
                              static_cast<int>(roundHalfAway(source.height * sy))))
        return fail("setVideoRect failed");
    // Without pacing, frames arrive as fast as they can be decoded and encoded instead of in real
    // time.
    decoder.setPacingEnabled(false);

    int fps = params.fps;
    // With no rate requested the source's is rounded, 29.97 to 30 for example; a source rate of
    // 0.5 or less gives 24.
    if (fps < 1)
        fps = source.fps > 0.5 ? static_cast<int>(roundHalfAway(source.fps)) : 24;
    fps = std::clamp(fps, 1, 240);

    if (params.startMs < 0 || params.endMs < 0 || (params.endMs != 0 && params.endMs <= params.startMs))
        return fail("invalid bake trim range");
    const int64_t duration = source.durationMs;
    // Length of one output frame in whole milliseconds, 33 at 30 fps and at least 1. A shorter
    // trim is widened to it below: at 25 fps, 1000 to 1010 becomes 1000 to 1040. A start at or
    // beyond the end of the source leaves nothing to widen and is refused.
    const int64_t frameTime = std::max<int64_t>(1, roundHalfAway(1000.0 / fps));
    int64_t expectedLength = duration;
    int64_t stretchStart = 0;
    // Start and end both 0 mean the whole file; no range is set then, and the end of the stream
    // finishes the bake. An end of 0 with a later start means up to the end of the source.
    if (params.startMs != 0 || params.endMs != 0) {
        const int64_t s = std::min(params.startMs, duration);
        int64_t e = params.endMs == 0 ? duration : std::min(params.endMs, duration);
        if (e - s < frameTime)
            e = std::min(duration, s + frameTime);
        if (e <= s)
            return fail("invalid bake trim range");
        expectedLength = e - s;
        stretchStart = s;
        if (!decoder.setPlaybackRange(s, e, KxPlaybackEndMode::Stop))
            return fail("setPlaybackRange failed");
    }

    AVFormatContext *output = nullptr;
    // No format is named, so FFmpeg picks the container from the destination's file name.
    if (avformat_alloc_output_context2(&output, nullptr, nullptr, destinationPath.c_str()) < 0 || !output)
        return fail("alloc output context failed");
    // Until the writer owns it, the output context is freed here on failure.
    struct OutputGuard
    {
        AVFormatContext *context;
        ~OutputGuard() { avformat_free_context(context); }
    } outputGuard{output};

    BakeEncoder encoder;
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    // Each step depends on the one before, so a missing encoder or a failed allocation shows up in
    // the single test of encoder.codec.
    encoder.stream = codec ? avformat_new_stream(output, nullptr) : nullptr;
    encoder.codec = encoder.stream ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder.codec)
        return fail("encoder init failed");
    encoder.codec->width = width;
    encoder.codec->height = height;
    encoder.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one output frame, so a picture's pts is simply its slot number: at 25 fps, pts
    // 50 is shown at 2 s.
    encoder.codec->time_base = AVRational{1, fps};
    encoder.codec->framerate = AVRational{fps, 1};
    encoder.codec->flags |= AV_CODEC_FLAG_QSCALE;
    encoder.codec->qmin = 8;
    encoder.codec->qmax = 24;
    encoder.codec->qcompress = 0.6f;
    // Some containers, MP4 among them, keep the codec headers apart from the packets. The encoder
    // has to know before it is opened.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.codec, codec, nullptr) < 0
        || avcodec_parameters_from_context(encoder.stream->codecpar, encoder.codec) < 0)
        return fail("encoder open failed");
    encoder.stream->time_base = AVRational{1, fps};

    // Source and target have the same size because the decoder's viewfinder has already done the
    // scaling; what is left is RGB to YUV.
    encoder.converter = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
    encoder.picture = av_frame_alloc();
    encoder.packet = av_packet_alloc();
    if (!encoder.converter || !encoder.picture || !encoder.packet)
        return fail("encode buffers alloc failed");
    // av_frame_get_buffer works out the planes from these three fields, so they are set first.
    encoder.picture->format = AV_PIX_FMT_YUV420P;
    encoder.picture->width = width;
    encoder.picture->height = height;
    if (av_frame_get_buffer(encoder.picture, 32) < 0)
        return fail("yuv buffer alloc failed");

    auto state = std::make_shared<BakeWriterState>();
    state->output = output;
    state->outputPath = destinationPath;
    // Both futures are taken before the writer starts and bake waits on them alone. The thread is
    // detached and cannot be joined.
    std::future<bool> headerResult = state->headerResult.get_future();
    std::future<void> writerDone = state->writerDone.get_future();

    AVDictionary *options = nullptr;
    if (!params.encryptionKey.empty()) {
        av_dict_set(&options, "encryption_scheme", "cenc-aes-ctr", 0);
        av_dict_set(&options, "encryption_key", params.encryptionKey.c_str(), 0);
        if (!params.encryptionKid.empty())
            av_dict_set(&options, "encryption_kid", params.encryptionKid.c_str(), 0);
    }
    try {
        // Detached so that a blocked file system cannot hold bake beyond its timeouts. The thread
        // has its own reference to state and takes over options, which are freed here if it could
        // not be created.
        std::thread(writerThread, state, options).detach();
    } catch (const std::system_error &) {
        av_dict_free(&options);
        return fail("writer thread spawn failed");
    }
    // The writer frees the context from now on; a second free by the guard would corrupt memory.
    outputGuard.context = nullptr;

    auto abortWriter = [&] {
        std::lock_guard<std::mutex> guard(state->lock);
        state->abortRequested = true;
        state->wake.notify_all();
    };

    // On a timeout the writer may still be inside a file call. It sees abortRequested once it gets
    // to its loop, then frees the context and removes the file by itself.
    if (headerResult.wait_for(kHeaderWait) != std::future_status::ready) {
        abortWriter();
        return fail("output stalled during setup");
    }
    if (!headerResult.get()) {
        writerDone.wait_for(kWriterAfterFailureWait);
        std::lock_guard<std::mutex> guard(state->lock);
        return fail(state->errorText.empty() ? "output setup failed" : state->errorText);
    }

    // The container may have changed the stream's time base while writing its header.
    const AVRational streamTimeBase = encoder.stream->time_base;
    const AVRational encoderTimeBase = encoder.codec->time_base;
    // These three are copies because the stream belongs to the writer's context, which can be
    // freed while bake is still running.
    const int streamIndex = encoder.stream->index;

    // Hands every packet the encoder has ready to the writer; false when the writer has no
    // room within the wait or was told to stop.
    auto queuePackets = [&](std::string &text) {
        for (;;) {
            // EAGAIN means the encoder wants another picture, EOF that it is fully drained; either
            // way there is nothing more to queue now.
            const int received = avcodec_receive_packet(encoder.codec, encoder.packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0) {
                text = "bake encode rejected frame";
                return false;
            }
            encoder.packet->stream_index = streamIndex;
            // One slot, still in the encoder's time base, so it has to be set before the rescale.
            // At 25 fps with a stream time base of 1/12800, duration 1 becomes 512 and pts 3
            // becomes 1536.
            encoder.packet->duration = 1;
            av_packet_rescale_ts(encoder.packet, encoderTimeBase, streamTimeBase);
            // The encoder's packet is reused on the next round, so its content moves into a packet
            // of its own. That one belongs to the queue once it is pushed, and is freed here if
            // there is no room.
            AVPacket *queued = av_packet_alloc();
            if (!queued) {
                av_packet_unref(encoder.packet);
                text = "bake packet clone failed";
                return false;
            }
            av_packet_move_ref(queued, encoder.packet);
            std::unique_lock<std::mutex> guard(state->lock);
            const bool room = state->wake.wait_for(guard, kQueueRoomWait, [&] {
                return state->packets.size() < kMaxQueuedPackets || state->abortRequested;
            });
            if (!room || state->abortRequested) {
                av_packet_free(&queued);
                text = "bake output stalled";
                return false;
            }
            state->packets.push_back(queued);
            state->wake.notify_all();
        }
    };

    std::atomic<bool> failed{false};
    std::atomic<int64_t> framesEncoded{0};
    std::string bakeError;
    std::promise<void> decodingEnded;
    std::future<void> decodingEndedFuture = decodingEnded.get_future();
    // Either event may end the wait, but a promise can be fulfilled once; a second set_value would
    // throw.
    std::atomic<bool> endSignalled{false};

    // The output is F frames a second whatever the source's timing: slot n (shown from n / F
    // seconds on) holds the last source picture that began at or before n / F, so a slower
    // stretch repeats pictures, a faster one drops some, and the stretch of L ms is exactly
    // round(L * F / 1000) frames long.
    const int64_t slots = std::max<int64_t>(1, roundHalfAway(static_cast<double>(expectedLength) * fps / 1000.0));
    // This and the next two are plain variables: the pacer thread uses them while decoding, and
    // bake again after decoder.stop has joined that thread.
    int64_t nextSlot = 0;
    bool holding = false;        // encoder.picture holds a converted source picture
    int64_t lastSourceTime = -1; // of that picture, relative to the stretch
    auto slotStartMs = [&](int64_t slot) { return static_cast<double>(slot) * 1000.0 / fps; };
    // Encodes the held picture for each slot that begins before beforeMs. At 10 fps slots begin at
    // 0, 100 and 200. With a picture from 0 held and the next at 150, slots 0 and 100 get the held
    // one. If another follows at 180, slot 200 has not begun, so the picture from 150 is replaced
    // without being encoded. A slot that begins exactly at beforeMs is left to the new picture.
    auto encodeHeldUntil = [&](double beforeMs) {
        while (holding && nextSlot < slots && slotStartMs(nextSlot) < beforeMs) {
            encoder.picture->pts = nextSlot++;
            if (avcodec_send_frame(encoder.codec, encoder.picture) < 0)
                throw std::runtime_error("bake encode rejected frame");
            std::string text;
            if (!queuePackets(text))
                throw std::runtime_error(text);
            ++framesEncoded;
        }
    };

    decoder.setEventHandler([&](KxVideoEvent event, const std::string &text) {
        if (event == KxVideoEvent::Error) {
            failed.store(true);
            bakeError = "decode error: " + text;
        }
        if (!endSignalled.exchange(true))
            decodingEnded.set_value();
    });
    decoder.setFrameHandler([&](KxFramePtr frame) {
        // Exceptions are the way out of this handler: the pacer catches them, sends the Error
        // event and ends, and the event handler above then wakes bake.
        if (cancel.load())
            throw std::runtime_error("bake canceled");
        if (!frame || frame->isEmpty() || nextSlot >= slots)
            return;
        const int64_t p = frame->ptsMs();
        // A picture without a time follows the one before it.
        const int64_t d = p < 0 ? lastSourceTime + 1 : std::max<int64_t>(p - stretchStart, 0);
        // Held at 99 while decoding; 100 is reported when the file is complete. These calls come
        // from the pacer thread, the last one from bake's own.
        if (progress && expectedLength > 0)
            progress(static_cast<int>(std::min<int64_t>(100 * d / expectedLength, 99)));
        // The held picture fills every slot that begins before this one does.
        encodeHeldUntil(static_cast<double>(d));
        lastSourceTime = d;
        // The encoder may still hold a reference to the last picture's buffer, so the frame gets
        // its own copy before new pixels are written over it.
        if (av_frame_make_writable(encoder.picture) < 0)
            throw std::runtime_error("bake pixel convert failed");
        const uint8_t *planes[1] = {frame->data()};
        const int lines[1] = {frame->stride()};
        if (sws_scale(encoder.converter, planes, lines, 0, frame->height(), encoder.picture->data,
                      encoder.picture->linesize)
            < 0)
            throw std::runtime_error("bake pixel convert failed");
        holding = true;
    });

    std::string startError;
    if (!decoder.start(&startError)) {
        failed.store(true);
        bakeError = "start failed: " + startError;
    } else if (decodingEndedFuture.wait_for(kDecodingWait) != std::future_status::ready) {
        failed.store(true);
        bakeError = "bake timeout";
    }
    // Joins the decoder's threads. The handlers capture locals of this function, so the threads
    // must be gone before bakeError and the slot counters are used below.
    decoder.stop();
    decoder.close();

    if (!failed.load()) {
        // The last picture stays until the stretch's end; then the pictures the encoder still
        // holds are written too: drain it before the trailer.
        std::string text;
        try {
            encodeHeldUntil(slotStartMs(slots));
        } catch (const std::exception &exception) {
            failed.store(true);
            bakeError = exception.what();
        }
        // A null picture switches the encoder to draining, and queuePackets then runs until EOF.
        // This has to happen before inputFinished is set, or the writer could close the file
        // without the last packets.
        if (!failed.load() && (avcodec_send_frame(encoder.codec, nullptr) < 0 || !queuePackets(text))) {
            failed.store(true);
            bakeError = text.empty() ? "bake encode rejected frame" : text;
        }
    }

    if (failed.load()) {
        // The writer removes the unfinished file itself. The wait gives it time to do so before
        // bake returns, and bake returns even if it runs out.
        abortWriter();
        writerDone.wait_for(kWriterAfterFailureWait);
        if (error)
            *error = bakeError;
        return cancel.load() ? -2 : -1;
    }

    {
        std::lock_guard<std::mutex> guard(state->lock);
        state->inputFinished = true;
        state->wake.notify_all();
    }
    if (writerDone.wait_for(kFinalizeWait) != std::future_status::ready) {
        abortWriter();
        return fail("output stalled during finalize");
    }
    {
        std::lock_guard<std::mutex> guard(state->lock);
        if (state->writeFailed)
            return fail("output write failed");
    }
    // The writer has finished normally here and left a file without pictures, so it is removed on
    // this side.
    if (framesEncoded.load() == 0) {
        removeFile(destinationPath);
        return fail("no frames baked");
    }
    if (progress)
        progress(100);
    return 0;
}
