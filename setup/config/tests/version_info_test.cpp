/*
 * Checks that version texts pack into 64 bits, that malformed ones are refused, and that a sidecar
 * record survives formatting and parsing.
 */
#include "setup/config/version_info.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

TEST(SetupConfigVersionInfo, FileVersionsAndSidecarsRoundTrip)
{
    struct Case { const char* text; std::optional<uint64_t> version; };
    // Parts fill from the top: "4" lands in the highest 16 bits. 65535 still fits a part, 65536
    // does not.
    for (const Case& c : {Case{"1.2.3.4", 0x0001000200030004ull}, Case{"4", 0x0004000000000000ull},
                          Case{"65535.0.0.1", 0xFFFF000000000001ull}, Case{"65536", std::nullopt},
                          Case{"1..2", std::nullopt}, Case{"1.2.3.4.5", std::nullopt}, Case{"", std::nullopt},
                          Case{"a.b", std::nullopt}})
        EXPECT_EQ(parseFileVersion(c.text), c.version) << c.text;

    VersionInfo info{0x0004000005650004ull, 1042, 949};
    // The third-from-last group 0x0565 is 1381 in decimal, hence 4.0.1381.4.
    EXPECT_EQ(formatVersionInfo(info), "[Version Info]\nFileVersion=4.0.1381.4\nLanguage=1042\nCodePage=949\n");
    EXPECT_EQ(parseVersionInfo(formatVersionInfo(info)), info);
    EXPECT_FALSE(parseVersionInfo("[Version Info]\nLanguage=1042\n")) << "no version, no record";
}

} // namespace
} // namespace setup
