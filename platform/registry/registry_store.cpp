#include "platform/registry/registry_store.h"

#include "platform/compiler/false_alarms.h"
#include "platform/encoding/cp949_case.h"
#include "platform/files/atomic_file.h"
#include "platform/files/xdg_folders.h"
#include "platform/registry/registry_damage_notice.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/shell_folders.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace plat {
namespace fs = std::filesystem;

namespace {

// A root file larger than this is refused rather than read.
constexpr std::size_t maxRootFileBytes = 64u << 20;

// The bytes of a root file that is a regular file into `text` (nothing
// for a missing file: an empty root); why it cannot be read ("<file>:
// <reason>") otherwise. The file is opened without blocking and checked
// before any read, so that a FIFO, a device or a folder in its place is
// refused at once instead of waited on or read without end.
std::optional<std::string> readRootText(const std::string& file, std::string& text)
{
    auto unreadable = [&](const std::string& reason) { return std::optional<std::string>(file + ": " + reason); };
    auto tooLarge = [] { return "larger than " + std::to_string(maxRootFileBytes >> 20) + " MB"; };
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return unreadable(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int saved = errno;
        ::close(fd);
        return unreadable(std::strerror(saved));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable("not a regular file");
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxRootFileBytes) {
        ::close(fd);
        return unreadable(tooLarge());
    }
    // The size may grow while it is read: the limit holds for what is read.
    std::optional<std::string> bytes = readToEnd(fd, maxRootFileBytes);
    const int saved = errno;
    ::close(fd);
    if (!bytes)
        return unreadable(saved == EFBIG ? tooLarge() : std::string(std::strerror(saved)));
    text = std::move(*bytes);
    return std::nullopt;
}

// The root as stored; no record when its file exists but cannot be read (a
// write must then not replace it). A file holding lines that cannot be read
// is told to the user when `tellDamage` says so.
std::optional<RegRootRecord> loadRoot(const fs::path& file, bool tellDamage)
{
    std::string text;
    if (readRootText(file.native(), text))
        return std::nullopt;
    std::optional<RegRootRecord> record = text.empty() ? RegRootRecord{} : parseRoot(text);
    if (tellDamage && record->damagedLines() > 0)
        tellDamagedRootFile(file);
    return record;
}

// The root's file as a plain string (a path object takes an allocation for
// each folder of it, which a reader of one value need not pay).
std::string rootFileName(const fs::path& folder, RegRoot root)
{
    std::string file = folder.native();
    if (!file.empty() && file.back() != '/')
        file += '/';
    file.append(regRootName(root)).append(".txt");
    return file;
}

// Holds the store's write lock while it lives.
class WriteLock {
public:
    explicit WriteLock(const fs::path& folder)
    {
        fd_ = ::open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~WriteLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // closing releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool makeUserFolder(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec)
            return false;
    }
    return ::chmod(folder.c_str(), 0700) == 0;
}

} // namespace

RegistryStore::RegistryStore(fs::path folder, AtomicWriteOptions writeOptions)
    : folder_(std::move(folder)), writeOptions_(std::move(writeOptions))
{
    writeOptions_.newFileMode = 0600;
}

RegistryStore RegistryStore::currentUser()
{
    return RegistryStore(suiteConfigFolder() / "registry");
}

fs::path RegistryStore::rootFile(RegRoot root) const
{
    return rootFileName(folder_, root);
}

std::optional<std::string> RegistryStore::rootFileProblem(RegRoot root) const
{
    std::string text;
    return readRootText(rootFile(root).native(), text);
}

// Runs `change` on the root under the write lock and stores the result when
// `change` says it changed something. A damaged file is told about once the
// lock is let go, so that no other writer waits on the user.
template <typename Change>
static RegStatus changeRoot(const fs::path& folder, const fs::path& file, const AtomicWriteOptions& options,
                            Change change)
{
    if (!makeUserFolder(folder))
        return RegStatus::ioError;
    bool damaged = false;
    RegStatus status = [&] {
        WriteLock lock(folder);
        if (!lock.held())
            return RegStatus::ioError;
        removeStaleTemporaries(folder);
        auto root = loadRoot(file, false);
        if (!root)
            return RegStatus::ioError;
        damaged = root->damagedLines() > 0;
        bool changed = false;
        RegStatus result = change(*root, changed);
        if (result != RegStatus::ok || !changed)
            return result;
        std::string rootName = file.stem().string();
        return writeFileAtomically(file, formatRoot(*root, rootName), options) ? RegStatus::ok : RegStatus::ioError;
    }();
    if (damaged)
        tellDamagedRootFile(file);
    return status;
}

RegStatus RegistryStore::createKey(RegRoot root, std::string_view subkey)
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return RegStatus::badName;
    return changeRoot(folder_, rootFile(root), writeOptions_, [&](RegRootRecord& record, bool& changed) {
        changed = record.find(*parts) == nullptr;
        if (changed)
            record.create(*parts);
        return RegStatus::ok;
    });
}

bool RegistryStore::keyExists(RegRoot root, std::string_view subkey) const
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return false;
    if (shellFoldersDepth(root, *parts) >= 0)
        return true;
    auto record = loadRoot(rootFile(root), true);
    return record && record->find(*parts) != nullptr;
}

