/*
 * Draws the channel screen and presents it. channelScreenDraw goes from back to front between
 * drawBegin and drawEnd: the board image, the left list and the sub-channel panel, the player's
 * own info, the sound button, the popup, and the remaining buttons when no page is up. Which
 * lines, places and bars appear comes from the channel_data functions that the click handling also
 * asks, so what is drawn matches what can be pressed. Font and text colour are shared drawing
 * state: each part sets what it needs before it writes.
 */
#include "framework2d/channel/channel_screen.h"

#include "framework2d/gfx/display.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace fw2d {
namespace {

using G = ChannelGeometry;

// One line centred on (cx, cy).
void drawTextCentredAt(int32_t cx, int32_t cy, const char* text)
{
    // Without a drawing context nothing is written. The extent is measured in the font selected at
    // the time, so the caller has to select it first.
    plat::TextPainter* dc = drawDC();
    if (!dc)
        return;
    plat::TextSize size = dc->textExtent(text);
    dc->textOut(cx - size.cx / 2, cy - size.cy / 2, text);
}

// The right edge belongs to the line, the bottom edge does not, so a pointer there is no longer on
// this line.
bool pointerOverLine(uint32_t line)
{
    const MouseState& m = mainMouse();
    int32_t top = G::listY + G::rowStep * static_cast<int32_t>(line);
    return m.x >= G::listX && m.x <= G::listRight && m.y >= top && m.y < top + G::rowHeight;
}

// Each line gets its plain frame and at most one more over it; the selection goes before the
// hover. When the selection is not shown, selected is channelListLines and matches no n.
void drawLeftList(const ChannelScreen& s)
{
    const ChannelData& d = s.data;
    uint32_t lines = channelLineCount(d);
    uint32_t selected = channelSelectedLine(d);
    for (uint32_t n = 0; n < lines; ++n) {
        int32_t y = G::listY + G::rowStep * static_cast<int32_t>(n);
        spriteDraw(s.sprite, G::listX, y, n == 0 ? ChannelFrameLineFirst : ChannelFrameLine);
        if (n == selected)
            spriteDraw(s.sprite, G::listX, y,
                       n == 0 ? ChannelFrameSelectedFirst
                              : (n == channelListLines - 1 ? ChannelFrameSelectedLast : ChannelFrameSelected));
        else if (pointerOverLine(n))
            spriteDraw(s.sprite, G::listX, y, ChannelFrameLineHover);
        uint32_t group = 0;
        uint32_t channel = 0;
        // The result needs no check: n is below channelLineCount, so the line exists.
        channelLineAt(d, n, group, channel);
        // A group id without a class name has nothing to write.
        const char* name = channelClassName(d.groups[group].id);
        if (!name)
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%s %u Channel", name, channel + 1);
        drawTextCentredAt(G::listTextX, y + G::listTextY, text);
    }
}

// The left cap stands at position 0, the end cap at the step count, and the middle frames between
// them. 35 steps give middles at 1 to 34 and the end cap at 35; 0 or 1 step still gives both caps,
// side by side.
void drawBar(const ChannelScreen& s, uint32_t users, uint32_t capacity, int32_t y)
{
    ChannelBar bar = channelBarFor(users, capacity);
    if (!bar.shown)
        return;
    spriteDraw(s.sprite, G::barX, y, bar.leftFrame);
    if (bar.steps > 2)
        for (uint32_t e = 1; e < bar.steps; ++e)
            spriteDraw(s.sprite, G::barX + G::barStep * static_cast<int32_t>(e), y, bar.middleFrame);
    uint32_t end = bar.steps > 1 ? bar.steps : 1;
    spriteDraw(s.sprite, G::barX + G::barStep * static_cast<int32_t>(end), y, bar.endFrame);
}

void drawPanel(const ChannelScreen& s)
{
    const ChannelData& d = s.data;
    const ChannelGroup* g = channelSelectedGroup(d);
    if (!g)
        return;
    const char* name = channelClassName(g->id);
    char shortName[8] = {};
    if (name) {
        // Keeps at most 4 bytes without splitting a character: two Hangul of two bytes, so "평민방"
        // is written as "평민". The zeroed 8-byte buffer supplies the terminator.
        std::size_t n = plat::cp949FitLength(name, std::strlen(name), 4);
        std::memcpy(shortName, name, n);
    }
    uint32_t shown = channelSubChannelsShown(d);
    for (uint32_t sub = 0; sub < shown; ++sub) {
        int32_t c = G::rowStep * static_cast<int32_t>(sub);
        spriteDraw(s.sprite, G::panelX, G::panelY + c, ChannelFramePanelRow);
        char text[64];
        if (name) {
            std::snprintf(text, sizeof text, "%4s Channel ", shortName);
            drawTextAt(G::panelClassX, G::panelTextY + c, text);
        }
        std::snprintf(text, sizeof text, "%u - %u", d.selectedChannel + 1, sub + 1);
        drawTextAt(G::panelNumberX, G::panelTextY + c, text);
        uint16_t users = channelUsers(d, sub);
        std::snprintf(text, sizeof text, "[%u / %u]", unsigned(users), unsigned(g->capacity));
        drawTextRight(G::panelCountRight, G::panelTextY + c, text);
        // Only the place for the button is drawn here; channelScreenDraw puts the enter button on
        // it later, and leaves it out for a full sub-channel.
        spriteDraw(s.sprite, G::enterLeft, G::enterTop + c,
                   channelSubChannelFull(d, sub) ? ChannelFrameFullPlace : ChannelFrameEnterPlace);
        drawBar(s, users, g->capacity, G::barY + c);
    }
}

} // namespace

