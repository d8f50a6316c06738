/*
 * Gives picture buffers their life cycle: a frame either borrows its pixels from a recycler or
 * owns them outright, and whether it holds a recycler decides how they go back. A dying KxFramePtr
 * passes a borrowed frame to its recycler whole, while a private frame is deleted and frees its
 * own buffer.
 */
#include "kxvideoframe.h"

#include <new>

KxFrameBufferRecycler::~KxFrameBufferRecycler() = default;

int32_t kxVideoStride(int32_t width, KxVideoOutputFormat format)
{
    if (format == KxVideoOutputFormat::Rgba)
        return 4 * width;
    // Width 5 needs 15 bytes, and (15 + 3) & ~3 makes that 16.
    return (3 * width + 3) & ~3;
}

KxVideoFrame::~KxVideoFrame()
{
    releaseBuffer();
    m_recycler.reset();
}

size_t KxVideoFrame::sizeBytes() const
{
    if (!m_buffer)
        return 0;
    return static_cast<size_t>(static_cast<int64_t>(m_stride) * m_height);
}

void KxVideoFrame::releaseBuffer()
{
    if (!m_buffer)
        return;
    if (m_recycler)
        m_recycler->abandonBuffer(m_buffer, static_cast<size_t>(static_cast<int64_t>(m_stride) * m_height));
    else
        delete[] m_buffer;
    m_buffer = nullptr;
    // With no recycler left, KxFrameShellDeleter deletes this shell instead of recycling it, as
    // its buffer is already handed over.
    m_recycler.reset();
}

void KxVideoFrame::install(uint8_t *buffer, std::shared_ptr<KxFrameBufferRecycler> recycler, int width, int height,
                           int stride, int64_t ptsMs, int64_t durationMs, int format)
{
    m_buffer = buffer;
    m_recycler = std::move(recycler);
    m_width = width;
    m_height = height;
    m_stride = stride;
    m_ptsMs = ptsMs;
    m_durationMs = durationMs;
    m_format = format;
}

KxFramePtr KxVideoFrame::createPrivate(int width, int height, KxVideoOutputFormat format)
{
    if (width < 1 || height < 1)
        return nullptr;
    const int stride = kxVideoStride(width, format);
    // The slack is allocated but not counted by sizeBytes(), which stays stride x height.
    auto *buffer = new (std::nothrow) uint8_t[static_cast<size_t>(stride) * height + kKxFrameWriteSlack];
    if (!buffer)
        return nullptr;
    KxFramePtr frame(new (std::nothrow) KxVideoFrame);
    if (!frame) {
        delete[] buffer;
        return nullptr;
    }
    frame->install(buffer, nullptr, width, height, stride, -1, 0, static_cast<int>(format));
    return frame;
}

void KxFrameShellDeleter::operator()(KxVideoFrame *frame) const
{
    if (!frame)
        return;
    if (frame->m_recycler) {
        // Keep the pool alive until it has taken the frame, even when this frame held the
        // last other reference to it.
        std::shared_ptr<KxFrameBufferRecycler> keep = frame->m_recycler;
        keep->recycleSlot(frame);
        return;
    }
    delete frame;
}
