#pragma once
// A fresh temporary HOME for one test: HOME, XDG_CONFIG_HOME and
// XDG_DATA_HOME point into it while the object lives and are put back after.
#include <cstdlib>
#include <filesystem>
#include <optional>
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
        for (const Saved& s : saved_) {
            if (s.value)
                ::setenv(s.name, s.value->c_str(), 1);
            else
                ::unsetenv(s.name);
        }
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return home_; }
    std::filesystem::path configHome() const { return home_ / ".config"; }
    std::filesystem::path dataHome() const { return home_ / ".local" / "share"; }

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    void save(const char* name, const std::filesystem::path& value)
    {
        const char* old = std::getenv(name);
        saved_.push_back(Saved{name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }

    std::filesystem::path root_;
    std::filesystem::path home_;
    std::vector<Saved> saved_;
};

} // namespace plat::test
