/*
 * Supplies the three room list layouts as function-local statics, built on first use and alive to
 * the end of the program, as a RoomList that keeps just a pointer needs.
 */
#include "framework2d/roomlist/room_list_layout.h"

namespace fw2d {

const RoomListLayout& pokerRoomListLayout()
{
    static const RoomListLayout layout{};
    return layout;
}

const RoomListLayout& goStopRoomListLayout()
{
    static const RoomListLayout layout = [] {
        RoomListLayout l;
        l.columns = 3;
        l.fixedSeats = 3;
        l.initialVisibleRows = 5;
        l.cellStepX = 171;
        l.cellWidth = 167;
        l.makeButton = {52, 28, 114, 52};
        l.joinButton = {100, 28, 162, 52};
        l.roomNumber = {4, 5};
        l.faceStep = 31;
        // Narrower than the default so that neighbours stay apart: with a faceStep of 31, face 0
        // covers 6 to 33 and face 1 starts at 37.
        l.faceBox = {6, 24, 33, 55};
        l.lobby = {{20, 3}, {33, 6}, {-8, 14}, {-6, 16}, {11, 18}};
        l.gameLobby = l.lobby;
        l.messages.entryCapacity = false;
        l.messages.madeCapacity = 0;
        l.messages.madeSecret = 8;
        l.messages.madeTitle = 10;
        return l;
    }();
    return layout;
}

const RoomListLayout& puzzleRoomListLayout()
{
    static const RoomListLayout layout = [] {
        RoomListLayout l;
        l.initialVisibleRows = 5;
        // Frames 10 to 13 are the room icons here, so the numbers start after them: slot 0 uses
        // frame 14.
        l.roomNumberFirstFrame = 14;
        l.faceBox = {6, 24, 33, 55};
        l.extraFlag2Icon = {true, {216, 3}, 10, 11};
        l.extraFlag1Icon = {true, {233, 3}, 12, 13};
        l.lobby = {{22, 3}, {36, 6}, {-8, 14}, {-6, 16}, {11, 18}};
        l.gameLobby = {{20, 3}, {34, 6}, {-8, 14}, {-6, 16}, {11, 18}};
        l.messages.entryIconFlags = true;
        l.messages.iconFlagUpdates = true;
        return l;
    }();
    return layout;
}

} // namespace fw2d
