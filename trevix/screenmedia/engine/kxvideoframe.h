#pragma once

// Decoded pictures of the video engine. The engine uses no toolkit classes: frames travel
// between threads as owning pointers whose deleter hands the pixel buffer back to the pool
// that lent it, so steady playback allocates nothing per picture.

#include <cstddef>
#include <cstdint>
#include <memory>

// Pixel layout of every output frame; any value other than Rgba is treated as Rgb24.
enum class KxVideoOutputFormat : int32_t { Rgb24 = 0, Rgba = 1 };

class KxVideoFrame;

// Takes lent frames back. The pool is reached by frames only through this interface.
class KxFrameBufferRecycler
{
public:
    virtual ~KxFrameBufferRecycler();
    virtual void recycleSlot(KxVideoFrame *frame) = 0;
    virtual void abandonBuffer(uint8_t *buffer, size_t bytes) = 0;
};

// Returns a frame to its pool, or frees a frame that owns a private buffer. Holds no state.
struct KxFrameShellDeleter
{
    void operator()(KxVideoFrame *frame) const;
};

using KxFramePtr = std::unique_ptr<KxVideoFrame, KxFrameShellDeleter>;

// Bytes per row: 4 x width for Rgba, otherwise 3 x width rounded up to a multiple of 4.
// swscale writes whole SIMD words, up to this many bytes past the last row's pixels when a
// row's bytes are not a multiple of its word: every frame buffer has this much room behind it.
constexpr size_t kKxFrameWriteSlack = 64;
int32_t kxVideoStride(int32_t width, KxVideoOutputFormat format);

class KxVideoFrame
{
public:
    KxVideoFrame() = default;
    ~KxVideoFrame();
    KxVideoFrame(const KxVideoFrame &) = delete;
    KxVideoFrame &operator=(const KxVideoFrame &) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    int64_t ptsMs() const { return m_ptsMs; }
    int64_t durationMs() const { return m_durationMs; }
    int format() const { return m_format; }
    uint8_t *data() const { return m_buffer; }
    size_t sizeBytes() const;
    bool isEmpty() const { return m_buffer == nullptr; }

    // Gives the buffer up at once (to the pool as abandoned, or freed); sizes and times stay.
    void releaseBuffer();

    // Installs a buffer and the picture fields. With a recycler the buffer is the pool's;
    // without one the frame owns it and frees it with delete[].
    void install(uint8_t *buffer, std::shared_ptr<KxFrameBufferRecycler> recycler, int width, int height,
                 int stride, int64_t ptsMs, int64_t durationMs, int format);

    // Builds a frame that owns a private buffer of stride x height bytes (null when the
    // allocation fails).
    static KxFramePtr createPrivate(int width, int height, KxVideoOutputFormat format);

private:
    friend class KxFrameBufferPool;
    friend struct KxFrameShellDeleter;

    uint8_t *m_buffer = nullptr;
    std::shared_ptr<KxFrameBufferRecycler> m_recycler;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stride = 0;
    int64_t m_ptsMs = -1;
    int64_t m_durationMs = 0;
    int32_t m_format = 0;
};
