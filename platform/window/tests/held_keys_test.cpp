// The held keys while the program is in the background and on its way
// back: keys let go in another program are not held here.
#include "platform/window/input_state.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

class HeldKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(applicationInit()); }
    void SetUp() override { inputState() = {}; }
    void TearDown() override { inputState() = {}; }

    static bool held(uint32_t vk) { return (getAsyncKeyState(vk) & 0x8000) != 0; }
    // What the toolkit tells the program's objects when the desktop
    // activates another program or this one again.
    static void becomes(Qt::ApplicationState state)
    {
        QApplicationStateChangeEvent e(state);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &e);
    }
};

TEST_F(HeldKeysTest, AnotherProgramActiveLetsEveryKeyGo)
{
    for (uint32_t vk : {uint32_t(VK_MENU), uint32_t(VK_CONTROL), uint32_t(VK_SHIFT), uint32_t('A'),
                        uint32_t(VK_LBUTTON)})
        inputState().held[vk] = true;
    becomes(Qt::ApplicationInactive);
    for (uint32_t vk : {uint32_t(VK_MENU), uint32_t(VK_CONTROL), uint32_t(VK_SHIFT), uint32_t('A'),
                        uint32_t(VK_LBUTTON)})
        EXPECT_FALSE(held(vk)) << vk;
}

TEST_F(HeldKeysTest, BackInFrontTheModifiersAreWhatTheDisplayHolds)
{
    // Alt pressed here before Alt+Tab, let go in the other program, and no
    // deactivation heard: the display, which holds none now, has the word.
    inputState().held[VK_MENU] = true;
    inputState().held[VK_CONTROL] = true;
    ASSERT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    becomes(Qt::ApplicationActive);
    EXPECT_FALSE(held(VK_MENU));
    EXPECT_FALSE(held(VK_CONTROL));
}

TEST_F(HeldKeysTest, TheDisplaysModifiersSetShiftCtrlAndAltAndLeaveOtherKeys)
{
    const detail::HeldModifiers cases[] = {
        {false, false, false},
        {false, false, true},
        {true, true, false},
        {true, true, true},
    };
    for (const detail::HeldModifiers& c : cases) {
        inputState().held.fill(true);
        detail::takeHeldModifiers(inputState(), c);
        const std::string which = std::to_string(c.shift) + std::to_string(c.ctrl) + std::to_string(c.alt);
        EXPECT_EQ(held(VK_SHIFT), c.shift) << which;
        EXPECT_EQ(held(VK_CONTROL), c.ctrl) << which;
        EXPECT_EQ(held(VK_MENU), c.alt) << which;
        EXPECT_TRUE(held('A')) << "a key the modifiers do not tell of";
    }
}

} // namespace
} // namespace plat
