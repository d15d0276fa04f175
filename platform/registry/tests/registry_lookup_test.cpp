// One value read straight from a root's text gives what the whole parsed
// root holds, damaged lines and repeated headers included.
#include "platform/registry/registry_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

const char* const lookupTexts[] = {
    // Plain, as the store writes it, with the root key's own value.
    "# Registry root HKEY_CURRENT_USER of the game portal suite.\n"
    "[]\n\"Top\"=dword:1\n"
    "[Software]\n[Software\\Game]\n\"Version\"=dword:100\n\"Name\"=sz:\"Poker\"\n",
    // A key whose header stands twice, a name written again in other case,
    // lines written with CR LF.
    "[Software\\Game]\r\n\"Version\"=dword:1\r\n[software\\OTHER]\r\n\"Kept\"=dword:7\r\n"
    "[SOFTWARE\\game]\r\n\"VERSION\"=dword:2\r\n\"Stamp\"=hex:0a1b\r\n",
    // Damage everywhere: a value before any key, bad data, a broken header and
    // the good-looking line under it, a line cut at the end.
    "\"orphan\"=dword:1\n[Software\\Game]\n\"Version\"=dword:12x\n\"Version\"=dword:3\n\"Odd\"=hex:abc\n"
    "[Broken\n\"After\"=dword:5\n[Software\\Other]\n\"Kept\"=dword:7\n\"Cut\"=sz:\"Pok",
    // Escapes in paths and names; a header with empty components.
    "[Software\\%5BGame%5D\\\\Sub]\n\"%22q%22\"=sz:\"a%25b\"\n\"\"=hex(7):6100\n",
    "",
};

const std::vector<std::string> lookupKeys[] = {
    {}, {"Software"}, {"Software", "Game"}, {"software", "other"}, {"Software", "[Game]", "Sub"}, {"Broken"},
    {"Software", "Missing"},
};

const char* const lookupNames[] = {"Top", "Version", "version", "Name", "Kept", "Stamp", "Odd", "After", "orphan",
                                   "Cut", "\"q\"", "", "Missing"};

TEST(RootValueLookup, OneValueReadFromTheTextIsWhatTheParsedRootHolds)
{
    for (const char* text : lookupTexts) {
        const RegRootRecord root = parseRoot(text);
        for (const std::vector<std::string>& key : lookupKeys) {
            const RegKeyRecord* record = root.find(key);
            for (const char* name : lookupNames) {
                SCOPED_TRACE(std::string(text) + "\nkey " + std::to_string(key.size()) + " parts, value " + name);
                const RegValue* expected = record ? findValue(*record, name) : nullptr;
                const RootValueLookup found = findRootValue(text, key, name);
                ASSERT_EQ(found.value.has_value(), expected != nullptr);
                if (expected) {
                    EXPECT_EQ(found.value->name, expected->name) << "the first spelling";
                    EXPECT_EQ(found.value->type, expected->type);
                    EXPECT_EQ(found.value->data, expected->data) << "the last data";
                }
                EXPECT_EQ(found.damagedLines, root.damagedLines());
            }
        }
    }
}

TEST(RootValueLookup, TheTableHoldsWhatItIsMeantTo)
{
    // The cases above are only as strong as what they hold.
    const RootValueLookup twice = findRootValue(lookupTexts[1], {"Software", "Game"}, "version");
    ASSERT_TRUE(twice.value);
    EXPECT_EQ(twice.value->name, "Version");
    EXPECT_EQ(twice.value->data, regDwordData(2));
    EXPECT_EQ(findRootValue(lookupTexts[2], {"Software", "Game"}, "Version").damagedLines, 6u);
    EXPECT_TRUE(findRootValue(lookupTexts[3], {"Software", "[Game]", "Sub"}, "\"q\"").value);
    EXPECT_TRUE(findRootValue(lookupTexts[0], {}, "Top").value);
}

} // namespace
} // namespace plat
