/*
 * Turns fixed-size message blocks into records and records back into blocks. Each record type has
 * one field description, a template over the reader or the writer, so both directions use the same
 * offsets. A decode call resets the record, then lets the reader walk the description; an encode
 * call makes a block with its message code and lets the writer walk the same one. Records that
 * hold others, such as lists and rooms, hand each entry to that entry's own description with a
 * shifted base. Nothing is kept between calls; the one shared object is a constant offset table.
 */
#include "billiards/protocol/server_records.h"

#include "billiards/protocol/record_io.h"

#include <cmath>

namespace billiards {

// Each row is a column and each place in it a result. Columns 2 and 3 lack the fifth result, and
// the sixth follows directly: 164, then 168. Zero can mark the gap because offset 0 holds the
// message code and so is no result's place. The last result, at 236, ends at 240, the record's
// size.
const std::array<std::array<uint16_t, 8>, 5> kUserInfoResultOffsets = {{
    {88, 92, 96, 100, 104, 108, 112, 116},
    {120, 124, 128, 132, 136, 140, 144, 148},
    {152, 156, 160, 164, 0, 168, 172, 176},
    {180, 184, 188, 192, 0, 196, 200, 204},
    {208, 212, 216, 220, 224, 228, 232, 236},
}};

// The answer stays within 0..4 for every input, negative ones included, and pairFor indexes with
// it unchecked. A new case must keep to that range or the arrays must grow with it.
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

// Returns a reference into this entry, so it must not outlive the entry or a change to the list
// that holds it.
const IconScore& UserEntry::pairFor(int32_t gameType) const { return pairs[resultColumnFor(gameType)]; }

namespace {

// Applied on reading only: a received 5 becomes -1 and the record is still accepted. The writer
// ignores the check and would send 5 as it is.
int32_t cueBallOrNone(int32_t v) { return (v == 0 || v == 1) ? v : -1; }

} // namespace

// ---- the records' descriptions: offset, kind and the check on reading ----
// (in the records' own namespace, where the readers and writers look for them)

template <class Io>
void fields(Io& io, LoginResultMessage& m)
{
    // Each call carries its own offset, so the order of these calls does not affect the layout.
    // Order matters only where one field's value is needed by a later call.
    io.i32(LoginResultLayout::status, m.status);
    io.text(LoginResultLayout::version, kVersionSize, m.version);
    io.i32(LoginResultLayout::gameType, m.gameType);
}

template <class Io>
void fields(Io& io, UserDroppedMessage& m)
{
    io.text(UserDroppedLayout::name, kUserIdSize, m.name);
    io.i32(UserDroppedLayout::kind, m.kind);
}

template <class Io>
void fields(Io& io, RoomMoveMessage& m)
{
    io.i32(RoomMoveLayout::room, m.room);
    io.text(RoomMoveLayout::name, kUserIdSize, m.name);
}

template <class Io>
void fields(Io& io, UserEnteredMessage& m)
{
    io.text(UserEnteredLayout::name, kUserIdSize, m.name);
    io.i32(UserEnteredLayout::flag, m.flag);
}

template <class Io>
void fields(Io& io, RoomEntry& e)
{
    using L = RoomEntryLayout;
    // Offsets here count from the start of the entry, not of the block: the second room's title
    // lies at 8 + 52 + 8 = 68.
    io.i32(L::inUse, e.inUse);
    io.i32(L::room, e.room);
    io.text(L::title, kTitleSize, e.title);
    io.i32(L::players, e.players);
    io.i32(L::passwordFlag, e.passwordFlag);
    io.i32(L::playing, e.playing);
}

template <class Io>
void fields(Io& io, RoomEntryMessage& m)
{
    using L = RoomEntryLayout;
    // The count must come before the entries, since the reader sizes the vector from it. A
    // received 20 stays 20 in m.count, but only 9 rooms are read. On writing, m.count is sent as
    // it stands and is not taken from the vector, so whoever fills the record must set both.
    io.i32(L::count, m.count);
    io.entries(m.count, L::entries, L::entrySize, L::maxEntries, m.rooms);
}

template <class Io>
void fields(Io& io, UserEntry& u)
{
    io.text(UserEntryLayout::name, kUserIdSize, u.name);
    io.i32(UserEntryLayout::level, u.level);
    for (int k = 0; k < 5; ++k) {
        // Pair k starts at 28 + 8k, icon first and score four bytes on. The last pair takes 60 and
        // 64 and ends at 68, the entry's size, so a sixth pair would run into the next user.
        io.i32(UserEntryLayout::pairs + 8 * k, u.pairs[k].icon);
        io.i32(UserEntryLayout::pairs + 8 * k + 4, u.pairs[k].score);
    }
}

template <class Io>
void fields(Io& io, UserListMessage& m)
{
    // Read first for the same reason as in the room list. Seven users of 68 bytes end at 484; an
    // eighth would pass the end of the 512-byte block.
    io.i32(UserListLayout::count, m.count);
    io.entries(m.count, UserListLayout::entries, UserEntryLayout::size, UserListLayout::maxEntries, m.users);
}

template <class Io>
void fields(Io& io, UserChangedMessage& m)
{
    // The user's description is reused with its base moved by 4, so the level, at 24 within the
    // entry, is read at 28 of the block.
    io.record(UserChangedLayout::user, m.user);
}

template <class Io>
void fields(Io& io, LeaveResultMessage& m)
{
    io.i32(LeaveResultLayout::result, m.result);
}

template <class Io>
void fields(Io& io, RoomMember& r)
{
    using L = RoomStateLayout;
    io.text(L::name, kUserIdSize, r.name);
    io.i32(L::entryValue, r.entryValue);
    io.i32(L::handicap, r.handicap);
    io.i32(L::remaining, r.remaining);
    io.i32(L::threeBallHandicap, r.threeBallHandicap);
    io.i32(L::finishingShot, r.finishingShot);
    io.i32(L::shownValue, r.shownValue);
    io.i32(L::team, r.team);
    io.i32(L::ready, r.ready);
    io.i32(L::inGameValue, r.inGameValue);
}

template <class Io>
void fields(Io& io, RoomStateMessage& m)
{
    using L = RoomStateLayout;
    io.i32(L::room, m.room);
    io.text(L::title, kTitleSize, m.title);
    io.i32(L::option, m.option);
    io.i32(L::inGame, m.inGame);
    io.i32(L::giveupMode, m.giveupMode);
    io.i32(L::timeLimit, m.timeLimit);
    // The record has no count field: the writer derives it from the vector, at most 4. On reading,
    // a count of 6 gives four members and the other two are dropped; a count below 1 gives none.
    io.counted(L::memberCount, L::members, L::memberSize, kRoomMembers, m.members);
}

template <class Io>
void fields(Io& io, UserLeftMessage& m)
{
    io.text(UserLeftLayout::name, kUserIdSize, m.name);
}

template <class Io>
void fields(Io& io, ChatMessage& m)
{
    io.text(ChatMessageLayout::name, kUserIdSize, m.name);
    io.text(ChatMessageLayout::text, kChatTextSize, m.text);
    io.i32(ChatMessageLayout::kind, m.kind);
}

template <class Io>
void fields(Io& io, UserInfoMessage& m)
{
    using L = UserInfoLayout;
    io.i32(L::found, m.found);
    io.text(L::name, kUserIdSize, m.name);
    io.text(L::secondText, L::secondTextSize, m.secondText);
    io.i32(L::timeValue, m.timeValue);
    io.i32(L::location, m.location);
    io.i32(L::field4, m.field4);
    // The zero test guards both directions. Without it the writer would put a result over the
    // message code at offset 0, and the reader would take the code for a result. Skipped places,
    // such as results[2][4], stay 0 after reading.
    for (int c = 0; c < 5; ++c)
        for (int k = 0; k < 8; ++k)
            if (uint16_t at = kUserInfoResultOffsets[c][k])
                io.i32(at, m.results[c][k]);
}

template <class Io>
void fields(Io& io, RoomOptionMessage& m)
{
    // The flag is passed on as received and decoding does not fail on it, so the caller has to
    // test it before using the option.
    io.i32(ValidValueLayout::valid, m.valid);
    io.i32(ValidValueLayout::value, m.option);
}

template <class Io>
void fields(Io& io, TimeLimitMessage& m)
{
    io.i32(ValidValueLayout::valid, m.valid);
    io.i32(ValidValueLayout::value, m.seconds);
}

// The parameters are references so that the reader can fill the caller's fields. Records that name
// their middle field valid use the result slot at 28 for it.
template <class Io>
void nameResultValue(Io& io, std::string& name, int32_t& result, int32_t& value)
{
    io.text(NameResultValueLayout::name, kUserIdSize, name);
    io.i32(NameResultValueLayout::result, result);
    io.i32(NameResultValueLayout::value, value);
}

template <class Io>
void fields(Io& io, TeamChangeMessage& m)
{
    nameResultValue(io, m.name, m.result, m.team);
}

template <class Io>
void fields(Io& io, GameRequestMessage& m)
{
    nameResultValue(io, m.name, m.result, m.request);
}

template <class Io>
void fields(Io& io, GiveupModeMessage& m)
{
    nameResultValue(io, m.name, m.valid, m.mode);
}

template <class Io>
void fields(Io& io, LeaveReserveMessage& m)
{
    nameResultValue(io, m.name, m.valid, m.reserved);
}

template <class Io>
void fields(Io& io, GiveupMessage& m)
{
    // Not done through nameResultValue, because this record has no value field; bytes 32 to 35 are
    // left alone in both directions.
    io.text(NameResultValueLayout::name, kUserIdSize, m.name);
    io.i32(NameResultValueLayout::result, m.result);
}

template <class Io>
void fields(Io& io, GameStartMessage& m)
{
    using L = GameStartLayout;
    io.i32(L::status, m.status);
    io.text(L::firstShooter, kUserIdSize, m.firstShooter);
    // One coordinate that is not finite, in any of the 16 slots, refuses the whole record, whereas
    // a bad cue ball only turns into -1.
    io.reals(L::x, m.x);
    io.reals(L::y, m.y);
    io.i32(L::cueBall, m.cueBall, cueBallOrNone);
    io.i32(L::timeValue, m.timeValue);
}

template <class Io>
void fields(Io& io, AimMessage& m)
{
    io.i32(AimMessageLayout::valid, m.valid);
    // The check does not look at the valid flag: an aim that is not finite refuses the record even
    // when valid is 0.
    io.real(AimMessageLayout::aimX, m.aimX);
    io.real(AimMessageLayout::aimY, m.aimY);
}

template <class Io>
void fields(Io& io, TurnMessage& m)
{
    using L = TurnLayout;
    io.text(L::name, kUserIdSize, m.name);
    io.i32(L::shotValue, m.shotValue);
    io.text(L::nextShooter, kUserIdSize, m.nextShooter);
    // Read without refusal so that one bad ball does not cost the whole turn. The bad number stays
    // in x or y, so positionValid must be consulted before a position is used. It is worked out
    // after both arrays are read and is not part of the block; a record filled by hand must set it
    // to compare equal to its decoded copy.
    io.realsAsSent(L::x, m.x);
    io.realsAsSent(L::y, m.y);
    // A ball whose x or y is not finite keeps its place; the others move.
    if constexpr (Io::reads)
        for (int i = 0; i < kBallSlots; ++i)
            m.positionValid[i] = std::isfinite(m.x[i]) && std::isfinite(m.y[i]);
    io.ints(L::inPlay, m.inPlay);
    io.i32(L::counter, m.counter);
    io.ints(L::change, m.change);
    io.ints(L::shownValue, m.shownValue);
    io.ints(L::remaining, m.remaining);
    io.ints(L::finishing, m.finishing);
    io.i32(L::clock, m.clock);
    io.i32(L::cueBall, m.cueBall, cueBallOrNone);
    io.i32(L::lastPlayer, m.lastPlayer);
    io.i32(L::combo, m.combo);
}

template <class Io>
void fields(Io& io, BallFixMessage& m)
{
    io.i32(BallFixMessageLayout::kind, m.kind);
    // A ball of 16 marks the record as refused, but the walk goes on and m.ball holds 16. It may
    // serve as an array index only after decode has returned true.
    io.index(BallFixMessageLayout::ball, m.ball, kBallSlots);
    io.real(BallFixMessageLayout::x, m.x);
    io.real(BallFixMessageLayout::y, m.y);
}

template <class Io>
void fields(Io& io, MoneyEntry& e)
{
    io.text(MoneyLayout::name, kUserIdSize, e.name);
    io.i32(MoneyLayout::result, e.result);
    io.i32(MoneyLayout::money, e.money);
    io.i32(MoneyLayout::team, e.team);
}

template <class Io>
void fields(Io& io, MoneyMessage& m)
{
    // As with room members, the count comes from the vector on writing and is not kept on reading.
    // Eleven entries of 44 bytes from offset 8 end at 492.
    io.counted(MoneyLayout::count, MoneyLayout::entries, MoneyLayout::entrySize, MoneyLayout::maxEntries, m.entries);
}

template <class Io>
void fields(Io& io, WinnerMessage& m)
{
    io.text(WinnerLayout::name, kUserIdSize, m.name);
    io.i32(WinnerLayout::place, m.place);
    io.i32(WinnerLayout::teamGame, m.teamGame);
    io.i32(WinnerLayout::team, m.team);
}

// ---- reading ----

void decode(const GameBlock& b, LoginResultMessage& m) { readRecord(b, m); }
// The void decoders drop readRecord's answer, which is right only while their descriptions use no
// real or index call. A record that gains one needs a bool decode, or its refusal is lost.
void decode(const GameBlock& b, UserDroppedMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, RoomMoveMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, UserEnteredMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, RoomEntryMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, UserListMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, UserChangedMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, LeaveResultMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, RoomStateMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, UserLeftMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, ChatMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, UserInfoMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, RoomOptionMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, TimeLimitMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, TeamChangeMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, GameRequestMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, GiveupModeMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, LeaveReserveMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, GiveupMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, MoneyMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, WinnerMessage& m) { readRecord(b, m); }
void decode(const GameBlock& b, TurnMessage& m) { readRecord(b, m); }
// These three can refuse. The record has been overwritten by then, so after false its earlier
// contents are gone and the new ones should not be used.
bool decode(const GameBlock& b, GameStartMessage& m) { return readRecord(b, m); }
bool decode(const GameBlock& b, AimMessage& m) { return readRecord(b, m); }
bool decode(const GameBlock& b, BallFixMessage& m) { return readRecord(b, m); }

// ---- writing ----

GameBlock encode(const LoginResultMessage& m) { return writeRecord(SM_LOGIN_RESULT, m); }
// The record is const here, but writeRecord casts that away to call the shared description. A
// description must therefore change the record only in a branch taken when reading, as the turn's
// does.
GameBlock encode(const UserDroppedMessage& m) { return writeRecord(SM_USER_DROPPED, m); }
GameBlock encode(const RoomMoveMessage& m) { return writeRecord(SM_ROOM_MOVE, m); }
GameBlock encode(const UserEnteredMessage& m) { return writeRecord(SM_USER_ENTERED, m); }
GameBlock encode(const RoomEntryMessage& m) { return writeRecord(SM_ROOM_ENTRY, m); }
GameBlock encode(const UserListMessage& m) { return writeRecord(SM_USER_LIST, m); }
GameBlock encode(const UserChangedMessage& m) { return writeRecord(SM_USER_CHANGED, m); }
GameBlock encode(const LeaveResultMessage& m) { return writeRecord(SM_LEAVE_RESULT, m); }
// Two message codes share this layout, so the caller names the code; it cannot be told from the
// record.
GameBlock encode(const RoomStateMessage& m, int32_t code) { return writeRecord(code, m); }
GameBlock encode(const UserLeftMessage& m) { return writeRecord(SM_USER_LEFT, m); }
GameBlock encode(const ChatMessage& m) { return writeRecord(SM_CHAT, m); }
GameBlock encode(const UserInfoMessage& m) { return writeRecord(SM_USER_INFO, m); }
GameBlock encode(const RoomOptionMessage& m) { return writeRecord(SM_ROOM_OPTION, m); }
GameBlock encode(const TimeLimitMessage& m) { return writeRecord(SM_TIME_LIMIT, m); }
GameBlock encode(const TeamChangeMessage& m) { return writeRecord(SM_TEAM_CHANGE, m); }
GameBlock encode(const GameRequestMessage& m) { return writeRecord(SM_GAME_REQUEST, m); }
GameBlock encode(const GiveupModeMessage& m) { return writeRecord(SM_GIVEUP_MODE, m); }
GameBlock encode(const LeaveReserveMessage& m) { return writeRecord(SM_LEAVE_RESERVE, m); }
GameBlock encode(const GiveupMessage& m) { return writeRecord(SM_GIVEUP, m); }
// No check runs on writing: a coordinate that is not finite goes into the block, and decode then
// refuses it.
GameBlock encode(const GameStartMessage& m) { return writeRecord(SM_GAME_START, m); }
GameBlock encode(const AimMessage& m) { return writeRecord(SM_AIM, m); }
GameBlock encode(const TurnMessage& m) { return writeRecord(SM_TURN, m); }
GameBlock encode(const BallFixMessage& m) { return writeRecord(SM_BALL_FIX, m); }
GameBlock encode(const MoneyMessage& m) { return writeRecord(SM_MONEY, m); }
GameBlock encode(const WinnerMessage& m) { return writeRecord(SM_WINNER, m); }

} // namespace billiards
