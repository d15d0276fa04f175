// The shell started whole over the generated program folder: the first
// tick, the splash before the first frame, and every start-up failure with
// its box (a missing file, a missing settings file, a bad launch line).
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/shell/present_frame.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/present.h"
#include "platform/window/window.h"
#include "testsupport/driver/client_driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fw2d {
namespace {

struct Box {
    const char* caption;
    const char* text;
};

// Box texts are recorded in CP949, so they are converted here to compare with the UTF-8 literals
// of this source. An index past the last box gives "(no box)" instead of reading out of range, so
// a failure message may ask for a box that never came.
std::string boxText(const ClientDriver& d, size_t i)
{
    return i < d.boxes().size() ? plat::cp949ToUtf8(d.boxes()[i].text) : std::string("(no box)");
}
std::string boxCaption(const ClientDriver& d, size_t i)
{
    return i < d.boxes().size() ? plat::cp949ToUtf8(d.boxes()[i].caption) : std::string("(no box)");
}

// Start-up itself runs no step: the screen state is still 0 when start() returns, and the first
// tick both moves it to 1 and runs the login step.
TEST(ShellStart, TheFirstTickEntersTheLoginScreenAndRunsItsStep)
{
    int loginSteps = 0;
    // Neither the 0 expected nor the 7 planted below, so a step that never ran or that saw the old
    // shell fails the check.
    uint32_t subStateSeen = 99;
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = [&] {
        ++loginSteps;
        subStateSeen = shell().subStates.login;
        return 1;
    };
    shell().subStates.login = 7;  // the driver's fresh shell replaces this one
    ClientDriver d(profile);
    ASSERT_EQ(d.start(), 1) << boxText(d, 0);
    EXPECT_TRUE(d.boxes().empty());
    EXPECT_EQ(d.screenState(), 0u);
    EXPECT_EQ(plat::getWindowText(d.mainWindow()), plat::cp949("Velkor포커"));
    int w = 0, h = 0;
    ASSERT_TRUE(plat::getClientSize(d.mainWindow(), &w, &h));
    EXPECT_EQ(w, 788);
    EXPECT_EQ(h, 572);
    EXPECT_EQ(shell().launch.port, d.server().port());
    EXPECT_STREQ(shell().launch.userId, "tester");
    EXPECT_EQ(shell().resources.clientVersion, 440);

    d.tick();
    EXPECT_EQ(d.screenState(), 1u);
    EXPECT_EQ(loginSteps, 1);
    EXPECT_EQ(subStateSeen, 0u);
    // One step for each tick: 1 so far and 2 more make 3.
    d.tick(2);
    EXPECT_EQ(loginSteps, 3);
}

// The step reads drawFrame by reference, so the test decides which tick presents a frame. The
// locals it captures are declared before the driver and so outlive it.
TEST(ShellStart, RepaintShowsTheSplashUntilTheFirstFrameAndTheLastFrameAfterwards)
{
    const uint16_t frameColour = packRgb16(31, 0, 0);
    bool drawFrame = false;
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = [&] {
        if (drawFrame) {
            fillRect16(0, 0, 787, 571, frameColour);
            presentFrame();
        }
        return 1;
    };
    ClientDriver d(profile);
    ASSERT_EQ(d.start(), 1);
    // The expected splash, drawn by the client's own routine into a buffer of the client area's
    // size, for a pixel by pixel comparison.
    std::vector<uint16_t> splash(788 * 572);
    drawSplash(splash.data(), 788, 572);

    // This tick runs the login step without presenting, so the repaint still has to show the
    // splash.
    d.tick();
    plat::sendMessage(d.mainWindow(), plat::WM_PAINT, 0, 0);
    EXPECT_EQ(plat::windowPixels(d.mainWindow()), splash);

    drawFrame = true;
    d.tick();
    drawFrame = false;
    // Something else covered the window; the repaint brings the frame back.
    plat::presentSurface(d.mainWindow(), splash.data(), 788, 572, 788);
    plat::sendMessage(d.mainWindow(), plat::WM_PAINT, 0, 0);
    auto shown = plat::windowPixels(d.mainWindow());
    ASSERT_EQ(shown.size(), splash.size());
    EXPECT_EQ(shown[0], frameColour);
    // The last of the 788 * 572 = 450736 pixels, at (787, 571): with the first one it shows that
    // the frame came back from corner to corner.
    EXPECT_EQ(shown[572 * 788 - 1], frameColour);
}

// The bytes of a generated asset file.
std::vector<uint8_t> assetBytes(const ClientDriver& d, const char* relative)
{
    // A file that cannot be opened reads as no bytes, which the caller has to rule out before
    // comparing.
    std::ifstream in(d.programFolder() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The clip's file image as it was loaded; no clip, or one without a file, gives an empty vector,
// so the comparison fails without a null being followed.
std::vector<uint8_t> clipBytes(const SoundClip* clip)
{
    if (!clip || !clip->file)
        return {};
    return {clip->file, clip->file + clip->fileSize};
}

// The clips are told apart by their bytes. The popup's sounds are then compared as pointers: it
// must share these same two clips, with the roles exchanged.
TEST(ShellStart, ButtonsClickWithButtonWavAndHoverWithButtonOnWhileThePopupSwapsThem)
{
    ClientDriver d(pokerBaseProfile());
    ASSERT_EQ(d.start(), 1) << boxText(d, 0);
    const Resources& r = shell().resources;
    const std::vector<uint8_t> button = assetBytes(d, "Sound/Button.wav");
    const std::vector<uint8_t> buttonOn = assetBytes(d, "Sound/ButtonOn.wav");
    // Empty or equal files would let a missing or swapped clip pass the comparisons below.
    ASSERT_FALSE(button.empty());
    ASSERT_NE(button, buttonOn);

    EXPECT_EQ(clipBytes(r.clickSound), button);
    EXPECT_EQ(clipBytes(r.hoverSound), buttonOn);
    // The number of copies is checked only while DirectSound is active.
    if (soundState().dsoundActive.load()) {
        EXPECT_EQ(r.clickSound->copies, 2u);
        EXPECT_EQ(r.hoverSound->copies, 1u);
    }
    // The popup hovers with "Button.wav" and clicks with "ButtonOn.wav".
    EXPECT_EQ(r.popup.hoverSound, r.clickSound);
    EXPECT_EQ(r.popup.clickSound, r.hoverSound);
}

// A file to remove from the program folder, and the UTF-8 caption and text of the one box its
// absence must bring.
struct MissingFileCase {
    const char* file;
    const char* caption;
    const char* text;
};

class ShellStartFailure : public ::testing::TestWithParam<MissingFileCase> {};

TEST_P(ShellStartFailure, AMissingStartUpFileStopsTheStartWithItsBox)
{
    const MissingFileCase& c = GetParam();
    int steps = 0;
    ClientProfile profile = pokerBaseProfile();
    profile.steps[profile.states.login] = [&] { return ++steps; };
    DriverOptions options;
    options.removeFiles = {c.file};
    // A modal box delivers the tick timer: nothing may run before the start-up is done.
    options.onBox = [](const plat::MessageBoxRequest&) {
        // A box may come before the main window exists. sendMessage delivers at once, so a tick
        // let through would run the step while the box is open and show in the count.
        if (plat::HWND w = shell().mainWindow)
            plat::sendMessage(w, plat::WM_TIMER, tickTimerId, 0);
    };
    ClientDriver d(profile, options);
    EXPECT_EQ(d.start(), 0);
    // On a mismatch this prints the second box, the one that was not expected.
    ASSERT_EQ(d.boxes().size(), 1u) << boxText(d, 1);
    EXPECT_EQ(boxCaption(d, 0), c.caption);
    EXPECT_EQ(boxText(d, 0), c.text);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(d.windowAlive());
    // A failed start leaves nothing allocated in the main pool.
    EXPECT_EQ(shell().resources.pools.main.allocated, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStartUpFile, ShellStartFailure,
    ::testing::Values(
        MissingFileCase{"Sound\\Button.wav", "에러", "사운드 데이터 파일이 없습니다."},
        MissingFileCase{"Sound\\ButtonOn.wav", "에러", "사운드 데이터 파일이 없습니다."},
        MissingFileCase{"Sprite\\basicPopup.spr", "에러", "팝업 그림 데이터 파일이 없습니다."},
        MissingFileCase{"Sprite\\playerLevel.spr", "에러", "Sprite\\playerLevel.spr 파일이 없습니다."},
        MissingFileCase{"Sprite\\basicCharacter.spr", "에러", "Sprite\\basicCharacter.spr 파일이 없습니다."},
        MissingFileCase{"Sprite\\WinButton.spr", "에러", "그림 데이터 파일이 없습니다."},
        MissingFileCase{"Sprite\\userinfo.spr", "에러", "채널용 이미지 데이터파일이 없거나 손상 돼었습니다."},
        MissingFileCase{"Sprite\\gameLoby.spr", "에러", "Sprite\\gameLoby.spr 데이터파일이 없거나 손상 돼었습니다."},
        MissingFileCase{"Image\\pokerlobyboard.img", "에러",
                        "Image\\pokerlobyboard.img 데이터파일이 없거나 손상 돼었습니다."},
        MissingFileCase{"Image\\sayboard.img", "에러", "Image\\sayboard.img 데이터파일이 없거나 손상 돼었습니다."},
        MissingFileCase{"Sprite\\lobyRoom.spr", "메모리", "포커방용 메모리가 모자랍니다."},
        MissingFileCase{"Sound\\myOrder.wav", "에러", "Sound\\myOrder.wav 파일이 없습니다."}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so the rest is
        // dropped: "Sound\Button.wav" becomes "SoundButtonwav". The names must stay distinct after
        // that. The cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.file; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST(ShellStart, AMissingSettingsFileIsSaidAndEndsTheStart)
{
    DriverOptions options;
    options.withoutSettings = true;
    ClientDriver d(pokerBaseProfile(), options);
    EXPECT_EQ(d.start(), 0);
    ASSERT_EQ(d.boxes().size(), 1u);
    EXPECT_EQ(boxCaption(d, 0), "에러");
    // Only the file's name is looked for, so the wording around it may change.
    EXPECT_NE(boxText(d, 0).find("2d-client.ini"), std::string::npos);
    EXPECT_FALSE(d.windowAlive());
}

TEST(ShellStart, ABadLaunchLineEndsTheStartWithoutShowingThePassword)
{
    DriverOptions options;
    options.useOverride = true;
    options.launchArgumentsOverride = "127.0.0.1,9000,tester,averylongpassword1";  // 18 > 13
    ClientDriver d(pokerBaseProfile(), options);
    EXPECT_EQ(d.start(), 0);
    ASSERT_EQ(d.boxes().size(), 1u);
    EXPECT_EQ(boxCaption(d, 0), "에러");
    // The whole text is compared, so no part of the launch line can appear in the box.
    EXPECT_EQ(boxText(d, 0), "실행 인자가 부족합니다.");
    // The refused password must not stay in memory either, neither in the parsed arguments nor in
    // the kept command line.
    EXPECT_EQ(shell().launch.password[0], '\0');
    EXPECT_TRUE(shell().commandLine.empty());
}

} // namespace
} // namespace fw2d
