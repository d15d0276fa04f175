#pragma once
// The popup pages of a screen as a table: each screen (and each client's
// variant of it) lists its pages once, and one call lays them all out on the
// popup. Texts are UTF-8 in the table and CP949 on the page.
#include "framework2d/widgets/popup.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

// Flags as the screens combine them.
enum : uint32_t {
    PageHidden = PopupHidden,
    PageShown = PopupVisible,
    PageWaiting = PopupVisible | PopupDelayed | PopupTimeOut,
};

struct ScreenPage {
    uint32_t key = 0;
    uint32_t flags = PageShown;
    int32_t columns = 20;
    int32_t rows = 5;
    int32_t buttons = PopupOneButton;
    int32_t priority = 2;
    int32_t icon = 0;
    const char* textUtf8 = "";
    uint16_t keysA[popupHotKeyCount] = {};
    uint16_t keysB[popupHotKeyCount] = {};
    uint32_t delayMs = 0;
    uint32_t timeOutMs = 0;
    bool atOrigin = false;  // the empty hidden page sits at (0, 0); every other page is centred
};

// The kinds of page the screens use.
// A page with one button (kind 2) whose hot key is Enter (and a second key when given).
ScreenPage noticePage(uint32_t key, int32_t columns, int32_t rows, int32_t priority, int32_t icon,
                      const char* textUtf8, uint16_t secondKey = 0);
// A page without buttons, drawn after 500 ms and timing out (both from when it is shown).
ScreenPage waitingPage(uint32_t key, int32_t columns, int32_t rows, const char* textUtf8, uint32_t timeOutMs);
// The empty hidden page at (0, 0), priority 100: "no popup up".
ScreenPage hiddenPage(uint32_t key);
// Two buttons (kinds 0 and 1), Esc answers with the second; the text is set by the screen.
ScreenPage questionPage(uint32_t key, int32_t columns, int32_t rows, int32_t priority, int32_t icon);

// One page: added, laid out (one button of kind 2, or two of kinds 0 and 1),
// text in black, hot keys and times. 1, or 0 when the popup has no free page.
int addScreenPage(Popup& popup, const ScreenPage& page);
// Every page of the table; 1 when all were added.
int addScreenPages(Popup& popup, const ScreenPage* pages, std::size_t count);

// The page with the key in a table, or null.
const ScreenPage* findScreenPage(const ScreenPage* pages, std::size_t count, uint32_t key);

} // namespace fw2d
