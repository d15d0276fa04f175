// The chat line's keys, as every game room takes them.
#include "framework2d/lobby/lobby_screen.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/shell/shell_state.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "shared2d/room/room_functions.h"

namespace shared2d {

void roomChatLineKeys(int32_t& open, fw2d::EditBox& edit, char* text, std::size_t size, int32_t playerCount,
                      uint16_t ownSeat)
{
    uint32_t& key = fw2d::lastKey();
    // Esc is taken even when the line is closed. The typed text is not cleared here, only hidden.
    if (key == plat::VK_ESCAPE) {
        key = 0;
        if (open == 1) {
            open = 0;
            fw2d::editHide(edit);
        }
    }
    if (key != plat::VK_RETURN)
        return;
    key = 0;
    if (open == 0) {
        open = 1;
        // The line counts as open even without an edit window; only showing and focusing depend on
        // it.
        if (edit.window) {
            plat::showWindow(edit.window, plat::SW_SHOW);
            plat::setFocus(edit.window);
        }
        return;
    }
    fw2d::editGetText(edit, text, size);
    // An empty text, or one typed while sitting alone, is not sent, but the steps below still
    // empty and close the line as after a sent one.
    if (text[0] && playerCount >= 2)
        fw2d::sendChatLine(fw2d::ChatSendRoom, ownSeat, text);
    text[0] = '\0';
    fw2d::editSetText(edit, "");
    open = 0;
}

} // namespace shared2d
