#pragma once
// A poker room in the middle of a hand, set up without a server for the
// frame benchmark and the frame memory test: a program folder with the placeholder assets, the shell's
// start-up resources, the main window with its back buffer, and the room
// built by its own set-up and then filled as a hand leaves it (every seat
// taken, five to seven cards each, the pot, the call, each seat's last bet,
// the own turn with its buttons, chat lines and an open chat line).
//
// The shell, display, player and room records are the current ones while a
// stage lives, so only one stage may live at a time.
#include "framework2d/player/player_context.h"
#include "framework2d/shell/client_profile.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/gfx/display.h"
#include "platform/dialogs/message_box.h"
#include "poker/room/poker_room.h"
#include "shared2d/room/room_binding.h"

#include <filesystem>
#include <string>

namespace poker {

class PokerRoomStage {
public:
    explicit PokerRoomStage(const PokerRoomConfig& config);
    ~PokerRoomStage();
    PokerRoomStage(const PokerRoomStage&) = delete;
    PokerRoomStage& operator=(const PokerRoomStage&) = delete;

    const PokerRoomConfig& config() const { return *config_; }
    // Empty when the room runs; else what stopped the set-up.
    const std::string& failure() const { return failure_; }

private:
    // The Qt application exists before the first member that needs it.
    struct ApplicationFirst {
        ApplicationFirst();
    };
    // Made, entered and removed again, in that order around the stage.
    struct ProgramFolder {
        ProgramFolder();
        ~ProgramFolder();
        std::filesystem::path root;
        std::filesystem::path folder;
        std::filesystem::path previous;
    };

    void setUp();
    void fillHand();

    const PokerRoomConfig* config_;
    std::string failure_;
    ApplicationFirst application_;
    ProgramFolder folder_;
    fw2d::ClientProfile profile_ = fw2d::pokerBaseProfile();
    fw2d::ScopedShell shell_;
    fw2d::ScopedDisplay display_;
    fw2d::ScopedPlayerContext player_;
    ScopedPokerRoomContext room_;
    shared2d::ScopedRoomCommonContext common_;
    plat::MessageBoxHandler earlierBoxes_;
    bool resourcesMade_ = false;
};

} // namespace poker
