// The program's render loop condition, its message filter and its About box.
#include "billiards/app/tovacue_app.h"

#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

#include <gtest/gtest.h>

namespace billiards {
namespace {

TEST(TovacueAppTest, FramesAreDrawnOnlyOnTheTableWhileNotMinimised)
{
    const struct {
        int32_t screen;
        bool minimised, wanted;
    } cases[] = {{1, false, true}, {1, true, false}, {0, false, false}, {0, true, false}};
    for (const auto& c : cases) {
        ViewFields f;
        f.m_screen = c.screen;
        EXPECT_EQ(CMorvellApp::renderWanted(f, c.minimised), c.wanted) << c.screen << c.minimised;
    }
}

TEST(TovacueAppTest, AltAloneIsSwallowedAndEverythingElseGoesOn)
{
    EXPECT_TRUE(CMorvellApp::PreTranslateMessage(plat::WM_SYSKEYDOWN, plat::VK_MENU, 0));
    // Alt with another key still reaches the frame, as do plain keys.
    EXPECT_FALSE(CMorvellApp::PreTranslateMessage(plat::WM_SYSKEYDOWN, 'F', 0));
    EXPECT_FALSE(CMorvellApp::PreTranslateMessage(plat::WM_SYSKEYUP, plat::VK_MENU, 0));
    EXPECT_FALSE(CMorvellApp::PreTranslateMessage(plat::WM_KEYDOWN, plat::VK_MENU, 0));
    EXPECT_FALSE(CMorvellApp::PreTranslateMessage(plat::WM_KEYDOWN, plat::VK_TAB, 0));
}

TEST(TovacueAppTest, TheAboutBoxNamesTheProgramAndItsVersion)
{
    EXPECT_EQ(plat::cp949ToUtf8(CMorvellApp::aboutText()), "Tovacue 버전 1.01.400");
}

} // namespace
} // namespace billiards
