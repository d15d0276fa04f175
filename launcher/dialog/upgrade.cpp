// The upgrade: the list of files the portal announces one by one, each
// fetched over the portal connection (or from the download server, in
// upgrade_ftp.cpp), expanded when compressed, checked, and only then put in
// place; the download log that lets an interrupted upgrade resume; and the
// end: the version stored and the login, or the installer started.
//
// Every file is received into a file of its own ("name.part", or
// "temp.cab" when compressed) and takes its target's name only once it is
// whole, expanded to its stated length and, with a public key set, matched
// against the signed list. A file that fails any check never replaces
// anything.
//
// From its first write into the game folder the upgrade holds the install
// lock every installer holds (upgrade_write_lock.h), and lets go of it once
// the new version is stored, before it starts a program, or when it stops,
// before it tells why (stopUpgrade, the one way it stops with a box). A
// resumed upgrade counts a file of the download log as done only when it
// still matches the signed list (with a key), or, without one, while its
// name still stands for the very file the launcher put there (the record
// beside the log); and it stores its version only under the lock, once the
// log it resumed from is still there as it was read and the files it
// counted still are what it found (and, with a key, every file of the
// signed list matches).
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/upgrade_messages.h"
#include "launcher/upgrade/download_log.h"
#include "launcher/upgrade/download_log_identities.h"
#include "launcher/upgrade/upgrade_names.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"
#include "platform/encoding/cp949.h"
#include "platform/expand/expand.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_identity.h"
#include "platform/files/half_upgrade_files.h"
#include "platform/files/paths.h"
#include "platform/files/program_file.h"
#include "platform/files/write_all.h"
#include "platform/registry/install_values_trust.h"
#include "platform/time/clock.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {
namespace {

constexpr const char* kTempCabName = "temp.cab";
constexpr size_t kMaxManifest = 1u << 20;

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool executableByUser(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXUSR) != 0;
}

} // namespace

UpgradeStop upgradeStopWith(int stringId, bool downloadPage)
{
    return UpgradeStop{launcherText(stringId), plat::MB_OK | plat::MB_ICONERROR, downloadPage, false};
}

bool CLauncherDlg::verifying() const { return !context.settings.upgradePublicKey.empty(); }

std::string CLauncherDlg::progressText() const
{
    char out[96];
    std::snprintf(out, sizeof out, "%" PRIu64 "K/%" PRIu64 "K[%d/%d]", upgrade.overallReceived / 1024,
                  upgrade.totalBytes / 1024, upgrade.filesSeen, static_cast<int>(upgrade.fileCount));
    return out;
}

// The bar follows the whole list, so that a set of many small files does
// not show a bar that fills and empties with each one: what has arrived
// (the counted bytes and `uncounted` ones of the current file) against the
// list's total; the current file's own share when the list gave no total.
int CLauncherDlg::wholeProgressPos(uint64_t uncounted) const
{
    const UpgradeState& u = upgrade;
    if (u.totalBytes == 0)
        return u.currentSize == 0 ? 100
                                  : static_cast<int>(std::min<uint64_t>(u.currentReceived * 100 / u.currentSize, 100));
    return static_cast<int>(std::min<uint64_t>((u.overallReceived + uncounted) * 100 / u.totalBytes, 100));
}

std::string CLauncherDlg::rateText(uint64_t bytes, uint64_t scale) const
{
    return insertTexts(launcherText(159), {std::to_string(bytes * scale / (uint64_t{upgrade.elapsed} + 10))});
}

// ---- the list ----

void CLauncherDlg::onUpgradeList(CPortalPacket& p)
{
    UpgradeListMessage m = readUpgradeList(p);
    upgrade.fileCount = m.fileCount;
    upgrade.totalBytes = m.totalBytes;
    upgrade.overallReceived = 0;
    if (upgrade.fileCount > 0) {
        upgrade.filesSeen = 0;
        showStatusText(insertTexts(launcherText(114), {std::to_string(upgrade.fileCount), std::to_string(upgrade.totalBytes / 1024)}),
                       114);
        upgrade.filesDone = 0;
        sendPacket(writeEmpty(CL_UPGRADE_NEXT));
        return;
    }
    // Nothing to fetch: an old log has nothing left to resume either.
    finishUpgrade(1);
    removeDownloadLog();
    sendPacket(writeEmpty(CL_UPGRADE_STOP));
}

