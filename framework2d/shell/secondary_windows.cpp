// The files of the three secondary windows, checked for a client profile
// that runs without the windows themselves (the shell's own tests). The
// windows' own start-up loads the same files with the same boxes.
#include "framework2d/core/utilities.h"
#include "framework2d/shell/resources.h"

namespace fw2d {
int secondaryWindowFilesCheck(WorkPool& pool)
{
    SpriteSet sprite;
    BoardImage board;
    if (!spriteSetLoad(sprite, "Sprite\\userinfo.spr", pool))
        return failBox("에러", "채널용 이미지 데이터파일이 없거나 손상 돼었습니다.");
    if (!spriteSetLoad(sprite, "Sprite\\gameLoby.spr", pool))
        return failBox("에러", "Sprite\\gameLoby.spr 데이터파일이 없거나 손상 돼었습니다.");
    if (!imageLoad(board, "Image\\pokerlobyboard.img", 0, &pool))
        return failBox("에러", "Image\\pokerlobyboard.img 데이터파일이 없거나 손상 돼었습니다.");
    if (!imageLoad(board, "Image\\sayboard.img", 0, &pool))
        return failBox("에러", "Image\\sayboard.img 데이터파일이 없거나 손상 돼었습니다.");
    return 1;
}

} // namespace fw2d
