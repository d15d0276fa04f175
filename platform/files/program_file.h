#pragma once
// Whether a file is a program by what it holds: the package formats and the
// upgrade carry no file modes, so the installers tell programs by their
// first bytes and make them executable.
#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace plat {

// True when the file starts with an ELF header ("\x7f" "ELF") or with "#!".
bool startsAsProgram(const std::filesystem::path& file);
// The same of a file's first bytes (as many as it has, up to four).
bool isProgramStart(std::string_view firstBytes);

// `mode` with the execute bit added wherever the read bit is set.
constexpr mode_t executableMode(mode_t mode) { return mode | ((mode & 0444) >> 2); }

} // namespace plat
