/*
 * Gathers what could not be installed and words it for the closing box; Installer::finish() asks
 * onlyShortcuts() whether to write the version back or undo the run.
 */
#include "setup/install/install_report.h"

#include "platform/encoding/cp949.h"

namespace setup {

void InstallReport::add(Kind kind, std::string name, std::string reason)
{
    failures_.push_back(Failure{kind, std::move(name), std::move(reason)});
}

bool InstallReport::onlyShortcuts() const
{
    // An empty list passes too, so a run without failures also counts as complete.
    for (const Failure& f : failures_) {
        if (f.kind != Kind::shortcut)
            return false;
    }
    return true;
}

std::string InstallReport::failureText(const std::string& product, std::size_t shown) const
{
    std::string text = product + plat::cp949(" 설치를 마치지 못했습니다. 다음 항목을 설치하지 못했습니다:\n");
    for (std::size_t i = 0; i < failures_.size() && i < shown; ++i) {
        const Failure& f = failures_[i];
        const char* kind = f.kind == Kind::listedFile ? "파일" : f.kind == Kind::sharedFile ? "공유 파일" : "단축 아이콘";
        text += plat::cp949(kind) + " " + f.name + " (" + f.reason + ")\n";
    }
    // With 15 failures and the default limit of 12, this line counts the other 3.
    if (failures_.size() > shown)
        text += plat::cp949("외 ") + std::to_string(failures_.size() - shown) + plat::cp949("개 항목\n");
    return text;
}

} // namespace setup
