/*
 * Fills the room's layout record with the pixel boxes and points that the screen uses. The two
 * constant tables hold the hand-placed boxes of each position, and the room's configuration names
 * the one to use. pokerRoomLayout clears the record, copies or shifts the table's boxes for the
 * configured seats, and then adds the places that are the same at both tables. The context's
 * configuration and layout record must be set before it runs.
 */
#include "poker/room/poker_room.h"

namespace poker {
namespace {

shared2d::RoomRect moved(const shared2d::RoomRect& r, int32_t dx, int32_t dy)
{
    return shared2d::RoomRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

constexpr shared2d::RoomRect card(int32_t left, int32_t top) { return shared2d::RoomRect{left, top, left + 70, top + 95}; }

// By position (p0 the own seat at the bottom, then clockwise).
constexpr PokerPlaceTable sixSeats{
    {{372, 368, 501, 381}, {82, 307, 179, 320}, {82, 64, 179, 77}, {278, 11, 375, 24}, {474, 11, 571, 24},
     {669, 40, 766, 53}},
    {{239, 371, 294, 436}, {17, 310, 72, 375}, {17, 67, 72, 132}, {213, 14, 268, 79}, {409, 14, 464, 79},
     {604, 43, 659, 108}},
    {card(239, 446), card(13, 382), card(13, 139), card(209, 86), card(405, 86), card(600, 115)},
    {{231, 363, 518, 567}, {9, 302, 189, 519}, {9, 59, 189, 276}, {205, 6, 385, 223}, {401, 6, 581, 223},
     {596, 35, 776, 252}},
    {{233, 550, 515, 565}, {11, 492, 187, 507}, {11, 249, 187, 264}, {207, 196, 383, 211}, {403, 196, 579, 211},
     {598, 225, 774, 240}},
    {{235, 552, 373, 563}, {10, 484, 186, 496}, {10, 241, 186, 254}, {206, 188, 382, 199}, {402, 188, 578, 199},
     {597, 217, 773, 228}},
    {{377, 552, 514, 563}, {12, 501, 186, 512}, {12, 258, 186, 270}, {208, 205, 382, 215}, {404, 205, 578, 215},
     {599, 234, 773, 244}},
};

// The five-seat table has no place at the lower left: positions 1 to 4 are
// the six-seat table's 2 to 5, and the sixth entry stays empty.
constexpr PokerPlaceTable fiveSeats{
    {{404, 368, 501, 381}, {82, 64, 179, 77}, {278, 11, 375, 24}, {474, 11, 571, 24}, {669, 40, 766, 53}, {}},
    {{239, 371, 294, 436}, {17, 67, 72, 132}, {213, 14, 268, 79}, {409, 14, 464, 79}, {604, 43, 659, 108}, {}},
    {card(239, 446), card(13, 139), card(209, 86), card(405, 86), card(600, 115), {}},
    {{231, 363, 518, 567}, {9, 59, 189, 276}, {205, 6, 385, 223}, {401, 6, 581, 223}, {596, 35, 776, 252}, {}},
    {{233, 550, 515, 565}, {11, 249, 187, 264}, {207, 196, 383, 211}, {403, 196, 579, 211}, {598, 225, 774, 240},
     {}},
    {{235, 552, 373, 563}, {10, 241, 186, 254}, {206, 188, 382, 199}, {402, 188, 578, 199}, {597, 217, 773, 228},
     {}},
    {{377, 552, 514, 563}, {12, 258, 186, 270}, {208, 205, 382, 215}, {404, 205, 578, 215}, {599, 234, 773, 244},
     {}},
};

} // namespace

const PokerPlaceTable& sixSeatPlaces() { return sixSeats; }
const PokerPlaceTable& fiveSeatPlaces() { return fiveSeats; }

void pokerRoomLayout()
{
    PokerRoomContext& c = pokerRoomContext();
    PokerLayout& l = *c.layout;
    // The loop below writes only seatCount places, so the record is cleared first. In the
    // five-seat room the sixth place of every array is therefore zero and keeps nothing from an
    // earlier layout.
    l = PokerLayout{};
    const PokerPlaceTable& t = *c.config->places;
    for (int32_t p = 0; p < c.config->seatCount; ++p) {
        l.idBox[p] = t.idBox[p];
        // Name, class and money follow from the ID box and keep its size. For position 0 of the
        // six-seat table the ID starts at (372, 368), so the name starts at (372, 390), the class
        // at (372, 412) and the money at (380, 430).
        l.nameBox[p] = moved(t.idBox[p], 0, 22);
        l.classBox[p] = moved(t.idBox[p], 0, 44);
        l.moneyBox[p] = moved(t.idBox[p], 8, 62);
        l.avatarBox[p] = t.avatarBox[p];
        // Cards are 70 wide but only 17 apart, so neighbours overlap. With card 0 at left 239,
        // card 6 lies at 239 + 6 * 17 = 341.
        for (int32_t i = 0; i < seatCards; ++i)
            l.cardBox[p][i] = moved(t.firstCard[p], 17 * i, 0);
        l.seatArea[p] = t.seatArea[p];
        l.actionBox[p] = t.actionBox[p];
        l.callLineBox[p] = t.callLineBox[p];
        l.raiseLineBox[p] = t.raiseLineBox[p];
    }
    l.choiceCard[0] = shared2d::RoomRect{266, 446, 336, 541};
    l.choiceCard[1] = shared2d::RoomRect{341, 446, 411, 541};
    l.choiceCard[2] = shared2d::RoomRect{416, 446, 486, 541};
    for (int32_t j = 0; j < 13; ++j) {
        // Index 0 is the rightmost point. A step is 11 pixels, with 2 more after every third to
        // leave room for a comma: j = 2 gives 732, j = 3 gives 719 and j = 12 gives 614.
        int32_t x = 754 - 11 * j - 2 * (j / 3);
        l.potDigit[j] = fw2d::LinePoint{x, 269};
        l.callDigit[j] = fw2d::LinePoint{x, 294};
    }
    for (int32_t k = 0; k < 4; ++k) {
        // 35 is three digit steps and one gap (3 * 11 + 2), which keeps the commas in line with
        // the digits: comma 0 at 729 falls between digit 2 at 732 and digit 3 at 719.
        l.potComma[k] = fw2d::LinePoint{729 - 35 * k, 282};
        l.callComma[k] = fw2d::LinePoint{729 - 35 * k, 307};
    }
    l.titleBox = shared2d::RoomRect{590, 12, 782, 28};
}

} // namespace poker
