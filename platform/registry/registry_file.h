#pragma once
// One root of the registry in memory, and the text that keeps it in its file
// (the layout is described in registry_store.h). The text is read leniently:
// a line that cannot be understood is never trusted, but it is kept as it
// stood, under the key it stood under, so that writing the root back gives it
// back byte for byte.
#include "platform/registry/registry_names.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct RegKeyRecord {
    std::string path;              // components as first written, joined by '\'
    std::vector<RegValue> values;  // in the order of first writing
    // The lines read after this key's header (before the first header, for
    // the root key "") that are not values of it: lines that could not be
    // read, comments, a broken header and the lines under it. Written back
    // after the values, as they were.
    std::vector<std::string> keptLines;
};

class RegRootRecord {
public:
    RegRootRecord();

    // The key of that path (components already split), or null.
    RegKeyRecord* find(const std::vector<std::string>& parts);
    const RegKeyRecord* find(const std::vector<std::string>& parts) const;
    // The key of that path, made with every missing parent when absent.
    RegKeyRecord& create(const std::vector<std::string>& parts);
    // The last component of each direct child of that key, as written.
    std::vector<std::string> childNames(const std::vector<std::string>& parts) const;
    // Every key in the order of its folded path (parents before children).
    const std::map<std::string, RegKeyRecord>& keys() const { return keys_; }
    // How many of the kept lines are not comments: lines the text held that
    // could not be read.
    std::size_t damagedLines() const { return damagedLines_; }
    void countDamagedLine() { ++damagedLines_; }

private:
    std::map<std::string, RegKeyRecord> keys_;  // by folded path; "" is the root itself
    std::size_t damagedLines_ = 0;
};

// The value of that name in the key (matched without regard to case), or null.
RegValue* findValue(RegKeyRecord& key, std::string_view name);
const RegValue* findValue(const RegKeyRecord& key, std::string_view name);
// Writes the value, keeping the spelling of an existing name.
void setValue(RegKeyRecord& key, std::string_view name, uint32_t type, std::string_view data);

// The file text of a root, and back.
std::string formatRoot(const RegRootRecord& root, std::string_view rootName);
RegRootRecord parseRoot(std::string_view text);

// One value of one key read straight from the text, without building the
// root: what parseRoot(text) would hold there, and how many damaged lines
// the whole text has (every line is read as parseRoot reads it).
struct RootValueLookup {
    std::optional<RegValue> value;
    std::size_t damagedLines = 0;
};
RootValueLookup findRootValue(std::string_view text, const std::vector<std::string>& keyParts,
                              std::string_view name);

// Bytes as lower-case hex pairs ("0a1b"), and back (upper case too);
// nothing for an odd length or a character that is not a hex digit.
std::string hexPairs(std::string_view bytes);
std::optional<std::string> fromHexPairs(std::string_view text);
// The value of one hex digit (either case); -1 for any other character.
int hexDigitValue(char c);

// One key's header line and one value's line of that text, for listings.
std::string formatKeyLine(std::string_view path);
std::string formatValueLine(const RegValue& value);

} // namespace plat