void CLauncherDlg::onUpgradeFile(CPortalPacket& p)
{
    UpgradeState& u = upgrade;
    if (closing == 1) {
        setItemText(IDC_ITEM_1001, "");
        setItemText(IDC_ITEM_1000, "");
        return;
    }
    UpgradeFileMessage m = readUpgradeFile(p);
    std::string name = lowerAscii949(m.name);
    if (name == "instemul.exe") {
        if (!u.instemulPathTaken) {
            u.instemulPathTaken = true;
            std::string path = profile.getString("Config", "Path", "");
            if (path.size() > 100)
                path.resize(plat::cp949FitLength(path.data(), path.size(), 100));
            if (auto folder = plat::diskPathOfFolder(path))
                gamePath = *folder;
        }
        u.instemul = 1;
    }
    if (name.empty()) {
        if (ftpMode())
            ftpClose();
        setProgressPos(0);
        // The version is a write too: a resume that fetched nothing takes
        // the lock here, and checks what it judged before.
        if (!upgradeMayWrite())
            return;
        // With a key, every file the signed list names must match it where
        // it lies.
        if (verifying()) {
            bool whole = u.manifest.has_value();
            for (const auto& [file, entry] : whole ? u.manifest->files : std::map<std::string, ManifestEntry>{})
                whole = whole && u.verifiedFiles.count(file) == 1;
            if (!whole) {
                stopUpgrade(upgradeStopWith(153, true));
                return;
            }
        }
        u.setWhole = true;
        finishUpgrade(0);
        sendPacket(writeEmpty(CL_UPGRADE_STOP));
        return;
    }
    u.currentName = name;
    u.currentSize = m.size;
    u.compressed = m.compressed;
    u.currentIsManifest = name == lowerAscii949(context.settings.upgradeManifest);
    if (u.currentIsManifest) {
        takeManifest();
        return;
    }
    ++u.filesSeen;

    if (std::find(u.doneList.begin(), u.doneList.end(), name) != u.doneList.end() && loggedFileStands(name)) {
        // Finished in an earlier run: counted, not fetched again.
        u.overallReceived += u.currentSize;
        u.currentReceived = 0;
        ++u.filesDone;
        sendPacket(writeEmpty(CL_UPGRADE_NEXT));
        showStatusText(insertTexts(launcherText(116), {name, std::to_string(u.fileCount), std::to_string(u.filesDone + 1)}), 116);
        setItemText(IDC_ITEM_1000, progressText());
        setProgressPos(wholeProgressPos(0));
        return;
    }
    auto parts = gameFileParts(name);
    if (!parts) {
        stopUpgrade(upgradeStopWith(115));
        return;
    }
    if (verifying() && (!u.manifest || u.manifest->files.count(joinParts(*parts)) == 0)) {
        stopUpgrade(upgradeStopWith(153, true));
        return;
    }
    u.currentParts = *parts;
    if (!upgradeMayWrite())
        return;
    // The installer of a fresh install fetched from the download server
    // goes to the user's download folder, and the rest of the set with it.
    if (ftpMode() && freshInstall == 1 && name == "inst.exe" && u.compressed == 0) {
        std::string folder = installFolder();
        if (folder.empty())
            return;  // told why, and stopped
        gamePath = folder;
    }
    auto target = prepareGameFile(gamePath, u.currentParts);
    if (!target) {
        stopUpgrade(upgradeStopWith(115));
        return;
    }
    u.targetPath = *target;
    startReceiving();
}

