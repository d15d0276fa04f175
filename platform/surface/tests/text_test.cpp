#include "platform/surface/text.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

// Texts are judged by where pixels changed and by their measured extents;
// glyph shapes differ between machines and are never compared.
struct TextTest : ::testing::Test {
    static constexpr int32_t W = 160;
    static constexpr int32_t H = 80;
    static constexpr uint16_t paper = 0;
    Surface surface;
    ScopedFont font{16, 0, FW_MEDIUM, cp949("굴림체")};

    void SetUp() override { ASSERT_TRUE(surface.create(W, H)); }

    uint16_t at(int x, int y) const { return surface.pixels()[y * W + x]; }
    struct Box {
        int left = W, top = H, right = -1, bottom = -1;  // inclusive
        bool empty() const { return right < left; }
    };
    Box drawnBox() const
    {
        Box b;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(x, y) != paper) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    int calcHeight(TextPainter& p, const std::string& text, int32_t width, uint32_t format)
    {
        Rect r{0, 0, width, 1000};
        return p.drawText(text, r, format | DT_CALCRECT);
    }
};

TEST(FontFamily, GulimFacesMapToTheCodingFont)
{
    struct Case { const char* face; const char* family; };
    const Case cases[] = {{"굴림체", "NanumGothicCoding"}, {"굴림", "NanumGothicCoding"},
                          {"", "NanumGothicCoding"},       {"NanumGothic", "NanumGothic"},
                          {"굴림체 ", "굴림체 "}};
    for (const Case& c : cases)
        EXPECT_EQ(fontFamilyFor(c.face), c.family) << c.face;
}

TEST_F(TextTest, FontsKeepTheirRequestedHeightAndMeasureFixedPitch)
{
    struct Case { int32_t height; int32_t latin; };
    // The coding font is fixed pitch: Latin half the height, Hangul twice the Latin.
    for (Case c : {Case{12, 6}, Case{14, 7}, Case{16, 8}}) {
        for (int32_t weight : {500, 700}) {
            ScopedFont f{c.height, 0, weight, cp949("굴림체")};
            EXPECT_EQ(fontRequestedHeight(f), c.height);
            EXPECT_EQ(textExtent(f, "a").cx, c.latin) << c.height;
            EXPECT_EQ(textExtent(f, "abcd").cx, 4 * c.latin) << c.height;
            EXPECT_EQ(textExtent(f, cp949("가나")).cx, 4 * c.latin) << c.height;
            EXPECT_GE(textExtent(f, "a").cy, c.height);
        }
    }
    EXPECT_EQ(fontRequestedHeight(nullptr), 0);
    EXPECT_EQ(textExtent(nullptr, "abc").cx, 0);
    EXPECT_EQ(textExtent(font, "").cx, 0);
}

