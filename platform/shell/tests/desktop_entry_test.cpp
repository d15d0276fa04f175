/*
 * Checks desktop entries in three stages: the escaping of single values, whole files against their
 * expected text, and the refusal of incomplete entries. Whole files also go through the external
 * desktop-file-validate, which must be installed for that test to pass. The file tests work in a
 * folder whose name holds spaces, double quotes and a percent sign, so that its path needs
 * escaping in Exec.
 */
#include "platform/shell/desktop_entry.h"

#include "platform/files/atomic_file.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// desktop-file-validate's exit status and what it said.
std::pair<int, std::string> validate(const fs::path& file)
{
    // Single quotes keep the shell from interpreting the spaces and double quotes in the path;
    // 2>&1 brings error messages into the pipe, which otherwise carries standard output only.
    std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "cannot run desktop-file-validate"};
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(DesktopEntry, ExecArgumentsAreQuotedAndEscapedAsTheRulesSay)
{
    struct Case { std::vector<std::string> command; const char* exec; };
    // Two layers apply in turn: quoting turns a"b into "a\"b", then string escaping doubles the
    // backslash, giving "a\\"b" in the file. A single backslash thus ends as four. A percent sign
    // is doubled but calls for no quotes, while an empty argument needs them to remain an
    // argument.
    const Case cases[] = {
        {{"/games/poker", "127.0.0.1,4000"}, "/games/poker 127.0.0.1,4000"},
        {{"/my games/poker"}, "\"/my games/poker\""},
        {{"/g/p", "a\"b", "$HOME", "`x`", "back\\slash"}, "/g/p \"a\\\\\"b\" \"\\\\$HOME\" \"\\\\`x\\\\`\" \"back\\\\\\\\slash\""},
        {{"/g/p", "100%", "%f"}, "/g/p 100%% %%f"},
        {{"/g/p", ""}, "/g/p \"\""},
        {{"/g/p", "it's", "a;b", "~"}, "/g/p \"it's\" \"a;b\" \"~\""},
        {{"/g/p", "two\nlines"}, "/g/p \"two\\nlines\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecValue(c.command), c.exec) << c.exec;
    // Only the leading space becomes \s; the trailing one stays.
    EXPECT_EQ(escapeDesktopString(" lead\tand\\end "), "\\slead\\tand\\\\end ");
}

class DesktopEntryFiles : public testing::Test {
protected:
    fs::path folder() const { return home.path() / "My \"Games\" 100%"; }
    test::TempHome home;
};

TEST_F(DesktopEntryFiles, ApplicationsAndLinksAreWrittenAsExpectedAndPassValidation)
{
    fs::create_directories(folder());
    const std::string base = folder().string();
    DesktopEntry app = DesktopEntry::application("벨코르 포커", {base + "/poker", "--user", "a b", "50%"});
    app.comment = "카드 게임\n두 줄";
    app.workingFolder = base;
    app.icon = base + "/icon.png";
    app.showCode = 3;
    DesktopEntry link = DesktopEntry::link("Home page", "http://portal.example.invalid/?a=1&b=%20");
    link.showCode = 6;
    DesktopEntry bare = DesktopEntry::application("Plain", {"/usr/bin/true"});

    struct Case { const char* file; const DesktopEntry* entry; std::string text; };
    // The expected Exec line cuts base at its first double quote and spells out the escaped rest,
    // while Path keeps the same folder unescaped, with one percent sign. The third entry leaves
    // the optional fields unset: their lines are absent and the show code is 1.
    const Case cases[] = {
        {"app.desktop", &app,
         "[Desktop Entry]\nType=Application\nVersion=1.0\nName=벨코르 포커\nComment=카드 게임\\n두 줄\n"
         "Exec=\"" + base.substr(0, base.find('"')) + "\\\\\"Games\\\\\" 100%%/poker\" --user \"a b\" 50%%\n"
         "Path=" + base + "\nTerminal=false\nIcon=" + base + "/icon.png\nX-GamePortal-ShowCommand=3\n"},
        {"link.desktop", &link,
         "[Desktop Entry]\nType=Link\nVersion=1.0\nName=Home page\nURL=http://portal.example.invalid/?a=1&b=%20\n"
         "X-GamePortal-ShowCommand=6\n"},
        {"plain.desktop", &bare,
         "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Plain\nExec=/usr/bin/true\nTerminal=false\n"
         "X-GamePortal-ShowCommand=1\n"},
    };
    for (const Case& c : cases) {
        fs::path file = folder() / c.file;
        ASSERT_TRUE(writeDesktopEntry(file, *c.entry)) << c.file;
        EXPECT_EQ(readWholeFile(file, 1 << 16), c.text) << c.file;
        auto [status, said] = validate(file);
        EXPECT_EQ(status, 0) << c.file << ": " << said;
    }
}

TEST_F(DesktopEntryFiles, IncompleteEntriesAreNotWritten)
{
    fs::create_directories(folder());
    // In order: no name, no command, an empty program, an empty URL.
    for (const DesktopEntry& entry : {DesktopEntry::application("", {"/bin/true"}), DesktopEntry::application("A", {}),
                                      DesktopEntry::application("A", {""}), DesktopEntry::link("A", "")}) {
        EXPECT_EQ(desktopEntryText(entry), "");
        EXPECT_FALSE(writeDesktopEntry(folder() / "x.desktop", entry));
    }
    EXPECT_FALSE(fs::exists(folder() / "x.desktop"));
    // This entry is complete; it fails because the writer does not create a missing folder.
    EXPECT_FALSE(writeDesktopEntry(home.path() / "no folder" / "x.desktop", DesktopEntry::link("A", "http://a/")));
}

} // namespace
} // namespace plat
