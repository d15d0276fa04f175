// Expansion: hand-written golden files, files the writer made (literals and
// back-references), the header's length as the truth, files without the
// signature, and the file form's refusals.
#include "platform/expand/expand.h"
#include "platform/szdd/szdd_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Builds the 14-byte header, length with its low byte first: 300 becomes 2C 01 00 00. The length
// is not compared with any data, which lets the cases below promise too much or too little.
std::vector<uint8_t> header(uint32_t length)
{
    return {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 0, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
}

std::vector<uint8_t> join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct GoldenCase {
    const char* name;
    std::vector<uint8_t> file;
    ExpandResult result;
    std::string expanded;
};

// Flag bits are taken lowest first, 1 for a literal and 0 for a two-byte reference. The first byte
// and the high half of the second give the position, the low half the length less three: F0 F0 is
// position 0xFF0 = 4080 and 3 bytes, E0 F1 is 0xFE0 = 4064 and 4 bytes.
TEST(Expand, GoldenFilesWrittenByHand)
{
    const GoldenCase cases[] = {
        // Flags 0b111: three literals, then a reference to window position
        // 4080 (where the first byte went), three bytes long.
        {"reference to the first byte", join(header(6), {0x07, 'a', 'b', 'c', 0xF0, 0xF0}), ExpandResult::Expanded, "abcabc"},
        // Position 4064 lies in the blank-filled part before the start.
        {"reference to the blanks", join(header(5), {0x02, 0xE0, 0xF1, 'x'}), ExpandResult::Expanded, "    x"},
        // The same data promising less: the tail is cut off.
        {"longer than stated", join(header(4), {0x07, 'a', 'b', 'c', 0xF0, 0xF0}), ExpandResult::Expanded, "abca"},
        // Promising more than the data holds.
        {"shorter than stated", join(header(9), {0x07, 'a', 'b', 'c', 0xF0, 0xF0}), ExpandResult::Short, "abcabc"},
        {"header only", header(5), ExpandResult::Short, ""},
        {"empty, stated empty", header(0), ExpandResult::Expanded, ""},
        {"no signature", bytesOf("MZ plain program"), ExpandResult::Copied, "MZ plain program"},
        {"shorter than a signature", bytesOf("SZDD"), ExpandResult::Copied, "SZDD"},
        {"nothing at all", {}, ExpandResult::Copied, ""},
    };
    for (const GoldenCase& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(expandBytes(c.file.data(), c.file.size(), out), c.result) << c.name;
        // After Short only the result is compared; the text in those rows shows what the data
        // alone would give.
        if (c.result != ExpandResult::Short) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.expanded) << c.name;
        }
    }
}

TEST(Expand, WhatTheWriterMakesComesBackWhole)
{
    std::string repetitive;
    // The text repeats every 17 lines, or 517 bytes (ten lines of 30 and seven of 31), so the
    // previous round still lies inside the 4096-byte window.
    for (int i = 0; i < 3000; ++i)
        repetitive += "line " + std::to_string(i % 17) + " of the character table\n";
    std::string noisy;
    uint32_t x = 12345;
    // The fixed seed gives the same noise on each run, and 20000 bytes go round the window several
    // times.
    for (int i = 0; i < 20000; ++i)
        noisy += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    struct Case {
        const char* name;
        std::string data;
        bool references;
    } cases[] = {
        {"repetitive", repetitive, true}, {"noisy", noisy, true}, {"literals only", repetitive, false},
        {"run longer than a reference", std::string(5000, 'z'), true}, {"one byte", "q", true}, {"empty", "", true},
    };
    for (const Case& c : cases) {
        tools::SzddOptions options;
        options.backReferences = c.references;
        auto packed = tools::writeSzdd(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), options);
        std::vector<uint8_t> out;
        EXPECT_EQ(expandBytes(packed.data(), packed.size(), out), ExpandResult::Expanded) << c.name;
        EXPECT_TRUE(std::string(out.begin(), out.end()) == c.data) << c.name;
        // Size is checked just where references can pay: noise hardly repeats, and in tiny inputs
        // the header outweighs the data. A reference spends two bytes and a flag bit on at most 18
        // bytes, so 5000 times 'z' must pack into fewer than 1666. The std::string makes this
        // compare text, not pointers.
        if (c.references && c.data.size() > 1000 && c.name != std::string("noisy")) {
            EXPECT_LT(packed.size(), c.data.size() / 3) << c.name << ": back-references shrink it";
        }
    }
}

