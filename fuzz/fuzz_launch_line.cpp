// The launcher's command line and credential decoding over arbitrary text:
// the input is the line; its first bytes also choose the launch file's text,
// the registry's decode key and an atom, so that every form is reached.
#include "launcher/launch/command_line.h"
#include "launcher/launch/credential.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct InputEnvironment final : launcher::LaunchEnvironment {
    std::string fileText;
    std::string key;
    std::optional<std::string> readLaunchFile(const std::string&) override { return fileText; }
    void deleteLaunchFile(const std::string&) override {}
    std::optional<std::string> hashKey() override { return key; }
    std::optional<std::string> atomName(uint32_t atom, size_t bufferSize) override
    {
        if (atom != 0xC001)
            return std::nullopt;
        return std::string("sess").substr(0, bufferSize - 1);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    // "line \x00 file text \x00 key"
    size_t a = input.find('\0');
    size_t b = a == std::string::npos ? std::string::npos : input.find('\0', a + 1);
    InputEnvironment env;
    std::string line = input.substr(0, a);
    if (a != std::string::npos)
        env.fileText = input.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos)
        env.key = input.substr(b + 1);
    launcher::LauncherSettings settings;
    settings.passwordValueA = "9062";
    settings.specialModeWord = "penKorubvamqizet";
    launcher::LaunchValues values;
    launcher::PortalTarget target;
    launcher::parseCommandLine(line, settings, env, values, target);
    launcher::BitTable reversed;
    for (uint8_t p = 0; p < 32; ++p)
        reversed[p] = static_cast<uint8_t>(31 - p);
    std::string decoded = launcher::decodeCredential(input, static_cast<int32_t>(size * 2654435761u), reversed);
    return 0;
}
