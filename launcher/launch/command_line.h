#pragma once
// The launcher's command line (LaunchMode): the first word, or the layout of
// a PC-communication gateway's own line, says where the portal server is and
// how the login id and the password value arrive. parseCommandLine tries the
// twelve forms in order; the first that matches decides, and its failure is
// the end of the launch with that form's text.
#include "launcher/launch/launcher_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// Filled once from the command line; read by the login and the game start.
struct LaunchValues {
    std::string loginId;
    std::string passwordValue;
    std::string idToken;     // the id word as given (encoded in modes "2", "5", "3")
    std::string extraToken;  // mode "1": its fourth word; the special mode: PasswordValueA
    std::string launchGameArgument = "DUMMY";
    int launchModeNumber = 0;  // 2 or 5 after those modes
    // Mode "5": the game server given with the launch; unset when the
    // launch file lacks it, so that the game keeps the portal's.
    std::optional<std::string> mode5Host;
    std::optional<int> mode5Port;
    std::string portalHost;
};

// Where and how the main dialog connects.
struct PortalTarget {
    std::string portalHost;  // empty: this computer
    int basePort = 4110;
    int portCount = 1;
    std::string gatewayGreeting;  // sent before anything else, when not empty
    int gatewayMode = 0;          // 1: the CHOL gateway, watched
    uint32_t gatewayWindow = 0;   // CHOL: the gateway program's process id
};

// What the parser needs of the world: the launch file of modes "2" and "5",
// the registry's decode key of mode "3", the atom table of the netsgo form.
class LaunchEnvironment {
public:
    virtual ~LaunchEnvironment() = default;
    // The launch file's text: nothing when it cannot be opened (tried up to
    // 101 times, waiting a little between the tries) or is not a regular
    // file of at most 512 bytes reached without a link.
    virtual std::optional<std::string> readLaunchFile(const std::string& path) = 0;
    // Removes the launch file once it has been parsed.
    virtual void deleteLaunchFile(const std::string& path) = 0;
    // The text of HKCU "Software\Orvanta\Config" value "HashKey".
    virtual std::optional<std::string> hashKey() = 0;
    // The name of a global atom, read into a buffer of `bufferSize` bytes.
    virtual std::optional<std::string> atomName(uint32_t atom, size_t bufferSize) = 0;
};

// The parser's answer: go on, quit without a message, or quit after
// showing the text (UTF-8) in a box captioned "Orvanta".
struct ParseOutcome {
    enum class Kind { goOn, quietQuit, showAndQuit };
    Kind kind = Kind::goOn;
    std::string text;
};

ParseOutcome parseCommandLine(std::string_view line, const LauncherSettings& settings, LaunchEnvironment& environment,
                              LaunchValues& values, PortalTarget& target);

// The command line as the launcher sees it: its arguments joined by single
// blanks (one argument, quoted on the shell's line, passes unchanged).
std::string commandLineFromArguments(int argc, const char* const* argv);

} // namespace launcher
