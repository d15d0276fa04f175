#pragma once
// The start of a program that loads many pictures and a GL driver touches
// tens of megabytes of fresh memory, one page fault per 4 KB page; on a
// virtual machine each fault costs tens of microseconds. A start heap keeps
// the program's blocks (large ones too) in one heap reserved at once and
// asks the kernel for huge pages there, so that fresh memory arrives 2 MB at
// a time, and freed blocks are reused instead of being handed back and
// faulted in again. What the program allocates and reads is the same.
#include <cstddef>

namespace plat {

// What reserveStartHeap did: the heap's range that takes huge pages, empty
// when the allocator is not the C library's own (as under a sanitizer).
struct StartHeap {
    const void* hugeFrom = nullptr;
    std::size_t hugeBytes = 0;
};

// Called first thing in main, before any thread starts: blocks up to
// largeBlockBytes (at most 32 MB), of every thread, come from the one heap,
// which grows by `reserve` and half of largeBlockBytes now.
StartHeap reserveStartHeap(std::size_t reserve, std::size_t largeBlockBytes);

} // namespace plat
