#pragma once
// The shared-file scan and the disk check of the folder step.
#include "platform/shell/file_system.h"
#include "setup/config/install_state.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace setup {

using FileSystemProbe = std::function<std::optional<plat::FileSystemSpace>(const std::filesystem::path&)>;

// `readSharedFileList`: one record per [Shared File] line with the size of
// its source beside the installer (0: skip). A name that is not a bare file
// name is refused: its record is skipped and keeps the reason.
void readSharedFileList(InstallState& state);

// `requiredBytes`: the install list's total and the sizes of the shared files.
uint64_t requiredBytes(const InstallState& state);

// The space the disk check asks for beyond the package.
inline constexpr uint64_t spaceMargin = 2'000'000;

enum DiskCheck : int { notFixedDrive = 0, tooLittleRetry = 1, enoughSpace = 2, tooLittleGiveUp = 3 };

// `checkDiskSpace` on the file system of the install folder (or its nearest
// existing parent): a network or removable file system, or one that cannot
// be read, is not a fixed drive.
DiskCheck checkDiskSpace(const InstallState& state, const FileSystemProbe& probe);

} // namespace setup
