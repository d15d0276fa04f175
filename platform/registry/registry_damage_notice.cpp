#include "platform/registry/registry_damage_notice.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <mutex>
#include <set>

namespace plat {
namespace {

struct ToldFiles {
    std::mutex lock;
    std::set<std::filesystem::path> files;
};

ToldFiles& toldFiles()
{
    static ToldFiles told;
    return told;
}

} // namespace

std::string damagedRootFileText(const std::filesystem::path& file)
{
    return cp949("설정 파일에 읽을 수 없는 줄이 있습니다:\n") + utf8ToCp949(file.string()) +
           cp949("\n그 줄의 값은 쓰이지 않지만 파일에는 그대로 남겨 둡니다.");
}

std::string damagedRootFileCaption() { return cp949("설정 파일 손상"); }

namespace {

// True the first time this process asks about `file`.
bool firstTimeFor(const std::filesystem::path& file)
{
    ToldFiles& told = toldFiles();
    std::lock_guard<std::mutex> hold(told.lock);
    return told.files.insert(file.lexically_normal()).second;
}

} // namespace

void tellDamagedRootFile(const std::filesystem::path& file)
{
    if (firstTimeFor(file))
        messageBox(0, damagedRootFileText(file), damagedRootFileCaption(), MB_OK | MB_ICONWARNING);
}

std::string unreplayedJournalText(const std::filesystem::path& journal)
{
    return cp949("끝나지 않은 설치가 바꾼 설정 값을 되돌리지 못하였습니다:\n") + utf8ToCp949(journal.string()) +
           cp949("\n그 설치의 값이 남아 있으므로 게임이 바르게 설치되지 않았을 수 있습니다.\n"
                 "다음 실행 때 다시 되돌립니다.");
}

void tellUnreplayedJournal(const std::filesystem::path& journal)
{
    if (firstTimeFor(journal))
        messageBox(0, unreplayedJournalText(journal), damagedRootFileCaption(), MB_OK | MB_ICONWARNING);
}

void forgetDamagedRootFilesTold()
{
    ToldFiles& told = toldFiles();
    std::lock_guard<std::mutex> hold(told.lock);
    told.files.clear();
}

} // namespace plat
