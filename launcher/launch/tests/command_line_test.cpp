// The launcher's command line, form by form, in the order the forms are
// tried: what each sets, the limits of its fields, and its failure texts.
#include "launcher/launch/command_line.h"
#include "launcher/launch/string_table.h"
#include "launcher/launch/tests/credential_encoder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace launcher {
namespace {

using testing::encodeCredential;

// Stands in for the system with maps that a test fills. A deletion is only recorded in `deleted`
// and the entry stays in `files`, so a test can ask whether the parser wanted the file gone.
struct FakeEnvironment : LaunchEnvironment {
    std::map<std::string, std::string> files;
    std::set<std::string> deleted;
    std::optional<std::string> key;
    std::map<uint32_t, std::string> atoms;

    std::optional<std::string> readLaunchFile(const std::string& path) override
    {
        auto it = files.find(path);
        if (it == files.end())
            return std::nullopt;
        return it->second;
    }
    void deleteLaunchFile(const std::string& path) override { deleted.insert(path); }
    std::optional<std::string> hashKey() override { return key; }
    std::optional<std::string> atomName(uint32_t atom, size_t bufferSize) override
    {
        auto it = atoms.find(atom);
        if (it == atoms.end())
            return std::nullopt;
        // Cut to one character less than the buffer, as a C buffer keeps room for its closing
        // zero.
        return it->second.substr(0, bufferSize - 1);
    }
};

// The two password values differ so that a test can tell which one a form picked. The decode key
// and bit table are the ones the launch file tests pass to encodeCredential; if either side
// changes alone, the decoded ids no longer match.
LauncherSettings testSettings()
{
    LauncherSettings s;
    s.passwordValueA = "9062";
    s.passwordValueB = "qorimvexa";
    s.specialModeWord = "penKorubvamqizet";
    s.specialModeDefaultId = "TOLVIRD";
    s.decodeKey = 77;
    s.bitTable = testing::reversedBitTable();
    return s;
}

// What a line should give: the outcome's text ("" to go on) and, when it
// goes on, the connection and the credentials.
struct Expect {
    // Not explicit, so that a braced list in a check() call builds it. The defaults are the common
    // result, port 4110 and one port to try, and a row names just the leading values up to the
    // last one that differs.
    Expect(std::string text, std::string host = {}, int port = 4110, int count = 1, std::string loginId = {},
           std::string password = {}, std::string greeting = {}, int gatewayMode = 0)
        : text(std::move(text)), host(std::move(host)), port(port), count(count), loginId(std::move(loginId)),
          password(std::move(password)), greeting(std::move(greeting)), gatewayMode(gatewayMode)
    {
    }
    std::string text;
    std::string host;
    int port;
    int count;
    std::string loginId;
    std::string password;
    std::string greeting;
    int gatewayMode;
};

// The test framework builds a new fixture for each test, so `env` starts empty there, but it keeps
// its contents between the parse() calls of one test.
struct CommandLineTest : ::testing::Test {
    LauncherSettings settings = testSettings();
    FakeEnvironment env;
    LaunchValues values;
    PortalTarget target;

    ParseOutcome parse(const std::string& line)
    {
        // Both results are reset so that a field set by one line cannot satisfy the expectation of
        // the next. They stay in the fixture after the call, for expectations that check() does
        // not cover.
        values = LaunchValues{};
        target = PortalTarget{};
        return parseCommandLine(line, settings, env, values, target);
    }

