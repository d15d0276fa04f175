// The upgrade's files fetched from the download server the portal names
// (transfer mode 10 and up on a LAN or gateway connection). The transfer
// runs on the dialog's thread; between its waits the dialog's events are
// delivered, so that it repaints and its "종료" reaches the loop.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/launch/string_table.h"
#include "launcher/protocol/portal_messages.h"
#include "launcher/protocol/upgrade_messages.h"
#include "launcher/upgrade/upgrade_names.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"
#include "platform/encoding/cp949.h"
#include "platform/files/error_text.h"
#include "platform/files/own_folder.h"
#include "platform/files/write_all.h"
#include "platform/files/xdg_folders.h"
#include "platform/time/clock.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace launcher {
namespace {


// A fresh install's installer needs this much room beside it.
constexpr uint64_t kInstallSpace = 199999999;

uint64_t fileSystemFreeBytes(const std::string& folder)
{
    struct statvfs st;
    if (::statvfs(folder.c_str(), &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
}

// Why a folder is not one of the user's own to fill (UTF-8, in Korean as
// the box is): what lies in its place, or why it could not be made.
std::string whyNotOwnFolder(const std::filesystem::path& folder, const std::error_code& madeError)
{
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return plat::fileErrorText(madeError ? madeError.value() : errno);
    if (S_ISLNK(st.st_mode))
        return "심볼릭 링크입니다";
    if (!S_ISDIR(st.st_mode))
        return "폴더가 아닙니다";
    return "다른 사용자의 폴더입니다";
}

} // namespace

bool CLauncherDlg::ftpMode() const { return upgrade.transferMode >= 10 && phoneMode == 0; }

void CLauncherDlg::onUpgradeFtp(CPortalPacket& p)
{
    UpgradeFtpMessage m = readUpgradeFtp(p);
    upgrade.transferMode = m.transferMode;
    upgrade.ftpHost = m.host;
    upgrade.ftpBasePath = m.basePath;
    upgrade.ftpUser = m.user;
    upgrade.ftpPassword = m.password;
    RelayState = 1;
    upgrade.elapsed = 0;
    upgrade.rateBytes = 0;
    upgrade.chunks = 0;
    if (ftpMode())
        ftpConnect();
    upgrade.begin();
    sendPacket(writeUpgradeStart({freshInstall == 1, static_cast<uint16_t>(installedVersion)}));
}

int CLauncherDlg::ftpConnect()
{
    plat::FtpAccount account{upgrade.ftpHost, context.settings.ftpPort, upgrade.ftpUser, upgrade.ftpPassword};
    bool connected = upgrade.ftp.connect(account, [this] {
        QCoreApplication::processEvents();
        return closing == 0;
    });
    if (!connected) {
        if (closing == 0) {
            launcherBox(launcherText(183), plat::MB_OK);
            plat::openWebPage(downloadPage());
        }
        return 0;
    }
    return 1;
}

void CLauncherDlg::ftpClose() { upgrade.ftp.close(); }

std::string downloadFolderRefusedText(const std::filesystem::path& folder, const std::string& why)
{
    return plat::cp949("설치 프로그램을 받을 폴더를 사용할 수 없습니다:\n") + plat::legibleCp949(folder.string()) + "\n(" +
           plat::utf8ToCp949(why) + plat::cp949(")\n폴더를 확인하신 후 다시 접속하여 주십시요.");
}

// The user's download folder when it is a folder of his own and its file
// system has room for an installation; otherwise the person is told what
// stands in the way (the folder and why, or too little room), the upgrade
// stops, and the result is empty.
std::string CLauncherDlg::installFolder()
{
    const std::filesystem::path folder = plat::portalDownloadFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!plat::isOwnRealFolder(folder)) {
        stopUpgrade(UpgradeStop{downloadFolderRefusedText(folder, whyNotOwnFolder(folder, error)),
                                 plat::MB_OK | plat::MB_ICONERROR, false, true});
        return {};
    }
    ::chmod(folder.c_str(), 0700);
    uint64_t free = context.freeBytes ? context.freeBytes(folder.string()) : fileSystemFreeBytes(folder.string());
    if (free <= kInstallSpace) {
        stopUpgrade(upgradeStopWith(188));
        return {};
    }
    return folder.string();
}

void CLauncherDlg::ftpBranch()
{
    UpgradeState& u = upgrade;
    std::string remoteName = ftpRemoteName(u.currentName, u.compressed != 0);
    std::string remotePath = u.ftpBasePath + remoteName;
    if (ftpFetch(remotePath, remoteName, u.receivePath) == 0) {
        setProgressPos(0);
        // The connection went meanwhile: the upgrade stopped there.
        if (closing == 0 && u.connectionLost)
            return;
        // A file that did not come ends the upgrade as a cancelled one: a
        // part of a set is never installed, nor its version stored. (Its
        // box, when it had one, ended the session already.)
        if (closing == 0) {
            closing = 1;
            endSession();
        }
        finishUpgrade(1);
        sendPacket(writeEmpty(CL_UPGRADE_STOP));
        return;
    }
    setItemText(IDC_ITEM_1001, "");
    if (!u.currentIsManifest)
        u.overallReceived += u.currentSize;
    setProgressPos(wholeProgressPos(0));
    fileArrived();
}

int CLauncherDlg::ftpFetch(const std::string& remotePath, const std::string& remoteName, const std::string& localPath)
{
    if (closing == 1)
        return 0;
    if (ftpDownload(remotePath, remoteName, localPath, 1) == 1)
        return 1;
    ftpClose();
    return 0;
}

uint64_t CLauncherDlg::ftpFileSize(const std::string& remotePath, const std::string& remoteName, std::string& found)
{
    auto pump = [this] {
        QCoreApplication::processEvents();
        return closing == 0;
    };
    for (const std::string& spelling : ftpNameSpellings(remotePath, remoteName.size())) {
        uint64_t size = 0;
        plat::FtpResult r = upgrade.ftp.size(spelling, size, pump);
        if (r == plat::FtpResult::Ok) {
            found = spelling;
            return size;
        }
        if (r != plat::FtpResult::NotFound)
            return 0;
    }
    return 0;
}

int CLauncherDlg::ftpDownload(const std::string& remotePath, const std::string& remoteName, const std::string& localPath,
                              int tell)
{
    UpgradeState& u = upgrade;
    if (!u.ftp.connected())
        return 0;
    std::string found;
    uint64_t size = ftpFileSize(remotePath, remoteName, found);
    if (size == 0) {
        if (closing == 1)
            return 0;
        if (tell == 1)
            stopUpgrade(UpgradeStop{launcherText(184) + "[" + remoteName + "]", plat::MB_OK, true, false});
        return 0;
    }
    // The file on the server must be the one the portal announced.
    if (size != u.currentSize) {
        if (tell == 1)
            stopUpgrade(UpgradeStop{launcherText(186), plat::MB_OK, false, false});
        return 0;
    }
    ::unlink(localPath.c_str());
    int fd = ::open(localPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (tell == 1)
            stopUpgrade(UpgradeStop{launcherText(185), plat::MB_OK, false, false});
        return 0;
    }
    uint64_t received = 0;
    u.currentReceived = 0;
    bool writeFailed = false;
    u.lastTick = plat::timeGetTime();
    auto sink = [&](const uint8_t* bytes, size_t n) {
        if (received + n > size)
            return false;  // more than the size: the file is wrong
        if (!plat::writeAll(fd, bytes, n)) {
            writeFailed = true;
            return false;
        }
        received += n;
        u.currentReceived = received;
        return true;
    };
    // The bar, the rate and "received/size" as they stand now.
    auto showProgress = [&] {
        setProgressPos(wholeProgressPos(u.currentIsManifest ? 0 : received));
        uint32_t now = plat::timeGetTime();
        u.elapsed += now - u.lastTick;
        u.lastTick = now;
        char progress[96];
        std::snprintf(progress, sizeof progress, "%lluK/%lluK[%d/%d]", static_cast<unsigned long long>(received / 1024),
                      static_cast<unsigned long long>(size / 1024), u.filesSeen, static_cast<int>(u.fileCount));
        setItemText(IDC_ITEM_1001, rateText(received, 1024));
        setItemText(IDC_ITEM_1000, progress);
    };
    // The transfer goes on while the upgrade is neither cancelled nor
    // stopped with its connection.
    auto pump = [&] {
        showProgress();
        QCoreApplication::processEvents();
        u.lastTick = plat::timeGetTime();
        return closing == 0 && !u.writeLock.over();
    };
    plat::FtpResult r = u.ftp.download(found, sink, pump);
    // The pump runs only while the transfer waits: the last blocks often
    // come with its end, and the text would keep a figure from before them.
    if (closing == 0)
        showProgress();
    if (::close(fd) != 0)
        writeFailed = true;
    if (r == plat::FtpResult::Ok && received == size && !writeFailed && !u.writeLock.over())
        return 1;
    ::unlink(localPath.c_str());
    if (closing == 1) {
        // Cancelled by the person: the session has ended already.
        stopUpgrade(UpgradeStop{launcherText(189), plat::MB_OK, true, false});
    } else if (u.connectionLost || u.writeLock.over()) {
        // Stopped with its connection (or its dialog), and told there.
    } else if (tell == 1 && writeFailed) {
        stopUpgrade(upgradeStopWith(115));
    } else if (tell == 1 && received == 0 && r != plat::FtpResult::Ok) {
        stopUpgrade(UpgradeStop{launcherText(184), plat::MB_OK, true, false});
    } else if (tell == 1) {
        stopUpgrade(UpgradeStop{launcherText(186), plat::MB_OK, false, false});
    }
    return 0;
}

} // namespace launcher
