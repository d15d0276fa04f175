#include "platform/encoding/ascii_case.h"

#include <gtest/gtest.h>

namespace {

struct NoCaseCase {
    const char* a;
    const char* b;
    bool equal;
};

// Only A to Z fold: bytes above 0x7F (UTF-8 and CP949 characters) compare as
// they are, whatever the locale would make of them.
TEST(AsciiCase, OnlyTheLettersAToZFold)
{
    const NoCaseCase cases[] = {
        {"Image\\pokerLobyBoard.img", "image\\POKERLOBYBOARD.IMG", true},
        {"[Server]", "[server]", true},
        {"abc", "abcd", false},
        {"a@", "A`", false},     // '@' and '`' sit beside the letters but do not fold
        {"\xC1", "\xE1", false}, // Latin-1's upper and lower A-grave stay apart
        {"\xB0\xA1", "\xB0\xA1", true},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::equalsAsciiNoCase(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
}

} // namespace
