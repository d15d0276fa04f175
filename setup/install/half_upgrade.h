#pragma once
// A launcher's upgrade that stopped half way leaves its work in the game
// folder: its download log ("downlog"), naming the files it had fetched so
// that its next start resumes after them, and the record of those files'
// identities beside it; the compressed file it was
// receiving ("temp.cab"); the signed list of the upgrade's files; and the
// file it was receiving, under the file's name and ".part". An installer
// that writes into that folder replaces those files with its own: it ends
// the upgrade (under the install lock it holds) before its first file, and
// the next upgrade begins afresh instead of counting the installer's files
// as its own. Only what the launcher made goes: a person's own files stay.
#include <filesystem>
#include <string>
#include <vector>

namespace setup {

// The upgrade's files in `folder`, if there are any: the download log and
// its record, the compressed file, the signed list (only when it reads as one) and the
// partial files of `names` (the names, in code page 949, of the files the
// installer puts into this folder).
void endHalfUpgradeIn(const std::filesystem::path& folder, const std::vector<std::string>& names = {});

// The same in the install folder and every folder on the way to a listed
// file (`listed`: the install list's paths, code page 949, "\" or "/"),
// each with the partial files of the files listed there.
void endHalfUpgrade(const std::filesystem::path& installFolder, const std::vector<std::string>& listed);

} // namespace setup
