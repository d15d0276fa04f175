/*
 * Drives the registry command and checks its exit status, its two output streams and what ends up
 * in the store. Most tests go through a helper that calls the command inside the test process; the
 * last one starts the built program to show that two processes share the store. Each test creates
 * its temporary home before its first command, and seeds the values it needs with the same set
 * command it tests. Results are read back by a second command or straight from the store.
 */
#include "tools/regstore/regstore_command.h"

#include "platform/encoding/cp949.h"
#include "platform/testing/temp_home.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace tools {
namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome regstore(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    // The store is asked for on every run, so it is first looked up after the calling test has
    // made its TempHome.
    int status = runRegstore(args, plat::RegistryStore::currentUser(), out, err);
    return Outcome{status, out.str(), err.str()};
}

// The built program, run as another process would run it.
std::string runProgram(const std::string& arguments)
{
    // The line goes through a shell, so callers put keys in single quotes to keep backslashes and
    // spaces intact. With 2>&1 an error message lands in the returned text too.
    std::string command = std::string(SUITE_BUILD_DIR) + "/tools/regstore " + arguments + " 2>&1";
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 256> buffer;
        // One call takes at most 255 characters, so a longer line arrives in pieces that are
        // joined again here.
        while (std::fgets(buffer.data(), buffer.size(), pipe))
            output += buffer.data();
        ::pclose(pipe);
    }
    return output;
}

TEST(Regstore, SetThenGetEachTypeWithRootsInFullOrShort)
{
    plat::test::TempHome home;
    // The key and value for get are spelled apart from those given to set, so a case can write
    // with one spelling and read with another.
    struct Case { std::vector<std::string> set; std::string key, value, printed; };
    // The first case writes HKCU and Name but reads the full root, a lower-case key and name. The
    // third writes 0a1B and expects 0a1b, since hex pairs print in lower case.
    const Case cases[] = {
        {{"set", "HKCU\\Software\\Drosk\\Pellora\\POKER", "Name", "포커"}, "HKEY_CURRENT_USER\\software\\drosk\\pellora\\poker", "name", "포커"},
        {{"set", "--dword", "hkcu\\Software\\Game", "Version", "100"}, "HKCU\\Software\\Game", "Version", "100"},
        {{"set", "--binary", "HKEY_LOCAL_MACHINE\\Software\\Game", "Stamp", "0a1B"}, "HKLM\\Software\\Game", "Stamp", "0a1b"},
        {{"set", "HKCU\\Software\\Game", "", "default"}, "HKCU\\Software\\Game", "", "default"},
    };
    for (const Case& c : cases) {
        Outcome set = regstore(c.set);
        ASSERT_EQ(set.status, 0) << set.err;
        Outcome get = regstore({"get", c.key, c.value});
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_EQ(get.out, c.printed + "\n");
    }
    // Get converts the text back to UTF-8, so its output alone would not show which encoding was
    // stored; the raw bytes do.
    EXPECT_EQ(plat::RegistryStore::currentUser().queryValue(plat::RegRoot::CurrentUser, "Software\\Drosk\\Pellora\\POKER", "Name")->data,
              plat::regSzData(plat::cp949("포커"))) << "CP949 in the store";
}

