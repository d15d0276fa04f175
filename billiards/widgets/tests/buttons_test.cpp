// Image buttons and the skin button: clicks, looks, toggles, errors.
#include "billiards/widgets/image_button_set.h"
#include "billiards/widgets/skin_button.h"
#include "billiards/widgets/tests/widget_fixture.h"

namespace billiards::testing {
namespace {

// A strip of two button rows (20 x 10 frames): row 0 at y 0, row 1 at y 10;
// frame f of row r in blockColour(r * 3 + f).
class ButtonsTest : public WidgetTest {
protected:
    // TEST_F builds a new fixture for each test, so a toggle, an error or a redefined button never
    // carries over from one test to the next.
    CImageButtonSet set;

    void SetUp() override
    {
        WidgetTest::SetUp();
        // 60 / 20 gives three frames across and 20 / 10 gives two rows, so the strip holds blocks
        // 0 to 5 and block 5 is the pressed frame of row 1.
        putBlocks("strip.pvk", 60, 20, 20, 10);
        // The count comes before the definitions: it makes 0 and 1 the valid indexes, and defining
        // index 2 is refused with error 501.
        set.buttonSetAllocate(2);
        ASSERT_EQ(set.buttonSetLoadImage("strip.pvk"), 0);
        // In order: the index, the row's y in the strip, the place and size, a second rectangle
        // that style 0 leaves unused, the style and the toggle flag. Button 0 is thus a plain
        // button on row 0 and button 1 a toggle on row 1.
        set.buttonSetDefine(0, 0, 100, 100, 20, 10, 0, 0, 0, 0, 0, 0);
        set.buttonSetDefine(1, 10, 300, 100, 20, 10, 0, 0, 0, 0, 0, 1);
    }
    // Painting and mouse handling are one call: the set compares the mouse and the held flag with
    // what the previous draw left. A click therefore takes two draws, one with held 1 and one with
    // held 0, and the second returns the button's index; -1 means no click.
    int32_t draw(int x, int y, int held)
    {
        plat::PictureCanvas dc = canvas();
        return set.buttonSetDrawAll(dc, x, y, held);
    }
};

// One draw and what it must give; clicked is -1 where the step completes no click.
struct Step {
    int x, y, held;
    int32_t clicked;
    int frame;  // the frame button 0 shows after the step
};

TEST_F(ButtonsTest, ClickSequences)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Button 0 spans 100 to 120 across and 100 to 110 down. The set learns of the button only
    // through the held flag at each draw, so a press begun at (150, 105) and dragged in counts
    // like one begun inside; what decides the click is being inside while held and still inside at
    // the release. The point (120, 110) is the far corner and still counts, one pixel past the
    // painted 20 x 10 frame.
    const Case cases[] = {
        {"press inside, release inside", {{105, 105, 0, -1, 1}, {105, 105, 1, -1, 2}, {105, 105, 0, 0, 1}}},
        {"press inside, leave, come back, release", {{105, 105, 1, -1, 2}, {150, 105, 1, -1, 0},
                                                    {105, 105, 1, -1, 2}, {106, 106, 0, 0, 1}}},
        {"press inside, release outside", {{105, 105, 1, -1, 2}, {150, 105, 1, -1, 0}, {150, 105, 0, -1, 0}}},
        {"press outside, move inside, release inside", {{150, 105, 1, -1, 0}, {105, 105, 1, -1, 2}, {105, 105, 0, 0, 1}}},
        {"the edges count as inside", {{120, 110, 1, -1, 2}, {120, 110, 0, 0, 1}}},
        {"hovering alone clicks nothing", {{105, 105, 0, -1, 1}, {106, 106, 0, -1, 1}}},
    };
    // The cases share one set, so each starts with a draw that clears the hover or press left by
    // the case before.
    for (const Case& c : cases) {
        draw(0, 0, 0);  // the mouse away: every button idle
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(draw(s.x, s.y, s.held), s.clicked) << c.what << ", step " << i;
            // (100, 100) is the button's top-left pixel; reading it after the same draw checks
            // that the look changes together with the click result.
            EXPECT_EQ(at(100, 100), blockColour(s.frame)) << c.what << ", step " << i;
        }
    }
}

