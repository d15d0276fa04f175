// The signed list: what a key signed opens with its public key and nothing
// else; a changed byte, a wrong key or a malformed line opens nothing; files
// match their lines by size and SHA-256.
#include "launcher/upgrade/manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace launcher {
namespace {

namespace fs = std::filesystem;

// The SHA-256 of the three bytes "abc" in lower-case hex, which is why the lines and entries below
// pair it with size 3.
const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(Manifest, OpensOnlyWhatTheKeySignedUnchanged)
{
    auto [publicKey, secretKey] = makeSigningKeys();
    auto [otherPublic, otherSecret] = makeSigningKeys();
    // The lines go in with sub/abc.dat first, but manifestText is expected to give game.exe first,
    // so the rewritten text follows the names and not the order of the input.
    std::string text = std::string("version 3\n") + kAbc + " 3 sub/abc.dat\n" + kAbc + " 3 game.exe\n";
    auto signedList = signManifest(text, secretKey);
    ASSERT_TRUE(signedList);
    auto opened = openSignedManifest(*signedList, publicKey);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->version, 3);
    ASSERT_EQ(opened->files.count("sub/abc.dat"), 1u);
    EXPECT_EQ(opened->files.at("sub/abc.dat").size, 3u);
    EXPECT_EQ(manifestText(*opened), std::string("version 3\n") + kAbc + " 3 game.exe\n" + kAbc + " 3 sub/abc.dat\n");

    EXPECT_FALSE(openSignedManifest(*signedList, otherPublic));
    // Both ends of the signed list and both sides of the step from byte 63 to byte 64 are tried.
    // Each turn flips one bit in a fresh copy, so a single byte differs from what was signed.
    for (size_t at : {size_t{0}, size_t{63}, size_t{64}, signedList->size() - 1}) {
        std::string changed = *signedList;
        changed[at] ^= 1;
        EXPECT_FALSE(openSignedManifest(changed, publicKey)) << "byte " << at;
    }
    EXPECT_FALSE(openSignedManifest(text, publicKey)) << "unsigned";
    EXPECT_FALSE(openSignedManifest("", publicKey));
    EXPECT_FALSE(openSignedManifest(*signedList, "00"));
    EXPECT_FALSE(signManifest(text, "abcd"));
}

TEST(Manifest, MalformedTextIsRefused)
{
    std::string h = kAbc;
    // The shortened hash has 63 digits. The upper-case one has the same digits as kAbc, so its
    // case alone must refuse it, and the last text names the same file twice.
    const std::string bad[] = {
        "",
        "version x\n",
        "versions 3\n",
        "version 70000\n",
        "version 3\n" + h + " 3\n",
        "version 3\n" + h + " three a\n",
        "version 3\n" + h.substr(1) + " 3 a\n",
        "version 3\nBA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD 3 a\n",
        "version 3\n" + h + " 3 a\n" + h + " 3 a\n",
    };
    for (const std::string& text : bad)
        EXPECT_FALSE(parseManifestText(text)) << text;
    EXPECT_TRUE(parseManifestText("version 3\n" + h + " 3 name with blanks.txt\n"));
}

TEST(Manifest, FilesMatchTheirLines)
{
    fs::path file = fs::temp_directory_path() / ("manifest-" + std::to_string(::getpid()));
    // The unnamed stream is destroyed at the end of this statement, so the bytes are written out
    // and the file is closed before hashFile reads it.
    std::ofstream(file) << "abc";
    auto entry = hashFile(file.string());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->sha256, kAbc);
    EXPECT_EQ(entry->size, 3u);
    EXPECT_TRUE(fileMatches(file.string(), {kAbc, 3}));
    // First the size alone is wrong, then the hash alone, so neither check can stand in for the
    // other.
    EXPECT_FALSE(fileMatches(file.string(), {kAbc, 4}));
    EXPECT_FALSE(fileMatches(file.string(), {std::string(64, '0'), 3}));
    fs::remove(file);
    EXPECT_FALSE(fileMatches(file.string(), {kAbc, 3}));
}

} // namespace
} // namespace launcher
