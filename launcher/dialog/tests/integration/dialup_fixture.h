#pragma once
// The launcher over a dial-up line: the fake dialer module in the
// launcher's folder with its settings file, its record of calls, and the
// dial-up mode chosen with the hidden radio button.
#include "launcher/dialog/tests/integration/game_fixture.h"

namespace launcher::testing {

class DialupFixture : public GameFixture {
public:
    void SetUp() override;

    // Puts the built module (or the build lacking two exports) into the
    // launcher's folder under the settings' name, with its settings.
    void installModule(const std::string& settings, const std::string& build = "Halvikdll.so");
    // The dial-up file of the launcher's folder.
    void writeDialFile(const std::string& text);
    // The module's record, line by line, and the lines starting with a word.
    std::vector<std::string> moduleLog() const;
    size_t moduleLogged(const std::string& prefix) const;
    bool waitModuleLogged(const std::string& prefix, size_t count = 1, int ms = kPatienceMs);
    // Starts the launcher and switches it to dial-up.
    void startDialup(const std::string& line = "1 127.0.0.1 kim 0");
};

} // namespace launcher::testing