RegStatus RegistryStore::setValue(RegRoot root, std::string_view subkey, std::string_view name, uint32_t type,
                                  std::string_view data)
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return RegStatus::badName;
    bool virtualKey = shellFoldersDepth(root, *parts) >= 0;
    return changeRoot(folder_, rootFile(root), writeOptions_, [&](RegRootRecord& record, bool& changed) {
        RegKeyRecord* key = record.find(*parts);
        if (!key && virtualKey)
            key = &record.create(*parts);
        if (!key)
            return RegStatus::notFound;
        // The value as it already stands is not written again.
        const RegValue* stored = findValue(*key, name);
        changed = !stored || stored->type != type || stored->data != data;
        if (changed)
            plat::setValue(*key, name, type, data);
        return RegStatus::ok;
    });
}

RegStatus RegistryStore::deleteValue(RegRoot root, std::string_view subkey, std::string_view name)
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return RegStatus::badName;
    return changeRoot(folder_, rootFile(root), writeOptions_, [&](RegRootRecord& record, bool& changed) {
        RegKeyRecord* key = record.find(*parts);
        if (!key)
            return RegStatus::notFound;
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            if (equalsCp949NoCase(it->name, name)) {
                key->values.erase(it);
                changed = true;
                return RegStatus::ok;
            }
        }
        return RegStatus::notFound;
    });
}

namespace {

// The values of the keys a batch touches, by folded name, so that a batch of
// many values in one key takes time linear in their number. A removed value
// is marked and dropped at the end (erasing it at once would move every
// value after it, and the index with them).
class BatchValueIndex {
public:
    // The value of that name in the key, or null.
    RegValue* find(RegKeyRecord& key, std::string_view name)
    {
        auto& names = indexOf(key);
        auto it = names.find(foldCp949Case(name));
        return it == names.end() ? nullptr : &key.values[it->second];
    }
    void set(RegKeyRecord& key, std::string_view name, uint32_t type, std::string_view data)
    {
        if (RegValue* v = find(key, name)) {
            v->type = type;
            v->data = std::string(data);
            return;
        }
        indexOf(key)[foldCp949Case(name)] = key.values.size();
        key.values.push_back(RegValue{std::string(name), type, std::string(data)});
    }
    // False when the key has no such value.
    bool remove(RegKeyRecord& key, std::string_view name)
    {
        auto& names = indexOf(key);
        auto it = names.find(foldCp949Case(name));
        if (it == names.end())
            return false;
        removed_[&key].push_back(it->second);
        names.erase(it);
        return true;
    }
    // Drops the values marked removed.
    void compact()
    {
        for (auto& [key, positions] : removed_) {
            std::vector<bool> gone(key->values.size());
            for (std::size_t at : positions)
                gone[at] = true;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < key->values.size(); ++i) {
                if (gone[i])
                    continue;
                if (kept != i)
                    key->values[kept] = std::move(key->values[i]);
                ++kept;
            }
            key->values.resize(kept);
        }
    }

private:
    std::unordered_map<std::string, std::size_t>& indexOf(RegKeyRecord& key)
    {
        auto [it, added] = index_.try_emplace(&key);
        if (added) {
            // The first of a name wins, as findValue finds it.
            for (std::size_t i = key.values.size(); i-- > 0;)
                it->second[foldCp949Case(key.values[i].name)] = i;
        }
        return it->second;
    }

    std::unordered_map<const RegKeyRecord*, std::unordered_map<std::string, std::size_t>> index_;
    std::unordered_map<RegKeyRecord*, std::vector<std::size_t>> removed_;
};

} // namespace

RegStatus RegistryStore::changeValues(RegRoot root, const std::vector<RegValueChange>& changes,
                                      std::vector<RegStatus>& statuses)
{
    statuses.assign(changes.size(), RegStatus::ok);
    return changeRoot(folder_, rootFile(root), writeOptions_, [&](RegRootRecord& record, bool& changed) {
        BatchValueIndex index;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            const RegValueChange& change = changes[i];
            auto parts = splitKeyPath(change.subkey);
            if (!parts) {
                statuses[i] = RegStatus::badName;
                continue;
            }
            RegKeyRecord* key = record.find(*parts);
            if (!key && change.value && shellFoldersDepth(root, *parts) >= 0)
                key = &record.create(*parts);
            if (!key) {
                statuses[i] = RegStatus::notFound;
                continue;
            }
            if (!change.value) {
                if (index.remove(*key, change.name))
                    changed = true;
                else
                    statuses[i] = RegStatus::notFound;
                continue;
            }
            const RegValue& v = *change.value;
            const RegValue* stored = index.find(*key, v.name);
            if (!stored || stored->type != v.type || stored->data != v.data) {
                index.set(*key, v.name, v.type, v.data);
                changed = true;
            }
        }
        index.compact();
        return RegStatus::ok;
    });
}

