#pragma once
// The command-line front of the suite's registry store:
//
//   regstore get KEY VALUE               prints the value's data
//   regstore set [--dword|--binary] KEY VALUE DATA
//                                        writes a string (default), a 32-bit
//                                        number or hex pairs, making the key
//   regstore list [KEY]                  prints the key (or every root) and
//                                        all below it, in the store's layout
//
// KEY is ROOT\subkey with ROOT in full or short (HKEY_CURRENT_USER, HKCU);
// VALUE '' is the key's default value. Text is UTF-8 on the command line and
// the terminal and CP949 in the store; a key, value name or string that
// CP949 cannot spell is refused (status 2), never stored with '?' in it.
#include "platform/registry/registry_store.h"

#include <ostream>
#include <string>
#include <vector>

namespace tools {

// Runs one command; returns the exit status: 0 done, 1 the key or value is
// missing, 2 a usage error, a text CP949 cannot spell or a store that
// refused the write.
int runRegstore(const std::vector<std::string>& args, const plat::RegistryStore& store, std::ostream& out,
                std::ostream& err);

// The data of a value as `get` prints it: a string's text, a number in
// decimal, bytes as hex pairs ("hex(N):" and pairs for other types).
std::string printableData(const plat::RegValue& value);

} // namespace tools
