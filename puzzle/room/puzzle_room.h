#pragma once
// The six-seat puzzle room both puzzle clients run: its set-up with the
// files, buttons, chat, sounds and popup pages, its frame step, the server's
// messages, the player's clicks and keys, and what it sends. The variant
// (puzzle_variant.h) says which client's room it is.
#include "framework2d/net/message_reader.h"
#include "framework2d/shell/client_profile.h"
#include "framework2d/widgets/popup.h"
#include "puzzle/room/puzzle_room_context.h"

#include <cstdint>

namespace puzzle {

// ---- set-up and frame ----

// Builds the room screen; 1 with the room sub-state 3, 0 after a box.
int puzzleRoomInit();
// The room's pages 0-13 with the variant's texts; 1 when all were added.
int puzzleRoomAddPages(fw2d::Popup& popup, const PuzzleVariant& variant);
// The model's part of the set-up on records just taken: flags, the reset,
// the layout, the effect tables, the binding.
void puzzleRoomModelInit();
// One frame of the room; 1.
int puzzleRoomFrame();
// The room as roomScreenStep drives it, for a variant.
fw2d::RoomDriver puzzleRoomDriver(const PuzzleVariant& variant);
// The step of the room's screen state (a driver of the variant, kept).
int puzzleRoomStep(const PuzzleVariant& variant);

// ---- messages ----

// The room's message loop, once a frame.
void puzzleRoomMessages();
// Handlers, each on the current message (read through the bounded reader).
void puzzleOnRoomEntered(const fw2d::MessageReader& m);
void puzzleOnPlayerEntered(const fw2d::MessageReader& m);
// 1 when the own seat left (the waiting room runs from now on).
int puzzleOnPlayerLeft(const fw2d::MessageReader& m);
void puzzleOnGameStart(const fw2d::MessageReader& m);
void puzzleOnTeamChanged(const fw2d::MessageReader& m);
void puzzleOnSeatLanded(const fw2d::MessageReader& m);
void puzzleOnGarbageRows(const fw2d::MessageReader& m);
void puzzleOnResult(const fw2d::MessageReader& m);
void puzzleOnExitReserved(const fw2d::MessageReader& m);
void puzzleOnSeatGarbageRows(const fw2d::MessageReader& m);
void puzzleOnSeatToppedOut(const fw2d::MessageReader& m);
void puzzleOnSeatItemsPlaced(const fw2d::MessageReader& m);
void puzzleOnExpelVoteStart(const fw2d::MessageReader& m);
void puzzleOnExpelVoteResult(const fw2d::MessageReader& m);
void puzzleOnSeatItemApplied(const fw2d::MessageReader& m);
void puzzleOnSeatEffectEnded(const fw2d::MessageReader& m);
void puzzleOnItemFlight(const fw2d::MessageReader& m);
void puzzleOnSeatShieldUsed(const fw2d::MessageReader& m);
void puzzleOnChat(const fw2d::MessageReader& m);
// The expel-vote button of the user information window in the room.
void pzRequestExpelVote();

// ---- input ----

// The click and key hook of the room.
void puzzleRoomInput();
// The close hook: the room's leave questions, as the leave button asks them.
void puzzleRoomCloseHook();
// The answer to the shown page (button 1 or 2).
void puzzleAnswerPopup(uint32_t page, int button);

// ---- what the room sends ----

void puzzleSendHeaderOnly(uint16_t code);
void puzzleSendValue(uint16_t code, uint16_t value);
// A room chat line (kind 1) from the own seat: at most 127 bytes of text, cut
// on a character boundary, padded to an even length.
void puzzleSendChatLine(const char* text);

} // namespace puzzle
