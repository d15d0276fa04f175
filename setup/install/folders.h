#pragma once
// The install folder and the folders the installer makes. Paths that the
// setup file and the install list give are CP949 with backslashes; they
// become file-system paths (UTF-8, slashes) only here, at the edge.
#include "platform/files/folder_name_index.h"
#include "setup/config/install_folder.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// The folder dialog's OK rule: a text longer than one character that ends
// with a separator loses that one separator ("/" stays as it is).
std::string trimTrailingSeparator(std::string folder);

// What stands at the install folder.
enum class FolderState {
    exists,       // a folder: go on
    leafMissing,  // its parent exists ("file not found")
    pathMissing,  // a parent is missing too ("path not found")
    unusable,     // anything else: not a folder, no access, an empty name
};
FolderState folderState(const std::filesystem::path& folder, int& error);

// Makes the folder whose parent exists; false with the error number.
bool makeFolder(const std::filesystem::path& folder, int& error);
// Makes every missing level of the path, from the top; false at the first
// level that is neither a folder nor can be made.
bool makeFolderPath(const std::filesystem::path& folder);
// The levels of the path that do not exist yet, the outermost first.
std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& folder);

// `makeDirectoryTree`: makes every folder of `relative` (CP949, backslash or
// slash separated; every component is a folder, dotted or not) under `base`,
// each named on disk as plat::diskPathOfName names it (a folder that exists
// but for case taken as it is); a failure shows the system's error text,
// or, with `error`, leaves its error number there for the caller to tell.
// The innermost folder as it is on disk, where what goes into it must go;
// nothing on a failure or a path that would leave `base`. Callers pass a
// listed file's folders, not its name. With `made`, the folders it made are
// added there, the outermost first. With `beforeMaking`, it is asked before
// each folder is made; false (with the error number) stops it there. With
// `names`, the names are looked up through that index of a longer work,
// which is told of each folder made.
using BeforeMakingFolder = std::function<bool(const std::filesystem::path& folder, int& error)>;
std::optional<std::filesystem::path> makeDirectoryTree(const std::filesystem::path& base, std::string_view relative,
                                                       std::vector<std::filesystem::path>* made = nullptr,
                                                       int* error = nullptr,
                                                       const BeforeMakingFolder& beforeMaking = {},
                                                       plat::FolderNameIndex* names = nullptr);

// What makeDirectoryTree would do now, made nothing: the innermost folder
// as it would be named, and the folders it would make (the outermost
// first); nothing for a path that would leave `base`. The names are looked
// up through `names`, which reads each folder once.
struct PlannedTree {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> missing;
};
std::optional<PlannedTree> planDirectoryTree(const std::filesystem::path& base, std::string_view relative,
                                             plat::FolderNameIndex& names);

} // namespace setup
