#pragma once
// The saved-shot file (*.sav): the number of records as decimal text in
// three bytes padded with zero bytes ("12" 0 for twelve), then that many
// 380-byte records in list order. The file is stored in the text form of the
// C run time: each data byte 0x0A is written as 0x0D 0x0A. Reading turns
// 0x0D 0x0A back into 0x0A and takes every other byte as it stands, 0x1A
// included (records hold any byte: a power of 26 is one).
//
// A saved file is outside input: each record read is checked before the
// view takes it.
#include "billiards/records/shot_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace billiards {

// The count field holds three digits.
constexpr int32_t kMaxSavedShots = 999;
constexpr size_t kShotCountSize = 3;
// The most stored bytes a file of 999 records can take (every data byte a
// 0x0A); the reader looks no further.
constexpr size_t kMaxShotFileBytes = 2 * (kShotCountSize + kMaxSavedShots * ShotRecordLayout::size);

using ShotRecordBytes = std::array<uint8_t, ShotRecordLayout::size>;

// The record's 380 bytes (little-endian, IEEE singles, names of 25 bytes
// with their NUL; every other byte 0).
ShotRecordBytes encodeShotRecord(const ShotRecord& record);
// The record of 380 bytes; a name without its NUL is cut to 24 bytes on a
// character boundary.
ShotRecord decodeShotRecord(const uint8_t* bytes);

// The text form of the data, and the data of a text form.
std::string textModeStore(std::string_view data);
std::string textModeLoad(std::string_view stored);

// The file's data before its text form: the count, then the records (the
// caller passes at most 999).
std::string shotSaveData(const std::vector<ShotRecord>& records);

// The count of a file's data: the leading decimal digits of its first three
// bytes (0 when there are none).
int32_t shotSaveCount(std::string_view data);

enum class ShotCheck {
    Ok,
    OtherGameType,  // saved for another game type
    Invalid,        // cue-ball index, in-play flags, a real or the power out of range
};

// Whether a loaded record may be played by a client of `gameType`: the same
// game type, cue ball 0 or 1, in-play flags 0 or 1, finite reals and a power
// of 0..1050. The shooter's index is not checked: one outside 0..3 takes the
// factors of an unlisted level when played.
ShotCheck checkLoadedShot(const ShotRecord& record, int32_t gameType);

// What a file's data gives a client of `gameType`: the records up to the
// first that fails its check (which ends the reading, `refused` set) or up
// to a record cut short by the end of the data (which ends it silently).
struct ShotLoad {
    std::vector<ShotRecord> records;
    bool refused = false;
};
ShotLoad readShotSaveData(std::string_view data, int32_t gameType);

} // namespace billiards
