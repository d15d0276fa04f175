#pragma once
// The launcher's main dialog under test: a private home with its XDG
// folders, runtime folder and registry store, the test clock, the fake
// portal server on 127.0.0.1, boxes and web pages recorded (a box can run
// the event loop while it is "open", as a real one does), and the dialog
// made fresh and started with a command line.
#include "launcher/dialog/launcher_dialog.h"
#include "launcher/dialog/modal_run.h"
#include "launcher/dialog/start_page_dialog.h"
#include "launcher/launch/command_line.h"
#include "peers/portal/portal_server.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace launcher::testing {

namespace fs = std::filesystem;

// The settings every test starts from (the examples of the settings file).
LauncherSettings testSettings();

// A launch environment without files, registry or atoms of its own.
struct NoEnvironment : LaunchEnvironment {
    std::optional<std::string> readLaunchFile(const std::string&) override { return std::nullopt; }
    void deleteLaunchFile(const std::string&) override {}
    std::optional<std::string> hashKey() override { return std::nullopt; }
    std::optional<std::string> atomName(uint32_t, size_t) override { return std::nullopt; }
};

// Puts a driver in place for the test's dialogs and takes it away after.
class DriveDialogs {
public:
    explicit DriveDialogs(ModalDriver driver) : previous_(setModalDriver(std::move(driver))) {}
    ~DriveDialogs() { setModalDriver(std::move(previous_)); }
    DriveDialogs(const DriveDialogs&) = delete;
    DriveDialogs& operator=(const DriveDialogs&) = delete;

private:
    ModalDriver previous_;
};

// How long a wait for what must come (a message, a box, the game's record)
// gives it, in real time. The waits end as soon as it comes; the bound is
// only there to fail a test where it never does, and a process started on
// a machine busy with other test programs has taken over 5 s to come up.
inline constexpr int kPatienceMs = 30000;

class LauncherFixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The folders of the test's home. `home` is root / homeName; a test
    // whose home has another name (one code page 949 cannot spell) sets
    // homeName in its constructor.
    std::string homeName = "home";
    fs::path root;
    fs::path home;
    fs::path launcherFolder;  // the program's folder, with launcher.ini
    fs::path runtimeFolder;

    plat::ManualClock clock{100000};
    LauncherContext context;
    peer::PortalServer server;
    std::unique_ptr<CLauncherDlg> dlg;
    plat::WebPageRecorder pages;

    // Every box asked for, and the answers: the next queued one, else `answer`.
    std::vector<plat::MessageBoxRequest> boxes;
    std::deque<int> answers;
    int answer = plat::IDOK;
    // Runs while a box is "open" (before it is answered).
    std::function<void(const plat::MessageBoxRequest&)> onBox;
    // Start-page questions asked, and the answer given.
    std::vector<std::string> startPageQuestions;
    int startPageAnswer = plat::IDYES;

    // Starts the server with the script (and handlers set before), on a
    // free port unless the test made it listen already.
    void startServer(peer::PortalScript script = {});
    // Parses the line, points the connection at the server (mode "1" and
    // the gateway forms name fixed ports) unless keepPorts, makes and
    // starts the dialog.
    void startLauncher(const std::string& line = "1 127.0.0.1 kim 0", bool keepPorts = false);
    // Moves the test clock, fires the due timers and delivers what follows.
    void advance(uint32_t ms);
    // Delivers events until the condition holds (real time, at most `ms`).
    bool pumpUntil(const std::function<bool()>& done, int ms = kPatienceMs);
    // Connects: the 300 ms of the connect timer, then the hello.
    bool connectToServer();
    // Delivers events until the server's script has run through.
    bool scriptDone(int ms = kPatienceMs);
    // Waits until the server got `count` messages with the id.
    bool serverGot(uint16_t id, size_t count = 1, int ms = kPatienceMs);
    size_t countReceived(uint16_t id) const;
    // The boxes whose text is the string of that number.
    size_t boxesWith(int stringId) const;
    // The profile value (CP949) of a section.
    std::string profileValue(const std::string& section, const std::string& entry);

private:
    std::unique_ptr<plat::ScopedClock> scopedClock_;
    plat::MessageBoxHandler previousBoxes_;
    CStartPageDlg::Answerer previousStartPage_;
    std::map<std::string, std::optional<std::string>> savedEnv_;
    fs::path previousFolder_;
};

} // namespace launcher::testing
