#pragma once
// The launcher with a game: a game folder holding the fake game (as the
// game's program) and its behaviour file, the game's profile section, and
// the portal's road from the hello to the start of the game.
#include "launcher/dialog/tests/integration/launcher_fixture.h"

#include "launcher/protocol/portal_messages.h"

#include <initializer_list>
#include <map>
#include <vector>

namespace launcher::testing {

class GameFixture : public LauncherFixture {
public:
    static constexpr const char* kCode = "BILLIARD";
    static constexpr uint16_t kVersion = 3;

    void SetUp() override;
    void TearDown() override;

    fs::path gameFolder;
    // What installWithSetup and makeSetupPackage install: the game's name
    // (UTF-8), and the folder of the install folder its program lies in
    // (its "Path").
    std::string gameName = "Velkor 포커";
    std::string gameSubfolder = "game";

    // The game's profile section as its installer writes it.
    void installGame(int version = kVersion, const std::string& exec = "fake-game");
    // Installs the game with the real installer, headless, into
    // ~/<folder>/<gameSubfolder> (`folder` in UTF-8): a package of the fake game as the
    // program of `code` at `version`, with `files` (paths in UTF-8, with "/")
    // beside it; its registry values are the game's profile section. Sets
    // gameFolder to the installed folder.
    void installWithSetup(const std::string& code, int version, const std::map<std::string, std::string>& files = {},
                          const std::string& folder = "Games/Pellora");
    // The package installWithSetup runs, made in `package` (its setup file
    // beside it, named after it): `more` ends the setup file. Without the
    // program, the package holds `files` only (a patch of data files).
    void makeSetupPackage(const fs::path& package, const std::string& code, int version,
                          const std::map<std::string, std::string>& files, const std::string& folder,
                          const std::string& more = "", bool withProgram = true);
    void writeBehaviour(const std::string& text);
    // The fake game's record, line by line.
    std::vector<std::string> gameRecord() const;
    // Waits until a line of the record starts with the prefix; fails with the record.
    ::testing::AssertionResult gameRecorded(const std::string& prefix, int ms = kPatienceMs);

    // The server's script up to the start of the game: the game's
    // information, the login and its result, the go-ahead, then `start`.
    static peer::PortalScript roadTo(const CPortalPacket& start, uint8_t paidFlag = 0);
    // A message no handler takes, `total` bytes long with its header, its
    // payload all 0xA5: coded in two bytes each over a dial-up line, and
    // read as a header a length no message can have.
    static CPortalPacket unknownMessage(size_t total);
    // A driver of the registration dialog: asks whether the ID exists, sets
    // `answered` once the dialog says it is taken (within 3 s), cancels.
    ModalDriver checkTakenIdAndCancel(bool& answered);
    // The bytes of the messages one after another (sent in one write).
    static std::vector<uint8_t> joined(std::initializer_list<CPortalPacket> messages);
    // Starts the server with the road and `after`, the launcher, and waits
    // for the handshake.
    bool startGame(const CPortalPacket& start, peer::PortalScript after = {}, const std::string& line = "1 127.0.0.1 kim 0");
};

} // namespace launcher::testing
