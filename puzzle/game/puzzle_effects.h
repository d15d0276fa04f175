#pragma once
// The animation state of the items: the item flights between the screen
// slots, the return-shield marks and the floating numbers (chain steps and
// attack counts), the flight anchor of each screen slot and the screen area
// the animation layer painted last. The tables advance once per frame; the
// drawing reads them.
#include "puzzle/game/puzzle_layout.h"

#include <cstdint>

namespace puzzle {

constexpr int32_t flightCount = 90;
constexpr int32_t flightPathPoints = 9;
constexpr int32_t shieldMarkCount = 32;
constexpr int32_t effectCount = 128;
constexpr uint32_t freeShieldMark = 255;
constexpr uint16_t freeEffect = 255;
constexpr uint32_t noDirtyRect = 65535;

// Floating numbers.
enum EffectKind : uint16_t {
    EffectOwnChain = 0,    // chain number on the own board
    EffectSeatChain = 1,   // chain number on a small board
    EffectAttack = 2,      // attack count
};

// A flight's start point and its smoothed path to the target.
struct FlightPath {
    PuzzlePoint start;  // a copy of the first path point
    PuzzlePoint points[flightPathPoints];
};

struct PuzzleEffects {
    // ItemFlightQueue
    uint16_t flightActive[flightCount];
    uint16_t flightSource[flightCount];
    uint16_t flightTarget[flightCount];
    uint16_t flightKind[flightCount];
    uint16_t flightFrame[flightCount];
    uint16_t flightFrames[flightCount];  // points of the path; 0 when source and end coincide
    uint16_t flightReturned[flightCount];
    FlightPath flightPath[flightCount];
    PuzzlePoint anchors[6];     // by screen slot
    uint32_t lastDirtyRect[4];  // left, top, right, bottom; all noDirtyRect when empty
    // ShieldMark list
    uint32_t shieldFrame[shieldMarkCount];  // freeShieldMark when free
    uint32_t shieldSlot[shieldMarkCount];
    // EffectList
    uint16_t effectKind[effectCount];  // freeEffect when free
    uint16_t effectFrame[effectCount];
    uint16_t effectValue[effectCount];
    PuzzlePoint effectPoint[effectCount];
};

// Every flight ended, the last animation area empty, the anchors set.
void effectTablesClear(PuzzleEffects& effects);
// Every flight ended, the last animation area empty, every shield mark and
// floating number freed.
void effectTablesReset(PuzzleEffects& effects);

// Starts a floating number in the first free entry; none free: nothing.
void effectAdd(PuzzleEffects& effects, uint16_t kind, int32_t x, int32_t y, uint16_t value);

inline bool dirtyRectEmpty(const PuzzleEffects& e) { return e.lastDirtyRect[0] == noDirtyRect; }

} // namespace puzzle
