#pragma once
// Run-length sprite files (.spr): loading a whole set or one frame into a
// work pool, and the blitters that draw frames into the draw target.
//
// A file is checked once when it is read: the frame count, every offset,
// every frame header, row and run must lie inside the data block and the
// file, and every run inside its frame's width. A file that fails loads as a
// failure (the caller's "missing or damaged" path); drawing trusts what was
// loaded.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/display.h"

#include <cstddef>
#include <cstdint>

namespace fw2d {

// A loaded .spr file. Frame i starts at data + offsets[i] (in words).
struct SpriteSet {
    uint32_t* offsets = nullptr;  // frameCount + 1 entries; the last is dataWords
    uint16_t* data = nullptr;     // the data block, pixels in 5-5-5
    uint32_t dataWords = 0;
    uint16_t frameCount = 0;
    uint8_t kind = 0;             // 0, 2, or 1 for any other byte
};

// One frame read alone (avatar parts).
struct LoadedFrame {
    uint16_t* words = nullptr;    // width, height, hot spot, rows
    uint32_t wordCount = 0;
    uint8_t kind = 0;
};

// Results of spriteLoadFrame.
enum : int {
    FrameLoadNoFile = 0,    // cannot be opened, or damaged
    FrameLoadNoRoom = 1,    // the pool is full
    FrameLoadBadIndex = 2,  // index not below the frame count
    FrameLoadDone = 3,
};

// The marker number written to the sprite debug files.
constexpr int spriteDebugMarker = 1111;

// 1 on success; 0 when the file cannot be opened or is damaged, or the pool
// has no room (the set is then left empty).
int spriteSetLoad(SpriteSet& set, const char* fileName, WorkPool& pool);
// The same from the bytes of a file.
int spriteSetLoadBytes(SpriteSet& set, const uint8_t* bytes, std::size_t size, WorkPool& pool);

// FrameLoad* results.
int spriteLoadFrame(LoadedFrame& frame, const char* fileName, int32_t index, WorkPool& pool);
int spriteLoadFrameBytes(LoadedFrame& frame, const uint8_t* bytes, std::size_t size, int32_t index,
                         WorkPool& pool);

// Width or height of a frame; 0 for an index not below the frame count.
int32_t spriteFrameWidth(const SpriteSet& set, int32_t index);
int32_t spriteFrameHeight(const SpriteSet& set, int32_t index);
// The frame's words, or null for an index not below the frame count.
const uint16_t* spriteFrameWords(const SpriteSet& set, int32_t index);

// Draw with the hot spot at (x, y). An index not below the frame count draws
// nothing and writes the marker to a debug file in the current folder:
// spriteDraw appends a line to "sprite01.txt", spriteDrawClipped rewrites
// "sprite01.txt", spriteDrawHalf "sprite02.txt", spriteDrawBlend "sprite03.txt".
void spriteDraw(const SpriteSet& set, int32_t x, int32_t y, int32_t index);
// Each covered pixel becomes the 50% mix of sprite and target.
void spriteDrawHalf(const SpriteSet& set, int32_t x, int32_t y, int32_t index);
// Each covered pixel becomes the blend tables' result of the mode (0-6; any
// other mode draws nothing).
void spriteDrawBlend(const SpriteSet& set, int32_t x, int32_t y, int32_t index, int32_t mode);
// As spriteDraw, only inside spriteClipRect (and the target).
void spriteDrawClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index);

// Mixing blitters inside spriteClipRect (and the target): each covered pixel
// becomes a mix of the frame's pixel s and the target's pixel d, channel by
// channel. An index not below the frame count draws nothing and rewrites
// "sprite01.txt" with the marker.
//   Half:  s / 2 + d / 2 (each halved, rounding down).
//   Level: d * level / 32 + s * (32 - level) / 32 (each rounding down); the
//          level is the weight of the target: 0 gives the frame, 32 leaves
//          the target. A level outside 0-32 is taken as the nearer end.
//   Blend: the blend tables' result of the mode (0-6; mode 6 adds and stops
//          at 31); any other mode draws nothing.
void spriteDrawHalfClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index);
void spriteDrawLevelClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index, int32_t level);
void spriteDrawBlendClipped(const SpriteSet& set, int32_t x, int32_t y, int32_t index, int32_t mode);

// As spriteDraw for a loaded frame; nothing for a frame not loaded.
void loadedFrameDraw(const LoadedFrame& frame, int32_t x, int32_t y);
// Only inside frameClipRect (and the target).
void loadedFrameDrawClipped(const LoadedFrame& frame, int32_t x, int32_t y);

} // namespace fw2d
