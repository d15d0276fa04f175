#include "platform/registry/registry_file.h"

#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949_case.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>

namespace plat {
namespace {

// The first line of every root file the store writes; read back, it is
// passed over rather than kept.
constexpr std::string_view rootHeaderStart = "# Registry root ";

std::string foldedPath(const std::vector<std::string>& parts, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            path += '\\';
        path += foldCp949Case(parts[i]);
    }
    return path;
}

// Bytes that the text escapes as %HH: controls, '%' itself and the
// characters that delimit names and data. Other bytes, CP949 included,
// stand as they are.
bool needsEscape(uint8_t b)
{
    return b < 0x20 || b == 0x7F || b == '%' || b == '"' || b == '[' || b == ']';
}

std::string escape(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        if (needsEscape(b)) {
            out += '%';
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}


// The escaped text back to bytes, into `out` (its room is reused); false
// when an escape is broken or a delimiter stands unescaped.
bool unescapeInto(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<uint8_t>(text[i]);
        if (b == '%') {
            if (i + 2 >= text.size())
                return false;
            int hi = hexDigitValue(text[i + 1]);
            int lo = hexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (needsEscape(b)) {
            return false;
        } else {
            out += text[i];
        }
    }
    return true;
}

// A REG_SZ that is one text and its terminating zero reads as text.
bool isPlainText(const RegValue& v)
{
    return v.type == REG_SZ && !v.data.empty() && v.data.find('\0') == v.data.size() - 1;
}

// "name"= then the data; the name (unescaped into `name`) and the view
// moved past '='.
bool takeQuotedName(std::string_view& line, std::string& name)
{
    if (line.empty() || line.front() != '"')
        return false;
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != '=')
        return false;
    if (!unescapeInto(line.substr(1, close - 1), name))
        return false;
    line.remove_prefix(close + 2);
    return true;
}

// Hex pairs into `out` (its room is reused); false for an odd length or a
// character that is not a hex digit.
bool fromHexPairsInto(std::string_view text, std::string& out)
{
    out.clear();
    if (text.size() % 2)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = hexDigitValue(text[i]), lo = hexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// One value line into `v` (the room of its strings is reused); false when
// the line is not a value.
bool parseValueLine(std::string_view line, RegValue& v)
{
    if (!takeQuotedName(line, v.name))
        return false;
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view kind = line.substr(0, colon);
    std::string_view data = line.substr(colon + 1);
    if (kind == "sz") {
        if (data.size() < 2 || data.front() != '"' || data.back() != '"')
            return false;
        if (!unescapeInto(data.substr(1, data.size() - 2), v.data) || v.data.find('\0') != std::string::npos)
            return false;
        v.type = REG_SZ;
        v.data += '\0';  // the terminating zero, as regSzData keeps it
        return true;
    }
    if (kind == "dword") {
        uint32_t n = 0;
        auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), n);
        if (ec != std::errc() || end != data.data() + data.size() || data.empty())
            return false;
        v.type = REG_DWORD;
        v.data = regDwordData(n);
        return true;
    }
    uint32_t type = REG_BINARY;
    if (kind != "hex") {
        if (kind.size() < 6 || kind.substr(0, 4) != "hex(" || kind.back() != ')')
            return false;
        std::string_view number = kind.substr(4, kind.size() - 5);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), type);
        if (ec != std::errc() || end != number.data() + number.size())
            return false;
    }
    if (!fromHexPairsInto(data, v.data))
        return false;
    v.type = type;
    return true;
}

} // namespace

