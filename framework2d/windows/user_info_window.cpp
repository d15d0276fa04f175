/*
 * Builds, paints and runs the user information window, which shows either the player's own page or
 * another user's, with a box below to find a user by ID. The page follows from shownId alone:
 * equal to the own ID means the own page. Callers fill the record and then call userInfoOpen; from
 * there the timer reads the find text, polls the mouse and repaints, while input runs the buttons.
 * The record must come from userInfoInit before the window is created, and it outlives the window.
 * Client differences, such as line positions and the expel button, come from the current window
 * links.
 */
#include "framework2d/windows/user_info_window.h"

#include "framework2d/channel/channel_data.h"
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/text_draw.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/player/avatar_draw.h"
#include "framework2d/player/level_badge.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/windows/user_actions.h"
#include "framework2d/windows/window_frame.h"
#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace fw2d {
namespace {

// One layout: the lines' rectangles and fonts.
struct InfoLine {
    Area area;
    int big;  // 14-pixel font, else 12
};
// Text is set flush right, so drawing uses only the right and top edges of these areas.
struct InfoLayout {
    InfoLine id, name, age, guild, level, money, record;
};
constexpr InfoLayout ownLayout{{{104, 25, 244, 40}, 0},  {{104, 43, 244, 58}, 0},   {{104, 61, 244, 76}, 0},
                               {{104, 79, 244, 94}, 0},  {{108, 97, 244, 112}, 0},  {{104, 115, 244, 130}, 0},
                               {{104, 131, 244, 146}, 0}};
constexpr InfoLayout otherLayout{{{104, 30, 244, 45}, 1},  {{104, 53, 244, 68}, 1},   {{104, 74, 244, 89}, 1},
                                 {{104, 96, 244, 111}, 0}, {{104, 116, 244, 131}, 1}, {{104, 144, 244, 159}, 0},
                                 {{104, 165, 244, 180}, 0}};
constexpr Area sinceMoneyArea{104, 157, 244, 172};
constexpr Area sinceRecordArea{104, 169, 244, 184};
constexpr Area avatarArea{7, 15, 95, 181};
constexpr Area badgeArea{108, 27, 125, 44};
constexpr Area profileArea{15, 223, 237, 274};
constexpr Area findResultArea{18, 323, 238, 348};

// The inset is the gap to the right edge: with right at 244 the default ends the text at 240, and
// the record line's 2 ends it at 242.
void drawLine(const InfoLine& line, const std::string& text, int32_t inset = 4)
{
    selectFont(line.big ? appFonts().normal14 : appFonts().normal12);
    drawTextRight(line.area.right - inset, line.area.top, text.c_str());
}

// Wraps at words inside the area. DT_NOPREFIX shows an ampersand in user text as typed and does
// not turn it into an underline.
void drawWrapped(const Area& area, const char* text)
{
    if (plat::TextPainter* dc = drawDC()) {
        plat::Rect rect{area.left, area.top, area.right, area.bottom};
        dc->drawText(text, rect, plat::DT_NOPREFIX | plat::DT_WORDBREAK);
    }
}

// The count is in hundreds, so 15 reads as 1,500.
std::string moneyWon(uint64_t count)
{
    char digits[32];
    formatMoneyHundreds(digits, count);
    return digits + plat::cp949("원");
}

const UserInfoVariant& userInfoVariant() { return windowLinks().userInfo; }

// Another user's page with the client's money and record lines.
InfoLayout otherLayoutOf(const UserInfoVariant& v)
{
    InfoLayout l = otherLayout;
    // Both lines are 15 pixels high (144 to 159 and 165 to 180), so one height serves for both; a
    // top of 150 would give a bottom of 165.
    const int32_t height = l.money.area.bottom - l.money.area.top;
    l.money.area.top = v.otherMoneyTop;
    l.money.area.bottom = v.otherMoneyTop + height;
    l.record.area.top = v.otherRecordTop;
    l.record.area.bottom = v.otherRecordTop + height;
    return l;
}

// The lines both layouts share.
void drawCommonLines(const InfoLayout& layout, const char* id, const char* name, uint32_t age, uint32_t guildRank,
                     const char* guildName, uint64_t money, uint32_t games, uint32_t wins)
{
    // Room for the ten digits of the largest 32-bit age and the terminator.
    char number[16];
    drawLine(layout.id, "ID: " + std::string(id));
    drawLine(layout.name, plat::cp949("이름: ") + name);
    std::snprintf(number, sizeof number, "%u", unsigned(age));
    drawLine(layout.age, plat::cp949("나이: ") + number + plat::cp949("세"));
    drawLine(layout.guild, guildLineText(guildRank, guildName));
    // The level's name is worked out from the money, while the badge is drawn from the stored
    // level field.
    drawLine(layout.level, plat::cp949("레벨: ") + levelName(moneyClassOf(moneyClasses(), money)));
    drawLine(layout.money, moneyWon(money));
    drawLine(layout.record, recordText(games, wins), 2);
}

// Reads at most the field's size, so a field filled to its last byte without a terminator is
// handled too.
std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

} // namespace

