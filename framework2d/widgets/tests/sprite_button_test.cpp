/*
 * Checks the sprite button: which frame it shows, when it reports a click, how held buttons repeat
 * and which sounds play. Input is put into the mouse state, buttonUpdate turns it into clicks, and
 * buttonDraw chooses the look from the same state, so tests call them in that order. The drawn
 * look is recognised by the colour of a single pixel. A flag shared by the widgets tells a button
 * that some widget holds the current press, which silences its hover look and sound. The sound
 * tests extend the button fixture with a recording device that counts the plays of each clip.
 */
#include "framework2d/widgets/sprite_button.h"

#include "framework2d/sound/sound.h"
#include "framework2d/widgets/tests/widgets_fixture.h"
#include "platform/sound/recording_device.h"

#include <memory>
#include <string>
#include <vector>

namespace fw2d::test {
namespace {

// Hit rectangle (20, 30)-(31, 37); kinds 1 and 2 draw at (60, 70), so a
// pixel there tells the drawn frame apart from the hit rectangle's corner.
constexpr int32_t L = 20, T = 30, R = 31, B = 37;
// The draw position lies clear of the hit rectangle, so the two cannot be mistaken for each other.
constexpr int32_t DX = 60, DY = 70;
constexpr int32_t inX = 25, inY = 33;
constexpr int32_t outX = 100, outY = 100;

// One mouse action of a scripted step; act turns it into a call on the fixture.
enum class Op { Move, Press, Release };

// Holds one button that init sets up again for each kind, and a sprite whose three frames have the
// size of the hit rectangle, 12 x 8.
class SpriteButtonTest : public WidgetTest {
protected:
    SpriteSet sprite;
    SpriteButton button;
    void SetUp() override
    {
        WidgetTest::SetUp();
        loadSprite(sprite, {{12, 8}, {12, 8}, {12, 8}});
    }
    // May be called repeatedly on the same button; scripts depend on it to start over with another
    // kind.
    void init(uint32_t kind, SoundClip* hover = nullptr, SoundClip* click = nullptr)
    {
        ASSERT_EQ(buttonInit(button, kind, L, T, R, B, DX, DY, &sprite, 0, hover, click, &mouse), 1);
    }
    void act(Op op, int32_t x, int32_t y)
    {
        if (op == Op::Move)
            moveTo(x, y);
        else if (op == Op::Press)
            press(x, y);
        else
            release(x, y);
    }
    // The frame a draw left at the draw position: -1 for none.
    int drawnFrame(uint32_t kind)
    {
        // Clears what an earlier draw left, otherwise an old frame could pass for the current
        // look.
        fillAll(background);
        buttonDraw(button);
        // A press-only button ignores its draw position and appears at the corner of its hit
        // rectangle. The mask strips flags such as auto-repeat before the comparison.
        int32_t x = (kind & ButtonKindMask) == ButtonKindPressOnly ? L : DX;
        int32_t y = (kind & ButtonKindMask) == ButtonKindPressOnly ? T : DY;
        for (int f = 0; f < 3; ++f)
            if (px(x, y) == frameColour(f))
                return f;
        // No frame matched, so the pixel has to be plain background; another colour would mean
        // something unexpected was drawn.
        EXPECT_EQ(px(x, y), background);
        return -1;
    }
};

// One row of a script: the input, then what one update returns and what one draw shows.
struct Step {
    Op op;
    int32_t x, y;
    int click;  // buttonUpdate's result
    int frame;  // frame on screen after the update, -1 none
};
// A named run of steps on a fresh button; later steps depend on the state left by the earlier
// ones.
struct Script {
    const char* name;
    uint32_t kind;
    std::vector<Step> steps;
};

TEST_F(SpriteButtonTest, StateMachineAndLooks)
{
    // With three frames, 0 is rest, 1 hover and 2 pressed. Two-frame buttons draw nothing at rest
    // and use 0 and 1 for the others. A button held but dragged off falls back to its hover look,
    // and returns to pressed when the pointer comes back. The corner (R, B) is still inside and R
    // + 1 is not.
    const std::vector<Script> scripts = {
        {"three-frame click inside",
         ButtonKindThreeFrame,
         {{Op::Move, outX, outY, 0, 0},
          {Op::Move, inX, inY, 0, 1},
          {Op::Press, inX, inY, 0, 2},
          {Op::Release, inX, inY, 1, 1}}},
        {"drag out and release outside: no click",
         ButtonKindThreeFrame,
         {{Op::Press, inX, inY, 0, 2},
          {Op::Move, outX, outY, 0, 1},
          {Op::Move, R, B, 0, 2},
          {Op::Move, R + 1, B, 0, 1},
          {Op::Release, outX, outY, 0, 0}}},
        {"press outside, release inside: no click",
         ButtonKindThreeFrame,
         {{Op::Press, outX, outY, 0, 0}, {Op::Move, inX, inY, 0, 1}, {Op::Release, inX, inY, 0, 1}}},
        {"two-frame: nothing at rest",
         ButtonKindTwoFrame,
         {{Op::Move, outX, outY, 0, -1},
          {Op::Move, L, T, 0, 0},
          {Op::Press, L, T, 0, 1},
          {Op::Move, outX, outY, 0, 0},
          {Op::Move, inX, inY, 0, 1},
          {Op::Release, inX, inY, 1, 0}}},
        {"press-only: drawn at the hit rectangle while pressed",
         ButtonKindPressOnly,
         {{Op::Move, inX, inY, 0, -1},
          {Op::Press, inX, inY, 0, 0},
          {Op::Move, outX, outY, 0, -1},
          {Op::Move, inX, inY, 0, 0},
          {Op::Release, inX, inY, 1, -1}}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        // Clears the input of the previous script, whose last action could otherwise reach the new
        // button.
        freshInput();
        init(s.kind);
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const Step& st = s.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            act(st.op, st.x, st.y);
            // Update before draw: the press has to be registered first, or the pressed look would
            // come one step late.
            EXPECT_EQ(buttonUpdate(button), st.click);
            EXPECT_EQ(drawnFrame(s.kind), st.frame);
        }
    }
}

// A screen that redraws a button only when it changed: after each step the
// change test answers once, and the drawing it then asks for is the look.
TEST_F(SpriteButtonTest, StateChangedAnswersOnceForEachNewLook)
{
    struct Change {
        Op op;
        int32_t x, y;
        int changed;  // first buttonStateChanged after the step
    };
    struct ChangeScript {
        const char* name;
        uint32_t kind;
        std::vector<Change> steps;
    };
    // A 1 stands where the look differs from the step before. Moving about within the same area,
    // from inX to inX + 1 for example, must not ask for a redraw.
    const std::vector<ChangeScript> scripts = {
        {"three-frame",
         ButtonKindThreeFrame,
         {{Op::Move, outX, outY, 0},  // drawn at rest below
          {Op::Move, outX + 5, outY, 0},
          {Op::Move, inX, inY, 1},
          {Op::Move, inX + 1, inY, 0},
          {Op::Press, inX, inY, 1},
          {Op::Release, inX, inY, 1},
          {Op::Move, outX, outY, 1}}},
        {"two-frame: rest draws nothing",
         ButtonKindTwoFrame,
         {{Op::Move, outX, outY, 0}, {Op::Move, L, T, 1}, {Op::Press, L, T, 1}, {Op::Move, outX, outY, 1}}},
        {"press-only", ButtonKindPressOnly, {{Op::Move, inX, inY, 0}, {Op::Press, inX, inY, 1}, {Op::Release, inX, inY, 1}}},
    };
    for (const ChangeScript& s : scripts) {
        SCOPED_TRACE(s.name);
        freshInput();
        init(s.kind);
        // Brings the button to rest and draws it, which gives the change test a known look to
        // compare the first step with.
        moveTo(outX, outY);
        buttonUpdate(button);
        drawnFrame(s.kind);  // the whole frame draws every button once
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            const Change& st = s.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            act(st.op, st.x, st.y);
            buttonUpdate(button);
            // Read before the question is asked, because buttonStateChanged itself stores the new
            // frame.
            const int32_t before = button.currentFrame;
            EXPECT_EQ(buttonStateChanged(button), st.changed);
            EXPECT_EQ(buttonStateChanged(button), 0);  // the new look is taken over
            if (st.changed) {
                EXPECT_NE(button.currentFrame, before);
            }
            // Drawing now shows the look the change test took over.
            const int32_t taken = button.currentFrame;
            const int shown = drawnFrame(s.kind);
            // The marker for nothing drawn is translated to the -1 that drawnFrame returns.
            EXPECT_EQ(shown, taken == buttonNoFrame ? -1 : taken);
        }
    }
    // A button that was never set up reports no change.
    SpriteButton blank;
    EXPECT_EQ(buttonStateChanged(blank), 0);
}

TEST_F(SpriteButtonTest, PressInsideIsTakenOutOfTheMouseAndMarksAPress)
{
    init(ButtonKindThreeFrame);
    press(inX, inY);
    buttonUpdate(button);
    // With the event gone, a widget updated later in the same frame does not react to the same
    // press.
    EXPECT_EQ(mouse.leftEvent, MouseNoEvent);
    EXPECT_EQ(widgetState().widgetPressed, 1);
    release(inX, inY);
    EXPECT_EQ(buttonUpdate(button), 1);
    EXPECT_EQ(mouse.leftEvent, MouseNoEvent);
    // The mark must go with the release, or the other buttons would stay without their hover look.
    EXPECT_EQ(widgetState().widgetPressed, 0);

    // A press elsewhere stays for whoever it belongs to.
    press(outX, outY);
    buttonUpdate(button);
    EXPECT_EQ(mouse.leftEvent, MouseDown);
}

TEST_F(SpriteButtonTest, PressOnAnotherWidgetSuppressesHoverLook)
{
    init(ButtonKindThreeFrame);
    // Sets up by hand what a press held by another widget looks like: the shared mark, the held
    // key and the mouse state together.
    widgetState().widgetPressed = 1;  // a thumb is being dragged across
    plat::inputState().held[plat::VK_LBUTTON] = true;
    mouse.leftDown = 1;
    moveTo(inX, inY);
    EXPECT_EQ(drawnFrame(ButtonKindThreeFrame), 0);
    SpriteButton two;
    // A two-frame button would draw its hover frame here. It sits 20 pixels to the right of the
    // 12-pixel-wide first one, so their pixels do not mix.
    ASSERT_EQ(buttonInit(two, ButtonKindTwoFrame, L, T, R, B, DX + 20, DY, &sprite, 0, nullptr, nullptr, &mouse), 1);
    fillAll(background);
    buttonDraw(two);
    EXPECT_EQ(px(DX + 20, DY), background);
}

TEST_F(SpriteButtonTest, MoveShiftsHitRectangleAndDrawPositionTogether)
{
    init(ButtonKindThreeFrame);
    // The new position is that of the hit rectangle, and the draw position keeps its distance of
    // 40 in both directions: it goes to (240, 340).
    buttonMove(button, 200, 300);
    EXPECT_EQ(button.left, 200);
    EXPECT_EQ(button.top, 300);
    EXPECT_EQ(button.right, 200 + R - L);
    EXPECT_EQ(button.bottom, 300 + B - T);
    EXPECT_EQ(button.drawX, 200 + DX - L);
    EXPECT_EQ(button.drawY, 300 + DY - T);
}

TEST_F(SpriteButtonTest, InitRefusesBadKindsAndMissingSprites)
{
    struct Case {
        uint32_t kind;
        const SpriteSet* sprite;
        int result;
    };
    // Kinds end at 2, and the auto-repeat flag may be added to a valid kind. The last case has a
    // valid kind and fails only for want of a sprite.
    const Case cases[] = {
        {0, &sprite, 1},
        {2 | ButtonAutoRepeat, &sprite, 1},
        {3, &sprite, 0},
        {0xFF, &sprite, 0},
        {2, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SpriteButton b;
        // Set beforehand so that the null check below proves that a refused init clears it.
        b.mouse = &mouse;
        EXPECT_EQ(buttonInit(b, c.kind, L, T, R, B, DX, DY, c.sprite, 0, nullptr, nullptr, &mouse), c.result);
        if (!c.result) {
            EXPECT_EQ(b.mouse, nullptr);  // inactive: never reacts
            press(inX, inY);
            EXPECT_EQ(buttonUpdate(b), 0);
            // The press remains for other widgets, as this button takes no part.
            EXPECT_EQ(mouse.leftEvent, MouseDown);
        }
    }
}

TEST_F(SpriteButtonTest, SetRepeatOnlyForAutoRepeatButtons)
{
    init(ButtonKindThreeFrame);
    // Without the flag the delays are refused rather than stored unused.
    EXPECT_EQ(buttonSetRepeat(button, 500, 70), 0);
    init(ButtonKindThreeFrame | ButtonAutoRepeat);
    EXPECT_EQ(buttonSetRepeat(button, 500, 70), 1);
}

TEST_F(SpriteButtonTest, AutoRepeatStepsAfterFirstDelayThenEveryInterval)
{
    init(ButtonKindThreeFrame | ButtonAutoRepeat);
    ASSERT_EQ(buttonSetRepeat(button, 500, 70), 1);
    press(inX, inY);
    EXPECT_EQ(buttonUpdate(button), 0);  // the press itself
    // Milliseconds since the press at each update, and whether it steps.
    struct Tick {
        uint32_t at;
        int step;
    };
    // At 71 ms the short interval has passed but the first delay has not. The step seen at 650
    // puts the next at 720 and not at 710, so the interval counts from the last step. The update
    // at 900 steps once although more than two intervals went by; missed steps are not made up.
    const Tick ticks[] = {{71, 0},  {499, 0}, {500, 1}, {540, 0}, {569, 0}, {570, 1},
                          {600, 0}, {650, 1}, {719, 0}, {720, 1}, {900, 1}, {969, 0}};
    const uint32_t pressedAt = clock.now();
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.at);
        clock.set(pressedAt + t.at);
        EXPECT_EQ(buttonUpdate(button), t.step);
    }
    // Held outside: no steps.
    moveTo(outX, outY);
    // More than enough time for several intervals, so only the pointer's place holds the steps
    // back.
    clock.advance(1000);
    EXPECT_EQ(buttonUpdate(button), 0);
    // The release inside gives one more.
    release(inX, inY);
    // Leaving the button paused the press but did not cancel it.
    EXPECT_EQ(buttonUpdate(button), 1);
    // A new press waits for the full first delay again.
    press(inX, inY);
    // Registers the press and restarts the delay, so 499 ms later there is still no step and one
    // more millisecond brings it.
    buttonUpdate(button);
    clock.advance(499);
    EXPECT_EQ(buttonUpdate(button), 0);
    clock.advance(1);
    EXPECT_EQ(buttonUpdate(button), 1);
}

