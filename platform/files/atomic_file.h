#pragma once
// Whole-file replacement that readers never see half done: the new bytes go
// to a fresh temporary file beside the target, reach the disk, and then take
// the target's name in one rename. A write that is interrupted (an error, a
// crash, a killed process) leaves the old file as it was; at worst a
// temporary file stays behind, which removeStaleTemporaries clears.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace plat {

struct AtomicWriteOptions {
    // Permission bits of a new file (an existing file keeps its own).
    mode_t newFileMode = 0644;
    // Called with the temporary file's path once it holds every byte and
    // before it replaces the target (an installation notes the file as its
    // own here; tests end a process here to show what an interruption
    // leaves). False: the target is left as it is, and the write fails with
    // the errno the call left.
    std::function<bool(const std::filesystem::path&)> beforeReplace;
};

// Replaces `file` with `bytes`. False (and the old file untouched) when any
// step fails; errno tells which.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         const AtomicWriteOptions& options = {});

// The whole content of `file`; nothing when it is missing (errno ENOENT),
// unreadable or larger than maxBytes (errno EFBIG).
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);
// The rest of an open file, read to its end (the descriptor stays open);
// nothing when a read fails or it holds more than maxBytes (errno EFBIG).
std::optional<std::string> readToEnd(int fd, std::size_t maxBytes);

// Removes the temporary files that interrupted writes left in `folder`. Call
// it only while no other writer can be at work there (under the folder's lock).
void removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace plat
