// The boards' chat boxes hold what the chat views draw into them: the first
// line's glyphs start at the view's top and the level badges at the view's
// icon x, left of the text; a box drawn at the text area itself cuts the
// first line with its top edge and the badges with its left edge.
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

TEST(ChatPaneBoards, EachChatBoxHoldsItsFirstLineAndItsBadgesWithinItsBorder)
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

} // namespace
} // namespace mkassets
