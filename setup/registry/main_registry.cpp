#include "setup/registry/main_registry.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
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

// Writes the value lines of one key; false when a line ends the step.
bool writeValueLines(const InstallState& state, const plat::RegistryStore& store, plat::RegKey& key,
                     const std::string& section, RegistryUndo* undo)
{
    uint32_t count = readListCount(state.setupPath, section);
    for (uint32_t j = 1; j <= count; ++j) {
        auto value = parseValueLine(readListLine(state.setupPath, section, j, valueLineBuffer));
        if (!value)
            return false;
        // A value whose old state cannot be kept safe is not written: the
        // step ends here, as at a line it cannot read.
        if (undo && value->type <= 2 && !undo->remember(store, key.root(), key.subkey(), value->name))
            return false;
        switch (value->type) {
        case 0:
            key.setDword(value->name, dwordFromDecimal(value->data));
            break;
        case 1:
            key.setString(value->name, expandExePath(value->data, state.installFolder));
            break;
        case 2:
            key.setBinary(value->name, bytesFromHexPairs(value->data));
            break;
        default:
            return false;
        }
    }
    return true;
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
        auto key = plat::RegKey::create(store, *keyLine.root, keyLine.subkey);
        if (!key) {
            showCreateKeyError();
            return MainRegistryResult::keyNotCreated;
        }
        if (!writeValueLines(state, store, *key, line, undo))
            return MainRegistryResult::malformedLine;
    }
    return MainRegistryResult::done;
}

bool writeVersionRegistry(const InstallState& state, const plat::RegistryStore& store)
{
    auto write = [&](const RegistryPath& path, auto setValue) {
        auto key = path.root ? plat::RegKey::create(store, *path.root, path.subkey) : std::nullopt;
        if (!key) {
            showCreateKeyError();
            return false;
        }
        setValue(*key, path.valueName);
        return true;
    };
    return write(state.versionKey,
                 [&](plat::RegKey& key, const std::string& name) { key.setDword(name, state.packageVersion); }) &&
           write(state.installPathKey,
                 [&](plat::RegKey& key, const std::string& name) { key.setString(name, state.installFolder); });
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
