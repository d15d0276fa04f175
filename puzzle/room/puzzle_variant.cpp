/*
 * Holds what sets the two puzzle rooms apart as constant records, and picks the text for a memory
 * failure. Each record is a local static, built on the first call and the same object afterwards,
 * so callers may keep its address or compare it to tell the variants apart.
 */
#include "puzzle/room/puzzle_variant.h"

#include "puzzle/game/column_rules.h"
#include "puzzle/game/marble_rules.h"
#include "puzzle/protocol/puzzle_messages.h"

namespace puzzle {

const PuzzleVariant& beadfallVariant()
{
    // The initialisers must follow the order of the struct's fields.
    static const PuzzleVariant v{
        .program = "beadfall",
        .clientVersion = marbleClientVersion,
        .rules = &marbleRules(),
        .look = &marbleLook(),
        .layout = puzzleRoomLayout,
        .boardFile = "Image\\BeadfallBoard.img",
        .boardMissingText = "Image\\BeadfallBoard.vlt 파일이 없습니다.",
        .spriteFile = "Sprite\\BeadfallGame.spr",
        .spriteMissingText = "Sprite\\BeadfallGame.spr 파일이 없습니다.",
        .receivingGameText = "Beadfall 게임 정보를 받고 있습니다.",
        .leaveQuestionText = "Beadfall 게임에서 나가시겠습니까?",
        .outOfMoneyLeftText = " 님은 Beadfall머니가 부족해서 게임에서 나가셨습니다.",
        .numberedMemoryTexts = true,
    };
    return v;
}

const PuzzleVariant& hexaVariant()
{
    static const PuzzleVariant v{
        .program = "hexa",
        .clientVersion = columnClientVersion,
        .rules = &columnRules(),
        .look = &columnLook(),
        .layout = hexaRoomLayout,
        .boardFile = "Image\\HexaBoard.img",
        .boardMissingText = "Image\\HexaBoard.vlt 파일이 없습니다.",
        .spriteFile = "Sprite\\HexaGame.spr",
        .spriteMissingText = "Sprite\\HexaGame.spr 파일이 없습니다.",
        .receivingGameText = "vu 게임 정보를 받고 있습니다.",
        .leaveQuestionText = "vu 게임에서 나가시겠습니까?",
        .outOfMoneyLeftText = " 님은 vu머니가 부족해서 게임에서 나가셨습니다.",
        .numberedMemoryTexts = false,
    };
    return v;
}

const char* roomMemoryText(const PuzzleVariant& variant, int32_t number)
{
    // The hexa record has this flag off and gets one text whatever the number.
    if (!variant.numberedMemoryTexts)
        return "작업용 메모리가 모자랍니다.";
    switch (number) {
    case 22: return "작업용 메모리가 모자랍니다.22";
    case 23: return "작업용 메모리가 모자랍니다.23";
    case 24: return "작업용 메모리가 모자랍니다.24";
    // Takes 25 and every number outside 22 to 24, so 0 also reads as 25.
    default: return "작업용 메모리가 모자랍니다.25";
    }
}

} // namespace puzzle
