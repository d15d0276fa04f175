#pragma once
// A launcher's upgrade that stopped half way leaves its work in the game
// folder: its download log ("downlog"), naming the files it had fetched so
// that its next start resumes after them, and the record of those files'
// identities beside it; the compressed file it was receiving ("temp.cab");
// the signed list of the upgrade's files; and the file it was receiving,
// beside the file's place, under the file's name and ".part". An installer
// that writes into that folder replaces those files with its own: it ends
// the upgrade (under the install lock it holds) before its first file, and
// the next upgrade begins afresh instead of counting the installer's files
// as its own. Only what the launcher writes goes, where it writes it: a
// person's own files of the same names elsewhere stay.
#include "platform/files/folder_name_index.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace setup {

// Takes a file away (the installer's undo keeps it, so that a run that
// does not finish puts it back); false when it cannot.
using RemoveFile = std::function<bool(const std::filesystem::path& file)>;

// What the upgrade left: in each of `gameFolders` (the folders the
// launcher keeps its work in), the download log and its record, the
// compressed file and the signed list (only when it reads as one); and the
// partial file of each listed file (`listed`: the install list's paths
// under `installFolder`, code page 949, "\" or "/") beside its place,
// found through `names`, which is told of each file taken away. False when
// one of them could not be taken away.
bool endHalfUpgrade(const std::vector<std::filesystem::path>& gameFolders, const std::filesystem::path& installFolder,
                    const std::vector<std::string>& listed, const RemoveFile& remove, plat::FolderNameIndex& names);

} // namespace setup
