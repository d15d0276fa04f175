/*
 * Translates key codes both ways between the toolkit and the virtual-key codes of the window
 * messages. Letters, digits and F1 to F12 are worked out by arithmetic on their ranges; other keys
 * are looked up in one constant table that both directions scan from the top, so its row order is
 * part of the result. The directions are not exact inverses: several toolkit keys can share a
 * code, and the way back yields just one of them.
 */
#include "platform/window/virtual_keys.h"

#include <Qt>

#include <iterator>

namespace plat {
namespace {

// Keys whose code does not follow from a range. Where one code has several
// toolkit keys (shifted symbols give the code of their unshifted key, as a
// US keyboard does), the first row is the one used for injecting.
struct KeyRow {
    int key;
    uint32_t vk;
    // True makes the row the first choice for a key flagged as keypad, and is what the reverse
    // lookup reports. Home and the arrows have false because they give the same code on the pad.
    bool keypad;
};

// Keep the preferred key first among rows sharing a code: VK_RETURN goes back to Key_Return, and
// VK_DECIMAL to Key_Period. The shifted digit rows serve one direction only, since the reverse
// lookup settles '0' to '9' before it reaches the table.
constexpr KeyRow keyRows[] = {
    {Qt::Key_Backspace, VK_BACK, false},
    {Qt::Key_Tab, VK_TAB, false},
    {Qt::Key_Backtab, VK_TAB, false},
    {Qt::Key_Return, VK_RETURN, false},
    {Qt::Key_Enter, VK_RETURN, true},
    {Qt::Key_Shift, VK_SHIFT, false},
    {Qt::Key_Control, VK_CONTROL, false},
    {Qt::Key_Alt, VK_MENU, false},
    {Qt::Key_Pause, VK_PAUSE, false},
    {Qt::Key_CapsLock, VK_CAPITAL, false},
    {Qt::Key_Hangul, VK_HANGUL, false},
    {Qt::Key_Hangul_Hanja, VK_HANJA, false},
    {Qt::Key_Escape, VK_ESCAPE, false},
    {Qt::Key_Space, VK_SPACE, false},
    {Qt::Key_PageUp, VK_PRIOR, false},
    {Qt::Key_PageDown, VK_NEXT, false},
    {Qt::Key_End, VK_END, false},
    {Qt::Key_Home, VK_HOME, false},
    {Qt::Key_Left, VK_LEFT, false},
    {Qt::Key_Up, VK_UP, false},
    {Qt::Key_Right, VK_RIGHT, false},
    {Qt::Key_Down, VK_DOWN, false},
    {Qt::Key_Print, VK_SNAPSHOT, false},
    {Qt::Key_Insert, VK_INSERT, false},
    {Qt::Key_Delete, VK_DELETE, false},
    {Qt::Key_NumLock, VK_NUMLOCK, false},
    {Qt::Key_ScrollLock, VK_SCROLL, false},
    {Qt::Key_Asterisk, VK_MULTIPLY, true},
    {Qt::Key_Plus, VK_ADD, true},
    {Qt::Key_Minus, VK_SUBTRACT, true},
    {Qt::Key_Period, VK_DECIMAL, true},
    {Qt::Key_Comma, VK_DECIMAL, true},  // the pad's decimal key on some layouts
    {Qt::Key_Slash, VK_DIVIDE, true},
    {Qt::Key_Semicolon, VK_OEM_1, false},
    {Qt::Key_Colon, VK_OEM_1, false},
    {Qt::Key_Equal, VK_OEM_PLUS, false},
    {Qt::Key_Plus, VK_OEM_PLUS, false},
    {Qt::Key_Comma, VK_OEM_COMMA, false},
    {Qt::Key_Less, VK_OEM_COMMA, false},
    {Qt::Key_Minus, VK_OEM_MINUS, false},
    {Qt::Key_Underscore, VK_OEM_MINUS, false},
    {Qt::Key_Period, VK_OEM_PERIOD, false},
    {Qt::Key_Greater, VK_OEM_PERIOD, false},
    {Qt::Key_Slash, VK_OEM_2, false},
    {Qt::Key_Question, VK_OEM_2, false},
    {Qt::Key_QuoteLeft, VK_OEM_3, false},
    {Qt::Key_AsciiTilde, VK_OEM_3, false},
    {Qt::Key_BracketLeft, VK_OEM_4, false},
    {Qt::Key_BraceLeft, VK_OEM_4, false},
    {Qt::Key_Backslash, VK_OEM_5, false},
    {Qt::Key_Bar, VK_OEM_5, false},
    {Qt::Key_BracketRight, VK_OEM_6, false},
    {Qt::Key_BraceRight, VK_OEM_6, false},
    {Qt::Key_Apostrophe, VK_OEM_7, false},
    {Qt::Key_QuoteDbl, VK_OEM_7, false},
    {Qt::Key_Exclam, '1', false},
    {Qt::Key_At, '2', false},
    {Qt::Key_NumberSign, '3', false},
    {Qt::Key_Dollar, '4', false},
    {Qt::Key_Percent, '5', false},
    {Qt::Key_AsciiCircum, '6', false},
    {Qt::Key_Ampersand, '7', false},
    {Qt::Key_Asterisk, '8', false},
    {Qt::Key_ParenLeft, '9', false},
    {Qt::Key_ParenRight, '0', false},
};

} // namespace

uint32_t virtualKeyFromToolkitKey(int key, bool keypad)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<uint32_t>(key);  // the same upper-case letters
    // Key_5 gives 0x35 from the main row and 0x60 + 5 = 0x65 from the pad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + static_cast<uint32_t>(key - Qt::Key_0) : static_cast<uint32_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<uint32_t>(key - Qt::Key_F1);
    // A keypad row first, then any row: keys like Home on the pad keep their code.
    if (keypad)
        for (const KeyRow& row : keyRows)
            if (row.key == key && row.keypad)
                return row.vk;
    // Keypad rows are skipped here because some stand earlier: Key_Plus off the pad must give
    // VK_OEM_PLUS, not VK_ADD.
    for (const KeyRow& row : keyRows)
        if (row.key == key && !row.keypad)
            return row.vk;
    // Reached with a match by Key_Enter without the keypad flag, whose single row is a keypad one;
    // it still gives VK_RETURN.
    for (const KeyRow& row : keyRows)
        if (row.key == key)
            return row.vk;
    // Key_F13, for example, is past the function-key range and has no row.
    return 0;
}

int toolkitKeyFromVirtualKey(uint32_t vk, bool* keypad)
{
    bool pad = false;
    // Stays 0 when nothing matches, as for the mouse-button code VK_LBUTTON.
    int key = 0;
    if (vk >= 'A' && vk <= 'Z')
        key = static_cast<int>(vk);
    else if (vk >= '0' && vk <= '9')
        key = static_cast<int>(vk);
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        key = Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
        pad = true;
    } else if (vk >= VK_F1 && vk <= VK_F12)
        key = Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    else
        for (const KeyRow& row : keyRows)
            if (row.vk == vk) {
                key = row.key;
                pad = row.keypad;
                // Without stopping at the first match, VK_TAB would come back as Key_Backtab.
                break;
            }
    // The caller may pass null if it does not need the flag; otherwise it is written even for an
    // unknown code, as false.
    if (keypad)
        *keypad = pad;
    return key;
}

} // namespace plat
