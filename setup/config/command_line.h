#pragma once
// Command lines split into argument vectors by the quoting rules the
// original platform's C run time applies to its programs' command lines:
// blanks and tabs separate words; double quotes group (and are removed);
// backslashes are literal unless they come before a double quote, where 2n
// of them give n and a grouping quote, 2n + 1 give n and a literal quote; two
// double quotes inside a group give one literal quote. The program name (the
// first word of a whole command line) knows no backslash escapes.
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// A whole command line: the program name, then its arguments.
std::vector<std::string> splitCommandLine(std::string_view line);
// Arguments only (a shortcut line's arguments field).
std::vector<std::string> splitArguments(std::string_view text);

} // namespace setup
