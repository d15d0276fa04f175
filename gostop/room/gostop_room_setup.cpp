// The room's set-up when the player enters it.
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/input/edit_subclass.h"
#include "gostop/room/gostop_draw.h"
#include "gostop/room/gostop_input.h"
#include "gostop/room/gostop_room.h"
#include "gostop/room/gostop_room_assets.h"
#include "platform/window/window.h"
#include "platform/encoding/cp949.h"
#include "shared2d/room/room_functions.h"

namespace gostop {
namespace {

// The scroll bar starts one pixel right of this pane, 762 after 761, so moving one means moving
// the other.
constexpr RoomRect chatPane{600, 174, 761, 377};
constexpr RoomRect chatScroll{762, 173, 777, 376};
constexpr int32_t chatLines = 300;
constexpr int32_t chatSpacing = 5;
constexpr int32_t chatScrollFrame = 9;
constexpr int32_t chatIconX = 582;
constexpr int32_t chatIconOffset = -2;
constexpr int32_t chatEditWidth = 493;
constexpr int32_t chatEditHeight = 12;

void box(const char* captionUtf8, const char* textUtf8)
{
    // The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
    fw2d::errorBox(plat::cp949(captionUtf8).c_str(), "%s", plat::cp949(textUtf8).c_str());
}

// Returns 1 when the view is ready, or 0 after telling the player what failed; gsRoomInit then
// gives up.
int chatViewInit(GostopRoom& room)
{
    fw2d::TextView& view = room.chatView;
    fw2d::textViewReset(view);
    // Set after the reset, so that the reset cannot undo it.
    view.mouse = &fw2d::mainMouse();
    // The view takes its memory from the screen pool, so the pool must have been emptied before
    // this and not again while the room runs.
    if (!fw2d::textViewInit(view, chatLines, chatPane.left, chatPane.top, chatPane.right, chatPane.bottom,
                            fw2d::appFonts().normal12, chatSpacing, fw2d::workPools().screen,
                            fw2d::TextViewNamed | fw2d::TextViewScroll | fw2d::TextViewIcons)) {
        box("메모리", "작업용 메모리가 모자랍니다.");
        return 0;
    }
    if (!fw2d::textViewAttachScrollBar(view, chatScroll.left, chatScroll.top, chatScroll.right, chatScroll.bottom,
                                       &fw2d::appResources().winButton, chatScrollFrame, fw2d::packRgb16(28, 56, 28))) {
        // The digit ending the message tells the failures apart: 1 for the scroll bar, 2 for the
        // icons.
        box("에러", "데이터가 잘못됐습니다.1");
        return 0;
    }
    // The lines' icons are level badges: a set without frames has none to show.
    const fw2d::SpriteSet& badges = fw2d::playerContext().levelBadges;
    if (badges.frameCount <= 0 || !fw2d::textViewAttachIcons(view, &badges, 0, chatIconX, chatIconOffset)) {
        box("에러", "데이터가 잘못됐습니다.2");
        return 0;
    }
    return 1;
}


void chatEditInit(GostopRoom& room)
{
    fw2d::ShellState& s = fw2d::shell();
    // Without a main window there is no edit field, and the set-up carries on regardless.
    if (!s.mainWindow)
        return;
    fw2d::editCreateSubclassed(room.chatEdit, s.mainWindow, s.instance, gsChatEditX, gsChatEditY, chatEditWidth,
                               chatEditHeight, 0, fw2d::EditMainWindow);
    fw2d::editSetFont(room.chatEdit, plat::FontSpec{"굴림체", 12, 500});
    if (room.chatEdit.window)
        plat::setFocus(room.chatEdit.window);
}

} // namespace

int gsRoomInit()
{
    fw2d::WorkPools& pools = fw2d::workPools();
    // Emptying the pools ends the life of whatever the previous screen kept there, so it comes
    // before the first allocation.
    fw2d::poolReset(pools.screen);
    fw2d::poolReset(pools.image);
    if (!gsTakeRecords(pools.screen)) {
        box("메모리", "작업용 메모리가 모자랍니다.");
        return 0;
    }
    // Valid only now: gsTakeRecords has just placed the room's records in the emptied pool.
    GostopRoom& room = gsRoom();
    if (!gsLoadPictures(room))
        return 0;
    room.chatLineOpen = 0;
    gsSetUpButtons(room);
    room.leaveReserved = 0;
    if (!chatViewInit(room) || !gsLoadSounds(room))
        return 0;
    gsRegisterSounds(room);
    chatEditInit(room);
    gsRoomModelInit();
    // The flights draw the room's cards on the back buffer.
    static SpriteCardCanvas cardCanvas;
    // The context keeps this pointer after the function returns, which is why the canvas is
    // static.
    gostopRoomContext().canvas = &cardCanvas;

    fw2d::Popup& popup = fw2d::mainPopup();
    fw2d::popupResetPages(popup);
    gsRoomAddPages(popup);

    // Reached only when every loading step succeeded. The hooks follow, so a failed set-up returns
    // without having put the room's input in place.
    fw2d::screenSubStates().room = 3;
    fw2d::popupShow(popup, GostopPageReceivingGame);
    fw2d::setClickHook(gsRoomInput);
    fw2d::setMoveHook(shared2d::roomMouseMoveHook);
    fw2d::setMessageHook(gsRoomCursor);
    fw2d::setCloseHook(shared2d::roomCloseHook);
    // Mouse input left over from the previous screen must not act on the table.
    fw2d::inputReset(fw2d::mainMouse());
    shared2d::roomWindows().privateChatOffer = 1;
    // The card kind and pi value tables are built into the program.
    return 1;
}

fw2d::RoomDriver gsRoomDriver() { return fw2d::RoomDriver{gsRoomInit, gsRoomFrame, shared2d::roomQuit}; }

int gsRoomStep()
{
    // Built on the first step and reused by later ones.
    static const fw2d::RoomDriver driver = gsRoomDriver();
    return fw2d::roomScreenStep(driver);
}

} // namespace gostop
