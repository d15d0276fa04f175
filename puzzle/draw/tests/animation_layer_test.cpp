// The animation layer: the area each frame repaints (read from a recording
// drawer), the frame that wipes the last pictures, and on the real back
// buffer the fading flight and a panel that a flight crosses.
#include "draw_fixture.h"

#include "framework2d/shell/resources.h"
#include "puzzle/draw/animation_layer.h"
#include "puzzle/draw/board_draw.h"
#include "puzzle/draw/seat_panels.h"

#include <sstream>
#include <string>
#include <vector>

namespace puzzle::testing {
namespace {

// Writes a rectangle as left,top-right,bottom, the form used by the expected strings in the tests.
std::string text(const PuzzleRect& r)
{
    std::ostringstream out;
    out << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    return out.str();
}

// Each step as "restore 0,0-3,3".
class RecordingDrawer final : public LayerDrawer {
public:
    // Kept in call order, so comparing the whole list checks the sequence as well as the areas.
    std::vector<std::string> steps;
    void restore(const PuzzleRect& a) override { steps.push_back("restore " + text(a)); }
    void redrawScene(const PuzzleRect& a) override { steps.push_back("scene " + text(a)); }
    void drawPictures(const PuzzleRect& a) override { steps.push_back("pictures " + text(a)); }
    void present(const PuzzleRect& a) override { steps.push_back("present " + text(a)); }
};

std::vector<std::string> fullFrame(const std::string& area)
{
    // A frame with pictures takes these four steps in this order, all on the same rectangle:
    // background, scene, moving pictures, present.
    return {"restore " + area, "scene " + area, "pictures " + area, "present " + area};
}

// Seats every seat and starts a game, so that the play is on screen and a test only has to add its
// pictures.
struct PuzzleAnimationLayer : DrawTest {
    RecordingDrawer drawer;
    void SetUp() override
    {
        DrawTest::SetUp();
        seatOwn(0);
        for (uint16_t seat = 1; seat < seatCount; ++seat)
            seatOther(seat);
        startGame();
    }
    // Sets every path point to the same spot, so the position does not depend on the flight's
    // frame number. The default frame 4 lies before the fading starts.
    void flight(int32_t i, int32_t x, int32_t y, uint16_t frame = 4, uint16_t kind = ItemLineAdd)
    {
        effects->flightActive[i] = 1;
        effects->flightKind[i] = kind;
        effects->flightFrame[i] = frame;
        effects->flightPath[i].start = {x, y};
        for (PuzzlePoint& p : effects->flightPath[i].points)
            p = {x, y};
    }
    void setLast(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        // The record stores unsigned values. A negative edge such as -12 survives the cast here
        // and the cast back in last().
        effects->lastDirtyRect[0] = uint32_t(l);
        effects->lastDirtyRect[1] = uint32_t(t);
        effects->lastDirtyRect[2] = uint32_t(r);
        effects->lastDirtyRect[3] = uint32_t(b);
    }
    std::string last() const
    {
        if (dirtyRectEmpty(*effects))
            return "none";
        return text({int32_t(effects->lastDirtyRect[0]), int32_t(effects->lastDirtyRect[1]),
                     int32_t(effects->lastDirtyRect[2]), int32_t(effects->lastDirtyRect[3])});
    }
    void frame()
    {
        // Cleared first, so that steps holds the calls of this one frame only.
        drawer.steps.clear();
        animationLayerFrame(*room, *effects, popupPageShown(), drawer);
    }
};

TEST_F(PuzzleAnimationLayer, DirtyAreaIsThePicturesWidenedToFoursJoinedWithTheLastArea)
{
    struct Case {
        const char* what;
        std::function<void(PuzzleAnimationLayer&)> pictures;
        bool hadLast;
        PuzzleRect lastBefore;
        const char* area;
        const char* lastAfter;
    };
    // The flight areas fit a reach of 20 pixels to each side, with only the x edges widened to
    // fours. At x 101 this gives 81 to 121: the left edge goes down to 80 and the right edge up to
    // 123, the last pixel of its group of four. At y 200 it gives 180 to 220, left as it is.
    const Case cases[] = {
        {"a flight, edges already on fours", [](PuzzleAnimationLayer& t) { t.flight(0, 100, 200); }, false, {},
         "80,180-123,220", "80,180-123,220"},
        {"a flight at odd x", [](PuzzleAnimationLayer& t) { t.flight(0, 101, 200); }, false, {}, "80,180-123,220",
         "80,180-123,220"},
        {"a flight at x 23: left 3 goes to 0", [](PuzzleAnimationLayer& t) { t.flight(0, 23, 50); }, false, {},
         "0,30-43,70", "0,30-43,70"},
        {"a flight at x 7: left -13 goes towards zero", [](PuzzleAnimationLayer& t) { t.flight(0, 7, 50); }, false, {},
         "-12,30-27,70", "-12,30-27,70"},
        {"the last area is joined, the new one kept", [](PuzzleAnimationLayer& t) { t.flight(0, 100, 200); }, true,
         {60, 190, 99, 230}, "60,180-123,230", "80,180-123,220"},
        {"a shield mark on slot 1", [](PuzzleAnimationLayer& t) {
             t.effects->shieldFrame[0] = 2;
             t.effects->shieldSlot[0] = 1;
         }, false, {}, "572,112-647,184", "572,112-647,184"},
        {"a small chain number", [](PuzzleAnimationLayer& t) { effectAdd(*t.effects, EffectSeatChain, 600, 300, 1); },
         false, {}, "580,282-619,318", "580,282-619,318"},
        {"an attack number", [](PuzzleAnimationLayer& t) { effectAdd(*t.effects, EffectAttack, 313, 266, 4); }, false,
         {}, "276,231-351,301", "276,231-351,301"},
    };
    for (const Case& c : cases) {
        // Each case must start without pictures and without a last area; otherwise the area of the
        // case before would be joined to this one.
        effectTablesClear(*effects);
        effectTablesReset(*effects);
        c.pictures(*this);
        // The last area is set after the tables are cleared, since clearing them would remove it
        // again.
        if (c.hadLast)
            setLast(c.lastBefore.left, c.lastBefore.top, c.lastBefore.right, c.lastBefore.bottom);
        frame();
        EXPECT_EQ(drawer.steps, fullFrame(c.area)) << c.what;
        // Only the new pictures' own area is kept for the next frame, not the joined one.
        // Otherwise the area would grow with every frame of a moving picture.
        EXPECT_EQ(last(), c.lastAfter) << c.what;
    }
}

TEST_F(PuzzleAnimationLayer, TheFrameAfterTheLastPictureWipesItsAreaOnceThenStaysIdle)
{
    flight(0, 100, 200);
    frame();
    // No picture is left, but the last area is still recorded. The next frame must therefore
    // restore it and present it, without a pictures step.
    effects->flightActive[0] = 0;
    frame();
    EXPECT_EQ(drawer.steps, (std::vector<std::string>{"restore 80,180-123,220", "scene 80,180-123,220",
                                                      "present 80,180-123,220"}));
    EXPECT_EQ(last(), "none");
    // The wiping frame has emptied the last area, so this one has nothing to do and makes no calls
    // at all.
    frame();
    EXPECT_TRUE(drawer.steps.empty());
}

TEST_F(PuzzleAnimationLayer, TwoFarPicturesAreRepaintedAsOneRectangle)
{
    // A flight from the own board down to a lower small board, and a shield
    // mark on an upper one.
    flight(0, 494, 411);
    effects->shieldFrame[3] = 0;
    effects->shieldSlot[3] = 2;  // anchor (726,147)
    frame();
    // The flight gives the left edge (494 - 20 = 474, down to 472) and the bottom (411 + 20 =
    // 431). The mark gives the top (147 - 36 = 111) and the right edge (726 + 36 = 762, up to
    // 763).
    EXPECT_EQ(drawer.steps, fullFrame("472,111-763,431"));
}

TEST_F(PuzzleAnimationLayer, NothingHappensWhileThePlayIsNotOnScreen)
{
    flight(0, 100, 200);
    // Set by hand, so that the end of the test can tell whether a blocked frame touched it.
    setLast(0, 0, 3, 3);
    // First an open page blocks the layer; then, with the page closed, an own seat that only
    // watches does the same.
    fw2d::mainPopup().currentKey = 4;
    frame();
    own().state = SeatWatching;
    fw2d::mainPopup().currentKey = fw2d::popupNoPage;
    frame();
    EXPECT_TRUE(drawer.steps.empty());
    EXPECT_EQ(last(), "0,0-3,3");  // kept for later
}

TEST_F(PuzzleAnimationLayer, AFlightFadesOverItsLastThreeFrames)
{
    // Over the board image; the sprite clip comes from the layer's area.
    const int32_t x = 300, y = 300;
    // The flight's picture starts 16 pixels left of and above its path point, so (x - 16, y - 16)
    // is its first pixel and x - 17 lies just outside it.
    const uint16_t picture = frameColour(marbleLook().flightBase + ItemLineAdd);
    const uint16_t ground = boardPixel(x - 16, y - 16);
    struct Case { uint16_t age; uint16_t shown; };
    // The expected mix of two 15-bit colours, five bits per channel. Ground and picture parts are
    // divided by 32 separately, and each is cut: two channels of 31 at weight 8 give 7 + 23 = 30,
    // not 31.
    auto level = [&](uint32_t weightOfGround) {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const uint32_t s = (picture >> (5 * c)) & 31, d = (ground >> (5 * c)) & 31;
            out |= (d * weightOfGround / 32 + s * (32 - weightOfGround) / 32) << (5 * c);
        }
        return uint16_t(out);
    };
    // Up to frame 9 the picture is solid; then the ground's share rises to 8, 16 and 24 of 32.
    const Case cases[] = {{0, picture}, {9, picture}, {10, level(8)}, {11, level(16)}, {12, level(24)}};
    for (const Case& c : cases) {
        effectTablesReset(*effects);
        flight(0, x, y, c.age);
        drawAnimationLayer(scene);
        EXPECT_EQ(px(x - 16, y - 16), c.shown) << "frame " << c.age;
        // The pixel beside the picture must keep the board image at every age.
        EXPECT_EQ(px(x - 17, y - 16), boardPixel(x - 17, y - 16)) << "frame " << c.age;
    }
}

TEST_F(PuzzleAnimationLayer, AFlightOverALowerPanelLeavesThePanelWhole)
{
    // Gives drawPanelOfSlot a master's mark to draw along with the panels.
    room->masterSeat = 3;
    paintBoardImage();
    {
        DrawPass pass;
        // Draws the lower slots' panels with the function that the scene repaint uses for them, so
        // that the reference picture and the repaint can match.
        for (int32_t slot = 3; slot < seatCount; ++slot)
            drawPanelOfSlot(scene, slot, Blit::Whole);
    }
    const PuzzleRect panel = layout->seatPanel[3];
    const auto before = area(panel);
    // The flight crosses the panel's right half, then ends.
    flight(0, 520, 290, 5);
    drawAnimationLayer(scene);
    EXPECT_EQ(frameAt(520 - 16, 290 - 16), marbleLook().flightBase + ItemLineAdd);
    // The copy is stored row by row, so pixel (2, 2) is two panel widths plus 2 from its start.
    // This corner lies away from the flight and must be unchanged while the flight is shown.
    EXPECT_EQ(px(panel.left + 2, panel.top + 2), before[2 * (panel.right - panel.left + 1) + 2]);
    // With the flight ended, the next frame wipes its area, and every pixel of the panel must be
    // back as it was.
    effects->flightActive[0] = 0;
    drawAnimationLayer(scene);
    EXPECT_EQ(area(panel), before);
    EXPECT_FALSE(debugFileWritten());
}

} // namespace
} // namespace puzzle::testing
