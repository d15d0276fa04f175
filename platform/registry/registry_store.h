#pragma once
// The registry that every program of the suite shares: keys named without
// regard to case (and kept as first written), typed values, per user.
//
// File layout (the same for every program; tools/regstore reads and writes it):
//
//   $XDG_CONFIG_HOME/game-portal-suite/registry/     folder, mode 0700
//     lock                                          empty; flock()ed by writers
//     HKEY_CURRENT_USER.txt, HKEY_LOCAL_MACHINE.txt, ...
//                                                   one text file per root, mode 0600
//
// All six roots are the current user's own; a root without its file is empty.
// A root file is UTF-8-neutral text (names and strings are CP949 bytes):
//
//   # comment line
//   [Software\Drosk\Pellora\POKER]                  a key: its path as first written
//   "Name"=sz:"Poker"                               REG_SZ (stored with its terminating zero)
//   "Version"=dword:100                             REG_DWORD, decimal
//   "Stamp"=hex:0a1b                                REG_BINARY, hex pairs
//   ""=hex(7):6100                                  any other type, or an irregular REG_SZ;
//                                                   "" is the key's default value
//
// Bytes below 0x20, 0x7F and the characters % " [ ] are written %HH inside
// names, paths and strings. Every key's parents are present too.
//
// Writers take the lock, read the root file, change it and replace it whole
// through a temporary file and a rename, so readers (who take no lock) see
// the last complete store, and two processes writing in turn keep both
// changes. A write that dies half way leaves the last good file. A write
// that changes nothing (a key that exists, a value as it already stands)
// leaves the file as it is.
//
// The values "Programs" and "Desktop" of the current user's
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders" key are
// not stored: they are read from the XDG folders at each query (the menu
// entries' folder and the desktop folder), as CP949 bytes.
#include "platform/files/atomic_file.h"
#include "platform/registry/registry_names.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class RegStatus { ok, notFound, badName, ioError };

// One value of a batch: written (`value`, whose name is the one written) or
// removed (nothing).
struct RegValueChange {
    std::string subkey;
    std::string name;
    std::optional<RegValue> value;
};

class RegistryStore {
public:
    // A store kept in `folder` (tests use a temporary one).
    explicit RegistryStore(std::filesystem::path folder, AtomicWriteOptions writeOptions = {});
    // The current user's store: suiteConfigFolder()/registry, read from the
    // environment at this call.
    static RegistryStore currentUser();
    const std::filesystem::path& folder() const { return folder_; }
    // The root's file, present or not.
    std::filesystem::path rootFile(RegRoot root) const;
    // Why the root's file cannot be read ("<file>: <reason>"); nothing when
    // it reads or is missing (a missing file is an empty root). Callers that
    // must tell "no such value" from "cannot read the store" ask this.
    std::optional<std::string> rootFileProblem(RegRoot root) const;

    // Makes the key and any missing parent.
    RegStatus createKey(RegRoot root, std::string_view subkey);
    bool keyExists(RegRoot root, std::string_view subkey) const;
    // Writes a value of an existing key (notFound when the key is missing).
    RegStatus setValue(RegRoot root, std::string_view subkey, std::string_view name, uint32_t type,
                       std::string_view data);
    RegStatus deleteValue(RegRoot root, std::string_view subkey, std::string_view name);
    // The changes in their order, as that many setValue and deleteValue
    // calls would make them, with the root's file read and written once.
    // Each change's own status goes into `statuses` (ok, notFound, badName);
    // ioError, with no change made, when the file cannot be read or written.
    RegStatus changeValues(RegRoot root, const std::vector<RegValueChange>& changes, std::vector<RegStatus>& statuses);

    std::optional<RegValue> queryValue(RegRoot root, std::string_view subkey, std::string_view name) const;
    // The key's values and its subkeys' names, as written; nothing when the
    // key is missing.
    std::optional<std::vector<RegValue>> values(RegRoot root, std::string_view subkey) const;
    std::optional<std::vector<std::string>> subkeyNames(RegRoot root, std::string_view subkey) const;
    // The key's path as first written; nothing when the key is missing.
    std::optional<std::string> writtenPath(RegRoot root, std::string_view subkey) const;

private:
    std::filesystem::path folder_;
    AtomicWriteOptions writeOptions_;
};

// A key of the store held open, in the way the programs use keys: created or
// opened, read and written by value name, closed when it goes.
class RegKey {
public:
    // The key, made with any missing parent; nothing when it cannot be.
    static std::optional<RegKey> create(const RegistryStore& store, RegRoot root, std::string_view subkey);
    // The key when it exists.
    static std::optional<RegKey> open(const RegistryStore& store, RegRoot root, std::string_view subkey);

    std::optional<RegValue> query(std::string_view name) const;
    // A REG_DWORD's number; a REG_SZ's text up to its first zero.
    std::optional<uint32_t> readDword(std::string_view name) const;
    std::optional<std::string> readString(std::string_view name) const;

    bool setValue(std::string_view name, uint32_t type, std::string_view data);
    bool setDword(std::string_view name, uint32_t number);
    // Written as REG_SZ with its terminating zero.
    bool setString(std::string_view name, std::string_view text);
    bool setBinary(std::string_view name, std::string_view bytes);

    RegRoot root() const { return root_; }
    const std::string& subkey() const { return subkey_; }

private:
    RegKey(RegistryStore store, RegRoot root, std::string_view subkey)
        : store_(std::move(store)), root_(root), subkey_(subkey) {}

    RegistryStore store_;
    RegRoot root_;
    std::string subkey_;
};

} // namespace plat
