// The fake game's reading of the launcher's line and of its behaviour file.
#include "peers/fakegame/game_launch.h"

#include <gtest/gtest.h>

namespace peer {
namespace {

// Reads one good line of each form, then lines that each break one rule.
TEST(GameLaunch, BothFormsAreReadAndPipesMustBeAboveTheStandardThree)
{
    const char* pipe[] = {"game", "PIPE", "kim", "DUMMY", "5", "8", "1"};
    GameLaunch g;
    std::string error;
    ASSERT_TRUE(parseGameLaunch(7, pipe, g, error)) << error;
    EXPECT_EQ(g.userId, "kim");
    EXPECT_EQ(g.readFd, 5);
    EXPECT_EQ(g.writeFd, 8);
    EXPECT_EQ(g.paidFlag, 1);
    const char* inet[] = {"game", "INET", "kim", "ARG", "5", "8", "0", "10.0.0.7", "7110"};
    ASSERT_TRUE(parseGameLaunch(9, inet, g, error)) << error;
    EXPECT_EQ(g.host, "10.0.0.7");
    EXPECT_EQ(g.port, 7110);

    // In order: no words after the program, the form in small letters, a read descriptor of 2, a
    // write descriptor of 1, a paid flag of 2, port 0, and a PIPE line with 6 words where 7 are
    // needed.
    const std::vector<std::vector<const char*>> refused = {
        {"game"},
        {"game", "inet", "kim", "A", "5", "8", "0", "h", "1"},
        {"game", "PIPE", "kim", "A", "2", "8", "0"},
        {"game", "PIPE", "kim", "A", "5", "1", "0"},
        {"game", "PIPE", "kim", "A", "5", "8", "2"},
        {"game", "INET", "kim", "A", "5", "8", "0", "h", "0"},
        {"game", "PIPE", "kim", "A", "5", "8"},
    };
    for (const auto& line : refused)
        EXPECT_FALSE(parseGameLaunch(static_cast<int>(line.size()), line.data(), g, error)) << line.size();
}

// One text covers a comment line, a bare word, both timed words and a repeated look. The handshake
// stays on because no line says silent.
TEST(GameBehaviour, WordsAndNumbersOfTheFile)
{
    GameBehaviour b;
    std::string error;
    ASSERT_TRUE(parseGameBehaviour("# the deaf INET game\ndeaf\nleave 200\nexit-after 5000\nlook data/a.dat\nlook b\n", b,
                                   error))
        << error;
    // Each look line appends, so the names keep the file's order.
    EXPECT_EQ(b.looks, (std::vector<std::string>{"data/a.dat", "b"}));
    EXPECT_TRUE(b.neverRead);
    EXPECT_TRUE(b.handshake);
    EXPECT_EQ(b.leaveAfterMs, 200);
    EXPECT_EQ(b.exitAfterMs, 5000);
    // Kept apart from b because a refused text can still write: "leave soon" sets leaveAfterMs to
    // 0 before the false, and "look" without a name appends an empty one.
    GameBehaviour bad;
    EXPECT_FALSE(parseGameBehaviour("leave soon\n", bad, error));
    EXPECT_FALSE(parseGameBehaviour("dance\n", bad, error));
    EXPECT_FALSE(parseGameBehaviour("look\n", bad, error));
}

} // namespace
} // namespace peer
