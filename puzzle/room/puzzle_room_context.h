#pragma once
// The running puzzle room: its variant, its records (taken from the screen
// pool at set-up), the scene the drawing reads, the game the rules work on
// with the host that binds them to the send buffer, the sounds and the
// partial redraws, and the binding of the generic room functions. A test
// replaces the current context with a fresh one (ScopedPuzzleRoomContext).
#include "shared2d/room/room_binding.h"
#include "puzzle/draw/puzzle_scene.h"
#include "puzzle/game/puzzle_game.h"
#include "puzzle/room/puzzle_variant.h"

#include <memory>
#include <vector>

namespace puzzle {

// Popup pages of the room.
enum : uint32_t {
    PuzzlePageNone = 0,
    PuzzlePageReceivingGame = 1,
    PuzzlePageNoAnswer = 2,
    PuzzlePageLeaveQuestion = 3,
    PuzzlePageReserveQuestion = 4,
    PuzzlePageNoRoom = 5,
    PuzzlePageRoomFull = 6,
    PuzzlePageConnectionEnded = 7,
    PuzzlePageAlreadyReserved = 8,
    PuzzlePageReceivingServer = 9,
    PuzzlePageSystem = 10,
    PuzzlePageReceivingPlayer = 11,
    PuzzlePageExpelVote = 12,
    PuzzlePageBeingExpelled = 13,
};

// The rules' outside world in the running room.
class RoomHost final : public PuzzleHost {
public:
    void queueMessage(const uint8_t* message, uint32_t length) override;
    void flushMessages() override;
    void playSound(int slot) override;
    void redrawOwnBoard() override;
    void redrawSeatBoard(uint16_t seat) override;
    void drawNextPiece() override;
    void drawItemSlots() override;
    void drawAttackGauge() override;
    void drawEffectIcons() override;
    void drawSeatBox(uint16_t seat) override;
    void drawAnimationLayer() override;
    void busyWait(uint32_t ms) override;
};

struct PuzzleRoomContext {
    const PuzzleVariant* variant = &beadfallVariant();
    uint32_t screenState = 2;
    PuzzleRoom* room = nullptr;
    PuzzleLayout* layout = nullptr;
    PuzzleEffects* effects = nullptr;
    PuzzleScreen* screen = nullptr;
    PuzzleScene scene;
    RoomHost host;
    PuzzleGame game;
    shared2d::RoomBinding binding;
    // Every sound slot the room played, in order (tests read them here).
    std::vector<int> soundLog;
    // What the frame steps chose to draw: whole frames, and the strip of the
    // two bottom buttons alone.
    uint32_t wholeFramesDrawn = 0;
    uint32_t buttonStripsDrawn = 0;
};

PuzzleRoomContext& puzzleRoomContext();
// The current room's record.
inline PuzzleRoom& puzzleRoom() { return *puzzleRoomContext().room; }
class ScopedPuzzleRoomContext {
public:
    ScopedPuzzleRoomContext();
    ~ScopedPuzzleRoomContext();
    ScopedPuzzleRoomContext(const ScopedPuzzleRoomContext&) = delete;
    ScopedPuzzleRoomContext& operator=(const ScopedPuzzleRoomContext&) = delete;
    PuzzleRoomContext* operator->() const { return mine_.get(); }
    PuzzleRoomContext& operator*() const { return *mine_; }

private:
    std::unique_ptr<PuzzleRoomContext> mine_;
    PuzzleRoomContext* earlier_;
};

// The records of the room from the pool (the room with its screen record,
// the layout, the effects); 0 with the number of the failing record's text
// in `failed` (22-24).
int puzzleRoomTakeRecords(fw2d::WorkPool& pool, int32_t* failed);
// Names the records in the scene and the game, and binds the generic room
// functions to this room.
void puzzleRoomBind();

// The room runs (sub-state 3) and shows no popup page.
bool puzzleRoomRuns();

} // namespace puzzle