std::string recordText(uint32_t games, uint32_t wins)
{
    // Keeps the percentage below from dividing by zero.
    if (games == 0)
        return plat::cp949("0전 0승 0%");
    char text[64];
    std::snprintf(text, sizeof text, "%u", unsigned(games));
    std::string out = text + plat::cp949("전 ");
    std::snprintf(text, sizeof text, "%u", unsigned(wins));
    out += text + plat::cp949("승 ");
    // Multiplied in 64 bits, as the product passes 32 bits from 42,949,673 wins on. The result is
    // cut down: 2 of 3 gives 66.
    std::snprintf(text, sizeof text, "%u%%", unsigned(uint64_t(wins) * 100 / games));
    return out + text;
}

std::string moneySinceLoginText(uint64_t atLogin, uint64_t now)
{
    if (now == atLogin)
        return plat::cp949("0원");
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    return (now > atLogin ? "+" : "-") + moneyWon(now > atLogin ? now - atLogin : atLogin - now);
    SUITE_GCC_FALSE_ALARM_END
}

// Ranks 9 and 8 add a title, any other rank above 1 adds the client's member suffix, and 0 and 1
// give the no-guild text whatever the name. The name is limited to its field size.
std::string guildLineText(uint32_t rank, const char* guildName)
{
    std::string name = guildName ? fieldText(guildName, guildNameSize) : std::string();
    if (rank == 9)
        return plat::cp949("길드: ") + name + plat::cp949(" (길마)");
    if (rank == 8)
        return plat::cp949("길드: ") + name + plat::cp949(" (부길마)");
    if (rank > 1)
        return plat::cp949("길드: ") + name + plat::cp949(userInfoVariant().memberSuffixUtf8);
    return plat::cp949(userInfoVariant().noGuildUtf8);
}

int userInfoInit(WorkPool& pool)
{
    Resources& r = appResources();
    UserInfoRecord* u = poolNewRecord<UserInfoRecord>(pool);
    if (!u)
        return failBox("메모리", "이미지 작업용 메모리가 모자랍니다.");
    // Stored before the sprite and the buffer are made, so that userInfoRelease can find the
    // record if a later step fails.
    r.windows.userInfo = u;
    if (!spriteSetLoad(u->sprite, "Sprite\\userinfo.spr", pool))
        return failBox("에러", "채널용 이미지 데이터파일이 없거나 손상 돼었습니다.");
    u->window.width = userInfoWidth;
    u->window.height = userInfoHeight;
    u->expelOffer = 0;
    u->privateChatOffer = 1;
    u->seat = userInfoNoSeat;
    if (!offscreenCreate(u->window.buffer, userInfoWidth, userInfoHeight))
        return failBox("에러", "유저 인포용 백버퍼를 만드는데 실패 했습니다.");
    // The buttons keep this pointer into the record, so the record must stay at its address while
    // they are in use.
    MouseState* m = &u->window.mouse;
    buttonInit(u->expelVote, ButtonKindThreeFrame, 135, 191, 239, 210, 135, 191, &u->sprite, 1, r.hoverSound,
               r.clickSound, m);
    buttonInit(u->privateChat, ButtonKindThreeFrame, 12, 190, 116, 210, 12, 190, &u->sprite, 4, r.hoverSound,
               r.clickSound, m);
    buttonInit(u->putOut, ButtonKindThreeFrame, 155, 269, 259, 288, 155, 269, &u->sprite, 1, r.hoverSound,
               r.clickSound, m);
    buttonInit(u->find, ButtonKindThreeFrame, 204, 293, 240, 312, 204, 293, &u->sprite, 7, r.hoverSound,
               r.clickSound, m);
    // Counts as a search just made, so the first real one has to wait findIntervalMs as well.
    u->lastFindTime = plat::timeGetTime();
    return 1;
}

