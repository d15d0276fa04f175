// The room's files: the board, the card and game sprites, the buttons drawn
// from them and the thirteen sounds.
#include "framework2d/core/utilities.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/sound/sound_events.h"
#include "gostop/room/gostop_room.h"
#include "gostop/room/gostop_room_assets.h"
#include "platform/encoding/cp949.h"

namespace gostop {
namespace {

struct ButtonSpec {
    fw2d::SpriteButton GostopRoom::*button;
    RoomRect hit;
    bool winButton;  // from "Sprite\WinButton.spr", else from the game sprite
    int32_t firstFrame;
};

// Each is drawn at its hit rectangle's corner.
constexpr ButtonSpec roomButtons[] = {
    {&GostopRoom::leaveButton, {681, 387, 780, 406}, false, FrameLeaveButton},
    {&GostopRoom::lobbyButton, {578, 387, 677, 406}, false, FrameLobbyButton},
    {&GostopRoom::captureButton, {38, 541, 73, 565}, true, WinFrameCaptureButton},
    {&GostopRoom::declareButton, {140, 542, 179, 565}, false, FrameDeclareButton},
    {&GostopRoom::hintsOnButton, {75, 542, 134, 565}, false, FrameHintsOnButton},
    {&GostopRoom::hintsOffButton, {75, 542, 134, 565}, false, FrameHintsOffButton},
};

struct SoundSpec {
    const char* file;
    int copies;
    const char* failure;  // UTF-8
};

// Slot i of the room's sound table plays clip i.
constexpr SoundSpec roomSounds[gostopSoundCount] = {
    {"Sound\\myOrder.wav", 1, "데이터가 잘못됐습니다.3"},
    {"Sound\\alarm.wav", 1, "데이터가 잘못됐습니다.4"},
    {"Sound\\cardDeal.wav", 3, "데이터가 잘못됐습니다.5"},
    {"Sound\\openCardDeal.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\actionCard.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\openCard.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\win.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\drop.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\chongtong.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\nagari.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\go.wav", 2, "데이터가 잘못됐습니다."},
    {"Sound\\bbuk.wav", 2, "데이터가 잘못됐습니다.6"},
    {"Sound\\bomb.wav", 2, "데이터가 잘못됐습니다.7"},
};
// Slot 3 is loaded first with three copies, then again with two.
constexpr int floorDealFirstCopies = 3;

void failureBox(const char* textUtf8)
{
    fw2d::errorBox(plat::cp949("에러").c_str(), "%s", plat::cp949(textUtf8).c_str());
}

} // namespace

int gsLoadPictures(GostopRoom& room)
{
    fw2d::WorkPool& pool = fw2d::workPools().image;
    // The board's box names the palette file of the original board format;
    // the text is kept as players and support know it.
    if (!fw2d::imageLoad(room.boardImage, "Image\\gostopBoard.img", 0, &pool)) {
        failureBox("Image\\gostopBoard.vlt 파일이 없습니다.");
        return 0;
    }
    if (!fw2d::spriteSetLoad(room.cardSprites, "Sprite\\gostopCard.spr", pool)) {
        failureBox("Sprite\\gostopCard.spr 파일이 없습니다.");
        return 0;
    }
    if (!fw2d::spriteSetLoad(room.gameSprites, "Sprite\\gostopGame.spr", pool)) {
        failureBox("Sprite\\gostopGame.spr 파일이 없습니다.");
        return 0;
    }
    return 1;
}

void gsSetUpButtons(GostopRoom& room)
{
    fw2d::Resources& r = fw2d::appResources();
    for (const ButtonSpec& b : roomButtons) {
        fw2d::SpriteButton& button = room.*b.button;
        button = fw2d::SpriteButton{};
        fw2d::buttonInit(button, fw2d::ButtonKindTwoFrame, b.hit.left, b.hit.top, b.hit.right, b.hit.bottom,
                         b.hit.left, b.hit.top, b.winButton ? &r.winButton : &room.gameSprites, b.firstFrame,
                         r.clickSound, r.hoverSound, &fw2d::mainMouse());
    }
}

int gsLoadSounds(GostopRoom& room)
{
    fw2d::WorkPool& pool = fw2d::workPools().image;
    for (int i = 0; i < gostopSoundCount; ++i) {
        const SoundSpec& s = roomSounds[i];
        if (i == SoundFloorDeal && !fw2d::soundLoad(room.sounds[i], s.file, pool, floorDealFirstCopies)) {
            failureBox(s.failure);
            return 0;
        }
        if (!fw2d::soundLoad(room.sounds[i], s.file, pool, s.copies)) {
            failureBox(s.failure);
            return 0;
        }
    }
    return 1;
}

void gsRegisterSounds(GostopRoom& room)
{
    fw2d::ShellState& s = fw2d::shell();
    if (s.soundEvents)
        for (int i = 0; i < gostopSoundCount; ++i)
            fw2d::soundSlotSet(*s.soundEvents, i, &room.sounds[i]);
}

} // namespace gostop
