/*
 * Builds upgrade sets, offers them through a fake portal or a fake FTP server, and starts the
 * launcher against them. file() and signedSet() keep the bytes in the set for the portal
 * connection, while serve() puts them under ftpRoot and leaves the portal only the name, size and
 * compression flag. A test that downloads over FTP calls startFtp() before startUpgrade(), since
 * the server's port is written into the shared context settings. The remaining helpers read back
 * folders, logs and the stored version.
 */
#include "launcher/dialog/tests/integration/upgrade_fixture.h"

#include "launcher/upgrade/download_log_identities.h"
#include "launcher/upgrade/manifest.h"
#include "platform/files/file_identity.h"
#include "platform/files/half_upgrade_files.h"
#include "platform/registry/registry_profile.h"
#include "platform/szdd/szdd_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace launcher::testing {

void UpgradeFixture::SetUp()
{
    GameFixture::SetUp();
    ftpRoot = root / "ftp-root";
    fs::create_directories(ftpRoot);
    // No test may hang on a question about a program.
    answer = plat::IDNO;
}

void UpgradeFixture::TearDown()
{
    // A started program may still be writing ran.txt in its working folder, so it gets up to five
    // seconds before the base class tears down. dlg is null when a test ends before making a
    // launcher.
    if (dlg && dlg->upgrade.program.started())
        dlg->upgrade.program.waitForExit(5000);
    ftp.stop();
    GameFixture::TearDown();
}

peer::UpgradeSetFile UpgradeFixture::file(const std::string& name, const std::string& content, bool compressed)
{
    peer::UpgradeSetFile f;
    f.name = name;
    f.compressed = compressed ? 1 : 0;
    if (compressed)
        f.bytes = tools::writeSzdd(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    else
        f.bytes.assign(content.begin(), content.end());
    return f;
}

const UpgradeFixture::SigningKeys& UpgradeFixture::signingKeys(int which)
{
    // std::map does not move its nodes, so references handed out earlier survive later insertions.
    // The same `which` gives the same pair, so a public key put in the settings matches the secret
    // key that signed the list.
    static std::map<int, SigningKeys> made;
    auto found = made.find(which);
    if (found == made.end()) {
        auto [publicKey, secretKey] = makeSigningKeys();
        found = made.emplace(which, SigningKeys{publicKey, secretKey}).first;
    }
    return found->second;
}

ManifestEntry UpgradeFixture::entryOf(const std::string& content)
{
    // hashFile works on a path, so the content passes through a temporary file. The process id
    // keeps test programs running side by side off each other's file.
    fs::path tmp = fs::temp_directory_path() / ("entry-" + std::to_string(::getpid()));
    std::ofstream(tmp, std::ios::binary) << content;
    auto entry = hashFile(tmp.string());
    fs::remove(tmp);
    return *entry;
}

peer::UpgradeSetOptions UpgradeFixture::signedSet(const std::vector<std::pair<std::string, std::string>>& files,
                                                  uint16_t version, int keys)
{
    UpgradeManifest manifest;
    manifest.version = version;
    peer::UpgradeSetOptions set;
    for (const auto& [name, content] : files) {
        // The manifest keys use forward slashes while the set keeps the portal's spelling:
        // "data\game.dat" is listed as "data/game.dat".
        std::string listed = name;
        std::replace(listed.begin(), listed.end(), '\\', '/');
        manifest.files[listed] = entryOf(content);
        set.files.push_back(file(name, content));
    }
    auto bytes = signManifest(manifestText(manifest), signingKeys(keys).secretKey);
    set.files.insert(set.files.begin(), {set.manifestName, std::vector<uint8_t>(bytes->begin(), bytes->end()), 0, std::nullopt});
    return set;
}

void UpgradeFixture::answerTheRoadToTheGame()
{
    server.handle(CL_LOGIN, [](const peer::RecordedPortalMessage&, peer::PortalReplies& r) {
        r.send(writeLoginResult({0, 0}));
    });
    server.handle(CL_PROCEED, [](const peer::RecordedPortalMessage&, peer::PortalReplies& r) {
        r.send(writeByte(SV_START_PIPE, 1));
    });
}

std::string UpgradeFixture::noise(size_t n, uint32_t seed)
{
    std::string out(n, '\0');
    // Unsigned arithmetic wraps, so equal arguments give equal bytes and a test can call this
    // again for the expected content. The shift and the cast keep bits 23 to 30, as the low bits
    // of such a generator repeat quickly. Seed 0 starts x at 1, which becomes 1103527590 and gives
    // byte 131.
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : out)
        c = static_cast<char>((x = x * 1103515245u + 12345u) >> 23);
    return out;
}

