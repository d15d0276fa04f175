#pragma once
// An environment variable set, or unset, for as long as the object lives;
// what was there before is put back after.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace plat::test {

class ScopedEnv {
public:
    // `value` nullopt: the variable is unset meanwhile.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (name_ == nullptr)
            return;
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A moved-from object puts nothing back.
    ScopedEnv(ScopedEnv&& other) noexcept : name_(std::exchange(other.name_, nullptr)), old_(std::move(other.old_)) {}
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ScopedEnv& operator=(ScopedEnv&&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace plat::test
