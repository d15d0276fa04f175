#include "poker/room/poker_room_assets.h"

#include "framework2d/core/utilities.h"
#include "framework2d/shell/resources.h"
#include "framework2d/shell/shell_state.h"
#include "framework2d/sound/sound_events.h"
#include "platform/encoding/cp949.h"

namespace poker {
namespace {

struct ButtonSpec {
    uint32_t kind;
    shared2d::RoomRect hit;
    bool winButton;  // from "Sprite\WinButton.spr", else from the game sprite
    int32_t firstFrame;
};

// Indexed as PokerRoom::buttons: leave, waiting-room window, die, check,
// ping, call, 따당, max, capture. Each is drawn at its hit rectangle's corner.
constexpr ButtonSpec roomButtons[pokerRoomButtonCount] = {
    {fw2d::ButtonKindTwoFrame, {654, 544, 777, 563}, false, 16},
    {fw2d::ButtonKindTwoFrame, {526, 544, 650, 563}, false, 40},
    {fw2d::ButtonKindThreeFrame, {534, 319, 610, 339}, false, 19},
    {fw2d::ButtonKindThreeFrame, {614, 319, 691, 339}, false, 22},
    {fw2d::ButtonKindThreeFrame, {534, 346, 610, 366}, false, 28},
    {fw2d::ButtonKindThreeFrame, {696, 319, 770, 339}, false, 25},
    {fw2d::ButtonKindThreeFrame, {614, 346, 691, 366}, false, 31},
    {fw2d::ButtonKindThreeFrame, {696, 346, 770, 366}, false, 34},
    {fw2d::ButtonKindTwoFrame, {38, 541, 73, 565}, true, 29},
};

struct SoundSpec {
    const char* file;
    int copies;
};

// Slot i of the room's sound table plays clip i.
constexpr SoundSpec roomSounds[pokerSoundCount] = {
    {"Sound\\manmax.wav", 2},   {"Sound\\mandie.wav", 2},   {"Sound\\mancall.wav", 2},
    {"Sound\\mandda.wav", 2},   {"Sound\\manping.wav", 2},  {"Sound\\mancheck.wav", 2},
    {"Sound\\hermax.wav", 2},   {"Sound\\herdie.wav", 2},   {"Sound\\hercall.wav", 2},
    {"Sound\\herdda.wav", 2},   {"Sound\\herping.wav", 2},  {"Sound\\hercheck.wav", 2},
    {"Sound\\cardDeal.wav", 2}, {"Sound\\myOrder.wav", 1},  {"Sound\\alarm.wav", 1},
    {"Sound\\win.wav", 1},      {"Sound\\winSpecial.wav", 1},
};

constexpr int32_t votePictureFrame = 42;

void failureBox(const char* textUtf8)
{
    fw2d::errorBox(plat::cp949("에러").c_str(), "%s", plat::cp949(textUtf8).c_str());
}

int loadPictures(PokerRoom& room, const PokerRoomConfig& config, fw2d::WorkPool& pool)
{
    // The board's box names the palette file of the original board format;
    // the text is kept as players and support know it.
    if (!fw2d::imageLoad(room.boardImage, config.boardFile, 0, &pool)) {
        failureBox(config.boardMissingText);
        return 0;
    }
    if (!fw2d::spriteSetLoad(room.cardSprites, "Sprite\\pokerCard.spr", pool)) {
        failureBox("Sprite\\pokerCard.spr 파일이 없습니다.");
        return 0;
    }
    if (!fw2d::spriteSetLoad(room.gameSprites, "Sprite\\pokerGame.spr", pool)) {
        failureBox("Sprite\\pokerGame.spr 파일이 없습니다.");
        return 0;
    }
    return 1;
}

// The room's buttons hover with "Button.wav" and click with "ButtonOn.wav",
// the start-up clips the other way round.
void setUpButtons(PokerRoom& room)
{
    fw2d::Resources& r = fw2d::appResources();
    for (int i = 0; i < pokerRoomButtonCount; ++i) {
        const ButtonSpec& b = roomButtons[i];
        room.buttons[i] = fw2d::SpriteButton{};
        fw2d::buttonInit(room.buttons[i], b.kind, b.hit.left, b.hit.top, b.hit.right, b.hit.bottom, b.hit.left,
                         b.hit.top, b.winButton ? &r.winButton : &room.gameSprites, b.firstFrame, r.clickSound,
                         r.hoverSound, &fw2d::mainMouse());
    }
}

int loadSounds(PokerRoom& room, fw2d::WorkPool& pool)
{
    for (int i = 0; i < pokerSoundCount; ++i)
        if (!fw2d::soundLoad(room.sounds[i], roomSounds[i].file, pool, roomSounds[i].copies)) {
            failureBox("데이터가 잘못됐습니다.");
            return 0;
        }
    fw2d::ShellState& s = fw2d::shell();
    if (s.soundEvents)
        for (int i = 0; i < pokerSoundCount; ++i)
            fw2d::soundSlotSet(*s.soundEvents, i, &room.sounds[i]);
    return 1;
}

} // namespace

int pokerRoomLoadAssets(PokerRoom& room, const PokerRoomConfig& config)
{
    fw2d::WorkPool& pool = fw2d::workPools().image;
    if (!loadPictures(room, config, pool))
        return 0;
    room.chatting = 0;
    setUpButtons(room);
    return loadSounds(room, pool);
}

void pokerRoomSetUpPictures(PokerRoom& room)
{
    fw2d::popupSetPicture(fw2d::mainPopup(), PokerPageExpelVote, &room.gameSprites, votePictureFrame);
}

} // namespace poker
