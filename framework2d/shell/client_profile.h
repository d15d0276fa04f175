#pragma once
// What one 2D client brings to the shared shell: its window title, client
// version, the numbers of its screen states, the step function of each
// state, its money classes and its room list. The shell reaches the screens
// only through the step table, so it does not depend on the screen areas.
#include "framework2d/core/work_pool.h"
#include "framework2d/player/money_class.h"
#include "framework2d/roomlist/room_list_layout.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace fw2d {

// One tick of a screen: the screen driver's result.
using ScreenStep = std::function<int()>;

// The state numbers a client gives its screens. The shell runs start, quit
// and close itself; every other state runs the step the profile maps it to.
struct ScreenNumbers {
    uint32_t start = 0;    // becomes login (with login sub-state 0) on the first tick
    uint32_t login = 1;
    uint32_t channel = 4;
    uint32_t lobby = 5;
    uint32_t quit = 6;     // quitSequence, then close
    uint32_t close = 7;    // WM_CLOSE to the main window
};

// How the shell's tick arrives as WM_TIMER: the framework's repeating window
// timer, or a single-shot timer set again each time a tick returns, so that
// the next tick comes a period after the last one ended and ticks never
// pile up behind a long one. Either is armed when the main window is
// created and killed before it is destroyed.
enum class TickSource : uint8_t { RepeatingTimer, RearmedTimer };

struct TickSettings {
    TickSource source = TickSource::RepeatingTimer;
    uintptr_t timerId = 0;
    uint32_t periodMs = 71;
};

// The room build, frame and quit functions that roomScreenStep drives.
struct RoomDriver {
    std::function<int()> build;  // sub-state 0; 1 when the room advanced to its run sub-state
    std::function<int()> frame;  // sub-state 3; 0 ends the room
    std::function<int()> quit;
};

// A rectangle of the start-up widgets, edges included.
struct ProfileRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct ClientProfile {
    // Short program name ("poker"), for diagnostics only.
    std::string program;
    // Window title, UTF-8 ("Velkor포커").
    std::string titleUtf8;
    // Sent in MsgLoginRequest.
    uint16_t clientVersion = 0;
    TickSettings tick;
    ScreenNumbers states;
    // State number -> step. A state without an entry (or with an empty
    // function) runs nothing.
    std::map<uint32_t, ScreenStep> steps;
    // The screens' quit question (UTF-8), e.g. "Velkor 포커를 종료하시겠습니까?".
    std::string quitQuestionUtf8;
    const MoneyClassProfile* moneyClasses = &pokerMoneyClasses();
    // The waiting room's long-lived room list.
    const RoomListLayout* roomListLayout = &pokerRoomListLayout();
    int32_t roomListSlots = 10;
    int32_t roomListX = 15;
    int32_t roomListY = 90;
    // Caption "메모리" text when the room list cannot be made (UTF-8).
    std::string roomListMemoryTextUtf8 = "포커방용 메모리가 모자랍니다.";
    // The waiting room's chat pane and its scroll bar as start-up makes them.
    ProfileRect lobbyChatPane{34, 422, 514, 540};
    ProfileRect lobbyChatScroll{512, 418, 527, 538};
    // The work pool the screens and rooms load their boards and sprites into.
    uint32_t imagePoolBytes = 3407872;
    // The out-of-memory boxes of the user lists and the chat pane say which
    // step failed: "작업용 메모리가 모자랍니다.1" to ".21".
    bool numberedMemoryTexts = false;
    // The start-up and shutdown of the secondary windows (user information,
    // game lobby, 1:1 chat), whose area is built on the shell: the start-up
    // runs within resourcesInit (1, or 0 after its box), the shutdown within
    // resourcesFree. Without them the shell only checks that the windows'
    // files load.
    std::function<int(WorkPool&)> secondaryWindowsInit;
    std::function<void()> secondaryWindowsRelease;
};

// The poker client's numbers, title, version 440, money classes and room
// list, with an empty step table: the program fills in its screens (tests
// fill in the screens they drive).
ClientProfile pokerBaseProfile();

} // namespace fw2d