std::optional<RegValue> RegistryStore::queryValue(RegRoot root, std::string_view subkey, std::string_view name) const
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return std::nullopt;
    if (shellFoldersDepth(root, *parts) < 0) {
        // A stored key alone: its value is read straight from the text,
        // without building the whole root (programs ask for one value at a
        // time, often).
        const std::string file = rootFileName(folder_, root);
        std::string text;
        if (readRootText(file, text))
            return std::nullopt;
        RootValueLookup found = findRootValue(text, *parts, name);
        if (found.damagedLines > 0)
            tellDamagedRootFile(file);
        return std::move(found.value);
    }
    auto all = values(root, subkey);
    if (!all)
        return std::nullopt;
    for (RegValue& v : *all) {
        if (equalsCp949NoCase(v.name, name))
            return std::move(v);
    }
    return std::nullopt;
}

std::optional<std::vector<RegValue>> RegistryStore::values(RegRoot root, std::string_view subkey) const
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return std::nullopt;
    auto record = loadRoot(rootFile(root), true);
    const RegKeyRecord* key = record ? record->find(*parts) : nullptr;
    std::vector<RegValue> found;
    if (isShellFoldersKey(root, *parts))
        found = shellFolderValues();
    else if (!key && shellFoldersDepth(root, *parts) < 0)
        return std::nullopt;
    if (key) {
        // Only the few folder values can shadow a stored one: the stored
        // names are already unique, and a key may hold a great many.
        const std::size_t folderValues = found.size();
        found.reserve(folderValues + key->values.size());
        for (const RegValue& v : key->values) {
            bool shadowed = false;
            for (std::size_t i = 0; i < folderValues && !shadowed; ++i)
                shadowed = equalsCp949NoCase(found[i].name, v.name);
            if (!shadowed)
                found.push_back(v);
        }
    }
    return found;
}

std::optional<std::vector<std::string>> RegistryStore::subkeyNames(RegRoot root, std::string_view subkey) const
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return std::nullopt;
    auto record = loadRoot(rootFile(root), true);
    const RegKeyRecord* key = record ? record->find(*parts) : nullptr;
    int depth = shellFoldersDepth(root, *parts);
    if (!key && depth < 0)
        return std::nullopt;
    std::vector<std::string> names = key ? record->childNames(*parts) : std::vector<std::string>{};
    if (depth >= 0 && !isShellFoldersKey(root, *parts)) {
        std::string child = shellFoldersChild(depth);
        bool present = false;
        for (const std::string& n : names)
            present = present || equalsCp949NoCase(n, child);
        if (!present)
            names.push_back(child);
    }
    return names;
}

std::optional<std::string> RegistryStore::writtenPath(RegRoot root, std::string_view subkey) const
{
    auto parts = splitKeyPath(subkey);
    if (!parts)
        return std::nullopt;
    auto record = loadRoot(rootFile(root), true);
    if (const RegKeyRecord* key = record ? record->find(*parts) : nullptr)
        return key->path;
    int depth = shellFoldersDepth(root, *parts);
    if (depth < 0)
        return std::nullopt;
    // The stored spelling of the longest stored parent, then the key's own.
    std::string path;
    int stored = depth;
    while (stored > 0 && !(record && record->find({parts->begin(), parts->begin() + stored})))
        --stored;
    if (stored > 0)
        path = record->find({parts->begin(), parts->begin() + stored})->path;
    // g++ 12's false alarm on a literal + string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    for (int i = stored; i < depth; ++i)
        path += (i ? "\\" : "") + shellFoldersChild(i);
    SUITE_GCC_FALSE_ALARM_END
    return path;
}

std::optional<RegKey> RegKey::create(const RegistryStore& store, RegRoot root, std::string_view subkey)
{
    RegistryStore writable = store;
    if (writable.createKey(root, subkey) != RegStatus::ok)
        return std::nullopt;
    return RegKey(std::move(writable), root, subkey);
}

std::optional<RegKey> RegKey::open(const RegistryStore& store, RegRoot root, std::string_view subkey)
{
    if (!store.keyExists(root, subkey))
        return std::nullopt;
    return RegKey(store, root, subkey);
}

std::optional<RegValue> RegKey::query(std::string_view name) const
{
    return store_.queryValue(root_, subkey_, name);
}

std::optional<uint32_t> RegKey::readDword(std::string_view name) const
{
    auto v = query(name);
    return v ? regDword(*v) : std::nullopt;
}

std::optional<std::string> RegKey::readString(std::string_view name) const
{
    auto v = query(name);
    if (!v || (v->type != REG_SZ && v->type != REG_EXPAND_SZ))
        return std::nullopt;
    return regText(*v);
}

bool RegKey::setValue(std::string_view name, uint32_t type, std::string_view data)
{
    return store_.setValue(root_, subkey_, name, type, data) == RegStatus::ok;
}

bool RegKey::setDword(std::string_view name, uint32_t number)
{
    return setValue(name, REG_DWORD, regDwordData(number));
}

bool RegKey::setString(std::string_view name, std::string_view text)
{
    return setValue(name, REG_SZ, regSzData(text));
}

bool RegKey::setBinary(std::string_view name, std::string_view bytes)
{
    return setValue(name, REG_BINARY, bytes);
}

} // namespace plat
