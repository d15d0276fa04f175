// Start-up of the three secondary windows, reduced to the files they load.
// The user information, game lobby and 1:1 chat windows replace these with
// their whole records (offscreen buffers, buttons, panes).
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

namespace fw2d {
namespace {

int failBox(const char* captionUtf8, const char* textUtf8)
{
    plat::messageBox(0, plat::cp949(textUtf8), plat::cp949(captionUtf8), plat::MB_OK);
    return 0;
}

} // namespace

int userInfoInit(WorkPool& pool)
{
    if (!spriteSetLoad(appResources().windows.userInfoSprite, "Sprite\\userinfo.spr", pool))
        return failBox("에러", "채널용 이미지 데이터파일이 없거나 손상 돼었습니다.");
    return 1;
}

int gameLobbyInit(WorkPool& pool)
{
    SecondaryWindowData& w = appResources().windows;
    if (!spriteSetLoad(w.gameLobbySprite, "Sprite\\gameLoby.spr", pool))
        return failBox("에러", "Sprite\\gameLoby.spr 데이터파일이 없거나 손상 돼었습니다.");
    if (!imageLoad(w.gameLobbyBoard, "Image\\pokerlobyboard.img", 0, &pool))
        return failBox("에러", "Image\\pokerlobyboard.img 데이터파일이 없거나 손상 돼었습니다.");
    return 1;
}

int sayWindowInit(WorkPool& pool)
{
    if (!imageLoad(appResources().windows.sayBoard, "Image\\sayboard.img", 0, &pool))
        return failBox("에러", "Image\\sayboard.img 데이터파일이 없거나 손상 돼었습니다.");
    return 1;
}

} // namespace fw2d
