#pragma once
// A launcher's upgrade that stopped half way leaves its download log
// ("downlog") in the game folder, naming the files it had fetched, and the
// record of those files beside it, so that its next start resumes after
// them. An installer that writes into that folder replaces those files with
// its own: it takes both away (under the install lock it holds), and the
// next upgrade begins afresh instead of counting the installer's files as
// its own.
#include <filesystem>

namespace setup {

// The download log in `folder` goes, and its record, if they are there.
void endHalfUpgradeIn(const std::filesystem::path& folder);

} // namespace setup
