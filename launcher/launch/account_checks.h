#pragma once
// The checks and texts of the registration dialogs that need no window:
// the resident registration number's form, a user ID without blanks, the
// byte limits of the fields (code page 949 bytes), and the dates of a paid
// period in local time.
#include <cstdint>
#include <string>
#include <string_view>

namespace launcher {

// Part 1 exactly 6 digits and part 2 exactly 7; with yy, mm, dd the pairs of
// part 1: yy at least 1 and 1900 + yy not after `currentYear`, mm 1 to 12,
// dd 1 to the days of that month (February always 29); part 2 starting
// with "1" or "2".
bool validResidentNumber(std::string_view part1, std::string_view part2, int currentYear);
// The current year in local time.
int currentLocalYear();

// True when the ID holds a blank, tab, line feed or carriage return.
bool hasBlank(std::string_view userId);

// The time (seconds since 1970) in local time after `pattern`, a date
// pattern of our own ("%Y", "%m", "%d" and text, code page 949).
std::string formatLocalDate(uint32_t seconds, const std::string& pattern);

} // namespace launcher
