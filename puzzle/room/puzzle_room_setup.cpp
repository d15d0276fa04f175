/*
 * Opens the puzzle room's screen. The init empties two work pools, takes the room's records, loads
 * board, sprites, chat view and sounds, then resets the model and installs the chat box, popup
 * pages and input hooks. A loading step that fails shows its own error box and ends the init with
 * 0, so nothing after it runs. The tables hold the positions, frames and sound files these steps
 * read.
 */
#include "framework2d/gfx/pixels.h"
#include "framework2d/input/edit_subclass.h"
#include "framework2d/player/player_context.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/screen_state.h"
#include "framework2d/shell/shell_state.h"
#include "platform/encoding/cp949.h"
#include "platform/window/window.h"
#include "shared2d/room/room_functions.h"
#include "puzzle/game/room_events.h"
#include "puzzle/room/puzzle_room.h"

namespace puzzle {
namespace {

struct ButtonSpec {
    // Null marks a team button, which buttonOf then looks up in teamButtons by index.
    fw2d::SpriteButton PuzzleScreen::*button;
    int32_t index;  // within an array of buttons, else 0
    PuzzleRect hit;
    int32_t frame;
    bool winButton;  // from the framework's "Sprite\WinButton.spr"
};

constexpr PuzzleRect chatRect{33, 311, 178, 533};
constexpr PuzzleRect chatScrollRect{178, 306, 193, 533};
constexpr int32_t chatLines = 300;
constexpr int32_t chatSpacing = 5;
constexpr int32_t chatScrollFrame = 9;
constexpr int32_t chatIconX = chatRect.left - 18;  // the level badge left of each line
constexpr int32_t chatEditX = 8;
constexpr int32_t chatEditY = 556;
constexpr int32_t chatEditWidth = 493;
constexpr int32_t chatEditHeight = 12;
constexpr int32_t votePictureFrame = 78;

struct SoundSpec {
    const char* file;
    int copies;
};

// Slot i plays clip i; the alarm is loaded although the room never plays it.
constexpr SoundSpec roomSounds[puzzleSoundCount] = {
    {"Sound\\space.wav", 2}, {"Sound\\extraUp.wav", 1},  {"Sound\\clear.wav", 4},
    {"Sound\\die.wav", 1},   {"Sound\\alarm.wav", 1},    {"Sound\\win.wav", 1},
    {"Sound\\itemWing.wav", 3}, {"Sound\\itemReturn.wav", 3},
};

void box(const char* captionUtf8, const char* textUtf8)
{
    // The text is an argument to "%s", so a percent sign in it is shown and not read as a format.
    fw2d::errorBox(plat::cp949(captionUtf8).c_str(), "%s", plat::cp949(textUtf8).c_str());
}

fw2d::SpriteButton& buttonOf(PuzzleScreen& s, const ButtonSpec& b)
{
    if (b.button == nullptr)
        return s.teamButtons[b.index];
    return s.*b.button;
}

void setUpButtons(PuzzleScreen& s)
{
    // The two item buttons share one rectangle, so position alone cannot tell them apart.
    static constexpr ButtonSpec buttons[] = {
        {&PuzzleScreen::leaveButton, 0, {679, 545, 778, 564}, 0, false},
        {&PuzzleScreen::gameLobbyButton, 0, {571, 545, 670, 564}, 2, false},
        {&PuzzleScreen::captureButton, 0, {38, 541, 73, 565}, 29, true},
        {nullptr, 0, {34, 100, 119, 121}, 25, false},
        {nullptr, 1, {34, 131, 119, 152}, 27, false},
        {nullptr, 2, {34, 155, 119, 176}, 29, false},
        {nullptr, 3, {34, 179, 119, 200}, 31, false},
        {&PuzzleScreen::startButton, 0, {14, 245, 118, 264}, 23, false},
        {&PuzzleScreen::practiceButton, 0, {14, 275, 118, 294}, 64, false},
        {&PuzzleScreen::itemOffButton, 0, {14, 215, 118, 234}, 69, false},
        {&PuzzleScreen::itemOnButton, 0, {14, 215, 118, 234}, 72, false},
    };
    fw2d::Resources& r = fw2d::appResources();
    for (const ButtonSpec& b : buttons) {
        fw2d::SpriteButton& button = buttonOf(s, b);
        // Wipes whatever the record held, so the init starts from default values.
        button = fw2d::SpriteButton{};
        // The rectangle's left and top go in twice, so moving a button in the table needs no
        // second position.
        fw2d::buttonInit(button, fw2d::ButtonKindTwoFrame, b.hit.left, b.hit.top, b.hit.right, b.hit.bottom,
                         b.hit.left, b.hit.top, b.winButton ? &r.winButton : &s.gameSprites, b.frame, r.clickSound,
                         r.hoverSound, &fw2d::mainMouse());
    }
}

int chatViewInit(PuzzleScreen& s, const PuzzleVariant& variant)
{
    fw2d::TextView& view = s.chatView;
    fw2d::textViewReset(view);
    view.mouse = &fw2d::mainMouse();
    // A failure here is reported as number 25 of the memory texts; a variant without numbered
    // texts ignores the number.
    if (!fw2d::textViewInit(view, chatLines, chatRect.left, chatRect.top, chatRect.right, chatRect.bottom,
                            fw2d::appFonts().normal12, chatSpacing, fw2d::workPools().screen,
                            fw2d::TextViewNamed | fw2d::TextViewScroll | fw2d::TextViewIcons)) {
        box("메모리", roomMemoryText(variant, 25));
        return 0;
    }
    const PuzzleRect& b = chatScrollRect;
    // The icons are tried only after the scroll bar was attached, and a failure of either gives
    // the same box.
    if (!fw2d::textViewAttachScrollBar(view, b.left, b.top, b.right, b.bottom, &fw2d::appResources().winButton,
                                       chatScrollFrame, fw2d::packRgb16(28, 56, 28)) ||
        !fw2d::textViewAttachIcons(view, &fw2d::playerContext().levelBadges, 0, chatIconX, -2)) {
        box("에러", "데이터가 잘못됐습니다.");
        return 0;
    }
    return 1;
}

// Loads the clips in slot order and stops at the first that fails. Only when all are loaded are
// they entered in the shell's event table, under the same indexes: event 2 plays clear.wav.
// Without such a table the clips are still loaded and the result is still 1.
int loadSounds(PuzzleScreen& s)
{
    fw2d::WorkPool& pool = fw2d::workPools().image;
    for (int i = 0; i < puzzleSoundCount; ++i) {
        if (!fw2d::soundLoad(s.sounds[i], roomSounds[i].file, pool, roomSounds[i].copies)) {
            box("에러", "데이터가 잘못됐습니다.");
            return 0;
        }
    }
    fw2d::ShellState& sh = fw2d::shell();
    if (sh.soundEvents)
        for (int i = 0; i < puzzleSoundCount; ++i)
            fw2d::soundSlotSet(*sh.soundEvents, i, &s.sounds[i]);
    return 1;
}

// Without a main window there is no chat box, and that is no failure: the room's init goes on and
// can still return 1.
void chatBoxInit(PuzzleScreen& s)
{
    fw2d::ShellState& sh = fw2d::shell();
    if (!sh.mainWindow)
        return;
    fw2d::editCreateSubclassed(s.chatBox, sh.mainWindow, sh.instance, chatEditX, chatEditY, chatEditWidth,
                               chatEditHeight, 0, fw2d::EditMainWindow);
    fw2d::editSetFont(s.chatBox, plat::FontSpec{"굴림체", 12, 500});
    if (s.chatBox.window)
        plat::setFocus(s.chatBox.window);
}

} // namespace

int puzzleRoomAddPages(fw2d::Popup& popup, const PuzzleVariant& variant)
{
    return shared2d::roomAddPages(popup, variant.receivingGameText, variant.leaveQuestionText);
}

// Reads the context's room, variant, layout and effects without testing them, so all four must be
// set first; puzzleRoomInit calls it after taking the records.
void puzzleRoomModelInit()
{
    PuzzleRoomContext& c = puzzleRoomContext();
    PuzzleRoom& room = *c.room;
    room.chatActive = 0;
    room.exitReserved = 0;
    room.leaveSent = 0;
    room.voteRunning = 0;
    room.swapTarget = noSwapTarget;
    puzzleRoomReset(room);
    c.variant->layout(*c.layout);
    effectTablesClear(*c.effects);
    effectTablesReset(*c.effects);
    c.soundLog.clear();
    puzzleRoomBind();
}

int puzzleRoomInit()
{
    PuzzleRoomContext& c = puzzleRoomContext();
    const PuzzleVariant& variant = *c.variant;
    fw2d::WorkPools& pools = fw2d::workPools();
    // Both resets come before the first allocation. Records, pictures and sounds all take their
    // memory from these pools, so a later reset would pull it from under them.
    fw2d::poolReset(pools.screen);
    fw2d::poolReset(pools.image);
    int32_t failed = 0;
    // On failure, failed holds the number that selects the memory text.
    if (!puzzleRoomTakeRecords(pools.screen, &failed)) {
        box("메모리", roomMemoryText(variant, failed));
        return 0;
    }
    // Read only now, since the context's screen record comes with the records just taken.
    PuzzleScreen& s = *c.screen;
    // The board's box names the palette file of the original board format,
    // as players know the text.
    if (!fw2d::imageLoad(s.boardImage, variant.boardFile, 0, &pools.image)) {
        box("에러", variant.boardMissingText);
        return 0;
    }
    if (!fw2d::spriteSetLoad(s.gameSprites, variant.spriteFile, pools.image)) {
        box("에러", variant.spriteMissingText);
        return 0;
    }
    c.room->chatActive = 0;
    setUpButtons(s);
    c.room->exitReserved = 0;
    if (!chatViewInit(s, variant))
        return 0;
    if (!loadSounds(s))
        return 0;
    puzzleRoomModelInit();
    chatBoxInit(s);

    fw2d::Popup& popup = fw2d::mainPopup();
    // Emptied before the pages are added, so entering the room again does not pile a second set on
    // the first.
    fw2d::popupResetPages(popup);
    puzzleRoomAddPages(popup, variant);
    fw2d::popupSetPicture(popup, PuzzlePageExpelVote, &s.gameSprites, votePictureFrame);

    // The room opens with no page up; page 1 is shown once to start its clock.
    fw2d::screenSubStates().room = 3;
    fw2d::popupShow(popup, PuzzlePageReceivingGame);
    fw2d::popupShow(popup, PuzzlePageNone);

    // The hooks go in after every step that can fail, so a failed start never leaves them pointing
    // at a half-built room.
    fw2d::setClickHook(puzzleRoomInput);
    fw2d::setMoveHook(shared2d::roomMouseMoveHook);
    fw2d::setCloseHook(puzzleRoomCloseHook);
    fw2d::setMessageHook(shared2d::roomCursorHook);
    fw2d::inputReset(fw2d::mainMouse());
    shared2d::RoomWindowLinks& w = shared2d::roomWindows();
    // No expel offer at first: a game's result turns it on and the next start turns it off.
    w.expelOffer = 0;
    w.privateChatOffer = 1;
    return 1;
}

} // namespace puzzle
