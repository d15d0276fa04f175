/*
 * Checks the interval timers and the small utilities against fixed expected results. Tests that
 * depend on time install a ManualClock through ScopedClock and move it themselves. The box test
 * reads what MessageBoxRecorder captured, and the log tests run inside a temporary folder that
 * their fixture makes current.
 */
#include "framework2d/core/interval_timer.h"
#include "framework2d/core/utilities.h"

#include "platform/dialogs/message_box.h"
#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fw2d {
namespace {

TEST(FormatThousands, GroupsOfThreeFromTheRight)
{
    struct Case { uint64_t value; const char* text; };
    // The last case is the largest 64-bit value: 20 digits and 6 commas, 26 characters before the
    // terminator.
    for (Case c : {Case{0, "0"}, Case{7, "7"}, Case{100, "100"}, Case{999, "999"}, Case{1000, "1,000"},
                   Case{1234567, "1,234,567"}, Case{4294967296ull, "4,294,967,296"},
                   Case{18446744073709551615ull, "18,446,744,073,709,551,615"}}) {
        char out[32];
        std::size_t len = formatThousands(out, c.value);
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(len, std::strlen(c.text));
    }
    char halves[32];
    formatThousands(halves, 0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_STREQ(halves, "18,446,744,073,709,551,615");
}

TEST(IntervalTimers, MeasureAcrossTheClockWrap)
{
    // Starts 256 ms before the 32-bit wrap, so the wrap falls inside the 500 ms interval and the
    // checks at 499 ms already compare across it.
    plat::ManualClock clock(0xFFFFFF00u);
    plat::ScopedClock use(clock);
    IntervalTimer t;
    timerStart(t, 500);
    clock.advance(499);
    EXPECT_FALSE(timerExpired(t));
    // A refused tick must leave start alone, or the expiry one millisecond later would not come.
    EXPECT_FALSE(timerTick(t));
    EXPECT_TRUE(timerElapsed(t, 499));
    clock.advance(1);  // past the wrap now
    EXPECT_TRUE(timerExpired(t));
    EXPECT_TRUE(timerTick(t));
    EXPECT_EQ(t.start, clock.now());
    EXPECT_FALSE(timerExpired(t)) << "a tick restarts the interval";
}

TEST(LinePoints, EvenlySpacedWithExactEnds)
{
    struct Case {
        int x0, y0, x1, y1, count;
        std::vector<LinePoint> expected;
    };
    // In the steep case y leads: point 1 has a y step of 1 * 9 / 3 = 3 and x follows as 3 * 3 / 9
    // = 1. In the last case the middle step is 1 * 7 / 2 = 3.
    std::vector<Case> cases = {
        {0, 0, 10, 0, 3, {{0, 0}, {5, 0}, {10, 0}}},
        {10, 0, 0, 0, 3, {{10, 0}, {5, 0}, {0, 0}}},
        {0, 0, 3, 9, 4, {{0, 0}, {1, 3}, {2, 6}, {3, 9}}},       // steep
        {0, 0, -6, -3, 4, {{0, 0}, {-2, -1}, {-4, -2}, {-6, -3}}},  // both negative
        {0, 0, 10, 10, 3, {{0, 0}, {5, 5}, {10, 10}}},            // diagonal takes the flat branch
        {0, 0, 7, 0, 3, {{0, 0}, {3, 0}, {7, 0}}},                // truncated middle
    };
    for (const Case& c : cases) {
        // No expected point holds -99, so a slot left unwritten fails the comparison.
        std::vector<LinePoint> pts(c.count, LinePoint{-99, -99});
        ASSERT_EQ(linePoints(c.x0, c.y0, c.x1, c.y1, pts.data(), c.count), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(pts[i].x, c.expected[i].x) << c.x1 << "," << c.y1 << " point " << i;
            EXPECT_EQ(pts[i].y, c.expected[i].y) << c.x1 << "," << c.y1 << " point " << i;
        }
    }
}

TEST(LinePoints, DegenerateCallsWriteNothing)
{
    // A store by any of these calls would replace the -1, so its survival shows that they return
    // before writing.
    LinePoint p{-1, -1};
    EXPECT_EQ(linePoints(0, 0, 10, 0, &p, 1), 0);
    EXPECT_EQ(linePoints(0, 0, 10, 0, &p, 0), 0);
    EXPECT_EQ(linePoints(4, 4, 4, 4, &p, 5), 0);
    EXPECT_EQ(p.x, -1);
}

TEST(PingPongFrame, RunsUpAndBackDown)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    std::vector<uint32_t> seen;
    // Three frames of 100 ms give a period of (2 * 3 - 2) * 100 = 400 ms, so seven samples cover
    // one full cycle and the start of the next.
    for (int i = 0; i < 7; ++i) {
        seen.push_back(pingPongFrame(100, 3, 0));
        clock.advance(100);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1, 2, 1, 0, 1, 2}));
    clock.set(0);
    EXPECT_EQ(pingPongFrame(100, 3, 200), 2u) << "the offset shifts the phase";
}

TEST(PingPongFrame, DegenerateArgumentsGiveZero)
{
    plat::ManualClock clock(12345);
    plat::ScopedClock use(clock);
    EXPECT_EQ(pingPongFrame(0, 5, 0), 0u);
    EXPECT_EQ(pingPongFrame(100, 0, 0), 0u);
    EXPECT_EQ(pingPongFrame(100, 1, 0), 0u) << "one frame has no period; must not divide by zero";
}

TEST(ErrorBox, FormatsAndCutsLongTexts)
{
    plat::MessageBoxRecorder boxes;
    errorBox("에러", "%s: %d", "file", 3);
    // Longer than formattedTextMax, so the second box must hold exactly the cut length.
    std::string longText(5000, 'x');
    errorBox("cap", "%s", longText.c_str());
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "file: 3");
    EXPECT_EQ(boxes.boxes()[0].caption, "에러");
    EXPECT_EQ(boxes.boxes()[0].owner, 0u);
    EXPECT_EQ(boxes.boxes()[1].text.size(), formattedTextMax);
}

// Gives each test its own folder, named by process id and test name so that parallel runs do not
// collide; the relative file names in the tests land there.
struct InTempFolder : ::testing::Test {
    // Taken when the fixture is constructed, before SetUp changes the folder, so TearDown can
    // return to it.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("fw2d_log_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override
    {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        // Left before it is removed, so the process does not stay in a deleted folder.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    static std::string read(const char* name)
    {
        // Binary mode keeps CR LF as written, so the comparison sees the exact bytes.
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(InTempFolder, LogWritersCreateAppendAndEndLines)
{
    logAppendLine("log.txt", "a%d", 1);
    // Ends no line, so the next text joins it as "bc".
    logAppend("log.txt", "b");
    logAppendLine("log.txt", "c");
    EXPECT_EQ(read("log.txt"), "a1\r\nbc\r\n");
    // Creating truncates, so the earlier lines must be gone.
    logCreate("log.txt", "%d", 1111);
    EXPECT_EQ(read("log.txt"), "1111");
}

TEST_F(InTempFolder, LogWriterIntoAMissingFolderDoesNothing)
{
    logCreate("no_such_folder\\log.txt", "x");
    EXPECT_FALSE(std::filesystem::exists("no_such_folder"));
}

} // namespace
} // namespace fw2d
