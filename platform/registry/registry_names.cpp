/*
 * Converts root names, key paths and value bytes between the form callers use and the form the
 * registry keeps. The functions share no state but the constant table of roots. A path or number
 * that does not fit comes back as nothing, so callers test the result before use.
 */
#include "platform/registry/registry_names.h"

#include "platform/encoding/cp949_case.h"

namespace plat {
namespace {

struct RootNames {
    RegRoot root;
    std::string_view full;
    std::string_view brief;
};

// regRootName indexes this table by the enum's number, so the rows must stay in the order of
// RegRoot.
constexpr RootNames rootNames[regRootCount] = {
    {RegRoot::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {RegRoot::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {RegRoot::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {RegRoot::Users, "HKEY_USERS", "HKU"},
    {RegRoot::CurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
    {RegRoot::DynData, "HKEY_DYN_DATA", "HKDD"},
};

} // namespace

std::string_view regRootName(RegRoot root)
{
    return rootNames[static_cast<int>(root)].full;
}

std::optional<RegRoot> regRootFromName(std::string_view name)
{
    for (const RootNames& r : rootNames) {
        if (equalsCp949NoCase(name, r.full) || equalsCp949NoCase(name, r.brief))
            return r.root;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> splitKeyPath(std::string_view subkey)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= subkey.size()) {
        std::size_t end = subkey.find('\\', pos);
        if (end == std::string_view::npos)
            end = subkey.size();
        std::string_view part = subkey.substr(pos, end - pos);
        if (part.find('\0') != std::string_view::npos)
            return std::nullopt;
        if (!part.empty())
            parts.emplace_back(part);
        // After the last component this is size + 1, which ends the loop: "A\" gives "A", then an
        // empty part at 2, then stops at 3.
        pos = end + 1;
    }
    return parts;
}

std::string regText(const RegValue& value)
{
    // Without a zero, find gives npos and substr takes all the bytes.
    return value.data.substr(0, value.data.find('\0'));
}

std::optional<uint32_t> regDword(const RegValue& value)
{
    if (value.type != REG_DWORD || value.data.size() != 4)
        return std::nullopt;
    uint32_t n = 0;
    // Highest byte first: 10 27 00 00 gives 0x2710, or 10000. The cast stops bytes above 0x7F from
    // being sign-extended.
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<uint8_t>(value.data[i]);
    return n;
}

std::string regSzData(std::string_view text)
{
    std::string data(text);
    data += '\0';
    return data;
}

std::string regDwordData(uint32_t number)
{
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return data;
}

} // namespace plat
