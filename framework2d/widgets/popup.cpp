/*
 * Keeps a table of dialog pages, each found by a numeric key, and draws and answers the one whose
 * key is current. A page's frame, buttons and icon come from one sprite set, and its placing is
 * worked out once and stored, so drawing mostly reads stored positions. The order of calls
 * matters: sprites and font are loaded, the table is created, a page is added and laid out, and
 * then its text, icon, picture and hot keys are set, because those use the page's size and button
 * mode. Showing a page makes it current and restarts its timers; drawing, clicking and the
 * time-out test then look it up by that key on each call.
 */
#include "framework2d/widgets/popup.h"

#include "framework2d/gfx/fill.h"
#include "framework2d/gfx/text_draw.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace fw2d {
namespace {

// Sizes of the frame slices (counted from the frame base) and of absolute frames.
int32_t sliceW(const Popup& p, int32_t slice) { return spriteFrameWidth(p.sprite, p.frameBase + slice); }
int32_t sliceH(const Popup& p, int32_t slice) { return spriteFrameHeight(p.sprite, p.frameBase + slice); }
int32_t frameW(const Popup& p, int32_t frame) { return spriteFrameWidth(p.sprite, frame); }
int32_t frameH(const Popup& p, int32_t frame) { return spriteFrameHeight(p.sprite, frame); }

int32_t pageWidth(const Popup& p, const PopupPage& page)
{
    // Slices 0 and 2 are the side borders and slice 1 repeats once per column: 10 columns of 16
    // between borders of 8 give 176.
    return page.columns * sliceW(p, 1) + sliceW(p, 2) + sliceW(p, 0);
}
int32_t pageHeight(const Popup& p, const PopupPage& page)
{
    return sliceH(p, 0) + page.rows * sliceH(p, 3) + sliceH(p, 6);
}

// Height of the inner area above the button row, or of the whole inner area.
int32_t textAreaHeight(const Popup& p, const PopupPage& page)
{
    // The button height plus 4 taken off here is the same amount popupLayoutPage uses to place the
    // buttons, so the text area ends exactly where the button row begins. Change both together.
    int32_t inner = page.rows * sliceH(p, 3);
    return page.buttonMode != PopupNoButtons ? inner - frameH(p, popupButtonSizeFrameA) - 4 : inner;
}

// Vertical middle of the text area, as the layout rounds it.
int32_t textAreaMiddle(const Popup& p, const PopupPage& page)
{
    if (page.buttonMode != PopupNoButtons)
        return page.y + sliceH(p, 0) + textAreaHeight(p, page) / 2;
    return page.y + sliceH(p, 0) + page.rows * sliceH(p, 3) / 2;
}

// Constructs a default page in place, without reading or destroying what the storage held before,
// so it also suits memory fresh from the pool.
void resetPage(PopupPage& page) { new (&page) PopupPage{}; }

void resetButton(SpriteButton& b) { b = SpriteButton{}; }

void placeButton(Popup& p, SpriteButton& b, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The right and bottom edges are inclusive, hence the - 1. Each kind owns three consecutive
    // frames: with a button base of 20, kind 2 starts at frame 26. The mouse and sounds are passed
    // as they stand now, so the popup must have them before the page is laid out.
    buttonInit(b, ButtonKindThreeFrame, x, y, x + width - 1, y + height - 1, x, y, &p.sprite,
               p.buttonFrameBase + 3 * kind, p.hoverSound, p.clickSound, p.mouse);
}

// Whether the page takes part in drawing and clicking now.
bool pageActive(const PopupPage& page)
{
    // PopupHidden wins over PopupVisible: a page with both flags is neither drawn nor clickable.
    if ((page.flags & PopupHidden) || !(page.flags & PopupVisible))
        return false;
    // The delay timer counts only for pages with the PopupDelayed flag; others are active at once,
    // whatever times were set.
    if ((page.flags & PopupDelayed) && !timerExpired(page.delayTimer))
        return false;
    return true;
}

PopupPage* currentPage(Popup& p) { return popupFindPage(p, p.currentKey); }

// Compares the hot keys with the mouse's last key; a match consumes the key.
bool hotKeyPressed(MouseState& m, const uint16_t (&keys)[popupHotKeyCount])
{
    // A zero ends the list, so {13, 0, 27} never tests 27. It also keeps an unused entry from
    // matching a mouse key of 0.
    for (uint16_t k : keys) {
        if (k == 0)
            break;
        if (m.key == k) {
            // Cleared so that the same key press cannot also match the page's second list or
            // answer the page again on the next call.
            m.key = 0;
            return true;
        }
    }
    return false;
}

// Lays the text out in the page: lines at line x (longest + 2) bytes, each
// ended by a NUL. Lines that would pass the end of the area are dropped.
void splitLines(Popup& p, PopupPage& page, const char* text, std::size_t length)
{
    struct Span {
        std::size_t start;
        std::size_t length;
    };
    // At most one line per two bytes of a 2047-byte text, plus the last.
    static constexpr std::size_t maxLines = popupTextSize / 2 + 1;
    Span lines[maxLines];
    std::size_t count = 0;
    std::size_t longest = 0;
    std::size_t start = 0;
    // Written as i + 1 < length so that an empty text does not wrap below zero. Only the pair CR
    // LF breaks a line; a lone CR or LF stays in the text.
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            lines[count++] = {start, i - start};
            longest = std::max(longest, i - start);
            start = i + 2;
            ++i;
        }
    }
    // What follows the last break is a line too, even when empty: "AB" followed by CR LF gives two
    // lines, and an empty text gives one.
    lines[count++] = {start, length - start};
    longest = std::max(longest, length - start);

    // One stride serves all lines, so the longest decides how many fit. "OK" and "Cancel" give a
    // stride of 8, with "Cancel" at byte 8; a single 500-byte line gives 502, which leaves room
    // for four lines in 2048 bytes.
    const std::size_t stride = longest + 2;
    const std::size_t fitting = std::min(count, popupTextSize / stride);
    // The copies below bring no NUL with them; the zeros written here end each line.
    std::memset(page.text, 0, sizeof page.text);
    for (std::size_t m = 0; m < fitting; ++m)
        std::memcpy(page.text + m * stride, text + lines[m].start, lines[m].length);

    page.lineCount = int32_t(fitting);
    // popupPageLine rebuilds the stride from this value plus 2, so it has to be stored together
    // with the new text.
    page.longestLine = int32_t(longest);
    // Lines are h + 1 apart, the step popupDraw uses too, and the block is centred on the text
    // area's middle: three lines with h = 12 take 39 pixels and start 19 above it.
    const int32_t h = plat::fontRequestedHeight(p.font);
    if (page.buttonMode != PopupNoButtons)
        page.textTop = textAreaMiddle(p, page) - page.lineCount * (h + 1) / 2;
    else
        page.textTop = textAreaMiddle(p, page) - (h + 1) * page.lineCount / 2;
}

