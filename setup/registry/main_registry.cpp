#include "setup/registry/main_registry.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "setup/config/comma_line.h"
#include "setup/config/registry_data.h"
#include "setup/config/setup_file.h"

#include <string>

namespace setup {
namespace {

void showCreateKeyError()
{
    plat::messageBox(0, "RegCreateKeyEx Error", plat::cp949("오류"), plat::MB_OK | plat::MB_ICONERROR);
}

// Writes the value lines of one key; done when every line was written.
MainRegistryResult writeValueLines(const InstallState& state, const plat::RegistryStore& store, plat::RegKey& key,
                                   const std::string& section, RegistryUndo* undo)
{
    uint32_t count = readListCount(state.setupPath, section);
    for (uint32_t j = 1; j <= count; ++j) {
        auto value = parseValueLine(readListLine(state.setupPath, section, j, valueLineBuffer));
        if (!value || value->type > 2)
            return MainRegistryResult::malformedLine;
        // A value whose old state cannot be kept safe is not written, nor
        // one of a run that has ended.
        if (undo && !undo->remember(store, key.root(), key.subkey(), value->name))
            return undo->closed() ? MainRegistryResult::runEnded : MainRegistryResult::storeFailed;
        bool written = false;
        switch (value->type) {
        case 0:
            written = key.setDword(value->name, dwordFromDecimal(value->data));
            break;
        case 1:
            written = key.setString(value->name, expandExePath(value->data, state.installFolder));
            break;
        default:
            written = key.setBinary(value->name, bytesFromHexPairs(value->data));
            break;
        }
        // A store that refuses a value (a full or read-only disk) is told
        // to the installer, which must not go on as if the game were
        // registered.
        if (!written && undo)
            return undo->closed() ? MainRegistryResult::runEnded : MainRegistryResult::storeFailed;
    }
    return MainRegistryResult::done;
}

} // namespace

MainRegistryResult writeMainRegistry(const InstallState& state, const plat::RegistryStore& store, RegistryUndo* undo)
{
    uint32_t count = readInt(state.setupPath, keys::mainRegistryCount);
    for (uint32_t i = 1; i <= count; ++i) {
        std::string line = readListLine(state.setupPath, keys::mainRegistryCount.section, i, keyLineBuffer);
        if (line.empty())
            continue;
        KeyLine keyLine = parseKeyLine(line);
        if (!keyLine.root)
            continue;
        // The store's boxes wait for the user, and the run may be ended
        // there: its values are back, and it makes no key more.
        if (undo && undo->closed())
            return MainRegistryResult::runEnded;
        auto key = plat::RegKey::create(store, *keyLine.root, keyLine.subkey);
        if (!key) {
            showCreateKeyError();
            return MainRegistryResult::keyNotCreated;
        }
        MainRegistryResult written = writeValueLines(state, store, *key, line, undo);
        if (written != MainRegistryResult::done)
            return written;
    }
    return MainRegistryResult::done;
}

VersionWriteResult writeVersionRegistry(const InstallState& state, const plat::RegistryStore& store, RegistryUndo* undo)
{
    auto write = [&](const RegistryPath& path, auto setValue) {
        if (undo && undo->closed())
            return VersionWriteResult::runEnded;
        // A store that cannot be written is told apart from a path that
        // names no key: the first fails the installation.
        plat::RegistryStore writable = store;
        const plat::RegStatus made = path.root ? writable.createKey(*path.root, path.subkey) : plat::RegStatus::badName;
        auto key = made == plat::RegStatus::ok ? plat::RegKey::create(store, *path.root, path.subkey) : std::nullopt;
        if (!key) {
            showCreateKeyError();
            return made == plat::RegStatus::ioError ? VersionWriteResult::storeFailed : VersionWriteResult::noKey;
        }
        if (undo && !undo->remember(store, key->root(), key->subkey(), path.valueName))
            return undo->closed() ? VersionWriteResult::runEnded : VersionWriteResult::storeFailed;
        return setValue(*key, path.valueName) ? VersionWriteResult::done : VersionWriteResult::storeFailed;
    };
    VersionWriteResult version = write(
        state.versionKey, [&](plat::RegKey& key, const std::string& name) { return key.setDword(name, state.packageVersion); });
    if (version != VersionWriteResult::done)
        return version;
    return write(state.installPathKey,
                 [&](plat::RegKey& key, const std::string& name) { return key.setString(name, state.installFolder); });
}

namespace {

// The key lines of [Main Registry], each with its value lines, as written.
template <typename Visit> void forEachKeyLine(const InstallState& state, Visit&& visit)
{
    const uint32_t count = readInt(state.setupPath, keys::mainRegistryCount);
    for (uint32_t i = 1; i <= count; ++i) {
        const std::string line = readListLine(state.setupPath, keys::mainRegistryCount.section, i, keyLineBuffer);
        const KeyLine keyLine = line.empty() ? KeyLine{} : parseKeyLine(line);
        if (keyLine.root)
            visit(keyLine, line);
    }
}

bool namedPath(std::string_view name)
{
    return name.size() == 4 && (name[0] | 0x20) == 'p' && (name[1] | 0x20) == 'a' && (name[2] | 0x20) == 't' &&
           (name[3] | 0x20) == 'h';
}

} // namespace

plat::GameMarks installedGameMarks(const InstallState& state)
{
    plat::GameMarks marks;
    for (const RegistryPath* path : {&state.versionKey, &state.installPathKey}) {
        if (path->root)
            marks.values.push_back(plat::RegValuePath{*path->root, path->subkey, path->valueName});
    }
    // The keys the launcher reads the game from: where its "Path" goes.
    // The other keys of the lines may be any game's (a company's common
    // key), and mark none.
    forEachKeyLine(state, [&](const KeyLine& key, const std::string& section) {
        const uint32_t count = readListCount(state.setupPath, section);
        for (uint32_t j = 1; j <= count; ++j) {
            auto value = parseValueLine(readListLine(state.setupPath, section, j, valueLineBuffer));
            if (value && value->type == 1 && namedPath(value->name)) {
                marks.keys.emplace_back(*key.root, key.subkey);
                break;
            }
        }
    });
    marks.folder = state.installDisk;
    marks.name = state.productName;
    return marks;
}

std::vector<std::filesystem::path> launcherGameFolders(const InstallState& state)
{
    std::vector<std::filesystem::path> folders;
    forEachKeyLine(state, [&](const KeyLine&, const std::string& section) {
        const uint32_t count = readListCount(state.setupPath, section);
        for (uint32_t j = 1; j <= count; ++j) {
            auto value = parseValueLine(readListLine(state.setupPath, section, j, valueLineBuffer));
            if (!value || value->type != 1 || !namedPath(value->name))
                continue;
            if (auto folder = plat::diskPathOfFolder(expandExePath(value->data, state.installFolder)))
                folders.emplace_back(*folder);
        }
    });
    return folders;
}

void offerStartPage(const InstallState& state, const plat::RegistryStore& store)
{
    if (state.startPageFlag == 0)
        return;
    std::string text = state.startPageUrl + plat::cp949("을 기본 페이지로 등록하시면 게임을 쉽게 하실 수 있습니다.\n\n") +
                       std::string(29, ' ') + plat::cp949("기본 페이지로 등록하시겠습니까?");
    int answer = plat::messageBox(0, text, plat::cp949("시작페이지 등록"), plat::MB_YESNO | plat::MB_ICONQUESTION);
    if (answer != plat::IDYES)
        return;
    if (auto key = plat::RegKey::open(store, plat::RegRoot::CurrentUser, startPageKey))
        key->setString(startPageValue, state.startPageUrl);
}

} // namespace setup
