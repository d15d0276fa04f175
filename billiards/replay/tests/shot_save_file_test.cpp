// The saved-shot file: the record's 380 bytes at the offsets of its table,
// the text form (LF stored as CR LF, 0x1A read as data), the count field and
// the checks every loaded record passes.
#include "billiards/replay/shot_save_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace billiards {
namespace {

// Reads four bytes, lowest first, at any alignment and on any machine. The top byte is widened
// before its shift, as a value of 0x80 or more would run into the sign bit of an int.
uint32_t u32At(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// A valid record whose fields mostly differ from each other, so that two fields written in swapped
// places show up. No byte of it is 0x0A, which the tests on added bytes rely on.
ShotRecord sampleRecord(int32_t gameType = 0)
{
    ShotRecord r;
    r.gameType = gameType;
    r.power = 640;
    r.cueBall = 1;
    for (int i = 0; i < 16; ++i) {
        r.x[i] = 100.0f + i;
        r.y[i] = 50.0f + i;
        r.inPlay[i] = i % 2;
    }
    r.sideAngle = 0.25f;
    r.verticalAngle = -0.5f;
    r.aimX = 1000.0f;
    r.aimY = 250.0f;
    r.shooterIndex = 2;
    r.gameShot = 1;
    r.names = {"me", "amy", "", "bob"};
    r.handicaps = {150, 30, -1, 1000};
    r.remaining = {4, 5, -1, 0};
    r.finishing = {1, 2, -1, 3};
    return r;
}

TEST(ShotRecordBytes, FieldsLieAtTheirOffsets)
{
    const ShotRecordBytes b = encodeShotRecord(sampleRecord(4));
    const uint8_t* p = b.data();
    EXPECT_EQ(u32At(p + 0), 4u);
    EXPECT_EQ(u32At(p + 4), 640u);
    EXPECT_EQ(u32At(p + 8), 1u);
    EXPECT_EQ(u32At(p + 12), 0x42C80000u) << "x of ball 0: 100.0f";
    EXPECT_EQ(u32At(p + 16), 0x42480000u) << "y of ball 0: 50.0f";
    // Positions are stored as x and y pairs of 8 bytes, so ball 15 starts at 12 + 120 = 132 and
    // the pairs end at 140.
    EXPECT_EQ(u32At(p + 12 + 15 * 8), 0x42E60000u) << "x of ball 15: 115.0f";
    // Sixteen flags of 4 bytes follow, ball 0 first, up to 204.
    EXPECT_EQ(u32At(p + 140), 0u);
    EXPECT_EQ(u32At(p + 144), 1u);
    EXPECT_EQ(u32At(p + 204), 0x3E800000u) << "side 0.25f";
    EXPECT_EQ(u32At(p + 208), 0xBF000000u) << "vertical -0.5f";
    EXPECT_EQ(u32At(p + 212), 0x447A0000u) << "aim x 1000.0f";
    EXPECT_EQ(u32At(p + 216), 0x437A0000u);
    EXPECT_EQ(u32At(p + 220), 0u);
    EXPECT_EQ(u32At(p + 224), 2u);
    EXPECT_EQ(u32At(p + 228), 1u);
    // Four name fields of 25 bytes start at 232, 257, 282 and 307.
    EXPECT_EQ(std::memcmp(p + 232, "me\0", 3), 0);
    EXPECT_EQ(std::memcmp(p + 257, "amy\0", 4), 0);
    EXPECT_EQ(p[282], 0) << "an empty name";
    EXPECT_EQ(std::memcmp(p + 307, "bob\0", 4), 0);
    // Three arrays of four 32-bit numbers start at 332, 348 and 364 and end at 380, the size of a
    // record.
    EXPECT_EQ(u32At(p + 332), 150u);
    EXPECT_EQ(u32At(p + 344), 1000u);
    EXPECT_EQ(u32At(p + 348 + 8), 0xFFFFFFFFu);
    EXPECT_EQ(u32At(p + 364 + 12), 3u);
    // Nothing else is written: the name fields are zero after their text.
    for (size_t i = 235; i < 257; ++i)
        EXPECT_EQ(p[i], 0) << i;

    EXPECT_EQ(decodeShotRecord(p), sampleRecord(4));
}

TEST(ShotRecordBytes, ANameWithoutItsNulIsCutOnACharacterBoundary)
{
    ShotRecordBytes b = encodeShotRecord(sampleRecord());
    // 23 ASCII bytes then a double-byte character across the 24th and 25th.
    std::memset(b.data() + 232, 'a', 23);
    b[232 + 23] = 0xB0;
    b[232 + 24] = 0xA1;
    EXPECT_EQ(decodeShotRecord(b.data()).names[0], std::string(23, 'a'));
}

TEST(TextMode, LineFeedsAreStoredAsCarriageReturnLineFeed)
{
    struct Case {
        std::string data, stored;
    };
    // Storing puts a 0x0D before every 0x0A, even one that already has a 0x0D in front. Loading
    // takes away just the one directly before the 0x0A, so "\r\r\n" gives back "\r\n".
    const Case cases[] = {
        {"a\nb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {std::string("\x1a\n\x1a", 3), std::string("\x1a\r\n\x1a", 4)},
        {"\r\n", "\r\r\n"},
        {"\r", "\r"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textModeStore(c.data), c.stored);
        EXPECT_EQ(textModeLoad(c.stored), c.data) << "0x1A is data, never the end";
    }
    // A CR not followed by LF is data as it stands.
    EXPECT_EQ(textModeLoad("a\rb\r"), "a\rb\r");
}

TEST(ShotSaveData, TwelveRecordsGoAfterTheCountAndTheirLineFeedsGainACarriageReturn)
{
    std::vector<ShotRecord> records(12, sampleRecord());
    records[3].power = 10;  // 0x0A
    records[7].power = 26;  // 0x1A
    const std::string data = shotSaveData(records);
    ASSERT_EQ(data.size(), 3u + 4560u);
    EXPECT_EQ(data.substr(0, 3), std::string("12\0", 3));
    const ShotRecordBytes third = encodeShotRecord(records[3]);
    EXPECT_EQ(data.substr(3 + 3 * 380, 380), std::string(third.begin(), third.end()));

    const std::string stored = textModeStore(data);
    // Each line feed adds one byte to the stored form, so this count gives the growth expected
    // below.
    const size_t lineFeeds = static_cast<size_t>(std::count(data.begin(), data.end(), '\n'));
    EXPECT_EQ(lineFeeds, 1u) << "the sample holds no 0x0A but the power 10";
    EXPECT_EQ(stored.size(), data.size() + 1);
    EXPECT_EQ(stored.substr(3 + 3 * 380 + 4, 5), std::string("\r\n\0\0\0", 5)) << "the power 10 of the fourth record";
    // Record 7 comes after the added 0x0D, so its power is found at 5 bytes into the record
    // instead of 4.
    EXPECT_EQ(stored.substr(3 + 7 * 380 + 5, 4), std::string("\x1a\0\0\0", 4)) << "0x1A stored as it stands";

    // Undoing the text form first puts the records back on their 380-byte steps; the 0 is the game
    // type they must have.
    const ShotLoad back = readShotSaveData(textModeLoad(stored), 0);
    EXPECT_FALSE(back.refused);
    EXPECT_EQ(back.records, records);
}

TEST(ShotSaveData, TheCountIsTheLeadingDigitsOfThreeBytes)
{
    struct Case {
        std::string head;
        int32_t count;
    };
    // Reading ends at the first byte that is not a digit: "7a9" gives 7 and "-12" gives 0. A
    // fourth digit lies outside the field, so "1234" gives 123. Shorter input is accepted too.
    const Case cases[] = {
        {std::string("12\0", 3), 12}, {"999", 999}, {std::string("0\0\0", 3), 0},
        {std::string("\0\0\0", 3), 0}, {"7a9", 7},  {"-12", 0},
        {"1234", 123},                 {"5", 5},    {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shotSaveCount(c.head), c.count) << c.head;
}

// One field of the second of three records spoilt; the first record stays,
// the spoilt one ends the reading.
TEST(ShotSaveData, EachLoadedRecordIsChecked)
{
    // One change made to a valid record, and the verdict it must get.
    struct Case {
        const char* what;
        std::function<void(ShotRecord&)> spoil;
        ShotCheck check;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Accepted are cue balls 0 and 1, in-play flags 0 and 1, powers from 0 to 1050, and finite
    // positions, spins and aim. The shooter index is not held to the four places.
    const Case cases[] = {
        {"another game type", [](ShotRecord& r) { r.gameType = 1; }, ShotCheck::OtherGameType},
        {"cue ball 2", [](ShotRecord& r) { r.cueBall = 2; }, ShotCheck::Invalid},
        {"cue ball -1", [](ShotRecord& r) { r.cueBall = -1; }, ShotCheck::Invalid},
        {"in-play flag 2", [](ShotRecord& r) { r.inPlay[9] = 2; }, ShotCheck::Invalid},
        {"in-play flag -1", [](ShotRecord& r) { r.inPlay[0] = -1; }, ShotCheck::Invalid},
        {"a position NaN", [nan](ShotRecord& r) { r.x[5] = nan; }, ShotCheck::Invalid},
        {"a position infinite", [inf](ShotRecord& r) { r.y[15] = -inf; }, ShotCheck::Invalid},
        {"side spin NaN", [nan](ShotRecord& r) { r.sideAngle = nan; }, ShotCheck::Invalid},
        {"vertical spin infinite", [inf](ShotRecord& r) { r.verticalAngle = inf; }, ShotCheck::Invalid},
        {"aim NaN", [nan](ShotRecord& r) { r.aimY = nan; }, ShotCheck::Invalid},
        {"power -1", [](ShotRecord& r) { r.power = -1; }, ShotCheck::Invalid},
        {"power 1051", [](ShotRecord& r) { r.power = 1051; }, ShotCheck::Invalid},
        {"power 1050", [](ShotRecord& r) { r.power = 1050; }, ShotCheck::Ok},
        {"power 0", [](ShotRecord& r) { r.power = 0; }, ShotCheck::Ok},
        {"a shooter outside the four", [](ShotRecord& r) { r.shooterIndex = 7; }, ShotCheck::Ok},
        {"cue ball 0", [](ShotRecord& r) { r.cueBall = 0; }, ShotCheck::Ok},
    };
    for (const Case& c : cases) {
        std::vector<ShotRecord> records(3, sampleRecord(0));
        c.spoil(records[1]);
        // The check is called on its own first, then through a whole file, where its verdict
        // decides how many records are kept.
        EXPECT_EQ(checkLoadedShot(records[1], 0), c.check) << c.what;
        const ShotLoad load = readShotSaveData(shotSaveData(records), 0);
        if (c.check == ShotCheck::Ok) {
            EXPECT_FALSE(load.refused) << c.what;
            EXPECT_EQ(load.records.size(), 3u) << c.what;
        } else {
            EXPECT_TRUE(load.refused) << c.what;
            // The third record is valid, but it comes after the refused one and so is not
            // returned.
            ASSERT_EQ(load.records.size(), 1u) << c.what;
            EXPECT_EQ(load.records[0], records[0]) << c.what;
        }
    }
}

TEST(ShotSaveData, ACountBeyondTheDataEndsAtTheLastWholeRecordWithoutRefusing)
{
    const std::vector<ShotRecord> records(3, sampleRecord(5));
    std::string data = shotSaveData(records);
    data[0] = '9';  // "93": more than the file holds
    // Leaves 280 of the third record's 380 bytes. A record that is not whole is dropped without
    // being treated as refused, so two are returned.
    data.resize(data.size() - 100);  // the third record cut short
    ShotLoad load = readShotSaveData(data, 5);
    EXPECT_FALSE(load.refused);
    EXPECT_EQ(load.records.size(), 2u);

    // A count below the records present reads only that many; none for 0.
    data = shotSaveData(records);
    data[0] = '1';
    // The NUL ends the digits, so the count reads as 1 although three records follow.
    data[1] = '\0';
    EXPECT_EQ(readShotSaveData(data, 5).records.size(), 1u);
    data[0] = '0';
    EXPECT_TRUE(readShotSaveData(data, 5).records.empty());
    EXPECT_TRUE(readShotSaveData("", 5).records.empty());
}

} // namespace
} // namespace billiards