std::string UpgradeFixture::recordingProgram()
{
    // printf reuses its format for each argument, so the first line is the program's path, then
    // one line per argument, and the working folder last.
    return "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > ran.txt\npwd >> ran.txt\n";
}

void UpgradeFixture::startUpgrade(const peer::UpgradeSetOptions& set, int installed)
{
    if (installed >= 0)
        installGame(installed);
    // The set's handlers go in first so that changeServer can override them, and both come before
    // the server starts.
    peer::serveUpgradeSet(server, set);
    if (changeServer)
        changeServer(server);
    startServer({peer::expectPortal(CL_HELLO), peer::sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion}))});
    startLauncher();
    ASSERT_TRUE(connectToServer());
}

bool UpgradeFixture::upgradeOver(int ms)
{
    return pumpUntil([&] { return dlg->ended() || countReceived(CL_LOGIN) > 0; }, ms);
}

bool UpgradeFixture::startFtp(uint32_t throttle)
{
    peer::FakeFtpOptions options;
    options.root = ftpRoot;
    options.workFolder = root / "ftp-work";
    options.throttleBytesPerSecond = throttle;
    if (!ftp.start(options))
        return false;
    context.settings.ftpPort = ftp.port();
    return true;
}

peer::UpgradeSetOptions UpgradeFixture::ftpSet(std::vector<peer::UpgradeSetFile> files) const
{
    peer::UpgradeSetOptions set;
    set.transferMode = 10;
    set.ftpBasePath = "upgrade/";
    set.files = std::move(files);
    return set;
}

peer::UpgradeSetFile UpgradeFixture::serve(const std::string& name, const std::string& remote, const std::string& content,
                                           bool compressed) const
{
    peer::UpgradeSetFile f = file(name, content, compressed);
    write(ftpRoot / remote, std::string(f.bytes.begin(), f.bytes.end()));
    // The size is that of the stored form, so a compressed file is announced with its packed
    // length.
    f.announcedSize = static_cast<uint32_t>(f.bytes.size());
    f.bytes.clear();
    return f;
}

std::string UpgradeFixture::read(const fs::path& path) const
{
    // A missing file reads as an empty string, just like an empty one.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void UpgradeFixture::write(const fs::path& path, const std::string& bytes) const
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void UpgradeFixture::writeEarlierLog(const DownloadLog& log) const
{
    ASSERT_TRUE(writeDownloadLogFile((gameFolder / plat::kDownloadLogName).string(), log));
    // Identities are taken from the files as they are now, so put them in place before this call.
    // A logged name with no file gets no entry.
    DownloadLogIdentities record{log.installedVersion, log.targetVersion, {}};
    for (const std::string& name : log.names) {
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        if (auto identity = plat::nameIdentity(gameFolder / path))
            record.files[name] = *identity;
    }
    ASSERT_TRUE(writeDownloadLogIdentitiesFile((gameFolder / plat::kDownloadLogIdentitiesName).string(), record));
}

std::vector<std::string> UpgradeFixture::leftovers(const fs::path& folder) const
{
    std::vector<std::string> found;
    if (!fs::exists(folder))
        return found;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        // With both present, only the log is reported, so the pair counts once.
        const bool recordWithoutLog =
            name == plat::kDownloadLogIdentitiesName && !fs::exists(e.path().parent_path() / plat::kDownloadLogName);
        if (name == plat::kDownloadLogName || recordWithoutLog || name == "temp.cab" || e.path().extension() == ".part")
            found.push_back(fs::relative(e.path(), folder).string());
    }
    return found;
}

uint32_t UpgradeFixture::versionInProfile()
{
    // 0 stands for no stored version, which is what fresh install tests expect after a failure.
    return plat::RegistryProfile(context.store, kProfileCompany, kProfileApplication).getInt(kCode, "Version", 0);
}

} // namespace launcher::testing
