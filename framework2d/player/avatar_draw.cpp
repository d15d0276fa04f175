/*
 * Draws an avatar as a stack of parts at one point, each looked up in the cache by avatarLoadPart
 * and drawn at once. drawPart chooses between the loaded frame and a frame of the default avatar.
 * A body type outside 1 to 3 skips the lookups and draws default frames alone, without an
 * accessory.
 */
#include "framework2d/player/avatar_draw.h"

#include "framework2d/player/avatar_cache.h"
#include "framework2d/player/player_context.h"

namespace fw2d {
namespace {

// Default avatar frames: a male's start at 0 (small parts at 8), a female's at 4 (10).
int32_t defaultBase(int32_t sex) { return sex == 1 ? 0 : 4; }
int32_t defaultSmallBase(int32_t sex) { return sex == 1 ? 8 : 10; }

enum class Clip { No, Yes };

// A frame past the end of the default set draws nothing. Negative frames must be filtered out by
// the caller, as drawPart does.
void drawDefault(int32_t x, int32_t y, int32_t frame, Clip clip)
{
    const SpriteSet& set = playerContext().avatars.defaultAvatar;
    if (frame >= set.frameCount)
        return;
    if (clip == Clip::Yes)
        spriteDrawClipped(set, x, y, frame);
    else
        spriteDraw(set, x, y, frame);
}

// The index is not checked here: it must be non-negative and come from a lookup with no flush
// since.
void drawLoaded(int32_t x, int32_t y, int32_t index, Clip clip)
{
    const LoadedFrame& frame = playerContext().avatars.frames[index];
    if (clip == Clip::Yes)
        loadedFrameDrawClipped(frame, x, y);
    else
        loadedFrameDraw(frame, x, y);
}

// The part when it can be had, else the default frame (none when negative).
void drawPart(int32_t x, int32_t y, int32_t index, int32_t fallback, Clip clip)
{
    if (index >= 0)
        drawLoaded(x, y, index, clip);
    else if (fallback >= 0)
        drawDefault(x, y, fallback, clip);
}

} // namespace

void drawAvatar(int32_t x, int32_t y, int32_t sex, int32_t body, int32_t face, int32_t hair, int32_t clothes,
                int32_t accessory)
{
    const int32_t base = defaultBase(sex);
    if (!avatarBodyValid(body)) {
        // Face, hair and clothes: frames 0 to 2 for a male, 4 to 6 for a female.
        for (int32_t f = base; f <= base + 2; ++f)
            drawDefault(x, y, f, Clip::Yes);
        return;
    }
    // Each lookup may flush the cache, so an index is drawn before the next lookup.
    drawPart(x, y, avatarLoadFace(sex, face, body), base, Clip::Yes);
    drawPart(x, y, avatarLoadHair(sex, hair), base + 1, Clip::Yes);
    drawPart(x, y, avatarLoadClothes(sex, clothes, body), base + 2, Clip::Yes);
    // The fallback -1 leaves a missing accessory out.
    drawPart(x, y, avatarLoadAccessory(sex, accessory), -1, Clip::Yes);
}

void drawInfoAvatar(int32_t x, int32_t y, int32_t sex, int32_t body, int32_t face, int32_t hair, int32_t clothes,
                    int32_t pants, int32_t accessory)
{
    const int32_t base = defaultBase(sex);
    if (!avatarBodyValid(body)) {
        for (int32_t f = base; f <= base + 3; ++f)
            drawDefault(x, y, f, Clip::No);
        return;
    }
    drawPart(x, y, avatarLoadFace(sex, face, body), base, Clip::No);
    drawPart(x, y, avatarLoadHair(sex, hair), base + 1, Clip::No);
    // Pants go before the clothes so that the clothes cover them. For a one-piece such as 2004
    // they are not even looked up, and no default pants appear.
    if (!clothesIsOnePiece(clothes))
        drawPart(x, y, avatarLoadPants(sex, pants, body), base + 3, Clip::No);
    drawPart(x, y, avatarLoadClothes(sex, clothes, body), base + 2, Clip::No);
    drawPart(x, y, avatarLoadAccessory(sex, accessory), -1, Clip::No);
}

void drawSmallAvatar(int32_t x, int32_t y, int32_t sex, int32_t body, int32_t face, int32_t hair)
{
    // The small face is at base and the small hair at base + 1, so a female's missing small hair
    // is drawn as frame 11.
    const int32_t base = defaultSmallBase(sex);
    if (!avatarBodyValid(body)) {
        drawDefault(x, y, base, Clip::Yes);
        drawDefault(x, y, base + 1, Clip::Yes);
        return;
    }
    drawPart(x, y, avatarLoadSmallFace(sex, face, body), base, Clip::Yes);
    drawPart(x, y, avatarLoadSmallHair(sex, hair), base + 1, Clip::Yes);
}

void drawMyAvatar(int32_t x, int32_t y)
{
    // Draws nothing before playerRecordInit, when there is no record.
    if (const PlayerRecord* r = playerRecord())
        drawAvatar(x, y, r->sex, r->bodyType, r->face, r->hair, r->clothes, r->accessory);
}

void drawMyInfoAvatar(int32_t x, int32_t y)
{
    if (const PlayerRecord* r = playerRecord())
        drawInfoAvatar(x, y, r->sex, r->bodyType, r->face, r->hair, r->clothes, r->pants, r->accessory);
}

} // namespace fw2d
