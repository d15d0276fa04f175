#include "billiards/protocol/server_records.h"

#include <algorithm>
#include <cmath>

namespace billiards {

const std::array<std::array<uint16_t, 8>, 5> kUserInfoResultOffsets = {{
    {88, 92, 96, 100, 104, 108, 112, 116},
    {120, 124, 128, 132, 136, 140, 144, 148},
    {152, 156, 160, 164, 0, 168, 172, 176},
    {180, 184, 188, 192, 0, 196, 200, 204},
    {208, 212, 216, 220, 224, 228, 232, 236},
}};

int resultColumnFor(int32_t gameType)
{
    switch (gameType) {
    case 1:
    case 6:
    case 7:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    default:
        return 0;
    }
}

const IconScore& UserEntry::pairFor(int32_t gameType) const { return pairs[resultColumnFor(gameType)]; }

namespace {

bool finite(float v) { return std::isfinite(v); }

// How many entries of `entrySize` from `first` a count may name: the count
// itself, cut to the block and to `capacity`; none for a count below 1.
int entriesToRead(int32_t count, size_t first, size_t entrySize, int capacity)
{
    int fit = static_cast<int>((kGameMessageSize - first) / entrySize);
    return std::clamp(count, 0, std::min(fit, capacity));
}

void readUserEntry(const BlockReader& in, size_t at, UserEntry& u)
{
    u.name = in.text(at + UserEntryLayout::name, kUserIdSize);
    u.level = in.i32(at + UserEntryLayout::level);
    for (int k = 0; k < 5; ++k) {
        u.pairs[k].icon = in.i32(at + UserEntryLayout::pairs + 8 * k);
        u.pairs[k].score = in.i32(at + UserEntryLayout::pairs + 8 * k + 4);
    }
}

void writeUserEntry(BlockWriter& w, size_t at, const UserEntry& u)
{
    w.text(at + UserEntryLayout::name, kUserIdSize, u.name);
    w.i32(at + UserEntryLayout::level, u.level);
    for (int k = 0; k < 5; ++k) {
        w.i32(at + UserEntryLayout::pairs + 8 * k, u.pairs[k].icon);
        w.i32(at + UserEntryLayout::pairs + 8 * k + 4, u.pairs[k].score);
    }
}

void readPlayerInts(const BlockReader& in, size_t at, PlayerInts& v)
{
    for (int i = 0; i < 4; ++i)
        v[i] = in.i32(at + 4 * i);
}

void writePlayerInts(BlockWriter& w, size_t at, const PlayerInts& v)
{
    for (int i = 0; i < 4; ++i)
        w.i32(at + 4 * i, v[i]);
}

void writeBalls(BlockWriter& w, size_t xAt, size_t yAt, const BallFloats& x, const BallFloats& y)
{
    for (int i = 0; i < kBallSlots; ++i) {
        w.f32(xAt + 4 * i, x[i]);
        w.f32(yAt + 4 * i, y[i]);
    }
}

int32_t cueBallOrNone(int32_t v) { return (v == 0 || v == 1) ? v : -1; }

GameBlock nameResultValue(int32_t code, const std::string& name, int32_t result, int32_t value)
{
    GameBlock b = blockOf(code);
    BlockWriter w(b);
    w.text(NameResultValueLayout::name, kUserIdSize, name);
    w.i32(NameResultValueLayout::result, result);
    w.i32(NameResultValueLayout::value, value);
    return b;
}

void readNameResultValue(const GameBlock& b, std::string& name, int32_t& result, int32_t& value)
{
    BlockReader in(b);
    name = in.text(NameResultValueLayout::name, kUserIdSize);
    result = in.i32(NameResultValueLayout::result);
    value = in.i32(NameResultValueLayout::value);
}

} // namespace

// ---- reading ----

void decode(const GameBlock& b, LoginResultMessage& m)
{
    BlockReader in(b);
    m.status = in.i32(LoginResultLayout::status);
    m.version = in.text(LoginResultLayout::version, kVersionSize);
    m.gameType = in.i32(LoginResultLayout::gameType);
}

void decode(const GameBlock& b, UserDroppedMessage& m)
{
    BlockReader in(b);
    m.name = in.text(UserDroppedLayout::name, kUserIdSize);
    m.kind = in.i32(UserDroppedLayout::kind);
}

void decode(const GameBlock& b, RoomMoveMessage& m)
{
    BlockReader in(b);
    m.room = in.i32(RoomMoveLayout::room);
    m.name = in.text(RoomMoveLayout::name, kUserIdSize);
}

void decode(const GameBlock& b, UserEnteredMessage& m)
{
    BlockReader in(b);
    m.name = in.text(UserEnteredLayout::name, kUserIdSize);
    m.flag = in.i32(UserEnteredLayout::flag);
}

void decode(const GameBlock& b, RoomEntryMessage& m)
{
    BlockReader in(b);
    m.count = in.i32(RoomEntryLayout::count);
    int n = entriesToRead(m.count, RoomEntryLayout::entries, RoomEntryLayout::entrySize, RoomEntryLayout::maxEntries);
    m.rooms.assign(n, RoomEntry{});
    for (int i = 0; i < n; ++i) {
        size_t at = RoomEntryLayout::entries + RoomEntryLayout::entrySize * i;
        RoomEntry& e = m.rooms[i];
        e.inUse = in.i32(at + RoomEntryLayout::inUse);
        e.room = in.i32(at + RoomEntryLayout::room);
        e.title = in.text(at + RoomEntryLayout::title, kTitleSize);
        e.players = in.i32(at + RoomEntryLayout::players);
        e.passwordFlag = in.i32(at + RoomEntryLayout::passwordFlag);
        e.playing = in.i32(at + RoomEntryLayout::playing);
    }
}

void decode(const GameBlock& b, UserListMessage& m)
{
    BlockReader in(b);
    m.count = in.i32(UserListLayout::count);
    int n = entriesToRead(m.count, UserListLayout::entries, UserEntryLayout::size, UserListLayout::maxEntries);
    m.users.assign(n, UserEntry{});
    for (int i = 0; i < n; ++i)
        readUserEntry(in, UserListLayout::entries + UserEntryLayout::size * i, m.users[i]);
}

void decode(const GameBlock& b, UserChangedMessage& m) { readUserEntry(BlockReader(b), UserChangedLayout::user, m.user); }

void decode(const GameBlock& b, LeaveResultMessage& m) { m.result = BlockReader(b).i32(LeaveResultLayout::result); }

void decode(const GameBlock& b, RoomStateMessage& m)
{
    BlockReader in(b);
    using L = RoomStateLayout;
    m.room = in.i32(L::room);
    m.title = in.text(L::title, kTitleSize);
    m.option = in.i32(L::option);
    m.inGame = in.i32(L::inGame);
    m.giveupMode = in.i32(L::giveupMode);
    m.timeLimit = in.i32(L::timeLimit);
    int n = entriesToRead(in.i32(L::memberCount), L::members, L::memberSize, kRoomMembers);
    m.members.assign(n, RoomMember{});
    for (int i = 0; i < n; ++i) {
        size_t at = L::members + L::memberSize * i;
        RoomMember& r = m.members[i];
        r.name = in.text(at + L::name, kUserIdSize);
        r.entryValue = in.i32(at + L::entryValue);
        r.handicap = in.i32(at + L::handicap);
        r.remaining = in.i32(at + L::remaining);
        r.threeBallHandicap = in.i32(at + L::threeBallHandicap);
        r.finishingShot = in.i32(at + L::finishingShot);
        r.shownValue = in.i32(at + L::shownValue);
        r.team = in.i32(at + L::team);
        r.ready = in.i32(at + L::ready);
        r.inGameValue = in.i32(at + L::inGameValue);
    }
}

void decode(const GameBlock& b, UserLeftMessage& m) { m.name = BlockReader(b).text(UserLeftLayout::name, kUserIdSize); }

void decode(const GameBlock& b, ChatMessage& m)
{
    BlockReader in(b);
    m.name = in.text(ChatMessageLayout::name, kUserIdSize);
    m.text = in.text(ChatMessageLayout::text, kChatTextSize);
    m.kind = in.i32(ChatMessageLayout::kind);
}

void decode(const GameBlock& b, UserInfoMessage& m)
{
    BlockReader in(b);
    using L = UserInfoLayout;
    m.found = in.i32(L::found);
    m.name = in.text(L::name, kUserIdSize);
    m.secondText = in.text(L::secondText, L::secondTextSize);
    m.timeValue = in.i32(L::timeValue);
    m.location = in.i32(L::location);
    m.field4 = in.i32(L::field4);
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 8; ++k) {
            uint16_t at = kUserInfoResultOffsets[c][k];
            m.results[c][k] = at ? in.i32(at) : 0;
        }
}