void channelDrawList()
{
    const ChannelScreen* s = channelContext().screen;
    if (!s)
        return;
    // Font and black colour hold for the list and the panel, which set neither themselves.
    selectFont(appFonts().normal12);
    drawTextColour(0, 0, 0);
    drawLeftList(*s);
    drawPanel(*s);
}

void channelDrawMyInfo()
{
    const PlayerRecord* record = playerRecord();
    if (!record)
        return;
    ClipRect avatarClip{G::avatarLeft, G::avatarTop, G::avatarRight + 1, G::avatarBottom + 1};
    // Sprites and frames have separate clip rectangles. Both are narrowed for the avatar and put
    // back right after it; otherwise everything drawn later would be cut to the avatar's box.
    ClipRect earlierSprite = spriteClipRect();
    ClipRect earlierFrame = frameClipRect();
    spriteClipRect() = avatarClip;
    frameClipRect() = avatarClip;
    drawMyAvatar(G::avatarX, G::avatarY);
    spriteClipRect() = earlierSprite;
    frameClipRect() = earlierFrame;

    selectFont(appFonts().normal14);
    drawTextColour(255, 255, 255);
    drawTextRight(G::infoRight, G::idTop, record->userId);

    selectFont(appFonts().normal12);
    char text[64];
    std::snprintf(text, sizeof text, "(%s)", record->name);
    drawTextRight(G::infoRight, G::infoTop, text);
    drawTextColour(180, 180, 255);
    std::snprintf(text, sizeof text, "(%s)", levelName(record->moneyClass));
    drawTextRight(G::infoRight, G::infoTop + G::infoStep, text);
    drawTextColour(240, 240, 0);
    // The returned length is where the currency sign is appended. It is at most 29, so the 64
    // bytes have room for both.
    std::size_t n = formatMoneyHundreds(text, record->money);
    std::snprintf(text + n, sizeof text - n, "%s", plat::cp949("원").c_str());
    drawTextRight(G::infoRight, G::infoTop + 2 * G::infoStep, text);
    drawTextColour(255, 255, 255);
    // Multiplied in 64 bits so that wins x 100 cannot overflow. The division cuts off: 2 wins in 3
    // games show 66%. No games shows 0 and avoids dividing by zero.
    uint32_t rate = record->games ? static_cast<uint32_t>(uint64_t(record->wins) * 100 / record->games) : 0;
    std::snprintf(text, sizeof text, "%u%s %u%s %u%%", record->games, plat::cp949("전").c_str(), record->wins,
                  plat::cp949("승").c_str(), rate);
    drawTextRight(G::infoLastRight, G::infoTop + 3 * G::infoStep, text);

    drawMyLevelBadge(G::badgeX, G::badgeY);
}

void channelScreenDraw()
{
    ChannelScreen* s = channelContext().screen;
    if (!s)
        return;
    Popup& popup = mainPopup();
    drawBegin();
    if (plat::TextPainter* dc = drawDC())
        dc->setBkMode(plat::TRANSPARENT);
    selectFont(appFonts().bold16);
    imageBlit(s->board);
    channelDrawList();
    channelDrawMyInfo();
    // With the sound on, the button that turns it off is shown. It stays visible under a popup,
    // although channelOnClick does not react to it then.
    buttonDraw(soundOnSetting() ? s->soundOff : s->soundOn);
    popupDraw(popup);
    // The same conditions under which channelOnClick takes these buttons: the program is active
    // and no page is up.
    if (shell().appActive && channelNoPage()) {
        // Hidden until the guard time since the last list request has passed, as refreshAllowed
        // demands for the click.
        if (plat::timeGetTime() - s->refreshTime >= channelRefreshGuardMs)
            buttonDraw(s->refresh);
        buttonDraw(s->quit);
        uint32_t shown = channelSubChannelsShown(s->data);
        for (uint32_t d = 0; d < shown; ++d)
            if (!channelSubChannelFull(s->data, d))
                buttonDraw(s->enter[d]);
    }
    drawEnd();
    presentFrame();
}

} // namespace fw2d
