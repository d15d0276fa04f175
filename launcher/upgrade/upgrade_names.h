#pragma once
// The names of upgrade files: case changes that leave double-byte
// characters alone, the remote names on the download server, and the
// checked way from a server's name to a file inside the game folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

// ASCII letters changed; the two bytes of a double-byte (code page 949)
// character are never touched.
std::string lowerAscii949(const std::string& s);
std::string upperAscii949(const std::string& s);
bool equalIgnoringCase949(const std::string& a, const std::string& b);

// The name on the download server ("/" between its parts): a plain file
// in upper case; a compressed one with the first character of its
// extension replaced by '_' (no extension: "._" added) and a base name
// above 8 characters cut to its first 6 and "~1".
std::string ftpRemoteName(const std::string& name, bool compressed);
// The three spellings tried for a remote path whose name is the last
// `nameLength` bytes: upper case through the name's first character and
// the rest in lower case; all upper case; all lower case.
std::vector<std::string> ftpNameSpellings(const std::string& remotePath, size_t nameLength);

// The parts of a server's name ("\" or "/" between them) when every part
// is a plain name: nothing empty, no "." or "..", no drive letter, no
// leading separator, no control character. Nothing otherwise.
std::optional<std::vector<std::string>> gameFileParts(const std::string& serverName);
// The parts joined with "/" (the name in the download log's check list).
std::string joinParts(const std::vector<std::string>& parts);

// Where the file of those parts (code page 949, as the server names them)
// goes under `folder`: each part named on disk as plat::diskPathOfName
// names it (UTF-8, an existing entry that matches but for case taken),
// a missing folder part made (mode 0755). Nothing
// when an existing part is a symbolic link, a folder part is not a folder,
// the target is not a regular file, or a folder cannot be made.
std::optional<std::string> prepareGameFile(const std::string& folder, const std::vector<std::string>& parts);
// The same file where it lies now, named as prepareGameFile names it and
// refused alike, but nothing made: nothing when a part is missing.
std::optional<std::string> findGameFile(const std::string& folder, const std::vector<std::string>& parts);

} // namespace launcher
