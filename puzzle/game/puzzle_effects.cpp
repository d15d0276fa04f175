/*
 * Empties and fills the fixed tables of the animation state. Both table functions end the flights
 * and forget the last painted area, but only effectTablesClear sets the anchors and only
 * effectTablesReset frees the shield marks and floating numbers.
 */
#include "puzzle/game/puzzle_effects.h"

namespace puzzle {
namespace {

// Where flights start and end, by screen slot.
constexpr PuzzlePoint slotAnchors[6] = {{313, 266}, {610, 148}, {726, 147}, {494, 411}, {610, 411}, {726, 411}};

void endFlights(PuzzleEffects& e)
{
    for (int32_t i = 0; i < flightCount; ++i)
        e.flightActive[i] = 0;
    for (uint32_t& edge : e.lastDirtyRect)
        edge = noDirtyRect;
}

} // namespace

void effectTablesClear(PuzzleEffects& e)
{
    endFlights(e);
    for (int32_t slot = 0; slot < 6; ++slot)
        e.anchors[slot] = slotAnchors[slot];
}

void effectTablesReset(PuzzleEffects& e)
{
    endFlights(e);
    for (int32_t i = 0; i < shieldMarkCount; ++i)
        e.shieldFrame[i] = freeShieldMark;
    // Free is 255 because 0 is a real kind, EffectOwnChain: in a table that was merely zeroed,
    // effectAdd would find no room.
    for (int32_t i = 0; i < effectCount; ++i)
        e.effectKind[i] = freeEffect;
}

void effectAdd(PuzzleEffects& e, uint16_t kind, int32_t x, int32_t y, uint16_t value)
{
    for (int32_t i = 0; i < effectCount; ++i) {
        if (e.effectKind[i] != freeEffect)
            continue;
        e.effectKind[i] = kind;
        e.effectFrame[i] = 0;
        e.effectValue[i] = value;
        e.effectPoint[i] = PuzzlePoint{x, y};
        return;
    }
}

} // namespace puzzle
