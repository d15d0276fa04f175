/*
 * Checks how registry lines of the setup file are taken apart. parseRegistryPath splits a text
 * into root, subkey and value name, parseKeyLine into root and subkey only, and the data helpers
 * turn the text of a value into a number, bytes or an expanded path. Most cases sit at an edge: no
 * backslash, an unknown root, overflow, or an incomplete hex pair.
 */
#include "setup/config/registry_data.h"
#include "setup/config/registry_path.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

using plat::RegRoot;

TEST(SetupConfigRegistryPath, RootSubkeyAndValueName)
{
    struct Case { std::string text; std::optional<RegRoot> root; std::string subkey, value; };
    // 300 characters for both the subkey and the value name show that neither part is shortened.
    const std::string longKey(300, 'k');
    const Case cases[] = {
        {"HKEY_CURRENT_USER\\Software\\Game\\Version", RegRoot::CurrentUser, "Software\\Game", "Version"},
        {"HKEY_LOCAL_MACHINE\\Version", RegRoot::LocalMachine, "", "Version"},  // the root key itself
        {"HKEY_DYN_DATA\\a\\b\\c\\d", RegRoot::DynData, "a\\b\\c", "d"},
        {"HKEY_CLASSES_ROOT\\" + longKey + "\\" + longKey, RegRoot::ClassesRoot, longKey, longKey},
        {"hkey_current_user\\Software\\V", std::nullopt, "Software", "V"},  // exact names only
        {"HKEY_CURRENT_USERS\\Software\\V", std::nullopt, "Software", "V"},
        {"HKEY_CURRENT_USER", std::nullopt, "", ""},  // no backslash: no root
        {"", std::nullopt, "", ""},
    };
    // The root ends at the first backslash and the value name starts after the last one; what lies
    // between is the subkey. The split does not depend on the root being known:
    // "hkey_current_user\Software\V" has no root but still yields "Software" and "V".
    for (const Case& c : cases) {
        RegistryPath path = parseRegistryPath(c.text);
        EXPECT_EQ(path.root, c.root) << c.text;
        EXPECT_EQ(path.subkey, c.subkey) << c.text;
        EXPECT_EQ(path.valueName, c.value) << c.text;
    }
}

// A key line has no value name, so its last component belongs to the subkey: "...\Pellora\POKER"
// keeps POKER, which parseRegistryPath would split off.
TEST(SetupConfigRegistryPath, KeyLinesKeepTheWholeRestAsSubkey)
{
    struct Case { const char* text; std::optional<RegRoot> root; const char* subkey; };
    for (const Case& c : {Case{"HKEY_CURRENT_USER\\Software\\Drosk\\Pellora\\POKER", RegRoot::CurrentUser,
                               "Software\\Drosk\\Pellora\\POKER"},
                          Case{"HKEY_USERS\\", RegRoot::Users, ""},
                          Case{"HKEY_CURRENT_CONFIG\\a", RegRoot::CurrentConfig, "a"},
                          Case{"Software\\Game", std::nullopt, "Game"},
                          Case{"HKEY_CURRENT_USER", std::nullopt, ""}}) {
        KeyLine line = parseKeyLine(c.text);
        EXPECT_EQ(line.root, c.root) << c.text;
        // The subkey is compared only when the root is known; for the other lines just the absent
        // root is checked.
        if (line.root) {
            EXPECT_EQ(line.subkey, c.subkey) << c.text;
        }
    }
}

TEST(SetupConfigRegistryData, NumbersBytesAndExePath)
{
    EXPECT_EQ(hexDigitValue('0'), 0);
    EXPECT_EQ(hexDigitValue('9'), 9);
    EXPECT_EQ(hexDigitValue('A'), 10);
    EXPECT_EQ(hexDigitValue('f'), 15);
    // 255 marks a character that is no hex digit; it cannot be confused with a digit's value,
    // which is at most 15.
    EXPECT_EQ(hexDigitValue('g'), 255);
    EXPECT_EQ(hexDigitValue(' '), 255);

    // Leading blanks are skipped and reading ends at the first non-digit, so "  42x" is 42 and
    // "x42" is 0. A number too large for 32 bits stays at 4294967295: 4294967296 does not wrap to
    // 0.
    struct Number { const char* data; uint32_t value; };
    for (const Number& c : {Number{"8080", 8080}, Number{"", 0}, Number{"  42x", 42}, Number{"x42", 0},
                            Number{"4294967295", 4294967295u}, Number{"4294967296", 4294967295u},
                            Number{"99999999999999999999999", 4294967295u}})
        EXPECT_EQ(dwordFromDecimal(c.data), c.value) << c.data;

    // Reading stops at the first pair that is not two hex digits: "0A1b2" drops the lone 2, and
    // "0a 1b" ends at the pair " 1". The "ff00" case needs an explicit length because its second
    // byte is zero and would end a C string.
    struct Bytes { const char* data; std::string bytes; };
    for (const Bytes& c : {Bytes{"0A1b2", "\x0A\x1B"}, Bytes{"ff00", std::string("\xFF\x00", 2)},
                           Bytes{"0a 1b", "\x0A"}, Bytes{"zz", ""}, Bytes{"", ""}, Bytes{"1", ""}})
        EXPECT_EQ(bytesFromHexPairs(c.data), c.bytes) << c.data;

    // Each exact, upper-case %EXEPATH% is replaced, also when two stand side by side; another case
    // or a missing closing % leaves the text alone.
    struct Expand { std::string text, expanded; };
    // 406 characters, to show that a long folder is not cut.
    const std::string longFolder = "/home/" + std::string(400, 'x');
    for (const Expand& c : {Expand{"%EXEPATH%\\poker", "/games\\poker"}, Expand{"%exepath%", "%exepath%"},
                            Expand{"%EXEPATH%%EXEPATH%", "/games/games"}, Expand{"a%EXEPATH", "a%EXEPATH"},
                            Expand{"", ""}})
        EXPECT_EQ(expandExePath(c.text, "/games"), c.expanded) << c.text;
    EXPECT_EQ(expandExePath("%EXEPATH%/poker", longFolder), longFolder + "/poker") << "kept whole";
}

} // namespace
} // namespace setup
