#include "framework2d/core/utilities.h"
#include "framework2d/gfx/frame_blit.h"
#include "framework2d/gfx/pixels.h"
#include "framework2d/gfx/sprite.h"

#include <cstring>

namespace fw2d {

namespace {

void copyRun(uint16_t* dst, const uint16_t* src, int32_t n) { std::memcpy(dst, src, std::size_t(n) * 2); }

// 50% mix, two pixels per 32-bit word after an odd first pixel.
void halfRun(uint16_t* dst, const uint16_t* src, int32_t n)
{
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

bool indexValid(const SpriteSet& set, int32_t index) { return index >= 0 && index < set.frameCount; }

} // namespace

const uint16_t* spriteFrameWords(const SpriteSet& set, int32_t index)
{
    if (!indexValid(set, index) || !set.data)
        return nullptr;
    return set.data + set.offsets[index];
}

int32_t spriteFrameWidth(const SpriteSet& set, int32_t index)
{
    const uint16_t* frame = spriteFrameWords(set, index);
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
    if (!blendModeValid(mode))
        return;
    const DrawTarget& target = drawTarget();
    const BlendTables& tables = blendTables();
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

void loadedFrameDraw(const LoadedFrame& frame, int32_t x, int32_t y)
{
    const DrawTarget& target = drawTarget();
    frameBlit(frame.words, x, y, wholeTarget(target), target, copyRun);
}

void loadedFrameDrawClipped(const LoadedFrame& frame, int32_t x, int32_t y)
{
    frameBlit(frame.words, x, y, frameClipRect(), drawTarget(), copyRun);
}

} // namespace fw2d
