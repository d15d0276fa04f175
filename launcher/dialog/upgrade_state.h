#pragma once
// The upgrade's record in the main dialog: the list's figures, the current
// file and where it is being written, the rate counters, the files already
// done, the download server's parameters and connection, and the signed
// list once it has been checked. Figures are 64-bit: sums of u32 sizes
// never wrap.
#include "launcher/dialog/upgrade_write_lock.h"
#include "launcher/upgrade/download_log.h"
#include "launcher/upgrade/download_log_identities.h"
#include "launcher/upgrade/manifest.h"
#include "platform/files/file_identity.h"
#include "platform/ftp/ftp_client.h"
#include "platform/process/process.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace launcher {

struct UpgradeState {
    // The list (SV_UPGRADE_LIST).
    uint32_t fileCount = 0;
    uint64_t totalBytes = 0;
    uint64_t overallReceived = 0;
    int filesSeen = 0;
    int filesDone = 0;
    // The current file (SV_UPGRADE_FILE): its name in lower case, its parts,
    // the size announced, and the file it is received into (the target's
    // ".part", or "temp.cab" for a compressed one) until it is checked.
    std::string currentName;
    std::vector<std::string> currentParts;
    uint64_t currentSize = 0;
    uint8_t compressed = 0;
    uint64_t currentReceived = 0;
    int currentFile = -1;
    std::string receivePath;
    std::string targetPath;
    bool currentIsManifest = false;
    // The rate.
    uint32_t elapsed = 0;
    uint32_t lastTick = 0;
    uint64_t rateBytes = 0;
    int chunks = 0;
    // Files finished, in order (saved in the download log).
    std::vector<std::string> doneList;
    // What identified each finished file on disk when this run put it in
    // place, or found it still the file an earlier run had put there, by
    // its name in the done list (saved beside the download log).
    std::map<std::string, plat::FileIdentity> fetchedIdentities;
    // The download log as it was read for a resume: once the upgrade holds
    // the install lock it must still be there as read (an installer that
    // wrote into the game folder since has taken it away).
    std::optional<DownloadLog> resumedLog;
    // The record read beside that log, when it was there and the log's:
    // without a key, a logged file counts as done only while its name still
    // stands for the file this record names.
    std::optional<DownloadLogIdentities> resumedIdentities;
    // With a key: the signed list's names of the files that match their
    // line where they lie (fetched by this run, or logged and found whole).
    // The version is stored only when every name of the list is here.
    std::set<std::string> verifiedFiles;
    // Logged files found whole before the upgrade held the install lock,
    // and where: found whole again once it holds it.
    std::vector<std::pair<std::string, ManifestEntry>> checkedBeforeLock;
    // Without a key, likewise: logged files found still the ones fetched,
    // where and as what, found so again once it holds the lock.
    std::vector<std::pair<std::string, plat::FileIdentity>> identifiedBeforeLock;
    // The files this run put in place (wherever they went): a fresh
    // install's are taken away again when the download is cancelled or
    // fails, as no later start resumes it.
    std::vector<std::string> placedFiles;
    int instemul = 0;
    bool instemulPathTaken = false;  // once per launcher run
    bool started = false;            // CL_UPGRADE_START was sent
    // The list came to its end with every file in place (and, with a key,
    // every file of the signed list): only such a set is installed.
    bool setWhole = false;
    // The install lock while the upgrade writes.
    UpgradeWriteLock writeLock;
    // The portal connection went while the upgrade wrote: it stopped there.
    bool connectionLost = false;
    // The person was told why the upgrade stopped in a box of its own: the
    // session ends without the box that calls it cancelled.
    bool stopTold = false;
    // SV_UPGRADE_FTP.
    uint32_t transferMode = 0;
    std::string ftpHost;
    std::string ftpBasePath;
    std::string ftpUser;
    std::string ftpPassword;
    plat::FtpClient ftp;
    // The signed list, once opened with the public key.
    std::optional<UpgradeManifest> manifest;
    // The installer or upgrade program started at the end.
    plat::Process program;

    // An upgrade begins (CL_UPGRADE_START goes): what an earlier one of the
    // session held or was told is gone.
    void begin()
    {
        started = true;
        setWhole = false;
        verifiedFiles.clear();
        checkedBeforeLock.clear();
        identifiedBeforeLock.clear();
        writeLock = UpgradeWriteLock();
        connectionLost = false;
        stopTold = false;
    }

    // The list, the current file and the figures as before any upgrade,
    // the install lock let go (the receive file is the dialog's to close
    // first).
    void restart()
    {
        fileCount = 0;
        totalBytes = overallReceived = 0;
        filesSeen = filesDone = 0;
        currentName.clear();
        currentParts.clear();
        currentSize = currentReceived = 0;
        compressed = 0;
        currentFile = -1;
        receivePath.clear();
        targetPath.clear();
        currentIsManifest = false;
        elapsed = lastTick = 0;
        rateBytes = 0;
        chunks = 0;
        doneList.clear();
        fetchedIdentities.clear();
        resumedLog.reset();
        resumedIdentities.reset();
        verifiedFiles.clear();
        checkedBeforeLock.clear();
        identifiedBeforeLock.clear();
        placedFiles.clear();
        instemul = 0;
        started = false;
        setWhole = false;
        writeLock = UpgradeWriteLock();
        connectionLost = false;
        stopTold = false;
        transferMode = 0;
        manifest.reset();
    }
};

} // namespace launcher
