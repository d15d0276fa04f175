/*
 * Checks lookups, buffer cuts, integer parsing and edits of profile files against a real file on
 * disk. Each test writes its starting text through the fixture, calls the public functions, and
 * compares either the returned values or the file's exact bytes. Korean literals pass through
 * cp949() on both sides, so lengths and comparisons are in CP949 bytes.
 */
#include "platform/profile/profile_file.h"

#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace plat {
namespace {

namespace fs = std::filesystem;

class ProfileFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side from sharing a file.
        file = fs::path(testing::TempDir()) / ("profile-" + std::to_string(::getpid()) + ".ini");
        fs::remove(file);
    }
    void TearDown() override { fs::remove(file); }
    // Binary mode keeps line breaks and CP949 bytes as given. The temporary stream closes at the
    // end of the statement, so the text is on disk before the next call reads it.
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // The fallback text tells a missing file from an empty one.
    std::string read() const { return readWholeFile(file, 1 << 20).value_or("<missing>"); }

    fs::path file;
};

TEST_F(ProfileFileTest, LookupsFollowTheProfileRules)
{
    write(cp949("; a comment=not a key\r\n"
          "loose=before any section\r\n"
          "[Main]\r\n"
          "  Name = 포커 게임  \r\n"
          "Quoted=\"  spaced  \"\r\n"
          "Single='x'\r\n"
          "Half=\"open\r\n"
          "name=second\r\n"
          "Empty=\r\n"
          "[ main ]\r\n"
          "Other=in the second Main\r\n"
          "[Start Page]\r\n"
          "Flag=256\r\n"));
    struct Case { const char* section; const char* key; const char* value; };
    // "(default)" as the expected value means the lookup found nothing, whereas "Empty" is found
    // and gives an empty string.
    const Case cases[] = {
        {"MAIN", "name", "포커 게임"},      // case and blanks; the first match wins
        {"Main", "Quoted", "  spaced  "}, // one pair of quotes goes, what they hold stays
        {"Main", "Single", "x"},
        {"Main", "Half", "\"open"},
        {"Main", "Empty", ""},
        {"Main", "Other", "(default)"},   // only the first section of a name is read
        {"Main", "Missing", "(default)"},
        {"", "loose", "(default)"},
        {"start page", "FLAG", "256"},
        {"Nowhere", "Name", "(default)"},
    };
    // A buffer of 300 is far longer than these values, so no cut plays a part.
    for (const Case& c : cases)
        EXPECT_EQ(profileString(file, c.section, c.key, "(default)", 300), cp949(c.value)) << c.section << "/" << c.key;
}

TEST_F(ProfileFileTest, ValuesAndDefaultsAreCutToTheBufferOnACharacterBoundary)
{
    write(cp949("[A]\nText=a가나\n"));  // 1 + 2 + 2 bytes
    struct Case { std::size_t buffer; const char* value; };
    // One byte goes to the terminating zero. A buffer of 3 leaves 2 bytes, which hold "a" and half
    // of the next character, so only "a" comes back; a buffer of 4 holds both.
    for (const Case& c : {Case{0, ""}, Case{1, ""}, Case{2, "a"}, Case{3, "a"}, Case{4, "a가"}, Case{5, "a가"},
                          Case{6, "a가나"}, Case{99, "a가나"}})
        EXPECT_EQ(profileString(file, "A", "Text", "", c.buffer), cp949(c.value)) << c.buffer;
    EXPECT_EQ(profileString(file, "A", "Missing", "default", 4), "def");
}

TEST_F(ProfileFileTest, IntegersAreDecimalWithTheirDefaults)
{
    struct Case { const char* text; uint32_t value; };
    // Parsing stops at the first byte that is no digit, so "0x10" gives 0. Only the empty text
    // gives the default 99.
    for (const Case& c : {Case{"256", 256}, Case{" 42 ", 42}, Case{"+7", 7}, Case{"-1", 4294967295u},
                          Case{"12abc", 12}, Case{"abc", 0}, Case{"0x10", 0}, Case{"", 99},
                          Case{"4294967296", 0}, Case{"4294967295", 4294967295u}})
        EXPECT_EQ(parseProfileInt(c.text, 99), c.value) << c.text;

    write("[Start Page]\nFlag=256\n");
    EXPECT_EQ(profileInt(file, "start page", "flag", 2), 256u);
    EXPECT_EQ(profileInt(file, "Start Page", "Missing", 2), 2u);
    EXPECT_EQ(profileInt(file.string() + ".none", "Start Page", "Flag", 2), 2u) << "a missing file";
}

TEST_F(ProfileFileTest, WritesChangeOneLineAndKeepTheRest)
{
    write("; settings\r\n"
          "[Main]\r\n"
          "Name=old\r\n"
          "Keep=1\r\n"
          "\r\n"
          "[Other]\r\n"
          "X=y");
    // The names differ in case from the file's, yet the line must keep the spelling "Name".
    ASSERT_TRUE(writeProfileString(file, "MAIN", "NAME", cp949("새 이름")));
    // Expected above the blank line that ends the section.
    ASSERT_TRUE(writeProfileString(file, "main", "Added", "2"));
    // "X=y" has no line break, so one must be added before "Z=3".
    ASSERT_TRUE(writeProfileString(file, "Other", "Z", "3"));
    ASSERT_TRUE(writeProfileString(file, "rename", "C:\\a.dll", "C:\\a.tmp"));
    ASSERT_TRUE(writeProfileString(file, "Main", "Keep", std::nullopt));
    // Removing an absent key must succeed and change nothing.
    ASSERT_TRUE(writeProfileString(file, "Main", "Never there", std::nullopt));
    EXPECT_EQ(read(), cp949("; settings\r\n"
                            "[Main]\r\n"
                            "Name=새 이름\r\n"
                            "Added=2\r\n"
                            "\r\n"
                            "[Other]\r\n"
                            "X=y\r\n"
                            "Z=3\r\n"
                            "[rename]\r\n"
                            "C:\\a.dll=C:\\a.tmp\r\n"));
}

TEST_F(ProfileFileTest, WritesThatCannotStandOnOneLineChangeNothing)
{
    write("[Main]\nName=old\n");
    EXPECT_FALSE(writeProfileString(file, "Main", "Name", "two\nlines"));
    EXPECT_FALSE(writeProfileString(file, "Main", "a=b", "x"));
    EXPECT_FALSE(writeProfileString(file, "Ma]in", "Name", "x"));
    EXPECT_FALSE(writeProfileString(file, "Main", "", "x"));
    // One comparison covers all four refusals, since any stray write would show here.
    EXPECT_EQ(read(), "[Main]\nName=old\n");

    fs::remove(file);
    ASSERT_TRUE(writeProfileString(file, "New", "Key", "v")) << "a missing file is made";
    // New text has no "\r\n" to follow, so its lines end in "\n".
    EXPECT_EQ(read(), "[New]\nKey=v\n");
}

} // namespace
} // namespace plat
