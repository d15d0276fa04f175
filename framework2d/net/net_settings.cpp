/*
 * Reads three numbers from INI text and hands them over together or not at all. The file loader
 * only fetches the text and passes it to the parser, so both entry points apply the same range
 * checks.
 */
#include "framework2d/net/net_settings.h"

#include "platform/files/ini_text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace fw2d {
namespace {

std::optional<uint32_t> parseNumber(std::string_view text, uint32_t max)
{
    std::string s(text);
    // strtoull takes a sign and wraps negatives, so a leading one is refused first.
    if (s.empty() || s.size() > 16 || s[0] == '-' || s[0] == '+')
        return std::nullopt;
    char* end = nullptr;
    // strtoull sets errno on overflow but doesn't clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    // Base 0 picks the base from the prefix: "0x10" is 16, "16" is 16, and "010" is octal 8.
    unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v > max)
        return std::nullopt;
    return static_cast<uint32_t>(v);
}

} // namespace

bool parseNetSettings(std::string_view text, NetSettings& out)
{
    auto number = [&](const char* name, uint32_t max) -> std::optional<uint32_t> {
        std::optional<std::string_view> value = plat::iniValue(text, "Network", name);
        return value ? parseNumber(*value, max) : std::nullopt;
    };
    std::optional<uint32_t> seed = number("SendScramblerSeed", 0xFFFF);
    std::optional<uint32_t> key = number("ReceiveScramblerKey", 0xFF);
    std::optional<uint32_t> stamp = number("ClientStampValue", 0xFFFFFFFFu);
    if (!seed || !key || !stamp)
        return false;
    out.sendSeed = static_cast<uint16_t>(*seed);
    out.receiveKey = static_cast<uint8_t>(*key);
    out.clientStamp = *stamp;
    return true;
}

bool loadNetSettings(std::string_view path, NetSettings& out)
{
    // A settings file is a few lines; anything far larger is not one.
    std::optional<std::string> text = plat::readTextFile(path);
    return text && parseNetSettings(*text, out);
}

} // namespace fw2d