void userInfoRelease() { releaseWindowRecord(appResources().windows.userInfo); }

bool userInfoExists() { return userInfoRecord() && windowExists(userInfoRecord()->window); }

void userInfoOnCreate(plat::HWND hwnd)
{
    UserInfoRecord& u = *userInfoRecord();
    // Set before the control exists, so that input in the find box reaches this window's mouse
    // state and handler from the start.
    editSubclassState().targets[EditUserInfoWindow] = {&u.window.mouse, userInfoOnInput};
    if (editCreateSubclassed(u.findEdit, hwnd, shell().instance, 108, 297, 76, 13, 0, EditUserInfoWindow)) {
        editSetFont(u.findEdit, plat::FontSpec{"굴림체", 12, plat::FW_NORMAL});
        // One less than the size, to leave room for the terminator.
        plat::setEditLimit(u.findEdit.window, findTextSize - 1);
        editSetText(u.findEdit, "");
        plat::showWindow(u.findEdit.window, plat::SW_SHOW);
    }
    // A new window starts without the old search; a flag left set would block the find button.
    u.findPending = 0;
    u.findResult[0] = '\0';
}

void userInfoOnClose()
{
    if (UserInfoRecord* u = userInfoRecord())
        editDestroy(u->findEdit);
}

// Destroys nothing: it sends a paint message straight to an open window, which redraws with the
// record's present contents. Callers use it after changing shownId.
void userInfoClose()
{
    if (UserInfoRecord* u = userInfoRecord(); u && u->window.hwnd)
        plat::sendMessage(u->window.hwnd, plat::WM_PAINT, 0, 0);
}

// Needs an existing record. The text is read and the mouse polled before painting, so the find
// button and hover state match what the player sees.
void userInfoOnTimer()
{
    UserInfoRecord& u = *userInfoRecord();
    // The offer concerns a seated player, so it lapses once no seat is set.
    if (u.seat == userInfoNoSeat && userInfoVariant().expelVote)
        u.expelOffer = 0;
    editGetText(u.findEdit, u.findText, sizeof u.findText);
    mousePoll(u.window.mouse);
    userInfoPaint();
}

// Decides both whether the find button is drawn and whether a click or Enter counts. It looks at
// the stored findText, so callers read the edit control first. The unsigned time difference
// survives the clock's wrap.
bool userInfoFindAllowed()
{
    const UserInfoRecord* u = userInfoRecord();
    return u && !u->findPending && u->findText[0] && std::strcmp(u->findText, ownUserId()) != 0 &&
           plat::timeGetTime() - u->lastFindTime >= findIntervalMs;
}

void userInfoDrawOwn()
{
    UserInfoRecord& u = *userInfoRecord();
    PlayerRecord* p = playerRecord();
    if (!p)
        return;
    spriteDraw(u.sprite, 0, 0, 0);
    if (plat::TextPainter* dc = drawDC())
        dc->setTextColor(plat::RGB(0, 0, 0));
    drawCommonLines(ownLayout, p->userId, p->name, p->age, p->guildRank, p->guildName, p->money, p->games, p->wins);
    drawLevelBadge(badgeArea.left, badgeArea.top, p->level);
    // Centred between 7 and 95, at 51, and 62 below the top of 15, at 77.
    drawMyInfoAvatar((avatarArea.left + avatarArea.right) / 2, avatarArea.top + 62);
    selectFont(appFonts().normal12);
    drawWrapped(profileArea, fieldText(p->profile, playerProfileSize).c_str());
    if (plat::TextPainter* dc = drawDC()) {
        dc->setTextColor(plat::RGB(64, 64, 64));
        // The heading sits 13 pixels above the first since-login line, at 144.
        dc->textOut(sinceMoneyArea.left + 4, sinceMoneyArea.top - 13, plat::cp949("접속후 전적"));
        dc->setTextColor(plat::RGB(0, 0, 0));
    }
    drawTextRight(sinceMoneyArea.right - 4, sinceMoneyArea.top, moneySinceLoginText(p->moneyAtLogin, p->money).c_str());
    // Counts lower than at login give 0, as the unsigned difference would otherwise wrap to a huge
    // number.
    uint32_t games = p->games >= p->gamesAtLogin ? p->games - p->gamesAtLogin : 0;
    uint32_t wins = p->wins >= p->winsAtLogin ? p->wins - p->winsAtLogin : 0;
    drawTextRight(sinceRecordArea.right - 2, sinceRecordArea.top, recordText(games, wins).c_str());
    if (p->level == 0)
        buttonDraw(u.putOut);
}

