// The frame buffer pool: warm-up accounting, lending, taking frames back after a size
// change, abandoned buffers, and a pool that outlives the decoder that made it.

#include "screenmedia/engine/kxframebufferpool.h"
#include "screenmedia/engine/kxvideodecodercore.h"

#include <gtest/gtest.h>

namespace {

// Lends one slot of the pool as a 50 x 20 RGB24 frame (stride 152).
KxFramePtr lendFrame(const std::shared_ptr<KxFrameBufferPool> &pool, size_t bytes = 3040)
{
    // The default of 3040 bytes is the stride times the height: 50 * 3 = 150 bytes a row, padded
    // to 152, times 20 rows.
    KxVideoFrame *record = nullptr;
    uint8_t *buffer = nullptr;
    if (!pool->acquireSlot(bytes, record, buffer))
        return nullptr;
    // The frame is handed the shared pointer to its pool, which is what lets a held frame keep the
    // pool alive.
    record->install(buffer, pool, 50, 20, kxVideoStride(50, KxVideoOutputFormat::Rgb24), 40, 40, 0);
    // From here the smart pointer owns the record; letting it go is what brings the slot back to
    // the pool.
    return KxFramePtr(record);
}

} // namespace

TEST(FrameBufferPool, WarmupCountsLentSlotsAndRefusesEmptyRequests)
{
    struct Case
    {
        size_t bytes;
        int count;
        int expected;
    };
    // Zero bytes, a zero count and a negative count each meet a fresh pool, which must stay
    // without slots and without a slot size.
    for (const Case &c : {Case{0, 3, 0}, Case{3040, 0, 0}, Case{3040, -1, 0}}) {
        KxFrameBufferPool pool;
        EXPECT_EQ(pool.warmup(c.bytes, c.count), c.expected) << c.bytes << " " << c.count;
        EXPECT_EQ(pool.freeSlotCount(), 0);
        EXPECT_EQ(pool.slotSize(), 0u);
    }

    KxFrameBufferPool pool;
    EXPECT_EQ(pool.warmup(3040, 3), 3);
    EXPECT_EQ(pool.freeSlotCount(), 3);
    // The count is a target for live slots and not a number to add, so the result is again 3.
    EXPECT_EQ(pool.warmup(3040, 3), 3);
    EXPECT_EQ(pool.freeSlotCount(), 3) << "a second warm-up allocates nothing";
    // A new size replaces the free slots: three of 3040 bytes become three of 4096, not six in
    // all.
    EXPECT_EQ(pool.warmup(4096, 3), 3);
    EXPECT_EQ(pool.slotSize(), 4096u);
    EXPECT_EQ(pool.freeSlotCount(), 3);
}

TEST(FrameBufferPool, LendsOnlyBigEnoughSlotsAndTakesThemBack)
{
    auto pool = std::make_shared<KxFrameBufferPool>();
    ASSERT_EQ(pool->warmup(3040, 1), 1);
    KxVideoFrame *record = nullptr;
    uint8_t *buffer = nullptr;
    // One byte more than the slot holds is refused, and the output pointer stays null.
    EXPECT_FALSE(pool->acquireSlot(3041, record, buffer));
    EXPECT_EQ(record, nullptr);

    KxFramePtr frame = lendFrame(pool);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->stride(), 152);
    EXPECT_EQ(frame->sizeBytes(), 3040u);
    EXPECT_EQ(pool->freeSlotCount(), 0);
    // One slot is wanted and one is live, though lent, so nothing is allocated and the free count
    // stays 0.
    EXPECT_EQ(pool->warmup(3040, 1), 1) << "a lent slot counts as live";
    EXPECT_EQ(pool->freeSlotCount(), 0);

    frame.reset();
    EXPECT_EQ(pool->freeSlotCount(), 1);
    EXPECT_EQ(pool->liveSlots(), 1u);
}

TEST(FrameBufferPool, FrameOfAnOldSizeIsFreedWhenItComesBack)
{
    auto pool = std::make_shared<KxFrameBufferPool>();
    ASSERT_EQ(pool->warmup(3040, 2), 2);
    KxFramePtr frame = lendFrame(pool);
    ASSERT_TRUE(frame);
    // The lent slot of 3040 bytes counts towards the two, so the free old one goes and a single
    // slot of 4096 bytes is added.
    EXPECT_EQ(pool->warmup(4096, 2), 2);
    EXPECT_EQ(pool->liveSlots(), 2u);
    // The returning buffer no longer fits the slot size, so it is freed and not kept: live slots
    // fall from 2 to 1, and the one left is the free slot of 4096 bytes.
    frame.reset();
    EXPECT_EQ(pool->liveSlots(), 1u);
    EXPECT_EQ(pool->freeSlotCount(), 1);
}

TEST(FrameBufferPool, ReleasedBufferLeavesThePoolAndTheFrameKeepsItsSize)
{
    auto pool = std::make_shared<KxFrameBufferPool>();
    ASSERT_EQ(pool->warmup(3040, 1), 1);
    KxFramePtr frame = lendFrame(pool);
    // The slot stops counting as live at once, not when the frame goes. Letting the frame go
    // afterwards must not add a free slot.
    frame->releaseBuffer();
    EXPECT_TRUE(frame->isEmpty());
    EXPECT_EQ(frame->sizeBytes(), 0u);
    EXPECT_EQ(frame->data(), nullptr);
    EXPECT_EQ(frame->width(), 50);
    EXPECT_EQ(frame->height(), 20);
    EXPECT_EQ(pool->liveSlots(), 0u);
    frame.reset();
    EXPECT_EQ(pool->freeSlotCount(), 0);
}

TEST(FrameBufferPool, PoolOutlivesItsCoreWhileAFrameIsHeld)
{
    // A weak pointer watches the pool without keeping it alive.
    std::weak_ptr<KxFrameBufferPool> watch;
    KxFramePtr frame;
    {
        KxVideoDecoderCore core;
        // This shared pointer must stay inside the block: it ends there together with the core, so
        // the frame is left as the last owner.
        auto pool = core.pool();
        watch = pool;
        ASSERT_EQ(pool->warmup(3040, 1), 1);
        frame = lendFrame(pool);
    }
    ASSERT_FALSE(watch.expired()) << "the frame keeps its pool alive";
    // The pool takes the frame back and then goes with its last reference.
    frame.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(FrameBufferPool, PrivateFrameIsFreedByTheDeleter)
{
    KxFramePtr frame = KxVideoFrame::createPrivate(50, 20, KxVideoOutputFormat::Rgb24);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->stride(), 152);
    EXPECT_EQ(frame->sizeBytes(), 3040u);
    // A frame that was given no time reports -1, which cannot be mistaken for the picture at 0 ms.
    EXPECT_EQ(frame->ptsMs(), -1);
    frame.reset();
    // Four bytes a pixel give 50 * 4 = 200, which needs no padding, unlike the 150 bytes of RGB24.
    EXPECT_EQ(kxVideoStride(50, KxVideoOutputFormat::Rgba), 200);
}