std::string hexPairs(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> fromHexPairs(std::string_view text)
{
    std::string out;
    if (!fromHexPairsInto(text, out))
        return std::nullopt;
    return out;
}

RegRootRecord::RegRootRecord()
{
    keys_.emplace("", RegKeyRecord{});
}

RegKeyRecord* RegRootRecord::find(const std::vector<std::string>& parts)
{
    auto it = keys_.find(foldedPath(parts, parts.size()));
    return it == keys_.end() ? nullptr : &it->second;
}

const RegKeyRecord* RegRootRecord::find(const std::vector<std::string>& parts) const
{
    auto it = keys_.find(foldedPath(parts, parts.size()));
    return it == keys_.end() ? nullptr : &it->second;
}

RegKeyRecord& RegRootRecord::create(const std::vector<std::string>& parts)
{
    RegKeyRecord* key = &keys_.at("");
    std::string written;
    for (std::size_t n = 1; n <= parts.size(); ++n) {
        auto [it, added] = keys_.try_emplace(foldedPath(parts, n));
        if (added)
            it->second.path = written.empty() ? parts[n - 1] : written + '\\' + parts[n - 1];
        key = &it->second;
        written = key->path;
    }
    return *key;
}

std::vector<std::string> RegRootRecord::childNames(const std::vector<std::string>& parts) const
{
    std::string prefix = foldedPath(parts, parts.size());
    if (!prefix.empty())
        prefix += '\\';
    std::vector<std::string> names;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end(); ++it) {
        const std::string& folded = it->first;
        if (folded.compare(0, prefix.size(), prefix) != 0)
            break;
        if (folded.size() == prefix.size() || folded.find('\\', prefix.size()) != std::string::npos)
            continue;
        const std::string& path = it->second.path;
        std::size_t slash = path.rfind('\\');
        names.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    return names;
}

RegValue* findValue(RegKeyRecord& key, std::string_view name)
{
    for (RegValue& v : key.values) {
        if (equalsCp949NoCase(v.name, name))
            return &v;
    }
    return nullptr;
}

const RegValue* findValue(const RegKeyRecord& key, std::string_view name)
{
    return findValue(const_cast<RegKeyRecord&>(key), name);
}

void setValue(RegKeyRecord& key, std::string_view name, uint32_t type, std::string_view data)
{
    if (RegValue* v = findValue(key, name)) {
        v->type = type;
        v->data = std::string(data);
        return;
    }
    key.values.push_back(RegValue{std::string(name), type, std::string(data)});
}

std::string formatKeyLine(std::string_view path)
{
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    return "[" + escape(path) + "]";
    SUITE_GCC_FALSE_ALARM_END
}

std::string formatValueLine(const RegValue& v)
{
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    std::string line = "\"" + escape(v.name) + "\"=";
    SUITE_GCC_FALSE_ALARM_END
    if (isPlainText(v))
        return line + "sz:\"" + escape(regText(v)) + "\"";
    if (auto n = regDword(v))
        return line + "dword:" + std::to_string(*n);
    if (v.type == REG_BINARY)
        return line + "hex:" + hexPairs(v.data);
    return line + "hex(" + std::to_string(v.type) + "):" + hexPairs(v.data);
}

std::string formatRoot(const RegRootRecord& root, std::string_view rootName)
{
    std::string text(rootHeaderStart);
    text += rootName;
    text += " of the game portal suite (layout: platform/registry/registry_store.h).\n";
    for (const auto& [folded, key] : root.keys()) {
        if (folded.empty()) {
            // The root key's kept lines stood before any header: they stay
            // there, where no value line is taken for one of the root key's.
            for (const std::string& line : key.keptLines)
                text += line + "\n";
            if (key.values.empty())
                continue;
        }
        text += formatKeyLine(key.path) + "\n";
        for (const RegValue& v : key.values)
            text += formatValueLine(v) + "\n";
        if (!folded.empty()) {
            for (const std::string& line : key.keptLines)
                text += line + "\n";
        }
    }
    return text;
}

namespace {

// Walks the lines of a root's text as every reader understands them, so
// that what counts as a key, a value and a damaged line is decided in one
// place. `sink` is told:
//   header(path)           a key's header: its path unescaped, as written
//                          (splitKeyPath takes it);
//   value(v)               a value line of the last good header (`v` may be
//                          moved from);
//   kept(rawLine, damaged) a line that is not a value: a comment, a broken
//                          header and the lines under it, a line that cannot
//                          be read (damaged, all but comments).
// Blank lines and the store's own first line are passed over. The path and
// the value are read into buffers kept for the whole walk.
template <typename Sink>
void walkRootLines(std::string_view text, Sink& sink)
{
    bool underKey = false;  // under a good header; none before the first one or under a broken one
    std::string path;
    RegValue value;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view rawLine = text.substr(pos, end - pos);
        std::string_view line = rawLine;
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.starts_with(rootHeaderStart))
            continue;
        if (line.front() == '#') {
            sink.kept(rawLine, false);
            continue;
        }
        if (line.front() == '[') {
            // A path splits into key names unless a name holds a zero byte.
            underKey = line.size() >= 2 && line.back() == ']' &&
                       unescapeInto(line.substr(1, line.size() - 2), path) &&
                       path.find('\0') == std::string::npos;
            if (underKey)
                sink.header(std::string_view(path));
            else
                sink.kept(rawLine, true);
            continue;
        }
        if (underKey && parseValueLine(line, value))
            sink.value(value);
        else
            sink.kept(rawLine, true);
    }
}

