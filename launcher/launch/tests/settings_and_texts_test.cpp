// The settings file's values and refusals, and the insert formatter that
// fills the string table's texts.
#include "launcher/launch/launcher_settings.h"
#include "launcher/launch/string_table.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

// Feeds settings text to the parser and checks the values it stores, the defaults it leaves and
// the texts it refuses, then checks how inserts are placed into format texts. The settings tests
// start from a fresh LauncherSettings, so a value not named in the text can only be the default.
// The formatter test mixes printf-like places, numbered places and string-table entries.
TEST(LauncherSettings, TheFileGivesItsValuesAndKeepsTheDefaultsOfTheOthers)
{
    LauncherSettings s;
    std::string error;
    ASSERT_TRUE(parseLauncherSettings("[Portal]\nPasswordValueA = 9062\nPortalHomePage=http://www.example/\n"
                                      "[Credentials]\nDecodeKey=-12\n"
                                      "BitTable=31,30,29,28,27,26,25,24,23,22,21,20,19,18,17,16,15,14,13,12,11,10,9,8,"
                                      "7,6,5,4,3,2,1,0\n[Game]\nHandshakeTimeoutMs=0x100\n"
                                      "[Upgrade]\nFtpPort=2121\nPublicKey=" + std::string(64, 'a') + "\n",
                                      s, error))
        << error;
    EXPECT_EQ(s.passwordValueA, "9062");
    EXPECT_EQ(s.portalHomePage, "http://www.example/");
    EXPECT_EQ(s.decodeKey, -12);
    EXPECT_EQ(s.bitTable[0], 31);
    EXPECT_EQ(s.bitTable[31], 0);
    // The 0x prefix makes the number hexadecimal: 0x100 is 256.
    EXPECT_EQ(s.handshakeTimeoutMs, 256u);
    EXPECT_EQ(s.relayQueueBytes, 1u << 20);
    EXPECT_EQ(s.passwordValueB, "");
    EXPECT_EQ(s.ftpPort, 2121);
    EXPECT_EQ(s.upgradePublicKey, std::string(64, 'a'));
    EXPECT_EQ(s.upgradeManifest, "manifest.sig");
}

TEST(LauncherSettings, AMalformedValueOrAMissingFileIsRefused)
{
    // In order: too few table entries, 0 twice with 1 absent, a word for a number, an empty
    // number, a port below and one above 1 to 65535, a short key, and a key with letters that are
    // not hexadecimal.
    const char* bad[] = {
        "[Credentials]\nBitTable=0,1,2\n",
        "[Credentials]\nBitTable=0,0,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31\n",
        "[Credentials]\nDecodeKey=twelve\n",
        "[Game]\nRelayQueueBytes=\n",
        "[Upgrade]\nFtpPort=0\n",
        "[Upgrade]\nFtpPort=65536\n",
        "[Upgrade]\nPublicKey=0123\n",
        "[Upgrade]\nPublicKey=zz23456789012345678901234567890123456789012345678901234567890123\n",
    };
    for (const char* text : bad) {
        LauncherSettings s;
        std::string error;
        EXPECT_FALSE(parseLauncherSettings(text, s, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    LauncherSettings s;
    std::string error;
    EXPECT_FALSE(loadLauncherSettings("/nonexistent/launcher.ini", s, error));
}

TEST(InsertTexts, PlacesAreFilledAndInsertsStayText)
{
    EXPECT_EQ(insertTexts(launcherString(123), {"당구"}), "당구을(를) 시작합니다.");
    // A minus sign pads on the right, a plain width on the left.
    EXPECT_EQ(insertTexts("%-5s|%5s", {"ab", "cd"}), "ab   |   cd");
    // Numbered places count from 1 and may come in any order.
    EXPECT_EQ(insertTexts("%2 then %1", {"a", "b"}), "b then a");
    EXPECT_EQ(insertTexts("%1!d! files", {"3"}), "3 files");
    // There is one insert for two places: the second place becomes empty, and the %s inside the
    // insert is not filled again.
    EXPECT_EQ(insertTexts("%s and %s", {"%s%n"}), "%s%n and ") << "an insert is never a format";
    EXPECT_EQ(insertTexts("100%% %q", {}), "100% %q");
    EXPECT_STREQ(launcherString(131), "게임 프로그램과 연결이 종료되었습니다.");
    // An unknown id gives an empty text, not a null pointer.
    EXPECT_STREQ(launcherString(9999), "");
}

} // namespace
} // namespace launcher
