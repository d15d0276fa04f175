/*
 * Builds the waiting room's variant once, from the framework's pages and layouts with the puzzle
 * clients' changes applied to copies. The variant holds pointers into static pages and layouts,
 * which therefore have to outlive it and stay unchanged; the game lobby window borrows the same
 * two layouts.
 */
#include "puzzle/screens/puzzle_screens.h"

#include <vector>

namespace puzzle {
namespace {

using fw2d::popupNoPage;

// The framework's pages 0 to 20; page 18 tells of a vote.
std::vector<fw2d::ScreenPage> lobbyPages()
{
    const fw2d::LobbyVariant& framework = fw2d::frameworkLobbyVariant();
    std::vector<fw2d::ScreenPage> pages;
    for (std::size_t i = 0; i < framework.pageCount; ++i) {
        fw2d::ScreenPage p = framework.pages[i];
        // Dropping a page shifts those after it, so a page is known by its key and not by its
        // index.
        if (p.key == fw2d::LobbyPageTooRich)
            continue;
        if (p.key == fw2d::LobbyPageExpelled) {
            p.columns = 22;
            p.textUtf8 = "투표에 의해 방에서 퇴장 당하였습니다.";
        }
        pages.push_back(p);
    }
    return pages;
}

// Both scroll bars of a layout between x 524 and 539.
fw2d::LobbyLayout withScrollBarsAt(fw2d::LobbyLayout l, int32_t left)
{
    for (fw2d::LobbyRect* bar : {&l.chatScroll, &l.roomScroll}) {
        // The right edge is set first because it needs the old left one: a bar from 500 to 515
        // keeps its width of 15 and ends at 539.
        bar->right = left + (bar->right - bar->left);
        bar->left = left;
    }
    return l;
}

} // namespace

const fw2d::LobbyVariant& puzzleLobbyVariant()
{
    // The order matters: the pages and both layouts must exist before the variant takes their
    // addresses.
    static const std::vector<fw2d::ScreenPage> pages = lobbyPages();
    static const fw2d::LobbyLayout normal = withScrollBarsAt(fw2d::lobbyNormalLayout(), 524);
    static const fw2d::LobbyLayout wide = withScrollBarsAt(fw2d::lobbyWideLayout(), 524);
    static const fw2d::LobbyVariant variant = [] {
        fw2d::LobbyVariant v;
        v.pages = pages.data();
        v.pageCount = pages.size();
        v.refusalPages[8] = popupNoPage;
        v.roomChoices = {{{{273, 312, 334, 326}, 2}, {{365, 312, 426, 326}, 4}, {{453, 312, 514, 326}, 6}}};
        v.roomChoiceCount = 3;
        v.firstRoomChoice = 2;
        v.roomChoiceMarkY = 6;
        // The edit field is a position and a size, ending at x 512, while the button below is
        // given by its corners.
        v.chatEdit = {14, 549, 498, 13};
        v.layoutButton = {525, 548, 538, 561};
        v.normalLayout = &normal;
        v.wideLayout = &wide;
        return v;
    }();
    return variant;
}

} // namespace puzzle
