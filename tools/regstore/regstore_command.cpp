/*
 * Carries out the get, set and list commands on a registry store. Key names, value names and text
 * data are turned into CP949 on the way in, and what is printed from the store is turned into
 * UTF-8 on the way out. Results go to one stream and messages to the other. The exit code is 0
 * when done, 1 when the key or value asked for does not exist, and 2 for bad usage, text that
 * cannot be stored, or a store that cannot be read or written.
 */
#include "tools/regstore/regstore_command.h"

#include "platform/encoding/cp949.h"
#include "platform/registry/registry_file.h"

#include <charconv>
#include <optional>

namespace tools {
namespace {

using plat::RegRoot;

// An empty subkey means the root itself.
struct KeyName {
    RegRoot root;
    std::string subkey;  // CP949
};

// The store keeps CP949. A text that CP949 cannot spell would be stored
// with '?' in its place (a folder "Zoë-café" as "Zo?-caf?", which names no
// folder), so it is refused, said with what it was; nothing for it.
std::optional<std::string> storable(const std::string& text, const char* what, std::ostream& err)
{
    auto cp949 = plat::exactCp949(text);
    if (!cp949)
        err << "regstore: the " << what << " '" << text
            << "' has characters that code page 949, the store's, cannot spell; nothing was read or written\n";
    return cp949;
}

// Nothing for an unknown root (a usage error) or a subkey CP949 cannot spell
// (said on `err`; `spelled` false).
std::optional<KeyName> parseKey(const std::string& text, std::ostream& err, bool& spelled)
{
    // Set before the root is looked up, so that an unknown root returns with `spelled` still true
    // and the caller prints the usage.
    spelled = true;
    // "HKCU\Software\X" splits into HKCU and "Software\X". Without a backslash, find() gives npos
    // and substr() takes the whole text as the root.
    std::size_t slash = text.find('\\');
    auto root = plat::regRootFromName(text.substr(0, slash));
    if (!root)
        return std::nullopt;
    if (slash == std::string::npos)
        return KeyName{*root, std::string()};
    auto subkey = storable(text.substr(slash + 1), "key", err);
    if (!subkey) {
        spelled = false;
        return std::nullopt;
    }
    return KeyName{*root, *subkey};
}

// Adds the backslash only when there is a subkey, so a root prints without one at its end.
std::string fullName(const KeyName& key)
{
    std::string name(plat::regRootName(key.root));
    if (!key.subkey.empty())
        name += "\\" + key.subkey;
    return name;
}

// A root whose file cannot be read is said so, not taken for an empty one.
bool readable(const plat::RegistryStore& store, RegRoot root, std::ostream& err)
{
    auto problem = store.rootFileProblem(root);
    if (problem)
        err << "regstore: cannot read " << *problem << "\n";
    return !problem;
}

// Returns the exit code as well, so that callers can write `return usage(err)`.
int usage(std::ostream& err)
{
    err << "usage: regstore get KEY VALUE\n"
           "       regstore set [--dword|--binary] KEY VALUE DATA\n"
           "       regstore list [KEY]\n"
           "KEY is ROOT\\subkey, ROOT as HKEY_CURRENT_USER or HKCU; VALUE '' is the default value\n";
    return 2;
}

// Prints the key, its values, then each subkey in the same way, depth first. The name shown is the
// path as the store has it, not as the user typed it; a key that does not exist prints nothing.
void listKey(const plat::RegistryStore& store, const KeyName& key, std::ostream& out)
{
    auto values = store.values(key.root, key.subkey);
    auto written = store.writtenPath(key.root, key.subkey);
    if (!values || !written)
        return;
    out << plat::cp949ToUtf8(plat::formatKeyLine(fullName(KeyName{key.root, *written}))) << "\n";
    for (const plat::RegValue& v : *values)
        out << plat::cp949ToUtf8(plat::formatValueLine(v)) << "\n";
    // Under a root the child's name stands alone, as "Software"; deeper down it is joined to its
    // parent's path, since the store looks keys up by full subkey.
    for (const std::string& child : store.subkeyNames(key.root, key.subkey).value_or(std::vector<std::string>{}))
        listKey(store, KeyName{key.root, key.subkey.empty() ? child : key.subkey + "\\" + child}, out);
}

int get(const std::vector<std::string>& args, const plat::RegistryStore& store, std::ostream& out, std::ostream& err)
{
    // args[0] is the command itself, so KEY and VALUE make three.
    if (args.size() != 3)
        return usage(err);
    bool spelled = true;
    auto key = parseKey(args[1], err, spelled);
    // When `spelled` is false the reason has already been printed, and the usage text would only
    // hide it.
    if (!key)
        return spelled ? usage(err) : 2;
    auto name = storable(args[2], "value name", err);
    if (!name)
        return 2;
    // Has to come before keyExists(): otherwise an unreadable file could pass for a missing key
    // and give 1 instead of 2.
    if (!readable(store, key->root, err))
        return 2;
    if (!store.keyExists(key->root, key->subkey)) {
        err << "regstore: no key " << args[1] << "\n";
        return 1;
    }
    auto value = store.queryValue(key->root, key->subkey, *name);
    if (!value) {
        err << "regstore: no value '" << args[2] << "' in " << args[1] << "\n";
        return 1;
    }
    out << printableData(*value) << "\n";
    return 0;
}

// Takes its own copy of the arguments because it removes the type option from it. KEY, VALUE and
// DATA are then at 1, 2 and 3 with or without an option; a second option stays in and fails the
// count.
int set(std::vector<std::string> args, const plat::RegistryStore& store, std::ostream& err)
{
    uint32_t type = plat::REG_SZ;
    if (args.size() > 1 && args[1] == "--dword") {
        type = plat::REG_DWORD;
        args.erase(args.begin() + 1);
    } else if (args.size() > 1 && args[1] == "--binary") {
        type = plat::REG_BINARY;
        args.erase(args.begin() + 1);
    }
    if (args.size() != 4)
        return usage(err);
    bool spelled = true;
    auto key = parseKey(args[1], err, spelled);
    if (!key)
        return spelled ? usage(err) : 2;
    auto name = storable(args[2], "value name", err);
    if (!name)
        return 2;
    std::string data;
    if (type == plat::REG_DWORD) {
        uint32_t n = 0;
        const std::string& text = args[3];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars() takes no sign, space or prefix for an unsigned number, and stops at the
        // first character it cannot use. So "-1" fails at once, "12x" ends before the end of the
        // text, and 4294967296 is out of range.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
            err << "regstore: '" << text << "' is not a number from 0 to 4294967295\n";
            return 2;
        }
        data = plat::regDwordData(n);
    } else if (type == plat::REG_BINARY) {
        auto bytes = plat::fromHexPairs(args[3]);
        if (!bytes) {
            err << "regstore: '" << args[3] << "' is not hex pairs\n";
            return 2;
        }
        data = *bytes;
    } else {
        auto text = storable(args[3], "data", err);
        if (!text)
            return 2;
        data = plat::regSzData(*text);
    }
    // Creates the key when it is missing. There is no readable() check beforehand, so an
    // unreadable root file shows up as a failure here, and the message adds that cause.
    auto opened = plat::RegKey::create(store, key->root, key->subkey);
    if (!opened || !opened->setValue(*name, type, data)) {
        err << "regstore: cannot write " << args[1] << " in " << store.folder().string();
        if (auto problem = store.rootFileProblem(key->root))
            err << ": cannot read " << *problem;
        err << "\n";
        return 2;
    }
    return 0;
}

int list(const std::vector<std::string>& args, const plat::RegistryStore& store, std::ostream& out,
         std::ostream& err)
{
    if (args.size() > 2)
        return usage(err);
    if (args.size() == 1) {
        bool allRead = true;
        // Goes through the roots by number. One that cannot be read is reported and passed over,
        // and the others are still listed, but the exit code becomes 2.
        for (int r = 0; r < plat::regRootCount; ++r) {
            if (readable(store, static_cast<RegRoot>(r), err))
                listKey(store, KeyName{static_cast<RegRoot>(r), ""}, out);
            else
                allRead = false;
        }
        return allRead ? 0 : 2;
    }
    bool spelled = true;
    auto key = parseKey(args[1], err, spelled);
    if (!key)
        return spelled ? usage(err) : 2;
    if (!readable(store, key->root, err))
        return 2;
    if (!store.keyExists(key->root, key->subkey)) {
        err << "regstore: no key " << args[1] << "\n";
        return 1;
    }
    listKey(store, *key, out);
    return 0;
}

} // namespace

// Text is printed as UTF-8 and a number in decimal. Whatever regDword() does not take is printed
// as hex pairs: bare for REG_BINARY, otherwise with the type in front, as "hex(7):" for type 7, so
// that the two can be told apart.
std::string printableData(const plat::RegValue& value)
{
    if (value.type == plat::REG_SZ || value.type == plat::REG_EXPAND_SZ)
        return plat::cp949ToUtf8(plat::regText(value));
    if (auto n = plat::regDword(value))
        return std::to_string(*n);
    std::string hex = plat::hexPairs(value.data);
    return value.type == plat::REG_BINARY ? hex : "hex(" + std::to_string(value.type) + "):" + hex;
}

int runRegstore(const std::vector<std::string>& args, const plat::RegistryStore& store, std::ostream& out,
                std::ostream& err)
{
    // Must come first, as the comparisons below read args[0].
    if (args.empty())
        return usage(err);
    if (args[0] == "get")
        return get(args, store, out, err);
    if (args[0] == "set")
        return set(args, store, err);
    if (args[0] == "list")
        return list(args, store, out, err);
    return usage(err);
}

} // namespace tools
