#pragma once
// A registry store's folder as a failing disk or an ended run leaves it, for
// the tests of the store, the installer and the launcher.
#include <filesystem>

namespace plat::test {

// Store writes fail as on a read-only or full disk, whoever runs the test
// (root too): the writers' lock cannot be opened, while the journals beside
// it still can.
inline void breakStoreWrites(const std::filesystem::path& storeFolder)
{
    std::filesystem::remove(storeFolder / "lock");
    std::filesystem::create_directory(storeFolder / "lock");
}

inline void mendStoreWrites(const std::filesystem::path& storeFolder)
{
    std::filesystem::remove(storeFolder / "lock");
}

// How many undo journals the store's folder holds.
inline int journalsIn(const std::filesystem::path& storeFolder)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(storeFolder))
        n += entry.path().extension() == ".journal";
    return n;
}

} // namespace plat::test
