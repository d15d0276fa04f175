// The registration dialogs' checks without a window: the resident number's
// rows (pairs, the month table with February's 29, the century bound, the
// second part's first digit) and the paid period's dates in local time.
#include "launcher/launch/account_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace launcher {
namespace {

struct ResidentCase {
    const char* part1;
    const char* part2;
    bool valid;
};

TEST(ResidentNumber, TheRowsOfTheCheck)
{
    const ResidentCase cases[] = {
        {"800101", "1234567", true},
        {"000101", "1234567", false},   // yy is 0
        {"990229", "2234567", true},    // February always allows 29
        {"990230", "1234567", false},
        {"990431", "1234567", false},   // April has 30
        {"991231", "1234567", true},
        {"991301", "1234567", false},
        {"990100", "1234567", false},
        {"800101", "3234567", false},   // the second part starts with 1 or 2
        {"80010a", "1234567", false},
        {"800101", "12345 7", false},
        {"80010", "1234567", false},
        {"800101", "12345678", false},
        {"250101", "1234567", true},    // 1925
        {"", "", false},
    };
    for (const ResidentCase& c : cases)
        EXPECT_EQ(validResidentNumber(c.part1, c.part2, 2026), c.valid) << c.part1 << "-" << c.part2;
}

TEST(ResidentNumber, AYearAfterTheCurrentOneIsRefused)
{
    // The century is always 1900: 1999 is past in 2026, but not in 1998.
    EXPECT_TRUE(validResidentNumber("990101", "1234567", 2026));
    EXPECT_FALSE(validResidentNumber("990101", "1234567", 1998));
    EXPECT_TRUE(validResidentNumber("980101", "1234567", 1998));
}

TEST(UserIdBlanks, BlankTabAndLineBreaksAreBlanks)
{
    for (const char* id : {"a b", "a\tb", "a\nb", "a\rb", " ab"})
        EXPECT_TRUE(hasBlank(id)) << id;
    EXPECT_FALSE(hasBlank("kim_01"));
}

TEST(PaidPeriodDates, AreTheLocalDatesOfThePattern)
{
    const char* saved = std::getenv("TZ");
    std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    // 2000-01-01 00:00 UTC is 09:00 in Seoul; 1999-12-31 16:00 UTC is already the next day there.
    EXPECT_EQ(formatLocalDate(946684800u, "%Y-%m-%d"), "2000-01-01");
    EXPECT_EQ(formatLocalDate(946670400u, "%Y-%m-%d"), "2000-01-01");
    EXPECT_EQ(formatLocalDate(978307200u, "%Y.%m.%d"), "2001.01.01");
    if (previous)
        ::setenv("TZ", previous->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace launcher
