#pragma once
// Popup: the one paged message box of a 2D client. Each screen, when it
// starts, defines the pages it may need (key, flags, place and size in frame
// cells, up to two buttons with hot keys, icon, text or picture, colour,
// priority, delay, time-out) and later shows one page at a time by key. The
// current page is drawn over the screen each tick with a shadow, a frame of
// nine sprite slices, its buttons, icon and centred text lines; the screen
// polls popupClick and popupTimedOut.
//
// Every operation that takes a key works on the first page with that key and
// returns 0 (changing nothing) when there is none.
#include "framework2d/core/interval_timer.h"
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/input/mouse_state.h"
#include "framework2d/sound/sound.h"
#include "framework2d/widgets/sprite_button.h"
#include "platform/surface/text.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

// The key of a free page, the current key when no page is current, and what
// popupTimedOut gives when nothing timed out. Key 0 is a real page (each
// screen's hidden page, "no popup up"), so it cannot serve for "none".
// Compare against this name, never against a literal.
constexpr uint32_t popupNoPage = 0x0FFFFFFF;

// Pages every client creates.
constexpr int32_t popupPageCount = 25;

// The screen the pages are centred on (the back buffer).
constexpr int32_t popupScreenWidth = 788;
constexpr int32_t popupScreenHeight = 572;

// Size of a page's text area: the lines, each at line x (longest + 2) bytes.
constexpr std::size_t popupTextSize = 2048;

// Frame numbers in the popup sprite.
constexpr int32_t popupDefaultFrameBase = 0;
constexpr int32_t popupDefaultButtonFrameBase = 9;
constexpr int32_t popupDefaultIconFrameBase = 27;
// The layout takes the button size from these frames, whatever the kinds.
constexpr int32_t popupButtonSizeFrameA = 15;
constexpr int32_t popupButtonSizeFrameB = 18;

// Page flags.
enum : uint32_t {
    PopupHidden = 0x01,   // never drawn, buttons never read, never times out, takes no focus
    PopupVisible = 0x02,  // needed to be drawn or clicked
    PopupDelayed = 0x04,  // drawn and clickable only once the delay has passed since shown
    PopupTimeOut = 0x08,  // popupTimedOut reports it once the time-out has passed since shown
    PopupPicture = 0x10,  // a sprite frame in place of the text
};

// Button modes of a page.
enum : int32_t { PopupNoButtons = 0, PopupOneButton = 1, PopupTwoButtons = 2 };

// Hot keys per button; 0 ends a list.
constexpr int popupHotKeyCount = 3;

struct PopupPage {
    uint32_t key = popupNoPage;
    uint32_t flags = PopupHidden;
    int32_t priority = 0;  // lower is more important (popupGoTo)
    char text[popupTextSize] = {};
    int32_t icon = 0;      // added to the icon frame base
    int32_t iconX = 0;     // offset from the page's left edge
    int32_t x = 0;         // top-left corner on the screen
    int32_t y = 0;
    int32_t columns = 1;   // inner area in frame cells
    int32_t rows = 1;
    int32_t contentLeft = 0;  // the text area
    int32_t contentTop = 0;
    int32_t contentRight = 0;
    int32_t contentBottom = 0;
    int32_t lineCount = 0;    // 0 = no text
    int32_t textLeft = 0;     // top-left of the text block or picture
    int32_t textTop = 0;
    int32_t longestLine = 0;  // bytes
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    int32_t buttonMode = PopupNoButtons;
    SpriteButton buttonA;
    SpriteButton buttonB;
    const SpriteSet* pictureSet = nullptr;
    int32_t pictureFrame = 0;
    IntervalTimer delayTimer;
    IntervalTimer timeOutTimer;
    uint16_t keysA[popupHotKeyCount] = {};
    uint16_t keysB[popupHotKeyCount] = {};
};

struct Popup {
    uint32_t currentKey = popupNoPage;
    int32_t pageCount = 0;
    PopupPage* pages = nullptr;  // from the start-up pool
    int32_t frameBase = popupDefaultFrameBase;
    int32_t buttonFrameBase = popupDefaultButtonFrameBase;
    int32_t iconFrameBase = popupDefaultIconFrameBase;
    MouseState* mouse = nullptr;  // the main window's; its window takes the focus on popupShow
    SpriteSet sprite;
    SoundClip* hoverSound = nullptr;
    SoundClip* clickSound = nullptr;
    plat::HFONT font = nullptr;
};

