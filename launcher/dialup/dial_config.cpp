/*
 * Reads and writes the dial-up settings and scripts through the platform's profile functions,
 * keeping no state between calls. findScriptNumber turns a portal host into an entry number, and
 * readDialScript turns such a number into the ordered trigger and response calls. Reads fall back
 * to defaults for absent keys, while the two writers report failure through their result.
 */
#include "launcher/dialup/dial_config.h"

#include "platform/profile/profile_file.h"

#include <cstdio>

namespace launcher {
namespace {

constexpr const char* kPpp = "PPP_SECTION";
constexpr const char* kScripts = "SCRIPT_SECTION";

// twoDigits("MAP_", 7) gives "MAP_07". The width is a minimum, so callers keep n at 99 or below.
std::string twoDigits(const char* prefix, int n)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
    return buf;
}

// The casts carry negative numbers through the unsigned call: 0xFFFFFFFF comes back as -1, which
// the callers' "<= 0" tests catch.
int profileNumber(const std::filesystem::path& file, const char* section, const std::string& key, int defaultValue)
{
    return static_cast<int32_t>(plat::profileInt(file, section, key, static_cast<uint32_t>(defaultValue)));
}

} // namespace

DialConfig readDialSettings(const std::filesystem::path& file, const std::string& defaultAccessNumber)
{
    DialConfig c;
    c.speedName = plat::profileString(file, kPpp, "SPEED", "LOW", 10);
    // Needs speedName read first, as its text is the key looked up.
    c.accessNumber = readAccessNumber(file, c.speedName, defaultAccessNumber);
    c.innerLine = profileNumber(file, kPpp, "INNER", 0) != 0 ? 1 : 0;
    c.innerPrefix = plat::profileString(file, kPpp, "INNERNUM", "9", 10);
    c.emulatorType = plat::profileString(file, kPpp, "EMULTYPE", "", 128);
    c.emulatorPath = plat::profileString(file, kPpp, "EMULPATH", "", 128);
    return c;
}

std::string readAccessNumber(const std::filesystem::path& file, const std::string& speedName,
                             const std::string& defaultAccessNumber)
{
    return plat::profileString(file, kPpp, speedName, defaultAccessNumber, 8);
}

std::optional<int> findScriptNumber(const std::filesystem::path& file, const std::string& portalHost,
                                    const std::string& defaultScriptHost)
{
    // Without MAPPING_COUNT three entries are tried. An absent MAP_nn reads as defaultScriptHost,
    // so a portal host equal to that can match an entry the file lacks.
    int count = profileNumber(file, kScripts, "MAPPING_COUNT", 3);
    if (count <= 0)
        return std::nullopt;
    // Entries past 99 have no name of the file's form.
    for (int n = 1; n <= count && n <= 99; ++n)
        if (plat::profileString(file, kScripts, twoDigits("MAP_", n), defaultScriptHost, 30) == portalHost)
            return n;
    // readDialScript takes -1 as no entry and returns an incomplete script without calls.
    return -1;
}

DialScript readDialScript(const std::filesystem::path& file, int scriptNumber)
{
    DialScript script;
    if (scriptNumber <= 0 || scriptNumber > 99)
        return script;
    const std::string section = twoDigits("SCRIPT_BODY", scriptNumber);
    int count = profileNumber(file, section.c_str(), "COUNT", 0);
    if (count <= 0)
        return script;
    count = count > 99 ? 99 : count;
    for (int i = 1; i <= count; ++i) {
        // An absent key reads as "~" and so counts as damage: COUNT=3 with only two triggers
        // present leaves two calls and complete false.
        std::string text = plat::profileString(file, section, twoDigits("TRIG_DATA_", i), "~", 30);
        if (!text.empty() && text[0] == '~')
            return script;
        script.calls.push_back({DialScriptCall::Kind::trigger, text});
    }
    script.calls.push_back({DialScriptCall::Kind::trigger, std::string(3, '\x1C')});
    for (int i = 1; i <= count; ++i) {
        std::string text = plat::profileString(file, section, twoDigits("RESP_DATA_", i), "~", 30);
        if (!text.empty() && text[0] == '~')
            return script;
        // An empty response still answers: one zero byte.
        script.calls.push_back({DialScriptCall::Kind::response, text.empty() ? std::string(1, '\0') : text});
    }
    // No bytes at all here, unlike an empty response's one zero byte. COUNT=2 thus gives six
    // calls: two triggers, mark, two responses, end.
    script.calls.push_back({DialScriptCall::Kind::response, std::string()});
    script.complete = true;
    return script;
}

bool writeDialSettings(const std::filesystem::path& file, const DialConfig& c, const std::string& service)
{
    // Stops at the first failed write; keys written before it keep their new values.
    return plat::writeProfileString(file, kPpp, "SPEED", c.speedName) &&
           plat::writeProfileString(file, kPpp, "INNER", c.innerLine ? "1" : "0") &&
           plat::writeProfileString(file, kPpp, "INNERNUM", c.innerPrefix) &&
           plat::writeProfileString(file, kPpp, "EMULTYPE", c.emulatorType) &&
           plat::writeProfileString(file, kPpp, "EMULPATH", c.emulatorPath) &&
           plat::writeProfileString(file, kPpp, "SERVICE", service);
}

bool writeDeviceType(const std::filesystem::path& file, bool dialup)
{
    return plat::writeProfileString(file, "RUN", "DeviceType", dialup ? "1" : "0");
}

} // namespace launcher
