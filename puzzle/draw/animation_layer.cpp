/*
 * Splits a layer frame into arithmetic and painting. animationLayerFrame works out one rectangle
 * and hands it to a LayerDrawer, and ScreenLayerDrawer turns the calls into image copies and
 * sprite draws. The box and the drawing read the same PuzzleEffects tables, and both place flights
 * with flightPoint, so a picture appears where its box was measured. `lastDirtyRect` in those
 * effects is the one value written here and carried to the next frame; the animation counters are
 * only read.
 */
#include "puzzle/draw/animation_layer.h"

#include "framework2d/gfx/display.h"
#include "framework2d/gfx/image.h"
#include "framework2d/gfx/sprite.h"
#include "framework2d/shell/present_frame.h"
#include "puzzle/draw/board_draw.h"
#include "puzzle/draw/seat_panels.h"

#include <algorithm>

namespace puzzle {
namespace {

// A flight is opaque along its path and fades over its last three frames.
constexpr uint16_t lastOpaqueFlightFrame = 9;
// A level is the background's share in 32nds, so it rises as the picture fades. With the half
// blend between these two levels the picture's weight runs 32, 24, 16, 8.
constexpr int32_t fadeLevelFirst = 8;   // the picture weighs 24/32
constexpr int32_t fadeLevelLast = 24;   // the picture weighs 8/32
constexpr int32_t flightPictureDx = 16, flightPictureDy = 16;
constexpr int32_t additiveMode = 6;
constexpr uint16_t maxChainValue = 7;
constexpr uint16_t maxAttackValue = 23;

// The edges are included, so a half width of 20 around x = 100 gives 80 to 120, which is 41
// pixels.
PuzzleRect around(const PuzzlePoint& p, int32_t halfWidth, int32_t halfHeight)
{
    return {p.x - halfWidth, p.y - halfHeight, p.x + halfWidth, p.y + halfHeight};
}

void unite(PuzzleRect& box, const PuzzleRect& more)
{
    box.left = std::min(box.left, more.left);
    box.top = std::min(box.top, more.top);
    box.right = std::max(box.right, more.right);
    box.bottom = std::max(box.bottom, more.bottom);
}

// The drawing adds the value to a base frame, so the limit keeps a chain value of 8 from selecting
// FrameOwnChain + 8. Value 0 passes. The chain test relies on the chain kinds being numbered up to
// EffectSeatChain.
bool numberShown(uint16_t kind, uint16_t value)
{
    return kind == EffectAttack ? value <= maxAttackValue : kind <= EffectSeatChain && value <= maxChainValue;
}

// Whole groups of four pixels across; a truncating remainder, so a negative
// edge moves towards zero.
PuzzleRect widenedToFours(const PuzzleRect& box)
{
    // Left 525 becomes 524 and right 530 becomes 531, eight pixels in all. A left edge of -3
    // becomes 0, as -3 % 4 is -3.
    return {box.left - box.left % 4, box.top, box.right + 3 - box.right % 4, box.bottom};
}

// The edges are kept unsigned, and the cast brings the sign back: -4 is stored as 0xFFFFFFFC and
// read as -4. Ask dirtyRectEmpty first, since the empty mark is not a position.
PuzzleRect storedRect(const PuzzleEffects& e)
{
    return {int32_t(e.lastDirtyRect[0]), int32_t(e.lastDirtyRect[1]), int32_t(e.lastDirtyRect[2]),
            int32_t(e.lastDirtyRect[3])};
}

void store(PuzzleEffects& e, const PuzzleRect& r)
{
    e.lastDirtyRect[0] = uint32_t(r.left);
    e.lastDirtyRect[1] = uint32_t(r.top);
    e.lastDirtyRect[2] = uint32_t(r.right);
    e.lastDirtyRect[3] = uint32_t(r.bottom);
}

void clearStored(PuzzleEffects& e) { std::fill(std::begin(e.lastDirtyRect), std::end(e.lastDirtyRect), noDirtyRect); }

void clipTo(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Areas include their right and bottom edges but the clip rectangle does not, so without the +
    // 1 the last column and row would stay unpainted. The rectangle is shared and stays set
    // afterwards, which is why each drawing routine here sets its own.
    fw2d::spriteClipRect() = {left, top, right + 1, bottom + 1};
}

// The room's layer: board image, scene and pictures on the back buffer.
class ScreenLayerDrawer final : public LayerDrawer {
public:
    explicit ScreenLayerDrawer(const PuzzleScene& scene) : scene_(scene) {}
    void restore(const PuzzleRect& a) override
    {
        // The board image is laid out like the screen, so source and target corners are the same.
        fw2d::imageBlitRect(scene_.screen->boardImage, a.left, a.top, a.left, a.top, a.right, a.bottom);
    }
    void redrawScene(const PuzzleRect& a) override { redrawSceneRect(scene_, a.left, a.top, a.right, a.bottom); }
    void drawPictures(const PuzzleRect& a) override { drawAnimationsInRect(scene_, a.left, a.top, a.right, a.bottom); }
    void present(const PuzzleRect& a) override { fw2d::presentRect(a.left, a.top, a.right, a.bottom); }

private:
    // Held by reference: the drawer must not outlive the scene. drawAnimationLayer builds one for
    // a single frame.
    const PuzzleScene& scene_;
};

} // namespace

PuzzlePoint flightPoint(const PuzzleEffects& e, int32_t flight)
{
    const uint16_t frame = std::min(e.flightFrame[flight], lastOpaqueFlightFrame);
    const FlightPath& path = e.flightPath[flight];
    // Frame 1 gives points[0] and frame 9 gives points[8]. Later frames stay at points[8], so the
    // picture fades in place.
    return frame == 0 ? path.start : path.points[frame - 1];
}

bool picturesBox(const PuzzleEffects& e, PuzzleRect& box)
{
    // The first rectangle replaces whatever the caller's box held, and only later ones are united
    // with it. With no picture the box is left untouched.
    bool any = false;
    auto add = [&](const PuzzleRect& r) {
        if (any)
            unite(box, r);
        else
            box = r;
        any = true;
    };
    for (int32_t i = 0; i < flightCount; ++i)
        if (e.flightActive[i])
            add(around(flightPoint(e, i), flightHalfWidth, flightHalfHeight));
    // The slot is checked before it indexes `anchors`; the drawing makes the same test, so a mark
    // left out here is not drawn either.
    for (int32_t i = 0; i < shieldMarkCount; ++i)
        if (e.shieldFrame[i] != freeShieldMark && e.shieldSlot[i] < uint32_t(seatCount))
            add(around(e.anchors[e.shieldSlot[i]], shieldHalfWidth, shieldHalfHeight));
    for (int32_t i = 0; i < effectCount; ++i) {
        const uint16_t kind = e.effectKind[i];
        if (kind > EffectAttack)  // free
            continue;
        if (kind == EffectSeatChain)
            add(around(e.effectPoint[i], smallNumberHalfWidth, smallNumberHalfHeight));
        else
            add(around(e.effectPoint[i], numberHalfWidth, numberHalfHeight));
    }
    return any;
}

void animationLayerFrame(const PuzzleRoom& room, PuzzleEffects& e, bool pageShown, LayerDrawer& drawer)
{
    // Leaving here keeps `lastDirtyRect`, so the old area is still known to the next frame that
    // gets past this test.
    if (!room.gameRunning || room.endCountdown || !ownBoardInPlay(room) || pageShown)
        return;
    PuzzleRect box{};
    if (!picturesBox(e, box)) {
        // The pictures ended: wipe their last place once.
        if (dirtyRectEmpty(e))
            return;
        // Copied out before the clearing, because the three steps below still need the place.
        const PuzzleRect last = storedRect(e);
        clearStored(e);
        drawer.restore(last);
        drawer.redrawScene(last);
        drawer.present(last);
        return;
    }
    const PuzzleRect widened = widenedToFours(box);
    PuzzleRect area = widened;
    if (!dirtyRectEmpty(e))
        unite(area, storedRect(e));
    // Only the new box is stored, not the united area, or the repainted area could never shrink.
    // If the old box spans 100 to 139 and the new one 120 to 159, then 100 to 159 is repainted and
    // 120 to 159 is kept.
    store(e, widened);
    // The order matters: restoring overwrites the area, so the scene has to follow it, the
    // pictures come on top, and presenting last keeps half-drawn steps off the screen.
    drawer.restore(area);
    drawer.redrawScene(area);
    drawer.drawPictures(area);
    drawer.present(area);
}

void drawAnimationLayer(const PuzzleScene& scene)
{
    ScreenLayerDrawer drawer(scene);
    animationLayerFrame(*scene.room, *scene.effects, popupPageShown(), drawer);
}

void redrawSceneRect(const PuzzleScene& s, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // drawOwnCells indexes the seats with `ownSeat`, so a room without an own seat must stop here.
    if (!hasOwnSeat(*s.room))
        return;
    DrawPass pass;
    clipTo(left, top, right, bottom);
    drawOwnCells(s, Blit::Clipped);
    drawNextPieceCells(s, Blit::Clipped);
    drawFallingPiece(s, Blit::Clipped);
    for (int32_t slot = 1; slot < seatCount; ++slot) {
        drawSmallCells(s, slot, Blit::Clipped);
        drawPlacePicture(s, slot, Blit::Clipped);
    }
    // The lower small boards' icons and panels lie where flights pass.
    for (int32_t slot = 3; slot < seatCount; ++slot) {
        drawSeatIcons(s, slot, Blit::Clipped);
        drawPanelOfSlot(s, slot, Blit::Clipped);
    }
}

void drawAnimationsInRect(const PuzzleScene& s, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const PuzzleEffects& e = *s.effects;
    const fw2d::SpriteSet& sprites = s.screen->gameSprites;
    clipTo(left, top, right, bottom);
    for (int32_t i = 0; i < flightCount; ++i) {
        // The kind is added to `flightBase` below, so a kind that is no item must not get that
        // far.
        if (!e.flightActive[i] || !isItemKind(e.flightKind[i]))
            continue;
        const PuzzlePoint p = flightPoint(e, i);
        // The picture starts 16 pixels from its point while the box reaches 20, which leaves a
        // margin of 4 on the left and top.
        const int32_t x = p.x - flightPictureDx, y = p.y - flightPictureDy;
        const int32_t frame = s.look->flightBase + e.flightKind[i];
        const uint16_t age = e.flightFrame[i];
        if (age <= lastOpaqueFlightFrame)
            fw2d::spriteDrawClipped(sprites, x, y, frame);
        else if (age == lastOpaqueFlightFrame + 1)
            fw2d::spriteDrawLevelClipped(sprites, x, y, frame, fadeLevelFirst);
        else if (age == lastOpaqueFlightFrame + 2)
            fw2d::spriteDrawHalfClipped(sprites, x, y, frame);
        else
            fw2d::spriteDrawLevelClipped(sprites, x, y, frame, fadeLevelLast);
    }
    for (int32_t i = 0; i < shieldMarkCount; ++i) {
        const uint32_t age = e.shieldFrame[i];
        if (age == freeShieldMark || e.shieldSlot[i] >= uint32_t(seatCount))
            continue;
        const PuzzlePoint& p = e.anchors[e.shieldSlot[i]];
        // After the start each picture lasts two frames: ages 0 to 2 show the first, 3 and 4 the
        // second, 5 and 6 the third.
        const int32_t frame = FrameShieldMark + (age == 0 ? 0 : int32_t(age - 1) / 2);
        fw2d::spriteDrawBlendClipped(sprites, p.x - shieldHalfWidth, p.y - shieldHalfHeight, frame, additiveMode);
    }
    for (int32_t i = 0; i < effectCount; ++i) {
        const uint16_t kind = e.effectKind[i];
        const uint16_t value = e.effectValue[i];
        if (kind == freeEffect || !numberShown(kind, value))
            continue;
        const PuzzlePoint& p = e.effectPoint[i];
        if (kind == EffectOwnChain)
            fw2d::spriteDrawBlendClipped(sprites, p.x - numberHalfWidth, p.y - numberHalfHeight, FrameOwnChain + value,
                                         additiveMode);
        else if (kind == EffectSeatChain)
            fw2d::spriteDrawBlendClipped(sprites, p.x - smallNumberHalfWidth, p.y - smallNumberHalfHeight,
                                         FrameSmallChain + value, additiveMode);
        else
            fw2d::spriteDrawBlendClipped(sprites, p.x - numberHalfWidth, p.y - numberHalfHeight, FrameAttack + value,
                                         additiveMode);
    }
}

} // namespace puzzle
