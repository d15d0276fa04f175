/*
 * Matches a split key path against one fixed key and builds that key's values afresh at each call;
 * the depth a match returns is also the index that names the next component down.
 */
#include "platform/registry/shell_folders.h"

#include "platform/encoding/cp949.h"
#include "platform/encoding/cp949_case.h"
#include "platform/files/paths.h"
#include "platform/files/xdg_folders.h"

namespace plat {
namespace {

const std::vector<std::string>& keyParts()
{
    static const std::vector<std::string> parts = *splitKeyPath(shellFoldersKey);
    return parts;
}

} // namespace

int shellFoldersDepth(RegRoot root, const std::vector<std::string>& parts)
{
    const auto& key = keyParts();
    // The length test keeps key[i] in range below; an empty path under CurrentUser passes and
    // gives 0, the root being a parent too.
    if (root != RegRoot::CurrentUser || parts.size() > key.size())
        return -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!equalsCp949NoCase(parts[i], key[i]))
            return -1;
    }
    return static_cast<int>(parts.size());
}

bool isShellFoldersKey(RegRoot root, const std::vector<std::string>& parts)
{
    return shellFoldersDepth(root, parts) == static_cast<int>(keyParts().size());
}

std::vector<RegValue> shellFolderValues()
{
    std::vector<RegValue> values;
    for (const auto& [name, folder] : {std::pair{"Programs", applicationsFolder()}, std::pair{"Desktop", desktopFolder()}}) {
        if (auto text = storedFolderText(folder))
            values.push_back(RegValue{name, REG_SZ, regSzData(*text)});
    }
    return values;
}

std::string shellFoldersChild(int depth)
{
    // Depth runs from 0 to 5: 2 gives "Windows", while 6 (the key itself) or -1, huge after the
    // cast, makes at() throw.
    return keyParts().at(static_cast<std::size_t>(depth));
}

} // namespace plat
