#pragma once
// What differs between the two puzzle clients' rooms, as data: the board
// rules, the look, the layout, the files and the texts that name the game.
// Both clients run one room with one of these.
#include "puzzle/draw/puzzle_look.h"
#include "puzzle/game/puzzle_game.h"
#include "puzzle/game/puzzle_layout.h"

#include <cstdint>

namespace puzzle {

struct PuzzleVariant {
    const char* program;  // "beadfall", "hexa"
    uint16_t clientVersion;
    const PuzzleRules* rules;
    const PuzzleLook* look;
    void (*layout)(PuzzleLayout&);
    // Files (as the program names them) and their failure texts (UTF-8).
    const char* boardFile;
    const char* boardMissingText;
    const char* spriteFile;
    const char* spriteMissingText;
    // Texts that name the game (UTF-8).
    const char* receivingGameText;   // page 1
    const char* leaveQuestionText;   // page 3
    const char* outOfMoneyLeftText;  // after a player's ID: left without game money
    // The work-pool failure of the room's records: numbered from 22 in the
    // marble client, one text in the column client.
    bool numberedMemoryTexts;
};

const PuzzleVariant& beadfallVariant();
const PuzzleVariant& hexaVariant();

// "작업용 메모리가 모자랍니다." with the variant's number for the n-th of
// its failures (22-25 in the marble client), UTF-8.
const char* roomMemoryText(const PuzzleVariant& variant, int32_t number);

} // namespace puzzle
