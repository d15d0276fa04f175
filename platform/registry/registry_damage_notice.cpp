/*
 * Builds CP949 warning texts about registry root files and undo journals and shows each as a box
 * at most once per process, until the record is cleared. Each tell function composes its text and
 * caption first, then hands them to tellOnce with a short tag for the kind of notice. tellOnce
 * looks up the tag and path in one mutex-guarded set shared by all of them, and reaches messageBox
 * only when the pair is new. The text builders touch no shared state, so they can be called on
 * their own.
 */
#include "platform/registry/registry_damage_notice.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace plat {
namespace {

struct ToldFiles {
    std::mutex lock;
    // Keyed by both parts, so one journal can still be told as "damaged" and later as "files not
    // put back", each once.
    std::set<std::pair<std::string, std::filesystem::path>> files;  // what was told, and of which file
};

ToldFiles& toldFiles()
{
    // Built on the first call, which C++11 makes safe when several threads arrive together.
    static ToldFiles told;
    return told;
}

} // namespace

std::string damagedRootFileText(const std::filesystem::path& file)
{
    return cp949("설정 파일에 읽을 수 없는 줄이 있습니다:\n") + legibleCp949(file.string()) +
           cp949("\n그 줄의 값은 쓰이지 않지만 파일에는 그대로 남겨 둡니다.");
}

std::string damagedRootFileCaption() { return cp949("설정 파일 손상"); }

std::string unfinishedInstallCaption() { return cp949("끝나지 않은 설치"); }

namespace {

// Shows the warning box unless this process already told `what` about
// `file`.
void tellOnce(const std::filesystem::path& file, const char* what, const std::string& text,
              const std::string& caption)
{
    ToldFiles& told = toldFiles();
    {
        // Held only for the set: the box comes after this scope ends, so a thread with another
        // notice need not wait for the user to answer.
        std::lock_guard<std::mutex> hold(told.lock);
        // The pair is recorded before the box is up, so a second caller meanwhile returns
        // silently. Normalizing works on the path's text alone: "a/./b" and "a/b" are one entry,
        // but a relative and an absolute path to one file are two.
        if (!told.files.emplace(what, file.lexically_normal()).second)
            return;
    }
    messageBox(0, text, caption, MB_OK | MB_ICONWARNING);
}

} // namespace

void tellDamagedRootFile(const std::filesystem::path& file)
{
    tellOnce(file, "damaged root", damagedRootFileText(file), damagedRootFileCaption());
}

std::string unreplayedJournalText(const std::filesystem::path& journal)
{
    return cp949("끝나지 않은 설치가 바꾼 설정 값을 되돌리지 못하였습니다:\n") + legibleCp949(journal.string()) +
           cp949("\n그 설치의 값이 남아 있으므로 게임이 바르게 설치되지 않았을 수 있습니다.\n"
                 "다음 실행 때 다시 되돌립니다.");
}

void tellUnreplayedJournal(const std::filesystem::path& journal)
{
    tellOnce(journal, "unreplayed", unreplayedJournalText(journal), unfinishedInstallCaption());
}

std::string refusedJournalText(const std::filesystem::path& journal, const std::string& reason)
{
    // `reason` goes in unconverted on a line of its own, so it must already be CP949.
    return cp949("끝나지 않은 설치의 기록 파일 자리에 있는 파일을 열지 않았습니다:\n") + legibleCp949(journal.string()) +
           "\n" + reason +
           cp949("\n그 설치가 바꾼 설정 값이 남아 있을 수 있습니다.\n"
                 "이 파일을 치운 뒤 게임을 다시 설치하십시오.");
}

void tellRefusedJournal(const std::filesystem::path& journal, const std::string& reason)
{
    tellOnce(journal, "refused", refusedJournalText(journal, reason), unfinishedInstallCaption());
}

std::string damagedJournalText(const std::filesystem::path& journal)
{
    return cp949("끝나지 않은 설치의 기록 파일이 손상되었습니다:\n") + legibleCp949(journal.string()) +
           cp949("\n읽을 수 있는 값만 되돌렸으므로 그 설치가 바꾼 값이 남아 있을 수 있습니다.\n"
                 "게임을 다시 설치하십시오. 설치가 끝나면 이 파일은 지워집니다.");
}

void tellDamagedJournal(const std::filesystem::path& journal)
{
    tellOnce(journal, "damaged", damagedJournalText(journal), unfinishedInstallCaption());
}

std::string setAsideJournalRecordsText(const std::filesystem::path& journal, int count)
{
    return cp949("끝나지 않은 설치의 기록 파일에 설정에 쓸 수 없는 값이 ") + std::to_string(count) +
           cp949("개 있어 건너뛰었습니다:\n") + legibleCp949(journal.string()) +
           cp949("\n나머지 값은 되돌렸습니다.");
}

void tellSetAsideJournalRecords(const std::filesystem::path& journal, int count)
{
    // The count is not part of the key: a later call for the same journal with another count shows
    // nothing.
    tellOnce(journal, "set aside", setAsideJournalRecordsText(journal, count), unfinishedInstallCaption());
}

std::string filesNotPutBackText(const std::filesystem::path& journal, const std::vector<FileNotPutBack>& files,
                                const std::string& gameName)
{
    // Files the run made go to one list, the others to the other; an empty list drops its heading
    // below, too.
    std::string changed, notRemoved;
    for (const FileNotPutBack& file : files) {
        std::string& list = file.madeByRun ? notRemoved : changed;
        list += legibleCp949(file.target.string()) + "\n";
        if (file.keptAt)
            list += cp949("  (설치 전의 파일: ") + legibleCp949(file.keptAt->string()) + ")\n";
    }
    // The box may come up at the start of another game, or of its
    // installer: it names the game whose files these are, and only that
    // game's own installation clears them.
    const std::string game = gameName.empty() ? cp949("그 설치의 게임") : cp949("\"") + gameName + cp949("\" 게임");
    // With no name the sentence ends in a full stop; with one, a colon and the name follow it.
    std::string text = cp949("끝나지 않은 설치가 바꾼 게임 파일을 되돌리지 못하였습니다") +
                       (gameName.empty() ? std::string(".") : ": " + gameName) + "\n";
    if (!changed.empty())
        text += cp949("그 사이에 바뀌었거나 없어진 파일입니다:\n") + changed;
    if (!notRemoved.empty())
        text += cp949("그 설치가 만들었으나 지우지 못한 파일과 폴더입니다:\n") + notRemoved;
    // Deleting the journal by hand would let the game start as it is now,
    // of two versions, and leave the old files where they lie: the box
    // says so.
    return text + game + cp949("이 바르게 설치되지 않았으므로 ") + game + cp949("을 다시 설치하십시오.\n") + game +
           cp949("의 설치가 끝나면 이 설치의 기록 파일과 설치 전의 파일은 지워집니다:\n") + legibleCp949(journal.string()) +
           cp949("\n이 기록 파일을 직접 지우지 마십시오.\n"
                 "지우면 게임이 지금의 파일 그대로 실행되고 설치 전의 파일도 남습니다.");
}

void tellFilesNotPutBack(const std::filesystem::path& journal, const std::vector<FileNotPutBack>& files,
                         const std::string& gameName)
{
    tellOnce(journal, "files not put back", filesNotPutBackText(journal, files, gameName), unfinishedInstallCaption());
}

void forgetDamagedRootFilesTold()
{
    // Empties the set for every kind of notice, journals included, so each can be shown again.
    ToldFiles& told = toldFiles();
    std::lock_guard<std::mutex> hold(told.lock);
    told.files.clear();
}

} // namespace plat
