// Packed pictures: gzip or plain, and files that lie about their size.
#include "billiards/assets/pvk_image.h"
#include "billiards/assets/tests/asset_folder.h"
#include "platform/assetio/billiards_writers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

// The largest single block the program takes from the heap while a
// LargestBlock meter runs (the pvk tests ask what a load costs).
namespace {
// This is true only while a LargestBlock lives, so allocations made by the test framework and the
// fixtures outside that span leave the record alone. Both values are atomic because operator new
// may be entered from several threads at once.
std::atomic<bool> pvkMeterOn{false};
std::atomic<std::size_t> pvkLargestBlock{0};
} // namespace

// Replaces the global allocation function for the whole test program. The array and nothrow forms
// below forward here, so one place does the measuring. Its blocks come from malloc, and so every
// operator delete below must hand them to free.
void* operator new(std::size_t size)
{
    if (pvkMeterOn.load(std::memory_order_relaxed)) {
        std::size_t seen = pvkLargestBlock.load(std::memory_order_relaxed);
        // A failed exchange reloads `seen` with the current record, so the loop ends once this
        // size is stored or another thread has recorded one at least as large. With a record of
        // 1024, a request for 4096 replaces it and a request for 512 does not enter the loop body.
        while (size > seen && !pvkLargestBlock.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would be taken here for exhausted memory, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form must report failure as null, and since it is noexcept, an escaping
    // bad_alloc would end the program.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace billiards {
namespace {

// Measures from construction to destruction. The record and the switch are globals, so meters must
// not be nested: an inner one would zero the outer one's record and switch measuring off when it
// ends.
class LargestBlock {
public:
    LargestBlock()
    {
        pvkLargestBlock = 0;
        pvkMeterOn = true;
    }
    ~LargestBlock() { pvkMeterOn = false; }
    std::size_t bytes() const { return pvkLargestBlock; }
};

using PvkImageTest = testing::AssetFolderTest;

std::vector<uint32_t> stripes(int w, int h)
{
    std::vector<uint32_t> p(std::size_t(w) * h);
    for (int i = 0; i < w * h; ++i) {
        // Pixel 1 is 0x010203 and pixel 2 is 0x020406; from pixel 255 on the product passes 24
        // bits and the mask cuts it, giving 0x0100FD there. The product is computed as int, so a
        // picture of more than about 32,500 pixels would overflow it.
        p[std::size_t(i)] = uint32_t(i * 0x010203) & 0xFFFFFF;
    }
    return p;
}

std::vector<uint32_t> pixelsOf(const plat::Picture& p)
{
    // Reads width times height values in one run, which relies on the rows lying next to each
    // other without padding.
    return std::vector<uint32_t>(p.pixels(), p.pixels() + std::size_t(p.width()) * p.height());
}

using testing::set32;

TEST_F(PvkImageTest, PackedAndPlainPicturesLoadAlike)
{
    // Rows well past the room of the largest headers and colour table.
    const std::vector<uint32_t> pixels = stripes(70, 50);
    put("packed.pvk", assets::encodePvk(70, 50, pixels));
    put("plain.pvk", assets::encodeBmp(70, 50, pixels));
    plat::Picture packed, plain;
    ASSERT_EQ(loadPvkImage("packed.pvk", packed), PvkLoaded);
    ASSERT_EQ(loadPvkImage("PLAIN.PVK", plain), PvkLoaded);  // found without regard to case
    EXPECT_EQ(packed.width(), 70);
    EXPECT_EQ(packed.height(), 50);
    EXPECT_EQ(pixelsOf(packed), pixels);
    EXPECT_EQ(pixelsOf(plain), pixels);
}

TEST_F(PvkImageTest, EachFailureHasItsResult)
{
    const std::vector<uint8_t> bmp = assets::encodeBmp(4, 4, stripes(4, 4));
    // Each case builds its bytes from the same good 4 x 4 BMP, so one departure from it explains
    // the result. The offsets given to set32 are those of the BMP headers: 2 is the total file
    // size, 10 the pixel offset, 14 the header size and 18 the width.
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> bytes;  // null: no file at all
        int32_t result;
    } cases[] = {
        {"no file", nullptr, PvkCannotOpen},
        {"ten bytes", [&] { return std::vector<uint8_t>(bmp.begin(), bmp.begin() + 10); }, PvkShortHeader},
        {"ten packed bytes", [&] { return assets::gzipBytes({bmp.begin(), bmp.begin() + 10}); }, PvkShortHeader},
        {"a total size below any BMP", [&] { auto b = bmp; set32(b, 2, 53); return b; }, PvkReadError},
        {"a total size above the cap", [&] { auto b = bmp; set32(b, 2, pvkMaxTotalSize + 1); return b; },
         PvkOutOfMemory},
        {"a total size that cuts the rows", [&] { auto b = bmp; set32(b, 2, uint32_t(b.size() - 4)); return b; },
         PvkReadError},
        {"an unknown header size", [&] { auto b = bmp; set32(b, 14, 64); return b; }, PvkReadError},
        {"a pixel offset past the end", [&] { auto b = bmp; set32(b, 10, 0x7FFFFFFF); return b; }, PvkReadError},
        {"width 5000", [&] { auto b = bmp; set32(b, 18, 5000); return assets::gzipBytes(b); }, PvkReadError},
        {"a packed stream cut short", [&] { auto g = assets::gzipBytes(bmp); g.resize(g.size() / 2); return g; },
         PvkReadError},
        {"a packed stream cut short after the pixels, within its total size", [&] {
             // Noise hardly compresses, so the packed stream stays close to 20,000 bytes and a cut
             // at three quarters falls in the noise, well after the few pixels. The total size is
             // raised to cover the noise; otherwise the cut would lie beyond what the header
             // declares. The fixed seed gives the same bytes on every run.
             auto b = bmp;
             uint32_t noise = 12345;
             for (int i = 0; i < 20000; ++i) {
                 noise = noise * 1103515245u + 12345u;
                 b.push_back(uint8_t(noise >> 24));
             }
             set32(b, 2, uint32_t(b.size()));
             auto g = assets::gzipBytes(b);
             g.resize(g.size() * 3 / 4);
             return g;
         }, PvkReadError},
    };
    for (const Case& c : cases) {
        std::string name = "missing.pvk";
        if (c.bytes) {
            // Every case with bytes overwrites the same file; the case without them asks for a
            // name that was not put in the folder.
            name = put("case.pvk", c.bytes());
        }
        plat::Picture p;
        EXPECT_EQ(loadPvkImage(name, p), c.result) << c.what;
        EXPECT_FALSE(p.valid()) << c.what;
    }
}

TEST_F(PvkImageTest, AFileShorterThanItsTotalSizeLoadsWithTheMissingBytesZero)
{
    // The bottom row is stored first: the missing last bytes are the top row's.
    std::vector<uint8_t> bytes = assets::encodeBmp(2, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC});
    // The cut is made before packing, so the gzip stream itself is complete and only the total
    // size in the header is too large. That loads, whereas a stream cut after packing is expected
    // to give PvkReadError.
    bytes.resize(bytes.size() - 8);
    put("short.pvk", assets::gzipBytes(bytes));
    plat::Picture p;
    ASSERT_EQ(loadPvkImage("short.pvk", p), PvkLoaded);
    EXPECT_EQ(pixelsOf(p), (std::vector<uint32_t>{0x000000, 0x000000, 0x778899, 0xAABBCC}));
}

// A file's header may claim any size up to the cap; what loading it costs is
// what the file holds (and the picture its headers describe), never the claim.
TEST_F(PvkImageTest, AFileClaimingMoreThanItHoldsCostsWhatItHolds)
{
    const std::vector<uint32_t> pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    std::vector<uint8_t> whole = assets::encodeBmp(2, 2, pixels);
    set32(whole, 2, pvkMaxTotalSize);
    // The same cut after its bottom row: the top row reads as zero bytes.
    std::vector<uint8_t> cut = whole;
    cut.resize(cut.size() - 8);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint32_t> shown;
    } cases[] = {
        {"packed, whole", assets::gzipBytes(whole), pixels},
        {"plain, whole", whole, pixels},
        {"packed, cut short", assets::gzipBytes(cut), {0, 0, 0x778899, 0xAABBCC}},
    };
    for (const auto& c : cases) {
        put("claims.pvk", c.bytes);
        plat::Picture p;
        std::size_t largest = 0;
        {
            // The meter starts after put and ends before the expectations, so neither writing the
            // file nor comparing pixels counts. The result is copied out because the meter is gone
            // after this block.
            LargestBlock meter;
            ASSERT_EQ(loadPvkImage("claims.pvk", p), PvkLoaded) << c.what;
            largest = meter.bytes();
        }
        EXPECT_EQ(pixelsOf(p), c.shown) << c.what;
        EXPECT_LT(largest, std::size_t(64 * 1024)) << c.what << ": a block of " << largest << " bytes";
    }
}

TEST_F(PvkImageTest, BytesBeyondTheTotalSizeAreNotRead)
{
    std::vector<uint8_t> bytes = assets::encodeBmp(2, 2, stripes(2, 2));
    // The header still gives the size before the resize, so these 100 bytes lie beyond it. They
    // are nonzero so that any of them reaching the picture would differ from the stripes.
    bytes.resize(bytes.size() + 100, 0xEE);
    put("long.pvk", assets::gzipBytes(bytes));
    plat::Picture p;
    EXPECT_EQ(loadPvkImage("long.pvk", p), PvkLoaded);
    EXPECT_EQ(pixelsOf(p), stripes(2, 2));
}

} // namespace
} // namespace billiards
