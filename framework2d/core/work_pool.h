#pragma once
// WorkPool: the bump allocator over one block from which a 2D client takes
// all its memory. Allocations are rounded up to 4 bytes and zero-filled;
// nothing is freed singly, poolReset rewinds the whole pool.
#include <cstddef>
#include <cstdint>

namespace fw2d {

struct WorkPool {
    uint8_t* base = nullptr;    // the block
    uint8_t* cursor = nullptr;  // next free byte
    uint32_t size = 0;          // block size, a multiple of 4
    uint32_t used = 0;          // bytes handed out
    int allocated = 0;
};

void poolConstruct(WorkPool& pool);
// Frees an existing block first; 1, or 0 when the block cannot be had.
int poolCreate(WorkPool& pool, uint32_t size);
void poolFree(WorkPool& pool);
void poolReset(WorkPool& pool);
// n rounded up to 4 zeroed bytes, or null when the pool is not allocated or full.
void* poolAlloc(WorkPool& pool, uint32_t n);

// As poolAlloc, but first moves the cursor to a multiple of `align` (a power
// of two) so that records holding pointers or 64-bit fields are aligned; the
// skipped bytes are used up.
void* poolAllocAligned(WorkPool& pool, uint32_t n, uint32_t align);

// Typed convenience: count zeroed, aligned objects of an implicit-lifetime type.
template <typename T>
T* poolAllocArray(WorkPool& pool, uint32_t count)
{
    uint64_t bytes = uint64_t(sizeof(T)) * count;
    if (bytes > 0xFFFFFFF0u)
        return nullptr;
    return static_cast<T*>(poolAllocAligned(pool, static_cast<uint32_t>(bytes), alignof(T)));
}

} // namespace fw2d
