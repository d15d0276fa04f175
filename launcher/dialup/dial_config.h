#pragma once
// The dial-up file ("Zepdial.ini" in the launcher's folder, a profile file
// of code page 949 texts): the modem speed and the access number for it,
// an optional prefix for an outside line, the emulator's type and path, the
// portal hosts of the server entries, and per entry a dial script of
// trigger and response texts that the dialer module uses while it connects.
// A missing file reads as all defaults.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

inline constexpr const char* kDialFile = "Zepdial.ini";

struct DialConfig {
    std::string speedName = "LOW";  // "LOW", "HIGH" or "HIGH56K"
    std::string accessNumber;
    int innerLine = 0;               // 1: dial innerPrefix and a comma first
    std::string innerPrefix = "9";
    std::string emulatorType;
    std::string emulatorPath;
};

// [PPP_SECTION]: the speed, the access number under the speed's name (the
// default when that key is missing), the outside line and the emulator.
DialConfig readDialSettings(const std::filesystem::path& file, const std::string& defaultAccessNumber);
// The access number under the speed's name alone.
std::string readAccessNumber(const std::filesystem::path& file, const std::string& speedName,
                             const std::string& defaultAccessNumber);

// [SCRIPT_SECTION]: the number of the first entry "MAP_nn" (01, 02, ...)
// that names the portal host exactly, -1 when none does; nothing when
// MAPPING_COUNT is 0 or less (the file is damaged).
std::optional<int> findScriptNumber(const std::filesystem::path& file, const std::string& portalHost,
                                    const std::string& defaultScriptHost);

// One hand-over of the dial script to the module: a trigger or a response
// and its bytes (their count is the length handed over).
struct DialScriptCall {
    enum class Kind { trigger, response };
    Kind kind;
    std::string bytes;
    bool operator==(const DialScriptCall&) const = default;
};

// The script of entry `scriptNumber` as the module gets it: the COUNT
// triggers, the end-of-triggers mark (three 0x1C bytes), the COUNT
// responses (an empty one as a single zero byte), and an empty response
// that ends the list. `complete` is false when the script is damaged (no
// entry, COUNT 0 or less, a text starting with "~"); `calls` then holds
// what was handed over before the damage was found.
struct DialScript {
    bool complete = false;
    std::vector<DialScriptCall> calls;
};
DialScript readDialScript(const std::filesystem::path& file, int scriptNumber);

// What the phone-settings dialog writes back; the other lines are kept.
bool writeDialSettings(const std::filesystem::path& file, const DialConfig& config, const std::string& service);
// [RUN] DeviceType: "1" dial-up, "0" LAN.
bool writeDeviceType(const std::filesystem::path& file, bool dialup);

} // namespace launcher
