// The dial-up file: the speed's access number with and without its key, a
// missing file, the server entries (none, the host on MAP_02), the script's
// hand-over order and lengths (an empty response, a "~" trigger), and the
// settings written back with the other lines kept.
#include "launcher/dialup/dial_config.h"

#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace launcher {
namespace {

namespace fs = std::filesystem;
using Call = DialScriptCall;
using Kind = DialScriptCall::Kind;

// Each test gets its own temporary folder. The fixture only names the dial-up file and does not
// create it, so a test that has not yet called write works on a missing file.
class DialFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string; the
        // folder is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "dialfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / kDialFile;
    }
    void TearDown() override { fs::remove_all(folder); }
    // Each call replaces the whole file. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before the next line reads it.
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // The fallback text makes an unreadable file fail the searches that follow, instead of
    // throwing.
    std::string read() const { return plat::readWholeFile(file, 1 << 16).value_or("<missing>"); }

    fs::path folder, file;
};

struct SpeedCase {
    const char* name;
    const char* text;  // nullptr: no file
    const char* speed;
    const char* number;
    int innerLine;
    const char* prefix;
};

TEST_F(DialFile, TheSpeedChoosesTheAccessNumber)
{
    // The expected numbers show that a speed without its own key gets the default passed in, not
    // the LOW number: HIGH56K with only LOW=0140000 gives 0149000.
    const SpeedCase cases[] = {
        {"NoFile", nullptr, "LOW", "0149000", 0, "9"},
        {"High56kWithItsKey", "[PPP_SECTION]\nSPEED=HIGH56K\nHIGH56K=0145678\nLOW=0140000\n", "HIGH56K", "0145678", 0, "9"},
        {"High56kWithoutItsKey", "[PPP_SECTION]\nSPEED=HIGH56K\nLOW=0140000\n", "HIGH56K", "0149000", 0, "9"},
        {"OutsideLine", "[PPP_SECTION]\nINNER=1\nINNERNUM=0\nLOW=0141111\n", "LOW", "0141111", 1, "0"},
        // Cut to their fields: 9 characters of speed, 7 of number.
        {"LongValues", "[PPP_SECTION]\nSPEED=HIGHHIGHHIGH\nHIGHHIGHH=01234567890\n", "HIGHHIGHH", "0123456", 0, "9"},
    };
    for (const SpeedCase& c : cases) {
        // Removes the file of the previous case, so a case with no text meets a missing file
        // wherever it stands in the table.
        fs::remove(file);
        if (c.text)
            write(c.text);
        DialConfig config = readDialSettings(file, "0149000");
        EXPECT_EQ(config.speedName, c.speed) << c.name;
        EXPECT_EQ(config.accessNumber, c.number) << c.name;
        EXPECT_EQ(config.innerLine, c.innerLine) << c.name;
        EXPECT_EQ(config.innerPrefix, c.prefix) << c.name;
    }
}

TEST_F(DialFile, TheServerEntriesNameTheScript)
{
    // No file: three entries holding the default host.
    EXPECT_EQ(findScriptNumber(file, "dial.example", "dial.example"), 1);
    // A host that is not among the entries gives -1, which is distinct from the empty result for a
    // list of no entries below.
    EXPECT_EQ(findScriptNumber(file, "other.example", "dial.example"), -1);
    write("[SCRIPT_SECTION]\nMAPPING_COUNT=3\nMAP_01=a.example\nMAP_02=portal.example\nMAP_03=portal.example\n");
    // MAP_02 and MAP_03 both hold the host, and the lower number wins.
    EXPECT_EQ(findScriptNumber(file, "portal.example", "dial.example"), 2);
    EXPECT_EQ(findScriptNumber(file, "PORTAL.example", "dial.example"), -1) << "the host matches exactly";
    // MAP_01 matches, but the count of 0 decides: entries beyond MAPPING_COUNT are not looked at.
    write("[SCRIPT_SECTION]\nMAPPING_COUNT=0\nMAP_01=portal.example\n");
    EXPECT_EQ(findScriptNumber(file, "portal.example", "dial.example"), std::nullopt);
}

