// One frame of the room: the moving pictures, the drawing (little while the
// own game runs), the game tick, the messages, the chat line and a reserved
// leave.
#include "framework2d/gfx/image.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/widgets/sprite_button.h"
#include "framework2d/windows/game_lobby_window.h"
#include "framework2d/windows/say_window.h"
#include "framework2d/windows/user_info_window.h"
#include "platform/window/window.h"
#include "shared2d/room/room_functions.h"
#include "puzzle/draw/board_draw.h"
#include "puzzle/draw/room_draw.h"
#include "puzzle/game/game_tick.h"
#include "puzzle/game/items.h"
#include "puzzle/room/puzzle_room.h"

namespace puzzle {
namespace {

// The strip behind the leave and game-lobby buttons.
constexpr PuzzleRect bottomButtons{570, 544, 779, 565};

// While the own game runs the frame draws only what changed: everything once
// when asked, else the two bottom buttons when their look changed.
void drawFrame(PuzzleRoomContext& c)
{
    PuzzleRoom& room = *c.room;
    PuzzleScreen& s = *c.screen;
    const bool ownPlay = room.gameRunning && ownBoardInPlay(room) && !popupPageShown() && !room.endCountdown;
    if (!ownPlay || room.fullRedraw) {
        puzzleRoomDraw(c.scene);
        ++c.wholeFramesDrawn;
        // The first frame of the own play draws everything once more.
        room.fullRedraw = ownPlay ? 0 : 1;
        return;
    }
    // Both are asked, so that each takes over its look.
    const bool leave = fw2d::buttonStateChanged(s.leaveButton);
    const bool lobby = fw2d::buttonStateChanged(s.gameLobbyButton);
    if (!leave && !lobby)
        return;
    DrawPass pass;
    const PuzzleRect& r = bottomButtons;
    fw2d::imageBlitRect(s.boardImage, r.left, r.top, r.left, r.top, r.right, r.bottom);
    fw2d::buttonDraw(s.leaveButton);
    fw2d::buttonDraw(s.gameLobbyButton);
    fw2d::presentRect(r.left, r.top, r.right, r.bottom);
    ++c.buttonStripsDrawn;
}

bool secondaryWindowOpen() { return fw2d::userInfoExists() || fw2d::sayWindowExists() || fw2d::gameLobbyExists(); }

// The chat line shows while the player types, unless a page or one of the
// secondary windows is up.
void chatLine(PuzzleRoomContext& c)
{
    PuzzleScreen& s = *c.screen;
    if (popupPageShown()) {
        fw2d::editHide(s.chatBox);
        return;
    }
    if (!fw2d::shell().appActive)
        return;
    if (c.room->chatActive && !secondaryWindowOpen()) {
        if (s.chatBox.window) {
            plat::showWindow(s.chatBox.window, plat::SW_SHOW);
            plat::setFocus(s.chatBox.window);
        }
    } else {
        fw2d::editHide(s.chatBox);
    }
    fw2d::textViewUpdate(s.chatView);
}

} // namespace

int puzzleRoomFrame()
{
    PuzzleRoomContext& c = puzzleRoomContext();
    itemFlightsStep(c.game);
    drawFrame(c);
    puzzleGameTick(c.game);
    puzzleRoomMessages();
    // The own seat's leave ended the room: the waiting room runs from the
    // next tick and nothing of the room is used again.
    if (fw2d::shell().screenState != c.screenState)
        return 1;
    chatLine(c);
    shared2d::roomLeaveIfReserved();
    return 1;
}

} // namespace puzzle
