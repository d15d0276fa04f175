#pragma once
// The install folder and the folders the installer makes. Paths that the
// setup file and the install list give are CP949 with backslashes; they
// become file-system paths (UTF-8, slashes) only here, at the edge.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace setup {

struct InstallState;

// The folder dialog's OK rule: a text longer than one character that ends
// with a separator loses that one separator ("/" stays as it is).
std::string trimTrailingSeparator(std::string folder);

// The install folder (CP949) as one absolute disk path, made before
// anything uses it so that the files, the registry values and the programs
// name the same folder: "~" and "~/..." lie under $HOME, any other relative
// folder under the current folder; "." and ".." are taken by name and a
// trailing separator is dropped. The home and current folders are disk
// paths already and stay as they are; only the text is converted, each part
// as plat::diskPathOfName names it. An empty folder stays empty (it is
// unusable).
std::filesystem::path absoluteInstallFolder(std::string_view installFolder);
// The install folder on disk: the one the folder step made, or, before it,
// the folder text made absolute.
std::filesystem::path installDiskFolder(const InstallState& state);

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

// `makeDirectoryTree`: makes every folder of `relative` (CP949, backslash or
// slash separated; every component is a folder, dotted or not) under `base`,
// each named on disk as plat::diskPathOfName names it (a folder that exists
// but for case taken as it is); a failure shows the system's error text.
// The innermost folder as it is on disk, where what goes into it must go;
// nothing on a failure or a path that would leave `base`. Callers pass a
// listed file's folders, not its name.
std::optional<std::filesystem::path> makeDirectoryTree(const std::filesystem::path& base, std::string_view relative);

} // namespace setup
