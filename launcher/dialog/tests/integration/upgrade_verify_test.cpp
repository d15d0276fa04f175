// Verified upgrades: with a public key set, the portal's signed list comes
// first and every file must match its line before it replaces anything; a
// tampered, unlisted or unsigned file, a list signed by another key or for
// another version, or no list at all installs, runs and versions nothing.
// Without a key, a downloaded program runs only after the user's Yes.
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/upgrade/download_log.h"
#include "launcher/upgrade/manifest.h"

#include <fstream>
#include <functional>
#include <unistd.h>

namespace launcher::testing {
namespace {

// The launcher knows the first pair's public key; the second pair signs
// sets it must refuse.
const UpgradeFixture::SigningKeys& demoKeys() { return UpgradeFixture::signingKeys(0); }
const UpgradeFixture::SigningKeys& otherKeys() { return UpgradeFixture::signingKeys(1); }

// The set and the list that signs it, before a case changes them.
struct SignedSet {
    std::vector<std::pair<std::string, std::string>> files;  // name as served, content as installed
    UpgradeManifest manifest;
    std::string signingKey;
    bool withManifest = true;
};

peer::UpgradeSetOptions build(const SignedSet& s)
{
    peer::UpgradeSetOptions set;
    if (s.withManifest) {
        auto bytes = signManifest(manifestText(s.manifest), s.signingKey);
        set.files.push_back({"manifest.sig", std::vector<uint8_t>(bytes->begin(), bytes->end()), 0, std::nullopt});
    }
    for (const auto& [name, content] : s.files)
        set.files.push_back(UpgradeFixture::file(name, content, name.find(".dat") != std::string::npos));
    return set;
}

struct VerifyCase {
    const char* name;
    std::function<void(SignedSet&)> change;
    bool installs;
    bool bReplaced;  // sub/b.txt (verified before the failure, or the failing file)
    bool wroteAny;   // anything was received into the game folder (a stopped upgrade then keeps its log)
};

std::ostream& operator<<(std::ostream& out, const VerifyCase& c) { return out << c.name; }

struct VerifiedUpgrade : UpgradeFixture, ::testing::WithParamInterface<VerifyCase> {
    SignedSet signedSet()
    {
        SignedSet s;
        s.files = {{"a.dat", noise(6000, 1)}, {"sub\\b.txt", "bee"}, {"billiards.exe", "#!/bin/sh\n"}};
        s.manifest.version = kVersion;
        for (const auto& [name, content] : s.files) {
            std::string listed = name == "sub\\b.txt" ? "sub/b.txt" : name;
            s.manifest.files[listed] = entryOf(content);
        }
        s.signingKey = demoKeys().secretKey;
        return s;
    }
};

TEST_P(VerifiedUpgrade, OnlyWhatTheSignedListNamesIsInstalled)
{
    const VerifyCase& c = GetParam();
    context.settings.upgradePublicKey = demoKeys().publicKey;
    write(gameFolder / "sub" / "b.txt", "old");
    // A program of the game: its replacement is a program too.
    write(gameFolder / "billiards.exe", "old program");
    fs::permissions(gameFolder / "billiards.exe", fs::perms::owner_all);
    SignedSet s = signedSet();
    c.change(s);
    startUpgrade(build(s));
    ASSERT_TRUE(upgradeOver());
    if (c.installs) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(read(gameFolder / "sub" / "b.txt"), "bee");
        EXPECT_EQ(versionInProfile(), kVersion);
        EXPECT_EQ(countReceived(CL_LOGIN), 1u);
        EXPECT_FALSE(fs::exists(gameFolder / "manifest.sig")) << "the list goes with the log";
        EXPECT_EQ(fs::status(gameFolder / "billiards.exe").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
        EXPECT_EQ(fs::status(gameFolder / "a.dat").permissions() & fs::perms::owner_exec, fs::perms::none);
    } else {
        EXPECT_EQ(boxesWith(153), 1u);
        EXPECT_EQ(read(gameFolder / "sub" / "b.txt"), c.bReplaced ? "bee" : "old") << "nothing unverified replaces a file";
        EXPECT_FALSE(fs::exists(gameFolder / "extra.txt"));
        EXPECT_EQ(versionInProfile(), kInstalled);
        EXPECT_EQ(countReceived(CL_LOGIN), 0u);
    }
    EXPECT_EQ(leftovers(gameFolder).size(), !c.installs && c.wroteAny ? 1u : 0u)
        << "only the log of a stopped upgrade that wrote";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VerifiedUpgrade,
    ::testing::Values(
        VerifyCase{"Signed", [](SignedSet&) {}, true, true, true},
        VerifyCase{"Tampered", [](SignedSet& s) { s.files[1].second = "wasp"; }, false, false, true},
        VerifyCase{"TamperedSameSize", [](SignedSet& s) { s.files[1].second = "bea"; }, false, false, true},
        VerifyCase{"Unlisted", [](SignedSet& s) { s.files.push_back({"extra.txt", "x"}); }, false, true, true},
        VerifyCase{"ListedButNeverSent", [](SignedSet& s) { s.files.pop_back(); }, false, true, true},
        VerifyCase{"OtherKey", [](SignedSet& s) { s.signingKey = otherKeys().secretKey; }, false, false, true},
        VerifyCase{"OtherVersion", [](SignedSet& s) { s.manifest.version = 4; }, false, false, true},
        VerifyCase{"NoList", [](SignedSet& s) { s.withManifest = false; }, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeFixture, AResumeChecksTheKeptListAgain)
{
    context.settings.upgradePublicKey = demoKeys().publicKey;
    SignedSet s;
    s.files = {{"one.txt", "1"}, {"two.txt", "2"}};
    s.manifest.version = kVersion;
    s.manifest.files = {{"one.txt", entryOf("1")}, {"two.txt", entryOf("2")}};
    s.signingKey = demoKeys().secretKey;
    peer::UpgradeSetOptions set = build(s);
    // An earlier run got the list and the first file; then the kept list was changed.
    std::string kept(set.files[0].bytes.begin(), set.files[0].bytes.end());
    kept.back() ^= 1;
    write(gameFolder / "manifest.sig", kept);
    write(gameFolder / "one.txt", "1");
    ASSERT_TRUE(writeDownloadLogFile((gameFolder / "downlog").string(), {kInstalled, kVersion, {"manifest.sig", "one.txt"}}));
    answers = {plat::IDYES};
    startUpgrade(set);
    ASSERT_TRUE(upgradeOver());
    EXPECT_EQ(boxesWith(153), 1u);
    EXPECT_FALSE(fs::exists(gameFolder / "two.txt"));
    EXPECT_EQ(versionInProfile(), kInstalled);
}

struct VerifiedInstaller : UpgradeFixture, ::testing::WithParamInterface<bool> {};

TEST_P(VerifiedInstaller, RunsWithoutAQuestionOnlyWhenItMatches)
{
    const bool tampered = GetParam();
    context.settings.upgradePublicKey = demoKeys().publicKey;
    SignedSet s;
    s.files = {{"inst.exe", recordingProgram()}};
    s.manifest.version = kVersion;
    s.manifest.files = {{"inst.exe", entryOf(recordingProgram())}};
    s.signingKey = demoKeys().secretKey;
    if (tampered)
        s.files[0].second += "rm -rf \"$HOME\"\n";
    answers = {plat::IDYES};  // 147: install
    startUpgrade(build(s), -1);
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    fs::path folder = launcherFolder / kCode;
    if (!tampered) {
        EXPECT_EQ(boxes.size(), 1u) << "no question for a signed installer";
        ASSERT_TRUE(dlg->upgrade.program.waitForExit(5000));
        EXPECT_TRUE(fs::exists(folder / "ran.txt"));
    } else {
        EXPECT_EQ(boxesWith(153), 1u);
        EXPECT_FALSE(dlg->upgrade.program.started());
        EXPECT_FALSE(fs::exists(folder / "inst.exe"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VerifiedInstaller, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tampered" : "Signed"); });

} // namespace
} // namespace launcher::testing
