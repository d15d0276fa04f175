// The boxes of the boards hold what the screens draw into them. The chat
// views draw the first line's glyphs from the view's top and the level
// badges at the view's icon x, left of the text: a box drawn at the text
// area itself cuts the first line with its top edge and the badges with its
// left edge. The player card right-aligns its lines 2 or 4 pixels inside
// each line's rectangle: a box border at that rectangle's edge touches the
// last character.
#include "tools/mkassets/asset_catalogue.h"

#include <gtest/gtest.h>

namespace mkassets {
namespace {

struct ChatViewCase {
    const char* program;
    const char* board;
    int textLeft, textTop;  // the view's text area
    int iconX;              // where the view draws its badges
};

// Each screen's and window's chat view, as the programs set it up.
constexpr ChatViewCase chatViews[] = {
    {"poker", "Image/lobyBoard.img", 34, 422, 16},        {"poker", "Image/lobyWideBoard.img", 34, 297, 16},
    {"poker", "Image/pokerLobyBoard.img", 34, 422, 16},   {"poker", "Image/sayboard.img", 31, 19, 13},
    {"poker", "Image/pokerBoard.img", 550, 382, 532},     {"poker", "Image/pokerFive.img", 550, 382, 532},
    {"gostop", "Image/lobyBoard.img", 34, 422, 16},       {"gostop", "Image/lobyWideBoard.img", 34, 297, 16},
    {"gostop", "Image/gostopBoard.img", 600, 174, 582},   {"beadfall", "Image/lobyBoard.img", 34, 422, 16},
    {"beadfall", "Image/BeadfallBoard.img", 33, 311, 15}, {"hexa", "Image/HexaBoard.img", 33, 311, 15},
};

constexpr int badgeWidth = 18;
// Clear rows above the first line's glyphs, and columns left of a badge.
constexpr int margin = 2;

const Asset* findBoard(const std::vector<Asset>& all, const std::string& path)
{
    for (const Asset& a : all)
        if (a.type == AssetType::Image && a.path == path)
            return &a;
    return nullptr;
}

TEST(BoardBoxes, EachChatBoxHoldsItsFirstLineAndItsBadgesWithinItsBorder)
{
    for (const ChatViewCase& c : chatViews) {
        SCOPED_TRACE(std::string(c.program) + " " + c.board);
        const std::vector<Asset> all = programAssets(c.program);
        const Asset* board = findBoard(all, c.board);
        ASSERT_NE(board, nullptr);
        const Region* box = nullptr;
        for (const Region& r : board->regions)
            if (r.style == RegionStyle::Pane && r.left <= c.textLeft && r.right >= c.textLeft && r.top <= c.textTop &&
                r.bottom >= c.textTop)
                box = &r;
        ASSERT_NE(box, nullptr) << "no chat box at the view's text";
        // The border is the box's outermost pixel row and column.
        EXPECT_LT(box->top + margin, c.textTop) << "the border cuts the first line";
        EXPECT_LT(box->left + margin, c.iconX) << "the badges cross the left border";
        EXPECT_GT(box->right, c.iconX + badgeWidth);
    }
}

// A box's border: its painting outlines the pixels from left to right - 1.
int borderColumn(const Region& box) { return box.right - 1; }

TEST(BoardBoxes, ThePlayerCardsLinesEndClearOfTheirBoxes)
{
    struct Line {
        int left, top, textRight;
    };
    // The ID line and the four lines at right - 4, the record line at right - 2.
    constexpr Line lines[] = {{655, 6, 779}, {655, 22, 779}, {655, 36, 779}, {655, 50, 779}, {655, 64, 781}};
    for (const char* path : {"Image/channelBoard.img", "Image/lobyBoard.img", "Image/lobyWideBoard.img"}) {
        const std::vector<Asset> all = programAssets("poker");
        const Asset* board = findBoard(all, path);
        ASSERT_NE(board, nullptr) << path;
        for (const Line& l : lines) {
            const Region* box = nullptr;
            for (const Region& r : board->regions)
                if (r.style == RegionStyle::Area && r.left == l.left && r.top <= l.top && r.bottom >= l.top + 8)
                    box = &r;
            ASSERT_NE(box, nullptr) << path << " line at " << l.top;
            EXPECT_GE(borderColumn(*box), l.textRight + margin + 1) << path << " line at " << l.top;
        }
    }
}

} // namespace
} // namespace mkassets