// Sounds go through the sound device; a recording device tells which played.
class ButtonSoundTest : public SpriteButtonTest {
protected:
    // Declared before the opener, which is built from it; members are set up in this order.
    std::shared_ptr<plat::SoundRecording> recording = std::make_shared<plat::SoundRecording>();
    plat::ScopedSoundDeviceOpener opener{plat::recordingSoundDevice(recording)};
    SoundClip hover{};
    SoundClip click{};

    void SetUp() override
    {
        SpriteButtonTest::SetUp();
        // Closes any sound device already open, so that soundInit opens a new one through the
        // recording opener.
        soundShutdown();
        ASSERT_EQ(soundInit(0, SOUND_BUFFERS_ONLY), 1);
        // The loading order fixes the buffer numbers that plays is asked for, so it must not be
        // swapped.
        loadClip(hover, "hover.wav", 1000);
        loadClip(click, "click.wav", 2000);
        ASSERT_EQ(recording->bufferCount(), 2u);  // 0 hover, 1 click
    }
    void TearDown() override
    {
        // Runs while the clips, the opener and the recording still exist, and before the base
        // fixture is taken down.
        soundShutdown();
        SpriteButtonTest::TearDown();
    }
    void loadClip(SoundClip& clip, const std::string& name, int16_t sample)
    {
        std::string path = (dir / name).string();
        // Writes a real wave file of 64 equal samples into the test directory, so the clip goes
        // through the normal loading path.
        ASSERT_TRUE(assets::writeBytes(path, assets::encodeWave(std::vector<int16_t>(64, sample), 1, 22050)));
        ASSERT_EQ(soundLoad(clip, path.c_str(), pool, 1), 1);
    }
    int plays(std::size_t buffer) const { return recording->buffer(buffer).plays; }
    // Tells the recording that every buffer has finished, so the next play is not mixed up with
    // one still running.
    void settle()
    {
        for (std::size_t i = 0; i < recording->bufferCount(); ++i)
            recording->finish(i);
    }
};

