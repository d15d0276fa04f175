// Chat and whisper typed at the display. The chat edit is shown in the
// waiting room and at the table and has the focus there: typed keys land in
// it and Enter sends the line. A whisper goes to the name in the name box at
// the moment of sending, also when a name was picked from the user list
// before and typed over. At the table (full screen: the picture centred in
// the window) the edits sit where the picture shows them, so a click on
// their place reaches them. Full screen, a button under the pointer lights
// and the whisper button turns into "chat to all" on the screen at once. The user-information window a name at the
// table opens stays above the game when the game is clicked.
#include "billiards/app/tests/display/display_road.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace billiards::display {
namespace {

class ChatAndWhisper : public TovacueAtDisplay {
protected:
    std::string chatsSent()
    {
        std::string all;
        for (const WatchedWorld::Arrival& a : arrivals(CM_CHAT)) {
            ChatRequest r;
            decode(a.block, r);
            all += " \"" + r.text + "\"";
        }
        return all.empty() ? " none" : all;
    }
};

TEST_F(ChatAndWhisper, TypedLinesAndWhispersToTheTypedNameReachTheServer)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    dismissNotice();

    // The waiting room gives the chat edit the focus: typing and Enter.
    typeText("hello all");
    pressKey("Return");
    EXPECT_TRUE(chatArrived("hello all")) << "chat lines sent:" << chatsSent();

    // A whisper: the whisper button, a name picked from the user list (right
    // click on its first row), then another name typed over it in the name
    // box; the line typed into the chat edit goes to the typed name. Full
    // screen (the picture centred), the button shows "chat to all" in its
    // place on the screen at once.
    const auto whisperButton = [&] { return pictureArea(502, 564, 29, 19).rgb; };
    const std::vector<uint32_t> whisperShown = whisperButton();
    clickAt(516, 573);              // whisper
    moveTo(300, 520);
    pump(300);
    EXPECT_NE(whisperButton(), whisperShown) << "the button still shows whisper on the screen";
    clickAt(611, 72, 3);            // the list's first user becomes the target
    clickAt(594, 574);              // the name box
    pressKey("ctrl+a");
    typeText("nobody");
    clickAt(238, 574);              // the chat edit
    typeText("psst");
    pressKey("Return");
    screenshot("chat-waiting-room");
    EXPECT_TRUE(chatArrived("/to nobody psst")) << "chat lines sent:" << chatsSent();

    // At the table: the focus is in the chat edit again. The key left of 1
    // (the ball in hand) types nothing into it.
    ASSERT_NO_FATAL_FAILURE(makeRoom("chat"));
    pressKey("grave");
    typeText("at the table");
    pressKey("Return");
    EXPECT_TRUE(chatArrived("at the table")) << "chat lines sent:" << chatsSent();

    // A whisper at the table, with the cursor freed: the whisper button, the
    // name box and the chat edit where the picture shows them.
    pressKey("Escape");
    // The leave button lights under the freed pointer, on the screen at once.
    const auto leaveButton = [&] { return pictureArea(740, 567, 50, 26).rgb; };
    moveTo(300, 530);
    pump(300);
    const std::vector<uint32_t> leaveUnlit = leaveButton();
    moveTo(765, 580);
    pump(300);
    EXPECT_NE(leaveButton(), leaveUnlit) << "the table's button under the pointer is not lit on the screen";
    clickAt(409, 585);              // whisper
    clickAt(487, 583);              // the name box
    pressKey("ctrl+a");
    typeText("robot");
    clickAt(167, 583);              // the chat edit
    typeText("good luck");
    pressKey("Return");
    screenshot("chat-table");
    EXPECT_TRUE(chatArrived("/to robot good luck")) << "chat lines sent:" << chatsSent();

    // A name at the table opens the user-information window over the game;
    // a click on the game's window (its chat edit) leaves it above the game,
    // as the window manager stacks them.
    const std::vector<unsigned long> before = x.stacking();
    clickAt(150, 541);  // the first name of the score panel
    ASSERT_TRUE(waitUntil([&] { return sent(CM_USER_INFO); }, 3000))
        << "no CM_USER_INFO; sent: " << ::testing::PrintToString(codesSent());
    unsigned long info = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (unsigned long w : x.stacking())
                if (std::find(before.begin(), before.end(), w) == before.end() && x.viewable(w))
                    info = w;
            return info != 0;
        },
        3000))
        << "the user-information window did not appear";
    const auto above = [&] {
        const std::vector<unsigned long> order = x.stacking();
        const auto game = std::find(order.begin(), order.end(), window);
        const auto dialog = std::find(order.begin(), order.end(), info);
        return game != order.end() && dialog != order.end() && dialog > game;
    };
    EXPECT_TRUE(above()) << "the user-information window opened below the game";
    clickAt(167, 583);
    pump(500);
    screenshot("chat-table-user-information");
    EXPECT_TRUE(x.viewable(info));
    EXPECT_TRUE(above()) << "a click on the game's window put the game above the user-information window";
}

} // namespace
} // namespace billiards::display
