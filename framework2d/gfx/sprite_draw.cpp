/*
 * Draws run-length frames into the draw target by combining three choices: a frame, a clip area
 * and a pixel operation. Set-based calls look the frame up by index and write a debug marker when
 * there is none; frames loaded alone go straight to the walker. frameBlit then does the placing
 * and cutting and calls the operation for each visible run, so the operations need no bounds
 * checks. They rely on the 5-5-5 layout that loading produces, with bit 15 clear.
 */
#include "framework2d/core/utilities.h"
#include "framework2d/gfx/frame_blit.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"

#include <algorithm>
#include <cstring>

namespace fw2d {

namespace {

void copyRun(uint16_t* dst, const uint16_t* src, int32_t n) { std::memcpy(dst, src, std::size_t(n) * 2); }

// 50% mix, two pixels per 32-bit word after an odd first pixel.
void halfRun(uint16_t* dst, const uint16_t* src, int32_t n)
{
    // The single pixel depends on the count, not on the address; memcpy moves the pairs at any
    // alignment. n = 5 goes as one pixel and two pairs.
    if (n & 1) {
        *dst = mixHalf(*src, *dst);
        ++dst;
        ++src;
        --n;
    }
    for (; n > 0; n -= 2, dst += 2, src += 2) {
        uint32_t s, d;
        std::memcpy(&s, src, 4);
        std::memcpy(&d, dst, 4);
        d = mixHalf2(s, d);
        std::memcpy(dst, &d, 4);
    }
}

// Weights the target by level / 32 and the frame by the rest, red and blue
// in one product, green in another: each channel's product stays below 1024,
// so the shifted fields never reach their neighbours.
uint16_t mixLevel(uint16_t s, uint16_t d, uint32_t level)
{
    // level must be 0 to 32, or this unsigned subtraction wraps; spriteDrawLevelClipped clamps it
    // first.
    const uint32_t rest = 32 - level;
    // The shift binds tighter than the mask, so the mask removes the fraction bits that red leaves
    // below its field. Target blue 20 and frame blue 10 at level 8 give 160 / 32 = 5 plus 240 / 32
    // = 7, so 12. Rounding both parts down can darken equal pixels by one: 31 with 31 at level 1
    // gives 0 + 30.
    const uint32_t redBlue = (((d & redBlueMask) * level) >> 5 & redBlueMask)
                           + (((s & redBlueMask) * rest) >> 5 & redBlueMask);
    const uint32_t green = (((d & greenMask) * level) >> 5 & greenMask) + (((s & greenMask) * rest) >> 5 & greenMask);
    return static_cast<uint16_t>(redBlue + green);
}

bool indexValid(const SpriteSet& set, int32_t index) { return index >= 0 && index < set.frameCount; }

// The frame to draw with a clipped mixing blitter, or null after the debug line.
const uint16_t* clippedMixFrame(const SpriteSet& set, int32_t index)
{
    const uint16_t* frame = spriteFrameWords(set, index);
    if (!frame)
        logCreate("sprite01.txt", "%d", spriteDebugMarker);
    return frame;
}

} // namespace

const uint16_t* spriteFrameWords(const SpriteSet& set, int32_t index)
{
    // A set emptied by a failed load has frameCount 0, so every index ends here and the offset
    // table is not touched.
    if (!indexValid(set, index) || !set.data)
        return nullptr;
    return set.data + set.offsets[index];
}

int32_t spriteFrameWidth(const SpriteSet& set, int32_t index)
{
    const uint16_t* frame = spriteFrameWords(set, index);
    // Header words are signed 16-bit values, read the same way as in frameBlit and the load check.
    return frame ? static_cast<int16_t>(frame[0]) : 0;
}

int32_t spriteFrameHeight(const SpriteSet& set, int32_t index)
{
    const uint16_t* frame = spriteFrameWords(set, index);
    return frame ? static_cast<int16_t>(frame[1]) : 0;
}

void spriteDraw(const SpriteSet& set, int32_t x, int32_t y, int32_t index)
{
    const uint16_t* frame = spriteFrameWords(set, index);
    if (!frame) {
        logAppendLine("sprite01.txt", "%d", spriteDebugMarker);
        return;
    }
    const DrawTarget& target = drawTarget();
    // The whole target is the clip area, so a frame hanging over an edge is still cut.
    frameBlit(frame, x, y, wholeTarget(target), target, copyRun);
}

void spriteDrawHalf(const SpriteSet& set, int32_t x, int32_t y, int32_t index)
{
    const uint16_t* frame = spriteFrameWords(set, index);
    if (!frame) {
        logCreate("sprite02.txt", "%d", spriteDebugMarker);
        return;
    }
    const DrawTarget& target = drawTarget();
    frameBlit(frame, x, y, wholeTarget(target), target, halfRun);
}

void spriteDrawBlend(const SpriteSet& set, int32_t x, int32_t y, int32_t index, int32_t mode)
{
    const uint16_t* frame = spriteFrameWords(set, index);
    if (!frame) {
        logCreate("sprite03.txt", "%d", spriteDebugMarker);
        return;
    }
    // An unknown mode returns without a debug line; the marker reports only a missing frame.
    if (!blendModeValid(mode))
        return;
    const DrawTarget& target = drawTarget();
    const BlendTables& tables = blendTables();
    // Capturing by reference works because frameBlit calls the operation only before it returns.
    // The argument order matters: frame pixel first, then target pixel.
    frameBlit(frame, x, y, wholeTarget(target), target, [&](uint16_t* dst, const uint16_t* src, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            dst[i] = blendPixel(tables, mode, src[i], dst[i]);
    });
}

void spriteDrawClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index)
{
    const uint16_t* frame = spriteFrameWords(set, index);
    if (!frame) {
        logCreate("sprite01.txt", "%d", spriteDebugMarker);
        return;
    }
    frameBlit(frame, x, y, spriteClipRect(), drawTarget(), copyRun);
}

void spriteDrawHalfClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index)
{
    if (const uint16_t* frame = clippedMixFrame(set, index))
        frameBlit(frame, x, y, spriteClipRect(), drawTarget(), halfRun);
}

void spriteDrawLevelClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index, int32_t level)
{
    const uint16_t* frame = clippedMixFrame(set, index);
    if (!frame)
        return;
    // A level of -5 becomes 0 and 40 becomes 32, which keeps mixLevel within its range.
    const uint32_t weight = static_cast<uint32_t>(std::clamp(level, 0, 32));
    frameBlit(frame, x, y, spriteClipRect(), drawTarget(), [weight](uint16_t* dst, const uint16_t* src, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            dst[i] = mixLevel(src[i], dst[i], weight);
    });
}

void spriteDrawBlendClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index, int32_t mode)
{
    const uint16_t* frame = clippedMixFrame(set, index);
    // The frame lookup comes first, so a bad index writes its marker even when the mode is bad
    // too.
    if (!frame || !blendModeValid(mode))
        return;
    const BlendTables& tables = blendTables();
    frameBlit(frame, x, y, spriteClipRect(), drawTarget(), [&](uint16_t* dst, const uint16_t* src, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            dst[i] = blendPixel(tables, mode, src[i], dst[i]);
    });
}

void loadedFrameDraw(const LoadedFrame& frame, int32_t x, int32_t y)
{
    const DrawTarget& target = drawTarget();
    // A frame that was not loaded has null words, which frameBlit ignores; no marker is written
    // here.
    frameBlit(frame.words, x, y, wholeTarget(target), target, copyRun);
}

void loadedFrameDrawClipped(const LoadedFrame& frame, int32_t x, int32_t y)
{
    // This clip area is separate from spriteClipRect, so changing the one used for sets does not
    // affect frames loaded alone.
    frameBlit(frame.words, x, y, frameClipRect(), drawTarget(), copyRun);
}

} // namespace fw2d
