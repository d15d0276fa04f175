#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace plat {
namespace {

TEST(Cp949, RoundTripsKoreanAndAscii)
{
    std::string utf8 = "에러 OK 실행 인자가 부족합니다.";
    std::string bytes = utf8ToCp949(utf8);
    EXPECT_EQ(bytes.substr(0, 2), "\xBF\xA1") << "에 is B0A1-range double-byte CP949";
    EXPECT_EQ(cp949ToUtf8(bytes), utf8);
}

TEST(Cp949, UnrepresentableAndMalformedInputIsReplacedNotDropped)
{
    EXPECT_EQ(utf8ToCp949("a\xF0\x9F\x98\x80" "b"), "a?b");
    EXPECT_EQ(cp949ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(cp949ToUtf8("ab\xB0"), "ab\xEF\xBF\xBD") << "a lead byte cut off at the end";
}

// A name that must come back as it was written has no lossy form: a
// character CP949 lacks, or bytes that are not UTF-8, give nothing.
TEST(Cp949, AnExactConversionRefusesWhatWouldComeBackChanged)
{
    EXPECT_EQ(exactCp949("게임/poker?"), utf8ToCp949("게임/poker?"));
    EXPECT_EQ(exactCp949(""), "");
    for (const char* text : {"/home/josé", "a\xF0\x9F\x98\x80", "a\xFF"})
        EXPECT_EQ(exactCp949(text), std::nullopt) << text;
}

TEST(Cp949, EachConversionStartsAfreshOnEveryThread)
{
    // A conversion cut short in the middle of a character leaves nothing
    // behind for the next one, on this thread or another.
    EXPECT_EQ(cp949ToUtf8("a\xBF"), "a\xEF\xBF\xBD");
    EXPECT_EQ(cp949ToUtf8("\xBF\xA1"), "에");
    EXPECT_EQ(utf8ToCp949("\xEC\x97"), "?");
    EXPECT_EQ(utf8ToCp949("에"), "\xBF\xA1");
    EXPECT_EQ(utf8ToCp949(std::string("a\0b\\", 4)), std::string("a\0b\\", 4)) << "plain ASCII as it is";
    std::string onOtherThread;
    std::thread([&] { onOtherThread = cp949ToUtf8(utf8ToCp949("실행 a")); }).join();
    EXPECT_EQ(onOtherThread, "실행 a");
}

TEST(Cp949, FitLengthNeverSplitsADoubleByteCharacter)
{
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    std::string text = "a" + utf8ToCp949("가나") + "b";  // a, 2 bytes, 2 bytes, b
    SUITE_GCC_FALSE_ALARM_END
    struct Case { std::size_t max; std::size_t fit; };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 3}, Case{5, 5}, Case{6, 6}, Case{99, 6}})
        EXPECT_EQ(cp949FitLength(text.data(), text.size(), c.max), c.fit) << c.max;
}

TEST(Cp949, CopyFieldCutsOnBoundaryAndZeroesTheRest)
{
    std::string text = utf8ToCp949("가나다");  // 6 bytes
    char field[6];
    std::memset(field, 'X', sizeof field);
    cp949CopyField(field, sizeof field, text);
    EXPECT_EQ(std::string(field), text.substr(0, 4));
    EXPECT_EQ(field[4], 0);
    EXPECT_EQ(field[5], 0);
}

} // namespace
} // namespace plat

namespace plat {
namespace {

TEST(Cp949, CopyFieldOfNothingEmptiesTheField)
{
    char field[4] = {'a', 'b', 'c', 'd'};
    cp949CopyField(field, sizeof field, std::string_view());
    EXPECT_EQ(std::string(field, 4), std::string(4, '\0'));
}

} // namespace
} // namespace plat

namespace plat {
namespace {

// A name in a box: what CP949 can spell stays as it is, what it cannot is
// spelled so that a person can tell which name it was.
TEST(Cp949, ALegibleNameSpellsWhatCp949CannotAsCodePoints)
{
    struct Case {
        const char* utf8;
        const char* legible;  // in UTF-8, as cp949ToUtf8 reads it back
    } cases[] = {
        {"Games/당구", "Games/당구"},
        {"Zoë café 당구", "Zo<U+00EB> caf<U+00E9> 당구"},
        {"a😀b", "a<U+1F600>b"},
        {"bad\xFF" "byte", "bad<FF>byte"},
        {"cut\xEB\x8B", "cut<EB><8B>"},
        {"over\xC0\xAF", "over<C0><AF>"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string legible = legibleCp949(c.utf8);
        EXPECT_EQ(cp949ToUtf8(legible), c.legible) << c.utf8;
        EXPECT_EQ(legible.find('?'), std::string::npos) << c.utf8;
    }
}

} // namespace
} // namespace plat
