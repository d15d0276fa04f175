#pragma once
// The installer's message boxes, with their texts, captions, buttons and
// icons. Every box goes through the platform's message boxes (no owner), so
// tests and headless runs answer them.
#include <cstdint>
#include <filesystem>
#include <string>

namespace setup::boxes {

// The system's text of an error number; caption "오류", information icon.
void lastError(int error);

// Version check. `product` is [Main] Name.
void noInstalledVersion(const std::string& product);
// True for Yes: overwrite a newer (or the same) installed version.
bool overwriteNewer(const std::string& product);
bool overwriteSame(const std::string& product);
void installCancelled();
// An unknown root name in [Version] Version Path.
void unknownVersionRoot(const std::string& product, const std::string& versionPath);

// The installation stops here and nothing of it stays: "설치를 중단합니다.
// 다음에 다시 시도하십시요." (an unusable folder, a registry that cannot be
// written).
void installStopped();
// The setup file or the install list (`file`, its name in the package) is
// gone, cannot be read or is another file than at the start: the set was
// taken away or fetched again under the run, which stops before its copy.
void packageFileGone(const std::string& file);
// Earlier runs that ended half way left values that could not be put back
// (their journals, CP949, one a line): this one stops before it writes.
void earlierRunNotPutBack(const std::string& product, const std::string& journals);
// Another installer runs on this user's registry; this one ends.
void anotherInstallerRuns(const std::string& product);
// A launcher upgrades a game of this user's (it holds the install lock
// while it writes); this installer ends.
void gameBeingUpgraded(const std::string& product);
// A launcher starts a game of this user's (it holds the install lock until
// the game has started) past this installer's wait; this installer ends.
void gameBeingStarted(const std::string& product);
// The registry store's install lock cannot be used (`why` in UTF-8), so
// whether another installer runs cannot be known; this one ends.
void installLockUnusable(const std::filesystem::path& lockFile, const std::string& why);

// Folder step.
void folderUnusable();
// A folder whose name the registry values cannot hold (CP949, legible: a
// character without a CP949 form spelled as its code point).
void folderNotNameable(const std::string& folder);
// The folder question, naming the folder (CP949) it will make.
bool createFolder(const std::string& folder);
// Cancel in the folder or progress dialog: true unless the answer is No.
bool confirmCancel();

// Disk check: "하드디스크를 지정하십시요." for a folder not on a fixed disk;
// the space question is true for OK.
void notFixedDisk();
bool tooLittleSpace(uint64_t required, uint64_t free);

// The disk of the install folder (CP949, as the folder is named) filled
// during the copy: the installation stops.
void diskFull(const std::string& folder);

// Shared files; `caption` is Name + " 설치 프로그램".
void cannotReadSource(const std::string& caption);
bool retryOutOfMemory(const std::string& caption);
bool retryOutOfSpace(const std::string& caption);
bool installOlder(const std::string& caption);
bool replaceMismatch(const std::string& caption, const std::string& text);

// Shortcuts and programs.
void noFolderName();
void cannotRun();

// The end: success text, the failures named, the restart question.
void completed(const std::string& text);
void failed(const std::string& text);
bool restartNow(const std::string& text);

} // namespace setup::boxes
