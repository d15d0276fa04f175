#include "poker/room/poker_room.h"

namespace poker {
namespace {

RoomRect moved(const RoomRect& r, int32_t dx, int32_t dy)
{
    return RoomRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// By position (p0 the own seat at the bottom, then clockwise).
constexpr RoomRect idBoxes[maxSeats] = {{372, 368, 501, 381}, {82, 307, 179, 320}, {82, 64, 179, 77},
                                        {278, 11, 375, 24},   {474, 11, 571, 24},  {669, 40, 766, 53}};
constexpr RoomRect avatarBoxes[maxSeats] = {{239, 371, 294, 436}, {17, 310, 72, 375}, {17, 67, 72, 132},
                                            {213, 14, 268, 79},   {409, 14, 464, 79}, {604, 43, 659, 108}};
constexpr int32_t cardX0[maxSeats] = {239, 13, 13, 209, 405, 600};
constexpr int32_t cardTop[maxSeats] = {446, 382, 139, 86, 86, 115};
constexpr RoomRect seatAreas[maxSeats] = {{231, 363, 518, 567}, {9, 302, 189, 519}, {9, 59, 189, 276},
                                          {205, 6, 385, 223},    {401, 6, 581, 223}, {596, 35, 776, 252}};
constexpr RoomRect actionBoxes[maxSeats] = {{233, 550, 515, 565}, {11, 492, 187, 507}, {11, 249, 187, 264},
                                            {207, 196, 383, 211}, {403, 196, 579, 211}, {598, 225, 774, 240}};
constexpr RoomRect callLineBoxes[maxSeats] = {{235, 552, 373, 563}, {10, 484, 186, 496}, {10, 241, 186, 254},
                                              {206, 188, 382, 199}, {402, 188, 578, 199}, {597, 217, 773, 228}};
constexpr RoomRect raiseLineBoxes[maxSeats] = {{377, 552, 514, 563}, {12, 501, 186, 512}, {12, 258, 186, 270},
                                               {208, 205, 382, 215}, {404, 205, 578, 215}, {599, 234, 773, 244}};

} // namespace

void pokerRoomLayout()
{
    PokerLayout& l = *pokerRoomContext().layout;
    for (int32_t p = 0; p < maxSeats; ++p) {
        l.idBox[p] = idBoxes[p];
        l.nameBox[p] = moved(idBoxes[p], 0, 22);
        l.classBox[p] = moved(idBoxes[p], 0, 44);
        l.moneyBox[p] = moved(idBoxes[p], 8, 62);
        l.avatarBox[p] = avatarBoxes[p];
        for (int32_t i = 0; i < seatCards; ++i) {
            int32_t left = cardX0[p] + 17 * i;
            l.cardBox[p][i] = RoomRect{left, cardTop[p], left + 70, cardTop[p] + 95};
        }
        l.seatArea[p] = seatAreas[p];
        l.actionBox[p] = actionBoxes[p];
        l.callLineBox[p] = callLineBoxes[p];
        l.raiseLineBox[p] = raiseLineBoxes[p];
    }
    l.choiceCard[0] = RoomRect{266, 446, 336, 541};
    l.choiceCard[1] = RoomRect{341, 446, 411, 541};
    l.choiceCard[2] = RoomRect{416, 446, 486, 541};
    for (int32_t j = 0; j < 13; ++j) {
        int32_t x = 754 - 11 * j - 2 * (j / 3);
        l.potDigit[j] = fw2d::LinePoint{x, 269};
        l.callDigit[j] = fw2d::LinePoint{x, 294};
    }
    for (int32_t k = 0; k < 4; ++k) {
        l.potComma[k] = fw2d::LinePoint{729 - 35 * k, 282};
        l.callComma[k] = fw2d::LinePoint{729 - 35 * k, 307};
    }
    l.titleBox = RoomRect{590, 12, 782, 28};
}

} // namespace poker