void userInfoDrawOther()
{
    UserInfoRecord& u = *userInfoRecord();
    spriteDraw(u.sprite, 0, 0, 0);
    if (plat::TextPainter* dc = drawDC())
        dc->setTextColor(plat::RGB(0, 0, 0));
    // The temporary strings live until the call ends, so the pointers are good inside it but must
    // not be kept.
    drawCommonLines(otherLayoutOf(userInfoVariant()), fieldText(u.shownId, sizeof u.shownId).c_str(),
                    fieldText(u.name, sizeof u.name).c_str(), u.age, u.guildRank, u.guildName, u.money, u.games,
                    u.wins);
    drawLevelBadge(badgeArea.left, badgeArea.top, static_cast<int32_t>(u.level));
    drawInfoAvatar((avatarArea.left + avatarArea.right) / 2, avatarArea.top + 62, static_cast<int32_t>(u.sex),
                   u.bodyType, u.face, u.hair, u.clothes, u.pants, u.accessory);
    selectFont(appFonts().normal12);
    drawWrapped(profileArea, fieldText(u.profile, sizeof u.profile).c_str());
    // Only the value 1 shows the button, though input handling treats every nonzero offer as open.
    if (userInfoVariant().expelVote && u.expelOffer == 1)
        buttonDraw(u.expelVote);
    if (u.privateChatOffer == 1)
        buttonDraw(u.privateChat);
    PlayerRecord* p = playerRecord();
    if (p && p->level == 0)
        buttonDraw(u.putOut);
}

void userInfoPaint()
{
    UserInfoRecord* up = userInfoRecord();
    // The painting flag stops a paint that starts during another one from drawing into the same
    // buffer; it is cleared only after windowDrawEnd.
    if (!up || up->window.painting || !up->window.hwnd)
        return;
    UserInfoRecord& u = *up;
    u.window.painting = 1;
    windowDrawBegin(u.window);
    if (std::strcmp(u.shownId, ownUserId()) != 0)
        userInfoDrawOther();
    else
        userInfoDrawOwn();
    if (userInfoFindAllowed())
        buttonDraw(u.find);
    selectFont(appFonts().normal12);
    if (plat::TextPainter* dc = drawDC())
        dc->setTextColor(plat::RGB(0, 0, 0));
    drawWrapped(findResultArea, u.findResult);
    windowDrawEnd(u.window);
    u.window.painting = 0;
}

// The ID and level are passed in by the caller. The seat and the two offers are left alone, so the
// caller has to set them for the user shown.
void userInfoFillFromReply(UserInfoRecord& u, const UserInfoReply& reply, const char* shownId, uint32_t level)
{
    plat::cp949CopyField(u.shownId, sizeof u.shownId, shownId);
    u.level = level;
    u.age = reply.age;
    u.sex = reply.sex;
    u.bodyType = reply.bodyType;
    u.face = reply.face;
    u.hair = reply.hair;
    u.clothes = reply.clothes;
    u.pants = reply.pants;
    u.accessory = reply.accessory;
    plat::cp949CopyField(u.name, sizeof u.name, reply.name);
    u.games = reply.games;
    u.wins = reply.wins;
    u.money = reply.money;
    plat::cp949CopyField(u.profile, sizeof u.profile, reply.profile);
    u.guildRank = reply.guildRank;
    plat::cp949CopyField(u.guildName, sizeof u.guildName, reply.guildName);
}

void userInfoOpen()
{
    UserInfoRecord* u = userInfoRecord();
    if (!u)
        return;
    // A missing window is created and an existing one repainted, so either way the page follows
    // the ID that was set before the call.
    if (!u->window.hwnd) {
        if (!createUserInfoWindow(plat::cp949("사용자 정보").c_str(), u->window.width, u->window.height))
            return;
    } else {
        plat::sendMessage(u->window.hwnd, plat::WM_PAINT, 0, 0);
    }
    plat::setFocus(u->window.hwnd);
    plat::showWindow(u->window.hwnd, plat::SW_RESTORE);
}

