#pragma once
// A fresh temporary HOME for one test: HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME point into it while the object lives and are put back after.
#include "platform/testing/scoped_env.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace plat::test {

class TempHome {
public:
    // The home is the temporary folder itself, or a folder `homeName`
    // (UTF-8) in it: a home whose own name matters ("josé").
    explicit TempHome(const std::string& homeName = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "suite-home-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
        home_ = homeName.empty() ? root_ : root_ / std::filesystem::path(std::u8string(homeName.begin(), homeName.end()));
        std::error_code ec;
        std::filesystem::create_directories(home_, ec);
        save("HOME", home_);
        save("XDG_CONFIG_HOME", home_ / ".config");
        save("XDG_DATA_HOME", home_ / ".local" / "share");
    }
    ~TempHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return home_; }
    std::filesystem::path configHome() const { return home_ / ".config"; }
    std::filesystem::path dataHome() const { return home_ / ".local" / "share"; }

private:
    void save(const char* name, const std::filesystem::path& value) { saved_.emplace_back(name, value.string()); }

    std::filesystem::path root_;
    std::filesystem::path home_;
    std::vector<ScopedEnv> saved_;  // put back after the folder is gone
};

} // namespace plat::test
