#pragma once
// diskPathOfName (paths.h) for work that writes many files into a few
// folders, an installation's copy above all. diskPathOfName reads a folder
// whole for each name that is not there as it is spelt, which is every file
// still to be made: a folder of thousands of files is read thousands of
// times. The index reads each folder once, the first time a name is looked
// up in it, and the work tells it of each name it makes or takes away
// there, so that its answers stay those diskPathOfName gives, both for
// names looked up before any of their files is made (an installation's
// files planned ahead of their copy) and after.
//
// A person may change the folders while the work goes on. A name that
// exists as it is spelt is always taken (each lookup asks the disk for it
// first), and an entry that matches it but for case is taken only while it
// is still there. An entry a person makes in another case after the folder
// was read is not seen: for that name the work goes on as a lookup made
// just before the entry came would have.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class FolderNameIndex {
public:
    // As plat::diskPathOfName: an existing entry spelt exactly wins, then
    // the first entry read that is equal but for ASCII case, then the name
    // as written.
    std::optional<std::string> diskPathOfName(std::string_view folder, std::string_view cp949Name);

    // The work made the file at `path` (or renamed one to it), in a folder
    // the index may have read.
    void madeFile(const std::filesystem::path& path);
    // The work made the folder at `path`: a name in its parent, and a
    // folder known to be empty, which needs no read.
    void madeFolder(const std::filesystem::path& path);
    // The work took away what stood at `path` (or renamed it elsewhere).
    void removed(const std::filesystem::path& path);

private:
    // A folder's entries by their names with A to Z folded; the entries
    // of one folded name in the order they were read, then made.
    using Listing = std::unordered_map<std::string, std::vector<std::string>>;

    Listing& listing(const std::filesystem::path& folder);
    // The listing of `folder` when it has been read (or made), else none.
    Listing* known(const std::filesystem::path& folder);
    std::string entryOf(const std::filesystem::path& folder, const std::string& part);

    // By the folder's path without a trailing separator.
    std::map<std::string, Listing> listings_;
};

} // namespace plat
