#include "framework2d/login/screen_pages.h"

#include "platform/encoding/cp949.h"

namespace fw2d {

int addScreenPage(Popup& popup, const ScreenPage& page)
{
    if (!popupAddPage(popup, page.key, page.flags))
        return 0;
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
    if (page.textUtf8[0])
        popupSetPlainText(popup, page.key, page.icon, 0, 0, 0, plat::cp949(page.textUtf8).c_str());
    if (page.buttons != PopupNoButtons)
        popupSetKeys1(popup, page.key, page.keysA[0], page.keysA[1], page.keysA[2]);
    if (page.buttons == PopupTwoButtons)
        popupSetKeys2(popup, page.key, page.keysB[0], page.keysB[1], page.keysB[2]);
    if (page.flags & (PopupDelayed | PopupTimeOut))
        popupSetTimes(popup, page.key, page.delayMs, page.timeOutMs);
    return 1;
}

int addScreenPages(Popup& popup, const ScreenPage* pages, std::size_t count)
{
    int all = 1;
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
