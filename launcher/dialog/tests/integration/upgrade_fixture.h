#pragma once
// The launcher with an installed game one version behind the portal's: the
// portal offers an upgrade set (over its own connection, or from the fake
// download server), and the test looks at the game folder, the profile,
// the boxes and what the portal was sent.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/upgrade/download_log.h"
#include "launcher/upgrade/manifest.h"
#include "peers/ftp/fake_ftp.h"
#include "peers/portal/upgrade_portal.h"

#include <functional>
#include <string>
#include <vector>

namespace launcher::testing {

class UpgradeFixture : public GameFixture {
public:
    static constexpr uint16_t kInstalled = 2;

    void SetUp() override;
    void TearDown() override;

    // A file of the set, compressed into SZDD form when asked.
    static peer::UpgradeSetFile file(const std::string& name, const std::string& content, bool compressed = false);
    // Bytes that do not repeat (n of them, from a seed).
    static std::string noise(size_t n, uint32_t seed);
    // A program that records its argv and working folder into "ran.txt"
    // in that folder.
    static std::string recordingProgram();
    // Key pairs for signed lists, made once per test program; `which`
    // tells the pairs apart.
    struct SigningKeys {
        std::string publicKey, secretKey;
    };
    static const SigningKeys& signingKeys(int which = 0);

    // The signed list's line of a file with this content.
    static ManifestEntry entryOf(const std::string& content);
    // A set over the portal connection with its signed list first: the
    // files (name as the portal names it, content as installed), listed
    // for `version` and signed with the pair `keys` (signingKeys).
    static peer::UpgradeSetOptions signedSet(const std::vector<std::pair<std::string, std::string>>& files,
                                             uint16_t version = kVersion, int keys = 0);
    // The portal answers the login and the go-ahead after an upgrade, and
    // starts the game (pipe form). Before startUpgrade.
    void answerTheRoadToTheGame();

    // Starts the portal with the game's information (installed version
    // `installed`, -1 for no section at all) and the set, the launcher, and
    // the connection.
    void startUpgrade(const peer::UpgradeSetOptions& set, int installed = kInstalled);
    // Pumps until the dialog has ended or the portal got CL_LOGIN.
    bool upgradeOver(int ms = kPatienceMs);

    // The download server serving `ftpRoot`, and the set's options for it.
    bool startFtp(uint32_t throttle = 0);
    peer::UpgradeSetOptions ftpSet(std::vector<peer::UpgradeSetFile> files) const;
    // Puts a file of the set on the download server at `remote` (the set's
    // base path is "upgrade/"; the launcher tries it in three spellings);
    // the portal announces it and sends no bytes of its own.
    peer::UpgradeSetFile serve(const std::string& name, const std::string& remote, const std::string& content,
                               bool compressed = false) const;

    std::string read(const fs::path& path) const;
    void write(const fs::path& path, const std::string& bytes) const;
    // The download log an earlier run left in the game folder: the log, and
    // beside it the record of the logged files as they lie there now (the
    // files that run put there).
    void writeEarlierLog(const DownloadLog& log) const;
    // Files left in the game folder that an upgrade must never leave, and
    // the download log (its record beside it counts with it: the record is
    // named only when it lies there without its log).
    std::vector<std::string> leftovers(const fs::path& folder) const;
    uint32_t versionInProfile();

    fs::path ftpRoot;
    peer::FakeFtp ftp;
    // Changes the portal's handlers of the set before it starts.
    std::function<void(peer::PortalServer&)> changeServer;
};

} // namespace launcher::testing