// The signed list: fetched like a file but kept beside the download log,
// never counted, and opened with the public key before anything else.
// Without a key it is not fetched at all.
void CLauncherDlg::takeManifest()
{
    UpgradeState& u = upgrade;
    if (!verifying()) {
        sendPacket(writeEmpty(CL_UPGRADE_NEXT));
        return;
    }
    u.currentParts = {u.currentName};
    u.targetPath = gamePath + "/" + u.currentName;
    if (std::find(u.doneList.begin(), u.doneList.end(), u.currentName) != u.doneList.end()) {
        // A resumed upgrade: the kept list is checked again.
        auto bytes = plat::readWholeFile(u.targetPath, kMaxManifest);
        auto manifest = bytes ? openSignedManifest(*bytes, context.settings.upgradePublicKey) : std::nullopt;
        if (!manifest || manifest->version != currentVersion) {
            stopUpgrade(upgradeStopWith(153, true));
            return;
        }
        u.manifest = std::move(manifest);
        sendPacket(writeEmpty(CL_UPGRADE_NEXT));
        return;
    }
    if (!upgradeMayWrite())
        return;
    startReceiving();
}

// The announced file's bytes begin to come: from the download server in FTP
// mode, else over the portal connection into the receive file, a chunk per
// request.
void CLauncherDlg::startReceiving()
{
    UpgradeState& u = upgrade;
    u.receivePath = u.compressed ? gamePath + "/" + kTempCabName : u.targetPath + ".part";
    if (ftpMode()) {
        ftpBranch();
        return;
    }
    if (!openReceiveFile()) {
        stopUpgrade(upgradeStopWith(115));
        return;
    }
    u.currentReceived = 0;
    RelayState = 1;
    u.lastTick = plat::timeGetTime();
    if (u.currentSize == 0) {
        // Nothing to ask for: the empty file is whole as it is.
        receivedWhole();
        return;
    }
    sendPacket(writeEmpty(CL_UPGRADE_DATA_REQ));
}

