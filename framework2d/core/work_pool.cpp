/*
 * Hands out zeroed memory from one malloc block by moving a cursor forward. used and cursor
 * advance together, so cursor stays at base + used, and a request that would carry used past size
 * is refused. After poolReset the bytes behind earlier pointers are handed out again, and after
 * poolFree those pointers are dangling.
 */
#include "framework2d/core/work_pool.h"

#include <cstdlib>
#include <cstring>

namespace fw2d {

// Overwrites the fields without freeing, so a block still held must go through poolFree first.
void poolConstruct(WorkPool& pool) { pool = WorkPool{}; }

int poolCreate(WorkPool& pool, uint32_t size)
{
    poolFree(pool);
    // Above this value the rounding below would wrap to 0.
    if (size > 0xFFFFFFFCu)
        size = 0xFFFFFFFCu;
    uint32_t rounded = (size + 3u) & ~3u;
    // malloc(0) may return null, which would look like a failure, so size 0 asks for 4 bytes.
    pool.base = static_cast<uint8_t*>(std::malloc(rounded ? rounded : 4));
    if (!pool.base) {
        pool.cursor = nullptr;
        pool.size = pool.used = 0;
        pool.allocated = 0;
        return 0;
    }
    pool.cursor = pool.base;
    pool.size = rounded;
    pool.used = 0;
    pool.allocated = 1;
    return 1;
}

void poolFree(WorkPool& pool)
{
    if (!pool.allocated)
        return;
    std::free(pool.base);
    pool.base = nullptr;
    pool.cursor = nullptr;
    pool.size = pool.used = 0;
    pool.allocated = 0;
}

void poolReset(WorkPool& pool)
{
    if (!pool.allocated)
        return;
    pool.used = 0;
    pool.cursor = pool.base;
}

void* poolAlloc(WorkPool& pool, uint32_t n)
{
    if (!pool.allocated || n > 0xFFFFFFFCu)
        return nullptr;
    n = (n + 3u) & ~3u;
    // Summed in 64 bits so that a large n cannot wrap and pass.
    if (uint64_t(pool.used) + n > pool.size)
        return nullptr;
    uint8_t* p = pool.cursor;
    pool.cursor += n;
    pool.used += n;
    std::memset(p, 0, n);
    return p;
}

void* poolAllocAligned(WorkPool& pool, uint32_t n, uint32_t align)
{
    if (!pool.allocated)
        return nullptr;
    uintptr_t at = reinterpret_cast<uintptr_t>(pool.cursor);
    // With align 8, an address 4 past a multiple gives 4; the outer % turns 8 into 0 when it is
    // already aligned.
    uint32_t pad = static_cast<uint32_t>((align - at % align) % align);
    if (uint64_t(pool.used) + pad > pool.size)
        return nullptr;
    uint8_t* before = pool.cursor;
    uint32_t usedBefore = pool.used;
    pool.cursor += pad;
    pool.used += pad;
    void* p = poolAlloc(pool, n);
    if (!p) {
        // Gives the padding back, so a refused request takes nothing.
        pool.cursor = before;
        pool.used = usedBefore;
    }
    return p;
}

} // namespace fw2d
