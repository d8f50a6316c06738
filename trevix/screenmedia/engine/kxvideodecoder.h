#pragma once

// The video player of the engine: a decoder thread keeps a short queue of converted frames
// filled, a pacer thread hands each frame to the frame handler when it is due on the engine
// clock. Adds a playback range that loops or stops, end and error events, seamless looping
// of the presentation clock, and a stop that may be called from any thread, a handler too.

#include "kxengineclock.h"
#include "kxvideodecodercore.h"
#include "kxvideoframe.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

enum class KxPlaybackEndMode : int32_t { Loop = 0, Stop = 1 };

enum class KxVideoEvent : int32_t { Finished = 0, Error = 1 };

// One bake: the part of the source that fills the output, the output size and rate, the
// stretch and the keys (hexadecimal text; an empty encryption key writes a plain file).
struct KxBakeParams
{
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t fps = 0;
    int64_t startMs = 0;
    int64_t endMs = 0;
    int32_t rotation = 0;
    std::string decryptionKey;
    std::string encryptionKey;
    // Not used: FFmpeg's MP4 writer draws its own initialisation vector for every sample.
    std::string encryptionIv;
    std::string encryptionKid;
};

class KxVideoDecoder
{
public:
    using FrameHandler = std::function<void(KxFramePtr)>;
    using EventHandler = std::function<void(KxVideoEvent, const std::string &)>;

    KxVideoDecoder();
    ~KxVideoDecoder();
    KxVideoDecoder(const KxVideoDecoder &) = delete;
    KxVideoDecoder &operator=(const KxVideoDecoder &) = delete;

    bool open(const std::string &path, KxVideoOutputFormat format, std::string *err = nullptr);
    bool isOpen();
    void close();
    void setDecryptionKey(const std::string &key);
    KxVideoInfo info();
    bool setViewfinder(int width, int height, uint8_t red, uint8_t green, uint8_t blue);
    void clearViewfinder();
    bool setVideoRect(int x, int y, int width, int height);

    bool setPlaybackRange(int64_t startMs, int64_t endMs, KxPlaybackEndMode mode);
    void clearPlaybackRange();
    void setFrameHandler(FrameHandler handler);
    void setEventHandler(EventHandler handler);
    bool start(std::string *err = nullptr);
    void stop();
    void setPacingEnabled(bool enabled);
    void setBufferedFrames(int count);
    int bufferedFrames() const { return m_bufferedFrames; }
    bool isRunning() const { return m_running.load(); }
    bool onWorkerThread();
    std::string lastError();
    void applyRangeOnDecoder();

    // The clock of the pacing (frames wait until due on it) and of the core's watchdog.
    void setClock(std::shared_ptr<KxEngineClock> clock);
    void setWatchdogClock(std::shared_ptr<KxEngineClock> clock);

    // The first picture at or after positionMs of a file, decoded by a private core.
    static KxFramePtr decodeOneFrame(const std::string &path, KxVideoOutputFormat format, const std::string &key,
                                     int64_t positionMs, std::string *err = nullptr);
    // The stream summary of a file (the video's own size).
    static bool probeInfo(const std::string &path, const std::string &key, KxVideoInfo *out,
                          std::string *err = nullptr);

    // Re-encodes a stretch of the source into an MPEG-4 Part 2 file of the output size,
    // optionally CENC-encrypted. 0 success, -1 failure, -2 failure while cancel is set.
    static int bake(const std::string &sourcePath, const std::string &destinationPath, const KxBakeParams &params,
                    const std::function<void(int)> &progress, const std::atomic<bool> &cancel,
                    std::string *error = nullptr);

private:
    void requestRestart();
    void decoderLoop();
    void pacerLoop();
    bool waitUntilDue(int64_t ptsMs, uint64_t generation);
    bool interruptiblePause();
    void emitEvent(KxVideoEvent event, const std::string &text);
    void failLoop(const std::string &text);
    void recordError(const std::string &text);
    void clearQueueLocked();
    void shiftClock(int64_t rangeStart, int64_t rangeEnd);
    void leaveLoop(bool pacer);

    std::unique_ptr<KxVideoDecoderCore> m_core;
    std::string m_decryptionKey;

    std::mutex m_handlerLock;
    std::shared_ptr<FrameHandler> m_frameHandler;
    std::shared_ptr<EventHandler> m_eventHandler;

    std::mutex m_rangeLock;
    bool m_rangeSet = false;
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = 0;
    KxPlaybackEndMode m_endMode = KxPlaybackEndMode::Loop;

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_pacingEnabled{true};
    int m_bufferedFrames = 3;
    std::atomic<bool> m_restartRequested{false};
    std::atomic<bool> m_running{false};
    std::atomic<uint64_t> m_generation{0};

    std::mutex m_queueLock;
    std::condition_variable m_queueCondition;
    std::deque<KxFramePtr> m_queue;
    bool m_rangeEnded = false;
    bool m_endOfFile = false;
    bool m_failed = false;
    bool m_pacerExited = false;
    bool m_queueReset = false;

    std::mutex m_controlLock;
    std::condition_variable m_controlCondition;
    int m_exitCount = 0;
    std::thread::id m_workerThread;
    std::string m_lastError;

    // Pacer thread only.
    int64_t m_anchorWallMs = 0;
    int64_t m_anchorPtsMs = 0;
    bool m_anchored = false;

    std::shared_ptr<KxEngineClock> m_clock;
    std::thread m_pacerThread;
    std::thread m_decoderThread;
};
