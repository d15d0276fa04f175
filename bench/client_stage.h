#pragma once
// A 2D client set up without a server for the frame benchmarks: a program
// folder with the placeholder assets of the program, the shell's start-up
// resources and the main window with its back buffer, drawn by the
// benchmark and never by the tick. A room's stage builds on it.
//
// The shell, display and player records are the current ones while a stage
// lives, so only one stage may live at a time.
#include "framework2d/gfx/display.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/client_profile.h"
#include "framework2d/shell/shell_state.h"
#include "platform/dialogs/message_box.h"

#include <filesystem>
#include <string>

namespace bench {

class ClientStage {
public:
    ClientStage(const std::string& program, fw2d::ClientProfile profile);
    ~ClientStage();
    ClientStage(const ClientStage&) = delete;
    ClientStage& operator=(const ClientStage&) = delete;

    // Main window, back buffer and start-up resources; false with the
    // failure set when one cannot be made. The client is then in front.
    bool setUp();
    // Empty while all is well; else what stopped the set-up (the first box).
    const std::string& failure() const { return failure_; }
    void fail(const std::string& what)
    {
        if (failure_.empty())
            failure_ = what;
    }

private:
    // The Qt application exists before the first member that needs it.
    struct ApplicationFirst {
        ApplicationFirst();
    };
    // Made, entered and removed again, in that order around the stage.
    struct ProgramFolder {
        explicit ProgramFolder(const std::string& program);
        ~ProgramFolder();
        std::filesystem::path root;
        std::filesystem::path folder;
        std::filesystem::path previous;
    };

    std::string failure_;
    ApplicationFirst application_;
    ProgramFolder folder_;
    fw2d::ClientProfile profile_;
    fw2d::ScopedShell shell_;
    fw2d::ScopedDisplay display_;
    fw2d::ScopedPlayerContext player_;
    plat::MessageBoxHandler earlierBoxes_;
    bool resourcesMade_ = false;
};

} // namespace bench
