#pragma once
// The billiards placeholder set generated into a private folder of the
// system's temporary folder, for a test program's whole run; the folder goes
// with the object, as the program ends.
#include "tools/mkbilliards/billiards_generator.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace mkbilliards::testing {

class PlaceholderFolder {
public:
    // NAME_PID in the temporary folder, made afresh.
    explicit PlaceholderFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        generateBilliardsAssets(path_);
    }
    ~PlaceholderFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PlaceholderFolder(const PlaceholderFolder&) = delete;
    PlaceholderFolder& operator=(const PlaceholderFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace mkbilliards::testing
