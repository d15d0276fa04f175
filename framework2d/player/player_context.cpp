/*
 * Selects the context the player functions work on: the latest ScopedPlayerContext, else a default
 * built on first use. Scopes must end in reverse order, as each restores the one before it.
 */
#include "framework2d/player/player_context.h"

namespace fw2d {
namespace {

PlayerContext* current = nullptr;

PlayerContext& defaultContext()
{
    static PlayerContext context;
    return context;
}

} // namespace

PlayerContext& playerContext() { return current ? *current : defaultContext(); }

ScopedPlayerContext::ScopedPlayerContext() : mine_(std::make_unique<PlayerContext>()), earlier_(current)
{
    current = mine_.get();
}

ScopedPlayerContext::~ScopedPlayerContext() { current = earlier_; }

} // namespace fw2d