bool CLauncherDlg::openReceiveFile()
{
    closeReceiveFile(false);
    ::unlink(upgrade.receivePath.c_str());
    upgrade.currentFile = ::open(upgrade.receivePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    return upgrade.currentFile >= 0;
}

bool CLauncherDlg::closeReceiveFile(bool remove)
{
    bool ok = true;
    if (upgrade.currentFile >= 0) {
        ok = ::close(upgrade.currentFile) == 0;
        upgrade.currentFile = -1;
    }
    if (remove && !upgrade.receivePath.empty())
        ::unlink(upgrade.receivePath.c_str());
    return ok;
}

void CLauncherDlg::onUpgradeData(CPortalPacket& p)
{
    UpgradeState& u = upgrade;
    if (u.currentFile < 0)
        return;  // no file is being received
    size_t n = p.payloadLength();
    if (n == 0) {
        // The server cannot send the file: the download failed, and ends
        // as a cancelled one does.
        closeReceiveFile(true);
        stopUpgrade(upgradeStopWith(113, true));
        return;
    }
    if (u.currentReceived + n > u.currentSize) {
        // Nothing past the announced size is written.
        closeReceiveFile(true);
        stopUpgrade(upgradeStopWith(153, true));
        return;
    }
    if (!plat::writeAll(u.currentFile, p.payload(), n)) {
        closeReceiveFile(true);
        stopUpgrade(upgradeStopWith(115));
        return;
    }
    u.currentReceived += n;
    if (!u.currentIsManifest)
        u.overallReceived += n;
    u.rateBytes += n;
    ++u.chunks;
    uint32_t now = plat::timeGetTime();
    u.elapsed += now - u.lastTick;
    u.lastTick = now;
    if (u.currentReceived == u.currentSize) {
        setItemText(IDC_ITEM_1001, rateText(u.rateBytes, 1000));
        setItemText(IDC_ITEM_1000, progressText());
        setProgressPos(wholeProgressPos(0));
        receivedWhole();
        return;
    }
    sendPacket(writeUpgradeAck(static_cast<uint32_t>(u.currentReceived)));
    setProgressPos(wholeProgressPos(0));
    if (closing == 1) {
        setItemText(IDC_ITEM_1001, "");
        setItemText(IDC_ITEM_1000, "");
    } else {
        setItemText(IDC_ITEM_1001, rateText(u.rateBytes, 1000));
        setItemText(IDC_ITEM_1000, progressText());
    }
    if (u.chunks > 1000) {
        u.chunks = 0;
        u.rateBytes = 0;
        u.elapsed = 0;
    }
}

// The receive file holds the whole file: closed (a failed close loses
// bytes: the file is removed and the step fails), then checked and put in place.
void CLauncherDlg::receivedWhole()
{
    if (!closeReceiveFile(false)) {
        closeReceiveFile(true);
        stopUpgrade(upgradeStopWith(115));
        return;
    }
    fileArrived();
}

// The current file is whole in its receive file: expand it, check it, put
// it in place, and ask for the next one. A failure has told the user and
// ended the session; the flow stops there.
void CLauncherDlg::fileArrived()
{
    UpgradeState& u = upgrade;
    if (!checkArrivedFile())
        return;
    // What the file just put in place is on disk: a later resume counts it
    // as fetched only while its name still stands for this very file.
    if (auto identity = plat::nameIdentity(u.targetPath))
        u.fetchedIdentities[u.currentName] = *identity;
    else
        u.fetchedIdentities.erase(u.currentName);
    u.currentReceived = 0;
    if (!u.currentIsManifest)
        ++u.filesDone;
    u.doneList.push_back(u.currentName);
    if (!u.currentIsManifest)
        screenshot("upgrade-" + std::to_string(u.filesDone));
    sendPacket(writeEmpty(CL_UPGRADE_NEXT));
}

bool CLauncherDlg::checkArrivedFile()
{
    UpgradeState& u = upgrade;
    std::string part = u.receivePath;
    if (!u.writeLock.held()) {
        // The upgrade stopped (its connection went) while the file came:
        // what came is no longer to be put in place.
        ::unlink(part.c_str());
        return false;
    }
    if (u.compressed) {
        setItemText(IDC_ITEM_1001, closing == 1 ? "" : launcherText(151));
        if (closing == 1)
            setItemText(IDC_ITEM_1000, "");
        part = u.targetPath + ".part";
        plat::ExpandResult r = plat::expandFile(u.receivePath, part);
        deleteTempCab();
        if (r != plat::ExpandResult::Expanded && r != plat::ExpandResult::Copied) {
            ::unlink(part.c_str());
            stopUpgrade(upgradeStopWith(127));
            return false;
        }
    }
    if (u.currentIsManifest) {
        auto bytes = plat::readWholeFile(part, kMaxManifest);
        auto manifest = bytes ? openSignedManifest(*bytes, context.settings.upgradePublicKey) : std::nullopt;
        if (!manifest || manifest->version != currentVersion) {
            ::unlink(part.c_str());
            stopUpgrade(upgradeStopWith(153, true));
            return false;
        }
        u.manifest = std::move(manifest);
    } else if (verifying()) {
        auto entry = u.manifest->files.find(joinParts(u.currentParts));
        if (entry == u.manifest->files.end() || !fileMatches(part, entry->second)) {
            ::unlink(part.c_str());
            stopUpgrade(upgradeStopWith(153, true));
            return false;
        }
        u.verifiedFiles.insert(entry->first);
    }
    // Programs (the installers, the game's program, files that replace a
    // program, and any file that is one by its first bytes: a fresh install
    // knows no program name yet) become executable only now that they are
    // whole and checked.
    const std::string& base = u.currentParts.back();
    bool program = base == "inst.exe" || base == "upgrade.exe" || equalIgnoringCase949(base, gameExec) ||
                   executableByUser(u.targetPath) || plat::startsAsProgram(part);
    if (program)
        ::chmod(part.c_str(), 0744);
    if (::rename(part.c_str(), u.targetPath.c_str()) != 0) {
        ::unlink(part.c_str());
        stopUpgrade(upgradeStopWith(115));
        return false;
    }
    u.placedFiles.push_back(u.targetPath);
    return true;
}

// The upgrade cannot go on: what it must undo is undone (the file on its
// way removed, the download log written for a resume, a fresh install's
// set taken away) and the install lock let go before the box shows, so
// that an installer started while the person reads it is not turned away;
// then the download page for a refusal, and the session ends as cancelled
// (unless the person's own cancel has ended it already). A box that has
// told all is not followed by the one that calls the upgrade cancelled (it
// would send the person to the download page for what the first box asks
// of him).
void CLauncherDlg::stopUpgrade(const UpgradeStop& stop)
{
    upgradeStopped(true);
    if (stop.text)
        launcherBox(*stop.text, stop.flags);
    if (stop.downloadPage)
        plat::openWebPage(downloadPage());
    if (stop.toldInFull)
        upgrade.stopTold = true;
    if (closing == 0) {
        closing = 1;
        endSession();
    }
}

// ---- the install lock ----

// The first write of the upgrade takes the install lock; the later ones
// find it held. The upgrade does not begin while an installer or another
// upgrade runs or when the lock cannot be used, and what the launcher
// judged before it held the lock must still stand: the game's values, with
// nothing left of an unfinished run, the download log it resumes from, and
// the logged files it found whole (an installer came and went since).
// Otherwise the person is told, with the lock let go, and nothing is
// written. False after the upgrade let go of the lock.
bool CLauncherDlg::upgradeMayWrite()
{
    UpgradeWriteLock& held = upgrade.writeLock;
    if (held.held())
        return true;
    if (held.over())
        return false;
    std::optional<plat::InstallRunLock> lock = installValuesHeldAsJudged(plat::InstallLockHolder::upgrade);
    if (!lock) {
        stopUpgrade(UpgradeStop{std::nullopt, 0, false, true});  // told by the check
        return false;
    }
    if (!judgedFilesStand()) {
        lock.reset();
        stopUpgrade(UpgradeStop{installChangedText(), plat::MB_OK | plat::MB_ICONINFORMATION, false, true});
        return false;
    }
    held.hold(std::move(*lock));
    upgrade.checkedBeforeLock.clear();
    upgrade.identifiedBeforeLock.clear();
    return true;
}

// The download log the upgrade resumes from is still there as it was read,
// and the logged files found whole (or still the ones fetched) before the
// lock still are.
bool CLauncherDlg::judgedFilesStand() const
{
    const UpgradeState& u = upgrade;
    if (u.resumedLog && readDownloadLogFile(gamePath + "/" + plat::kDownloadLogName) != u.resumedLog)
        return false;
    return std::all_of(u.checkedBeforeLock.begin(), u.checkedBeforeLock.end(),
                       [](const auto& checked) { return fileMatches(checked.first, checked.second); }) &&
           std::all_of(u.identifiedBeforeLock.begin(), u.identifiedBeforeLock.end(),
                       [](const auto& found) { return plat::nameIdentity(found.first) == found.second; });
}

// A file of the download log counts as done only when it is what the
// upgrade fetched. With a key the file must match its line of the signed
// list where it lies. Without one, its name must still stand for the very
// file the launcher put there, as the record beside the log has it: a file
// an installer wrote since, one put back to an old copy, edited or
// deleted, and a name the launcher never logged, are not. Otherwise it
// leaves the done list and is fetched again.
bool CLauncherDlg::loggedFileStands(const std::string& name)
{
    UpgradeState& u = upgrade;
    const auto parts = gameFileParts(name);
    const auto path = parts ? findGameFile(gamePath, *parts) : std::nullopt;
    const auto identity = path ? plat::nameIdentity(*path) : std::nullopt;
    if (verifying()) {
        if (path && u.manifest) {
            const auto entry = u.manifest->files.find(joinParts(*parts));
            if (entry != u.manifest->files.end() && fileMatches(*path, entry->second)) {
                u.verifiedFiles.insert(entry->first);
                if (!u.writeLock.held())
                    u.checkedBeforeLock.emplace_back(*path, entry->second);
                if (identity)
                    u.fetchedIdentities[name] = *identity;
                return true;
            }
        }
    } else if (identity && u.resumedIdentities) {
        const auto recorded = u.resumedIdentities->files.find(name);
        if (recorded != u.resumedIdentities->files.end() && recorded->second == *identity) {
            u.fetchedIdentities[name] = *identity;
            if (!u.writeLock.held())
                u.identifiedBeforeLock.emplace_back(*path, *identity);
            return true;
        }
    }
    u.doneList.erase(std::remove(u.doneList.begin(), u.doneList.end(), name), u.doneList.end());
    u.fetchedIdentities.erase(name);
    return false;
}

// The upgrade stopped before its end: the file on its way goes, and a
// cancelled one leaves the download log for a resume, or, for a fresh
// install, nothing of its set at all (a fresh install is never resumed:
// its files and its log would only be left behind); then the lock goes.
// Whatever is written here is written under the lock.
void CLauncherDlg::upgradeStopped(bool cancelled)
{
    if (upgrade.currentFile >= 0)
        closeReceiveFile(true);
    if (upgrade.writeLock.held()) {
        deleteTempCab();
        if (cancelled && freshInstall == 1)
            removePlacedFiles();
        else if (cancelled && upgrade.started && installedVersion != currentVersion)
            writeDownloadLog();
    }
    upgrade.writeLock.letGo();
}

// The connection to the portal went while the upgrade wrote: nothing more
// can come, so the upgrade stops as a cancelled one, whatever the person
// answers (a new connection starts from the game's information again, and
// a launcher that held the lock on would take itself for an installer).
void CLauncherDlg::upgradeConnectionLost()
{
    if (upgrade.writeLock.held()) {
        upgrade.connectionLost = true;
        upgradeStopped(true);
    }
}

// ---- the end ----

void CLauncherDlg::onUpgradeEnd(CPortalPacket&)
{
    RelayState = 0;
    if (closing == 1) {
        endSession();
        return;
    }
    if (freshInstall == 1 && !upgrade.setWhole) {
        // The list did not come to its end: a part of a set is never
        // installed (and its files go).
        stopUpgrade(upgradeStopWith(113, true));
        return;
    }
    if (freshInstall == 1) {
        // The installer takes the lock for its own run.
        upgrade.writeLock.letGo();
        if (runUpgradeProgram("inst.exe", {}) == 0)
            launcherBox(launcherText(157), plat::MB_OK | plat::MB_ICONERROR);
        endSession();
        return;
    }
    if (installedVersion == currentVersion) {
        setItemText(IDC_ITEM_1001, "");
        setItemText(IDC_ITEM_1000, "");
        sendPortalLogin(1);
        if (upgrade.instemul == 1) {
            if (runUpgradeProgram("upgrade.exe", {"GAME"}) == 0)
                launcherBox(launcherText(157), plat::MB_OK | plat::MB_ICONERROR);
            endSession();
        }
        return;
    }
    // The server ended the list before every file had come: the upgrade
    // stops as a cancelled one, the files that came kept with their log
    // (and its record), so that the next start resumes after them.
    stopUpgrade(upgradeStopWith(113, true));
}

// Starts a downloaded program in the game folder with no descriptor of the
// launcher's: 1 started, 0 it could not be started, -1 it was not to run
// (it does not match the signed list, or the user said No).
int CLauncherDlg::runUpgradeProgram(const std::string& name, const std::vector<std::string>& arguments)
{
    auto path = prepareGameFile(gamePath, {name});
    if (!path || !isRegularFile(*path))
        return 0;
    if (verifying()) {
        bool listed = upgrade.manifest && upgrade.manifest->files.count(name) == 1;
        if (!listed || !fileMatches(*path, upgrade.manifest->files.at(name))) {
            launcherBox(launcherText(153), plat::MB_OK | plat::MB_ICONERROR);
            plat::openWebPage(downloadPage());
            return -1;
        }
    } else {
        std::string server = ftpMode() ? upgrade.ftpHost : portalHost;
        std::string question = insertTexts(plat::cp949("%1 프로그램을 %2 서버에서 받았습니다.\n"
                                                       "서명으로 확인되지 않은 프로그램입니다. 실행하시겠습니까?"),
                                           {name, server});
        if (launcherBox(question, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
            return -1;
    }
    plat::ProcessStart start;
    start.argv = {*path};
    start.argv.insert(start.argv.end(), arguments.begin(), arguments.end());
    start.workingFolder = gamePath;
    return upgrade.program.start(start) ? 1 : 0;
}

void CLauncherDlg::finishUpgrade(int failed)
{
    upgrade.doneList.clear();
    upgrade.fetchedIdentities.clear();
    if (freshInstall == 0 && failed == 0) {
        profile.writeInt(gameCode, "Version", currentVersion);
        installedVersion = currentVersion;
        judgedValues.version = currentVersion;
    }
    if (failed == 0) {
        removeDownloadLog();
        ::unlink((gamePath + "/" + lowerAscii949(context.settings.upgradeManifest)).c_str());
    }
    closeReceiveFile(!upgrade.receivePath.empty() && upgrade.currentFile >= 0);
    deleteTempCab();
    // An upgrade's work is done once its version is stored; a fresh
    // install's set is held until its installer starts.
    if (freshInstall == 0 && failed == 0)
        upgrade.writeLock.letGo();
}

// Back to the start: the file being received closed and removed, the
// figures and the list of finished files as before any upgrade.
void CLauncherDlg::resetUpgrade()
{
    closeReceiveFile(true);
    deleteTempCab();
    upgrade.restart();
}

void CLauncherDlg::deleteTempCab()
{
    if (!gamePath.empty())
        ::unlink((gamePath + "/" + kTempCabName).c_str());
}

void CLauncherDlg::upgradeOnEndSession() { upgradeStopped(closing == 1); }

// A fresh install that stopped before its installer ran leaves nothing of
// its set behind: each file it put in place goes, and with it each folder
// it leaves empty up to the folder the set went to (the download folder,
// or the game folder over the portal connection).
void CLauncherDlg::removePlacedFiles()
{
    std::error_code error;
    const std::filesystem::path top = gamePath;
    // The file on its way goes too: a download cancelled from its own loop
    // ends the session before that loop has removed it.
    std::vector<std::string> ours = upgrade.placedFiles;
    if (!upgrade.receivePath.empty())
        ours.push_back(upgrade.receivePath);
    for (const std::string& placed : ours) {
        std::filesystem::path file = placed;
        std::filesystem::remove(file, error);
        for (std::filesystem::path folder = file.parent_path();
             folder != top && folder.has_relative_path() && folder.native().starts_with(top.native() + "/");
             folder = folder.parent_path()) {
            if (!std::filesystem::remove(folder, error))  // not empty: what lies there is not ours
                break;
        }
    }
    upgrade.placedFiles.clear();
}

// ---- the download log ----

// The log and, beside it, the record of what identifies each logged file
// on disk. The record of an earlier log goes first, and the new one is
// written only once the log is: a log is never read with a record not
// written with it, and a log without one counts nothing as fetched.
int CLauncherDlg::writeDownloadLog()
{
    const std::string recordPath = gamePath + "/" + plat::kDownloadLogIdentitiesName;
    ::unlink(recordPath.c_str());
    DownloadLog log{static_cast<uint16_t>(installedVersion), currentVersion, upgrade.doneList};
    if (!writeDownloadLogFile(gamePath + "/" + plat::kDownloadLogName, log))
        return 0;
    DownloadLogIdentities record{log.installedVersion, log.targetVersion, {}};
    for (const std::string& name : log.names)
        if (auto found = upgrade.fetchedIdentities.find(name); found != upgrade.fetchedIdentities.end())
            record.files.insert(*found);
    // Not written (a full disk): the resume fetches every file again.
    writeDownloadLogIdentitiesFile(recordPath, record);
    return 1;
}

int CLauncherDlg::readDownloadLog()
{
    auto log = readDownloadLogFile(gamePath + "/" + plat::kDownloadLogName);
    if (!log || log->installedVersion != static_cast<uint16_t>(installedVersion) || log->targetVersion != currentVersion)
        return 0;
    upgrade.doneList.insert(upgrade.doneList.end(), log->names.begin(), log->names.end());
    // The record beside it counts only when it was written with it.
    upgrade.resumedIdentities.reset();
    auto record = readDownloadLogIdentitiesFile(gamePath + "/" + plat::kDownloadLogIdentitiesName);
    if (record && record->installedVersion == log->installedVersion && record->targetVersion == log->targetVersion)
        upgrade.resumedIdentities.emplace(std::move(*record));
    upgrade.resumedLog = std::move(log);
    return 1;
}

int CLauncherDlg::downloadLogExists() const { return isRegularFile(gamePath + "/" + plat::kDownloadLogName) ? 1 : 0; }

// Nothing is left to resume: the log goes, and its record with it.
void CLauncherDlg::removeDownloadLog()
{
    ::unlink((gamePath + "/" + plat::kDownloadLogName).c_str());
    ::unlink((gamePath + "/" + plat::kDownloadLogIdentitiesName).c_str());
}

} // namespace launcher
