#pragma once

// Single-threaded FFmpeg engine under the threaded player: demuxes, decodes and converts one
// video stream into pooled frames, either at the video's size or drawn onto a fixed canvas
// (the viewfinder). Every blocking FFmpeg call is bounded by a watchdog deadline on the
// engine clock, so a damaged, huge or stalled input ends with an error instead of blocking.
// Every public operation runs under one mutex; only the abort flag is written without it.

#include "kxengineclock.h"
#include "kxframebufferpool.h"
#include "kxvideoframe.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

struct KxVideoInfo
{
    int32_t width = 0;
    int32_t height = 0;
    double fps = 0.0;
    int64_t durationMs = 0;
    int64_t frameCount = 0;
    // The clockwise turn (0, 90, 180 or 270 degrees) the source's display matrix asks for;
    // width, height and every frame are already turned.
    int rotation = 0;
};

// Where a picture lands on the canvas: the visible target (x0..x1, y0..y1) and the source
// window (left..right, top..bottom, even positions so chroma planes stay aligned).
struct KxCanvasWindow
{
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false;
};

enum class KxDecodeStatus : int { Frame = 0, EndOfStream = 1, Interrupted = 2, NoFreeSlot = 3, Failed = 4 };

class KxVideoDecoderCore
{
public:
    // Watchdog deadlines of the three blocking operations.
    static constexpr int64_t kOpenDeadlineMs = 15000;
    static constexpr int64_t kDecodeDeadlineMs = 10000;
    static constexpr int64_t kSeekDeadlineMs = 3000;
    // Size guards: per side, pixels per picture, bytes per output picture.
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = 33000000;
    static constexpr int64_t kMaxOutputBytes = 268435456;

    KxVideoDecoderCore();
    ~KxVideoDecoderCore();
    KxVideoDecoderCore(const KxVideoDecoderCore &) = delete;
    KxVideoDecoderCore &operator=(const KxVideoDecoderCore &) = delete;

    // key: the CENC content key as 32 hexadecimal digits, empty for plain files.
    bool open(const std::string &path, KxVideoOutputFormat format, const std::string &key, std::string *err = nullptr);
    void close();
    bool isOpen();
    KxVideoInfo info();
    bool setViewfinder(int width, int height, uint8_t red, uint8_t green, uint8_t blue, std::string *err = nullptr);
    void clearViewfinder();
    bool setVideoRect(int x, int y, int width, int height, std::string *err = nullptr);
    bool seekMs(int64_t ms, std::string *err = nullptr);
    KxDecodeStatus decodeNext(KxFramePtr &out);
    std::string lastError();

    void setPoolDepth(int depth);
    size_t currentOutputBytes() const;
    int64_t frameDurationMs() const;

    // The owner interrupts the operation in progress (and later ones) until it clears it.
    void setAbortRequested(bool abort) { m_abort.store(abort); }

    std::shared_ptr<KxFrameBufferPool> pool() const { return m_pool; }

    // The clock of the watchdog; set before the core is used.
    void setClock(std::shared_ptr<KxEngineClock> clock);

    // Names of the demuxer options the last open passed (never their values).
    std::vector<std::string> lastOpenOptionNames();

    static KxCanvasWindow canvasWindow(int64_t rectX, int64_t rectY, int64_t rectWidth, int64_t rectHeight,
                                       int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight);

    int64_t nowMs();
    void armOpDeadlineMs(int64_t ms);
    void clearOpDeadline();
    static int interruptCb(void *opaque);

private:
    struct ScalerSetting
    {
        int sourceFormat = -1, sourceWidth = 0, sourceHeight = 0, targetWidth = 0, targetHeight = 0;
        int colorMatrix = 0, colorRange = 0, outputFormat = 0;
        bool operator==(const ScalerSetting &other) const;
    };

    bool setErr(const std::string &text, std::string *err);
    void releaseAll();
    void resetIoError();
    bool ensureSws(int sourceFormat, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                   int colorMatrix, int colorRange, std::string &error);
    KxFramePtr createOutputFrame(int width, int height, int stride, int64_t ptsMs, int64_t durationMs,
                                 std::string &error);
    KxFramePtr convertCurrentFrame(int64_t ptsMs, int64_t durationMs, std::string &error);
    // The decoded picture as it is to be shown: m_picture itself, or its copy turned as the
    // display matrix says (RGBA, so that every source format turns the same way).
    const AVFrame *orientedPicture(std::string &error);
    KxFramePtr convertToCanvas(const AVFrame *picture, int64_t ptsMs, int64_t durationMs, std::string &error);
    int outputStride(int width) const;
    bool watchdogFired() const { return m_watchdogFired.load(); }

    mutable std::mutex m_lock;
    std::atomic<bool> m_abort{false};
    bool m_open = false;
    std::atomic<bool> m_watchdogFired{false};
    bool m_seekUnavailable = false;
    std::shared_ptr<KxFrameBufferPool> m_pool;
    std::atomic<int> m_poolDepth{1};
    std::atomic<int64_t> m_deadlineMs{0};
    std::shared_ptr<KxEngineClock> m_clock;
    std::string m_lastError;
    std::vector<std::string> m_lastOpenOptions;

    AVFormatContext *m_format = nullptr;
    AVIOContext *m_io = nullptr;
    AVCodecContext *m_decoder = nullptr;
    AVFrame *m_picture = nullptr;
    AVPacket *m_packet = nullptr;
    SwsContext *m_scaler = nullptr;
    int m_rotation = 0;
    AVFrame *m_upright = nullptr;   // m_picture in RGBA, before the turn
    AVFrame *m_oriented = nullptr;  // the turned picture
    SwsContext *m_uprightScaler = nullptr;
    int m_videoStream = -1;
    int m_timeBaseNum = 0;
    int m_timeBaseDen = 1;
    double m_fps = 0.0;
    int m_outputFormat = 0;
    int64_t m_durationMs = 0;
    int64_t m_frameCount = 0;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    bool m_viewfinderSet = false;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    int m_rectX = 0, m_rectY = 0, m_rectWidth = 0, m_rectHeight = 0;
    bool m_rectSet = false;
    uint8_t m_fillRed = 0, m_fillGreen = 0, m_fillBlue = 0;
    bool m_seekPending = false;
    int64_t m_seekTargetMs = 0;
    bool m_endOfStream = false;
    bool m_drainSent = false;
    bool m_scalerValid = false;
    ScalerSetting m_scalerSetting;
    int m_planeCount = 0;
    int m_planeStep[4] = {0, 0, 0, 0};
    int m_alphaPlane = -1;
    bool m_paletteFormat = false;
    int64_t m_currentDurationMs = 0;
};