TEST(Regstore, MissingKeysValuesAndBadInputGiveTheirStatus)
{
    plat::test::TempHome home;
    ASSERT_EQ(regstore({"set", "HKCU\\Software\\Game", "Name", "x"}).status, 0);
    struct Case { std::vector<std::string> args; int status; };
    // 4294967296 is 2 to the power 32, one more than a 32-bit number holds, and abc has an odd
    // digit, so it is not made of pairs.
    const Case cases[] = {
        {{"get", "HKCU\\Software\\Nothing", "Name"}, 1},
        {{"get", "HKCU\\Software\\Game", "Missing"}, 1},
        {{"get", "HKEY_NOWHERE\\Software\\Game", "Name"}, 2},
        {{"get", "HKCU\\Software\\Game"}, 2},
        {{"set", "--dword", "HKCU\\Software\\Game", "V", "4294967296"}, 2},
        {{"set", "--dword", "HKCU\\Software\\Game", "V", "-1"}, 2},
        {{"set", "--binary", "HKCU\\Software\\Game", "V", "abc"}, 2},
        {{"list", "HKCU\\Software\\Nothing"}, 1},
        {{"remove"}, 2},
        {{}, 2},
    };
    for (const Case& c : cases) {
        Outcome run = regstore(c.args);
        EXPECT_EQ(run.status, c.status) << (c.args.empty() ? "" : c.args[0]) << " " << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

// A text CP949 cannot spell ("Zoë-café") would be stored as "Zo?-caf?", a
// folder no one finds again: it is refused with what it was, and the value
// stored before stays.
TEST(Regstore, TextCodePage949CannotSpellIsRefusedAndNothingChanges)
{
    plat::test::TempHome home;
    ASSERT_EQ(regstore({"set", "HKCU\\Software\\Game", "Path", "/games/당구"}).status, 0);
    struct Case { std::vector<std::string> args; std::string named; };
    const Case cases[] = {
        {{"set", "HKCU\\Software\\Game", "Path", "/home/Zoë-café/game"}, "/home/Zoë-café/game"},
        {{"set", "HKCU\\Software\\Café", "Path", "/x"}, "Software\\Café"},
        {{"set", "HKCU\\Software\\Game", "Pàth", "/x"}, "Pàth"},
        {{"set", "--dword", "HKCU\\Software\\Game", "Vérsion", "3"}, "Vérsion"},
        {{"get", "HKCU\\Software\\Game", "Pàth"}, "Pàth"},
        {{"list", "HKCU\\Software\\Café"}, "Software\\Café"},
    };
    for (const Case& c : cases) {
        Outcome run = regstore(c.args);
        EXPECT_EQ(run.status, 2) << c.named;
        // With the quotes included, the message must name exactly the refused text, without the
        // root for a key.
        EXPECT_NE(run.err.find("'" + c.named + "'"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("code page 949"), std::string::npos) << run.err;
    }
    EXPECT_EQ(regstore({"get", "HKCU\\Software\\Game", "Path"}).out, "/games/당구\n");
    Outcome list = regstore({"list", "HKCU\\Software"});
    EXPECT_EQ(list.out.find('?'), std::string::npos) << list.out;
}

TEST(Regstore, ARootFileThatCannotBeReadIsSaidSoNotTakenForNoKey)
{
    plat::test::TempHome home;
    ASSERT_EQ(regstore({"set", "HKLM\\Software\\Game", "Name", "x"}).status, 0);
    const auto file = plat::RegistryStore::currentUser().rootFile(plat::RegRoot::CurrentUser);
    // A directory under the root file's name exists but cannot be read as a file, which is a
    // different case from a root that has no file yet.
    std::filesystem::create_directory(file);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"get", "HKCU\\Software\\Game", "Name"},
             {"list", "HKCU\\Software\\Game"},
             {"list"},
             {"set", "HKCU\\Software\\Game", "Name", "y"}}) {
        Outcome run = regstore(args);
        EXPECT_EQ(run.status, 2) << args[0];
        EXPECT_NE(run.err.find("cannot read " + file.string()), std::string::npos) << args[0] << ": " << run.err;
    }
    EXPECT_EQ(regstore({"get", "HKLM\\Software\\Game", "Name"}).out, "x\n") << "the other roots still read";
}

TEST(Regstore, ListShowsTheKeyAndEverythingBelowIt)
{
    plat::test::TempHome home;
    ASSERT_EQ(regstore({"set", "--dword", "HKCU\\Software\\Game", "Version", "7"}).status, 0);
    ASSERT_EQ(regstore({"set", "HKCU\\Software\\Game\\Sub", "Path", "/x y"}).status, 0);
    Outcome list = regstore({"list", "HKCU\\Software\\game"});
    // The key is asked for as game but printed as Game, the spelling it was created with.
    EXPECT_EQ(list.out, "[HKEY_CURRENT_USER\\Software\\Game]\n"
                        "\"Version\"=dword:7\n"
                        "[HKEY_CURRENT_USER\\Software\\Game\\Sub]\n"
                        "\"Path\"=sz:\"/x y\"\n");
}

TEST(Regstore, AValueWrittenByOneProgramIsReadByAnother)
{
    plat::test::TempHome home;
    // Empty output also means that no error was printed, because both streams are merged.
    EXPECT_EQ(runProgram("set 'HKCU\\Software\\Game' Path '/games/a b'"), "");
    auto key = plat::RegKey::open(plat::RegistryStore::currentUser(), plat::RegRoot::CurrentUser, "Software\\Game");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("Path"), "/games/a b");
    ASSERT_TRUE(key->setDword("Version", 42));
    EXPECT_EQ(runProgram("get 'HKCU\\Software\\Game' version"), "42\n");
}

} // namespace
} // namespace tools
