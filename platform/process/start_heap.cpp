#include "platform/process/start_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace plat {

namespace {

constexpr uintptr_t hugePage = uintptr_t(2) << 20;

// The heap's room after a reservation stays where it is: only this much of
// free room at its top goes back to the system.
constexpr std::size_t keptTop = std::size_t(256) << 20;

// The later growth of the heap, once the reservation is made.
constexpr int laterGrowth = 128 << 10;

} // namespace

StartHeap reserveStartHeap(std::size_t reserve, std::size_t largeBlockBytes)
{
    StartHeap heap;
    // mallopt answers 0 where the C library's allocator is not in use.
    if (mallopt(M_MMAP_THRESHOLD, int(largeBlockBytes)) == 0) {
        return heap;
    }
    mallopt(M_TRIM_THRESHOLD, int(keptTop));
    // The threads' blocks (the GL driver's, the sound device's) come from the
    // same heap, not from arenas of their own that take no advice.
    mallopt(M_ARENA_MAX, 1);
    // A block larger than the heap's free room makes it grow, by the block
    // and the whole reservation at once, so that the room is one mapping the
    // advice below covers.
    mallopt(M_TOP_PAD, int(reserve));
    void* first = std::malloc(largeBlockBytes / 2);
    if (first == nullptr) {
        mallopt(M_TOP_PAD, laterGrowth);
        return heap;
    }
    const uintptr_t from = (reinterpret_cast<uintptr_t>(first) + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t to = reinterpret_cast<uintptr_t>(::sbrk(0)) & ~(hugePage - 1);
    if (to > from && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) {
        heap.hugeFrom = reinterpret_cast<const void*>(from);
        heap.hugeBytes = to - from;
    }
    std::free(first);
    mallopt(M_TOP_PAD, laterGrowth);
    return heap;
}

} // namespace plat
