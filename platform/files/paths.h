#pragma once
// The programs name their files with relative paths, backslashes and careless
// case ("Image\pokerLobyBoard.img" for "image/pokerLobyboard.img"). These
// functions find the file that such a name means on a case-sensitive file
// system, relative to the current folder (the program's folder).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Backslashes to slashes, nothing else.
std::string toSlashes(std::string_view path);

// The existing path that `path` names, matching each component without
// regard to case (an exact match wins). Components that do not exist are
// kept as written, so the result also serves to create a file.
std::string resolvePath(std::string_view path);

// A file named by a server, a package or a registry value: code page 949
// bytes, "\\" or "/" between its parts. On disk the suite names files in
// UTF-8 (as the installer writes them): the path is `folder` followed by the
// name in UTF-8, each part of the name resolved as resolvePath does (an
// existing entry that matches but for case is taken; the rest kept as
// written). `folder` is a disk path already and is taken as it stands.
// Nothing for a name that would leave `folder`: an absolute name (a leading
// separator or a drive letter), a ".." part, or a byte that starts a
// double-byte character with a separator or the end after it (the
// separator would be read as half of a character by some and as a
// separator by others).
std::optional<std::string> diskPathOfName(std::string_view folder, std::string_view cp949Name);

// diskPathOfName with the entry of each part chosen by `entryOf` (given the
// folder reached so far and the part, in UTF-8, neither "." nor ".."), for
// lookups that keep what they read of a folder (folder_name_index.h).
using EntryOfName = std::function<std::string(const std::filesystem::path& folder, const std::string& part)>;
std::optional<std::string> diskPathOfName(std::string_view folder, std::string_view cp949Name,
                                          const EntryOfName& entryOf);

// A folder named whole by a registry value or a setup file (code page 949,
// such as the game folder the installer stored): an absolute path, or "~"
// and "~/rest" for the home folder and what lies under it. Its disk path:
// "~" is the home folder as it is on disk, each further part converted and
// matched as diskPathOfName does. Nothing for a relative path or one that
// diskPathOfName would refuse.
std::optional<std::string> diskPathOfFolder(std::string_view cp949Folder);

// The text (code page 949) that a registry value keeps for a folder on
// disk, read back by diskPathOfFolder: a folder under the home folder as
// "~" or "~/rest", so that the name of the home itself is never written (a
// home such as "/home/josé" has no CP949 spelling); any other folder as its
// absolute path. Nothing for a relative folder, or one that a text cannot
// name exactly (a part outside the home that CP949 cannot spell, a
// backslash in a name, which the text would read back as a separator).
std::optional<std::string> storedFolderText(const std::filesystem::path& diskFolder);

// fopen on the resolved path.
std::FILE* openFile(std::string_view path, const char* mode);

// True when the resolved path is an existing regular file.
bool fileExists(std::string_view path);

} // namespace plat
