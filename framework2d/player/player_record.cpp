/*
 * Allocates the local player's record in the current context, loads the level badges and sets the
 * session defaults.
 */
#include "framework2d/player/player_record.h"

#include "framework2d/core/utilities.h"
#include "framework2d/player/player_context.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

namespace fw2d {

int playerRecordInit(WorkPool& pool)
{
    PlayerContext& context = playerContext();
    context.record = poolAllocArray<PlayerRecord>(pool, 1);
    if (!context.record) {
        errorBox(plat::cp949("에러").c_str(), "%s", plat::cp949("메모리가 모자랍니다.").c_str());
        return 0;
    }
    if (!spriteSetLoad(context.levelBadges, "Sprite\\playerLevel.spr", pool)) {
        errorBox(plat::cp949("에러").c_str(), "%s", plat::cp949("Sprite\\playerLevel.spr 파일이 없습니다.").c_str());
        return 0;
    }
    // Needs the record stored above, as the reset does nothing without one.
    playerRecordReset();
    return 1;
}

void playerRecordReset()
{
    PlayerRecord* record = playerRecord();
    if (!record)
        return;
    // Only chat, channel and option fields are reset here; money and its class keep their values.
    record->lastChatTime = plat::timeGetTime();
    record->lastChatText[0] = 0;
    record->channelGroup = 0;
    record->channelIndex = 0;
    record->subChannelIndex = 0;
    record->inviteAccept = 1;
    record->whisperAccept = 1;
    record->wideLayout = 0;
    record->waitingOnly = 0;
}

// Sets both fields together so that the class matches the amount. It uses the current context's
// profile, so changing the profile later does not update the stored class.
void playerSetMoney(PlayerRecord& record, uint64_t money)
{
    record.money = money;
    record.moneyClass = moneyClassOf(moneyClasses(), money);
}

} // namespace fw2d
