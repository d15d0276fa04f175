#pragma once
// The composite avatars drawn from the cached part frames, standing at
// (x, y): every part is drawn at that point and placed by its hot spot.
// A part that cannot be had is replaced by its frame of the default avatar
// (male frames 0-3 and 8-9, female 4-7 and 10-11), except the accessory and
// the small hair, which are simply left out.
#include <cstdint>

namespace fw2d {

// Lists and rooms: face, hair, clothes, accessory; clipped to the clip
// rectangles, which the caller sets.
void drawAvatar(int32_t x, int32_t y, int32_t sex, int32_t body, int32_t face, int32_t hair, int32_t clothes,
                int32_t accessory);
// Information windows: with pants (none under a one-piece), unclipped.
void drawInfoAvatar(int32_t x, int32_t y, int32_t sex, int32_t body, int32_t face, int32_t hair, int32_t clothes,
                    int32_t pants, int32_t accessory);
// Room-list faces: small face and hair only, clipped.
void drawSmallAvatar(int32_t x, int32_t y, int32_t sex, int32_t body, int32_t face, int32_t hair);

// The same with the local player's codes.
void drawMyAvatar(int32_t x, int32_t y);
void drawMyInfoAvatar(int32_t x, int32_t y);

// A clothes code whose thousands digit is 2 is a one-piece.
constexpr bool clothesIsOnePiece(int32_t clothes) { return clothes / 1000 == 2; }

} // namespace fw2d