TEST_F(TextTest, TheBoldCodingFacesZerosComeFromThePlainFaceInTheirOwnCells)
{
    // Two of this machine's own drawings compared, never a glyph's pixels:
    // "10,02" in the bold coding face against "1 , 2" in that face with the
    // plain face's zeros in the two cells, on the line's baseline (the
    // faces' ascents differ, so the zeros' own top is searched for).
    for (int32_t height : {12, 14, 16}) {
        SCOPED_TRACE(height);
        ScopedFont bold{height, 0, FW_BOLD, cp949("굴림체")};
        ScopedFont plain{height, 0, FW_BOLD, "NanumGothic"};
        const int32_t cell = textExtent(bold, "0").cx;
        const int32_t inset = (cell - textExtent(plain, "0").cx) / 2;
        EXPECT_EQ(textExtent(bold, "10,000").cx, 6 * cell) << "the pitch stays";

        // White text on a fresh surface: the bold line, then the zeros.
        auto paint = [&](Surface& target, const char* line, int32_t zeroTop) {
            TextPainter p(target.view());
            p.setBkMode(TRANSPARENT);
            p.setTextColor(RGB(255, 255, 255));
            p.selectFont(bold);
            p.textOut(4, 8, line);
            p.selectFont(plain);
            for (int32_t at : {1, 3})
                if (zeroTop >= 0)
                    p.textOut(4 + at * cell + inset, zeroTop, "0");
        };
        ASSERT_TRUE(surface.create(W, H));
        paint(surface, "10,02", -1);
        const std::vector<uint16_t> drawn(surface.pixels(), surface.pixels() + W * H);
        ASSERT_FALSE(drawnBox().empty());
        bool found = false;
        for (int32_t top = 0; top <= 16 && !found; ++top) {
            Surface expected;
            ASSERT_TRUE(expected.create(W, H));
            paint(expected, "1 , 2", top);
            found = drawn == std::vector<uint16_t>(expected.pixels(), expected.pixels() + W * H);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(TextTest, AmpersandIsNeverAPrefix)
{
    TextPainter p(surface.view());
    p.selectFont(font);
    Rect r{0, 0, W, H};
    p.drawText("a&b", r, DT_CALCRECT);
    EXPECT_EQ(r.right, textExtent(font, "a&b").cx);
    EXPECT_EQ(textExtent(font, "a&b").cx, 3 * textExtent(font, "a").cx);
}

TEST_F(TextTest, LineBreaksAndWordWrap)
{
    TextPainter p(surface.view());
    p.selectFont(font);
    const int line = fontLineHeight(font);
    const int eight = 8 * textExtent(font, "a").cx;  // room for eight characters
    struct Case { const char* text; uint32_t format; int lines; };
    const Case cases[] = {
        {"one two three", DT_LEFT, 1},
        {"one two three", DT_WORDBREAK, 2},
        {"one\r\ntwo\nthree", DT_LEFT, 3},
        {"one\r\ntwo\nthree", DT_SINGLELINE, 1},
        {"abcdefghijklmnop", DT_WORDBREAK, 2},  // an over-long word is cut between characters
        {"", DT_LEFT, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calcHeight(p, c.text, eight, c.format), c.lines * line) << c.text << " " << c.format;
}

TEST_F(TextTest, DrawingStaysInsideTheRectangleUnlessNoClip)
{
    TextPainter p(surface.view());
    p.selectFont(font);
    p.setTextColor(RGB(255, 255, 255));
    p.setBkMode(TRANSPARENT);
    Rect r{30, 10, 60, 20};  // smaller than the text
    p.drawText("WWWWWWWWWW\r\nWWWW", r, DT_LEFT);
    Box b = drawnBox();
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.left, 30);
    EXPECT_LT(b.right, 60);
    EXPECT_GE(b.top, 10);
    EXPECT_LT(b.bottom, 20);

    std::fill(surface.pixels(), surface.pixels() + W * H, paper);
    r = {30, 10, 60, 20};
    p.drawText("WWWWWWWWWW", r, DT_LEFT | DT_NOCLIP);
    EXPECT_GE(drawnBox().right, 60);

    // The painter's own clip rectangle limits textOut too.
    std::fill(surface.pixels(), surface.pixels() + W * H, paper);
    p.setClipRect({0, 0, 20, H});
    p.textOut(5, 5, "WWWWWWWWWW");
    b = drawnBox();
    ASSERT_FALSE(b.empty());
    EXPECT_LT(b.right, 20);
    p.clearClipRect();
    p.textOut(5, 40, "WWWWWWWWWW");
    EXPECT_GE(drawnBox().right, 20);
}

TEST_F(TextTest, AlignmentPlacesTheLineInTheRectangle)
{
    const int32_t cx = textExtent(font, "WW").cx;
    struct Case { uint32_t format; int32_t left, right; };  // where the line's box lies
    const Case cases[] = {
        {DT_LEFT, 20, 20 + cx},
        {DT_RIGHT, 140 - cx, 140},
        {DT_CENTER, 20 + (120 - cx) / 2, 20 + (120 - cx) / 2 + cx},
    };
    for (const Case& c : cases) {
        std::fill(surface.pixels(), surface.pixels() + W * H, paper);
        TextPainter p(surface.view());
        p.selectFont(font);
        p.setTextColor(RGB(255, 255, 255));
        p.setBkMode(TRANSPARENT);
        Rect r{20, 0, 140, 40};
        p.drawText("WW", r, c.format);
        const Box b = drawnBox();
        ASSERT_FALSE(b.empty()) << c.format;
        EXPECT_GE(b.left, c.left) << c.format;
        EXPECT_LT(b.right, c.right) << c.format;
        EXPECT_LT(b.bottom, fontLineHeight(font));
    }
}

TEST_F(TextTest, OpaqueModeFillsTheLineBoxTransparentLeavesTheBackground)
{
    // Text and background in one colour: the opaque line box is uniformly
    // filled, whatever the glyphs look like.
    const uint16_t blue555 = 0x001F;
    TextPainter p(surface.view());
    p.selectFont(font);
    p.setTextColor(RGB(0, 0, 255));
    p.setBkColor(RGB(0, 0, 255));
    EXPECT_EQ(p.setBkMode(OPAQUE), OPAQUE);
    p.textOut(10, 10, "ab");
    const int32_t cx = textExtent(font, "ab").cx;
    const int32_t cy = fontLineHeight(font);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inBox = x >= 10 && x < 10 + cx && y >= 10 && y < 10 + cy;
            ASSERT_EQ(at(x, y), inBox ? blue555 : paper) << x << "," << y;
        }

    // Transparent: a text drawn in the colour already there changes nothing.
    std::fill(surface.pixels(), surface.pixels() + W * H, blue555);
    EXPECT_EQ(p.setBkMode(TRANSPARENT), OPAQUE);
    p.setBkColor(RGB(255, 0, 0));
    p.textOut(10, 10, "ab");
    for (int i = 0; i < W * H; ++i)
        ASSERT_EQ(surface.pixels()[i], blue555);
}

TEST_F(TextTest, PainterStateSettersReturnTheEarlierValue)
{
    TextPainter p(surface.view());
    EXPECT_EQ(p.font(), stockFont());
    EXPECT_EQ(p.selectFont(font), stockFont());
    EXPECT_EQ(p.selectFont(nullptr), nullptr);
    EXPECT_EQ(p.font(), font.get());
    EXPECT_EQ(p.setTextColor(RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(p.setTextColor(0), RGB(1, 2, 3));
    EXPECT_EQ(p.setBkMode(99), OPAQUE);  // unknown modes are ignored
    EXPECT_EQ(p.bkMode(), OPAQUE);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), 0x332211u);
}

TEST_F(TextTest, CorruptCp949AndEmptyTextsAreHarmless)
{
    TextPainter p(surface.view());
    p.selectFont(font);
    p.setTextColor(RGB(255, 255, 255));
    Rect r{0, 0, W, H};
    p.drawText(std::string("\xB0", 1), r, DT_LEFT);
    p.drawText("", r, DT_LEFT);
    p.textOut(-500, -500, "abc");
    p.textOut(W + 10, H + 10, "abc");
    TextPainter none(SurfaceView{});
    none.textOut(0, 0, "abc");
    Rect nr{0, 0, 10, 10};
    EXPECT_GT(none.drawText("abc", nr, DT_CALCRECT), 0);
}

// A line drawn on a 32-bit picture again is stamped from the pixels its
// first drawing covered: it must come out exactly as painting it would, in
// any colour, anywhere, cut at the picture's edges.
TEST(TextOnPictures, ALineDrawnAgainComesOutAsPaintingItWould)
{
    constexpr int32_t w = 120, h = 40;
    const auto paper = [] {
        std::vector<uint32_t> p(std::size_t(w) * h);
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = uint32_t(i * 2654435761u) & 0x00FFFFFFu;
        return p;
    };
    struct Face {
        int32_t height, weight;
        const char* face;
    };
    const Face faces[] = {{12, FW_NORMAL, "굴림"}, {16, FW_BOLD, "굴림체"}};
    const char* const lines[] = {"robot 0 100 게임", "한글 채팅 줄", "0"};
    const struct {
        int32_t x, y;
        COLORREF colour;
    } places[] = {{4, 10, RGB(255, 255, 0)}, {-3, -4, RGB(10, 200, 30)}, {90, 30, RGB(255, 255, 255)}};
    for (const Face& f : faces) {
        for (const char* utf8 : lines) {
            const std::string text = cp949(utf8);
            for (const auto& at : places) {
                SCOPED_TRACE(::testing::Message() << f.face << " " << utf8 << " at " << at.x << "," << at.y);
                // A font of its own paints the line; the kept font stamps it
                // (drawn once before, elsewhere and in another colour).
                ScopedFont painting(f.height, 0, f.weight, cp949(f.face));
                static ScopedFont kept16(16, 0, FW_BOLD, cp949("굴림체"));
                static ScopedFont kept12(12, 0, FW_NORMAL, cp949("굴림"));
                HFONT stamping = f.height == 16 ? kept16.get() : kept12.get();
                std::vector<uint32_t> scratch = paper();
                textOutOnPixels32(scratch.data(), w, h, w, stamping, RGB(1, 2, 3), 30, 20, text);
                std::vector<uint32_t> painted = paper(), stamped = paper();
                textOutOnPixels32(painted.data(), w, h, w, painting, at.colour, at.x, at.y, text);
                textOutOnPixels32(stamped.data(), w, h, w, stamping, at.colour, at.x, at.y, text);
                EXPECT_NE(painted, paper()) << "nothing was drawn";
                EXPECT_EQ(stamped, painted);
            }
        }
    }
}

} // namespace
} // namespace plat
