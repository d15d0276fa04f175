#pragma once
// The texts the installer puts together from the setup file.
#include <string>
#include <string_view>

namespace setup {

// The folder dialog's description: Install Text (never used as a format)
// with its first two "%s" made Name and Version and "%%" made "%"; an empty
// Install Text gives the dialog's own sentence with Name and Version. CP949.
std::string installDescription(std::string_view installText, std::string_view name, std::string_view version);

// The main window's title: Name, or Name, a blank and Version.
std::string windowTitle(std::string_view name, std::string_view version);

} // namespace setup