void decode(const GameBlock& b, RoomOptionMessage& m)
{
    BlockReader in(b);
    m.valid = in.i32(ValidValueLayout::valid);
    m.option = in.i32(ValidValueLayout::value);
}

void decode(const GameBlock& b, TimeLimitMessage& m)
{
    BlockReader in(b);
    m.valid = in.i32(ValidValueLayout::valid);
    m.seconds = in.i32(ValidValueLayout::value);
}

void decode(const GameBlock& b, TeamChangeMessage& m) { readNameResultValue(b, m.name, m.result, m.team); }
void decode(const GameBlock& b, GameRequestMessage& m) { readNameResultValue(b, m.name, m.result, m.request); }
void decode(const GameBlock& b, GiveupModeMessage& m) { readNameResultValue(b, m.name, m.valid, m.mode); }
void decode(const GameBlock& b, LeaveReserveMessage& m) { readNameResultValue(b, m.name, m.valid, m.reserved); }

void decode(const GameBlock& b, GiveupMessage& m)
{
    int32_t unused = 0;
    readNameResultValue(b, m.name, m.result, unused);
}

void decode(const GameBlock& b, MoneyMessage& m)
{
    BlockReader in(b);
    using L = MoneyLayout;
    int n = entriesToRead(in.i32(L::count), L::entries, L::entrySize, L::maxEntries);
    m.entries.assign(n, MoneyEntry{});
    for (int i = 0; i < n; ++i) {
        size_t at = L::entries + L::entrySize * i;
        MoneyEntry& e = m.entries[i];
        e.name = in.text(at + L::name, kUserIdSize);
        e.result = in.i32(at + L::result);
        e.money = in.i32(at + L::money);
        e.team = in.i32(at + L::team);
    }
}

