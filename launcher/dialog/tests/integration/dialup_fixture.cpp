/*
 * Readies dialog tests for dialling through a module linked into the launcher's folder. Settings
 * and dial file go in as text; progress is read back by rereading the log while events are pumped.
 */
#include "launcher/dialog/tests/integration/dialup_fixture.h"

#include <fstream>

namespace launcher::testing {

void DialupFixture::SetUp()
{
    GameFixture::SetUp();
    context.settings.dialerModule = "Halvikdll.so";
    context.settings.defaultAccessNumber = "0149000";
    context.settings.fallbackAccessNumber = "0149001";
    context.settings.defaultScriptHost = "127.0.0.1";
}

void DialupFixture::installModule(const std::string& settings, const std::string& build)
{
    // Throws if the link already exists, so install one build per folder.
    fs::create_symlink(fs::path(SUITE_BUILD_DIR) / "peers" / build, launcherFolder / "Halvikdll.so");
    std::ofstream(launcherFolder / "fake-dialer.txt") << settings;
}

void DialupFixture::writeDialFile(const std::string& text) { std::ofstream(launcherFolder / "Zepdial.ini") << text; }

std::vector<std::string> DialupFixture::moduleLog() const
{
    // A log that does not exist yet reads as no lines.
    std::ifstream in(launcherFolder / "fake-dialer.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

size_t DialupFixture::moduleLogged(const std::string& prefix) const
{
    size_t n = 0;
    // Matches at the line's start only: "dial" counts "dial 1", not "redial".
    for (const std::string& line : moduleLog())
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

bool DialupFixture::waitModuleLogged(const std::string& prefix, size_t count, int ms)
{
    // Lines logged before the call count too.
    return pumpUntil([&] { return moduleLogged(prefix) >= count; }, ms);
}

void DialupFixture::startDialup(const std::string& line)
{
    startLauncher(line);
    dlg->onPhoneRadio();
}

} // namespace launcher::testing
