#pragma once
// INI text as the settings files beside the programs use it: [sections] and
// name=value lines, names matched without regard to case, blanks around
// names and values ignored, lines starting with ';' or '#' skipped.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The value of `name` in `section`, or nothing when either is missing. The
// first matching line wins.
std::optional<std::string_view> iniValue(std::string_view text, std::string_view section, std::string_view name);

// The whole file (path resolved as the programs name files), or nothing when
// it is missing, unreadable or larger than maxBytes.
std::optional<std::string> readTextFile(std::string_view path, std::size_t maxBytes = 1u << 20);

} // namespace plat
