#pragma once
// Inside the window layer: the messages one toolkit key press becomes.
#include "platform/window/messages.h"

#include <vector>

class QKeyEvent;

namespace plat::detail {

struct KeyMessages {
    WPARAM vk = 0;        // WM_KEYDOWN / WM_KEYUP code, 0 = none
    LPARAM keyData = 0;   // repeat count, scan code and previous-state bit
    std::vector<WPARAM> chars;  // WM_CHAR codes: ASCII, or the CP949 bytes lead first
};

KeyMessages keyMessagesFor(const QKeyEvent& event);

} // namespace plat::detail