// Builds the whole root.
struct RootBuilder {
    RegRootRecord root;
    RegKeyRecord* key = nullptr;                    // whose values the lines are
    RegKeyRecord* keeper = &root.create({});        // where lines that are not values are kept
    // Each key's values by folded name, so that a key of many values reads in
    // time linear in their number.
    std::unordered_map<const RegKeyRecord*, std::unordered_map<std::string, std::size_t>> valueIndex;

    void header(std::string_view path)
    {
        key = &root.create(*splitKeyPath(path));
        keeper = key;
    }
    void value(RegValue& v)
    {
        auto [it, added] = valueIndex[key].try_emplace(foldCp949Case(v.name), key->values.size());
        if (added) {
            key->values.push_back(std::move(v));
        } else {
            key->values[it->second].type = v.type;
            key->values[it->second].data = std::move(v.data);
        }
    }
    void kept(std::string_view rawLine, bool damaged)
    {
        keeper->keptLines.emplace_back(rawLine);
        if (damaged)
            root.countDamagedLine();
    }
};

// Looks for one value, building nothing else: the same answer as the built
// root's (a key's headers may stand more than once; a name written again
// keeps its first spelling and takes the last data).
struct ValueFinder {
    const std::vector<std::string>& wantedKey;
    std::string_view wantedName;
    RootValueLookup found;
    bool inKey = false;

    // The path's names (empty ones passed over, as splitKeyPath does)
    // against the wanted key's, in place.
    void header(std::string_view path)
    {
        std::size_t matched = 0;
        inKey = true;
        for (std::size_t pos = 0; inKey && pos <= path.size();) {
            std::size_t end = std::min(path.find('\\', pos), path.size());
            std::string_view part = path.substr(pos, end - pos);
            pos = end + 1;
            if (part.empty())
                continue;
            inKey = matched < wantedKey.size() && equalsCp949NoCase(part, wantedKey[matched]);
            ++matched;
        }
        inKey = inKey && matched == wantedKey.size();
    }
    void value(RegValue& v)
    {
        if (!inKey || !equalsCp949NoCase(v.name, wantedName))
            return;
        if (!found.value) {
            found.value = std::move(v);
        } else {
            found.value->type = v.type;
            found.value->data = std::move(v.data);
        }
    }
    void kept(std::string_view, bool damaged)
    {
        if (damaged)
            ++found.damagedLines;
    }
};

} // namespace

RegRootRecord parseRoot(std::string_view text)
{
    RootBuilder builder;
    walkRootLines(text, builder);
    return std::move(builder.root);
}

RootValueLookup findRootValue(std::string_view text, const std::vector<std::string>& keyParts,
                              std::string_view name)
{
    ValueFinder finder{keyParts, name, {}};
    walkRootLines(text, finder);
    return std::move(finder.found);
}

} // namespace plat
