// The launch line: quoted program path, then host, port, user ID and the
// password as the rest of the line; lines past the limits are refused, the
// process arguments are wiped and the password never reaches a box.
#include "framework2d/shell/launch_arguments.h"
#include "framework2d/shell/shell_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <string>

namespace fw2d {
namespace {

// One row of the table. A nullptr host or userId marks a generated long text, whose comparison
// Splits skips. For a row with ok false only the password is compared, so its remaining fields are
// fillers.
struct LineCase {
    const char* name;
    std::string line;
    bool ok;
    const char* host;
    uint16_t port;
    const char* userId;
    const char* password;
};

class LaunchLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LaunchLine, Splits)
{
    const LineCase& c = GetParam();
    LaunchArguments a;
    ASSERT_EQ(splitLaunchLine(c.line, a), c.ok);
    if (!c.ok) {
        // A refused line must leave no password behind, even when the split got as far as that
        // field, as in PasswordTooLong.
        EXPECT_STREQ(a.password, "");
        return;
    }
    if (c.host) {
        EXPECT_STREQ(a.host, c.host);
    }
    EXPECT_EQ(a.port, c.port);
    if (c.userId) {
        EXPECT_STREQ(a.userId, c.userId);
    }
    EXPECT_STREQ(a.password, c.password);
}

// The text holds no comma, quote or blank, so it can fill a path or a field without adding a
// separator.
std::string longText(size_t n) { return std::string(n, 'a'); }

// The program path ends at the first quote that a blank follows, so in "a"b" the middle quote is
// passed over. Only the first three commas split, which leaves a,b,c whole as a password. A bad
// port does not refuse the line: abc, 70000 and -5 give 0, and 80x gives 80. The limits are 127
// characters for the host and 13 each for user ID and password. For the whole line, the two quotes
// and the arguments take 12 characters, so a path of 499 makes 511, which passes, and one of 500
// makes 512, which is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchLine,
    ::testing::Values(
        LineCase{"Plain", "\"C:\\games\\poker.exe\" 10.0.0.7,7001,kim,pw", true, "10.0.0.7", 7001, "kim", "pw"},
        LineCase{"PasswordWithCommas", "\"p\" h,1,id,a,b,c", true, "h", 1, "id", "a,b,c"},
        LineCase{"EmptyPassword", "\"p\" h,1,id,", true, "h", 1, "id", ""},
        LineCase{"NonNumericPort", "\"p\" h,abc,id,pw", true, "h", 0, "id", "pw"},
        LineCase{"PortDigitsThenText", "\"p\" h,80x,id,pw", true, "h", 80, "id", "pw"},
        LineCase{"PortBeyondRange", "\"p\" h,70000,id,pw", true, "h", 0, "id", "pw"},
        LineCase{"NegativePort", "\"p\" h,-5,id,pw", true, "h", 0, "id", "pw"},
        LineCase{"QuoteInPathTakesTheFirstQuoteBlank", "\"a\"b\" h,1,id,pw", true, "h", 1, "id", "pw"},
        LineCase{"NoQuote", "poker h,1,id,pw", false, "", 0, "", ""},
        LineCase{"QuoteAtTheEnd", "\"poker\"", false, "", 0, "", ""},
        LineCase{"QuoteNotFollowedByABlank", "\"poker\"h,1,id,pw", false, "", 0, "", ""},
        LineCase{"TwoCommas", "\"p\" h,1,id", false, "", 0, "", ""},
        LineCase{"OneComma", "\"p\" h,1", false, "", 0, "", ""},
        LineCase{"NoComma", "\"p\" h", false, "", 0, "", ""},
        LineCase{"HostAtItsLimit", "\"p\" " + longText(127) + ",1,id,pw", true, nullptr, 1, "id", "pw"},
        LineCase{"HostTooLong", "\"p\" " + longText(128) + ",1,id,pw", false, "", 0, "", ""},
        LineCase{"UserIdAtItsLimit", "\"p\" h,1," + longText(13) + ",pw", true, "h", 1, nullptr, "pw"},
        LineCase{"UserIdTooLong", "\"p\" h,1," + longText(14) + ",pw", false, "", 0, "", ""},
        LineCase{"PasswordAtItsLimit", "\"p\" h,1,id,1234567890123", true, "h", 1, "id", "1234567890123"},
        LineCase{"PasswordTooLong", "\"p\" h,1,id,12345678901234", false, "", 0, "", ""},
        LineCase{"LineAtItsLimit", "\"" + longText(511 - 12) + "\" h,1,id,pw", true, "h", 1, "id", "pw"},
        LineCase{"LineTooLong", "\"" + longText(512 - 12) + "\" h,1,id,pw", false, "", 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases above with nullptr fields hold long texts; check them apart.
TEST(LaunchLineLimits, FieldsAtTheirLimitsAreKeptWhole)
{
    LaunchArguments a;
    ASSERT_TRUE(splitLaunchLine("\"p\" " + longText(127) + ",1," + longText(13) + ",pw", a));
    // The conversion reads up to the terminating zero, so equality shows that the field was
    // neither cut short nor run into the next one.
    EXPECT_EQ(std::string(a.host), longText(127));
    EXPECT_EQ(std::string(a.userId), longText(13));
}

TEST(LaunchLineArgv, IsRebuiltWithTheQuotedProgramPath)
{
    std::string p = "/opt/games/poker", a1 = "127.0.0.1,9,id,pw", a2 = "tail";
    char* argv[] = {p.data(), a1.data(), a2.data(), nullptr};
    // Only the program path gets quotes, which splitLaunchLine needs to find its end; the other
    // arguments follow with one blank before each.
    EXPECT_EQ(launchLineFromArgv(3, argv), "\"/opt/games/poker\" 127.0.0.1,9,id,pw tail");
    // The count decides, not the closing nullptr: with 1, the two further entries of argv are
    // ignored and no blank trails.
    EXPECT_EQ(launchLineFromArgv(1, argv), "\"/opt/games/poker\"");
}

TEST(LaunchLineArgv, WipingClearsEveryArgumentButTheProgramPath)
{
    std::string p = "poker", a1 = "127.0.0.1,9,id,secret";
    char* argv[] = {p.data(), a1.data(), nullptr};
    wipeProcessArguments(2, argv);
    EXPECT_EQ(p, "poker");
    // The string object still has its old size, so this compares every byte with zero; clearing
    // just the first character would not pass.
    EXPECT_EQ(a1, std::string(a1.size(), '\0'));
}

TEST(ParseLaunchArguments, FillsTheShellsArgumentsAndDropsTheLineCopy)
{
    // parseLaunchArguments takes no parameters and works on the current shell, so the fresh one
    // must be installed before the call.
    ScopedShell fresh;
    fresh->commandLine = "\"poker\" 127.0.0.1,7001,kim,s3cret";
    plat::MessageBoxRecorder boxes;
    EXPECT_EQ(parseLaunchArguments(), 1);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_STREQ(fresh->launch.host, "127.0.0.1");
    EXPECT_EQ(fresh->launch.port, 7001);
    EXPECT_STREQ(fresh->launch.password, "s3cret");
    // The line holds the password as well, so keeping it would leave a second copy in the shell
    // after the split.
    EXPECT_TRUE(fresh->commandLine.empty());
}

TEST(ParseLaunchArguments, AFailureShowsTheBoxWithoutTheLine)
{
    ScopedShell fresh;
    // The password has 19 characters against a limit of 13, and the other fields are valid, so its
    // length is the one reason for the refusal.
    fresh->commandLine = "\"poker\" 127.0.0.1,7001,kim,far-too-long-secret";
    plat::MessageBoxRecorder boxes;
    EXPECT_EQ(parseLaunchArguments(), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, plat::cp949("에러"));
    EXPECT_EQ(boxes.boxes()[0].text, plat::cp949("실행 인자가 부족합니다."));
    // Searching for a piece of the password also catches a box that quotes just part of the line.
    EXPECT_EQ(boxes.boxes()[0].text.find("secret"), std::string::npos);
    EXPECT_STREQ(fresh->launch.password, "");
}

} // namespace
} // namespace fw2d
