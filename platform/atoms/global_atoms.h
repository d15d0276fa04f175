#pragma once
// The global atom table that gateway programs and the launcher share: short
// names under 16-bit numbers, kept in one file of the runtime folder that
// only this user can read ("global-atoms", mode 0600). Numbers of string
// atoms start at 0xC000, as the programs expect.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The atom's name, cut to `bufferSize` - 1 bytes as a reader with that
// buffer would get it; nothing for an unknown atom.
std::optional<std::string> globalGetAtomName(uint16_t atom, size_t bufferSize = 256,
                                             const std::string& folder = {});
// The atom of the name (matched without regard to case), added when new;
// 0 when the table cannot be written or the name is empty or too long (255).
uint16_t globalAddAtom(std::string_view name, const std::string& folder = {});
bool globalDeleteAtom(uint16_t atom, const std::string& folder = {});

} // namespace plat
