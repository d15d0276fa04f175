// Copy, AND and OR blits, cut to both pictures.
#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

// A picture whose pixel at (x, y) is 0x100 * y + x + 1, so that every pixel says where it came from.
Picture numbered(int32_t w, int32_t h)
{
    Picture p;
    p.create(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The 1 added keeps even pixel (0, 0) from being zero, which the tests read as
            // untouched.
            p.view().row(y)[x] = uint32_t(0x100 * y + x + 1);
        }
    }
    return p;
}

std::vector<uint32_t> rowOf(const Picture& p, int32_t y)
{
    return std::vector<uint32_t>(p.view().row(y), p.view().row(y) + p.width());
}

// Each case draws onto a fresh black target. From above the target, y = -1 and h = 3 skip source
// row 0 and draw rows 1 and 2, so column 0 receives 0x101 and 0x201.
TEST(Blit, CopyIsCutAtEverySide)
{
    struct Case {
        const char* what;
        int32_t x, y, w, h, sx, sy;
        std::vector<uint32_t> row0, row1;  // the 4 x 2 target afterwards (0 = untouched)
    } cases[] = {
        {"inside", 1, 0, 2, 2, 0, 0, {0, 0x001, 0x002, 0}, {0, 0x101, 0x102, 0}},
        {"past the right edge", 2, 1, 5, 5, 0, 0, {0, 0, 0, 0}, {0, 0, 0x001, 0x002}},
        {"from left of the target", -2, 0, 4, 1, 0, 0, {0x003, 0x004, 0, 0}, {0, 0, 0, 0}},
        {"from above the target", 0, -1, 1, 3, 0, 0, {0x101, 0, 0, 0}, {0x201, 0, 0, 0}},
        {"from left of the source", 0, 0, 3, 1, -1, 0, {0, 0x001, 0x002, 0}, {0, 0, 0, 0}},
        {"past the source's end", 0, 0, 4, 1, 3, 0, {0x004, 0x005, 0, 0}, {0, 0, 0, 0}},
        {"nothing left", 5, 0, 2, 2, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"negative size", 0, 0, -2, 2, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"huge size", 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, 4, 2, {0x205, 0, 0, 0}, {0x305, 0, 0, 0}},
    };
    // Larger than the 4 x 2 target both ways, so a block can run out of target or of source. The
    // huge block from (4, 2) has one column and two rows left: 0x205 and 0x305.
    const Picture source = numbered(5, 4);
    for (const Case& c : cases) {
        Picture target;
        target.create(4, 2);
        blitPicture(target.view(), c.x, c.y, c.w, c.h, source.view(), c.sx, c.sy);
        EXPECT_EQ(rowOf(target, 0), c.row0) << c.what;
        EXPECT_EQ(rowOf(target, 1), c.row1) << c.what;
    }
}

TEST(Blit, AndThenOrDrawsAMaskedPicture)
{
    // The mask is white around a black shape; the image black around it.
    Picture target, mask, image;
    target.create(3, 1);
    fillPicture(target.view(), 0, 0, 3, 1, 0x336699);
    mask.create(3, 1);
    image.create(3, 1);
    // The middle mask pixel keeps the zero it got from create, and so do the image's outer two.
    mask.view().row(0)[0] = 0xFFFFFF;
    mask.view().row(0)[2] = 0xFFFFFF;
    image.view().row(0)[1] = 0xFF8000;
    // White keeps the target's 0x336699 and zero clears the middle, so the OR that follows can put
    // 0xFF8000 there unmixed.
    blitPicture(target.view(), 0, 0, 3, 1, mask.view(), 0, 0, RasterOp::And);
    blitPicture(target.view(), 0, 0, 3, 1, image.view(), 0, 0, RasterOp::Or);
    EXPECT_EQ(rowOf(target, 0), (std::vector<uint32_t>{0x336699, 0xFF8000, 0x336699}));
}

TEST(Picture, SidesOutsideTheRangeAreRefused)
{
    Picture p;
    EXPECT_FALSE(p.create(0, 5));
    EXPECT_FALSE(p.create(5, pictureMaxSide + 1));
    // The refusals before must not stop the same object from taking a valid size.
    EXPECT_TRUE(p.create(2, 2));
    EXPECT_EQ(rowOf(p, 1), (std::vector<uint32_t>{0, 0}));
    // Columns -5 to 0 and rows 1 to 9 are asked for; only pixel (0, 1) lies inside.
    fillPicture(p.view(), -5, 1, 6, 9, 7);
    EXPECT_EQ(rowOf(p, 0), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(rowOf(p, 1), (std::vector<uint32_t>{7, 0}));
}

} // namespace
} // namespace plat
