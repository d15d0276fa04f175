#pragma once
// The avatar part cache: single frames of the part files in the folder that
// all 2D games share ("..\VelkorCharacter\"), loaded on demand into the
// avatar pool and found again through one lookup table per part kind and
// sex, so that drawing the same avatars every tick reads no file.
#include "framework2d/core/work_pool.h"
#include "framework2d/gfx/sprite.h"

#include <cstdint>

namespace fw2d {

enum AvatarPart : int {
    AvatarFace,
    AvatarHair,
    AvatarClothes,
    AvatarPants,
    AvatarAccessory,
    AvatarSmallFace,
    AvatarSmallHair,
    avatarPartKinds
};

constexpr int avatarFrameMax = 512;  // loaded frames, all kinds together
constexpr int avatarTableMax = 128;  // entries of one kind and sex
constexpr int avatarFileNameSize = 48;

// The part's identity in its table (fields unused by a kind stay 0).
struct AvatarKey {
    int32_t number = 0;
    int32_t body = 0;
    int32_t variant = 0;
    bool operator==(const AvatarKey&) const = default;
};

// Where the picture of a part code lies. `exists` is false for codes that
// name no part (the caller draws its default instead); then no file is read.
struct AvatarPartSource {
    bool exists = false;
    AvatarKey key;
    char file[avatarFileNameSize] = {};
    int32_t frame = -1;
};

// Body types 1 to 3; the others name no face, clothes or pants.
constexpr bool avatarBodyValid(int32_t body) { return body >= 1 && body <= 3; }

// Sex 1 is male, anything else female. Body types outside 1 to 3 name no
// face, clothes or pants. A hair or small hair of variant 0 names no part.
AvatarPartSource avatarPartSource(AvatarPart part, int32_t sex, int32_t code, int32_t body);

// The frame index of a part whose file or frame is missing.
constexpr int32_t avatarPartMissing = -1;

struct AvatarTableEntry {
    AvatarKey key;
    int32_t frame;  // index into AvatarCache::frames, or avatarPartMissing
};

struct AvatarTable {
    AvatarTableEntry* entries = nullptr;  // avatarTableMax
    int32_t count = 0;
};

struct AvatarCache {
    WorkPool* avatarPool = nullptr;   // holds the loaded frames' pixels
    LoadedFrame* frames = nullptr;    // avatarFrameMax, from the main pool
    int32_t frameCount = 0;
    AvatarTable tables[avatarPartKinds][2]{};  // [part][0 male, 1 female]
    SpriteSet defaultAvatar;          // "Sprite\basicCharacter.spr"
};

// Keeps the avatar pool, flushes the cache, takes the tables and the frame
// array from the main pool (0 without a box when it is full) and loads the
// default avatar into it (0 after an "에러" box). 1 on success.
int avatarInit(WorkPool& mainPool, WorkPool& avatarPool);

// Rewinds the avatar pool and empties every table and the frame array: all
// earlier frame indexes become invalid.
void avatarCacheFlush();

// The index of the part's loaded frame in AvatarCache::frames, or -1 when
// the code names no part, its file or frame is missing, or it cannot be
// loaded even into an emptied pool. A missing file or frame is remembered
// until the cache is flushed, so it is looked for once.
int32_t avatarLoadPart(AvatarPart part, int32_t sex, int32_t code, int32_t body);

inline int32_t avatarLoadFace(int32_t sex, int32_t code, int32_t body) { return avatarLoadPart(AvatarFace, sex, code, body); }
inline int32_t avatarLoadHair(int32_t sex, int32_t code) { return avatarLoadPart(AvatarHair, sex, code, 0); }
inline int32_t avatarLoadClothes(int32_t sex, int32_t code, int32_t body) { return avatarLoadPart(AvatarClothes, sex, code, body); }
inline int32_t avatarLoadPants(int32_t sex, int32_t code, int32_t body) { return avatarLoadPart(AvatarPants, sex, code, body); }
inline int32_t avatarLoadAccessory(int32_t sex, int32_t code) { return avatarLoadPart(AvatarAccessory, sex, code, 0); }
inline int32_t avatarLoadSmallFace(int32_t sex, int32_t code, int32_t body) { return avatarLoadPart(AvatarSmallFace, sex, code, body); }
inline int32_t avatarLoadSmallHair(int32_t sex, int32_t code) { return avatarLoadPart(AvatarSmallHair, sex, code, 0); }

} // namespace fw2d
