#include "bench/client_stage.h"

#include "bench/frame_yardsticks.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/shell/app.h"
#include "framework2d/shell/resources.h"
#include "framework2d/widgets/widget_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/input_state.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "tools/mkassets/asset_catalogue.h"
#include "tools/mkassets/asset_generator.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace bench {
namespace {

// The depth the shell makes its back buffer with.
constexpr int32_t displayMode = 3;

std::filesystem::path makeTempRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "room-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

} // namespace

ClientStage::ApplicationFirst::ApplicationFirst() { plat::applicationInit(); }

ClientStage::ProgramFolder::ProgramFolder(const std::string& program)
    : root(makeTempRoot()), folder(root / "games" / program), previous(std::filesystem::current_path())
{
    std::filesystem::create_directories(folder);
    if (!mkassets::generateAssets(folder, mkassets::programAssets(program)).ok())
        throw std::runtime_error("cannot generate the placeholder assets");
    // The program's folder is the current folder, as the launcher starts it.
    std::filesystem::current_path(folder);
}

ClientStage::ProgramFolder::~ProgramFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(root, ignored);
}

ClientStage::ClientStage(const std::string& program, fw2d::ClientProfile profile)
    : folder_(program), profile_(std::move(profile))
{
    fw2d::widgetStateReset();
    fw2d::editSubclassState() = {};
    plat::inputState() = {};
    // A box means the set-up failed: the first one says why, and nobody is
    // there to answer it.
    earlierBoxes_ = plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& box) {
        fail(plat::cp949ToUtf8(box.caption) + ": " + plat::cp949ToUtf8(box.text));
        return int(plat::IDOK);
    });
}

ClientStage::~ClientStage()
{
    fw2d::ShellState& s = fw2d::shell();
    if (s.mainWindow && !s.destroyed)
        plat::destroyWindow(s.mainWindow);
    plat::processPendingMessages();
    fw2d::displayRelease();
    if (resourcesMade_)
        fw2d::resourcesFree();
    plat::setMessageBoxHandler(std::move(earlierBoxes_));
}

bool ClientStage::setUp()
{
    fw2d::ShellState& s = fw2d::shell();
    s.profile = &profile_;
    if (!fw2d::createMainWindow(0, plat::SW_SHOWNORMAL, fw2d::mainWindowClass, frameWidth, frameHeight)) {
        fail("the main window cannot be made");
        return false;
    }
    // Frames are drawn by the benchmark, never by the tick.
    plat::killTimer(s.mainWindow, fw2d::tickTimerId);
    if (!fw2d::displayInit(s.mainWindow, frameWidth, frameHeight, displayMode)) {
        fail("the back buffer cannot be made");
        return false;
    }
    resourcesMade_ = true;
    if (!fw2d::resourcesInit()) {
        fail("the start-up resources cannot be made");
        return false;
    }
    // A focused client: the buttons that work only then are drawn too.
    s.appActive = 1;
    return true;
}

} // namespace bench
