/*
 * Fills a settings object from ini text, one named value at a time, over whatever the object
 * already holds. A missing name counts as success and leaves its field alone, which is how the
 * defaults survive. Strings are stored first and the checked values follow, so after a false
 * return the object can hold a mix of new values and defaults.
 */
#include "launcher/launch/launcher_settings.h"

#include "platform/files/ini_text.h"

#include <charconv>

namespace launcher {
namespace {

bool readString(const std::string& text, const char* section, const char* name, std::string& out)
{
    if (auto v = plat::iniValue(text, section, name))
        out.assign(*v);
    return true;
}

// The sign and the "0x" are taken off by hand, in that order, because from_chars reads neither
// into an unsigned number: "-0x10" gives -16. A bare "0x" stays decimal and is refused at the "x".
template <typename T>
bool readNumber(const std::string& text, const char* section, const char* name, T& out, std::string& error)
{
    auto v = plat::iniValue(text, section, name);
    if (!v)
        return true;
    std::string_view s = *v;
    bool negative = !s.empty() && s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n, base);
    // The number must use up the whole value, so "12ab" is refused, and a value too large for 64
    // bits comes back as an error in ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
        error = std::string("[") + section + "] " + name + " is not a number";
        return false;
    }
    // The subtraction wraps in unsigned arithmetic: "-5" becomes 2^64 - 5, which the cast to a
    // 32-bit signed field turns back into -5.
    out = static_cast<T>(negative ? 0 - n : n);
    return true;
}

// The download server's port (1 to 65535) and the key that signs upgrade
// lists (empty, or 64 hex digits).
bool readUpgrade(const std::string& text, LauncherSettings& s, std::string& error)
{
    // Read into 32 bits so that 65536 is seen and refused; read straight into the 16-bit field it
    // would wrap to 0.
    uint32_t port = s.ftpPort;
    if (!readNumber(text, "Upgrade", "FtpPort", port, error))
        return false;
    if (port < 1 || port > 65535) {
        error = "[Upgrade] FtpPort is not a port";
        return false;
    }
    s.ftpPort = static_cast<uint16_t>(port);
    readString(text, "Upgrade", "PublicKey", s.upgradePublicKey);
    bool hex = s.upgradePublicKey.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!s.upgradePublicKey.empty() && (s.upgradePublicKey.size() != 64 || !hex)) {
        error = "[Upgrade] PublicKey is not 64 hex digits";
        return false;
    }
    return true;
}

bool readBitTable(const std::string& text, BitTable& table, std::string& error)
{
    auto v = plat::iniValue(text, "Credentials", "BitTable");
    if (!v)
        return true;
    // Built in a local table and copied out after the last check, so a refused list leaves the
    // caller's table as it was.
    BitTable t{};
    size_t count = 0;
    std::string_view s = *v;
    while (!s.empty()) {
        size_t comma = s.find(',');
        std::string_view item = s.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        unsigned n = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        // The count is tested before the write below, so a 33rd number is refused instead of
        // landing past the table's end.
        if (ec != std::errc() || end != item.data() + item.size() || item.empty() || count == t.size()) {
            error = "[Credentials] BitTable is not 32 numbers";
            return false;
        }
        // Clamped, because a plain cast would turn 256 into 0, which could pass as a proper entry;
        // 255 cannot belong to a permutation of 0 to 31.
        t[count++] = static_cast<uint8_t>(n > 255 ? 255 : n);
        if (comma == std::string_view::npos)
            break;
        s.remove_prefix(comma + 1);
    }
    if (count != t.size() || !isPermutation(t)) {
        error = "[Credentials] BitTable is not a permutation of 0 to 31";
        return false;
    }
    table = t;
    return true;
}

} // namespace

bool parseLauncherSettings(const std::string& text, LauncherSettings& s, std::string& error)
{
    readString(text, "Portal", "PasswordValueA", s.passwordValueA);
    readString(text, "Portal", "PasswordValueB", s.passwordValueB);
    readString(text, "Portal", "SpecialModeWord", s.specialModeWord);
    readString(text, "Portal", "SpecialModeDefaultId", s.specialModeDefaultId);
    readString(text, "Portal", "PortalHomePage", s.portalHomePage);
    readString(text, "Portal", "DownloadServer", s.downloadServer);
    readString(text, "Portal", "ServiceCentrePhone", s.serviceCentrePhone);
    readString(text, "Portal", "SponsorRegistrationPage", s.sponsorRegistrationPage);
    readString(text, "Portal", "SponsorGameHost", s.sponsorGameHost);
    readString(text, "Upgrade", "Manifest", s.upgradeManifest);
    readString(text, "Portal", "SponsorCode", s.sponsorCode);
    readString(text, "Dialup", "DialerModule", s.dialerModule);
    readString(text, "Dialup", "DefaultAccessNumber", s.defaultAccessNumber);
    readString(text, "Dialup", "FallbackAccessNumber", s.fallbackAccessNumber);
    readString(text, "Dialup", "DefaultScriptHost", s.defaultScriptHost);
    for (size_t i = 0; i < s.gatewayGameHosts.size(); ++i) {
        // Names count from 1 and the array from 0: GameHost1 fills index 0 and GameHost6 fills
        // index 5.
        std::string name = "GameHost" + std::to_string(i + 1);
        readString(text, "Gateways", name.c_str(), s.gatewayGameHosts[i]);
    }
    readString(text, "Gateways", "DialupStartHost", s.dialupStartHost);
    // The chain stops at the first failure, so `error` keeps the reason of the value that failed
    // first.
    return readNumber(text, "Credentials", "DecodeKey", s.decodeKey, error) && readBitTable(text, s.bitTable, error) &&
           readNumber(text, "Game", "HandshakeTimeoutMs", s.handshakeTimeoutMs, error) &&
           readNumber(text, "Game", "RelayQueueBytes", s.relayQueueBytes, error) &&
           readUpgrade(text, s, error);
}

bool loadLauncherSettings(const std::string& path, LauncherSettings& settings, std::string& error)
{
    std::optional<std::string> text = plat::readTextFile(path);
    if (!text) {
        error = path + " is missing or cannot be read";
        return false;
    }
    return parseLauncherSettings(*text, settings, error);
}

} // namespace launcher