int setText(Popup& p, uint32_t key, int32_t icon, uint16_t red, uint16_t green, uint16_t blue, const char* text,
            std::size_t length)
{
    PopupPage* page = popupFindPage(p, key);
    if (!page)
        return 0;
    page->icon = icon;
    // Relative to the page's left edge, which popupDraw adds: a 32-wide icon on a 176-wide page
    // gets 88 - 16 = 72.
    page->iconX = pageWidth(p, *page) / 2 - frameW(p, p.iconFrameBase + icon) / 2;
    page->red = red;
    page->green = green;
    page->blue = blue;
    // Without text or font the call still succeeds: the icon and colour are kept and the page has
    // no lines. The old bytes stay in the page, but popupPageLine refuses every index once the
    // count is 0.
    if (!text || !p.font) {
        page->lineCount = 0;
        return 1;
    }
    splitLines(p, *page, text, length);
    return 1;
}

} // namespace

void popupConstruct(Popup& popup) { popup = Popup{}; }

int popupLoadBytes(Popup& popup, const uint8_t* spriteBytes, std::size_t size, int32_t frameBase,
                   int32_t buttonFrameBase, int32_t iconFrameBase, SoundClip* hoverSound, SoundClip* clickSound,
                   plat::HFONT font, WorkPool& pool)
{
    if (!spriteSetLoadBytes(popup.sprite, spriteBytes, size, pool))
        return 0;
    popup.frameBase = frameBase;
    popup.buttonFrameBase = buttonFrameBase;
    popup.iconFrameBase = iconFrameBase;
    popup.hoverSound = hoverSound;
    popup.clickSound = clickSound;
    popup.font = font;
    return 1;
}