void decode(const GameBlock& b, WinnerMessage& m)
{
    BlockReader in(b);
    m.name = in.text(WinnerLayout::name, kUserIdSize);
    m.place = in.i32(WinnerLayout::place);
    m.teamGame = in.i32(WinnerLayout::teamGame);
    m.team = in.i32(WinnerLayout::team);
}

void decode(const GameBlock& b, TurnMessage& m)
{
    BlockReader in(b);
    using L = TurnLayout;
    m.name = in.text(L::name, kUserIdSize);
    m.shotValue = in.i32(L::shotValue);
    m.nextShooter = in.text(L::nextShooter, kUserIdSize);
    for (int i = 0; i < kBallSlots; ++i) {
        m.x[i] = in.f32(L::x + 4 * i);
        m.y[i] = in.f32(L::y + 4 * i);
        m.positionValid[i] = finite(m.x[i]) && finite(m.y[i]);
        m.inPlay[i] = in.i32(L::inPlay + 4 * i);
    }
    m.counter = in.i32(L::counter);
    readPlayerInts(in, L::change, m.change);
    readPlayerInts(in, L::shownValue, m.shownValue);
    readPlayerInts(in, L::remaining, m.remaining);
    readPlayerInts(in, L::finishing, m.finishing);
    m.clock = in.i32(L::clock);
    m.cueBall = cueBallOrNone(in.i32(L::cueBall));
    m.lastPlayer = in.i32(L::lastPlayer);
    m.combo = in.i32(L::combo);
}

