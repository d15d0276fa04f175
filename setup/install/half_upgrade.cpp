#include "setup/install/half_upgrade.h"

#include "platform/files/atomic_file.h"
#include "platform/files/half_upgrade_files.h"

#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {
namespace fs = std::filesystem;

namespace {

// The launcher writes these names in lower case, exactly so. The signed
// list's name is the launcher's setting; the installer knows the one it
// ships with.
constexpr const char* kCompressedFile = "temp.cab";
constexpr const char* kSignedList = "manifest.sig";
constexpr const char* kPartialSuffix = ".part";
// A signed list: a 64-byte signature, then the list's text.
constexpr std::size_t kSignatureBytes = 64;
constexpr std::string_view kSignedListText = "version ";

bool isRegularFile(const fs::path& file)
{
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A signed list is at most 1 MB, as the launcher reads it.
constexpr std::size_t kMaxSignedList = 1u << 20;

bool readsAsSignedList(const fs::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const auto bytes = plat::readWholeFile(file, kMaxSignedList);
    return bytes && bytes->size() > kSignatureBytes + kSignedListText.size() &&
           bytes->compare(kSignatureBytes, kSignedListText.size(), kSignedListText) == 0;
}

} // namespace

bool endHalfUpgrade(const std::vector<fs::path>& gameFolders, const fs::path& installFolder,
                    const std::vector<std::string>& listed, const RemoveFile& remove, plat::FolderNameIndex& names)
{
    bool removedAll = true;
    const auto take = [&](const fs::path& file) {
        if (!isRegularFile(file))
            return;
        if (remove(file))
            names.removed(file);
        else
            removedAll = false;
    };
    for (const fs::path& folder : gameFolders) {
        // The log first: a record left alone counts nothing without its log.
        take(folder / plat::kDownloadLogName);
        take(folder / plat::kDownloadLogIdentitiesName);
        take(folder / kCompressedFile);
        if (readsAsSignedList(folder / kSignedList))
            take(folder / kSignedList);
    }
    // Each listed file's partial file, beside its place as it is on disk;
    // each listed folder found once.
    std::map<std::string, std::optional<std::string>> folders;
    for (const std::string& path : listed) {
        const std::size_t slash = path.find_last_of("\\/");
        const std::string listedFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        auto [folder, found] = folders.try_emplace(listedFolder);
        if (found)
            folder->second = listedFolder.empty() ? installFolder.string()
                                                  : names.diskPathOfName(installFolder.string(), listedFolder);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (auto partial = folder->second ? names.diskPathOfName(*folder->second, name + kPartialSuffix) : std::nullopt)
            take(*partial);
    }
    return removedAll;
}

} // namespace setup
