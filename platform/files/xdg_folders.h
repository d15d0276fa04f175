#pragma once
// The per-user folders of the freedesktop base-directory and user-directory
// conventions, read from the environment at each call (tests point them at
// a temporary HOME), and the suite's own folders beneath them.
#include <filesystem>
#include <optional>
#include <string_view>

namespace plat {

// $HOME, or the password database's home folder when HOME is unset.
std::filesystem::path homeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
std::filesystem::path configHome();
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
std::filesystem::path dataHome();

// The desktop folder: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs
// ("$HOME/..." or an absolute path, shell-quoted), else $HOME/Desktop.
std::filesystem::path desktopFolder();
// The menu entries' folder, $XDG_DATA_HOME/applications.
std::filesystem::path applicationsFolder();

// One value of a user-dirs.dirs text (NAME="$HOME/sub" or NAME="/abs"),
// expanded against `home`; nothing when the name is missing or the value is
// neither form.
std::optional<std::filesystem::path> userDirsValue(std::string_view text, std::string_view name,
                                                   const std::filesystem::path& home);

// The suite's folders: its settings (the registry store lives there) and
// its data (the per-user "Windows" and "System" folders of the installer).
std::filesystem::path suiteConfigFolder();
std::filesystem::path suiteDataFolder();
// The launcher's download folder, $XDG_DATA_HOME/Orvanta/install, where a
// fresh install's set arrives and its installer runs (and, once it has
// ended, takes that set away again).
std::filesystem::path portalDownloadFolder();

} // namespace plat
