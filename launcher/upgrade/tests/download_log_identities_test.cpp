// The record beside the download log byte for byte, written out from its
// layout, and a reader that refuses every cut, inflated or doubled record.
#include "launcher/upgrade/download_log_identities.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

std::vector<uint8_t> recordBytes()
{
    // "DLI1", installed 2, target 3, one file "a.dat": device 0x0801, inode
    // 0x1234, size 5, modified 1 s + 2 ns, changed -1 ns (before the epoch).
    return {'D', 'L', 'I', '1', 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00,                   //
            0x05, 0x00, 0x00, 0x00, 'a', '.', 'd', 'a', 't',                                         //
            0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                          //
            0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                          //
            0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                          //
            0x02, 0xCA, 0x9A, 0x3B, 0x00, 0x00, 0x00, 0x00,                                          //
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}

// A file's fixed part after its name: five u64.
constexpr size_t kFileTail = 40;

DownloadLogIdentities goldenRecord() { return {2, 3, {{"a.dat", plat::FileIdentity{0x0801, 0x1234, 5, 1000000002, -1}}}}; }

TEST(DownloadLogIdentities, GoldenBytes)
{
    EXPECT_EQ(encodeDownloadLogIdentities(goldenRecord()), recordBytes());
    const auto back = decodeDownloadLogIdentities(recordBytes().data(), recordBytes().size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, goldenRecord());
}

TEST(DownloadLogIdentities, ManyFilesWithLongNamesReadBack)
{
    DownloadLogIdentities record{7, 8, {}};
    for (int i = 0; i < 300; ++i)
        record.files["data\\" + std::string(static_cast<size_t>(i), 'n')] =
            plat::FileIdentity{static_cast<dev_t>(i), static_cast<ino_t>(~0ull - static_cast<unsigned>(i)), i, -i, i};
    const std::vector<uint8_t> bytes = encodeDownloadLogIdentities(record);
    EXPECT_EQ(decodeDownloadLogIdentities(bytes.data(), bytes.size()), record);
    const DownloadLogIdentities none{1, 2, {}};
    const std::vector<uint8_t> empty = encodeDownloadLogIdentities(none);
    EXPECT_EQ(decodeDownloadLogIdentities(empty.data(), empty.size()), none);
}

TEST(DownloadLogIdentities, WhatIsNotAWholeRecordIsRefused)
{
    const std::vector<uint8_t> bytes = recordBytes();
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(decodeDownloadLogIdentities(bytes.data(), n)) << "cut at " << n;
    std::vector<uint8_t> longer = recordBytes();
    longer.push_back(0);
    EXPECT_FALSE(decodeDownloadLogIdentities(longer.data(), longer.size())) << "a byte past its end";
    std::vector<uint8_t> otherMagic = recordBytes();
    otherMagic[3] = '2';
    EXPECT_FALSE(decodeDownloadLogIdentities(otherMagic.data(), otherMagic.size()));
    // Four billion files, and a name of four billion bytes, in a few bytes:
    // refused before anything is made for them.
    std::vector<uint8_t> manyFiles = recordBytes();
    manyFiles[8] = manyFiles[9] = manyFiles[10] = manyFiles[11] = 0xFF;
    EXPECT_FALSE(decodeDownloadLogIdentities(manyFiles.data(), manyFiles.size()));
    std::vector<uint8_t> longName = recordBytes();
    longName[12] = longName[13] = longName[14] = longName[15] = 0xFF;
    EXPECT_FALSE(decodeDownloadLogIdentities(longName.data(), longName.size()));
    // The same name twice, or names out of their order: not a record the
    // launcher writes.
    const std::vector<uint8_t> one = recordBytes();
    std::vector<uint8_t> twice = one;
    twice[8] = 2;
    twice.insert(twice.end(), one.begin() + 12, one.end());
    EXPECT_FALSE(decodeDownloadLogIdentities(twice.data(), twice.size()));
    DownloadLogIdentities two = goldenRecord();
    two.files["b.dat"] = two.files.at("a.dat");
    std::vector<uint8_t> swapped = encodeDownloadLogIdentities(two);
    ASSERT_TRUE(decodeDownloadLogIdentities(swapped.data(), swapped.size()));
    // The names' first bytes: the first name's after the 12 bytes of the
    // head and its length, the second's after the first file and its length.
    swapped[12 + 4] = 'b';
    swapped[12 + 4 + 5 + kFileTail + 4] = 'a';
    EXPECT_FALSE(decodeDownloadLogIdentities(swapped.data(), swapped.size()));
}

} // namespace
} // namespace launcher