    void check(const std::string& line, const Expect& e)
    {
        SCOPED_TRACE(line);
        ParseOutcome o = parse(line);
        EXPECT_EQ(o.text, e.text);
        EXPECT_EQ(o.kind, e.text.empty() ? ParseOutcome::Kind::goOn : ParseOutcome::Kind::showAndQuit);
        // A refused line is judged by its text and kind alone; what it left in the target and the
        // values is not compared.
        if (!e.text.empty())
            return;
        // The host is kept in two places, the connection target and the launch values, and both
        // have to hold it.
        EXPECT_EQ(target.portalHost, e.host);
        EXPECT_EQ(values.portalHost, e.host);
        EXPECT_EQ(target.basePort, e.port);
        EXPECT_EQ(target.portCount, e.count);
        EXPECT_EQ(values.loginId, e.loginId);
        EXPECT_EQ(values.passwordValue, e.password);
        EXPECT_EQ(target.gatewayGreeting, e.greeting);
        EXPECT_EQ(target.gatewayMode, e.gatewayMode);
    }
};

// These texts are fetched by number, so rewording the table does not break the tests, while texts
// spelled out here must be changed along with the parser. In the tests below 182 answers a bad
// CHOL line, 142 UNITEL, 143 now, 144 the netsgo form and 146 a blank line.
const std::string s182 = launcherString(182), s142 = launcherString(142), s143 = launcherString(143),
                  s144 = launcherString(144), s146 = launcherString(146);
const std::string launchFailed = "서버와 연결에 실패 했습니다.\r\n다시 시도하여 주십시요.";

TEST_F(CommandLineTest, TheFormsInTheirOrder)
{
    check("1 portal.example kim 8001011234567", {"", "portal.example", 4110, 1, "kim", "9062"});
    check("1 portal.example", {"", "portal.example", 4110, 1, "", "9062"});
    // The first word runs to a blank: this line is one word, a local gateway.
    check("  1\tportal.example\tkim", {"", "", 4110, 3});
    // Words after the login id are ignored, and the next row shows what fills the gaps of a
    // shorter line: port 4110 and the default id from the settings.
    check("penKorubvamqizet 10.0.0.1 4200 lee skipped", {"", "10.0.0.1", 4200, 1, "lee", "9062"});
    check("penKorubvamqizet 10.0.0.1", {"", "10.0.0.1", 4110, 1, "TOLVIRD", "9062"});
    check("CHOL 4321 chol.example 4500", {"", "chol.example", 4500, 1, "", "", "", 1});
    check("CHOL 4321 chol.example", {s182});
    check("CHOL 4321 chol.example now", {s182});    // CHOL is tried first, now is not
    check("XCHOL 4321 chol.example 4500", {s182});  // the first word must be CHOL
    check("UNITEL IP uni.example PO 4600", {"", "uni.example", 4600});
    // The "&" and ":" separate words just as blanks do, so this line must give the same result as
    // the one above.
    check("UNITEL&IP:uni.example&PO:4600", {"", "uni.example", 4600});
    check("UNITEL IP uni.example PO 4600 SID s-77", {"", "uni.example", 4600, 1, "", "", "s-77"});
    check("UNITEL IP uni.example PO 4600 SID", {s142});
    check("UNITEL IP uni.example XX 4600", {s142});
    check("now now.example 4700", {"", "now.example", 4700});
    check("now now.example", {s143});
    // A word with a number other than 0 after it means a local gateway: no host, and three ports
    // to try from 4110 on.
    check("game 5", {"", "", 4110, 3});
    check("QUILLA 5", {"", "", 4110, 3});  // a word and a number come before the refusal
    check("quilla", {"이버전은 Quilla용이 아닙니다. Quilla전용을 사용하세요."});
    // The refusal ignores letter case and finds the name inside a longer word. A 0 does not count
    // as the number that would have made this a gateway line.
    check("xQuIlLa 0", {"이버전은 Quilla용이 아닙니다. Quilla전용을 사용하세요."});
    check("gateway", {"", "", 4110, 3});
    check("gateway -3", {"", "", 4110, 3});
    check("", {s146});
    check("   ", {s146});
}

TEST_F(CommandLineTest, TheNetsgoGreetingIsRebuiltFromItsFields)
{
    // 0xC001 is 49153 in decimal, the number near the end of the line. The name stored under it
    // has to equal the line's second word.
    env.atoms[0xC001] = "sess";
    const std::string line = "ngo sess ns.example 4800 2 tok 7 path netsgo 49153 1000";
    // The greeting repeats the line's fields behind a fixed program name, so a field lost or
    // reordered in the rebuilding shows up here.
    check(line, {"", "ns.example", 4800, 2, "", "",
                 "pellora.exe ngo sess ns.example 4800 2 tok 7 path netsgo 49153 1000"});
    check("ngo other ns.example 4800 2 tok 7 path netsgo 49153 1000", {s144});  // the atom names field 2
    check("ngo sess ns.example 4800 2 tok 7 path netsgo 49154 1000", {s144});   // no such atom
    check("ngo sess ns.example 4800 2 tok 7 path netsgo 49153 999", {s144});
    check("ngo sess ns.example 4800 0 tok 7 path netsgo 49153 1000", {s144});  // no port to try
    check("ngo sess ns.example 65536 2 tok 7 path netsgo 49153 1000", {s144});
    check("ngo sess ns.example 4800 2 tok 7 path netsgo 49153", {s144});
}

TEST_F(CommandLineTest, EachFieldLimitHoldsAndOneMoreIsRefused)
{
    // Builds a word of exactly n equal letters, so each pair of rows below differs by a single
    // character or a single port number.
    const auto w = [](size_t n, char c = 'h') { return std::string(n, c); };
    struct Row {
        std::string ok, over, text;
    };
    // The second word of the netsgo form must match the atom's name, so the atom gets the longest
    // name that passes, and the rows that test other fields repeat it.
    env.atoms[0xC001] = w(63, 's');
    const std::string tail = " 4800 2 tok 7 path netsgo 49153 1000";
    const Row rows[] = {
        {"1 " + w(259), "1 " + w(260), launchFailed},
        {"CHOL 1 " + w(127) + " 80", "CHOL 1 " + w(128) + " 80", s182},
        {"UNITEL IP " + w(23) + " PO 80", "UNITEL IP " + w(24) + " PO 80", s142},
        {"UNITEL IP h PO 80 SID " + w(19), "UNITEL IP h PO 80 SID " + w(20), s142},
        {"now " + w(127) + " 80", "now " + w(128) + " 80", s143},
        {"a " + w(63, 's') + " h" + tail, "a " + w(64, 's') + " h" + tail, s144},
        {w(63, 'f') + " " + w(63, 's') + " h" + tail, w(64, 'f') + " " + w(63, 's') + " h" + tail, s144},
        {"a " + w(63, 's') + " " + w(127) + tail, "a " + w(63, 's') + " " + w(128) + tail, s144},
        {"a " + w(63, 's') + " h 4800 2 " + w(127) + " 7 p netsgo 49153 1000",
         "a " + w(63, 's') + " h 4800 2 " + w(128) + " 7 p netsgo 49153 1000", s144},
        {"a " + w(63, 's') + " h 4800 2 t 7 " + w(67) + " netsgo 49153 1000",
         "a " + w(63, 's') + " h 4800 2 t 7 " + w(68) + " netsgo 49153 1000", s144},
        {"CHOL 1 h 65535", "CHOL 1 h 65536", s182},
        {"now h 65535", "now h 65536", s143},
    };
    for (const Row& r : rows) {
        // Only the text is compared, as the rows test acceptance and not the parsed fields; the
        // line is cut to 40 characters to keep a failure message readable.
        EXPECT_EQ(parse(r.ok).text, "") << r.ok.substr(0, 40);
        EXPECT_EQ(parse(r.over).text, r.text) << r.over.substr(0, 40);
    }
}

TEST_F(CommandLineTest, ALaunchFileGivesTheDecodedIdAndGoesOnceParsed)
{
    const std::string code = encodeCredential("park", 77, settings.bitTable);
    // The fields are split at any white space: a line break ends the id and a tab ends the host.
    env.files["/tmp/launch file.txt"] = code + "\r\nportal.example\t4300\n";
    check("2 /tmp/launch file.txt", {"", "portal.example", 4300, 1, "park", "qorimvexa"});
    // The token stays in its encoded form, while the login id compared above is the decoded one.
    EXPECT_EQ(values.idToken, code);
    EXPECT_EQ(values.launchModeNumber, 2);
    EXPECT_TRUE(env.deleted.count("/tmp/launch file.txt")) << "the whole rest of the line is the path";

    // A port of 70000 in a launch file falls back to 4110 instead of failing the form, unlike the
    // CHOL and now lines, which refuse 65536. The fourth and fifth fields are the game's own host
    // and port.
    env.files["/tmp/l5"] = code + " portal.example 70000 game.example 7110";
    check("5 /tmp/l5", {"", "portal.example", 4110, 1, "park", "qorimvexa"});
    EXPECT_EQ(values.launchModeNumber, 5);
    EXPECT_EQ(values.mode5Host, "game.example");
    EXPECT_EQ(values.mode5Port, 7110);

    env.files["/tmp/l5short"] = code + " portal.example";
    check("5 /tmp/l5short", {"", "portal.example", 4110, 1, "park", "qorimvexa"});
    EXPECT_EQ(values.mode5Host, std::nullopt) << "missing: the game keeps the portal's server";
    EXPECT_EQ(values.mode5Port, std::nullopt);
}

TEST_F(CommandLineTest, ALaunchFileThatDoesNotParseStaysAndTheFormFails)
{
    const std::string code = encodeCredential("parkjisung", 77, settings.bitTable);  // 21 characters
    // Encoded ids come in groups of 7 characters, so 13 is one group and a broken one. The long id
    // is nine whole groups, which leaves its length as the reason for the refusal.
    const std::map<std::string, std::string> bad = {
        {"/tmp/cut", code.substr(0, 13) + " portal.example"},
        {"/tmp/long", code + code + code + " h"},  // 63 > 59 characters
        {"/tmp/empty", " \r\n"},
    };
    for (const auto& [path, text] : bad) {
        env.files[path] = text;
        EXPECT_EQ(parse("2 " + path).text, launchFailed) << path;
    }
    EXPECT_EQ(parse("2 /tmp/none").text, launchFailed);
    EXPECT_EQ(parse("2 /" + std::string(255, 'p')).text, launchFailed) << "a path of 256";
    EXPECT_EQ(parse("2").text, launchFailed);
    // `env` is new in this test and records each deletion asked for, so the empty set covers all
    // the calls above.
    EXPECT_TRUE(env.deleted.empty());
}

TEST_F(CommandLineTest, ModeThreeChecksTheDecodedIdAgainstThePlainOne)
{
    // Differs from the 77 in the settings on purpose: the id decodes only if this form takes its
    // key from the environment.
    env.key = "31337";
    const std::string code = encodeCredential("choi", 31337, settings.bitTable);
    check("3 choi " + code + " GAMEARG portal.example 4400", {"", "portal.example", 4400, 1, "choi", "qorimvexa"});
    EXPECT_EQ(values.launchGameArgument, "GAMEARG");
    EXPECT_EQ(values.idToken, code);
    check("3 choi " + code + " GAMEARG portal.example", {"", "portal.example", 4110, 1, "choi", "qorimvexa"});

    const std::string wrong = "오류:비정상적으로 접근하셨습니다.관리자에게 문의하십시오.";
    // The encoded id still decodes to "choi", so it is the comparison with the plain "kim" that
    // fails.
    EXPECT_EQ(parse("3 kim " + code + " G portal.example").text, wrong);
    EXPECT_EQ(parse("3 choi " + code.substr(1) + " G portal.example").text, wrong) << "not groups of 7";
    // The number in the text tells how far the line got: 1 without an id, 2 without the encoded
    // id, 3 when the game argument or the host is missing.
    EXPECT_EQ(parse("3").text, "ParseError1:관리자에게 문의하십시오.");
    EXPECT_EQ(parse("3 choi").text, "ParseError2:관리자에게 문의하십시오.");
    EXPECT_EQ(parse("3 choi " + code).text, "ParseError3:관리자에게 문의하십시오.");
    EXPECT_EQ(parse("3 choi " + code + " G").text, "ParseError3:관리자에게 문의하십시오.");
    // "choi ", the 7 encoded characters and " G h " make 17, so with the 500 digits the rest is
    // 517 characters long.
    EXPECT_EQ(parse("3 choi " + code + " G h " + std::string(500, '9')).text, wrong) << "a rest above 511";
    // The encoded id holds at most 51 characters: 49 pass, the next whole
    // groups (56) do not.
    const std::string seven = encodeCredential("choichoichoichoichoichoichoi", 31337, settings.bitTable);
    // Stops the test if the encoder's length ever changes, since the limit checks below would then
    // prove nothing.
    ASSERT_EQ(seven.size(), 49u);
    EXPECT_EQ(parse("3 choichoichoichoichoichoichoi " + seven + " G h").text, "");
    const std::string eight = encodeCredential("choichoichoichoichoichoichoichoi", 31337, settings.bitTable);
    EXPECT_EQ(parse("3 choichoichoichoichoichoichoichoi " + eight + " G h").text, wrong);
    // Comes last because the key stays removed for later calls; the same kind of line passed while
    // the key was there.
    env.key = std::nullopt;
    EXPECT_EQ(parse("3 choi " + code + " G h").text, "레지스트리 오류:관리자에게 문의하십시오.");
}

TEST(CommandLineArguments, ArgumentsAreJoinedByOneBlank)
{
    // The program's name in front is skipped, and a whole line given as one argument passes
    // through unchanged.
    const char* one[] = {"Orvanta", "1 127.0.0.1 demo 0"};
    EXPECT_EQ(commandLineFromArguments(2, one), "1 127.0.0.1 demo 0");
    // The blank inside the path survives the joining, and a launch file line takes its whole rest
    // as the path, so the file is still found.
    const char* many[] = {"Orvanta", "2", "/tmp/a b.txt"};
    EXPECT_EQ(commandLineFromArguments(3, many), "2 /tmp/a b.txt");
    EXPECT_EQ(commandLineFromArguments(1, many), "");
}

} // namespace
} // namespace launcher
