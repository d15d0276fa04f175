// The start heap: large blocks, of any thread, come from the reserved heap,
// and that heap is advised for huge pages (the kernel's own record of the
// mapping says so).
#include "platform/process/start_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace plat {
namespace {

// The VmFlags line of the mapping holding `address`, from /proc/self/smaps.
std::string mappingFlags(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

TEST(StartHeap, LargeBlocksLandInTheReservedHugePageHeap)
{
    const std::size_t reserve = std::size_t(64) << 20;
    const StartHeap heap = reserveStartHeap(reserve, std::size_t(32) << 20);
    if (heap.hugeBytes == 0) {
        GTEST_SKIP() << "the C library's allocator is not in use (a sanitizer's is)";
    }
    EXPECT_GE(heap.hugeBytes, reserve - (std::size_t(4) << 20));
    EXPECT_NE(mappingFlags(heap.hugeFrom).find(" hg"), std::string::npos) << mappingFlags(heap.hugeFrom);

    // A block larger than the library's usual threshold for blocks of their
    // own comes from the heap; all of it past its first 2 MB is advised.
    const std::size_t size = std::size_t(4) << 20;
    char* block = static_cast<char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    const auto at = reinterpret_cast<uintptr_t>(block);
    const auto from = reinterpret_cast<uintptr_t>(heap.hugeFrom);
    EXPECT_GE(at + (std::size_t(2) << 20), from);
    EXPECT_LE(at + size, from + heap.hugeBytes);
    const char* last = block + size - 1;
    EXPECT_NE(mappingFlags(last).find(" hg"), std::string::npos) << mappingFlags(last);
    std::free(block);

    // So does a block of another thread.
    char* threads = nullptr;
    std::thread([&] { threads = static_cast<char*>(std::malloc(size)); }).join();
    ASSERT_NE(threads, nullptr);
    const char* threadsLast = threads + size - 1;
    EXPECT_NE(mappingFlags(threadsLast).find(" hg"), std::string::npos) << mappingFlags(threadsLast);
    std::free(threads);
}

} // namespace
} // namespace plat
