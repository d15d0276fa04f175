/*
 * Checks the text of an INI settings file and turns it into a BilliardsSettings; loading reads a
 * file and hands its text to the same parser.
 */
#include "billiards/frame/billiards_settings.h"

#include "platform/files/ini_text.h"

#include <charconv>

namespace billiards {

bool parseBilliardsSettings(std::string_view text, BilliardsSettings& out)
{
    auto timeout = plat::iniValue(text, "Launch", "HandshakeTimeoutMs");
    auto host = plat::iniValue(text, "Portal", "WebHost");
    if (!timeout || !host)
        return false;
    uint32_t ms = 0;
    // from_chars stops at the first character it cannot use, so the end test refuses "30000ms",
    // while a leading blank fails outright.
    auto [end, ec] = std::from_chars(timeout->data(), timeout->data() + timeout->size(), ms);
    if (ec != std::errc() || end != timeout->data() + timeout->size() || ms == 0 || ms > 3600000)
        return false;
    std::string web(*host);
    while (!web.empty() && web.back() == '/')
        web.pop_back();
    const bool schemed = web.rfind("http://", 0) == 0 || web.rfind("https://", 0) == 0;
    if (!schemed || web.find_first_of(" \t\"<>") != std::string::npos || web.size() <= 8)
        return false;
    out.handshakeTimeoutMs = ms;
    out.portalWebHost = web;
    return true;
}

bool loadBilliardsSettings(std::string_view path, BilliardsSettings& out)
{
    auto text = plat::readTextFile(path);
    return text && parseBilliardsSettings(*text, out);
}

} // namespace billiards
