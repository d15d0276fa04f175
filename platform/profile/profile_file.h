#pragma once
// Profile (INI) files as the programs read and write them: "[section]" and
// "key=value" lines, CP949 bytes throughout. Section and key names match
// without regard to case (the first match wins); blanks around names and
// values, and one pair of quotes around a value, are not part of them; a
// missing file or key gives the caller's default; a read value is cut to the
// caller's buffer (its size counts the terminating zero) without splitting a
// double-byte character; writes change one line and keep every other one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// The text of one profile file in memory.
class ProfileText {
public:
    explicit ProfileText(std::string text = {}) : text_(std::move(text)) {}

    // The value of `key` in `section`; nothing when either is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Every key and value of the section, in file order.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;
    // Sets the key (nothing: removes it), adding the key at the end of its
    // section or the section at the end of the text when missing. False, and
    // nothing changed, when the names or the value cannot stand on one line.
    bool set(std::string_view section, std::string_view key, std::optional<std::string_view> value);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A profile integer: blanks, an optional sign and decimal digits, taken
// modulo 2^32; an empty value gives the default, one without digits 0.
uint32_t parseProfileInt(std::string_view value, uint32_t defaultValue);

// Reads `key` of `section` from the file: the value (or the default) cut to
// bufferSize - 1 bytes on a character boundary.
std::string profileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize);
// Reads an integer; a missing file or key gives the default.
uint32_t profileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    uint32_t defaultValue);
// Writes (nothing: removes) the key, creating the file when missing; the file
// is replaced whole, so a failed write leaves it as it was.
bool writeProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value);

} // namespace plat
