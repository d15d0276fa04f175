/*
 * Checks a scroll bar's geometry, drawing and reaction to the mouse: arrow clicks, held arrows,
 * dragging the thumb and paging on the track. The bar works on three counters owned by the fixture
 * (total, first and visible), which it is given by address, so tests set them directly and read
 * the scrolled position back from first. A step of input is always set in the mouse state and
 * followed by scrollBarUpdate, and time moves only through the test clock. The expected numbers
 * rest on one bar of fixed size with 100 rows in total and 10 visible, so first runs from 0 to 90.
 */
#include "framework2d/widgets/scroll_bar.h"

#include "framework2d/widgets/tests/widgets_fixture.h"

#include <vector>

namespace fw2d::test {
namespace {

// A vertical bar at (100, 50)-(109, 168) with 10-pixel arrows and thumb:
// track from y 60, forward arrow from y 159, travel 90, last thumb place 149.
constexpr int32_t BL = 100, BT = 50, BR = 109, BB = 168;
// The track covers y 60-158, 99 pixels. A 10-pixel thumb can stand at 99 - 10 + 1 = 90 places, the
// last one at 60 + 89 = 149.
constexpr int32_t trackTop = 60, thumbLastTop = 149, forwardTop = 159;
constexpr int32_t midX = 105;
constexpr uint16_t trackColour = 0x5294;

// Owns the bar together with the sprite and counters it points at, so they exist for as long as a
// test uses the bar.
class ScrollBarTest : public WidgetTest {
protected:
    SpriteSet sprite;
    ScrollBar bar;
    int32_t total = 100, first = 0, visible = 10;