int popupLoad(Popup& popup, const char* spriteFile, int32_t frameBase, int32_t buttonFrameBase,
              int32_t iconFrameBase, SoundClip* hoverSound, SoundClip* clickSound, plat::HFONT font, WorkPool& pool)
{
    if (!spriteSetLoad(popup.sprite, spriteFile, pool))
        return 0;
    popup.frameBase = frameBase;
    popup.buttonFrameBase = buttonFrameBase;
    popup.iconFrameBase = iconFrameBase;
    popup.hoverSound = hoverSound;
    popup.clickSound = clickSound;
    popup.font = font;
    return 1;
}

int popupCreatePages(Popup& popup, int32_t count, WorkPool& pool)
{
    // Refused before the cast below, which would turn a negative count into a huge one.
    if (count <= 0)
        return 0;
    PopupPage* pages = poolAllocArray<PopupPage>(pool, uint32_t(count));
    if (!pages)
        return 0;
    // Set only once the allocation has succeeded, so a failure leaves the earlier table in use.
    popup.pages = pages;
    popup.pageCount = count;
    for (int32_t i = 0; i < count; ++i)
        resetPage(pages[i]);
    return 1;
}

void popupResetPages(Popup& popup)
{
    // The table and its size stay, so pages can be added again without taking more from the pool.
    for (int32_t i = 0; i < popup.pageCount; ++i)
        resetPage(popup.pages[i]);
    // The pages it named are gone; a new page with the same key must be
    // shown before it counts as current.
    popup.currentKey = popupNoPage;
}

int popupAddPage(Popup& popup, uint32_t key, uint32_t flags)
{
    if (key == popupNoPage)  // would look like a free page
        return 0;
    // Takes the first free entry and returns 0 when none is left. Keys already in use are not
    // compared, so the caller must keep them distinct: lookups stop at the first match.
    for (int32_t i = 0; i < popup.pageCount; ++i) {
        PopupPage& page = popup.pages[i];
        if (page.key == popupNoPage) {
            resetPage(page);
            page.key = key;
            page.flags = flags;
            return 1;
        }
    }
    return 0;
}