TEST_F(ButtonsTest, OverlappingButtonsBothClickAndTheHigherIndexWins)
{
    // Button 1 moves to 110 and overlaps button 0 from 110 to 120, so x 115 is inside both. Its
    // toggle flag is off here, which leaves the two alike but for their index and row.
    set.buttonSetDefine(1, 10, 110, 100, 20, 10, 0, 0, 0, 0, 0, 0);
    draw(115, 105, 1);
    EXPECT_EQ(draw(115, 105, 0), 1);
    // The return value has room for one index only; the equal tracking values show that button 0
    // completed its click as well and was merely overwritten in the result.
    EXPECT_EQ(set.button(0)->tracking, 3);
    EXPECT_EQ(set.button(1)->tracking, 3);
}

TEST_F(ButtonsTest, ADisabledButtonIsNotDrawnAndNeverClicks)
{
    // The target is emptied first so that a zero pixel at the button's place proves nothing was
    // painted there.
    clearTarget();
    set.buttonSetEnable(0, 0);
    draw(105, 105, 1);
    EXPECT_EQ(draw(105, 105, 0), -1);
    EXPECT_EQ(at(100, 100), 0u);
    set.buttonSetEnable(0, 1);
    // The mouse is away from the button, so the expected look is frame 0 and not the hover frame.
    draw(0, 0, 0);
    EXPECT_EQ(at(100, 100), blockColour(0)) << "enabled again: the normal frame";
}

TEST_F(ButtonsTest, AToggleClickedTwiceLooksNormalAgain)
{
    // (305, 105) lies in button 1, the toggle at (300, 100). The lambda returns the release's
    // result, which is where a click is reported.
    auto click = [&] {
        draw(305, 105, 1);
        return draw(305, 105, 0);
    };
    EXPECT_EQ(click(), 1);
    EXPECT_EQ(set.button(1)->toggled, 1);
    // The mouse leaves before the look is read: over the button, the hover look could stand in for
    // the toggle's own.
    draw(0, 0, 0);
    // Row 1 begins at block 3, and frame 2 is the pressed one, hence block 5.
    EXPECT_EQ(at(300, 100), blockColour(3 + 2)) << "a toggle that is on shows pressed";
    EXPECT_EQ(click(), 1);
    draw(0, 0, 0);
    EXPECT_EQ(at(300, 100), blockColour(3 + 0));
}

