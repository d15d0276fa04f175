/*
 * Runs the lookup over one text that mixes line endings, comments, duplicates and a broken header,
 * then the reader over a small file it writes and removes.
 */
#include "platform/files/ini_text.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(IniText, FindsValuesBySectionAndNameWithoutRegardToCase)
{
    const char* text =
        "; comment\n"
        "Name=outside any section\n"
        "[Network]\r\n"
        "  SendScramblerSeed = 0x6B2D \r\n"
        "# skipped=1\n"
        "[login]\n"
        "SupportAddress=help@example.invalid\n"
        "supportaddress=second\n"
        "Empty=\n"
        "[Broken\n"
        "SupportAddress=not in login\n";
    struct Case { const char* section; const char* name; std::optional<std::string_view> value; };
    // An empty value is found as "", distinct from nullopt for a missing name. The last case shows
    // that lines before the first header belong to no section, not to one named "".
    for (Case c : {Case{"network", "sendscramblerseed", "0x6B2D"},
                   Case{"Login", "SupportAddress", "help@example.invalid"},
                   Case{"Login", "Empty", ""},
                   Case{"Login", "Missing", std::nullopt},
                   Case{"Other", "SupportAddress", std::nullopt},
                   Case{"", "Name", std::nullopt}}) {
        EXPECT_EQ(iniValue(text, c.section, c.name), c.value) << c.section << "/" << c.name;
    }
}

TEST(IniText, ReadTextFileRefusesMissingAndOversizedFiles)
{
    EXPECT_FALSE(readTextFile("/nonexistent/settings.ini").has_value());
    std::string path = testing::TempDir() + "ini_text_test.ini";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("[A]\nb=c\n", f);
    std::fclose(f);
    ASSERT_TRUE(readTextFile(path).has_value());
    EXPECT_EQ(*readTextFile(path), "[A]\nb=c\n");
    // The file holds 8 bytes, so the first chunk already exceeds the limit of 4 and nothing is
    // returned, not a shortened text.
    EXPECT_FALSE(readTextFile(path, 4).has_value());
    std::remove(path.c_str());
}

} // namespace
} // namespace plat
