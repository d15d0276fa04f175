#pragma once
// Files that could not be replaced while in use wait as temporary copies
// until the next start of the installer or the launcher, which moves them
// over their targets. Each waiting replacement is a line
// "target=temporary copy" in the section "rename" of "wininit.ini" in the
// suite's per-user "Windows" folder. Only entries whose two paths both lie
// inside the suite's "Windows" or "System" folder are ever applied: the file
// is on the user's disk, and a line pointing elsewhere is left alone.
#include <filesystem>

namespace plat {

// The suite's per-user "Windows" and "System" folders under $XDG_DATA_HOME.
std::filesystem::path suiteWindowsFolder();
std::filesystem::path suiteSystemFolder();
// "wininit.ini" in the Windows folder.
std::filesystem::path pendingRenameFile();

inline constexpr const char* pendingRenameSection = "rename";

// Records that `temporary` is to replace `target` at the next start.
bool schedulePendingRename(const std::filesystem::path& target, const std::filesystem::path& temporary);
// Takes back what schedulePendingRename recorded: the line goes while it
// still names `temporary` for `target`, and the copy goes. False when the
// line stays (the file cannot be rewritten).
bool cancelPendingRename(const std::filesystem::path& target, const std::filesystem::path& temporary);

struct PendingRenameResult {
    int applied = 0;  // moved over their targets; their lines are gone
    int refused = 0;  // a path outside the two folders; the line stays, untouched
    int failed = 0;   // the move failed; a line whose copy is gone is dropped, others stay for next time
};

// Applies the waiting replacements, in the file's order.
PendingRenameResult applyPendingRenames();

// True when `path` is absolute and lies inside `folder` (no ".." escapes,
// and no link in its existing part leads out).
bool liesInside(const std::filesystem::path& path, const std::filesystem::path& folder);

} // namespace plat