bool decode(const GameBlock& b, GameStartMessage& m)
{
    BlockReader in(b);
    using L = GameStartLayout;
    m.status = in.i32(L::status);
    m.firstShooter = in.text(L::firstShooter, kUserIdSize);
    bool ok = true;
    for (int i = 0; i < kBallSlots; ++i) {
        m.x[i] = in.f32(L::x + 4 * i);
        m.y[i] = in.f32(L::y + 4 * i);
        ok = ok && finite(m.x[i]) && finite(m.y[i]);
    }
    m.cueBall = cueBallOrNone(in.i32(L::cueBall));
    m.timeValue = in.i32(L::timeValue);
    return ok;
}

bool decode(const GameBlock& b, AimMessage& m)
{
    BlockReader in(b);
    m.valid = in.i32(AimMessageLayout::valid);
    m.aimX = in.f32(AimMessageLayout::aimX);
    m.aimY = in.f32(AimMessageLayout::aimY);
    return finite(m.aimX) && finite(m.aimY);
}

bool decode(const GameBlock& b, BallFixMessage& m)
{
    BlockReader in(b);
    m.kind = in.i32(BallFixMessageLayout::kind);
    m.ball = in.i32(BallFixMessageLayout::ball);
    m.x = in.f32(BallFixMessageLayout::x);
    m.y = in.f32(BallFixMessageLayout::y);
    return finite(m.x) && finite(m.y) && m.ball >= 0 && m.ball < kBallSlots;
}

// ---- writing ----

GameBlock encode(const LoginResultMessage& m)
{
    GameBlock b = blockOf(SM_LOGIN_RESULT);
    BlockWriter w(b);
    w.i32(LoginResultLayout::status, m.status);
    w.text(LoginResultLayout::version, kVersionSize, m.version);
    w.i32(LoginResultLayout::gameType, m.gameType);
    return b;
}

GameBlock encode(const UserDroppedMessage& m)
{
    GameBlock b = blockOf(SM_USER_DROPPED);
    BlockWriter w(b);
    w.text(UserDroppedLayout::name, kUserIdSize, m.name);
    w.i32(UserDroppedLayout::kind, m.kind);
    return b;
}

GameBlock encode(const RoomMoveMessage& m)
{
    GameBlock b = blockOf(SM_ROOM_MOVE);
    BlockWriter w(b);
    w.i32(RoomMoveLayout::room, m.room);
    w.text(RoomMoveLayout::name, kUserIdSize, m.name);
    return b;
}

GameBlock encode(const UserEnteredMessage& m)
{
    GameBlock b = blockOf(SM_USER_ENTERED);
    BlockWriter w(b);
    w.text(UserEnteredLayout::name, kUserIdSize, m.name);
    w.i32(UserEnteredLayout::flag, m.flag);
    return b;
}

GameBlock encode(const RoomEntryMessage& m)
{
    GameBlock b = blockOf(SM_ROOM_ENTRY);
    BlockWriter w(b);
    w.i32(RoomEntryLayout::count, m.count);
    int n = std::min<int>(static_cast<int>(m.rooms.size()), RoomEntryLayout::maxEntries);
    for (int i = 0; i < n; ++i) {
        size_t at = RoomEntryLayout::entries + RoomEntryLayout::entrySize * i;
        const RoomEntry& e = m.rooms[i];
        w.i32(at + RoomEntryLayout::inUse, e.inUse);
        w.i32(at + RoomEntryLayout::room, e.room);
        w.text(at + RoomEntryLayout::title, kTitleSize, e.title);
        w.i32(at + RoomEntryLayout::players, e.players);
        w.i32(at + RoomEntryLayout::passwordFlag, e.passwordFlag);
        w.i32(at + RoomEntryLayout::playing, e.playing);
    }
    return b;
}

GameBlock encode(const UserListMessage& m)
{
    GameBlock b = blockOf(SM_USER_LIST);
    BlockWriter w(b);
    w.i32(UserListLayout::count, m.count);
    int n = std::min<int>(static_cast<int>(m.users.size()), UserListLayout::maxEntries);
    for (int i = 0; i < n; ++i)
        writeUserEntry(w, UserListLayout::entries + UserEntryLayout::size * i, m.users[i]);
    return b;
}

