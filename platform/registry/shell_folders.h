#pragma once
// The well-known folder values that the programs read from the registry,
// answered from the XDG folders instead of being stored.
#include "platform/registry/registry_names.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr std::string_view shellFoldersKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// How many leading components of that key the path matches (without regard
// to case), when the path is that key or one of its parents; -1 otherwise.
// The key and its parents exist in every store.
int shellFoldersDepth(RegRoot root, const std::vector<std::string>& parts);
// True for the key itself.
bool isShellFoldersKey(RegRoot root, const std::vector<std::string>& parts);

// "Programs" (the menu entries' folder) and "Desktop" (the desktop folder),
// REG_SZ values holding each folder as plat::storedFolderText writes it
// (CP949, "~/..." under the home; read back with diskPathOfFolder). A folder
// that no text names has no value: a reader finds it missing rather than
// a "?" spelling of another folder.
std::vector<RegValue> shellFolderValues();

// The name of the component below the first `depth` components of the key.
std::string shellFoldersChild(int depth);

} // namespace plat
