/*
 * Checks the parser on texts written in the test, good and bad, and then the file loader on the
 * settings file kept in the source tree.
 */
#include "framework2d/net/net_settings.h"

#include "framework2d/net/tests/net_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace fw2d {
namespace {

TEST(NetSettings, ReadsTheNetworkSection)
{
    NetSettings s;
    // Section and key names match in any letter case, blanks around key and value are dropped, and
    // both decimal and 0x numbers work. The seed under [Other] must not be taken.
    ASSERT_TRUE(parseNetSettings("; comment\r\n[Other]\r\nSendScramblerSeed=1\r\n"
                                 "[network]\r\n sendscramblerseed = 0x1F2E \r\nReceiveScramblerKey=200\r\n"
                                 "ClientStampValue=0xFFFFFFFF\r\n",
                                 s));
    EXPECT_EQ(s.sendSeed, 0x1F2E);
    EXPECT_EQ(s.receiveKey, 200);
    EXPECT_EQ(s.clientStamp, 0xFFFFFFFFu);
}

TEST(NetSettings, MissingOrOutOfRangeValuesFail)
{
    // Three rows go one past the range: 0x10000 for 16 bits, 256 for 8 and 0x100000000 for 32. The
    // others lack a key or the section, or hold a negative or half-numeric value.
    const char* bad[] = {
        "[Network]\nSendScramblerSeed=1\nReceiveScramblerKey=2\n",
        "[Network]\nSendScramblerSeed=0x10000\nReceiveScramblerKey=2\nClientStampValue=3\n",
        "[Network]\nSendScramblerSeed=1\nReceiveScramblerKey=256\nClientStampValue=3\n",
        "[Network]\nSendScramblerSeed=1\nReceiveScramblerKey=2\nClientStampValue=0x100000000\n",
        "[Network]\nSendScramblerSeed=-1\nReceiveScramblerKey=2\nClientStampValue=3\n",
        "[Network]\nSendScramblerSeed=12abc\nReceiveScramblerKey=2\nClientStampValue=3\n",
        "SendScramblerSeed=1\nReceiveScramblerKey=2\nClientStampValue=3\n",
        "",
    };
    for (const char* text : bad) {
        // Preset to 7 so that a failed parse which had already stored the seed would be noticed.
        NetSettings s{7, 7, 7};
        EXPECT_FALSE(parseNetSettings(text, s)) << text;
        EXPECT_EQ(s.sendSeed, 7);
    }
}

TEST(NetSettings, TheInstalledFileLoadsAndAMissingFileFails)
{
    NetSettings s;
    EXPECT_TRUE(loadNetSettings(testing::installedSettingsPath(), s));
    EXPECT_FALSE(loadNetSettings(testing::sourceRoot() + "/settings/no-such-file.ini", s));
}

} // namespace
} // namespace fw2d
