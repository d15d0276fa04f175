#pragma once
// CLauncherApp: the launcher program. One launcher runs per user: a second
// one knocks at the first with the topic "PELLORA_TOPIC", waits until the
// first has shown its notice, and ends. The first applies the replacements
// that an installer left waiting, reads its settings, keeps a desktop
// shortcut to the portal's home page, reads its command line and runs the
// main dialog until it ends.
#include "launcher/dialog/launcher_context.h"
#include "platform/instance/single_instance.h"

#include <memory>
#include <string>

class QSocketNotifier;

namespace launcher {

class CLauncherDlg;

// The names of the launcher's lock and wake-up socket, and the topic a
// second launcher knocks with.
inline constexpr const char* kLauncherServiceName = "PELLORA_SERVER";
inline constexpr const char* kLauncherTopic = "PELLORA_TOPIC";
inline constexpr const char* kDesktopShortcutFile = "Orvanta.desktop";

class CLauncherApp {
public:
    CLauncherApp();
    ~CLauncherApp();
    CLauncherApp(const CLauncherApp&) = delete;
    CLauncherApp& operator=(const CLauncherApp&) = delete;

    // Runs the whole program with its arguments (argv[1..] are the command
    // line); returns the exit status.
    int launcherInitInstance(int argc, const char* const* argv);
    void launcherExitInstance();

    // Where the settings file is looked for and games are put: the
    // program's folder, with its trailing slash. The program sets it from
    // its path; tests point it elsewhere.
    std::string programFolder;
    // The runtime folder of the lock and the socket ("" = the user's).
    std::string runtimeFolder;

    bool secondInstance = false;
    LauncherContext context;
    CLauncherDlg* mainDialog = nullptr;

    // A knock at the first launcher: the notice, then the answer.
    void onKnock();
    void onDdeConnect(plat::Knock& knock);

    // Keeps the desktop shortcut to `url` as `fileName` in the desktop
    // folder. An existing file of that name (in any case) whose stored name
    // has an upper-case first or second letter stays; any other is made
    // anew. 0 when made or kept, -1 when it could not be written (after its
    // box) or there is no desktop folder.
    int createDesktopShortcut(const std::string& url, const std::string& fileName, int showCommand);

private:
    std::unique_ptr<plat::SingleInstance> instance_;
    std::unique_ptr<QSocketNotifier> knockNotifier_;
};

} // namespace launcher
