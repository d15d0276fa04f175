#pragma once
// Passwords and personal numbers typed into the launcher's dialogs are
// overwritten before the string lets its buffer go.
#include <algorithm>
#include <string>

namespace launcher {

inline void wipe(std::string& s)
{
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

} // namespace launcher
