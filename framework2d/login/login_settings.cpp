/*
 * Looks up one entry of the settings text and hands it over in the code page the popup draws, cut
 * to the caller's buffer.
 */
#include "framework2d/login/login_screen.h"

#include "platform/encoding/cp949.h"
#include "platform/files/ini_text.h"

#include <optional>
#include <string_view>

namespace fw2d {

bool parseSupportAddress(const char* iniText, std::size_t length, char* out, std::size_t outSize)
{
    if (!iniText || !out || outSize == 0)
        return false;
    // Emptied before the lookup, so a missing entry leaves an empty string and not old text.
    out[0] = '\0';
    std::optional<std::string_view> value = plat::iniValue(std::string_view(iniText, length), "Login", "SupportAddress");
    if (!value)
        return false;
    // The settings file is UTF-8; the page shows CP949.
    plat::cp949CopyField(out, outSize, plat::cp949(*value));
    return true;
}

} // namespace fw2d