int popupLayoutPage(Popup& popup, uint32_t key, int32_t x, int32_t y, int32_t columns, int32_t rows,
                    int32_t buttonKindA, int32_t buttonKindB, int32_t priority)
{
    PopupPage* page = popupFindPage(popup, key);
    if (!page)
        return 0;
    Popup& p = popup;
    const int32_t w0 = sliceW(p, 0), w1 = sliceW(p, 1), w2 = sliceW(p, 2);
    const int32_t h0 = sliceH(p, 0), h3 = sliceH(p, 3), h6 = sliceH(p, 6);
    page->priority = priority;
    // -1 asks for centring on that axis: a page 176 wide starts 88 left of the screen's middle.
    // Any other value, negative ones included, is used as given.
    if (x == -1)
        x = popupScreenWidth / 2 - (columns * w1 + w2 + w0) / 2;
    if (y == -1)
        y = popupScreenHeight / 2 - (rows * h3 + h6 + h0) / 2;
    page->x = x;
    page->y = y;
    page->columns = columns;
    page->rows = rows;
    // Cleared first so that a page laid out again with fewer buttons does not keep the old ones.
    // Text, icon and picture positions are not recomputed here; set them again after a new layout.
    page->buttonMode = PopupNoButtons;
    resetButton(page->buttonA);
    resetButton(page->buttonB);

    const int32_t width = pageWidth(p, *page);
    // These two frames are absolute numbers in the sprite set, not counted from the frame base as
    // the slices are.
    const int32_t wA = frameW(p, popupButtonSizeFrameA), hA = frameH(p, popupButtonSizeFrameA);
    const int32_t wB = frameW(p, popupButtonSizeFrameB), hB = frameH(p, popupButtonSizeFrameB);
    const int32_t buttonTop = y + h0 + rows * h3 - hA - 4;
    const bool hasA = buttonKindA >= 0, hasB = buttonKindB >= 0;
    // A negative kind means no button. Two buttons are centred on one third and two thirds of the
    // width: on a page 180 wide with buttons 60 wide they start at 30 and 90.
    if (hasA && hasB) {
        page->buttonMode = PopupTwoButtons;
        placeButton(p, page->buttonA, buttonKindA, x + width / 3 - wA / 2, buttonTop, wA, hA);
        placeButton(p, page->buttonB, buttonKindB, x + (2 * width) / 3 - wA / 2, buttonTop, wB, hB);
    } else if (hasA || hasB) {
        page->buttonMode = PopupOneButton;
        // A lone button goes into buttonA whichever kind was given, so popupClick answers 1 for it
        // and its hot keys are those of popupSetKeys1.
        placeButton(p, page->buttonA, hasA ? buttonKindA : buttonKindB, x + width / 2 - wA / 2, buttonTop, wA, hA);
    }

    page->contentLeft = x + w0;
    page->contentRight = page->contentLeft + columns * w1;
    page->contentTop = y + h0;
    page->contentBottom = page->contentTop + textAreaHeight(p, *page);
    return 1;
}

int popupSetIcon(Popup& popup, uint32_t key, int32_t icon)
{
    PopupPage* page = popupFindPage(popup, key);
    if (!page)
        return 0;
    page->icon = icon;
    // Centred again because the new icon may differ in width; text and colour stay as they are.
    page->iconX = pageWidth(popup, *page) / 2 - frameW(popup, popup.iconFrameBase + icon) / 2;
    return 1;
}

