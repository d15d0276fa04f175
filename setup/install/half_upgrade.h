#pragma once
// A launcher's upgrade that stopped half way leaves its download log
// ("downlog") in the game folder, naming the files it had fetched, so that
// its next start resumes after them. An installer that writes into that
// folder replaces those files with its own: it takes the log away (under
// the install lock it holds), and the next upgrade begins afresh instead of
// counting the installer's files as its own.
#include <filesystem>

namespace setup {

// The download log in `folder` goes, if there is one.
void endHalfUpgradeIn(const std::filesystem::path& folder);

} // namespace setup
