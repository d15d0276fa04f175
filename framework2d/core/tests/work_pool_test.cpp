/*
 * Checks the pool's accounting and the heap that takes its array from it. The fixture frees its
 * pool in TearDown, which runs even when an ASSERT ends a test early. The tests read used and
 * cursor directly to see that a granted request takes its rounded size and a refused one takes
 * nothing. The heap tests then cover order, capacity and failed creation.
 */
#include "framework2d/core/work_pool.h"
#include "framework2d/core/min_heap.h"

#include <gtest/gtest.h>

#include <vector>

namespace fw2d {
namespace {

struct PoolFixture : ::testing::Test {
    WorkPool pool;
    void TearDown() override { poolFree(pool); }
};

TEST_F(PoolFixture, AllocationsRoundUpToFourBytesAndAreZeroed)
{
    ASSERT_EQ(poolCreate(pool, 64), 1);
    struct Case { uint32_t ask; uint32_t takes; };
    // Sizes go up to the next multiple of 4: 5 takes 8, while 0 takes nothing yet still gives a
    // non-null pointer.
    for (Case c : {Case{1, 4}, Case{2, 4}, Case{3, 4}, Case{4, 4}, Case{5, 8}, Case{0, 0}}) {
        uint32_t before = pool.used;
        auto* p = static_cast<uint8_t*>(poolAlloc(pool, c.ask));
        ASSERT_NE(p, nullptr) << c.ask;
        EXPECT_EQ(pool.used - before, c.takes) << c.ask;
        for (uint32_t i = 0; i < c.takes; ++i)
            EXPECT_EQ(p[i], 0);
        std::fill(p, p + c.takes, 0xAB);
    }
}

TEST_F(PoolFixture, ZeroByteAllocationReturnsTheCursor)
{
    ASSERT_EQ(poolCreate(pool, 16), 1);
    poolAlloc(pool, 4);
    uint8_t* cursor = pool.cursor;
    EXPECT_EQ(poolAlloc(pool, 0), cursor);
    EXPECT_EQ(pool.used, 4u);
}

TEST_F(PoolFixture, ExactFitThenNullThenResetGivesTheBlockBack)
{
    ASSERT_EQ(poolCreate(pool, 40), 1);
    void* first = poolAlloc(pool, 40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(poolAlloc(pool, 1), nullptr);
    // Leaves a nonzero byte behind, so the zero found after the reset proves a refill and not
    // untouched memory.
    static_cast<uint8_t*>(first)[0] = 7;
    poolReset(pool);
    auto* again = static_cast<uint8_t*>(poolAlloc(pool, 40));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again[0], 0) << "reused memory is zero-filled again";
}

TEST_F(PoolFixture, SizeRoundsUpAndUnallocatedPoolRefuses)
{
    EXPECT_EQ(poolAlloc(pool, 4), nullptr);
    poolReset(pool);  // harmless on a pool never created
    ASSERT_EQ(poolCreate(pool, 10), 1);
    EXPECT_EQ(pool.size, 12u);
    // 20 is already a multiple of 4 and stays, unlike 10, which became 12.
    ASSERT_EQ(poolCreate(pool, 20), 1) << "creating again frees the old block first";
    EXPECT_EQ(pool.size, 20u);
    poolFree(pool);
    EXPECT_EQ(pool.allocated, 0);
    EXPECT_EQ(pool.size, 0u);
    EXPECT_EQ(poolAlloc(pool, 4), nullptr);
}

TEST_F(PoolFixture, HugeRequestsFailInsteadOfWrapping)
{
    ASSERT_EQ(poolCreate(pool, 64), 1);
    poolAlloc(pool, 8);
    // Above 0xFFFFFFFC, rounding up would wrap: both 0xFFFFFFFF and 0xFFFFFFFD would become 0 and
    // seem to fit.
    EXPECT_EQ(poolAlloc(pool, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(poolAlloc(pool, 0xFFFFFFFDu), nullptr);
    // 0x40000000 items of 8 bytes make 0x200000000, which is 0 in 32 bits, so the size has to be
    // computed in 64.
    EXPECT_EQ(poolAllocArray<uint64_t>(pool, 0x40000000u), nullptr);
    EXPECT_EQ(pool.used, 8u);
}

TEST_F(PoolFixture, HeapHoldsCapacityMinusOneAndPopsInKeyOrder)
{
    ASSERT_EQ(poolCreate(pool, 4096), 1);
    MinHeap heap;
    ASSERT_EQ(heapCreate(heap, 128, pool), 1);
    // Keys out of order, with repeats; values record insertion order.
    std::vector<uint32_t> keys;
    // 37 and 50 share no factor, so the keys run through all of 0 to 49 twice and begin a third
    // round: each key comes two or three times.
    for (int i = 0; i < 127; ++i)
        keys.push_back(static_cast<uint32_t>((i * 37) % 50));
    for (int i = 0; i < 127; ++i)
        ASSERT_EQ(heapPush(heap, keys[i], i), 1) << i;
    EXPECT_EQ(heapPush(heap, 1, 999), 0) << "the 128th push finds the heap full";

    uint32_t lastKey = 0;
    for (int i = 0; i < 127; ++i) {
        // Read before the pop, because heapPopValue returns the value without its key.
        uint32_t key = heap.items[0].key;
        EXPECT_GE(key, lastKey);
        lastKey = key;
        int32_t value = heapPopValue(heap);
        ASSERT_GE(value, 0);
        // The value is the insertion index, so this shows that key and value stayed together
        // through all the moves.
        EXPECT_EQ(keys[value], key);
    }
    EXPECT_EQ(heapPopValue(heap), -1);
    EXPECT_EQ(heapPop(heap), 0);
}

TEST_F(PoolFixture, HeapKeysCompareUnsigned)
{
    ASSERT_EQ(poolCreate(pool, 256), 1);
    MinHeap heap;
    ASSERT_EQ(heapCreate(heap, 8, pool), 1);
    // Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would be negative and come out before
    // 5.
    heapPush(heap, 0x80000000u, 1);
    heapPush(heap, 5, 2);
    heapPush(heap, 0xFFFFFFFFu, 3);
    EXPECT_EQ(heapPopValue(heap), 2);
    EXPECT_EQ(heapPopValue(heap), 1);
    EXPECT_EQ(heapPopValue(heap), 3);
}

TEST_F(PoolFixture, HeapCreateFailsWhenThePoolIsFull)
{
    ASSERT_EQ(poolCreate(pool, 16), 1);
    MinHeap heap;
    // Four entries of 8 bytes need 32, twice what the pool has; the failed heap keeps capacity 0,
    // so the push is refused too.
    EXPECT_EQ(heapCreate(heap, 4, pool), 0);
    EXPECT_EQ(heapPush(heap, 1, 1), 0);
}

} // namespace
} // namespace fw2d

namespace fw2d {
namespace {

TEST(PoolAlignment, TypedAllocationsAreAlignedAndFailuresTakeNothing)
{
    WorkPool pool;
    ASSERT_EQ(poolCreate(pool, 64), 1);
    ASSERT_NE(poolAlloc(pool, 4), nullptr);  // cursor now 4 past an aligned base
    // 4 bytes used, 4 of padding and 16 of data bring used to 24.
    auto* wide = poolAllocArray<uint64_t>(pool, 2);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % alignof(uint64_t), 0u);
    EXPECT_EQ(pool.used, 24u) << "4 bytes of padding were used up";
    uint32_t used = pool.used;
    // Eight items need 64 bytes and only 40 are left.
    EXPECT_EQ(poolAllocArray<uint64_t>(pool, 8), nullptr);
    EXPECT_EQ(pool.used, used);
    poolFree(pool);
}

} // namespace
} // namespace fw2d
