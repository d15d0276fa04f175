/*
 * Records what a path held before a shortcut is written there, and rolls those paths back on
 * request. Each write is preceded by rememberEntry, and folders are reported through madeFolders
 * once they exist. From then on either restore replays both lists backwards, or forget drops them
 * and leaves the disk alone. A closed undo takes no new entries.
 */
#include "setup/install/shortcut_undo.h"

#include "platform/files/atomic_file.h"
#include "setup/install/folders.h"

namespace setup {
namespace fs = std::filesystem;

namespace {

// A desktop entry is a few hundred bytes; anything far larger in its place
// is no entry to keep.
constexpr std::size_t kMaxEntryBytes = 1 << 20;

// Removes a folder the run made, only while it is still an empty folder.
void removeEmptyFolder(const fs::path& folder)
{
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is left alone.
    if (fs::is_directory(fs::symlink_status(folder, ec)) && fs::is_empty(folder, ec) && !ec)
        fs::remove(folder, ec);
}

} // namespace

bool ShortcutUndo::rememberEntry(const fs::path& file)
{
    if (closed_)
        return false;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    Entry entry;
    entry.file = file;
    // Tested before ec, because a missing path may set ec as well and is still a valid state to
    // remember.
    if (status.type() == fs::file_type::not_found) {
        entry.was = Entry::Was::nothing;
    } else if (ec) {
        return false;
    } else if (fs::is_symlink(status)) {
        entry.was = Entry::Was::link;
        entry.before = fs::read_symlink(file, ec).string();
        if (ec)
            return false;
    } else if (fs::is_regular_file(status)) {
        std::optional<std::string> bytes = plat::readWholeFile(file, kMaxEntryBytes);
        if (!bytes)
            return false;
        entry.was = Entry::Was::file;
        entry.before = std::move(*bytes);
    } else {
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

void ShortcutUndo::madeFolders(const std::vector<fs::path>& folders)
{
    // After a restore entries_ is empty, so the second restore only removes these folders.
    folders_.insert(folders_.end(), folders.begin(), folders.end());
    if (closed_)
        restore();
}

void ShortcutUndo::restore()
{
    closed_ = true;
    // With a path first absent, then holding "x", the list is nothing, file "x": going backwards
    // writes "x", then removes it.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        std::error_code ec;
        switch (it->was) {
        case Entry::Was::nothing:
            fs::remove(it->file, ec);
            break;
        case Entry::Was::file:
            plat::writeFileAtomically(it->file, it->before);
            break;
        case Entry::Was::link:
            // create_symlink fails on an existing path, so the entry must go first.
            fs::remove(it->file, ec);
            fs::create_symlink(it->before, it->file, ec);
            break;
        }
    }
    entries_.clear();
    // A parent counts as empty only once its child folder is gone.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
        removeEmptyFolder(*it);
    folders_.clear();
}

void ShortcutUndo::forget()
{
    entries_.clear();
    folders_.clear();
}

void makeFoldersFor(const fs::path& folder, ShortcutUndo* undo)
{
    // Must be asked before create_directories, after which no level would be missing.
    const std::vector<fs::path> missing = missingFolders(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<fs::path> made;
    // If creation stops part way, the levels that were made are still recorded.
    for (const fs::path& level : missing)
        if (fs::is_directory(level, ec))
            made.push_back(level);
    if (undo)
        undo->madeFolders(made);
}

} // namespace setup
