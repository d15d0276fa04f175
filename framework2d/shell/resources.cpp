/*
 * Builds and releases what the screens share: work pools, fonts, button sounds, popup, player
 * area, network buffers and the waiting room's widgets, all held in the shell's Resources. The
 * steps of resourcesInit build on each other: pools come first because nearly everything is
 * allocated from them, then fonts and sounds, which the widgets are given, and the scroll bar
 * sprites before the lists that point at them. The first failure shows a box and ends the start-up
 * with 0. resourcesFree goes the other way: it drops the objects that point into the pools, then
 * the pools and the fonts.
 */
#include "framework2d/shell/resources.h"

#include "framework2d/core/utilities.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/player/avatar_cache.h"
#include "framework2d/player/player_context.h"
#include "framework2d/player/player_record.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/widgets/sprite_button.h"
#include "platform/encoding/cp949.h"

namespace fw2d {
namespace {

constexpr const char* fontFace = "굴림체";
constexpr uint32_t heapEntries = 128;
constexpr int32_t winButtonScrollFrame = 9;
constexpr int32_t chatScrollFrame = 18;

uint16_t trackColour() { return packRgb16(28, 56, 28); }

plat::HFONT makeFont(int32_t height, int32_t width, int32_t weight)
{
    return plat::createFont(height, width, weight, plat::cp949(fontFace));
}

int createPools(WorkPools& p, uint32_t imageBytes)
{
    // All five are constructed before any is created: the chain below stops at the first failure,
    // and resourcesFree still passes every pool to poolFree.
    poolConstruct(p.main);
    poolConstruct(p.screen);
    poolConstruct(p.image);
    poolConstruct(p.capture);
    poolConstruct(p.avatar);
    return poolCreate(p.main, mainPoolBytes) && poolCreate(p.screen, screenPoolBytes) &&
           poolCreate(p.image, imageBytes) && poolCreate(p.capture, capturePoolBytes) &&
           poolCreate(p.avatar, avatarPoolBytes);
}

void createFonts(AppFonts& f)
{
    f.normal12 = makeFont(12, 6, 500);
    f.bold12 = makeFont(12, 0, 700);
    f.normal14 = makeFont(14, 7, 500);
    f.bold14 = makeFont(14, 0, 700);
    f.normal16 = makeFont(16, 8, 500);
    f.bold16 = makeFont(16, 0, 700);
}

void deleteFonts(AppFonts& f)
{
    // Each handle is cleared once deleted, so fonts that were never made are skipped and a second
    // call does nothing.
    for (plat::HFONT* font : {&f.normal12, &f.bold12, &f.normal14, &f.bold14, &f.normal16, &f.bold16}) {
        if (*font)
            plat::deleteFont(*font);
        *font = nullptr;
    }
}

// A clip record in the main pool with the file loaded; null when either fails.
SoundClip* loadClip(WorkPool& pool, const char* file, int copies)
{
    SoundClip* clip = poolAllocArray<SoundClip>(pool, 1);
    if (!clip || !soundLoad(*clip, file, pool, copies))
        return nullptr;
    return clip;
}

int buttonSounds(Resources& r)
{
    // The click sound can follow itself quickly, so it gets two copies.
    r.clickSound = loadClip(r.pools.main, buttonClickSoundFile, 2);
    // The hover clip is not tried when the click clip failed; one box in resourcesInit covers
    // both.
    r.hoverSound = r.clickSound ? loadClip(r.pools.main, buttonHoverSoundFile, 1) : nullptr;
    return r.clickSound && r.hoverSound;
}

int popupInit(Resources& r)
{
    // Needs the button sounds and the bold 16 font, so resourcesInit calls it after both are made.
    popupConstruct(r.popup);
    if (!popupCreatePages(r.popup, popupPageCount, r.pools.main))
        return failBox("에러", "메모리가 모자랍니다.");
    // The popup and the lists keep this pointer to the shell's one mouse state, so they all see
    // the same input without being told of it.
    r.popup.mouse = &shell().mainMouse;
    // The popup hovers with the click clip and clicks with the hover clip.
    if (!popupLoad(r.popup, "Sprite\\basicPopup.spr", popupDefaultFrameBase, popupDefaultButtonFrameBase,
                   popupDefaultIconFrameBase, r.clickSound, r.hoverSound, r.fonts.bold16, r.pools.main))
        return failBox("에러", "팝업 그림 데이터 파일이 없습니다.");
    return 1;
}

// The out-of-memory text of a start-up step; the profile may number them.
std::string workMemoryText(const ClientProfile& profile, int step)
{
    std::string text = "작업용 메모리가 모자랍니다.";
    // The text already ends in a full stop, so step 3 gives "작업용 메모리가 모자랍니다.3".
    return profile.numberedMemoryTexts ? text + std::to_string(step) : text;
}

int roomListInit(Resources& r, const ClientProfile& profile)
{
    RoomList& list = r.roomList;
    // Layout, slot count and position come from the profile, while the scroll bar's rectangle is
    // fixed here. Both failures, list or scroll bar, show the profile's one text.
    if (!roomListCreate(list, *profile.roomListLayout, profile.roomListSlots, profile.roomListX, profile.roomListY,
                        "Sprite\\lobyRoom.spr", r.clickSound, r.hoverSound, r.fonts.normal12, r.pools.main) ||
        !roomListAttachScroll(list, 524, 88, 539, 408, &r.winButton, winButtonScrollFrame, trackColour()))
        return failBox("메모리", profile.roomListMemoryTextUtf8);
    roomListSetMouse(list, &shell().mainMouse);
    return 1;
}

// A user list; its out-of-memory boxes are steps firstStep (the list) and
// firstStep + 1 + c (column c).
int userListInit(Resources& r, const ClientProfile& profile, ListView& list, int firstStep)
{
    // Used for the channel's list and the waiting room's list alike: same place, same columns, and
    // only the step numbers of the boxes differ.
    WorkPool& pool = r.pools.main;
    if (!listViewInit(list, ListViewSelect, userListColumns, userListRows, 562, 165, 758, 463, 6, r.fonts.normal12,
                      pool))
        return failBox("메모리", workMemoryText(profile, firstStep));
    list.mouse = &shell().mainMouse;
    if (!listViewAttachScrollBar(list, 759, 150, 774, 463, &r.winButton, winButtonScrollFrame, trackColour()))
        return failBox("에러", "데이터가 잘못됐습니다.");
    listViewSetColours(list, 128, 124, 248, 255, 255, 255, packRgb16(8, 16, 8));
    // User ID, user number, level badge, location, level name, further numbers.
    constexpr int32_t centred = 2;
    // Shows the failing column's box itself, so the callers below only have to return 0.
    auto column = [&](int32_t c, int32_t type, int32_t left, int32_t right, int32_t chars, int32_t align) {
        if (listViewSetColumn(list, c, type, nullptr, left, right, chars, align, 0, 0, 0, pool))
            return 1;
        return failBox("메모리", workMemoryText(profile, firstStep + 1 + c));
    };
    // Column numbers are not the order on screen. From left to right the row shows column 2 (572
    // to 588), 0 (596 to 680), 4 (685 to 714) and 3 (716 to 756); column 1 is hidden and only
    // carries data.
    if (!column(0, ListColumnText, 596, 680, 14, 0) || !column(1, ListColumnHidden, 0, 0, 0, 0) ||
        !column(2, ListColumnIcon, 572, 588, 0, 0) || !column(3, ListColumnText, 716, 756, 8, centred) ||
        !column(4, ListColumnText, 685, 714, 6, 0))
        return 0;
    for (int32_t c = 5; c < userListColumns; ++c)
        if (!column(c, ListColumnHidden, 0, 0, 0, 0))
            return 0;
    // The list keeps a pointer to the player area's badge sprites, which is why resourcesFree must
    // reset the lists as well as the player area.
    listViewSetColumnIcons(list, 2, &playerContext().levelBadges, 0, 2);
    return 1;
}

constexpr int firstListStep = 1;
// Each list uses one step for itself and one for each column. With nine columns the first list has
// steps 1 to 10, the second 11 to 20, and the chat pane is 21.
constexpr int secondListStep = firstListStep + 1 + userListColumns;
constexpr int chatPaneStep = secondListStep + 1 + userListColumns;

int lobbyChatInit(Resources& r, const ClientProfile& profile)
{
    TextView& chat = r.lobbyChat;
    const ProfileRect& pane = profile.lobbyChatPane;
    const ProfileRect& bar = profile.lobbyChatScroll;
    textViewReset(chat);
    if (!textViewInit(chat, lobbyChatLines, pane.left, pane.top, pane.right, pane.bottom, r.fonts.normal12, 5,
                      r.pools.main, TextViewNamed | TextViewScroll | TextViewIcons))
        return failBox("메모리", workMemoryText(profile, chatPaneStep));
    chat.mouse = &shell().mainMouse;
    // Only the making of the pane has a numbered memory text; a scroll bar or icons that cannot be
    // attached count as bad data.
    if (!textViewAttachScrollBar(chat, bar.left, bar.top, bar.right, bar.bottom, &r.winButton, chatScrollFrame,
                                 trackColour()) ||
        !textViewAttachIcons(chat, &playerContext().levelBadges, 0, 16, -2))
        return failBox("에러", "데이터가 잘못됐습니다.");
    return 1;
}

} // namespace

Resources& appResources() { return shell().resources; }

int soundOnSetting() { return soundState().soundOn.load(); }
// Any value but 0 is stored as 1, so readers can rely on 0 or 1.
void setSoundOnSetting(int on) { soundState().soundOn.store(on ? 1 : 0); }

int resourcesInit()
{
    ShellState& s = shell();
    Resources& r = s.resources;
    const ClientProfile& profile = *s.profile;

    r.clientVersion = profile.clientVersion;
    setSoundOnSetting(1);

    if (!createPools(r.pools, profile.imagePoolBytes))
        return failBox("에러", "메모리가 모자랍니다.");
    createFonts(r.fonts);
    if (!heapCreate(r.heap, heapEntries, r.pools.main))
        return failBox("에러", "메모리가 모자랍니다.");
    if (!buttonSounds(r))
        return failBox("에러", "사운드 데이터 파일이 없습니다.");
    if (!popupInit(r))
        return 0;

    // Set before the player area starts, and kept by resourcesFree when it resets that area.
    playerContext().moneyClasses = profile.moneyClasses;
    // These two, like the other steps that return a bare 0 below, add no box of their own here.
    if (!playerRecordInit(r.pools.main) || !avatarInit(r.pools.main, r.pools.avatar))
        return 0;

    // Must be loaded before the lists and the chat pane, whose scroll bars are given its address.
    if (!spriteSetLoad(r.winButton, "Sprite\\WinButton.spr", r.pools.main))
        return failBox("에러", "그림 데이터 파일이 없습니다.");
    if (!receiveBufferInit(r.net, kPacketBufferSize, r.pools.main) ||
        !sendBufferInit(r.net, kPacketBufferSize, r.pools.main))
        return failBox("에러", "메모리가 모자랍니다.");

    // A profile with its own start-up for these windows runs that in place of the file check, not
    // in addition to it.
    if (profile.secondaryWindowsInit ? !profile.secondaryWindowsInit(r.pools.main)
                                     : !secondaryWindowFilesCheck(r.pools.main))
        return 0;

    // The lists and the pane use the fonts, sounds, scroll bar sprites and badges from the steps
    // above, so this cannot move up.
    if (!roomListInit(r, profile) || !userListInit(r, profile, r.channelUserList, firstListStep) ||
        !userListInit(r, profile, r.waitingUserList, secondListStep) || !lobbyChatInit(r, profile))
        return 0;

    r.myOrderSound = loadClip(r.pools.main, "Sound\\myOrder.wav", 1);
    if (!r.myOrderSound)
        return failBox("에러", "Sound\\myOrder.wav 파일이 없습니다.");

    noOp();
    return 1;
}

int resourcesFree()
{
    Resources& r = shell().resources;
    // Runs first, while the pools and fonts still exist, because the windows' data was made from
    // the main pool. The profile is tested too, so that a call without one still releases the
    // rest.
    if (shell().profile && shell().profile->secondaryWindowsRelease)
        shell().profile->secondaryWindowsRelease();
    // The player area and the widgets point into the main pool: forget them
    // before the memory goes.
    PlayerContext& player = playerContext();
    // The money classes belong to the profile and not to a pool, so the pointer stays valid and is
    // carried over the reset.
    const MoneyClassProfile* classes = player.moneyClasses;
    player = PlayerContext{};
    player.moneyClasses = classes;
    // Plain assignment of empty objects: nothing is freed one by one, since the memory behind them
    // goes with the pools below.
    r.popup = Popup{};
    r.roomList = RoomList{};
    r.channelUserList = ListView{};
    r.waitingUserList = ListView{};
    textViewReset(r.lobbyChat);
    r.windows = SecondaryWindowData{};
    r.winButton = SpriteSet{};
    r.heap = MinHeap{};
    // The clip records lie in the main pool too, so the sound thread has to be stopped before this
    // function runs, as appShutdown does.
    r.hoverSound = r.clickSound = r.myOrderSound = nullptr;
    // Only the two packet buffers are reset; the rest of the network state is left alone.
    r.net.send = PacketBuffer{};
    r.net.receive = PacketBuffer{};

    poolFree(r.pools.main);
    poolFree(r.pools.screen);
    poolFree(r.pools.image);
    poolFree(r.pools.capture);
    poolFree(r.pools.avatar);
    // Last, when the widgets that were given these handles have been reset.
    deleteFonts(r.fonts);
    noOp();
    return 1;
}

} // namespace fw2d
