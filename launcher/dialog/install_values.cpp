// Whether the game's values in the registry store are an installation's
// finished work: an installer that runs now writes its values before it
// copies the files, and a run that ended half way leaves its values when
// they could not be put back. Neither is a game to log in for or to start.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/launch/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/files/paths.h"
#include "platform/registry/install_lock_texts.h"
#include "platform/registry/install_values_trust.h"

namespace launcher {

std::string installRunningText()
{
    return plat::cp949("게임 설치가 진행 중입니다.\n설치가 끝난 후에 다시 실행하여 주십시요.");
}

std::string installChangedText()
{
    return plat::cp949("게임을 확인하는 사이에 게임 설치가 바뀌었습니다.\n다시 실행하여 주십시요.");
}

std::string unfinishedGameText(const std::string& gameName)
{
    return plat::cp949("끝나지 않은 설치가 되돌리지 못한 파일이나 설정 값이 남아 있는 게임입니다: ") + gameName + "\n" +
           launcherText(126);
}

std::string installCheckFailedText(const std::filesystem::path& lockFile, const std::string& why)
{
    return plat::cp949("끝나지 않은 게임 설치가 있는지 확인하지 못하였습니다:\n") + plat::legibleCp949(lockFile.string()) +
           "\n(" + plat::utf8ToCp949(why) + ")";
}

void CLauncherDlg::tellInstallValues(const plat::InstallValuesState& values)
{
    using Kind = plat::InstallValuesState::Kind;
    switch (values.kind) {
    case Kind::trusted:
        break;
    case Kind::runLive:
        // Named as its word gives it: another launcher's upgrade, another
        // launcher starting a game (held past this one's wait), or an
        // installation.
        launcherBox(values.holder == plat::InstallLockHolder::upgrade    ? plat::upgradeRunningText()
                    : values.holder == plat::InstallLockHolder::launcher ? plat::gameStartingText()
                                                                         : installRunningText(),
                    plat::MB_OK | plat::MB_ICONINFORMATION);
        break;
    case Kind::unfinishedRunLeft:
        // The half-done run's values or files still stand: the game is not
        // properly installed, and the way out is to install it again.
        launcherBox(unfinishedGameText(profile.getString(gameCode, "Name", gameTitle)),
                    plat::MB_OK | plat::MB_ICONERROR);
        break;
    case Kind::lockUnusable:
        launcherBox(installCheckFailedText(values.lockFile, values.why), plat::MB_OK | plat::MB_ICONERROR);
        break;
    }
}

plat::GameMarks CLauncherDlg::gameMarks() const
{
    // The game as its installer names it: the profile's key of the game,
    // which its installation writes its Path in, and the Version there.
    plat::GameMarks marks;
    const std::string key = profile.sectionKey(gameCode);
    marks.keys.emplace_back(plat::RegRoot::CurrentUser, key);
    marks.values.push_back(plat::RegValuePath{plat::RegRoot::CurrentUser, key, "Version"});
    marks.name = profile.getString(gameCode, "Name", gameTitle);
    if (auto folder = plat::diskPathOfFolder(profile.getString(gameCode, "Path", "")))
        marks.folder = *folder;
    return marks;
}

bool CLauncherDlg::installValuesTrusted()
{
    // Another game's unfinished installation leaves this one as it is.
    const plat::GameMarks game = gameMarks();
    // While an upgrade holds the install lock, the store is settled under
    // it: asked for again, the lock would be refused to its own holder.
    const plat::InstallValuesState values = upgrade.writeLock.held()
                                                ? plat::settleInstallValues(context.store, upgrade.writeLock.lock(), &game)
                                                : plat::settleInstallValues(context.store, &game);
    if (values.kind == plat::InstallValuesState::Kind::trusted)
        return true;
    tellInstallValues(values);
    endSession();
    return false;
}

CLauncherDlg::InstalledValues CLauncherDlg::readInstalledValues() const
{
    return {static_cast<int>(profile.getInt(gameCode, "Version", 0)), profile.getString(gameCode, "Path", ""),
            profile.getString(gameCode, "Exec", "")};
}

bool CLauncherDlg::installValuesSettled()
{
    const InstalledValues before = readInstalledValues();
    if (!installValuesTrusted())
        return false;
    judgedValues = readInstalledValues();
    if (judgedValues == before)
        return true;
    launcherBox(installChangedText(), plat::MB_OK | plat::MB_ICONINFORMATION);
    endSession();
    return false;
}

std::optional<plat::InstallRunLock> CLauncherDlg::installValuesHeldAsJudged(plat::InstallLockHolder as)
{
    const plat::GameMarks game = gameMarks();
    plat::InstallRunStart held = plat::holdInstallValues(context.store, as, &game);
    if (held.values.kind != plat::InstallValuesState::Kind::trusted) {
        tellInstallValues(held.values);
        return std::nullopt;
    }
    // Not kept: the replay had something to tell (it put back what a
    // killed run wrote), so the values are no longer the ones judged.
    if (!held.lock || readInstalledValues() != judgedValues) {
        held.lock.reset();
        launcherBox(installChangedText(), plat::MB_OK | plat::MB_ICONINFORMATION);
        return std::nullopt;
    }
    return std::move(held.lock);
}

bool CLauncherDlg::installValuesAsJudged()
{
    if (!installValuesTrusted())
        return false;
    if (readInstalledValues() == judgedValues)
        return true;
    launcherBox(installChangedText(), plat::MB_OK | plat::MB_ICONINFORMATION);
    endSession();
    return false;
}

} // namespace launcher
