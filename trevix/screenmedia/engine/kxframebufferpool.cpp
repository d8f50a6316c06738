#include "kxframebufferpool.h"

#include <algorithm>
#include <new>

KxFrameBufferPool::~KxFrameBufferPool()
{
    clear();
}

void KxFrameBufferPool::freeIdleLocked()
{
    for (auto &slot : m_idle) {
        delete[] slot.second;
        delete slot.first;
    }
    m_liveSlots -= std::min(m_liveSlots, m_idle.size());
    m_idle.clear();
}

int KxFrameBufferPool::warmup(size_t bytes, int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (bytes == 0 || count <= 0)
        return 0;
    if (bytes != m_slotSize) {
        freeIdleLocked();
        m_slotSize = bytes;
    }
    try {
        m_idle.reserve(static_cast<size_t>(count));
    } catch (...) {
    }
    while (m_liveSlots < static_cast<size_t>(count)) {
        auto *buffer = new (std::nothrow) uint8_t[m_slotSize + kKxFrameWriteSlack];
        if (!buffer)
            break;
        auto *record = new (std::nothrow) KxVideoFrame;
        if (!record) {
            delete[] buffer;
            break;
        }
        try {
            m_idle.emplace_back(record, buffer);
        } catch (...) {
            delete record;
            delete[] buffer;
            break;
        }
        ++m_liveSlots;
    }
    return static_cast<int>(m_liveSlots);
}

bool KxFrameBufferPool::acquireSlot(size_t bytes, KxVideoFrame *&frame, uint8_t *&buffer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_idle.empty() || m_slotSize < bytes)
        return false;
    frame = m_idle.back().first;
    buffer = m_idle.back().second;
    m_idle.pop_back();
    return true;
}

void KxFrameBufferPool::recycleSlot(KxVideoFrame *frame)
{
    if (!frame)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    uint8_t *buffer = frame->m_buffer;
    frame->m_buffer = nullptr;
    frame->m_recycler.reset();
    const size_t bytes = static_cast<size_t>(static_cast<int64_t>(frame->m_stride) * frame->m_height);
    if (buffer && bytes == m_slotSize) {
        try {
            m_idle.emplace_back(frame, buffer);
            return;
        } catch (...) {
        }
    }
    delete[] buffer;
    delete frame;
    if (m_liveSlots > 0)
        --m_liveSlots;
}

void KxFrameBufferPool::abandonBuffer(uint8_t *buffer, size_t)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (buffer)
        delete[] buffer;
    if (m_liveSlots > 0)
        --m_liveSlots;
}

int KxFrameBufferPool::freeSlotCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_idle.size());
}

void KxFrameBufferPool::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    freeIdleLocked();
    m_slotSize = 0;
}

size_t KxFrameBufferPool::slotSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_slotSize;
}

size_t KxFrameBufferPool::liveSlots() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_liveSlots;
}
