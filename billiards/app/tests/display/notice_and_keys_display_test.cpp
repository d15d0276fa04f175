// A player who leaves the login's notice alone and then presses Tab at the
// table. The notice goes away by itself once its minute is up, with nothing
// of it left on the screen, and the next click lands on the room it is
// aimed at. At the table Tab switches the camera and nothing else: the line
// typed after it is sent, F1 hides the help panel, Esc frees the cursor so
// that the leave button works, and back in the waiting room the caption
// shows no room. On the table every quick click acts once, whatever its
// length: a tap (the press and the release together) and a 30 ms press on
// the exit question's "아니오" close it, and on the replay panel's ▶ play
// the recorded practice stroke.
#include "billiards/app/tests/display/display_road.h"

#include <algorithm>

namespace billiards::display {
namespace {

// The placeholder notice's background, and the table help panel's.
constexpr uint32_t kNoticeColour = 0x22324A;
constexpr uint32_t kHelpPanelColour = 0x18283A;
// The notice on the picture.
constexpr int kNoticeX = 260, kNoticeY = 88, kNoticeW = 279, kNoticeH = 324;
// The exit question on the table and its "아니오".
constexpr int kQuestionX = 270, kQuestionY = 212, kQuestionW = 265, kQuestionH = 117;
constexpr int kNoX = 409, kNoY = 288;
// The replay panel's |< and ▶ (■ while a replay plays), over the table.
constexpr int kFirstX = 96, kPlayX = 142, kReplayButtonY = 37;

class NoticeAndKeys : public TovacueAtDisplay {
protected:
    ScreenPixels pictureArea(int px, int py, int w, int h)
    {
        const ScreenPoint p = screenPoint(px, py);
        return x.grab({p.x, p.y, w, h});
    }
    static int pixelsOf(const ScreenPixels& area, uint32_t colour)
    {
        return static_cast<int>(std::count(area.rgb.begin(), area.rgb.end(), colour));
    }
    ScreenPixels question() { return pictureArea(kQuestionX, kQuestionY, kQuestionW, kQuestionH); }
    ScreenPixels playButton() { return pictureArea(kPlayX - 11, kReplayButtonY - 11, 23, 22); }
    ScreenPixels notice() { return pictureArea(kNoticeX, kNoticeY, kNoticeW, kNoticeH); }
    // The help panel's place on the table, right of the render window.
    int helpPanelPixels() { return pixelsOf(pictureArea(510, 30, 280, 440), kHelpPanelColour); }
};

TEST_F(NoticeAndKeys, TheNoticeEndsByItselfAndTabLeavesTheTablesKeysWorking)
{
    ASSERT_NO_FATAL_FAILURE(startTovacue(demoOptions()));
    const int noticeArea = kNoticeW * kNoticeH;
    ASSERT_TRUE(waitUntil([&] { return pixelsOf(notice(), kNoticeColour) > noticeArea / 4; }, 5000))
        << "the login's notice is not on the screen";
    const ScreenPixels caption = pictureArea(40, 0, 280, 22);
    screenshot("notice-shown");

    // Its minute runs out with the hand still: the screen loses every pixel
    // of it, and a move of the mouse shows nothing that the screen did not
    // show already.
    const bool gone = waitUntil([&] { return pixelsOf(notice(), kNoticeColour) == 0; }, 75000);
    screenshot("notice-after-its-minute");
    EXPECT_TRUE(gone) << pixelsOf(notice(), kNoticeColour) << " pixels of the notice are still on the screen";
    const ScreenPixels idle = notice();
    moveTo(10, 590);
    pump(300);
    EXPECT_TRUE(idle.rgb == notice().rgb) << "the screen changed when the mouse moved";

    // The click lands on the room it is aimed at: the new-room dialog opens
    // and makes the room.
    ASSERT_NO_FATAL_FAILURE(makeRoom("keys"));
    ASSERT_TRUE(waitUntil([&] { return helpPanelPixels() > 20000; }, 10000)) << "the table's help panel is not shown";

    // Tab, then a line typed into the chat line as before.
    pressKey("Tab");
    typeText("after tab");
    pressKey("Return");
    EXPECT_TRUE(chatArrived("after tab", 5000)) << "the line typed after Tab was not sent";

    // F1 hides the help panel.
    pressKey("F1");
    EXPECT_TRUE(waitUntil([&] { return helpPanelPixels() < 2000; }, 5000))
        << helpPanelPixels() << " pixels of the help panel still shown after F1";
    screenshot("keys-after-tab-and-f1");

    // Esc frees the cursor. The exit question (the caption's close box)
    // goes with one click on "아니오", a tap as well as a 30 ms press.
    pressKey("Escape");
    for (const int pressMs : {0, 30}) {
        SCOPED_TRACE(::testing::Message() << "the press held " << pressMs << " ms");
        const ScreenPixels quiet = question();
        clickAt(kCloseX, kBarY);
        EXPECT_TRUE(waitUntil([&] { return changedPixels(quiet, question()) > 2000; }, 3000))
            << "no exit question on the table";
        screenshot("keys-exit-question-on-the-table");
        tapAt(kNoX, kNoY, pressMs);
        EXPECT_TRUE(waitUntil([&] { return changedPixels(quiet, question()) < 800; }, 3000))
            << "\"아니오\" left the question on the table";
    }
    EXPECT_FALSE(sent(CM_QUIT));
    pressKey("Escape");  // the cursor is the table's again

    // A practice stroke, recorded (F12); the replay panel (F11).
    pressKey("F12");
    xdo({"keydown", "ctrl"});
    pump(100);
    for (int k = 0; k < 5; ++k)
        moveBy(0, 10);
    moveBy(0, -75);
    xdo({"keyup", "ctrl"});
    pressKey("F11");
    pressKey("Escape");

    // ▶ plays the recorded stroke (■ takes its place) at one click, a tap
    // as well as a 30 ms press; ■ stops it and |< goes back to its start.
    moveTo(kPlayX, kReplayButtonY);
    pump(200);
    const ScreenPixels play = playButton();
    for (const int pressMs : {0, 30}) {
        SCOPED_TRACE(::testing::Message() << "the press held " << pressMs << " ms");
        tapAt(kPlayX, kReplayButtonY, pressMs);
        EXPECT_TRUE(waitUntil([&] { return changedPixels(play, playButton()) > 20; }, 3000))
            << "▶ did not play the recorded stroke";
        screenshot("keys-replay-playing");
        clickAt(kPlayX, kReplayButtonY);  // ■
        EXPECT_TRUE(waitUntil([&] { return changedPixels(play, playButton()) == 0; }, 3000)) << "■ did not stop";
        clickAt(kFirstX, kReplayButtonY);
        moveTo(kPlayX, kReplayButtonY);
    }
    pressKey("F11");

    // The leave button takes the player back to the waiting room, whose
    // caption shows no room.
    clickAt(765, 580);
    EXPECT_TRUE(waitUntil([&] { return sent(CM_LEAVE); }, 5000))
        << "the leave button did nothing after Esc; sent: " << ::testing::PrintToString(codesSent());
    pump(1000);
    screenshot("keys-back-in-the-waiting-room");
    EXPECT_TRUE(caption.rgb == pictureArea(40, 0, 280, 22).rgb) << "the caption still shows the room";
}

} // namespace
} // namespace billiards::display
