// The launch line as the launcher passes it, word by word.
#include "billiards/frame/launch_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace billiards {
namespace {

// Splits at runs of whitespace, as a shell would for plain words, without a program name in front.
// An empty line gives no words.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Each row states the whole LaunchLine, so fields that a word must not reach are checked too.
struct Case {
    const char* what;
    const char* line;
    LaunchLine expected;
};

const std::string k31 = std::string(31, 'u');

TEST(LaunchLine, WordsByForm)
{
    // A bad number becomes 0 without stopping the parse: after 12x and -4 the host and port are
    // still read. The long port word has 15 characters, and its first 11 are all zeros, which
    // gives port 0.
    const Case cases[] = {
        {"INET, all eight words", "INET alice DUMMY 120 124 0 game.example 7110",
         {"INET", "alice", "DUMMY", 120, 124, 0, "game.example", 7110}},
        {"PIPE reads six words and no address", "PIPE bob DUMMY 5 6 1 host 7000",
         {"PIPE", "bob", "DUMMY", 5, 6, 1, "", 0}},
        {"fewer words than the form needs", "INET carol DUMMY 7", {"INET", "carol", "DUMMY", 7, 0, 0, "", 0}},
        {"lower case matches no form", "inet alice DUMMY 120 124 0 h 7110", {"inet", "", "", 0, 0, 0, "", 0}},
        {"an empty line", "", {"", "", "", 0, 0, 0, "", 0}},
        {"handles that are not whole numbers", "INET a b 12x -4 0 h 7110", {"INET", "a", "b", 0, 0, 0, "h", 7110}},
        {"a port outside 1..65535", "INET a b 3 4 0 h 65536", {"INET", "a", "b", 3, 4, 0, "h", 0}},
        {"port zero", "INET a b 3 4 0 h 0", {"INET", "a", "b", 3, 4, 0, "h", 0}},
        {"a port word keeps 11 characters", "INET a b 3 4 0 h 000000000007110", {"INET", "a", "b", 3, 4, 0, "h", 0}},
        {"a handle beyond an int", "INET a b 99999999999 4 0 h 1", {"INET", "a", "b", 0, 4, 0, "h", 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseLaunchLine(words(c.line)), c.expected) << c.what;
}

TEST(LaunchLine, WordsKeepAtMost31Characters)
{
    // Each word is cut on its own, so the two or one extra letters vanish and do not spill into
    // the next field.
    LaunchLine l = parseLaunchLine(words("INET " + k31 + "vw " + k31 + "x 3 4 0 " + k31 + "yz 7110"));
    EXPECT_EQ(l.userId, k31);
    EXPECT_EQ(l.gameArgument, k31);
    EXPECT_EQ(l.serverHost, k31);
    EXPECT_EQ(l.readPipe, 3);  // the cut never shifts the later words
    EXPECT_EQ(l.serverPort, 7110);
}

TEST(LaunchLine, FromArgv)
{
    // The first entry is the program's path and is not a word of the line. With a count of 1 the
    // other entries must stay unread, which leaves a default LaunchLine.
    const char* argv[] = {"/games/billiards/Tovacue", "INET", "alice", "DUMMY", "120", "124", "0", "h", "7110"};
    LaunchLine l = parseLaunchLine(9, argv);
    EXPECT_EQ(l.userId, "alice");
    EXPECT_EQ(l.writePipe, 124);
    EXPECT_EQ(parseLaunchLine(1, argv), LaunchLine{});
}

} // namespace
} // namespace billiards
