/*
 * Draws the badge frame whose index is the level itself, counted from 0, and leaves out levels
 * outside the loaded set or a missing player record.
 */
#include "framework2d/player/level_badge.h"

#include "framework2d/player/player_context.h"

namespace fw2d {

void drawLevelBadge(int32_t x, int32_t y, int32_t level)
{
    const SpriteSet& badges = playerContext().levelBadges;
    if (level < 0 || level >= badges.frameCount)
        return;
    spriteDraw(badges, x, y, level);
}

void drawMyLevelBadge(int32_t x, int32_t y)
{
    if (const PlayerRecord* record = playerRecord())
        drawLevelBadge(x, y, record->level);
}

} // namespace fw2d
