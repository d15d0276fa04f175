/*
 * Turns a 16-bit language id into a CP949 display name, by a linear search of a small UTF-8 table
 * with a numbered fallback.
 */
#include "setup/config/language_names.h"

#include "platform/encoding/cp949.h"

#include <cstdio>

namespace setup {

std::string languageName(uint16_t language)
{
    struct Entry {
        uint16_t id;
        const char* name;  // UTF-8
    };
    static constexpr Entry table[] = {
        {0x0000, "언어 중립"},          {0x0400, "프로세스 기본 언어"}, {0x0404, "중국어(대만)"},
        {0x0407, "독일어(독일)"},       {0x0409, "영어(미국)"},         {0x040C, "프랑스어(프랑스)"},
        {0x0410, "이탈리아어(이탈리아)"}, {0x0411, "일본어"},           {0x0412, "한국어"},
        {0x0416, "포르투갈어(브라질)"}, {0x0419, "러시아어"},           {0x0804, "중국어(중국)"},
        {0x0809, "영어(영국)"},         {0x0C0A, "스페인어(스페인)"},
    };
    for (const Entry& e : table) {
        if (e.id == language)
            return plat::cp949(e.name);
    }
    // Sixteen characters are enough: a 16-bit id prints as four hex digits, so 0x0812 takes six
    // characters and the zero.
    char number[16];
    std::snprintf(number, sizeof number, "0x%04X", language);
    return plat::cp949("언어 ") + number;
}

} // namespace setup
