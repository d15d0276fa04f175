#pragma once
// What did not get installed. Each listed file, shared file or shortcut
// that failed is kept with its name; the end names them instead of the
// success text. Records the user or the package chose to skip (a No, a
// shared file whose source is missing) are not failures.
#include <string>
#include <vector>

namespace setup {

class InstallReport {
public:
    enum class Kind { listedFile, sharedFile, shortcut };
    struct Failure {
        Kind kind;
        std::string name;    // CP949, as the package names it
        std::string reason;  // CP949
    };

    void add(Kind kind, std::string name, std::string reason);
    bool empty() const { return failures_.empty(); }
    // True when every failure is a shortcut's (the version is still written back).
    bool onlyShortcuts() const;
    const std::vector<Failure>& failures() const { return failures_; }

    // The end's text: Name and the failures, at most `shown` of them by name.
    std::string failureText(const std::string& product, std::size_t shown = 12) const;

private:
    std::vector<Failure> failures_;
};

} // namespace setup
