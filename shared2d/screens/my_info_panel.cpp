/*
 * Draws a player's summary from the current player record into rectangles given by the caller, and
 * holds one ready layout for the game lobby. The drawing function turns the record into strings
 * through the small helpers above it, then hands each to the right-aligned text call. Font and
 * colour are shared drawing state: each selection holds for the lines after it, so the order of
 * the calls decides how a line looks.
 */
#include "shared2d/screens/my_info_panel.h"

#include "framework2d/channel/channel_data.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"

#include <cstdio>
#include <string>

namespace shared2d {
namespace {

// Texts end this far left of their line's right end (the record line 2).
constexpr int32_t lineInset = 4;
constexpr int32_t recordInset = 2;

// Only the right and top edges place the text: right 783 with inset 4 ends it at 779. The left
// edge limits nothing here.
void line(const fw2d::Area& a, int32_t inset, const std::string& text) { fw2d::drawTextRight(a.right - inset, a.top, text.c_str()); }

// g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
std::string inParentheses(const char* text) { return "(" + std::string(text ? text : "") + ")"; }
SUITE_GCC_FALSE_ALARM_END

// "%d전 %d승 %d%%" or "0전 0승 0%%", both formats, so one percent sign shows.
std::string recordLine(uint32_t games, uint32_t wins)
{
    char text[64];
    // Zero games is handled apart because the percentage below divides by the number of games.
    if (games == 0)
        std::snprintf(text, sizeof text, "%s", plat::cp949("0전 0승 0%").c_str());
    else
        std::snprintf(text, sizeof text, "%u%s %u%s %u%%", unsigned(games), plat::cp949("전").c_str(), unsigned(wins),
                      plat::cp949("승").c_str(), unsigned(uint64_t(wins) * 100 / games));
    return text;
}

} // namespace

const MyInfoPanel& gameLobbyMyInfoPanel()
{
    static const MyInfoPanel panel{{593, 8, 648, 72},
                                   {{655, 6, 783, 17},
                                    {655, 22, 783, 33},
                                    {655, 36, 783, 47},
                                    {655, 50, 783, 61},
                                    {655, 64, 783, 75}},
                                   659,
                                   10};
    return panel;
}

void gsGameLobbyDrawMyInfo(const fw2d::MoneyClassProfile& classes, const MyInfoPanel& panel)
{
    const fw2d::PlayerRecord* p = fw2d::playerRecord();
    if (!p)
        return;
    const fw2d::Area& box = panel.avatar;
    // The box includes its right and bottom edges while the clip ends before its own, hence the +
    // 1: 593 to 648 becomes 593 to 649.
    fw2d::spriteClipRect() = {box.left, box.top, box.right + 1, box.bottom + 1};
    fw2d::frameClipRect() = fw2d::spriteClipRect();
    // The anchor is the box's middle column, rounded down, and 50 below its top: (620, 58) for the
    // lobby box.
    fw2d::drawMyAvatar(box.left + (box.right - box.left) / 2, box.top + 50);

    fw2d::AppFonts& fonts = fw2d::appFonts();
    fw2d::selectFont(fonts.normal14);
    fw2d::drawTextColour(255, 255, 255);
    line(panel.lines[0], lineInset, p->userId);
    fw2d::selectFont(fonts.normal12);
    line(panel.lines[1], lineInset, inParentheses(p->name));
    fw2d::drawTextColour(180, 180, 255);
    line(panel.lines[2], lineInset, inParentheses(fw2d::levelNameOf(classes, fw2d::moneyClassOf(classes, p->money))));
    fw2d::drawTextColour(240, 240, 0);
    // Shown as won: the count with "00" behind it, which cannot overflow.
    char money[32];
    fw2d::formatMoneyHundreds(money, p->money);
    line(panel.lines[3], lineInset, money + plat::cp949("원"));
    fw2d::drawTextColour(255, 255, 255);
    line(panel.lines[4], recordInset, recordLine(p->games, p->wins));
    fw2d::drawMyLevelBadge(panel.badgeX, panel.badgeY);
}

} // namespace shared2d
