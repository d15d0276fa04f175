/*
 * Takes the identities of the setup file and the install list once, and compares fresh ones with
 * them before the copy.
 */
#include "setup/install/package_at_start.h"

#include "setup/config/install_list.h"
#include "setup/config/setup_file.h"

namespace setup {
namespace {

bool changed(const std::optional<FileIdentity>& atStart, const std::filesystem::path& now)
{
    // A file with no identity at the start never counts as changed, even if it appears later; one
    // that can no longer be read does.
    return atStart && readableFileIdentity(now) != atStart;
}

} // namespace

PackageAtStart packageAtStart(const InstallState& state)
{
    return PackageAtStart{readableFileIdentity(state.setupPath), readableFileIdentity(installListIn(state.installerFolder))};
}

std::optional<std::string> packageFileChanged(const InstallState& state, const PackageAtStart& start)
{
    if (changed(start.setupFile, state.setupPath))
        return std::string(setupFileName);
    if (changed(start.installList, installListIn(state.installerFolder)))
        return std::string(installListName);
    return std::nullopt;
}

} // namespace setup
