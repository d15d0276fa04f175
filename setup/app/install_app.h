#pragma once
// `InstallApp`: the installer program. It reads the setup file beside its
// own program file, makes the main window and runs the install steps.
#include "setup/app/install_window.h"
#include "setup/config/install_state.h"

#include <filesystem>
#include <memory>

namespace setup {

class InstallApp {
public:
    // Fills the state from the setup file in `installerFolder`.
    InstallApp(std::filesystem::path installerFolder, InstallerServices services = {});
    ~InstallApp();

    // Makes and shows the main window and posts the first step.
    bool createMainWindow();
    // Runs the event loop; the exit code (0 done or cancelled by the user,
    // -1 aborted or failed).
    int run();

    InstallState& state() { return state_; }
    InstallWindow* window() { return window_.get(); }

    // The running program file, and its folder.
    static std::filesystem::path programFile();
    static std::filesystem::path programFolder();

private:
    InstallState state_;
    InstallerServices services_;
    std::unique_ptr<InstallWindow> window_;
};

} // namespace setup