// No current page, no pages, no mouse, no sounds or font.
void popupConstruct(Popup& popup);

// Loads the sprite; 0 when that fails, else keeps the rest and returns 1.
int popupLoad(Popup& popup, const char* spriteFile, int32_t frameBase, int32_t buttonFrameBase,
              int32_t iconFrameBase, SoundClip* hoverSound, SoundClip* clickSound, plat::HFONT font,
              WorkPool& pool);
// The same with sprite bytes in memory (tests, generated assets).
int popupLoadBytes(Popup& popup, const uint8_t* spriteBytes, std::size_t size, int32_t frameBase,
                   int32_t buttonFrameBase, int32_t iconFrameBase, SoundClip* hoverSound, SoundClip* clickSound,
                   plat::HFONT font, WorkPool& pool);

// Takes count pages from the pool and resets them; 0 when there is no room.
int popupCreatePages(Popup& popup, int32_t count, WorkPool& pool);

// Every page free: key popupNoPage, flags hidden, priority 0, no text, icon 0,
// at 0, 0, one column and one row, no buttons, colour 0, no hot keys.
void popupResetPages(Popup& popup);

// Takes the first free page for the key and flags; 0 when none is free.
// Keys are not checked for duplicates.
int popupAddPage(Popup& popup, uint32_t key, uint32_t flags);

// Place, size, buttons and priority. x or y -1 centres the page on the
// screen; a button kind of -1 means no such button. The buttons take the
// popup's sprite, sounds and mouse as they are now, so load the popup and set
// its mouse before the screens lay out their pages.
int popupLayoutPage(Popup& popup, uint32_t key, int32_t x, int32_t y, int32_t columns, int32_t rows,
                    int32_t buttonKindA, int32_t buttonKindB, int32_t priority);

// Stores the icon and centres it horizontally on the page.
int popupSetIcon(Popup& popup, uint32_t key, int32_t icon);

// Formats the text (printf rules; at most 2047 bytes, cut on a character
// boundary), stores icon and colour and splits the text into lines at each
// CR LF. Lines past the end of the text area are dropped. The format must be
// the program's own: text from outside (the server, the user) goes through
// popupSetPlainText or as a "%s" argument.
int popupSetText(Popup& popup, uint32_t key, int32_t icon, uint16_t red, uint16_t green, uint16_t blue,
                 const char* format, ...) __attribute__((format(printf, 7, 8)));
// The same for a text taken as it stands, never as a format.
int popupSetPlainText(Popup& popup, uint32_t key, int32_t icon, uint16_t red, uint16_t green, uint16_t blue,
                      const char* text);

// Stores the picture and centres it in the text area; 0 when the set is missing.
int popupSetPicture(Popup& popup, uint32_t key, const SpriteSet* set, int32_t frame);

// Sets both timers' intervals and starts them now.
int popupSetTimes(Popup& popup, uint32_t key, uint32_t delayMs, uint32_t timeOutMs);

// Hot keys (virtual-key codes, 0 for none) of button A; 0 when the page has no button.
int popupSetKeys1(Popup& popup, uint32_t key, uint16_t key1, uint16_t key2, uint16_t key3);
// Hot keys of button B; 0 unless the page has two buttons.
int popupSetKeys2(Popup& popup, uint32_t key, uint16_t key1, uint16_t key2, uint16_t key3);

// Makes the page current and starts its delay and time-out as its flags ask;
// without the hidden flag the mouse's window takes the keyboard focus.
int popupShow(Popup& popup, uint32_t key);
// As popupShow, unless the current page is more important (a lower priority
// value); equal priorities replace each other. 1 when the page became current.
int popupGoTo(Popup& popup, uint32_t key);

// Draws the current page into the draw target; call it between drawBegin
// and drawEnd, since it selects the popup font and text colour.
void popupDraw(Popup& popup);

// 1 when button A was clicked or one of its hot keys pressed, 2 for button
// B, else 0.
int popupClick(Popup& popup);

// The current page's key once its time-out has passed, else popupNoPage.
uint32_t popupTimedOut(const Popup& popup);

// The page with the key, or null (for screens and tests that read a page).
PopupPage* popupFindPage(Popup& popup, uint32_t key);
const PopupPage* popupFindPage(const Popup& popup, uint32_t key);
// The text of line `line` of the page (null past the line count).
const char* popupPageLine(const PopupPage& page, int32_t line);

} // namespace fw2d
