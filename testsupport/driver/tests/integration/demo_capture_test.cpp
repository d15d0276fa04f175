// The hidden demo option: a PNG of the back buffer when a screen shows its
// first frame and once it has settled, and the timed quit through the quit
// state.
#include "framework2d/capture/capture_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/save_dialog.h"
#include "testsupport/driver/client_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace fw2d {
namespace {

std::set<std::string> pngsIn(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

TEST(DemoCapture, ShotsFollowTheScreensAndTheTimedQuitClosesTheClient)
{
    ClientProfile profile = pokerBaseProfile();
    auto drawing = [](uint16_t colour) {
        return [colour] {
            fillRect16(0, 0, 787, 571, colour);
            presentFrame();
            return 1;
        };
    };
    profile.steps[profile.states.login] = [] {
        fillRect16(0, 0, 787, 571, packRgb16(31, 0, 0));
        presentFrame();
        switchScreen(4);
        return 1;
    };
    profile.steps[profile.states.channel] = drawing(packRgb16(0, 0, 31));
    ClientDriver d(profile);
    ASSERT_EQ(d.start(), 1);
    std::filesystem::path shots = d.programFolder() / "shots";
    std::filesystem::create_directories(shots);
    shell().demo.screenshotDir = shots.string();
    shell().demo.exitAfterMs = 3000;

    d.tick(2);
    EXPECT_EQ(pngsIn(shots), (std::set<std::string>{"01-channel.png"}));
    d.tick(25);  // past 1.5 s on the test clock
    EXPECT_EQ(pngsIn(shots), (std::set<std::string>{"01-channel.png", "02-channel-settled.png"}));
    EXPECT_TRUE(d.tickUntil([&] { return !d.windowAlive(); }, 30));
    EXPECT_TRUE(pngsIn(shots).count("03-last.png"));
}

// The save dialog of a capture runs its own message loop: the ticks wait
// for it, so the timed quit cannot end the program under the dialog; it
// comes once the dialog is answered.
TEST(DemoCapture, TheTimedQuitWaitsForACapturesSaveDialog)
{
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = [] {
        // F5 as a screen's key hook asks for it, outside any tick.
        setClickHook([] {
            const BackBuffer& back = display().back;
            captureScreen(&workPools().capture, back.pixels, back.width, back.height, "tester",
                          "Image\\loginBoardInstall.img");
        });
        return 1;
    };
    ClientDriver d(profile);
    ASSERT_EQ(d.start(), 1);
    d.tick();
    // The screen shows its board.
    BoardImage board;
    ASSERT_TRUE(imageLoad(board, "Image\\loginBoardInstall.img", 0, &workPools().image));
    std::copy(board.pixels, board.pixels + board.width * board.height, display().back.pixels);
    shell().demo.exitAfterMs = 1000;
    bool asked = false, aliveUnderTheDialog = false;
    plat::SaveDialogHandler earlier = plat::setSaveDialogHandler([&](const plat::SaveDialogRequest&) {
        asked = true;
        d.tick(40);  // the dialog's own loop delivers the tick timer for 2.8 s
        aliveUnderTheDialog = d.windowAlive() && d.screenState() == 1u;
        return std::optional<std::string>();
    });
    d.keyDown(0x74);
    plat::setSaveDialogHandler(std::move(earlier));
    ASSERT_TRUE(asked) << (d.boxes().empty() ? "" : plat::cp949ToUtf8(d.boxes().back().text));
    EXPECT_TRUE(aliveUnderTheDialog);
    EXPECT_TRUE(d.windowAlive());
    EXPECT_TRUE(d.tickUntil([&] { return !d.windowAlive(); }, 30));
}

} // namespace
} // namespace fw2d
