/*
 * Maps a card code to a sprite frame: 0x53 gives 5 x 4 + 3 = 23, or 76 in the big set.
 */
#include "gostop/cards/card_code.h"

namespace gostop {

int32_t cardSpriteFrame(uint8_t code, int32_t big)
{
    const int32_t offset = big ? bigCardFrameOffset : 0;
    if (!namesCard(code))
        return cardBackFrame + offset;
    if (isBonusCard(code))
        return 48 + bonusIndex(code) + offset;
    return cardMonth(code) * 4 + (code & 0xF) + offset;
}

} // namespace gostop
