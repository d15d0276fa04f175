#pragma once
// The copy step inside the progress dialog: the files of the install list
// into the install folder, then the shared files into the suite's Windows
// and System folders.
#include "setup/config/install_state.h"
#include "setup/install/file_undo.h"
#include "setup/install/install_report.h"
#include "setup/install/ver_install.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace setup {

// What the copy loops see of the progress dialog.
class CopyProgress {
public:
    virtual ~CopyProgress() = default;
    virtual void setRange(uint32_t count) = 0;        // MSG_SET_RANGE
    virtual void setPosition(uint32_t position) = 0;  // MSG_SET_POS
    // Dispatches the pending messages; a confirmed Cancel sets
    // state.cancelRequested there.
    virtual void dispatchPending() = 0;
};

// diskFull: the disk of the install folder filled; the copy stopped there
// (after one box saying so) and the installation is to stop.
enum class CopyOutcome { finished, cancelled, diskFull };

// Copies one listed file to its place (copyFileReplacing's contract, its
// copy asked about with `beforeNaming` before it takes the name); tests
// make a disk fill here.
using ListedFileCopy = std::function<bool(const std::filesystem::path& source, const std::filesystem::path& target,
                                          int& error, bool program, const BeforeNaming& beforeNaming)>;

// `copyListedFiles`: every good entry of the install list from the installer's
// folder to the same relative path under the install folder (its folders
// made), each bad entry or failed copy reported; Cancel is seen between
// files. Then `installSharedFiles`. A missing install list copies nothing.
// A disk that fills stops it at once: the files after would fail as well.
// Any other error of a copy is told in a box the first time it strikes
// (the box names no file), and the copy goes on.
// Before the first file, what a launcher's upgrade left half way in the
// folders the list writes into ends. With `undo`, every file and folder
// the copy replaces or makes can be put back (a file it cannot keep is
// not written), and what a killed run kept in those folders goes.
CopyOutcome copyListedFiles(InstallState& state, CopyProgress& progress, InstallReport& report,
                            const FileInUse& inUse = {}, const ListedFileCopy& copy = copyFileReplacing,
                            FileUndo* undo = nullptr);

// `installSharedFiles` from progress position `position` on: false when an
// error stopped it (the records not reached are reported too). With
// `undo`, as for the listed files, a shared file left waiting for the next
// start included.
bool installSharedFiles(InstallState& state, CopyProgress& progress, uint32_t position, InstallReport& report,
                        const FileInUse& inUse = {}, FileUndo* undo = nullptr);

// The name of the copy that waits for the next start beside a shared file
// in use: unique per target ("a.dll" and "a.ocx" never share one).
std::string pendingCopyName(const std::string& name);

} // namespace setup
