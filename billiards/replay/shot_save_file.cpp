/*
 * Converts shot records to the bytes of a saved-shot file and back. Saving builds the count and
 * the encoded records first and applies the text form last; loading undoes the text form first,
 * then decodes and checks record by record. That order matters because the record offsets hold
 * only in the data without the added 0x0D bytes. Encoding and decoding use the same layout
 * offsets, so a change to one needs the same change in the other.
 */
#include "billiards/replay/shot_save_file.h"

#include "billiards/protocol/client_records.h"
#include "billiards/protocol/game_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace billiards {
namespace {

using L = ShotRecordLayout;
static_assert(L::size <= kGameMessageSize, "a record is written through the game block's writer");

} // namespace

ShotRecordBytes encodeShotRecord(const ShotRecord& r)
{
    // The block starts zeroed, which supplies the bytes no field writes, such as the four at
    // L::zero.
    GameBlock block{};
    BlockWriter w(block);
    w.i32(L::gameType, r.gameType);
    w.i32(L::power, r.power);
    w.i32(L::cueBall, r.cueBall);
    for (size_t i = 0; i < r.x.size(); ++i) {
        // Ball 2 has its x at 28, its y at 32 and its in-play flag at 148.
        w.f32(L::positions + 8 * i, r.x[i]);
        w.f32(L::positions + 8 * i + 4, r.y[i]);
        w.i32(L::inPlay + 4 * i, r.inPlay[i]);
    }
    w.f32(L::sideAngle, r.sideAngle);
    w.f32(L::verticalAngle, r.verticalAngle);
    w.f32(L::aimX, r.aimX);
    w.f32(L::aimY, r.aimY);
    w.i32(L::shooterIndex, r.shooterIndex);
    w.i32(L::one, r.gameShot);
    for (size_t i = 0; i < 4; ++i) {
        // The fourth name starts at 232 + 75 = 307 and ends just before the handicaps at 332.
        w.text(L::names + L::nameSize * i, L::nameSize, r.names[i]);
        w.i32(L::handicaps + 4 * i, r.handicaps[i]);
        w.i32(L::remaining + 4 * i, r.remaining[i]);
        w.i32(L::finishing + 4 * i, r.finishing[i]);
    }
    ShotRecordBytes bytes;
    std::copy_n(block.begin(), L::size, bytes.begin());
    return bytes;
}

// Reads 380 bytes without a length to check against, so the caller must make sure they are there.
ShotRecord decodeShotRecord(const uint8_t* bytes)
{
    GameBlock block{};
    std::copy_n(bytes, L::size, block.begin());
    const BlockReader in(block);
    ShotRecord r;
    r.gameType = in.i32(L::gameType);
    r.power = in.i32(L::power);
    r.cueBall = in.i32(L::cueBall);
    for (size_t i = 0; i < r.x.size(); ++i) {
        r.x[i] = in.f32(L::positions + 8 * i);
        r.y[i] = in.f32(L::positions + 8 * i + 4);
        r.inPlay[i] = in.i32(L::inPlay + 4 * i);
    }
    r.sideAngle = in.f32(L::sideAngle);
    r.verticalAngle = in.f32(L::verticalAngle);
    r.aimX = in.f32(L::aimX);
    r.aimY = in.f32(L::aimY);
    r.shooterIndex = in.i32(L::shooterIndex);
    r.gameShot = in.i32(L::one);
    for (size_t i = 0; i < 4; ++i) {
        r.names[i] = in.text(L::names + L::nameSize * i, L::nameSize);
        r.handicaps[i] = in.i32(L::handicaps + 4 * i);
        r.remaining[i] = in.i32(L::remaining + 4 * i);
        r.finishing[i] = in.i32(L::finishing + 4 * i);
    }
    return r;
}

std::string textModeStore(std::string_view data)
{
    std::string stored;
    // The extra sixteenth is only a guess at the added 0x0D bytes; with more of them the string
    // simply grows.
    stored.reserve(data.size() + data.size() / 16);
    for (char c : data) {
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

std::string textModeLoad(std::string_view stored)
{
    std::string data;
    data.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // Only a 0x0D directly before a 0x0A is dropped. Data 0D 0A is stored as 0D 0D 0A: the
        // first 0D is kept, the second dropped, and the pair comes back whole. A 0x0D at the very
        // end is kept too.
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')
            continue;  // the LF that follows is the data byte
        data += stored[i];
    }
    return data;
}

std::string shotSaveData(const std::vector<ShotRecord>& records)
{
    // The limit also keeps the digits within the three count bytes they are copied into; 999 fills
    // them with no padding.
    const int32_t count = std::min(static_cast<int32_t>(records.size()), kMaxSavedShots);
    std::string data(kShotCountSize, '\0');
    const std::string digits = std::to_string(count);
    std::memcpy(data.data(), digits.data(), digits.size());
    data.reserve(kShotCountSize + static_cast<size_t>(count) * L::size);
    for (int32_t i = 0; i < count; ++i) {
        const ShotRecordBytes bytes = encodeShotRecord(records[static_cast<size_t>(i)]);
        data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return data;
}

int32_t shotSaveCount(std::string_view data)
{
    int32_t count = 0;
    // Stops at the first byte that is not a digit, so "12" and a zero byte give 12. Three digits
    // at most cannot overflow the count.
    for (size_t i = 0; i < kShotCountSize && i < data.size() && data[i] >= '0' && data[i] <= '9'; ++i)
        count = count * 10 + (data[i] - '0');
    return count;
}

ShotCheck checkLoadedShot(const ShotRecord& r, int32_t gameType)
{
    if (r.gameType != gameType)
        return ShotCheck::OtherGameType;
    if (r.cueBall != 0 && r.cueBall != 1)
        return ShotCheck::Invalid;
    if (r.power < 0 || r.power > kMaxShotPower)
        return ShotCheck::Invalid;
    for (int32_t flag : r.inPlay) {
        if (flag != 0 && flag != 1)
            return ShotCheck::Invalid;
    }
    auto finite = [](float v) { return std::isfinite(v); };
    // These values meet no later test for being finite: replayRestore copies the positions into
    // the balls as they stand.
    if (!std::all_of(r.x.begin(), r.x.end(), finite) || !std::all_of(r.y.begin(), r.y.end(), finite))
        return ShotCheck::Invalid;
    for (float v : {r.sideAngle, r.verticalAngle, r.aimX, r.aimY}) {
        if (!finite(v))
            return ShotCheck::Invalid;
    }
    return ShotCheck::Ok;
}

ShotLoad readShotSaveData(std::string_view data, int32_t gameType)
{
    ShotLoad load;
    const int32_t count = shotSaveCount(data);
    size_t at = kShotCountSize;
    for (int32_t i = 0; i < count; ++i, at += L::size) {
        // The first test guards the subtraction, which is unsigned and would wrap to a huge size
        // if the data ended before `at`.
        if (at > data.size() || data.size() - at < L::size)
            break;  // a record cut short by the end of the file
        ShotRecord r = decodeShotRecord(reinterpret_cast<const uint8_t*>(data.data() + at));
        if (checkLoadedShot(r, gameType) != ShotCheck::Ok) {
            // The records accepted so far stay in the result; only this one and those after it are
            // left out.
            load.refused = true;
            break;
        }
        load.records.push_back(std::move(r));
    }
    return load;
}

} // namespace billiards
