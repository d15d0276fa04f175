#pragma once
// Everything the player area keeps between calls: the client's money
// classes, the local player's record, the level badges and the avatar cache.
// The operations work on the current context, which a test replaces with a
// fresh one (ScopedPlayerContext).
#include "framework2d/gfx/sprite.h"
#include "framework2d/player/avatar_cache.h"
#include "framework2d/player/money_class.h"
#include "framework2d/player/player_record.h"

#include <memory>

namespace fw2d {

struct PlayerContext {
    const MoneyClassProfile* moneyClasses = &pokerMoneyClasses();
    PlayerRecord* record = nullptr;  // from playerRecordInit
    SpriteSet levelBadges;           // "Sprite\playerLevel.spr"
    AvatarCache avatars;
};

PlayerContext& playerContext();
// The local player's record; null before playerRecordInit.
inline PlayerRecord* playerRecord() { return playerContext().record; }
// The local player's user ID (CP949); empty before playerRecordInit.
inline const char* ownUserId()
{
    PlayerRecord* record = playerRecord();
    return record ? record->userId : "";
}
// The current client's money classes and level names.
inline const MoneyClassProfile& moneyClasses() { return *playerContext().moneyClasses; }
inline const char* levelName(int moneyClass) { return levelNameOf(moneyClasses(), moneyClass); }

class ScopedPlayerContext {
public:
    ScopedPlayerContext();
    ~ScopedPlayerContext();
    ScopedPlayerContext(const ScopedPlayerContext&) = delete;
    ScopedPlayerContext& operator=(const ScopedPlayerContext&) = delete;
    PlayerContext& operator*() const { return *mine_; }
    PlayerContext* operator->() const { return mine_.get(); }

private:
    std::unique_ptr<PlayerContext> mine_;
    PlayerContext* earlier_;
};

} // namespace fw2d
