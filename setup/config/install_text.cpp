/*
 * Builds the folder dialog's description and the main window's title from setup file texts that
 * are already CP949, so the results are CP949 too.
 */
#include "setup/config/install_text.h"

#include "platform/encoding/cp949.h"

namespace setup {

std::string installDescription(std::string_view installText, std::string_view name, std::string_view version)
{
    static const std::string ownText = plat::cp949("이 프로그램은 Pellora이 제공하는 %s %s 설치 프로그램 입니다.");
    std::string_view text = installText.empty() ? std::string_view(ownText) : installText;
    std::string out;
    int used = 0;
    // Inserted text is not scanned again, so a name that itself holds "%s" stays as it is. A third
    // "%s" or a lone "%" is copied unchanged.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && used < 2) {
            out += used++ == 0 ? name : version;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string windowTitle(std::string_view name, std::string_view version)
{
    std::string title(name);
    if (!version.empty()) {
        title += ' ';
        title += version;
    }
    return title;
}

} // namespace setup
