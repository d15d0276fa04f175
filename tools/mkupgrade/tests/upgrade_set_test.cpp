// An upgrade set as the maker writes it: remote names, the portal's list
// (the signed list first), a signed list that opens with the key folder's
// public key and names every file as installed, SHA256SUMS, and compressed
// files that expand to their sources.
#include "tools/mkupgrade/upgrade_set.h"

#include "launcher/upgrade/manifest.h"
#include "platform/expand/expand.h"
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace tools {
namespace {

namespace fs = std::filesystem;

TEST(UpgradeSet, WritesFilesListsAndASignedList)
{
    fs::path dir = fs::temp_directory_path() / ("upgrade-set-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "src");
    std::ofstream(dir / "src" / "chars") << std::string(5000, 'c');
    std::ofstream(dir / "src" / "readme") << "read me\n";
    UpgradeSetSpec spec;
    spec.setFolder = dir / "set";
    spec.keyFolder = dir / "keys";
    spec.version = 3;
    spec.entries = {{"characters.dat", dir / "src" / "chars", true}, {"Sub\\ReadMe.txt", dir / "src" / "readme", false}};
    std::string publicKey, error;
    ASSERT_TRUE(makeUpgradeSet(spec, publicKey, error)) << error;

    auto packed = plat::readWholeFile(dir / "set" / "CHARAC~1._AT", 1 << 20);
    ASSERT_TRUE(packed);
    std::vector<uint8_t> out;
    ASSERT_EQ(plat::expandBytes(reinterpret_cast<const uint8_t*>(packed->data()), packed->size(), out),
              plat::ExpandResult::Expanded);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(5000, 'c'));
    EXPECT_EQ(*plat::readWholeFile(dir / "set" / "SUB" / "README.TXT", 100), "read me\n");

    auto signedList = plat::readWholeFile(dir / "set" / "MANIFEST.SIG", 1 << 20);
    ASSERT_TRUE(signedList);
    EXPECT_EQ(*plat::readWholeFile(dir / "set" / "portal-list.txt", 4096),
              "manifest.sig\t" + std::to_string(signedList->size()) + "\t0\n" + "characters.dat\t" +
                  std::to_string(packed->size()) + "\t1\n" + "Sub\\ReadMe.txt\t8\t0\n");
    auto manifest = launcher::openSignedManifest(*signedList, publicKey);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, 3);
    ASSERT_EQ(manifest->files.size(), 2u);
    EXPECT_EQ(manifest->files.at("characters.dat").size, 5000u);
    std::string sums = *plat::readWholeFile(dir / "set" / "SHA256SUMS", 4096);
    EXPECT_NE(sums.find(manifest->files.at("sub/readme.txt").sha256 + "  sub/readme.txt\n"), std::string::npos);
    EXPECT_EQ(fs::status(dir / "keys" / "upgrade-key.secret").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A second set signs with the same key.
    std::string again;
    spec.setFolder = dir / "set2";
    ASSERT_TRUE(makeUpgradeSet(spec, again, error)) << error;
    EXPECT_EQ(again, publicKey);
    spec.entries = {{"..\\x", dir / "src" / "readme", false}};
    EXPECT_FALSE(makeUpgradeSet(spec, again, error));
    // Two long names that shorten alike.
    spec.entries = {{"characters1.dat", dir / "src" / "chars", true}, {"characters2.dat", dir / "src" / "chars", true}};
    EXPECT_FALSE(makeUpgradeSet(spec, again, error));
    EXPECT_NE(error.find("CHARAC~1._AT"), std::string::npos) << error;
    fs::remove_all(dir);
}

} // namespace
} // namespace tools
