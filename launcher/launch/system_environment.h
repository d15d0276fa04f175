#pragma once
// The launch environment of the running program: the launch file on disk,
// the decode key in the registry store, the user's atom table.
#include "launcher/launch/command_line.h"

#include <functional>

namespace launcher {

// Reads a launch file with the launcher's rules: the path must reach a
// regular file without a link (neither a symbolic nor a second hard link)
// of at most 512 bytes. A file that is not there yet is tried again, up to
// 101 times in all, with `wait` (10 ms) between the tries.
std::optional<std::string> readLaunchFileWithRetries(const std::string& path, const std::function<void()>& wait);

class SystemLaunchEnvironment final : public LaunchEnvironment {
public:
    std::optional<std::string> readLaunchFile(const std::string& path) override;
    void deleteLaunchFile(const std::string& path) override;
    std::optional<std::string> hashKey() override;
    std::optional<std::string> atomName(uint32_t atom, size_t bufferSize) override;
};

} // namespace launcher
