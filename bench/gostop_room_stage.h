#pragma once
// A Go-Stop room in the middle of a hand, set up without a server for the
// frame benchmarks: the Go-Stop client's stage (client_stage.h) and the room
// built by its own set-up and then filled as a hand leaves it (three seats,
// hands, a floor of stacks with a bonus card on one, every pile of every
// seat, the deck, badges, the own turn with its hints, chat lines and an
// open chat line) with cards in flight: a played card, a pi pile making room
// and cards flying into it.
//
// The room records are the current ones while a stage lives, so only one
// stage may live at a time.
#include "bench/client_stage.h"
#include "gostop/room/card_animation.h"
#include "gostop/room/gostop_room.h"
#include "shared2d/room/room_binding.h"

#include <string>

namespace bench {

class GostopRoomStage {
public:
    GostopRoomStage();
    ~GostopRoomStage();
    GostopRoomStage(const GostopRoomStage&) = delete;
    GostopRoomStage& operator=(const GostopRoomStage&) = delete;

    // Empty when the room runs; else what stopped the set-up.
    const std::string& failure() const { return client_.failure(); }
    // The flights as they were when the hand was filled: each frame starts
    // from them again, so every frame draws cards in the air.
    void restartFlights();

private:
    void setUp();
    void fillHand();

    ClientStage client_;
    gostop::ScopedGostopRoomContext room_;
    shared2d::ScopedRoomCommonContext common_;
    gostop::CardAnimation flights_{};
};

} // namespace bench
