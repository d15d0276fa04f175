// Whole shots against their recorded outcomes, bit for bit: the final
// positions and a digest of every step. Every build of every client must
// compute the same shots; a difference here means clients would disagree.
// `shotrun --rewrite` records the file again (review the diff).
#include "billiards/physics/shot_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace billiards {
namespace {

std::string goldenText()
{
    std::ifstream in(SUITE_SOURCE_DIR "/billiards/physics/tests/data/golden_shots.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GoldenShots, EveryRecordedShotEndsBitForBitAsRecorded)
{
    std::vector<ShotCase> shots;
    std::string error;
    ASSERT_TRUE(parseShotText(goldenText(), shots, error)) << error;
    ASSERT_GE(shots.size(), 10u);
    for (const ShotCase& shot : shots) {
        ASSERT_TRUE(shot.expected.has_value()) << shot.name;
        const ShotOutcome outcome = simulateShot(shot.setup);
        std::string difference;
        EXPECT_TRUE(outcomeMatches(outcome, *shot.expected, difference)) << shot.name << ": " << difference;
    }
}

TEST(GoldenShots, TheTextFormRoundTrips)
{
    std::vector<ShotCase> shots;
    std::string error;
    ASSERT_TRUE(parseShotText(goldenText(), shots, error)) << error;
    for (const ShotCase& shot : shots) {
        std::vector<ShotCase> again;
        ASSERT_TRUE(parseShotText(formatShotCase(shot), again, error)) << error;
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(formatShotCase(again[0]), formatShotCase(shot)) << shot.name;
    }
}

TEST(ShotText, MistakesNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"type 7\n", "line 1: type takes a game type 0..5"},
        {"type 0\nball 16 1 2\n", "line 2: ball takes an index 0..15, x, y and optionally out"},
        {"type 0\nball 1 1 2 gone\n", "line 2: ball takes an index 0..15, x, y and optionally out"},
        {"# a comment\n\naim 1\n", "line 3: aim takes x and y"},
        {"cue 2\n", "line 1: cue takes 0 or 1"},
        {"power -1\n", "line 1: power takes 0..100000"},
        {"spin 0.1 x\n", "line 1: spin takes a side and a vertical angle"},
        {"hello\n", "line 1: unknown word 'hello'"},
    };
    for (const Case& c : cases) {
        std::vector<ShotCase> shots;
        std::string error;
        EXPECT_FALSE(parseShotText(c.text, shots, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// Shots drawn at random within what the shot message's reader lets through
// (positions on the table, power 0..1050, finite angles) all come to rest in
// a bounded number of steps with nothing but finite values.
TEST(RandomShots, EveryShotEndsWithFiniteValues)
{
    std::mt19937_64 random(20240611);
    auto unit = [&random] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    int64_t longest = 0;
    for (int shot = 0; shot < 300; ++shot) {
        ShotSetup s;
        s.gameType = static_cast<int32_t>(random() % 6);
        s.cueBall = static_cast<int32_t>(random() % 2);
        const int32_t count = ballCountFor(s.gameType);
        for (int32_t i = 0; i < count; ++i) {
            s.balls[i] = {random() % 8 != 0 ? 1 : 0, 12 + unit() * 976, 12 + unit() * 476};
        }
        s.balls[s.cueBall].inPlay = 1;
        s.aimX = static_cast<float>(unit() * 625);
        s.aimY = static_cast<float>(unit() * 312.5);
        s.power = static_cast<int32_t>(random() % 1051);
        s.sideAngle = unit() * 1.8 - 0.9;
        s.vertAngle = unit() * 1.8 - 0.9;
        const ShotOutcome out = simulateShot(s, 60000, false);
        ASSERT_TRUE(out.finished) << "shot " << shot << "\n" << formatShotCase({"random", s, {}});
        longest = std::max(longest, out.steps);
        for (const CBall& b : out.balls) {
            ASSERT_TRUE(std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.sideSpin) &&
                        std::isfinite(b.rollDirX) && std::isfinite(b.rollDirY))
                << "shot " << shot << "\n" << formatShotCase({"random", s, {}});
        }
    }
    RecordProperty("longest_shot_steps", static_cast<int>(longest));
}

} // namespace
} // namespace billiards