int popupSetText(Popup& popup, uint32_t key, int32_t icon, uint16_t red, uint16_t green, uint16_t blue,
                 const char* format, ...)
{
    if (!format)
        return setText(popup, key, icon, red, green, blue, nullptr, 0);
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // This pass only measures. It uses up args, which is why the second pass reads from the copy.
    int written = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A formatting error counts as an empty text, so the length used below never comes from a
    // negative number.
    if (written < 0)
        written = 0;
    // The whole text first, so that a cut at the area's end is made on a
    // character boundary and never leaves half a double-byte character.
    std::string text(std::size_t(written) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    std::size_t length = plat::cp949FitLength(text.data(), std::size_t(written), popupTextSize - 1);
    return setText(popup, key, icon, red, green, blue, text.data(), length);
}

int popupSetPlainText(Popup& popup, uint32_t key, int32_t icon, uint16_t red, uint16_t green, uint16_t blue,
                      const char* text)
{
    // The text is taken literally, so percent signs in it need no doubling.
    if (!text)
        return setText(popup, key, icon, red, green, blue, nullptr, 0);
    std::size_t length = plat::cp949FitLength(text, std::strlen(text), popupTextSize - 1);
    return setText(popup, key, icon, red, green, blue, text, length);
}

int popupSetPicture(Popup& popup, uint32_t key, const SpriteSet* set, int32_t frame)
{
    PopupPage* page = popupFindPage(popup, key);
    if (!page || !set)
        return 0;
    // Only the pointer is kept, so the sprite set must outlive its use by the page. textTop is
    // shared with the text layout: a later text call with a font moves the picture's top.
    page->pictureSet = set;
    page->pictureFrame = frame;
    page->textLeft = page->x + pageWidth(popup, *page) / 2 - spriteFrameWidth(*set, frame) / 2;
    page->textTop = textAreaMiddle(popup, *page) - spriteFrameHeight(*set, frame) / 2;
    return 1;
}

int popupSetTimes(Popup& popup, uint32_t key, uint32_t delayMs, uint32_t timeOutMs)
{
    PopupPage* page = popupFindPage(popup, key);
    if (!page)
        return 0;
    // popupShow starts both timers again from their intervals, for the flags the page has, so the
    // times count from showing rather than from this call.
    timerStart(page->delayTimer, delayMs);
    timerStart(page->timeOutTimer, timeOutMs);
    return 1;
}

int popupSetKeys1(Popup& popup, uint32_t key, uint16_t key1, uint16_t key2, uint16_t key3)
{
    PopupPage* page = popupFindPage(popup, key);
    // The button mode comes from popupLayoutPage, so keys set before the layout are refused.
    if (!page || page->buttonMode == PopupNoButtons)
        return 0;
    page->keysA[0] = key1;
    page->keysA[1] = key2;
    page->keysA[2] = key3;
    return 1;
}

int popupSetKeys2(Popup& popup, uint32_t key, uint16_t key1, uint16_t key2, uint16_t key3)
{
    PopupPage* page = popupFindPage(popup, key);
    if (!page || page->buttonMode != PopupTwoButtons)
        return 0;
    page->keysB[0] = key1;
    page->keysB[1] = key2;
    page->keysB[2] = key3;
    return 1;
}

int popupShow(Popup& popup, uint32_t key)
{
    PopupPage* page = popupFindPage(popup, key);
    if (!page)
        return 0;
    // No priority is checked here; popupGoTo does that before calling. The page shown until now
    // merely stops being current and keeps its flags and contents.
    popup.currentKey = key;
    if (page->flags & PopupDelayed)
        timerStart(page->delayTimer, page->delayTimer.interval);
    if (page->flags & PopupTimeOut)
        timerStart(page->timeOutTimer, page->timeOutTimer.interval);
    // A page that can be answered takes the keyboard away from the edit boxes,
    // so that its hot keys reach the window.
    if (!(page->flags & PopupHidden) && popup.mouse && popup.mouse->window)
        plat::setFocus(popup.mouse->window);
    return 1;
}

int popupGoTo(Popup& popup, uint32_t key)
{
    PopupPage* page = popupFindPage(popup, key);
    if (!page)
        return 0;
    const PopupPage* current = currentPage(popup);
    // A larger number ranks lower: while a page of priority 2 is current, pages of 1 or 2 may
    // replace it and one of 3 is refused. The current page counts even when it is hidden or still
    // waiting for its delay.
    if (current && page->priority > current->priority)
        return 0;
    return popupShow(popup, key);
}

void popupDraw(Popup& popup)
{
    PopupPage* pageP = currentPage(popup);
    if (!pageP || !pageActive(*pageP))
        return;
    PopupPage& page = *pageP;
    const Popup& p = popup;
    const SpriteSet& s = p.sprite;
    const int32_t x = page.x, y = page.y;
    const int32_t width = pageWidth(p, page);
    const int32_t height = pageHeight(p, page);
    const int32_t w0 = sliceW(p, 0), w1 = sliceW(p, 1);
    const int32_t h0 = sliceH(p, 0), h3 = sliceH(p, 3);
    const int32_t fb = p.frameBase;

    // Shadow: darkened strips to the right and below.
    blendRect(x + width, y + 20, x + width + 20, y + height + 20, 0);
    // Ends at x + width - 1, just short of the right-hand strip, so the corner is not darkened
    // twice.
    blendRect(x + 20, y + height, x + width - 1, y + height + 20, 0);

    // Frame: left column, inner columns, right column.
    auto column = [&](int32_t cx, int32_t top, int32_t middle, int32_t bottom) {
        // Slices are numbered in threes, 0 to 2 for the top, 3 to 5 for the middle and 6 to 8 for
        // the bottom. The row steps use the heights of slices 0 and 3 in every column, so slices
        // of one row need equal heights.
        spriteDraw(s, cx, y, fb + top);
        for (int32_t j = 0; j < page.rows; ++j)
            spriteDraw(s, cx, y + h0 + j * h3, fb + middle);
        spriteDraw(s, cx, y + h0 + page.rows * h3, fb + bottom);
    };
    column(x, 0, 3, 6);
    for (int32_t k = 0; k < page.columns; ++k)
        column(x + w0 + k * w1, 1, 4, 7);
    column(x + w0 + page.columns * w1, 2, 5, 8);

    if (page.buttonMode == PopupTwoButtons) {
        buttonDraw(page.buttonA);
        buttonDraw(page.buttonB);
    } else if (page.buttonMode == PopupOneButton) {
        buttonDraw(page.buttonA);
    }

    spriteDraw(s, x + page.iconX, y + 15, p.iconFrameBase + page.icon);

    if (page.flags & PopupPicture) {
        if (page.pictureSet)
            spriteDraw(*page.pictureSet, page.textLeft, page.textTop, page.pictureFrame);
        // A picture page never draws text, even when no picture has been set.
        return;
    }
    plat::TextPainter* dc = drawDC();
    if (!dc || !p.font || page.lineCount <= 0)
        return;
    selectFont(p.font);
    dc->setTextColor(plat::RGB(uint8_t(page.red), uint8_t(page.green), uint8_t(page.blue)));
    dc->setBkMode(plat::TRANSPARENT);
    const int32_t h = plat::fontRequestedHeight(p.font);
    for (int32_t l = 0; l < page.lineCount; ++l) {
        int32_t top = page.textTop + l * (h + 1);
        drawTextCentered(page.contentLeft, top, page.contentRight, top + h, popupPageLine(page, l));
    }
}

int popupClick(Popup& popup)
{
    PopupPage* page = currentPage(popup);
    if (!page || !pageActive(*page) || !popup.mouse)
        return 0;
    MouseState& m = *popup.mouse;
    if (page->buttonMode == PopupTwoButtons) {
        // Buttons go before hot keys, and the first hit returns at once, so button B is not
        // updated in a call that button A answers. The answer does not close the page: it stays
        // current until the caller changes that.
        if (buttonUpdate(page->buttonA))
            return 1;
        if (buttonUpdate(page->buttonB))
            return 2;
        if (hotKeyPressed(m, page->keysA))
            return 1;
        if (hotKeyPressed(m, page->keysB))
            return 2;
    } else if (page->buttonMode == PopupOneButton) {
        if (buttonUpdate(page->buttonA))
            return 1;
        if (hotKeyPressed(m, page->keysA))
            return 1;
    }
    return 0;
}

uint32_t popupTimedOut(const Popup& popup)
{
    const PopupPage* page = popupFindPage(popup, popup.currentKey);
    if (!page || (page->flags & PopupHidden) || !(page->flags & PopupTimeOut))
        return popupNoPage;
    // The expired key is returned on every call while the page stays current. A delay uses up part
    // of the time-out, as popupShow starts both timers together: a delay of 1000 ms and a time-out
    // of 5000 ms leave the page up for about 4000.
    return timerExpired(page->timeOutTimer) ? page->key : popupNoPage;
}

PopupPage* popupFindPage(Popup& popup, uint32_t key)
{
    // Free entries carry this key, so searching for it would return an unused page.
    if (key == popupNoPage)
        return nullptr;
    for (int32_t i = 0; i < popup.pageCount; ++i)
        if (popup.pages[i].key == key)
            return &popup.pages[i];
    return nullptr;
}

const PopupPage* popupFindPage(const Popup& popup, uint32_t key)
{
    // The cast is sound because the other overload only reads, and the result becomes const again
    // on return.
    return popupFindPage(const_cast<Popup&>(popup), key);
}

const char* popupPageLine(const PopupPage& page, int32_t line)
{
    if (line < 0 || line >= page.lineCount)
        return nullptr;
    // Points into the page itself, so the pointer shows different text once the page's text is set
    // again.
    return page.text + std::size_t(line) * std::size_t(page.longestLine + 2);
}

} // namespace fw2d
