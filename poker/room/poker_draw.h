#pragma once
// The parts of the six-seat room's frame, composed by pokerRoomDraw in a
// fixed order over the board. They read the room's records; only the chat
// line (read from the EDIT) and the slide of the own seventh card change.
#include "poker/room/poker_room.h"

#include <cstdint>

namespace poker {

// The acting seat's mark and, on the own turn, the offered bet buttons.
void pokerDrawTurnMark();
// Every seat's ID, level, name, class, money and avatar; during a game the
// cards, the own hand's name and the bet labels.
void pokerDrawSeats();
void pokerDrawPotAndCall();
void pokerDrawFlyingCard();
void pokerDrawResultBox();
// The pulse over the own card under the pointer while the open card is chosen.
void pokerDrawChoiceHover();

// Left edge of a text `width` pixels wide centred in the box.
int32_t pokerCentredX(const shared2d::RoomRect& box, int32_t width);
// Byte length of a CP949 text: the character count the layouts centre by.
int32_t pokerTextChars(const char* text);

// Where the chat line is typed; its frame sits 7 left and 5 above. The line
// starts right of the capture button (38-73 across, 541-565 down), which a
// line from the window's left edge would cover while a person types, and
// ends where it always did, short of the waiting-room button.
constexpr int32_t pokerCaptureButtonRight = 73;
constexpr int32_t pokerChatEditX = pokerCaptureButtonRight + 1 + 7;
constexpr int32_t pokerChatEditY = 556;
constexpr int32_t pokerChatEditRight = 501;

} // namespace poker