TEST_F(ButtonSoundTest, HoverSoundOnArrivalClickSoundOnReleaseInside)
{
    init(ButtonKindThreeFrame, &hover, &click);
    // A first draw with the pointer outside gives the arrival something to differ from.
    moveTo(outX, outY);
    buttonDraw(button);
    EXPECT_EQ(plays(0), 0);
    moveTo(inX, inY);
    // The hover sound comes from drawing, not from buttonUpdate, which has not been called yet at
    // this point.
    buttonDraw(button);
    buttonDraw(button);  // staying over it is no new arrival
    EXPECT_EQ(plays(0), 1);
    settle();
    moveTo(outX, outY);
    buttonDraw(button);
    moveTo(inX, inY);
    buttonDraw(button);
    EXPECT_EQ(plays(0), 2);
    EXPECT_EQ(plays(1), 0);

    press(inX, inY);
    buttonUpdate(button);
    release(inX, inY);
    EXPECT_EQ(buttonUpdate(button), 1);
    EXPECT_EQ(plays(1), 1);
    // Press and release over the button are no new arrival, so the hover count stands still.
    EXPECT_EQ(plays(0), 2);
}

TEST_F(ButtonSoundTest, NoHoverSoundDuringAnotherPressAndNoClickSoundForPressOnly)
{
    init(ButtonKindThreeFrame, &hover, &click);
    // Stands for a press held by another widget; the same arrival would play the hover sound
    // without it.
    widgetState().widgetPressed = 1;
    moveTo(inX, inY);
    buttonDraw(button);
    EXPECT_EQ(plays(0), 0);

    // Drops that mark before the second half, which needs a press of its own.
    widgetStateReset();
    init(ButtonKindPressOnly, &hover, &click);
    press(inX, inY);
    buttonUpdate(button);
    release(inX, inY);
    EXPECT_EQ(buttonUpdate(button), 1);
    // The click is reported as usual and only its sound is left out, although a clip was given.
    EXPECT_EQ(plays(1), 0);
}

} // namespace
} // namespace fw2d::test
