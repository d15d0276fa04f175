#pragma once
// Card flights: every card that moves in the room follows a list of screen
// points, one point per drawn frame. The main channel carries the deal and
// the cards of a turn, the hand-sort channel slides the own hand into order,
// and four pile channels (pi, gwang, yeol, tti) make room in a seat's pile
// and fly the new cards in. The handlers start flights; the frame advances
// every channel one step; the message loop holds the server's next game
// message while a channel is busy. Every flight ends: a path without
// points lands at once.
#include "framework2d/core/utilities.h"
#include "gostop/cards/table_model.h"

#include <cstdint>

namespace gostop {

using fw2d::LinePoint;

// Where the flights draw their cards (a sprite set on the back buffer, or a
// test's record).
class CardCanvas {
public:
    virtual ~CardCanvas() = default;
    // The card (noCard: its back) of a card set (1 the big cards) at a point.
    virtual void drawCard(int32_t x, int32_t y, uint8_t code, int32_t set) = 0;
};

constexpr int32_t flightPoints = 20;     // a path's capacity
constexpr int32_t floorDealPoints = 10;
constexpr int32_t newCardPoints = 16;    // gwang, yeol and tti new cards
constexpr uint8_t notStarted = 0xFF;     // a step byte: not flying, or nothing to draw
constexpr uint8_t modeStays = 0;         // a rearranged card that keeps its place
constexpr uint8_t modeMoves = 5;
constexpr int32_t pileMoveFrames = 5;    // a rearrangement's frames (and points)
constexpr int32_t dealFlightPoints = 6;  // deck to hand
constexpr int32_t deckFlightPoints = 4;  // deck to floor
constexpr int32_t flightPasses = 2;
constexpr int32_t cardFlightStep = 55;   // pixels a frame of played and captured cards
constexpr int32_t deckPauseFrames = 4;

// Main channel kinds.
enum : int32_t { MainIdle = 0, MainDeal = 1, MainDealEnd = 2, MainDeckToHand = 3, MainPlayed = 4, MainDeckToFloor = 5 };
// Hand-sort kinds.
enum : int32_t { SortIdle = 0, SortAfterDeal = 1, SortAfterPlay = 2 };

struct DealBlock {
    LinePoint origin;
    int32_t counts[handSlots];
    LinePoint paths[handSlots][flightPoints];
    uint8_t steps[handSlots];  // of seat b, while the paths are of display position b
};

// One pile's cards moving to their new places.
template <int N>
struct PileMoves {
    int32_t seat;
    uint8_t codes[N];
    int32_t step;
    LinePoint paths[N][flightPoints];
    uint8_t modes[N];
};

// Cards flying into a pile.
template <int N, int P>
struct NewCards {
    uint8_t codes[N];
    uint8_t steps[N];
    LinePoint paths[N][P];
    int32_t counts[N];
};

constexpr uint8_t noPiSeat = 0xFF;
struct PiChannel {
    int32_t active;
    PileMoves<pilesSize> capturing;
    NewCards<16, flightPoints> incoming;
    PileMoves<pilesSize> second;  // seats that lose pi; seat noPiSeat when none or done
    PileMoves<pilesSize> third;
};

struct PileChannel {
    int32_t active;
    PileMoves<10> moves;
    NewCards<6, newCardPoints> incoming;
};

struct CardAnimation {
    int32_t mainKind;
    DealBlock deal[seatCount];
    int32_t firstDealSeat;
    int32_t lastDealSeat;
    // The floor cards of the deal.
    LinePoint floorPaths[6][floorDealPoints];
    int32_t floorCounts[6];
    uint8_t floorSteps[6];
    uint8_t floorCodes[6];
    // The cards of a turn (kinds 2 to 5).
    int32_t turnCount;
    uint8_t turnCodes[6];
    LinePoint turnPaths[6][flightPoints];
    int32_t turnCounts[6];
    uint8_t turnSteps[6];
    // Hand sort.
    int32_t sortKind;
    uint8_t sortSaved[handCodes];
    int32_t sortStep;
    LinePoint sortPaths[handSlots][flightPoints];
    uint8_t sortModes[handSlots];
    PiChannel pi;
    PileChannel gwang;
    PileChannel yeol;
    PileChannel tti;
};

// ---- the channels of the current room ----

// All channels idle and the deal paths laid out.
void gsInitCardAnimation();
// Every channel idle (the loop's fallback and the result).
void gsClearCardAnimation();
// Busy: the main kind is 2 or more, the hand sort's kind is 2 or more, or a
// pile channel runs. The deal and the sort after it hold nothing.
bool gsAnimationBusy();

// Starters, after the handler changed the piles or the hand.
int gsStartHandSort(int32_t kind);
void gsStartPiFlights(int32_t seat);
void gsAddPiSeat2(int32_t seat);
void gsAddPiSeat3(int32_t seat);
void gsStartGwangFlights(int32_t seat);
void gsStartYeolFlights(int32_t seat);
void gsStartTtiFlights(int32_t seat);
// A new card of a started pile channel flies from a point to its place in
// the pile (pathByStep); false when the channel has no free entry.
bool gsAddNewPileCard(int32_t kind, uint8_t code, LinePoint from);
// A card of a turn (main kinds 2-5) on entry i, from a point to a point.
void gsSetTurnFlight(int32_t entry, uint8_t code, LinePoint from, LinePoint to, bool fromDeck);

// One step of each channel, in the frame's order.
void gsHandSortStep();
void gsPiFlightStep();
void gsGwangFlightStep();
void gsYeolFlightStep();
void gsTtiFlightStep();
void gsDealAnimStep();
void gsStepFlights();

// ---- points of the table ----

// A point of a layout rectangle (its left and top).
LinePoint gsRectPoint(int32_t rect);
// Hand slot i of display position p while the hands are hidden.
LinePoint gsHandSlotPoint(int32_t position, int32_t slot);
// The deck's point for the cards that leave it now.
LinePoint gsDeckPoint();
// Floor points (unchanged when the card is not there).
void gsFloorCardPoint(uint8_t code, LinePoint* point);
void gsFloorTargetPoint(uint8_t code, LinePoint* point);
LinePoint gsFloorPlacePoint(FloorPlace place);
// Pile points by the shown pile and by the pile.
void gsPiPointShown(int32_t seat, uint8_t code, LinePoint* point);
void gsPiPointTarget(int32_t seat, uint8_t code, LinePoint* point);
void gsGwangPointShown(int32_t seat, uint8_t code, LinePoint* point);
void gsGwangPointTarget(int32_t seat, uint8_t code, LinePoint* point);
void gsYeolPointShown(int32_t seat, uint8_t code, LinePoint* point);
void gsYeolPointTarget(int32_t seat, uint8_t code, LinePoint* point);
void gsTtiPointShown(int32_t seat, uint8_t code, LinePoint* point);
void gsTtiPointTarget(int32_t seat, uint8_t code, LinePoint* point);
// The layout rectangle of card i of a pile of `count` cards of a kind, for
// display position p; the pi pile needs its cards (its rows go by points).
int32_t gsGwangRect(int32_t position, int32_t i, int32_t count);
int32_t gsYeolRect(int32_t position, int32_t i, int32_t count);
int32_t gsTtiRect(int32_t position, int32_t i, int32_t count);
int32_t gsPiRect(int32_t position, int32_t i, const uint8_t* pile, int32_t count);

} // namespace gostop
