/*
 * Shows the installer's message boxes and turns their answers into bools. Each function builds its
 * text and caption in CP949, converting its own UTF-8 literals, and passes them to show, the one
 * place that calls the platform. Texts and names handed in by callers are mostly inserted
 * unconverted, so they must be CP949 already. Nothing is kept between calls; acting on an answer,
 * including ending the run, is left to the caller.
 */
#include "setup/install/boxes.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/install_lock_texts.h"

#include <cstring>

namespace setup::boxes {
namespace {

using plat::cp949;

// The 0 is the absent owner window. The result is the id of the button, which the questions below
// compare with IDYES, IDNO or IDOK.
int show(const std::string& text, const std::string& caption, unsigned flags)
{
    return plat::messageBox(0, text, caption, flags);
}

// Only the suffix is converted: product comes from the setup file in CP949, and converting it
// again would garble it.
std::string setupCaption(const std::string& product)
{
    return product + cp949(" 설치 프로그램");
}

} // namespace

// The number is passed in rather than read from errno here, since calls made in between could have
// changed errno. strerror's text is converted because the box takes CP949.
void lastError(int error)
{
    show(plat::utf8ToCp949(std::strerror(error)), cp949("오류"), plat::MB_OK | plat::MB_ICONINFORMATION);
}

void noInstalledVersion(const std::string& product)
{
    show(cp949("기존의 설치된 버전이 없습니다. \n풀버전을 설치하세요."), setupCaption(product),
         plat::MB_OK | plat::MB_ICONERROR);
}

bool overwriteNewer(const std::string& product)
{
    // Any answer but No counts as consent here and in overwriteSame, whereas createFolder and
    // installOlder need an explicit Yes.
    return show(cp949("지금 설치할 버전보다 더 최신 버전이 설치되어 있습니다. \n 덮어 쓰시겠습니까?"),
                setupCaption(product), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDNO;
}

bool overwriteSame(const std::string& product)
{
    return show(cp949("지금 설치할 버전과 현재 설치된 버전이 같습니다. \n 덮어 쓰시겠습니까?"), setupCaption(product),
                plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDNO;
}

void installCancelled()
{
    show(cp949("설치를 중단합니다."), cp949("설치 취소"), plat::MB_OK | plat::MB_ICONINFORMATION);
}

void unknownVersionRoot(const std::string& product, const std::string& versionPath)
{
    // versionPath is shown as it stands in the setup file, so the user can find the line that
    // names the unknown root.
    show(cp949("설정 파일 [Version]의 Version Path가 알 수 없는 루트 키로 시작합니다:\n") + versionPath +
             cp949("\n설치를 중단합니다."),
         setupCaption(product), plat::MB_OK | plat::MB_ICONERROR);
}

void installStopped()
{
    show(cp949("설치를 중단합니다.\n다음에 다시 시도하십시요."), cp949("설치 오류"), plat::MB_OK | plat::MB_ICONERROR);
}

void packageFileGone(const std::string& file)
{
    show(cp949("설치에 쓰는 파일이 설치를 시작한 뒤에 없어졌거나 바뀌었습니다:\n") + file +
             cp949("\n\n설치를 중단합니다.\n다음에 다시 시도하십시요."),
         cp949("설치 오류"), plat::MB_OK | plat::MB_ICONERROR);
}

void earlierRunNotPutBack(const std::string& product, const std::string& journals)
{
    // The closing sentence follows journals directly, so the last journal line needs its own line
    // break to keep the two apart.
    show(cp949("이전에 끝나지 않은 설치가 바꾼 설정 값을 되돌리지 못하였습니다:\n") + journals +
             cp949("그 값을 되돌리기 전에는 설치할 수 없으므로 설치를 중단합니다."),
         setupCaption(product), plat::MB_OK | plat::MB_ICONERROR);
}

void anotherInstallerRuns(const std::string& product)
{
    show(cp949("다른 설치 프로그램이 실행 중입니다.\n그 설치가 끝난 후에 다시 실행하십시요."),
         setupCaption(product), plat::MB_OK | plat::MB_ICONINFORMATION);
}

void gameBeingUpgraded(const std::string& product)
{
    // The wording comes from the platform's install lock texts, as in gameBeingStarted; a change
    // to it belongs there. Only the caption is made here.
    show(plat::upgradeRunningText(), setupCaption(product), plat::MB_OK | plat::MB_ICONINFORMATION);
}

void gameBeingStarted(const std::string& product)
{
    show(plat::gameStartingText(), setupCaption(product), plat::MB_OK | plat::MB_ICONINFORMATION);
}

void installLockUnusable(const std::filesystem::path& lockFile, const std::string& why)
{
    // The two inserts arrive in different forms: the path is a file name that may hold characters
    // CP949 lacks and goes through legibleCp949, while the reason is UTF-8 text and is converted.
    show(cp949("설치 잠금 파일을 사용할 수 없습니다:\n") + plat::legibleCp949(lockFile.string()) + "\n(" +
             plat::utf8ToCp949(why) + ")",
         cp949("설치 오류"), plat::MB_OK | plat::MB_ICONERROR);
}

void folderUnusable()
{
    installStopped();
}

void folderNotNameable(const std::string& folder)
{
    show(folder + "\n" +
             cp949("이 폴더의 이름에는 설치 정보에 기록할 수 없는 문자가 있습니다.\n"
                   "한글, 영문과 숫자로 된 이름의 폴더를 지정하십시요."),
         cp949("설치 오류"), plat::MB_OK | plat::MB_ICONERROR);
}

bool createFolder(const std::string& folder)
{
    // Only Yes gives true, so a folder is never made on an unclear answer.
    return show(folder + "\n" + cp949("폴더가 존재하지 않습니다.\n만드시겠습니까?"), cp949("폴더 생성"),
                plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

bool confirmCancel()
{
    // Compared with IDNO, not IDYES: an answer that is neither button still counts as wanting to
    // stop.
    return show(cp949("설치를 중단하시겠습니까?"), cp949("설치 중단"), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDNO;
}

void notFixedDisk()
{
    show(cp949("하드디스크를 지정하십시요."), cp949("공지"), plat::MB_OK | plat::MB_ICONINFORMATION);
}

bool tooLittleSpace(uint64_t required, uint64_t free)
{
    // Both numbers are printed as plain bytes without grouping. The required one is shown as
    // passed in, and checkDiskSpace has already added its margin to it.
    std::string text = cp949("권장 용량: ") + std::to_string(required) + cp949(" bytes\n남은 용량: ") +
                       std::to_string(free) + cp949(" bytes\n\n공간을 더 확보하십시요.");
    return show(text, cp949("공간 부족"), plat::MB_OKCANCEL | plat::MB_ICONINFORMATION) == plat::IDOK;
}

void diskFull(const std::string& folder)
{
    // Unlike retryOutOfSpace, this box has only OK and returns nothing: the caller has no choice
    // to act on.
    show(cp949("디스크 공간이 모자라 파일을 설치할 수 없습니다:\n") + folder +
             cp949("\n\n설치를 중단합니다.\n공간을 확보한 뒤에 다시 설치하십시요."),
         cp949("설치 오류"), plat::MB_OK | plat::MB_ICONERROR);
}

void cannotReadSource(const std::string& caption)
{
    show(cp949("원본 파일에 오류가 있습니다."), caption, plat::MB_OK | plat::MB_ICONERROR);
}

bool retryOutOfMemory(const std::string& caption)
{
    // OK means try again and Cancel gives false; the box itself repeats nothing, so the retry loop
    // belongs to the caller.
    return show(cp949("메모리가 부족합니다. 충분한 메모리를 확보하십시요."), caption,
                plat::MB_OKCANCEL | plat::MB_ICONERROR) == plat::IDOK;
}

bool retryOutOfSpace(const std::string& caption)
{
    return show(cp949("디스크 용량이 부족합니다.\n디스크의 용량을 확보하십시요."), caption,
                plat::MB_OKCANCEL | plat::MB_ICONERROR) == plat::IDOK;
}

bool installOlder(const std::string& caption)
{
    // Going back to an older version takes an explicit Yes; every other answer is false.
    return show(cp949("새로 설치할 파일이 현재 설치된 파일보다 이전 버전입니다.\n파일을 설치하시겠습니까?"), caption,
                plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
}

bool replaceMismatch(const std::string& caption, const std::string& text)
{
    // The caller composes the whole question, since what does not match differs from case to case;
    // it must end in something a Yes or No can answer.
    return show(text, caption, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
}

void noFolderName()
{
    show(cp949("프로그램 그룹 폴더 이름이 없습니다."), cp949("설치 오류"), plat::MB_OK | plat::MB_ICONERROR);
}

void cannotRun()
{
    // The one box here without an icon flag.
    show(cp949("프로그램을 실행할 수 없습니다."), cp949("오류"), plat::MB_OK);
}

void completed(const std::string& text)
{
    show(text, cp949("설치 완료"), plat::MB_OK | plat::MB_ICONINFORMATION);
}

void failed(const std::string& text)
{
    show(text, cp949("설치 오류"), plat::MB_OK | plat::MB_ICONERROR);
}

bool restartNow(const std::string& text)
{
    // Yes only reports the wish to restart; nothing is restarted here.
    return show(text, cp949("설치 완료"), plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

} // namespace setup::boxes
