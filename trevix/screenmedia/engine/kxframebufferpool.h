#pragma once

#include "kxvideoframe.h"

#include <mutex>
#include <utility>
#include <vector>

// A small stack of equally sized pixel buffers, each paired with a frame record. Buffers are
// allocated only by warm-up and reused last in, first out.
class KxFrameBufferPool : public KxFrameBufferRecycler
{
public:
    KxFrameBufferPool() = default;
    ~KxFrameBufferPool() override;

    // Makes count slots of bytes each exist (lent ones count); returns the live slots.
    int warmup(size_t bytes, int count);
    bool acquireSlot(size_t bytes, KxVideoFrame *&frame, uint8_t *&buffer);
    void recycleSlot(KxVideoFrame *frame) override;
    void abandonBuffer(uint8_t *buffer, size_t bytes) override;
    int freeSlotCount() const;
    void clear();

    size_t slotSize() const;
    size_t liveSlots() const;

private:
    void freeIdleLocked();

    mutable std::mutex m_lock;
    size_t m_slotSize = 0;
    size_t m_liveSlots = 0;
    std::vector<std::pair<KxVideoFrame *, uint8_t *>> m_idle;
};