    void SetUp() override
    {
        WidgetTest::SetUp();
        // Nine frames are the least a bar accepts. The back arrow starts at frame 0, the forward
        // arrow at 3 and the thumb at 6.
        loadSprite(sprite, std::vector<FrameSize>(9, FrameSize{10, 10}));
        ASSERT_EQ(scrollBarInit(bar, ScrollVertical, BL, BT, BR, BB, &sprite, 0, &total, &first, &visible,
                                trackColour, &mouse),
                  1);
    }
    // Moves the thumb along with the counter, so that the next press is tested against the thumb's
    // new rectangle and not the old one.
    void setFirst(int32_t value)
    {
        first = value;
        scrollBarPlaceThumb(bar);
    }
};

TEST_F(ScrollBarTest, GeometryOfTheBar)
{
    EXPECT_EQ(bar.travel, 90);
    EXPECT_EQ(bar.trackStartY, trackTop);
    EXPECT_EQ(bar.thumbLastY, thumbLastTop);
    EXPECT_EQ(bar.thumbLength, 10);
    EXPECT_EQ(bar.arrowBack.top, BT);
    EXPECT_EQ(bar.arrowBack.bottom, trackTop - 1);
    EXPECT_EQ(bar.arrowForward.top, forwardTop);
    EXPECT_EQ(bar.arrowForward.bottom, BB);
}

TEST_F(ScrollBarTest, ThumbPlaceFollowsTheCounterOnBothOrientations)
{
    struct Case {
        int32_t first;
        int32_t offset;  // from the track start
    };
    // There are 91 values of first but only 90 thumb places, so 89 and 90 share the last place.
    const Case cases[] = {{0, 0}, {1, 1}, {45, 45}, {89, 89}, {90, 89}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        setFirst(c.first);
        EXPECT_EQ(bar.thumb.top, trackTop + c.offset);
        EXPECT_EQ(bar.thumb.left, BL);
    }
    ScrollBar across;
    // The same length of 119 pixels laid along x, so travel and offsets must equal those of the
    // vertical bar, counted from x 110.
    ASSERT_EQ(scrollBarInit(across, ScrollHorizontal, 100, 50, 218, 59, &sprite, 0, &total, &first, &visible,
                            trackColour, &mouse),
              1);
    EXPECT_EQ(across.travel, 90);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        first = c.first;
        scrollBarPlaceThumb(across);
        EXPECT_EQ(across.thumb.left, 110 + c.offset);
        EXPECT_EQ(across.thumb.top, 50);
    }
}

TEST_F(ScrollBarTest, InitRefusesWhatCannotMakeABar)
{
    SpriteSet eight;
    loadSprite(eight, std::vector<FrameSize>(8, FrameSize{10, 10}));
    struct Case {
        const char* what;
        int32_t orientation;
        const SpriteSet* sprite;
        int32_t firstFrame;
        int32_t bottom;
    };
    // Starting at frame 1 would need frames 1-9 of a set that ends at 8. With the bottom at y 78
    // the bar is 29 pixels long, and the two arrows leave 9 for a thumb of 10.
    const Case cases[] = {
        {"orientation 2", 2, &sprite, 0, BB},
        {"negative orientation", -1, &sprite, 0, BB},
        {"no sprite", ScrollVertical, nullptr, 0, BB},
        {"eight frames", ScrollVertical, &eight, 0, BB},
        {"frames past the set", ScrollVertical, &sprite, 1, BB},
        {"no room for the thumb", ScrollVertical, &sprite, 0, BT + 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollBar b;
        EXPECT_EQ(scrollBarInit(b, c.orientation, BL, BT, BR, c.bottom, c.sprite, c.firstFrame, &total, &first,
                                &visible, trackColour, &mouse),
                  0);
        // The null mouse marks a bar that was never set up, and an update on it does nothing.
        EXPECT_EQ(b.mouse, nullptr);
        EXPECT_EQ(scrollBarUpdate(b), 0);
    }
}

TEST_F(ScrollBarTest, DrawsTrackArrowsAndThumb)
{
    // With first at 45 the thumb covers y 105-114. Both of its ends are read, and y 116 must
    // already be track again.
    setFirst(45);
    scrollBarDraw(bar);
    EXPECT_EQ(px(midX, BT + 5), frameColour(0));
    EXPECT_EQ(px(midX, trackTop + 20), trackColour);
    EXPECT_EQ(px(midX, trackTop + 45), frameColour(6));
    EXPECT_EQ(px(midX, trackTop + 54), frameColour(6));
    EXPECT_EQ(px(midX, trackTop + 56), trackColour);
    EXPECT_EQ(px(midX, forwardTop - 1), trackColour);
    EXPECT_EQ(px(midX, forwardTop + 1), frameColour(3));
    // One pixel to the right of the bar must stay untouched.
    EXPECT_EQ(px(BR + 1, trackTop + 20), background);
}

TEST_F(ScrollBarTest, NothingToScrollIsNotDrawnAndKeepsTheCounter)
{
    // As many rows visible as there are in total leaves no range to scroll, so the arrow clicked
    // below must not move first to 1.
    total = 10;
    visible = 10;
    scrollBarDraw(bar);
    // Reads the whole middle column, since arrows, track or thumb alone would also be wrong here.
    for (int32_t y = BT; y <= BB; ++y)
        ASSERT_EQ(px(midX, y), background) << y;
    press(midX, forwardTop + 2);
    EXPECT_EQ(scrollBarUpdate(bar), 0);
    release(midX, forwardTop + 2);
    EXPECT_EQ(scrollBarUpdate(bar), 0);
    EXPECT_EQ(first, 0);
}

TEST_F(ScrollBarTest, ArrowClicksStepAndStopAtTheEnds)
{
    struct Case {
        int32_t from;
        int32_t y;  // which arrow
        int32_t to;
    };
    // The second click at 90 and the one at 0 stay put: first never leaves 0 to total - visible.
    const Case cases[] = {
        {0, forwardTop + 2, 1}, {89, forwardTop + 2, 90}, {90, forwardTop + 2, 90},
        {5, BT + 2, 4},         {0, BT + 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " at " << c.y);
        freshInput();
        setFirst(c.from);
        press(midX, c.y);
        scrollBarUpdate(bar);
        // The press alone does not step; the step comes with the release over the same arrow.
        EXPECT_EQ(first, c.from);
        release(midX, c.y);
        scrollBarUpdate(bar);
        EXPECT_EQ(first, c.to);
        // At 90 the plain sum would give 150, one pixel past the last place, so the end is
        // expected separately.
        EXPECT_EQ(bar.thumb.top, c.to == 90 ? thumbLastTop : trackTop + c.to);
    }
}

TEST_F(ScrollBarTest, HeldArrowRepeats)
{
    press(midX, forwardTop + 2);
    scrollBarUpdate(bar);
    // The delays run from the update that saw the press, so its time is kept as the zero point.
    const uint32_t at = clock.now();
    const struct {
        uint32_t ms;
        // The first step comes after 500 ms and the next ones 70 ms apart: 500, 570, 640.
        int32_t first;
    } ticks[] = {{499, 0}, {500, 1}, {569, 1}, {570, 2}, {640, 3}};
    for (const auto& t : ticks) {
        clock.set(at + t.ms);
        scrollBarUpdate(bar);
        EXPECT_EQ(first, t.first) << t.ms;
    }
    release(midX, forwardTop + 2);
    scrollBarUpdate(bar);
    // Releasing over the arrow still counts as a click, which adds a step to the three repeats.
    EXPECT_EQ(first, 4);
}

TEST_F(ScrollBarTest, DraggingTheThumb)
{
    struct Case {
        int32_t pointerY;
        int32_t first;
        int32_t thumbTop;
    };
    // Half the thumb is 5: the thumb's top goes to the pointer - 5 between the ends.
    const Case cases[] = {
        {trackTop + 5, 0, trackTop},
        {10, 0, trackTop},
        {100, 91 * (95 - trackTop - 1) / 90, 95},
        {thumbLastTop + 4, 91 * (thumbLastTop - 1 - trackTop - 1) / 90, thumbLastTop - 1},
        {thumbLastTop + 5, 90, thumbLastTop},
        {400, 90, thumbLastTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointerY);
        freshInput();
        setFirst(0);
        // Grabs the thumb at its fourth pixel and not at its middle, so the expected places show
        // that it centres on the pointer and keeps no grab offset.
        press(midX, trackTop + 3);
        scrollBarUpdate(bar);
        moveTo(midX, c.pointerY);
        scrollBarUpdate(bar);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(bar.thumb.top, c.thumbTop);
        release(midX, c.pointerY);
        scrollBarUpdate(bar);
        // The mark is shared by the widgets; left set, it would keep other buttons from showing
        // their hover look.
        EXPECT_EQ(widgetState().widgetPressed, 0);
    }
}

// Paging back takes the press out of the mouse state; paging forward
// leaves it there.
TEST_F(ScrollBarTest, PressOnTheTrackPagesAndOnlyPagingBackTakesThePress)
{
    struct Case {
        int32_t from;
        int32_t pointerY;
        int32_t to;
        int leftEventAfter;
    };
    // A page is visible - 1 = 9 rows, which keeps one old row in view. From 85 a full page would
    // reach 94 and from 5 it would reach -4, so both are held at the ends.
    const Case cases[] = {
        {45, 130, 54, MouseDown},              // after the thumb
        {85, forwardTop - 2, 90, MouseDown},   // stops at total - visible
        {45, trackTop + 2, 36, MouseNoEvent},  // before the thumb
        {5, trackTop + 2, 0, MouseNoEvent},    // stops at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        freshInput();
        setFirst(c.from);
        press(midX, c.pointerY);
        EXPECT_EQ(scrollBarUpdate(bar), 1);
        EXPECT_EQ(first, c.to);
        EXPECT_EQ(mouse.leftEvent, c.leftEventAfter);
        // The press counts as held by a widget in both directions, even where the event itself is
        // left in place.
        EXPECT_EQ(widgetState().widgetPressed, 1);
        release(midX, c.pointerY);
        scrollBarUpdate(bar);
        EXPECT_EQ(bar.pagingState, ScrollNotPaging);
    }
}

TEST_F(ScrollBarTest, HeldTrackBeforeTheThumbPagesUntilTheThumbReachesThePointer)
{
    // The thumb starts at y 149, far below the pointer, so there is room for several pages before
    // it arrives.
    setFirst(90);
    press(midX, 75);
    scrollBarUpdate(bar);
    // The first page turns on the press itself, without waiting for the delay.
    EXPECT_EQ(first, 81);
    const uint32_t at = clock.now();
    clock.set(at + 499);
    scrollBarUpdate(bar);
    EXPECT_EQ(first, 81);
    // Pages at 500, then every 70 ms, until the thumb (69-79 at first 9) covers y 75.
    const int32_t expected[] = {72, 63, 54, 45, 36, 27, 18, 9, 9, 9};
    for (int i = 0; i < 10; ++i) {
        clock.set(at + 500 + 70 * uint32_t(i));
        scrollBarUpdate(bar);
        EXPECT_EQ(first, expected[i]) << i;
    }
    release(midX, 75);
    scrollBarUpdate(bar);
    EXPECT_EQ(bar.pagingState, ScrollNotPaging);
    // Waiting well past the interval shows that nothing goes on paging after the release.
    clock.advance(1000);
    scrollBarUpdate(bar);
    EXPECT_EQ(first, 9);
}

// Paging forward leaves the press in the mouse state: once the thumb has
// come under the pointer it takes the press and follows the pointer.
TEST_F(ScrollBarTest, HeldTrackAfterTheThumbPagesThenTheThumbTakesThePress)
{
    press(midX, 150);
    scrollBarUpdate(bar);
    EXPECT_EQ(first, 9);
    const uint32_t at = clock.now();
    clock.set(at + 499);
    scrollBarUpdate(bar);
    EXPECT_EQ(first, 9);
    // Pages at 500, then every 70 ms, until the thumb (141-151 at first 81) covers y 150.
    const int32_t expected[] = {18, 27, 36, 45, 54, 63, 72, 81};
    for (int i = 0; i < 8; ++i) {
        clock.set(at + 500 + 70 * uint32_t(i));
        scrollBarUpdate(bar);
        EXPECT_EQ(first, expected[i]) << i;
    }
    // Time stands still for this update, so no page is due and the only change is the thumb taking
    // over the press.
    scrollBarUpdate(bar);
    EXPECT_EQ(bar.thumb.armed, 1);
    moveTo(midX, 120);
    scrollBarUpdate(bar);
    EXPECT_EQ(first, 54);  // (90 + 1) x (115 - 60 - 1) / 90: the thumb centred on the pointer
    release(midX, 120);
    scrollBarUpdate(bar);
    EXPECT_EQ(bar.pagingState, ScrollNotPaging);
    EXPECT_EQ(bar.thumb.armed, 0);
}

} // namespace
} // namespace fw2d::test
