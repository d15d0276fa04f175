#include "framework2d/gfx/fill.h"

#include "gfx_fixture.h"

namespace fw2d {
namespace {

using testing::GfxTest;

struct FillTest : GfxTest {
    // Columns of row y that differ from `before`.
    std::vector<int> changedColumns(const std::vector<uint16_t>& before, int y)
    {
        std::vector<int> cols;
        for (int x = 0; x < W; ++x)
            if (px(x, y) != before[y * W + x])
                cols.push_back(x);
        return cols;
    }
    int changedCount(const std::vector<uint16_t>& before)
    {
        int n = 0;
        for (int i = 0; i < W * H; ++i)
            n += drawTarget().pixels[i] != before[i];
        return n;
    }
};

TEST_F(FillTest, FillsExactlyTheInclusiveRectangle)
{
    struct Case { int32_t l, t, r, b; };
    // Odd and even widths, odd and even starting columns.
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 1, 3, 2}, Case{2, 3, 9, 5}, Case{0, 0, W - 1, H - 1}, Case{5, 4, 5, 11}}) {
        fillAll(0);
        fillRect16(c.l, c.t, c.r, c.b, 0x7C1F);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= c.l && x <= c.r && y >= c.t && y <= c.b;
                ASSERT_EQ(px(x, y), inside ? 0x7C1F : 0) << x << "," << y << " case " << c.l << "," << c.t;
            }
    }
}

TEST_F(FillTest, FillOutsideTheTargetIsCut)
{
    fillAll(0);
    fillRect16(-3, -2, W + 5, 1, 0x0001);
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(px(x, 1), 0x0001);
        EXPECT_EQ(px(x, 2), 0);
    }
}

TEST_F(FillTest, BlendRowClipsToItsRow)
{
    struct Case { int32_t x, y, length; int first, last; };  // changed columns, first > last for none
    const Case cases[] = {
        {-10, 3, 15, 0, 4},      // starts left of the row
        {-10, 3, 10, 1, 0},      // ends exactly at column 0: nothing
        {2, 3, 3, 2, 4},
        {W - 2, 3, 10, W - 2, W - 1},  // cut at the row's end, no spill into row 4
        {W, 3, 5, 1, 0},
        {0, -1, W, 1, 0},
        {0, H, W, 1, 0},
        {3, 3, 0, 1, 0},
        {3, 3, -4, 1, 0},
    };
    for (const Case& c : cases) {
        fillAll(0x7FFF);
        const auto before = snapshot();
        blendRow(c.x, c.y, c.length, 0);
        const int expected = c.first <= c.last ? c.last - c.first + 1 : 0;
        ASSERT_EQ(changedCount(before), expected) << c.x << " " << c.y << " " << c.length;
        if (expected) {
            auto cols = changedColumns(before, c.y);
            EXPECT_EQ(cols.front(), c.first);
            EXPECT_EQ(cols.back(), c.last);
            EXPECT_EQ(px(c.first, c.y), 0x3DEF);
        }
    }
}

TEST_F(FillTest, BlendIsAFiftyPercentMixOnEveryPixel)
{
    // Odd start and odd length exercise the single pixels around the pairs.
    for (int x = 0; x < W; ++x)
        px(x, 0) = static_cast<uint16_t>(x * 0x0421);
    const auto before = snapshot();
    blendRow(1, 0, 13, 0x7C00);
    for (int x = 0; x < W; ++x) {
        const uint16_t want = (x >= 1 && x < 14) ? mixHalf(0x7C00, before[x]) : before[x];
        EXPECT_EQ(px(x, 0), want) << x;
    }
}

TEST_F(FillTest, BlendRectCoversEveryRowOfTheRectangle)
{
    fillAll(0x7FFF);
    auto before = snapshot();
    blendRect(0, 0, 9, 0, 0);
    EXPECT_EQ(changedCount(before), 10);
    EXPECT_EQ(changedColumns(before, 0).back(), 9);

    fillAll(0x7FFF);
    before = snapshot();
    blendRect(-2, H - 2, 3, H + 4, 0);  // partly outside: only what is inside changes
    EXPECT_EQ(changedCount(before), 2 * 4);
}

} // namespace
} // namespace fw2d
