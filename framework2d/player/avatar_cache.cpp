/*
 * Turns a part code into a file and frame number, loads that one frame into the avatar pool and
 * hands out its index. avatarPartSource does the arithmetic without reading a file; avatarLoadPart
 * looks the resulting key up in the table of that part and sex, and loads only on a miss. The
 * tables, the frame array and the pool are emptied together by avatarCacheFlush, since an entry
 * means nothing without its frame. Until avatarInit has allocated them, every load returns -1.
 */
#include "framework2d/player/avatar_cache.h"

#include "framework2d/core/utilities.h"
#include "framework2d/player/player_context.h"
#include "platform/encoding/cp949.h"

#include <cstdio>

namespace fw2d {
namespace {

constexpr const char* partFolder = "..\\VelkorCharacter\\";

bool isMale(int32_t sex) { return sex == 1; }

// A file of a numbered part ("mFace0012.spr"), or of a whole kind ("mShirts.spr").
void numberedFile(AvatarPartSource& s, const char* stem, int32_t number)
{
    std::snprintf(s.file, sizeof s.file, "%s%s%04d.spr", partFolder, stem, static_cast<int>(number));
}
void plainFile(AvatarPartSource& s, const char* stem) { std::snprintf(s.file, sizeof s.file, "%s%s.spr", partFolder, stem); }

// Face and small face: number = code / 100, variant = code mod 100.
AvatarPartSource faceSource(const char* stem, int32_t code, int32_t body)
{
    AvatarPartSource s;
    const int32_t number = code / 100;
    const int32_t variant = code % 100;
    // A negative code fails here too, because division and remainder keep its sign.
    if (number <= 0 || variant <= 0 || !avatarBodyValid(body))
        return s;
    s.exists = true;
    s.key = {number, body, variant};
    numberedFile(s, stem, number);
    // Frames run through the three bodies of variant 1, then those of variant 2, and so on: code
    // 1203 with body 2 is file 0012, frame 2 + 9 - 4 = 7.
    s.frame = body + 3 * variant - 4;
    return s;
}

// Hair and small hair. Variant 0 would be frame -1: there is no such part.
AvatarPartSource hairSource(const char* stem, int32_t code)
{
    AvatarPartSource s;
    const int32_t number = code / 100;
    const int32_t variant = code % 100;
    if (number <= 0 || variant <= 0)
        return s;
    s.exists = true;
    // Hair does not depend on the body, so that field stays 0 and all body types share one entry.
    s.key = {number, 0, variant};
    numberedFile(s, stem, number);
    s.frame = variant - 1;
    return s;
}

// Clothes and pants: one file per sex, three body types per code.
AvatarPartSource bodyPartSource(const char* stem, int32_t code, int32_t body)
{
    AvatarPartSource s;
    if (code < 0 || !avatarBodyValid(body))
        return s;
    s.exists = true;
    s.key = {code, body, 0};
    plainFile(s, stem);
    // Code 0 is a real part here, unlike in the other kinds: code 0 with body 1 is frame 0, code 4
    // with body 2 is frame 13.
    s.frame = body + 3 * code - 1;
    return s;
}

// Accepts 101 to 999 except whole hundreds. The hundreds digit picks the file and the rest the
// frame, counted from 1: code 305 is file 0003, frame 4.
AvatarPartSource accessorySource(const char* stem, int32_t code)
{
    AvatarPartSource s;
    if (code <= 0 || code >= 1000 || code % 100 == 0 || code / 100 == 0)
        return s;
    s.exists = true;
    s.key = {code, 0, 0};
    numberedFile(s, stem, code / 100);
    s.frame = code % 100 - 1;
    return s;
}

AvatarTable& tableOf(AvatarCache& cache, AvatarPart part, int32_t sex)
{
    return cache.tables[part][isMale(sex) ? 0 : 1];
}

// The entry of the key: a loaded frame's index, avatarPartMissing, or
// avatarNotLooked when the table does not know the key yet.
constexpr int32_t avatarNotLooked = -2;

int32_t findEntry(const AvatarTable& table, const AvatarKey& key)
{
    if (!table.entries)
        return avatarNotLooked;
    for (int32_t i = 0; i < table.count; ++i)
        if (table.entries[i].key == key)
            return table.entries[i].frame;
    return avatarNotLooked;
}

// False while any array is unallocated, for example after an avatarInit that ran out of room.
bool cacheReady(const AvatarCache& cache)
{
    if (!cache.avatarPool || !cache.frames)
        return false;
    for (const auto& kind : cache.tables)
        for (const AvatarTable& t : kind)
            if (!t.entries)
                return false;
    return true;
}

} // namespace

AvatarPartSource avatarPartSource(AvatarPart part, int32_t sex, int32_t code, int32_t body)
{
    const bool male = isMale(sex);
    switch (part) {
    case AvatarFace: return faceSource(male ? "mFace" : "fFace", code, body);
    case AvatarHair: return hairSource(male ? "mHair" : "fHair", code);
    // The thousands digit is dropped, so 2004 and 4 share one frame and one entry. Negative codes
    // pass through unchanged, or -1000 would become the valid code 0.
    case AvatarClothes: return bodyPartSource(male ? "mShirts" : "fShirts", code < 0 ? code : code % 1000, body);
    case AvatarPants: return bodyPartSource(male ? "mPants" : "fPants", code, body);
    case AvatarAccessory: return accessorySource(male ? "mAcc" : "fAcc", code);
    case AvatarSmallFace: return faceSource(male ? "sMFace" : "sFFace", code, body);
    case AvatarSmallHair: return hairSource(male ? "sMHair" : "sFHair", code);
    case avatarPartKinds: break;
    }
    return {};
}

int avatarInit(WorkPool& mainPool, WorkPool& avatarPool)
{
    AvatarCache& cache = playerContext().avatars;
    // Set before the flush, which can then rewind the pool even on the first call.
    cache.avatarPool = &avatarPool;
    avatarCacheFlush();
    for (auto& kind : cache.tables)
        for (AvatarTable& t : kind) {
            t.entries = poolAllocArray<AvatarTableEntry>(mainPool, avatarTableMax);
            if (!t.entries)
                return 0;
        }
    cache.frames = poolAllocArray<LoadedFrame>(mainPool, avatarFrameMax);
    if (!cache.frames)
        return 0;
    if (!spriteSetLoad(cache.defaultAvatar, "Sprite\\basicCharacter.spr", mainPool)) {
        errorBox(plat::cp949("에러").c_str(), "%s",
                 plat::cp949("Sprite\\basicCharacter.spr 파일이 없습니다.").c_str());
        return 0;
    }
    return 1;
}

void avatarCacheFlush()
{
    AvatarCache& cache = playerContext().avatars;
    if (cache.avatarPool)
        poolReset(*cache.avatarPool);
    for (auto& kind : cache.tables)
        for (AvatarTable& t : kind)
            t.count = 0;
    // Cleared up to frameCount, so this must come before the count is zeroed. The array itself
    // stays allocated.
    if (cache.frames)
        for (int32_t i = 0; i < cache.frameCount; ++i)
            cache.frames[i] = LoadedFrame{};
    cache.frameCount = 0;
}

int32_t avatarLoadPart(AvatarPart part, int32_t sex, int32_t code, int32_t body)
{
    const AvatarPartSource source = avatarPartSource(part, sex, code, body);
    AvatarCache& cache = playerContext().avatars;
    if (!source.exists || !cacheReady(cache))
        return -1;
    AvatarTable& table = tableOf(cache, part, sex);
    const int32_t found = findEntry(table, source.key);
    if (found != avatarNotLooked)
        return found;

    // Makes room before anything is written past an array's end. One full table empties all kinds,
    // and entries for missing parts count towards its limit too. The table reference stays valid,
    // as a flush only resets counts.
    if (cache.frameCount >= avatarFrameMax || table.count >= avatarTableMax)
        avatarCacheFlush();
    int result = spriteLoadFrame(cache.frames[cache.frameCount], source.file, source.frame, *cache.avatarPool);
    if (result == FrameLoadNoRoom) {
        // The pool is full of frames drawn earlier: start again from an empty cache.
        avatarCacheFlush();
        // After the flush frameCount is 0, so the retry loads into the first slot.
        result = spriteLoadFrame(cache.frames[cache.frameCount], source.file, source.frame, *cache.avatarPool);
    }
    if (result == FrameLoadNoFile || result == FrameLoadBadIndex) {
        // The part's file or frame is missing: remembered, so that drawing
        // the same avatar every tick does not look for the file again.
        table.entries[table.count++] = {source.key, avatarPartMissing};
        return avatarPartMissing;
    }
    // Other failures, such as no room even in the emptied pool, are not remembered, so the next
    // call tries again.
    if (result != FrameLoadDone)
        return -1;
    // The slot is claimed only after a successful load; a failed one is reused by the next part.
    const int32_t index = cache.frameCount++;
    table.entries[table.count++] = {source.key, index};
    return index;
}

} // namespace fw2d