void userInfoOnInput()
{
    UserInfoRecord* up = userInfoRecord();
    if (!up)
        return;
    UserInfoRecord& u = *up;
    MouseState& mouse = u.window.mouse;
    if (!u.window.hwnd) {
        // Clicks without a window are dropped, so they cannot act on a window opened later.
        clearWindowClicks(mouse);
        return;
    }
    PlayerRecord* p = playerRecord();
    const bool other = std::strcmp(u.shownId, ownUserId()) != 0;
    // buttonUpdate is the last test, so a button that is not offered takes no click.
    if (p && p->level == 0 && buttonUpdate(u.putOut)) {
        // A local copy, so the action works on an ID that no longer depends on the record.
        char shown[playerNameSize];
        plat::cp949CopyField(shown, sizeof shown, u.shownId);
        kickUser(shown);
    }
    if (u.privateChatOffer == 1 && other && buttonUpdate(u.privateChat)) {
        char shown[playerNameSize];
        plat::cp949CopyField(shown, sizeof shown, u.shownId);
        openPrivateChat(shown);
    }
    // The control's text is read here too: a key press comes before the timer did.
    editGetText(u.findEdit, u.findText, sizeof u.findText);
    // The permission is tested first, so Enter does nothing while a search is pending or the
    // interval still runs.
    if (userInfoFindAllowed() && (buttonUpdate(u.find) || mouse.key == keyEnter)) {
        u.findPending = 1;
        // Kept apart from findText, which the player may go on editing; the reply text must name
        // the ID that was asked for.
        plat::cp949CopyField(u.searchedId, sizeof u.searchedId, u.findText);
        std::string text = u.searchedId + plat::cp949("님을 찾는 중입니다.");
        plat::cp949CopyField(u.findResult, sizeof u.findResult, text);
        requestFindUser(u.searchedId);
        u.lastFindTime = plat::timeGetTime();
        userInfoPaint();
    }
    if (userInfoVariant().expelVote && u.expelOffer != 0) {
        mousePoll(mouse);
        if (u.expelOffer == 1 && buttonUpdate(u.expelVote)) {
            // The current screen tells which room's seat table the vote uses; on any other screen
            // the click sends nothing.
            if (shell().screenState == windowLinks().fiveSeatRoomState)
                requestExpelVoteFive();
            else if (shell().screenState == windowLinks().sixSeatRoomState)
                requestExpelVote();
        }
    }
    // The key is used up here, so one press of Enter cannot start a second search.
    mouse.key = 0;
}

void showFindUserReply(uint16_t place, uint16_t a, uint16_t b, uint16_t room)
{
    UserInfoRecord* u = userInfoRecord();
    if (!u)
        return;
    // Cleared even when the window is closed, or a late reply would leave searching blocked.
    u->findPending = 0;
    if (!u->window.hwnd)
        return;
    std::string id = fieldText(u->searchedId, sizeof u->searchedId);
    std::string text;
    char numbers[48];
    // 0xFFFF means not connected to this server and 0xFFFE connected but in no channel; any other
    // value selects the channel class.
    if (place == 0xFFFF) {
        text = id + plat::cp949("님은 이서버에 접속하지 않으셨습니다.");
    } else if (place == 0xFFFE) {
        text = id + plat::cp949("님은 게임에 접속해서 채널에 입장하지 않은 상태 입니다.");
    } else {
        // The numbers arrive counted from 0: 0 and 4 read as 1-5. They are widened before adding
        // 1, so 65535 becomes 65536 and not 0.
        std::snprintf(numbers, sizeof numbers, " %u-%u", unsigned(a) + 1, unsigned(b) + 1);
        const char* className = channelClassName(place);
        text = id + plat::cp949("님은 ") + (className ? className : "") + numbers + plat::cp949("채널");
        // 0xFFFF means the user is in the channel but in no room; a room value of 2 is shown as
        // room 3.
        if (room != 0xFFFF) {
            std::snprintf(numbers, sizeof numbers, " %u", unsigned(room) + 1);
            text += numbers + plat::cp949("번방에 있습니다.");
        } else {
            text += plat::cp949("에 있습니다.");
        }
    }
    plat::cp949CopyField(u->findResult, sizeof u->findResult, text);
    userInfoPaint();
}

} // namespace fw2d
