#include "setup/config/command_line.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

using Words = std::vector<std::string>;

TEST(SetupConfigCommandLine, SplitsByTheOriginalQuotingRules)
{
    struct Case { const char* line; Words words; };
    const Case cases[] = {
        {"poker 127.0.0.1,4000,demo,demo", {"poker", "127.0.0.1,4000,demo,demo"}},
        {"  \"/my games/poker\"  -a\t-b  ", {"/my games/poker", "-a", "-b"}},
        {"\"C:\\Program Files\\x\\\" a", {"C:\\Program Files\\x\\", "a"}},  // no escapes in the name
        {"p \"a b\" c\"d e\"f", {"p", "a b", "cd ef"}},
        {"p a\\\\b a\\\"b", {"p", "a\\\\b", "a\"b"}},                      // backslashes: literal, escaped quote
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},                              // 2n backslashes, then a grouping quote
        {"p \"a\\\\\\\"b\"", {"p", "a\\\"b"}},                               // 2n+1: n and a literal quote
        {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},                     // "" inside a group
        {"p \"\"", {"p", ""}},                                             // an empty argument
        {"p \"unclosed arg", {"p", "unclosed arg"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.line), c.words) << c.line;
    EXPECT_EQ(splitArguments("-x \"a b\" \\\\srv\\share"), (Words{"-x", "a b", "\\\\srv\\share"}));
    EXPECT_EQ(splitArguments(""), Words{});
}

} // namespace
} // namespace setup
