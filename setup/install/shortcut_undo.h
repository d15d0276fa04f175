#pragma once
// What one installation run's shortcut step made in the menu and on the
// desktop, so that a run that stops or is ended from outside takes its
// shortcuts back with its registry values: an entry it made goes, an entry
// it wrote over is put back as it was, and a folder it made for them goes
// when nothing else is in it. Kept in memory only: a run killed outright
// leaves its entries, which name files that are all in place by then.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace setup {

class ShortcutUndo {
public:
    // Before an entry is written at `file`: keeps what stands there now (a
    // file's bytes, a link's target) or that nothing does. False when what
    // stands there cannot be kept (not a file, unreadable) or the run is over
    // (the undo is closed): the entry must then not be written.
    bool rememberEntry(const std::filesystem::path& file);
    // Folders the step has just made, the outermost first. Made after the
    // run was over (a box of the step waited while it was ended), they go
    // at once.
    void madeFolders(const std::vector<std::filesystem::path>& folders);

    // Takes every entry back, the last written first (so a file written
    // twice ends as it was before the first write), then every folder made,
    // the innermost first. The run is over: the undo is closed, and nothing
    // more is remembered, so the step writes nothing more.
    void restore();
    // The run finished: what it made stays.
    void forget();
    bool closed() const { return closed_; }

private:
    struct Entry {
        enum class Was { nothing, file, link };
        std::filesystem::path file;
        Was was = Was::nothing;
        std::string before;  // the file's bytes, or the link's target
    };
    std::vector<Entry> entries_;
    std::vector<std::filesystem::path> folders_;
    bool closed_ = false;
};

// Makes `folder` and every missing folder above it; those it made go to
// `undo` (when given).
void makeFoldersFor(const std::filesystem::path& folder, ShortcutUndo* undo);

} // namespace setup
