/*
 * Checks how cutLineDbcs copies the front of a CP949 text into a buffer, up to a byte limit, and
 * returns a pointer to what is left, or null once nothing is. One test goes through single cuts at
 * the limit's edges; the other feeds each rest back in until null and joins the pieces again.
 */
#include "framework2d/views/cut_line.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace fw2d {
namespace {

// When restIsNull is set, rest is not compared.
struct CutCase {
    const char* name;
    std::string text;  // CP949
    int32_t limit;
    std::string piece;
    bool restIsNull;
    std::string rest;
};

TEST(CutLineDbcs, CutsOnCharacterBoundaries)
{
    const std::string han = plat::cp949("한");
    const std::string hangul = plat::cp949("한글");
    const CutCase cases[] = {
        {"ascii longer than the limit", "abcdefghij", 5, "abcde", false, "fghij"},
        {"fits whole", "abc", 5, "abc", true, ""},
        {"exactly the limit", "abcde", 5, "abcde", true, ""},
        {"double byte would straddle the limit", "abcd" + han, 5, "abcd", false, han},
        {"double byte ends on the limit", "a" + han, 3, "a" + han, true, ""},
        {"two double bytes, room for one and a half", hangul, 3, han, false, plat::cp949("글")},
        {"stray lead byte at the end counts alone", "ab\xB0", 5, "ab\xB0", true, ""},
        {"empty text", "", 5, "", true, ""},
        {"limit 2 copies nothing", "abcdef", 2, "", false, "abcdef"},
        {"limit 0 copies nothing", "abcdef", 0, "", false, "abcdef"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        char destination[64];
        // With the buffer full of X, the closing NUL has to come from the cut itself for the
        // comparison to hold.
        std::memset(destination, 'X', sizeof destination);
        const char* rest = cutLineDbcs(destination, c.text.c_str(), c.limit);
        EXPECT_EQ(std::string(destination), c.piece);
        if (c.restIsNull) {
            EXPECT_EQ(rest, nullptr);
        } else {
            // Stops here on null, since a std::string must not be built from a null pointer.
            ASSERT_NE(rest, nullptr);
            EXPECT_EQ(std::string(rest), c.rest);
        }
    }
}

TEST(CutLineDbcs, PiecesJoinBackToTheTextAndNeverSplitACharacter)
{
    const std::string text = plat::cp949("대기실 a 1:1 채팅 hello 안녕하세요 x 원") + "zz";
    // Starts at 3 because limit 2 copies nothing and returns the same text, which would never
    // finish. The 16-byte piece holds the largest limit, 12, and its NUL.
    for (int32_t limit = 3; limit <= 12; ++limit) {
        SCOPED_TRACE(limit);
        std::string joined;
        const char* rest = text.c_str();
        int pieces = 0;
        while (rest) {
            char piece[16];
            rest = cutLineDbcs(piece, rest, limit);
            std::string p(piece);
            ASSERT_LE(p.size(), std::size_t(limit));
            ASSERT_FALSE(p.empty());
            // Each piece is whole characters: no lead byte without its trail byte.
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (plat::isCp949LeadByte(uint8_t(p[i]))) {
                    // The extra step passes over the trail byte, so it is not tested as a lead
                    // byte itself.
                    ASSERT_LT(++i, p.size()) << "split character at the end of a piece";
                }
            }
            // These three bytes are U+FFFD in UTF-8, the mark a decoder leaves for a broken
            // character.
            EXPECT_EQ(plat::cp949ToUtf8(p).find("\xEF\xBF\xBD"), std::string::npos);
            joined += p;
            // Ends the loop with a failure if the cuts stop making progress.
            ASSERT_LT(++pieces, 200);
        }
        EXPECT_EQ(joined, text);
    }
}

} // namespace
} // namespace fw2d
