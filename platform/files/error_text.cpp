/*
 * Turns an errno value into a fixed Korean sentence, with one text shared where two codes mean the
 * same to the reader. It works on its argument and never reads errno, so a caller can pass a value
 * saved earlier.
 */
#include "platform/files/error_text.h"

#include <cerrno>

namespace plat {

std::string fileErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return "없는 파일이나 폴더입니다";
    case ENOTDIR:
        return "경로 가운데 폴더가 아닌 것이 있습니다";
    case EISDIR:
        return "폴더입니다";
    case EEXIST:
        return "같은 이름의 파일이 이미 있습니다";
    case EACCES:
    case EPERM:
        return "권한이 없습니다";
    case EROFS:
        return "읽기 전용 파일 시스템입니다";
    case ENOSPC:
        return "디스크에 남은 공간이 없습니다";
    case EDQUOT:
        return "디스크 사용량 한도를 넘었습니다";
    case ENAMETOOLONG:
        return "이름이 너무 깁니다";
    case ELOOP:
        return "심볼릭 링크가 너무 많이 이어집니다";
    case EIO:
        return "입출력 오류입니다";
    case EMFILE:
    case ENFILE:
        return "열린 파일이 너무 많습니다";
    case ENOMEM:
        return "메모리가 부족합니다";
    case EBUSY:
        return "사용 중입니다";
    case ENXIO:
    case ENODEV:
        return "장치가 없습니다";
    default:
        // Zero ends up here too, as "오류 번호 0".
        return "오류 번호 " + std::to_string(error);
    }
}

} // namespace plat
