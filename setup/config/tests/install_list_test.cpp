/*
 * Checks the install list reader against byte strings put together by u32, entry and zeroEnded.
 * Because these bytes do not come from encodeInstallList, the first test can check the writer
 * against them as well. The later tests cover damaged entries, lists around the header size and
 * the relative path helpers.
 */
#include "setup/config/install_list.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

// Little-endian bytes of a list written by hand.
std::string u32(uint32_t v)
{
    // Lowest byte first: 1234 is 0x4D2 and gives D2 04 00 00. The braces build the string from
    // four characters, so zero bytes are kept.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}
// The length counts the terminating zero, so "ok.txt" is written with 7. Text passed without a
// zero makes the noTerminator case.
std::string entry(std::string_view pathWithZero) { return u32(static_cast<uint32_t>(pathWithZero.size())) + std::string(pathWithZero); }
// The zero is added as a character; appended as a C string it would add nothing.
std::string zeroEnded(std::string_view path) { return std::string(path) + '\0'; }

TEST(SetupConfigInstallList, ReadsAWellFormedList)
{
    std::string bytes = u32(1234) + u32(2) + entry(zeroEnded("poker\\poker")) + entry(zeroEnded("VelkorCharacter\\a.spr"));
    auto list = readInstallList(bytes);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->total, 1234u);
    ASSERT_EQ(list->entries.size(), 2u);
    EXPECT_EQ(list->entries[0].path, "poker\\poker");
    EXPECT_EQ(list->entries[1].path, "VelkorCharacter\\a.spr");
    EXPECT_EQ(list->entries[1].error, ListEntryError::none);

    EXPECT_EQ(encodeInstallList(1234, {"poker\\poker", "VelkorCharacter\\a.spr"}), bytes) << "the writer agrees";
}

TEST(SetupConfigInstallList, BadEntriesAreReportedAndNeverReadPast)
{
    using E = ListEntryError;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<E> errors;
    };
    const std::string good = entry(zeroEnded("ok.txt"));
    // A bad entry whose length fits the file is stepped over, so the good one behind it is still
    // read. An entry past the end is reported once and stops the reading: a count of 3 with one
    // entry present gives two results, a count of four billion gives one. The limit of 260
    // includes the zero, so 259 letters pass.
    const Case cases[] = {
        {"count beyond the file", u32(0) + u32(3) + good, {E::none, E::runsPastEnd}},
        {"a length past the end", u32(0) + u32(2) + good + u32(50) + "abc", {E::none, E::runsPastEnd}},
        {"a count of four billion", u32(0) + u32(0xFFFFFFFF), {E::runsPastEnd}},
        {"L = 0, then a good entry", u32(0) + u32(2) + u32(0) + good, {E::empty, E::none}},
        {"L > 260, then a good entry", u32(0) + u32(2) + entry(zeroEnded(std::string(300, 'a'))) + good, {E::tooLong, E::none}},
        {"L = 260 is allowed", u32(0) + u32(1) + entry(zeroEnded(std::string(259, 'a'))), {E::none}},
        {"no terminating zero", u32(0) + u32(2) + entry("abc") + good, {E::noTerminator, E::none}},
        {"absolute paths", u32(0) + u32(2) + entry(zeroEnded("\\etc\\passwd")) + entry(zeroEnded("/etc/passwd")), {E::absolute, E::absolute}},
        {"a drive prefix", u32(0) + u32(1) + entry(zeroEnded("C:\\a.txt")), {E::drivePrefix}},
        {"parent folders", u32(0) + u32(3) + entry(zeroEnded("..\\a")) + entry(zeroEnded("a\\..\\..\\b")) + entry(zeroEnded("a/../b")),
         {E::parentFolder, E::parentFolder, E::parentFolder}},
        {"dots that are names", u32(0) + u32(2) + entry(zeroEnded("..a\\b..")) + entry(zeroEnded(".cfg\\x")), {E::none, E::none}},
        {"a folder, no file", u32(0) + u32(1) + entry(zeroEnded("poker\\")), {E::empty}},
    };
    for (const Case& c : cases) {
        auto list = readInstallList(c.bytes);
        ASSERT_TRUE(list) << c.what;
        std::vector<E> errors;
        for (const auto& e : list->entries)
            errors.push_back(e.error);
        EXPECT_EQ(errors, c.errors) << c.what;
    }
}

TEST(SetupConfigInstallList, AListShorterThanItsHeaderIsRefused)
{
    EXPECT_FALSE(readInstallList(std::string_view("")));
    // Four bytes and three make 7, one short of the header; the 8 bytes below are a valid list
    // without entries.
    EXPECT_FALSE(readInstallList(u32(5) + "abc"));
    auto empty = readInstallList(u32(7) + u32(0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->total, 7u);
    EXPECT_TRUE(empty->entries.empty());
}

TEST(SetupConfigInstallList, RelativePathChecks)
{
    EXPECT_TRUE(isBareName("a.dll"));
    for (const char* name : {"", ".", "..", "a\\b.dll", "a/b", "C:a.dll"})
        EXPECT_FALSE(isBareName(name)) << name;
    // The "." goes, and so do the empty components made by "//" and by the final separator.
    EXPECT_EQ(pathComponents("a\\.\\b//c\\"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(withSlashes("a\\b\\c"), "a/b/c");
}

} // namespace
} // namespace setup