TEST_F(ButtonsTest, ABadIndexIsRecordedAndChangesNothing)
{
    // Two buttons were allocated, so 2 is the first index past the end; a refused definition
    // returns 0 and does not grow the set.
    EXPECT_EQ(set.buttonSetDefine(2, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(set.lastError(), 501);
    EXPECT_EQ(set.count(), 2);
    set.buttonSetEnable(-1, 0);
    set.buttonSetSetToggle(7, 1);
    EXPECT_EQ(set.lastError(), 501);
    EXPECT_EQ(set.button(0)->state, 0);
}

TEST_F(ButtonsTest, OtherStylesDrawAtTheSecondRectangle)
{
    // Style 2 paints at (400, 300), but the mouse is still tested against the first rectangle:
    // with the mouse at (105, 105) the hover frame, block 1, appears at the second place.
    set.buttonSetDefine(0, 0, 100, 100, 20, 10, 400, 300, 20, 10, 2, 0);
    clearTarget();
    draw(105, 105, 0);
    EXPECT_EQ(at(400, 300), blockColour(1));
    EXPECT_EQ(at(100, 100), 0u);
}

TEST_F(ButtonsTest, TheSkinButtonsFramePerMessage)
{
    putBlocks("skin.pvk", 60, 20, 10, 20);  // six frames of 10 x 20
    ASSERT_EQ(set.buttonSetLoadImage("skin.pvk"), 0);
    CSkinButton b;
    // The button keeps only the address of the picture; the set is a fixture member and so
    // outlives this local button.
    b.skinButtonSetBitmap(&set.picture());
    b.place(0, 0, 10, 20);
    b.group = 1;  // frames 3, 4 and 5
    int commands = 0;
    b.onCommand = [&] { ++commands; };
    struct Case {
        const char* message;
        std::function<void()> send;
        int frame;
    };
    // The rows form one sequence on one button, and each expected frame depends on the messages
    // before it. The double click shows the pressed frame with the mouse outside, so the focus
    // loss after it finds no tracking and leaves frame 5; after the next move in, the same message
    // gives frame 3. Reordering the rows changes the results.
    const Case cases[] = {
        {"move in: captured, over", [&] { b.OnMouseMove(5, 5); }, 4},
        {"down", [&] { b.OnLButtonDown(); }, 5},
        {"move inside while captured: unchanged", [&] { b.OnMouseMove(6, 6); }, 5},
        {"up inside: the command", [&] { b.OnLButtonUp(6, 6); }, 4},
        {"move out: released, normal", [&] { b.OnMouseMove(50, 50); }, 3},
        {"double click", [&] { b.OnLButtonDblClk(); }, 5},
        {"focus lost while not tracking: unchanged", [&] { b.OnKillFocus(); }, 5},
        {"move in again", [&] { b.OnMouseMove(1, 1); }, 4},
        {"focus lost while tracking", [&] { b.OnKillFocus(); }, 3},
        {"disabled", [&] { b.OnEnable(false); }, 3},
    };
    for (const Case& c : cases) {
        c.send();
        EXPECT_EQ(b.frame(), c.frame) << c.message;
        // Painting after every message checks that DrawItem takes its source from the current
        // frame; (2, 2) lies inside the 10 x 20 button at the origin.
        plat::PictureCanvas dc = canvas();
        b.DrawItem(dc);
        EXPECT_EQ(at(2, 2), blockColour(c.frame)) << c.message;
    }
    // Only the release inside gave a command: the double click and the focus losses gave none.
    EXPECT_EQ(commands, 1);
}

// The push button under the skin holds the mouse from the press to the
// release: leaving only changes the look, and a release inside after coming
// back is a click; a release outside is none, and the next press starts anew.
TEST_F(ButtonsTest, TheSkinButtonClicksAsAPushButtonWhateverTheMouseDidBetween)
{
    putBlocks("skin.pvk", 60, 20, 10, 20);
    ASSERT_EQ(set.buttonSetLoadImage("skin.pvk"), 0);
    CSkinButton b;
    b.skinButtonSetBitmap(&set.picture());
    b.place(0, 0, 10, 20);
    int commands = 0;
    b.onCommand = [&] { ++commands; };
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        int commands;
    };
    // The cases run in order on the same button. The third has no press of its own, so it would
    // give a command if the release outside in the second had left the press alive.
    const Case cases[] = {
        {"press, leave, come back, release inside",
         {[&] { b.OnMouseMove(5, 5); }, [&] { b.OnLButtonDown(); }, [&] { b.OnMouseMove(50, 50); },
          [&] { b.OnMouseMove(5, 5); }, [&] { b.OnLButtonUp(5, 5); }},
         1},
        {"press, leave, release outside",
         {[&] { b.OnMouseMove(5, 5); }, [&] { b.OnLButtonDown(); }, [&] { b.OnMouseMove(50, 50); },
          [&] { b.OnLButtonUp(50, 50); }},
         0},
        {"after a release outside, coming back and releasing again clicks nothing",
         {[&] { b.OnMouseMove(5, 5); }, [&] { b.OnLButtonUp(5, 5); }},
         0},
        {"a focus lost while held ends the press",
         {[&] { b.OnMouseMove(5, 5); }, [&] { b.OnLButtonDown(); }, [&] { b.OnKillFocus(); },
          [&] { b.OnMouseMove(5, 5); }, [&] { b.OnLButtonUp(5, 5); }},
         0},
    };
    for (const Case& c : cases) {
        // The callback counts into this variable by reference, so setting it to zero here makes
        // each count belong to one case.
        commands = 0;
        for (const auto& step : c.steps)
            step();
        EXPECT_EQ(commands, c.commands) << c.what;
        b.OnMouseMove(50, 50);  // out, for the next case
    }
    // While held the button wants the mouse wherever it goes, so that its
    // owner brings it the release outside.
    b.OnMouseMove(5, 5);
    b.OnLButtonDown();
    b.OnMouseMove(50, 50);
    // The mouse is off the button, so this answer rests on the press and not on hovering.
    EXPECT_TRUE(b.hasCapture());
    EXPECT_EQ(b.frame(), 0) << "outside: the normal look";
    b.OnMouseMove(60, 60);
    EXPECT_EQ(b.frame(), 0) << "a move outside does not light the button";
    // A release ends the hold even outside; otherwise the owner would go on sending the button
    // every move.
    b.OnLButtonUp(60, 60);
    EXPECT_FALSE(b.hasCapture());
}

} // namespace
} // namespace billiards::testing
