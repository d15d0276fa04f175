#pragma once
// The registry's roots, value types and key paths as the programs name them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The six predefined root keys. In the suite's store all six are the current
// user's own.
enum class RegRoot : int { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig, DynData };
inline constexpr int regRootCount = 6;

// "HKEY_CURRENT_USER" and so on.
std::string_view regRootName(RegRoot root);
// The root named in full ("HKEY_LOCAL_MACHINE") or short ("HKLM"), without
// regard to case, as a person types it on a command line. The installer's
// setup file uses its own exact rule.
std::optional<RegRoot> regRootFromName(std::string_view name);

// Value types, with the numbers the programs store.
enum : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

struct RegValue {
    std::string name;  // as first written; "" is the key's default value
    uint32_t type = REG_NONE;
    std::string data;  // the bytes as written (a REG_SZ holds its terminating zero)

    bool operator==(const RegValue&) const = default;
};

// The components of a subkey path ("Software\Drosk\Pellora"); empty
// components (a leading, trailing or doubled backslash) are passed over, so
// "" names the root key itself. Nothing when a component holds a NUL.
std::optional<std::vector<std::string>> splitKeyPath(std::string_view subkey);

// The text of a REG_SZ value: its bytes up to the first zero.
std::string regText(const RegValue& value);
// A REG_DWORD's number; nothing for another type or size.
std::optional<uint32_t> regDword(const RegValue& value);
// The data bytes of a REG_SZ (text and terminating zero) and of a REG_DWORD
// (four bytes, little-endian).
std::string regSzData(std::string_view text);
std::string regDwordData(uint32_t number);

} // namespace plat