TEST_F(DialFile, TheScriptIsHandedOverTriggersFirstThenResponses)
{
    // The doubled backslash puts a backslash and an "r" into the file, not a carriage return, and
    // the script hands over these two characters unchanged.
    write("[SCRIPT_BODY02]\nCOUNT=2\nTRIG_DATA_01=login:\nTRIG_DATA_02=password:\n"
          "RESP_DATA_01=guest\\r\nRESP_DATA_02=\n");
    DialScript script = readDialScript(file, 2);
    EXPECT_TRUE(script.complete);
    // A mark of three 0x1C bytes closes the triggers. An empty response has to go as one zero
    // byte, because length 0 would end the list early.
    const std::vector<Call> expected = {
        {Kind::trigger, "login:"},
        {Kind::trigger, "password:"},
        {Kind::trigger, std::string(3, '\x1C')},
        {Kind::response, "guest\\r"},
        {Kind::response, std::string(1, '\0')},  // empty: one zero byte, length 1
        {Kind::response, ""},                    // the end, length 0
    };
    EXPECT_EQ(script.calls, expected);
}

TEST_F(DialFile, ADamagedScriptStopsWhereTheDamageIs)
{
    // Three kinds of damage: script 1 has a trigger starting with "~", script 3 lacks its
    // response, and script 4 counts no entries.
    write("[SCRIPT_BODY01]\nCOUNT=2\nTRIG_DATA_01=~x\nTRIG_DATA_02=b\nRESP_DATA_01=c\nRESP_DATA_02=d\n"
          "[SCRIPT_BODY03]\nCOUNT=1\nTRIG_DATA_01=a\n"
          "[SCRIPT_BODY04]\nCOUNT=0\n");
    DialScript firstTrigger = readDialScript(file, 1);
    EXPECT_FALSE(firstTrigger.complete);
    EXPECT_TRUE(firstTrigger.calls.empty()) << "nothing of that script is handed over";
    DialScript missingResponse = readDialScript(file, 3);
    EXPECT_FALSE(missingResponse.complete);
    EXPECT_EQ(missingResponse.calls.size(), 2u) << "the trigger and the mark went before the damage was found";
    // Script 4 has a zero count and 5 has no section; 0 and -1 must fail in the same way, with
    // nothing handed over.
    for (int number : {4, 5, 0, -1}) {
        DialScript s = readDialScript(file, number);
        EXPECT_FALSE(s.complete) << number;
        EXPECT_TRUE(s.calls.empty()) << number;
    }
}

TEST_F(DialFile, TheSettingsAreWrittenAndTheOtherLinesKept)
{
    write("; the portal's dial-up file\n[PPP_SECTION]\nSPEED=LOW\nHIGH56K=0145678\n[SCRIPT_SECTION]\nMAPPING_COUNT=1\n");
    DialConfig c;
    c.speedName = "HIGH56K";
    c.innerLine = 1;
    c.innerPrefix = "9";
    ASSERT_TRUE(writeDialSettings(file, c, ""));
    // This second write must keep what the first one stored; the checks below look for the lines
    // of both.
    ASSERT_TRUE(writeDeviceType(file, true));
    DialConfig back = readDialSettings(file, "0149000");
    EXPECT_EQ(back.speedName, "HIGH56K");
    // The number was never set in the written settings. It comes from the HIGH56K line that was
    // kept, which the new speed now selects.
    EXPECT_EQ(back.accessNumber, "0145678");
    EXPECT_EQ(back.innerLine, 1);
    std::string text = read();
    EXPECT_NE(text.find("; the portal's dial-up file"), std::string::npos);
    EXPECT_NE(text.find("MAPPING_COUNT=1"), std::string::npos);
    EXPECT_NE(text.find("INNER=1"), std::string::npos);
    EXPECT_NE(text.find("DeviceType=1"), std::string::npos);
}

} // namespace
} // namespace launcher
