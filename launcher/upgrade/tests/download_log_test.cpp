// The download log byte for byte, written out from its layout, and a
// reader that refuses every cut or inflated log without taking memory for it.
#include "launcher/upgrade/download_log.h"
#include "platform/compiler/false_alarms.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

std::vector<uint8_t> golden()
{
    // installed 2, target 3, two names: "a.dat" and a name of 300 bytes
    // (length 0xFF, then u16 300 = 2C 01).
    std::vector<uint8_t> b = {0x02, 0x00, 0x03, 0x00, 0x02, 0x00, 0x05, 'a', '.', 'd', 'a', 't', 0xFF, 0x2C, 0x01};
    // g++ 12's false alarm on growing a vector of bytes (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Warray-bounds")
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wstringop-overread")
    b.insert(b.end(), 300, 'n');
    SUITE_GCC_FALSE_ALARM_END
    SUITE_GCC_FALSE_ALARM_END
    return b;
}

TEST(DownloadLog, GoldenBytes)
{
    DownloadLog log{2, 3, {"a.dat", std::string(300, 'n')}};
    EXPECT_EQ(encodeDownloadLog(log), golden());
    auto back = decodeDownloadLog(golden().data(), golden().size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->installedVersion, 2);
    EXPECT_EQ(back->targetVersion, 3);
    EXPECT_EQ(back->names, log.names);
}

TEST(DownloadLog, TheLongFormsOfCountAndLength)
{
    struct Case {
        const char* name;
        DownloadLog log;
        std::vector<uint8_t> prefix;  // the bytes the log starts with
    } cases[] = {
        {"name of 254 bytes", {1, 2, {std::string(254, 'x')}}, {1, 0, 2, 0, 1, 0, 0xFE}},
        {"name of 255 bytes", {1, 2, {std::string(255, 'x')}}, {1, 0, 2, 0, 1, 0, 0xFF, 0xFF, 0x00}},
        {"name of 65535 bytes", {1, 2, {std::string(65535, 'x')}}, {1, 0, 2, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {"65535 names", {1, 2, std::vector<std::string>(65535, "f")}, {1, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 'f'}},
        {"no names", {7, 8, {}}, {7, 0, 8, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = encodeDownloadLog(c.log);
        ASSERT_GE(bytes.size(), c.prefix.size()) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.name;
        auto back = decodeDownloadLog(bytes.data(), bytes.size());
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->names, c.log.names) << c.name;
    }
}

TEST(DownloadLog, ACutOrInflatedLogIsRefused)
{
    std::vector<uint8_t> bytes = golden();
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(decodeDownloadLog(bytes.data(), n)) << "cut at " << n;
    // A count of four billion names, and a name of four billion bytes, in a
    // few bytes: refused before anything is made for them.
    std::vector<uint8_t> manyNames = {1, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 'a', 'b', 'c'};
    EXPECT_FALSE(decodeDownloadLog(manyNames.data(), manyNames.size()));
    std::vector<uint8_t> longName = {1, 0, 2, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'};
    EXPECT_FALSE(decodeDownloadLog(longName.data(), longName.size()));
}

} // namespace
} // namespace launcher
