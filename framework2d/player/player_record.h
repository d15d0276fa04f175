#pragma once
// The local player's record: filled by the login, read and updated by the
// screens. It is taken from the main pool, so it stays a plain record.
#include "framework2d/core/work_pool.h"

#include <cstdint>

namespace fw2d {

constexpr int playerNameSize = 14;     // 13 characters and the NUL
constexpr int playerProfileSize = 128; // 80 used
constexpr int chatTextSize = 128;
constexpr int guildNameSize = 10;      // 8 bytes from the login and two NULs

enum : uint16_t { SexMale = 1 };  // anything else is female
enum : uint32_t { GuildMember = 0, GuildSubMaster = 8, GuildMaster = 9 };

struct PlayerRecord {
    char name[playerNameSize];
    uint16_t sex;
    uint16_t age;
    char profile[playerProfileSize];
    char userId[playerNameSize];
    uint32_t roomNumber;       // the room that join and make requests name
    uint32_t channelGroup;
    uint32_t channelIndex;
    uint32_t subChannelIndex;
    uint32_t capacity;
    uint32_t lastChatTime;     // ms, for the chat rate limit
    char lastChatText[chatTextSize];
    uint16_t invitedRoom;
    uint64_t money;            // units of 100 won; change it with playerSetMoney
    uint16_t moneyClass;
    uint16_t level;            // frame of the level badge
    uint16_t bodyType;         // 1 to 3; other values draw the default avatar
    uint16_t face;
    uint16_t hair;
    uint16_t clothes;
    uint16_t pants;
    uint16_t accessory;
    uint32_t games;
    uint32_t wins;
    uint32_t inviteAccept;
    uint32_t whisperAccept;
    uint32_t wideLayout;       // wide waiting-room board
    uint32_t waitingOnly;      // the user list shows only users in no room
    uint32_t gamesAtLogin;
    uint32_t winsAtLogin;
    uint64_t moneyAtLogin;
    uint32_t guildRank;
    char guildName[guildNameSize];
    uint32_t eventResult;      // all-in event prize 3, 4 or 5; 0 none
    uint32_t eventPageTime;    // ms
};

// Takes the record from the pool and loads the level badges ("Sprite\playerLevel.spr")
// into it, then playerRecordReset. 1, or 0 after an "에러" box.
int playerRecordInit(WorkPool& pool);

// Chat state, channel place and the accept and layout flags to their start values.
void playerRecordReset();

// Stores the money and recomputes its class with the context's profile.
void playerSetMoney(PlayerRecord& record, uint64_t money);

} // namespace fw2d
