// Credential decoding: the round trip through the portal's code, and the
// rules of the digits, the groups and the key.
#include "launcher/launch/credential.h"
#include "launcher/launch/tests/credential_encoder.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

using testing::encodeCredential;
using testing::reversedBitTable;

TEST(Credential, AnIdComesBackFromItsCodeForAnyKeyAndTable)
{
    const std::string ids[] = {"kim", "abcd", "player01", "TOLVIRD", "a", "\xB1\xE8\xC3\xB6\xBC\xF6"};
    const int32_t keys[] = {0, 1, -7, 123456789, INT32_MIN};
    for (const BitTable& table : {identityBitTable(), reversedBitTable()})
        for (int32_t key : keys)
            for (const std::string& id : ids) {
                std::string code = encodeCredential(id, key, table);
                EXPECT_EQ(code.size() % 7, 0u);
                EXPECT_EQ(decodeCredential(code, key, table), id) << id << " key " << key;
            }
}

TEST(Credential, DigitsGroupsAndKeyFollowTheirRules)
{
    const BitTable id = identityBitTable();
    EXPECT_EQ(base36Value("1000000"), 1u) << "the first character is the least significant";
    EXPECT_EQ(base36Value("0100000"), 36u);
    EXPECT_EQ(base36Value("Z000000"), 35u);
    EXPECT_EQ(base36Value("a000000"), 42u) << "lower case is not folded";
    EXPECT_EQ(base36Value("000000Z"), 35u * 2176782336u) << "wraps modulo 2^32";
    EXPECT_EQ(scrambleBits(0x80000001u, reversedBitTable()), 0x80000001u);
    EXPECT_EQ(scrambleBits(0x00000003u, reversedBitTable()), 0xC0000000u);

    EXPECT_EQ(decodeCredential("", 5, id), "");
    // "0000000" with key 0x00343332 decodes to the bytes of 0 - key: CE CC CB FF.
    EXPECT_EQ(decodeCredential("0000000", 0x00343332, id), "\xCE\xCC\xCB\xFF");
    // A group whose bytes hold a zero ends the id there.
    std::string code = encodeCredential("ab", 0, id) + encodeCredential("cdef", 0, id);
    EXPECT_EQ(decodeCredential(code, 0, id), "ab");
    // The same code under another key is another id.
    EXPECT_NE(decodeCredential(encodeCredential("kim", 9, id), 10, id), "kim");
    // Only whole groups count.
    EXPECT_EQ(decodeCredential(encodeCredential("kim", 0, id) + "ZZ", 0, id), "kim");
}

TEST(Credential, OnlyAPermutationIsABitTable)
{
    BitTable t = identityBitTable();
    EXPECT_TRUE(isPermutation(t));
    EXPECT_TRUE(isPermutation(reversedBitTable()));
    t[3] = 4;
    EXPECT_FALSE(isPermutation(t));
    t[3] = 32;
    EXPECT_FALSE(isPermutation(t));
}

} // namespace
} // namespace launcher