GameBlock encode(const UserChangedMessage& m)
{
    GameBlock b = blockOf(SM_USER_CHANGED);
    BlockWriter w(b);
    writeUserEntry(w, UserChangedLayout::user, m.user);
    return b;
}

GameBlock encode(const LeaveResultMessage& m)
{
    GameBlock b = blockOf(SM_LEAVE_RESULT);
    BlockWriter(b).i32(LeaveResultLayout::result, m.result);
    return b;
}

GameBlock encode(const RoomStateMessage& m, int32_t code)
{
    GameBlock b = blockOf(code);
    BlockWriter w(b);
    using L = RoomStateLayout;
    w.i32(L::room, m.room);
    w.text(L::title, kTitleSize, m.title);
    int n = std::min<int>(static_cast<int>(m.members.size()), kRoomMembers);
    w.i32(L::memberCount, n);
    w.i32(L::option, m.option);
    w.i32(L::inGame, m.inGame);
    w.i32(L::giveupMode, m.giveupMode);
    w.i32(L::timeLimit, m.timeLimit);
    for (int i = 0; i < n; ++i) {
        size_t at = L::members + L::memberSize * i;
        const RoomMember& r = m.members[i];
        w.text(at + L::name, kUserIdSize, r.name);
        w.i32(at + L::entryValue, r.entryValue);
        w.i32(at + L::handicap, r.handicap);
        w.i32(at + L::remaining, r.remaining);
        w.i32(at + L::threeBallHandicap, r.threeBallHandicap);
        w.i32(at + L::finishingShot, r.finishingShot);
        w.i32(at + L::shownValue, r.shownValue);
        w.i32(at + L::team, r.team);
        w.i32(at + L::ready, r.ready);
        w.i32(at + L::inGameValue, r.inGameValue);
    }
    return b;
}

GameBlock encode(const UserLeftMessage& m)
{
    GameBlock b = blockOf(SM_USER_LEFT);
    BlockWriter(b).text(UserLeftLayout::name, kUserIdSize, m.name);
    return b;
}

GameBlock encode(const ChatMessage& m)
{
    GameBlock b = blockOf(SM_CHAT);
    BlockWriter w(b);
    w.text(ChatMessageLayout::name, kUserIdSize, m.name);
    w.text(ChatMessageLayout::text, kChatTextSize, m.text);
    w.i32(ChatMessageLayout::kind, m.kind);
    return b;
}

GameBlock encode(const UserInfoMessage& m)
{
    GameBlock b = blockOf(SM_USER_INFO);
    BlockWriter w(b);
    using L = UserInfoLayout;
    w.i32(L::found, m.found);
    w.text(L::name, kUserIdSize, m.name);
    w.text(L::secondText, L::secondTextSize, m.secondText);
    w.i32(L::timeValue, m.timeValue);
    w.i32(L::location, m.location);
    w.i32(L::field4, m.field4);
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 8; ++k)
            if (uint16_t at = kUserInfoResultOffsets[c][k])
                w.i32(at, m.results[c][k]);
    return b;
}

GameBlock encode(const RoomOptionMessage& m)
{
    GameBlock b = blockOf(SM_ROOM_OPTION);
    BlockWriter w(b);
    w.i32(ValidValueLayout::valid, m.valid);
    w.i32(ValidValueLayout::value, m.option);
    return b;
}

GameBlock encode(const TimeLimitMessage& m)
{
    GameBlock b = blockOf(SM_TIME_LIMIT);
    BlockWriter w(b);
    w.i32(ValidValueLayout::valid, m.valid);
    w.i32(ValidValueLayout::value, m.seconds);
    return b;
}

