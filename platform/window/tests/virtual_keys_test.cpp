/*
 * Checks the translation between Qt keys and virtual key codes in both directions, as plain
 * function calls without a window. A table fixes the code for each listed Qt key, and a round trip
 * then shows that a code turned into a Qt key comes back unchanged.
 */
#include "platform/window/virtual_keys.h"

#include <Qt>
#include <gtest/gtest.h>

namespace plat {
namespace {

struct KeyCase {
    int key;
    // Tells apart keys that Qt gives the same value: Key_0 is '0' on the main keys and 0x60 on the
    // pad.
    bool keypad;
    uint32_t vk;
};

TEST(VirtualKeys, ToolkitKeysGiveTheCodesTheProgramsCompare)
{
    // Several keys may share a code: Backtab gives Tab's 9, and the shifted Key_Exclam gives '1',
    // the key it is typed with. Key_unknown gives 0.
    const KeyCase cases[] = {
        {Qt::Key_A, false, 'A'},          {Qt::Key_Z, false, 'Z'},
        {Qt::Key_0, false, '0'},          {Qt::Key_9, false, '9'},
        {Qt::Key_F1, false, 0x70},        {Qt::Key_F5, false, 0x74},
        {Qt::Key_F12, false, 0x7B},       {Qt::Key_Left, false, 0x25},
        {Qt::Key_Up, false, 0x26},        {Qt::Key_Right, false, 0x27},
        {Qt::Key_Down, false, 0x28},      {Qt::Key_Return, false, 13},
        {Qt::Key_Enter, true, 13},        {Qt::Key_Tab, false, 9},
        {Qt::Key_Backtab, false, 9},      {Qt::Key_Escape, false, 27},
        {Qt::Key_Space, false, 32},       {Qt::Key_Backspace, false, 8},
        {Qt::Key_Delete, false, 46},      {Qt::Key_Home, false, 0x24},
        {Qt::Key_End, false, 0x23},       {Qt::Key_PageUp, false, 0x21},
        {Qt::Key_PageDown, false, 0x22},  {Qt::Key_0, true, 0x60},
        {Qt::Key_9, true, 0x69},          {Qt::Key_Asterisk, true, 0x6A},
        {Qt::Key_Plus, true, 0x6B},       {Qt::Key_Minus, true, 0x6D},
        {Qt::Key_Period, true, 0x6E},     {Qt::Key_Slash, true, 0x6F},
        {Qt::Key_Home, true, 0x24},  // the pad without num lock
        {Qt::Key_Hangul, false, 0x15},    {Qt::Key_Hangul_Hanja, false, 0x19},
        {Qt::Key_Plus, false, 0xBB},      {Qt::Key_Minus, false, 0xBD},
        {Qt::Key_Exclam, false, '1'},     {Qt::Key_ParenRight, false, '0'},
        {Qt::Key_Shift, false, 0x10},     {Qt::Key_unknown, false, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(virtualKeyFromToolkitKey(c.key, c.keypad), c.vk) << "key " << std::hex << c.key;
}

TEST(VirtualKeys, InjectedKeysComeBackAsTheSameCode)
{
    const uint32_t codes[] = {'A', 'Q', '5', VK_F1, VK_F12, VK_RETURN, VK_TAB, VK_ESCAPE, VK_SPACE, VK_BACK,
                              VK_DELETE, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_LEFT, VK_DOWN, VK_NUMPAD0 + 7,
                              VK_ADD, VK_DIVIDE, VK_HANGUL, VK_HANJA, VK_OEM_PLUS, VK_OEM_7};
    for (uint32_t vk : codes) {
        // The flag must travel back with the key: Key_Plus gives 0x6B with it but 0xBB without.
        bool keypad = false;
        int key = toolkitKeyFromVirtualKey(vk, &keypad);
        ASSERT_NE(key, 0) << vk;
        EXPECT_EQ(virtualKeyFromToolkitKey(key, keypad), vk);
    }
    // A code with no Qt key gives 0, and here the caller passes no place for the flag.
    EXPECT_EQ(toolkitKeyFromVirtualKey(0xFF, nullptr), 0);
}

} // namespace
} // namespace plat