TEST(Expand, ATruncatedFileIsShort)
{
    std::string data(4000, 'a');
    for (size_t i = 0; i < data.size(); i += 7)
        data[i] = static_cast<char>('a' + i % 26);
    auto packed = tools::writeSzdd(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    // The half kept still holds the whole header, which goes on stating 4000: even at 18 bytes a
    // reference, the packed data takes over 440 bytes.
    packed.resize(packed.size() / 2);
    std::vector<uint8_t> out;
    EXPECT_EQ(expandBytes(packed.data(), packed.size(), out), ExpandResult::Short);
}

class ExpandFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("expand-" + std::to_string(::getpid()));
        // A killed run with the same process id may have left its files here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const fs::path& p, const std::vector<uint8_t>& b)
    {
        // The stream is a temporary, so it is flushed and closed when this statement ends, before
        // expandFile opens the file by name.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // A file that cannot be opened reads as empty, so the tests check expandFile's result as well.
    std::string read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
};

TEST_F(ExpandFile, ExpandsCopiesAndRefusesTargetsItMustNotWrite)
{
    std::string data(100000, 0);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 31) ^ (i >> 7));
    write(dir / "temp.cab", tools::writeSzdd(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    EXPECT_EQ(expandFile((dir / "temp.cab").string(), (dir / "out.bin").string()), ExpandResult::Expanded);
    EXPECT_TRUE(read(dir / "out.bin") == data);

    write(dir / "plain", bytesOf("not compressed"));
    EXPECT_EQ(expandFile((dir / "plain").string(), (dir / "copy").string()), ExpandResult::Copied);
    EXPECT_EQ(read(dir / "copy"), "not compressed");

    EXPECT_EQ(expandFile((dir / "missing").string(), (dir / "x").string()), ExpandResult::Failed);
    EXPECT_EQ(expandFile((dir / "temp.cab").string(), (dir / "no-folder" / "x").string()), ExpandResult::Failed);
    // The link dangles: a write that followed it would create `victim`, which the last check would
    // then find.
    fs::create_symlink(dir / "victim", dir / "link");
    EXPECT_EQ(expandFile((dir / "temp.cab").string(), (dir / "link").string()), ExpandResult::Failed);
    EXPECT_FALSE(fs::exists(dir / "victim")) << "never written through a link";
}

// The expanded file is whole whatever its length against the writes it is
// gathered into, and a file that takes no more fails the expansion, at the
// last write as at the first.
TEST_F(ExpandFile, ExpandsWholeFilesOfAnyLengthAndFailsOnAFullDisk)
{
    // Sizes just below, at and just above 64 KiB, and 300000, which is four times 64 KiB and 37856
    // more.
    for (size_t size : {size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{300000}}) {
        std::string data(size, 0);
        // Bytes 65536 apart differ in their top bit (i >> 9 grows by 128, i * 7 by a multiple of
        // 256), so a repeated or swapped neighbouring 64 KiB block shows.
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<char>((i * 7) ^ (i >> 9));
        write(dir / "temp.cab", tools::writeSzdd(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
        EXPECT_EQ(expandFile((dir / "temp.cab").string(), (dir / "out.bin").string()), ExpandResult::Expanded)
            << size;
        EXPECT_TRUE(read(dir / "out.bin") == data) << size << " bytes";
        if (fs::exists("/dev/full")) {
            // /dev/full opens normally but fails writes with ENOSPC. For one byte the first write
            // is also the last, and its failure must still reach the result.
            EXPECT_EQ(expandFile((dir / "temp.cab").string(), "/dev/full"), ExpandResult::Failed)
                << size << " bytes into a full disk";
        }
    }
}

} // namespace
} // namespace plat