GameBlock encode(const TeamChangeMessage& m) { return nameResultValue(SM_TEAM_CHANGE, m.name, m.result, m.team); }
GameBlock encode(const GameRequestMessage& m) { return nameResultValue(SM_GAME_REQUEST, m.name, m.result, m.request); }
GameBlock encode(const GiveupModeMessage& m) { return nameResultValue(SM_GIVEUP_MODE, m.name, m.valid, m.mode); }
GameBlock encode(const LeaveReserveMessage& m) { return nameResultValue(SM_LEAVE_RESERVE, m.name, m.valid, m.reserved); }

GameBlock encode(const GiveupMessage& m)
{
    GameBlock b = blockOf(SM_GIVEUP);
    BlockWriter w(b);
    w.text(NameResultValueLayout::name, kUserIdSize, m.name);
    w.i32(NameResultValueLayout::result, m.result);
    return b;
}

GameBlock encode(const GameStartMessage& m)
{
    GameBlock b = blockOf(SM_GAME_START);
    BlockWriter w(b);
    using L = GameStartLayout;
    w.i32(L::status, m.status);
    w.text(L::firstShooter, kUserIdSize, m.firstShooter);
    writeBalls(w, L::x, L::y, m.x, m.y);
    w.i32(L::cueBall, m.cueBall);
    w.i32(L::timeValue, m.timeValue);
    return b;
}

GameBlock encode(const AimMessage& m)
{
    GameBlock b = blockOf(SM_AIM);
    BlockWriter w(b);
    w.i32(AimMessageLayout::valid, m.valid);
    w.f32(AimMessageLayout::aimX, m.aimX);
    w.f32(AimMessageLayout::aimY, m.aimY);
    return b;
}

GameBlock encode(const TurnMessage& m)
{
    GameBlock b = blockOf(SM_TURN);
    BlockWriter w(b);
    using L = TurnLayout;
    w.text(L::name, kUserIdSize, m.name);
    w.i32(L::shotValue, m.shotValue);
    w.text(L::nextShooter, kUserIdSize, m.nextShooter);
    writeBalls(w, L::x, L::y, m.x, m.y);
    for (int i = 0; i < kBallSlots; ++i)
        w.i32(L::inPlay + 4 * i, m.inPlay[i]);
    w.i32(L::counter, m.counter);
    writePlayerInts(w, L::change, m.change);
    writePlayerInts(w, L::shownValue, m.shownValue);
    writePlayerInts(w, L::remaining, m.remaining);
    writePlayerInts(w, L::finishing, m.finishing);
    w.i32(L::clock, m.clock);
    w.i32(L::cueBall, m.cueBall);
    w.i32(L::lastPlayer, m.lastPlayer);
    w.i32(L::combo, m.combo);
    return b;
}

GameBlock encode(const BallFixMessage& m)
{
    GameBlock b = blockOf(SM_BALL_FIX);
    BlockWriter w(b);
    w.i32(BallFixMessageLayout::kind, m.kind);
    w.i32(BallFixMessageLayout::ball, m.ball);
    w.f32(BallFixMessageLayout::x, m.x);
    w.f32(BallFixMessageLayout::y, m.y);
    return b;
}

GameBlock encode(const MoneyMessage& m)
{
    GameBlock b = blockOf(SM_MONEY);
    BlockWriter w(b);
    using L = MoneyLayout;
    int n = std::min<int>(static_cast<int>(m.entries.size()), L::maxEntries);
    w.i32(L::count, n);
    for (int i = 0; i < n; ++i) {
        size_t at = L::entries + L::entrySize * i;
        const MoneyEntry& e = m.entries[i];
        w.text(at + L::name, kUserIdSize, e.name);
        w.i32(at + L::result, e.result);
        w.i32(at + L::money, e.money);
        w.i32(at + L::team, e.team);
    }
    return b;
}

GameBlock encode(const WinnerMessage& m)
{
    GameBlock b = blockOf(SM_WINNER);
    BlockWriter w(b);
    w.text(WinnerLayout::name, kUserIdSize, m.name);
    w.i32(WinnerLayout::place, m.place);
    w.i32(WinnerLayout::teamGame, m.teamGame);
    w.i32(WinnerLayout::team, m.team);
    return b;
}

} // namespace billiards
