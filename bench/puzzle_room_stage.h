#pragma once
// A puzzle room in the middle of a game, set up without a server for the
// frame benchmarks: the client's stage (client_stage.h) of the beadfall or
// hexa program and the room built by its own set-up, then filled as a game
// leaves it (four seats playing, one topped out, boards half full with item
// markers and garbage, the falling and next piece, item slots, the gauge,
// effect and shield icons, chat lines) with items in flight between the
// seats, a return-shield mark and floating chain and attack numbers.
//
// The room records are the current ones while a stage lives, so only one
// stage may live at a time.
#include "bench/client_stage.h"
#include "shared2d/room/room_binding.h"
#include "puzzle/room/puzzle_room_context.h"
#include "puzzle/room/puzzle_variant.h"

#include <string>

namespace bench {

class PuzzleRoomStage {
public:
    explicit PuzzleRoomStage(const puzzle::PuzzleVariant& variant);
    ~PuzzleRoomStage();
    PuzzleRoomStage(const PuzzleRoomStage&) = delete;
    PuzzleRoomStage& operator=(const PuzzleRoomStage&) = delete;

    const puzzle::PuzzleVariant& variant() const { return *variant_; }
    // Empty when the room runs; else what stopped the set-up.
    const std::string& failure() const { return client_.failure(); }
    // The moving pictures as they were when the game was filled: each
    // frame starts from them again, so every frame draws them in the air.
    void restartAnimations();

private:
    void setUp();
    void fillGame();

    const puzzle::PuzzleVariant* variant_;
    ClientStage client_;
    puzzle::ScopedPuzzleRoomContext room_;
    shared2d::ScopedRoomCommonContext common_;
    puzzle::PuzzleEffects animations_{};
};

} // namespace bench
