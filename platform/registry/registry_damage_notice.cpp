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

void tellDamagedRootFile(const std::filesystem::path& file)
{
    {
        ToldFiles& told = toldFiles();
        std::lock_guard<std::mutex> hold(told.lock);
        if (!told.files.insert(file.lexically_normal()).second)
            return;
    }
    messageBox(0, damagedRootFileText(file), damagedRootFileCaption(), MB_OK | MB_ICONWARNING);
}

void forgetDamagedRootFilesTold()
{
    ToldFiles& told = toldFiles();
    std::lock_guard<std::mutex> hold(told.lock);
    told.files.clear();
}

} // namespace plat
