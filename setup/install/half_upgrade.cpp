#include "setup/install/half_upgrade.h"

#include "platform/files/atomic_file.h"
#include "platform/files/half_upgrade_files.h"
#include "platform/files/paths.h"

#include <map>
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

void removeFile(const fs::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(file.c_str());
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

void endHalfUpgradeIn(const fs::path& folder, const std::vector<std::string>& names)
{
    // The log first: a record left alone counts nothing without its log.
    removeFile(folder / plat::kDownloadLogName);
    removeFile(folder / plat::kDownloadLogIdentitiesName);
    removeFile(folder / kCompressedFile);
    if (readsAsSignedList(folder / kSignedList))
        removeFile(folder / kSignedList);
    for (const std::string& name : names) {
        if (auto partial = plat::diskPathOfName(folder.string(), name + kPartialSuffix))
            removeFile(*partial);
    }
}

void endHalfUpgrade(const fs::path& installFolder, const std::vector<std::string>& listed)
{
    // Each folder on the way, as it is on disk, with the names listed in it.
    std::map<fs::path, std::vector<std::string>> folders{{installFolder, {}}};
    for (const std::string& path : listed) {
        fs::path folder = installFolder;
        std::size_t at = 0;
        for (std::size_t cut; (cut = path.find_first_of("\\/", at)) != std::string::npos; at = cut + 1) {
            auto next = plat::diskPathOfName(folder.string(), path.substr(at, cut - at));
            struct stat st {};
            if (!next || ::lstat(next->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                break;
            folder = *next;
            folders[folder];
        }
        if (path.find_first_of("\\/", at) == std::string::npos)
            folders[folder].push_back(path.substr(at));
    }
    for (const auto& [folder, names] : folders)
        endHalfUpgradeIn(folder, names);
}

} // namespace setup
