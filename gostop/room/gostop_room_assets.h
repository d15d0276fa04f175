#pragma once
// The room's files and the frames it draws from them.
#include "gostop/room/gostop_room.h"

#include <cstdint>

namespace gostop {

// Frames of "Sprite\gostopGame.spr".
enum : int32_t {
    FrameLeaveButton = 0,
    FrameLobbyButton = 2,
    FrameChatLine = 4,
    FrameTurnMarker = 5,  // + display position
    FrameFirstPlayer = 8,
    FramePulse = 9,       // + 0..2
    FrameFloorChoiceBox = 12,
    FrameDeclareBase = 13,
    FrameDeclareButton = 14,
    FrameRevealLying = 16,
    FrameRevealStanding = 17,
    FrameDecisionBox = 18,     // + state - 1
    FrameGoButton = 22,
    FrameStopButton = 25,
    FrameGoQuestionNumber = 28,  // + go number
    FrameBadgeDeclared = 34,
    FrameBadgeGo = 35,
    FrameBadgeLastGo = 36,
    FrameBadgeBbuk = 37,
    FrameBadgeDigit = 37,        // + count
    FrameResultBox = 44,
    FrameWinnerFirstFlag = 45,
    FrameLoserFirstFlag = 46,
    FrameLoserSecondFlag = 47,
    FrameLoserThirdFlag = 48,
    FrameNoCapture = 49,
    FrameChongtong = 50,
    FrameChongtongLying = 51,
    FrameChongtongStanding = 52,
    FrameLastGoDigit = 52,       // + count
    FrameDisconnected = 59,
    FrameWinnerThirdFlag = 60,
    FrameOtherFloorChoice = 61,  // banner states 2-4: 61-63
    FrameGoBanner = 64,
    FrameGoBannerNumber = 65,    // + go number
    FrameFloorHint = 71,         // + 0..2
    FrameHintsOnBase = 74,
    FrameHintsOnButton = 75,
    FrameHintsOffBase = 77,
    FrameHintsOffButton = 78,
    FrameHandHover = 80,
    FrameHandHoverShown = 81,
};
// Frames of "Sprite\WinButton.spr" and "Sprite\basicPopup.spr".
enum : int32_t { WinFrameCaptureButton = 29, WinFrameCaptureHint = 31, PopupFrameYes = 9, PopupFrameNo = 12,
                 PopupFrameButtonSize = 15 };
// Frames of "Sprite\gostopCard.spr" besides the cards.
enum : int32_t { CardFrameEmptyPlace = 52, CardFrameEmptyPlaceLeft = 105 };

// The three sprite files; 1, or 0 after the failing file's box.
int gsLoadPictures(GostopRoom& room);
// The six buttons of the room, with the framework's button sounds.
void gsSetUpButtons(GostopRoom& room);
// The thirteen sounds; 1, or 0 after the failing slot's box.
int gsLoadSounds(GostopRoom& room);
// Slots 0-12 of the sound table play the room's sounds.
void gsRegisterSounds(GostopRoom& room);

} // namespace gostop
