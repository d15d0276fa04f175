/*
 * Turns table records into popup pages: small makers fill a ScreenPage for the usual kinds, and
 * addScreenPage makes the popup calls for one record. Fields that a maker leaves alone keep the
 * struct's defaults, so a notice has one button and a question starts without text. A page has to
 * be added before its layout, text, keys and times are set, since those calls name it by its key.
 */
#include "framework2d/login/screen_pages.h"

#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

namespace fw2d {

ScreenPage noticePage(uint32_t key, int32_t columns, int32_t rows, int32_t priority, int32_t icon,
                      const char* textUtf8, uint16_t secondKey)
{
    ScreenPage p;
    p.key = key;
    p.columns = columns;
    p.rows = rows;
    p.priority = priority;
    p.icon = icon;
    p.textUtf8 = textUtf8;
    p.keysA[0] = plat::VK_RETURN;
    p.keysA[1] = secondKey;
    return p;
}

ScreenPage waitingPage(uint32_t key, int32_t columns, int32_t rows, const char* textUtf8, uint32_t timeOutMs)
{
    ScreenPage p;
    p.key = key;
    p.flags = PageWaiting;
    p.columns = columns;
    p.rows = rows;
    p.buttons = PopupNoButtons;
    p.textUtf8 = textUtf8;
    p.delayMs = 500;
    p.timeOutMs = timeOutMs;
    return p;
}

ScreenPage hiddenPage(uint32_t key)
{
    ScreenPage p;
    p.key = key;
    p.flags = PageHidden;
    p.columns = 0;
    p.rows = 0;
    p.buttons = PopupNoButtons;
    p.priority = 100;
    p.atOrigin = true;
    return p;
}

ScreenPage questionPage(uint32_t key, int32_t columns, int32_t rows, int32_t priority, int32_t icon)
{
    ScreenPage p;
    p.key = key;
    p.columns = columns;
    p.rows = rows;
    p.buttons = PopupTwoButtons;
    p.priority = priority;
    p.icon = icon;
    p.keysB[0] = plat::VK_ESCAPE;
    return p;
}

int addScreenPage(Popup& popup, const ScreenPage& page)
{
    if (!popupAddPage(popup, page.key, page.flags))
        return 0;
    // A position of -1 centres the page, and a kind of -1 leaves that button out; a waiting page
    // passes -1 for both kinds.
    int32_t where = page.atOrigin ? 0 : -1;
    int32_t kindA = -1;
    int32_t kindB = -1;
    if (page.buttons == PopupOneButton) {
        kindA = 2;
    } else if (page.buttons == PopupTwoButtons) {
        kindA = 0;
        kindB = 1;
    }
    popupLayoutPage(popup, page.key, where, where, page.columns, page.rows, kindA, kindB, page.priority);
    // A page with an empty text is skipped here: a question gets its text from the screen.
    if (page.textUtf8[0])
        popupSetPlainText(popup, page.key, page.icon, 0, 0, 0, plat::cp949(page.textUtf8).c_str());
    if (page.buttons != PopupNoButtons)
        popupSetKeys1(popup, page.key, page.keysA[0], page.keysA[1], page.keysA[2]);
    if (page.buttons == PopupTwoButtons)
        popupSetKeys2(popup, page.key, page.keysB[0], page.keysB[1], page.keysB[2]);
    // A waiting page carries both flags, so its 500 ms delay and its time-out are set here; times
    // in a record without either flag have no effect.
    if (page.flags & (PopupDelayed | PopupTimeOut))
        popupSetTimes(popup, page.key, page.delayMs, page.timeOutMs);
    return 1;
}

int addScreenPages(Popup& popup, const ScreenPage* pages, std::size_t count)
{
    int all = 1;
    // Adding is tried for every page even after a failure; a single 0 keeps the result at 0, and
    // an empty table gives 1.
    for (std::size_t i = 0; i < count; ++i)
        all &= addScreenPage(popup, pages[i]);
    return all;
}

const ScreenPage* findScreenPage(const ScreenPage* pages, std::size_t count, uint32_t key)
{
    for (std::size_t i = 0; i < count; ++i)
        if (pages[i].key == key)
            return &pages[i];
    return nullptr;
}

} // namespace fw2d
