#include "platform/files/folder_name_index.h"

#include "platform/encoding/ascii_case.h"
#include "platform/files/folder_reads.h"
#include "platform/files/paths.h"

#include <algorithm>
#include <system_error>

// A folder is never read again once read: its modification time cannot say
// when a person has changed it. The work's own files change it with every
// file, and two changes within one tick of the file system's clock (a few
// milliseconds on many, two seconds on some) leave it the same. What must
// hold whatever a person does is checked on the disk instead: the name as
// spelt, and an entry before it is taken.

namespace plat {
namespace fs = std::filesystem;

namespace {

std::string foldedName(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), foldAsciiCase);
    return name;
}

// A folder's path as the index keys it: "/games/x/" and "/games/x" are one
// folder.
fs::path withoutTrailingSeparator(const fs::path& path)
{
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

FolderNameIndex::Listing& FolderNameIndex::listing(const fs::path& folder)
{
    auto [at, added] = listings_.try_emplace(withoutTrailingSeparator(folder).string());
    // A folder that cannot be read matches nothing, as for diskPathOfName;
    // one made later by the work is told of.
    if (added)
        readFolderNames(folder, [&entries = at->second](const std::string& entry) {
            entries[foldedName(entry)].push_back(entry);
            return true;
        });
    return at->second;
}

FolderNameIndex::Listing* FolderNameIndex::known(const fs::path& folder)
{
    const auto at = listings_.find(withoutTrailingSeparator(folder).string());
    return at == listings_.end() ? nullptr : &at->second;
}

std::string FolderNameIndex::entryOf(const fs::path& folder, const std::string& part)
{
    std::error_code ec;
    if (fs::exists(folder / part, ec))
        return part;
    Listing& entries = listing(folder);
    const auto alike = entries.find(foldedName(part));
    if (alike == entries.end())
        return part;
    // An entry a person took away since the folder was read is no match.
    std::vector<std::string>& names = alike->second;
    while (!names.empty() && !fs::exists(fs::symlink_status(folder / names.front(), ec)))
        names.erase(names.begin());
    return names.empty() ? part : names.front();
}

std::optional<std::string> FolderNameIndex::diskPathOfName(std::string_view folder, std::string_view cp949Name)
{
    return plat::diskPathOfName(folder, cp949Name,
                                [this](const fs::path& at, const std::string& part) { return entryOf(at, part); });
}

void FolderNameIndex::madeFile(const fs::path& path)
{
    const fs::path made = withoutTrailingSeparator(path);
    Listing* entries = known(made.parent_path());
    if (!entries)
        return;  // read from the disk when it is first looked in
    const std::string name = made.filename().string();
    std::vector<std::string>& names = (*entries)[foldedName(name)];
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

void FolderNameIndex::madeFolder(const fs::path& path)
{
    madeFile(path);
    listings_.insert_or_assign(withoutTrailingSeparator(path).string(), Listing{});
}

void FolderNameIndex::removed(const fs::path& path)
{
    const fs::path gone = withoutTrailingSeparator(path);
    Listing* entries = known(gone.parent_path());
    if (!entries)
        return;
    const std::string name = gone.filename().string();
    const auto alike = entries->find(foldedName(name));
    if (alike != entries->end())
        std::erase(alike->second, name);
}

} // namespace plat
