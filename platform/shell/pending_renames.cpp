/*
 * Keeps a list of file replacements in an ini file and carries them out later. Scheduling writes a
 * target and its copy as key and value, cancelling removes that pair and deletes the copy, and
 * applying moves the allowed copies and rewrites the file if a line was dropped. The file is the
 * only state these calls share, and no lock is taken here. Paths are checked when a line is
 * applied, not when it is recorded.
 */
#include "platform/shell/pending_renames.h"

#include "platform/files/atomic_file.h"
#include "platform/files/xdg_folders.h"
#include "platform/profile/profile_file.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace plat {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t maxRenameFileBytes = 1u << 20;

// Compares whole elements, so "/data/System" is no prefix of "/data/Systemic/a.dll". An element
// must be left over at the end, so equal paths give false.
bool hasPrefix(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue;  // the empty element after a trailing separator
        if (p == path.end() || *p != *f)
            return false;
    }
    return p != path.end();
}

} // namespace

fs::path suiteWindowsFolder()
{
    return suiteDataFolder() / "Windows";
}

fs::path suiteSystemFolder()
{
    return suiteDataFolder() / "System";
}

fs::path pendingRenameFile()
{
    return suiteWindowsFolder() / "wininit.ini";
}

bool liesInside(const fs::path& path, const fs::path& folder)
{
    if (!path.is_absolute() || !folder.is_absolute())
        return false;
    fs::path normal = path.lexically_normal();
    for (const auto& part : normal) {
        if (part == "..")
            return false;
    }
    if (!hasPrefix(normal, folder.lexically_normal()))
        return false;
    // Links: the existing part of the path must resolve inside the resolved folder.
    std::error_code ec;
    fs::path realFolder = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    // Only the parent is resolved: the last element may itself be a link, which rename moves or
    // replaces without following it.
    fs::path realParent = fs::weakly_canonical(normal.parent_path(), ec);
    if (ec)
        return false;
    // A file directly in the folder has the folder as its parent, which hasPrefix alone would turn
    // down.
    return realParent == realFolder || hasPrefix(realParent, realFolder);
}

bool schedulePendingRename(const fs::path& target, const fs::path& temporary)
{
    std::error_code ec;
    fs::create_directories(suiteWindowsFolder(), ec);
    return writeProfileString(pendingRenameFile(), pendingRenameSection, target.string(), temporary.string());
}

bool cancelPendingRename(const fs::path& target, const fs::path& temporary)
{
    const fs::path file = pendingRenameFile();
    // Stays true when there is no file or the line names another copy; only a failed rewrite makes
    // it false.
    bool lineGone = true;
    if (auto text = readWholeFile(file, maxRenameFileBytes)) {
        ProfileText profile(std::move(*text));
        if (profile.value(pendingRenameSection, target.string()) == temporary.string()) {
            profile.set(pendingRenameSection, target.string(), std::nullopt);
            lineGone = writeFileAtomically(file, profile.text());
        }
    }
    // A copy whose line stays is moved at the next start as scheduled.
    if (lineGone)
        ::unlink(temporary.c_str());
    return lineGone;
}

PendingRenameResult applyPendingRenames()
{
    PendingRenameResult result;
    const fs::path file = pendingRenameFile();
    auto text = readWholeFile(file, maxRenameFileBytes);
    if (!text)
        return result;
    ProfileText profile(std::move(*text));
    const fs::path windows = suiteWindowsFolder(), system = suiteSystemFolder();
    auto allowed = [&](const fs::path& p) { return liesInside(p, windows) || liesInside(p, system); };
    bool changed = false;
    for (const auto& [target, temporary] : profile.entries(pendingRenameSection)) {
        fs::path to(target), from(temporary);
        if (!allowed(to) || !allowed(from)) {
            ++result.refused;
            continue;
        }
        if (std::rename(from.c_str(), to.c_str()) == 0) {
            ++result.applied;
        } else {
            ++result.failed;
            if (errno != ENOENT)
                continue;  // try again at the next start
        }
        profile.set(pendingRenameSection, target, std::nullopt);
        changed = true;
    }
    // One rewrite serves the whole run. If a run ends between a move and this write, the line
    // outlives its copy, and the next run drops it on ENOENT.
    if (changed)
        writeFileAtomically(file, profile.text());
    return result;
}

} // namespace plat
