/*
 * Plays a small game server for one client at a time: login, channel list, waiting room, and one
 * game table with bots from a fixed cast. serve() resets the state of the previous client and
 * registers the handlers; the version in the login decides which room list, table and messages
 * apply from then on. Handlers and public getters take mutex_, while the private helpers expect it
 * to be held already. Entering a room goes through seatBots, then the table's enter, then
 * listPlayerIn, as each step uses what the one before left. After a table call, followTable copies
 * the money out and listPlayerOutIfGone tells the waiting room if the seat was given up.
 */
#include "peers/gameserver/demo_world.h"

#include "framework2d/net/messages_channel.h"
#include "framework2d/net/messages_lobby.h"
#include "framework2d/net/messages_login.h"
#include "gostop/protocol/gostop_messages.h"
#include "platform/encoding/cp949.h"
#include "poker/protocol/poker_messages.h"
#include "puzzle/protocol/puzzle_messages.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace peer {
namespace {

// The world's clock runs every quarter of a second while a client stays.
constexpr uint32_t kClockTickMs = 250;

// The room the clock enters on its own, as an index into whichever list the client was sent.
// onClock does not repeat the checks of onRoomJoin, so this entry has to stay occupied, open and
// short of full in all three lists.
constexpr uint16_t kTourRoom = 0;

// The table's seats (the player at 0, the opponents at 2 and 4) fit both room
// sizes, and the room's messages carry no seat count.
bool playedSeats(unsigned seats) { return seats == 5 || seats == 6; }

// The puzzle table seats the player and one or two bots: a room of two
// plays one bot, larger rooms two.
bool puzzleSeats(unsigned seats) { return seats == 2 || seats == 4 || seats == 6; }
int botsFor(unsigned seats) { return seats <= 2 ? 1 : 2; }

// The poker table seats one or two opponents: the room's players, or one
// who comes in after the player.
int opponentsFor(unsigned listed) { return listed >= 2 ? 2 : 1; }

// Login versions that are neither these two nor the Go-Stop one are handled as poker clients.
bool isPuzzleVersion(uint16_t version)
{
    return version == puzzle::marbleClientVersion || version == puzzle::columnClientVersion;
}

} // namespace

DemoWorld::DemoWorld()
{
    // Milliseconds since the world was built, on the steady clock, so a change of the system time
    // cannot move them. The value is cut to 32 bits and wraps after about 49 days; unsigned
    // subtraction, as in onClock, still gives the right span across one wrap.
    clock_ = [start = std::chrono::steady_clock::now()] {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
    // Three groups of the first classes; one sub-channel starts full so the
    // full look can be seen.
    groups_ = {{0, 2, 6, 30}, {1, 2, 5, 50}, {2, 1, 4, 20}};

    // The player's card for whoever logs in. The id is not part of it: onLoginRequest puts that on
    // a copy and keeps it in lastUserId_.
    player_.name = "demo";
    player_.money = 1234567;  // units of 100 won
    player_.sex = 1;
    player_.bodyType = 1;
    player_.face = 100;
    player_.hair = 100;
    player_.clothes = 100;
    player_.pants = 100;
    player_.level = 3;
    player_.age = 30;
    player_.games = 120;
    player_.wins = 57;

    // Ten rooms: an open six-seat and an open five-seat room with players,
    // a secret one, a full one.
    rooms_.assign(10, RoomEntry{6, 0, 0, ""});
    // Each entry is capacity, players, secret flag and title. The places not set here keep no
    // players, and lobbyUsers skips them when it hands out faces.
    rooms_[0] = {6, 2, 0, plat::cp949("초보만 오세요")};
    rooms_[2] = {5, 1, 1, plat::cp949("비밀 모임")};
    rooms_[3] = {5, 5, 0, plat::cp949("고수 환영")};
    rooms_[4] = {5, 1, 0, plat::cp949("다섯이서 한판")};
    // The puzzle clients' waiting room: rooms of 2, 4 and 6 with their icons.
    puzzleRooms_.assign(10, PuzzleRoomEntry{6, 0, 0, 0, 0, ""});
    puzzleRooms_[0] = {4, 2, 0, 0, 1, plat::cp949("초보 환영 한판")};
    puzzleRooms_[1] = {2, 1, 0, 1, 0, plat::cp949("일대일 아이템전")};
    puzzleRooms_[2] = {6, 1, 1, 0, 1, plat::cp949("비밀 모임")};
    puzzleRooms_[3] = {4, 4, 0, 1, 1, plat::cp949("고수만")};
    puzzleRooms_[5] = {6, 1, 0, 0, 0, plat::cp949("여섯이서 연쇄")};
    // The Go-Stop clients' waiting room: fifteen three-seat rooms, in the
    // poker rooms' pattern (room 3 is full).
    goStopRooms_.assign(15, GoStopRoomEntry{});
    // These entries have no capacity, so onRoomJoin compares the players with a fixed three.
    goStopRooms_[0] = {2, 0, plat::cp949("초보만 오세요")};
    goStopRooms_[2] = {1, 1, plat::cp949("비밀 모임")};
    goStopRooms_[3] = {3, 0, plat::cp949("고수 환영")};
    goStopRooms_[4] = {1, 0, plat::cp949("광 팔아요")};
    cast_ = demoCast(castPokerBounds_);
    // Every sub-channel holds the cast; the second one of the first channel
    // is full, so that the full look can be seen.
    for (const ChannelGroupEntry& g : groups_)
        users_.insert(users_.end(), size_t(g.channelCount) * g.subChannelCount, static_cast<uint16_t>(cast_.size()));
    // users_ is one flat list, by group, then channel, then sub-channel, so slot 1 is sub-channel
    // 1 of channel 0 in the first group. With the count at capacity takePlace refuses it.
    users_[1] = groups_[0].capacity;
}

// Builds the list anew on every call: the player first, then the cast, with rooms worked out from
// the player counts. Nothing is stored, so two calls agree as long as the lists, the cast and
// playerRoom_ have not changed in between.
std::vector<LobbyUser> DemoWorld::lobbyUsers() const
{
    std::vector<LobbyUser> users;
    // Room 0xFF stands for the waiting room, here and in the moves sent by listPlayerIn and
    // listPlayerOutIfGone.
    users.push_back({ownUserNumber, lastUserId_, static_cast<uint8_t>(player_.level),
                     playerRoom_ ? static_cast<uint8_t>(playerRoom_->index) : uint8_t(0xFF),
                     demoMoneyClass(player_.money, pokerBounds()), player_.sex, player_.bodyType, player_.face,
                     player_.hair});
    for (const DemoCastMember& m : cast_)
        users.push_back(listedAs(m, castPokerBounds_));
    // The waiting room draws a room's faces from the users placed in it, so
    // the users who sit in rooms are placed by the player counts of the list
    // this client is sent: each room gets as many of them, in order, as it
    // has players, and those left over wait in the waiting room.
    std::vector<uint8_t> players;
    // The counts must come from the list this client was sent, since a room index means a
    // different room in each of the three.
    if (puzzleClient_)
        for (const PuzzleRoomEntry& r : puzzleRooms_)
            players.push_back(r.players);
    else if (goStopClient_)
        for (const GoStopRoomEntry& r : goStopRooms_)
            players.push_back(r.players);
    else
        for (const RoomEntry& r : rooms_)
            players.push_back(r.players);
    size_t room = 0;
    uint8_t seated = 0;
    for (LobbyUser& u : users) {
        if (u.number == ownUserNumber || u.room == 0xFF)
            continue;
        // Moves on past full rooms and past empty ones, as 0 seated is already enough for 0
        // players. With the poker counts 2, 0, 1, 5, 1 the first two users go to room 0, the third
        // to room 2, the next five to room 3 and the ninth to room 4.
        while (room < players.size() && seated >= players[room]) {
            ++room;
            seated = 0;
        }
        if (room < players.size()) {
            u.room = static_cast<uint8_t>(room);
            ++seated;
        } else {
            // Once the rooms run out, room equals players.size() and stays there, so everyone
            // after this point is left in the waiting room too.
            u.room = 0xFF;
        }
    }
    // The users who came into the player's room with it are listed there.
    if (playerRoom_)
        for (LobbyUser& u : users)
            if (std::find(playerRoom_->broughtIn.begin(), playerRoom_->broughtIn.end(), u.number) !=
                playerRoom_->broughtIn.end())
                u.room = static_cast<uint8_t>(playerRoom_->index);
    return users;
}

// Prepares the world for a new client. The lock covers only the reset, because the handlers
// registered below take it themselves when they run. The player's money is not reset here, so it
// carries over from the client before.
void DemoWorld::serve(GameServer& server)
{
    {
        std::lock_guard lock(mutex_);
        // The client before this one has gone: its place is free again.
        givePlaceBack();
        loggedIn_ = false;
        entered_ = false;
        // Lets the clock's automatic room entry happen once for the new client as well.
        roomToured_ = false;
        playerRoom_.reset();
        // A new table drops whatever game the last client left running. It also starts without a
        // log, so the log has to be set again on each of the three.
        table_ = DemoPokerTable(timing_);
        table_.setLog(log_);
        puzzleClient_ = false;
        puzzleTable_ = DemoPuzzleTable(puzzleTiming_);
        puzzleTable_.setLog(log_);
        goStopClient_ = false;
        gostopTable_ = DemoGostopTable(timing_);
        gostopTable_.setLog(log_);
    }
    server.refuseOthersWith(serverFull());
    // A delay of zero means no automatic entry into a channel.
    if (tourAfterMs_)
        server.schedule(tourAfterMs_, [this](Replies& out) { onTour(out); });
    // With a stepped clock the caller moves the time, so no periodic call is set up. Without any
    // game to play there is nothing for the clock to do either.
    if ((playsPoker_ || playsPuzzle_) && !clockStepped_)
        server.every(kClockTickMs, [this](Replies& out) { onClock(out); });
    // The two games' room codes overlap; the login says which game a
    // connection plays.
    std::set<uint16_t> roomCodes;
    // The set keeps a code shared by several games once, so it gets a single handler, and
    // onRoomMessage picks the game when a message arrives. Go-Stop has no switch of its own: it is
    // played whenever poker is.
    if (playsPoker_)
        roomCodes.insert({poker::MsgPokerLeave, poker::MsgPokerChooseOpenCard, poker::MsgPokerBet,
                          poker::MsgPokerReserveExit, poker::MsgPokerExpelVote, poker::MsgPokerDealAck,
                          gostop::MsgGostopLeave, gostop::MsgGostopAnimationDone, gostop::MsgGostopPlayCard,
                          gostop::MsgGostopReserveExit, gostop::MsgGostopFloorChoice, gostop::MsgGostopDeclareThree,
                          gostop::MsgGostopDoublePiAnswer, gostop::MsgGostopGoStopAnswer, gostop::MsgGostopDealAck});
    if (playsPuzzle_)
        roomCodes.insert({puzzle::MsgPuzzleLeave, puzzle::MsgPuzzleStartRequest, puzzle::MsgPuzzleReserveExit,
                          puzzle::MsgPuzzlePieceLanded, puzzle::MsgPuzzleToppedOut, puzzle::MsgPuzzleItemUse,
                          puzzle::MsgPuzzleTeamSelect, puzzle::MsgPuzzleGarbageAck, puzzle::MsgPuzzleItemModeSet,
                          puzzle::MsgPuzzleItemsPlaced, puzzle::MsgPuzzleItemApplied, puzzle::MsgPuzzleEffectEnd,
                          puzzle::MsgPuzzleExpelVote, puzzle::MsgPuzzleGameStartAck, puzzle::MsgPuzzleShieldUsed});
    for (uint16_t code : roomCodes)
        server.handle(code, [this](const RecordedMessage& m, Replies& out) { onRoomMessage(m, out); });
    server.ignore(fw2d::MsgKeepAlive);
    server.ignore(fw2d::MsgClientStamp);
    server.handle(fw2d::MsgLoginRequest, [this](const RecordedMessage& m, Replies& out) { onLoginRequest(m, out); });
    server.handle(fw2d::MsgChannelListRequest,
                  [this](const RecordedMessage& m, Replies& out) { onChannelListRequest(m, out); });
    server.handle(fw2d::MsgChannelEnter, [this](const RecordedMessage& m, Replies& out) { onChannelEnter(m, out); });
    server.handle(fw2d::MsgLobbyLeave, [this](const RecordedMessage& m, Replies& out) { onLobbyLeave(m, out); });
    server.handle(fw2d::MsgChatSend, [this](const RecordedMessage& m, Replies& out) { onChatSend(m, out); });
    server.handle(fw2d::MsgRoomMake, [this](const RecordedMessage& m, Replies& out) { onRoomMake(m, out); });
    server.handle(fw2d::MsgRoomJoin, [this](const RecordedMessage& m, Replies& out) { onRoomJoin(m, out); });
    // onRoomJoin reads only the first 16-bit value, so an accepted invitation is handled as a
    // plain join of the room named there.
    server.handle(fw2d::MsgInvitationAccept, [this](const RecordedMessage& m, Replies& out) { onRoomJoin(m, out); });
    server.handle(fw2d::MsgSecretRoomJoin,
                  [this](const RecordedMessage& m, Replies& out) { onSecretRoomJoin(m, out); });
    server.handle(fw2d::MsgUserInfoRequest,
                  [this](const RecordedMessage& m, Replies& out) { onUserInfoRequest(m, out); });
    server.handle(fw2d::MsgFindUser, [this](const RecordedMessage& m, Replies& out) { onFindUser(m, out); });
    // The accept switches are only recorded.
    server.ignore(fw2d::MsgWhisperAcceptSet);
    server.ignore(fw2d::MsgInviteAcceptSet);
}

// Group ids come from the client, so callers have to expect null for an unknown one. The pointer
// refers into groups_.
const ChannelGroupEntry* DemoWorld::findGroup(uint16_t groupId) const
{
    for (const ChannelGroupEntry& g : groups_)
        if (g.groupId == groupId)
            return &g;
    return nullptr;
}

// Adds up the sub-channels of the groups before this one, then the channels before this channel.
// If the first group has 2 channels of 6 sub-channels, channel 1 of a second group with 5 each
// starts at 2 * 6 + 1 * 5 = 17. The channel is not checked here; callers do that first.
size_t DemoWorld::firstSlot(const ChannelGroupEntry& group, uint16_t channel) const
{
    size_t slot = 0;
    for (const ChannelGroupEntry& g : groups_) {
        // Compares addresses, not ids: the argument must be an element of groups_. A copy would
        // match nothing and yield the slot past the end of users_.
        if (&g == &group)
            return slot + size_t(channel) * g.subChannelCount;
        slot += size_t(g.channelCount) * g.subChannelCount;
    }
    return slot;
}

// The user counts of one channel, in sub-channel order. An unknown channel gives an empty list,
// which also keeps the copy below inside users_.
std::vector<uint16_t> DemoWorld::countsOf(const ChannelGroupEntry& group, uint16_t channel) const
{
    std::vector<uint16_t> counts;
    if (channel >= group.channelCount)
        return counts;
    size_t first = firstSlot(group, channel);
    counts.assign(users_.begin() + static_cast<long>(first),
                  users_.begin() + static_cast<long>(first + group.subChannelCount));
    return counts;
}

// A place that does not exist reads as 0, the same as an empty one.
uint16_t DemoWorld::users(uint16_t groupId, uint16_t channel, uint16_t subChannel) const
{
    std::lock_guard lock(mutex_);
    const ChannelGroupEntry* g = findGroup(groupId);
    if (!g || channel >= g->channelCount || subChannel >= g->subChannelCount)
        return 0;
    return users_[firstSlot(*g, channel) + subChannel];
}

// Accepts the login and settles which game the connection plays. The game flags have to be set
// before the bounds are compared and before anything sends a room list.
void DemoWorld::onLoginRequest(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    AcceptedPlayer p = player_;
    const LoginRequestSeen login = readLoginRequest(m);
    p.userId = login.userId;
    puzzleClient_ = isPuzzleVersion(login.clientVersion);
    puzzlePiece_ = puzzlePieceOfVersion(login.clientVersion);
    goStopClient_ = login.clientVersion == goStopClientVersion;
    // The cast's money is counted in the bounds of the game that logs in.
    if (castPokerBounds_ != pokerBounds()) {
        // The cast is made anew, so money its members won or lost under the former bounds is not
        // carried over. When the bounds stay the same the cast and its money are kept from one
        // login to the next.
        castPokerBounds_ = pokerBounds();
        cast_ = demoCast(castPokerBounds_);
    }
    if (p.userId.empty())
        p.userId = "guest";
    // Kept for the user list and the puzzle table, after the fallback name is filled in, so both
    // show the name the client was told.
    lastUserId_ = p.userId;
    loggedIn_ = true;
    out.send(loginAccepted(p));
    if (log_)
        log_("\"" + p.userId + "\" logged in");
    // The first list comes unasked after the login.
    out.send(channelList(groups_, countsOf(groups_.front(), 0)));
}

// An unknown group or channel is still answered, with an empty list of counts.
void DemoWorld::onChannelListRequest(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    ChannelRequestSeen asked = readChannelRequest(m);
    const ChannelGroupEntry* g = findGroup(asked.group);
    out.send(channelUserCounts(g ? countsOf(*g, asked.channel) : std::vector<uint16_t>{}));
}

void DemoWorld::onChannelEnter(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    ChannelRequestSeen asked = readChannelRequest(m);
    const ChannelGroupEntry* g = findGroup(asked.group);
    // A place that does not exist gets the same answer as a full one. Checking before takePlace
    // matters: takePlace gives up the old place first, so a bad request caught here leaves the
    // player where it was.
    if (!g || asked.channel >= g->channelCount || asked.subChannel >= g->subChannelCount) {
        out.send(channelEnterResult(fw2d::ChannelFull));
        return;
    }
    if (!takePlace({asked.group, asked.channel, asked.subChannel}, out))
        out.send(channelEnterResult(fw2d::ChannelFull));
}

// Points at the live count inside users_, so callers change it in place; null when the place does
// not exist. users_ is sized in the constructor, and the pointer holds only while it is not
// resized.
uint16_t* DemoWorld::countOf(const Place& place)
{
    const ChannelGroupEntry* g = findGroup(place.groupId);
    if (!g || place.channel >= g->channelCount || place.subChannel >= g->subChannelCount)
        return nullptr;
    return &users_[firstSlot(*g, place.channel) + place.subChannel];
}

// The old place is given back before the new one is checked, so choosing the same sub-channel
// again counts the player once: at 30 of 30 with the player among them the count drops to 29,
// passes the check and returns to 30. After a refusal the player holds no place.
bool DemoWorld::takePlace(const Place& place, Replies& out)
{
    givePlaceBack();
    uint16_t* n = countOf(place);
    const ChannelGroupEntry* g = findGroup(place.groupId);
    if (!n || !g || *n >= g->capacity)
        return false;
    ++*n;
    place_ = place;
    enterLobby(out);
    return true;
}

// Can be called at any time: without a place it does nothing, and clearing place_ keeps a second
// call from lowering the count again. The test for zero keeps the unsigned count from wrapping to
// 65535.
void DemoWorld::givePlaceBack()
{
    if (!place_)
        return;
    if (uint16_t* n = countOf(*place_); n && *n > 0)
        --*n;
    place_.reset();
}

// Enters the first sub-channel with room in the first channel, trying the next when takePlace
// refuses. It does nothing before the login or once the client has entered by itself.
void DemoWorld::onTour(Replies& out)
{
    std::lock_guard lock(mutex_);
    if (!loggedIn_ || entered_)
        return;
    const ChannelGroupEntry& g = groups_.front();
    for (uint16_t sub = 0; sub < g.subChannelCount; ++sub)
        if (takePlace({g.groupId, 0, sub}, out))
            return;
}

// Sets the switch and the pace for poker and Go-Stop together. Both tables are replaced, so a
// running game would be lost, and they get their log only in serve(); call this before serving.
void DemoWorld::setPlaysPoker(bool plays, DemoTableTiming timing)
{
    std::lock_guard lock(mutex_);
    playsPoker_ = plays;
    timing_ = timing;
    table_ = DemoPokerTable(timing_);
    gostopTable_ = DemoGostopTable(timing_);
}

// Replaces the puzzle table as setPlaysPoker does the other two, so it also belongs before
// serve().
void DemoWorld::setPlaysPuzzle(bool plays, DemoPuzzleTiming timing)
{
    std::lock_guard lock(mutex_);
    playsPuzzle_ = plays;
    puzzleTiming_ = timing;
    puzzleTable_ = DemoPuzzleTable(puzzleTiming_);
}

bool DemoWorld::inRoom() const
{
    std::lock_guard lock(mutex_);
    return tableSeated();
}

uint64_t DemoWorld::playerMoney() const
{
    std::lock_guard lock(mutex_);
    return player_.money;
}

// The result goes out ahead of the room that the table sends. The bots must already be set by
// seatBots. With joiningLater the opponents come in after the player, as in a room the player
// made.
void DemoWorld::enterRoom(Replies& out, int opponents, bool joiningLater)
{
    out.send(roomEnterResult(fw2d::RoomEntered));
    table_.enter(out, player_.money, opponents, joiningLater, nowMs());
}

void DemoWorld::enterPuzzleRoom(Replies& out, int bots, bool playerIsMaster)
{
    out.send(roomEnterResult(fw2d::RoomEntered));
    puzzleTable_.enter(out, puzzlePiece_, lastUserId_, player_.money, bots, playerIsMaster, nowMs());
}

void DemoWorld::enterGostopRoom(Replies& out)
{
    out.send(roomEnterResult(fw2d::RoomEntered));
    gostopTable_.enter(out, player_.money, nowMs());
}

// Picks up to count bots from the cast: first those shown sitting in the room, then others from
// the waiting room, who are noted in bringingIn_ for listPlayerIn. A listed room with one visible
// member and two bots to seat thus keeps that member and brings in one more; an empty room takes
// both from the waiting room.
void DemoWorld::seatBots(uint16_t room, int count)
{
    std::vector<DemoBot> bots;
    bringingIn_.clear();
    seatedCast_.clear();
    // Taken once, before the player is listed in the room, so both passes below choose from the
    // same picture the client has been shown.
    const std::vector<LobbyUser> users = lobbyUsers();
    const auto take = [&](uint8_t from, bool bringing) {
        for (const LobbyUser& u : users) {
            if (bots.size() >= size_t(count))
                return;
            if (u.number == ownUserNumber || u.room != from)
                continue;
            const DemoCastMember* m = castMember(u.number);
            if (!m)
                continue;
            bots.push_back(seatedAs(*m));
            // Kept in step with bots: followTable reads the money of bot i into the member at
            // index i of seatedCast_.
            seatedCast_.push_back(u.number);
            if (bringing)
                bringingIn_.push_back(u.number);
        }
    };
    take(static_cast<uint8_t>(room), false);
    take(0xFF, true);
    // Only the table of this client's game gets the bots, and it needs them before its enter is
    // called.
    if (puzzleClient_)
        puzzleTable_.setBots(bots);
    else if (goStopClient_)
        gostopTable_.setBots(bots);
    else
        table_.setBots(bots);
}

uint64_t DemoWorld::castMoney(const std::string& userId) const
{
    std::lock_guard lock(mutex_);
    for (const DemoCastMember& m : cast_)
        if (m.userId == userId)
            return m.money;
    return 0;
}

// Points into cast_, so changes through it last. The pointer must not be kept over a login, which
// may replace the whole cast.
DemoCastMember* DemoWorld::castMember(uint16_t number)
{
    for (DemoCastMember& m : cast_)
        if (m.number == number)
            return &m;
    return nullptr;
}

// Copies the money of the player and the seated cast from the table. The lambda is generic because
// the three tables share no type here, only the calls ownMoney and botMoneyNow.
void DemoWorld::followTable(Replies& out)
{
    // The table of this client's game, seated or just left.
    const auto follow = [&](const auto& table) {
        player_.money = table.ownMoney();
        for (size_t i = 0; i < seatedCast_.size(); ++i) {
            DemoCastMember* m = castMember(seatedCast_[i]);
            if (!m)
                continue;
            // Taken before the money is overwritten. Only a change of class is sent, so most ticks
            // that move no money across a bound send nothing.
            const uint8_t before = demoMoneyClass(m->money, castPokerBounds_);
            m->money = table.botMoneyNow(static_cast<int>(i));
            const uint8_t after = demoMoneyClass(m->money, castPokerBounds_);
            if (after != before)
                out.send(userClassChanged(m->number, after));
        }
    };
    if (puzzleClient_)
        follow(puzzleTable_);
    else if (goStopClient_)
        follow(gostopTable_);
    else
        follow(table_);
}

// Shows the player and the bots it brought along in the room. Needs bringingIn_ as seatBots left
// it. The new count is the old one plus the player plus those brought in: a made room with two
// bots from the waiting room gives 0 + 1 + 2 = 3.
void DemoWorld::listPlayerIn(Replies& out, uint16_t room, uint8_t playersBefore)
{
    // The entry in the room list itself is left alone; the count from before is kept here so that
    // it can be sent again when the player leaves.
    playerRoom_ = PlayerRoom{room, playersBefore, bringingIn_};
    out.send(userMoved(ownUserNumber, static_cast<uint8_t>(room)));
    for (uint16_t number : bringingIn_)
        out.send(userMoved(number, static_cast<uint8_t>(room)));
    out.send(roomChanged(room, static_cast<uint16_t>(playersBefore + 1 + bringingIn_.size())));
    bringingIn_.clear();
}

// Undoes listPlayerIn once the table no longer seats the player. While the player is seated, or
// was never listed, it does nothing, so it can follow every table call, including a tick in which
// a reserved exit takes effect.
void DemoWorld::listPlayerOutIfGone(Replies& out)
{
    if (!playerRoom_ || tableSeated())
        return;
    out.send(userMoved(ownUserNumber, 0xFF));
    for (uint16_t number : playerRoom_->broughtIn)
        out.send(userMoved(number, 0xFF));
    out.send(roomChanged(playerRoom_->index, playerRoom_->playersBefore));
    playerRoom_.reset();
}

void DemoWorld::onClock(Replies& out)
{
    std::lock_guard lock(mutex_);
    uint32_t now = nowMs();
    // Go-Stop clients fall under the poker switch here, as they do in onRoomMessage.
    if (puzzleClient_ ? !playsPuzzle_ : !playsPoker_)
        return;
    if (table_.seated()) {
        table_.tick(out, now);
        followTable(out);
        listPlayerOutIfGone(out);
        return;
    }
    if (puzzleTable_.seated()) {
        puzzleTable_.tick(out, now);
        followTable(out);
        listPlayerOutIfGone(out);
        return;
    }
    if (gostopTable_.seated()) {
        gostopTable_.tick(out, now);
        followTable(out);
        listPlayerOutIfGone(out);
        return;
    }
    // The automatic room entry: off with a delay of zero, once per client, and only after that
    // long in the waiting room. A leave answered in the message handlers restarts the wait.
    if (roomEntryAfterMs_ && entered_ && !roomToured_ && now - lobbyEnteredAt_ >= roomEntryAfterMs_) {
        roomToured_ = true;
        uint8_t listed = 0;
        if (puzzleClient_) {
            listed = puzzleRooms_[kTourRoom].players;
            seatBots(kTourRoom, botsFor(puzzleRooms_[kTourRoom].capacity));
            enterPuzzleRoom(out, botsFor(puzzleRooms_[kTourRoom].capacity), false);
        } else if (goStopClient_) {
            listed = goStopRooms_[kTourRoom].players;
            seatBots(kTourRoom, 2);
            enterGostopRoom(out);
        } else {
            listed = rooms_[kTourRoom].players;
            // A listed room with two or more players gives two opponents, one with fewer gives
            // one; the same number has to go to the table below.
            seatBots(kTourRoom, opponentsFor(listed));
            enterRoom(out, opponentsFor(listed), false);
        }
        listPlayerIn(out, kTourRoom, listed);
    }
}

// The lock is held only to read the two flags, because the handler called next takes the same
// mutex itself.
void DemoWorld::onRoomMessage(const RecordedMessage& m, Replies& out)
{
    bool puzzleGame = false, goStopGame = false;
    {
        std::lock_guard lock(mutex_);
        puzzleGame = puzzleClient_;
        goStopGame = goStopClient_;
    }
    // The last branch needs no test for Go-Stop: such a client gets past the second one only when
    // poker is off, and then the last one fails too.
    if (puzzleGame && playsPuzzle_)
        onPuzzleMessage(m, out);
    else if (goStopGame && playsPoker_)
        onGostopMessage(m, out);
    else if (!puzzleGame && playsPoker_)
        onPokerMessage(m, out);
}

void DemoWorld::onGostopMessage(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    if (!gostopTable_.seated())
        return;
    const uint32_t now = nowMs();
    // The table reads the message itself, unlike the other two games, whose codes are sorted out
    // in their handlers here.
    gostopTable_.onMessage(m, out, now);
    followTable(out);
    // A leave (at once or after a reservation) ends the room: the tour's
    // clock of the waiting room starts again.
    if (!gostopTable_.seated())
        lobbyEnteredAt_ = now;
    listPlayerOutIfGone(out);
}

void DemoWorld::onPuzzleMessage(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    uint32_t now = nowMs();
    switch (m.code) {
    case puzzle::MsgPuzzleStartRequest: puzzleTable_.onStartRequest(out, now); break;
    case puzzle::MsgPuzzlePieceLanded: puzzleTable_.onPieceLanded(m, out, now); break;
    case puzzle::MsgPuzzleToppedOut: puzzleTable_.onOwnToppedOut(out, now); break;
    case puzzle::MsgPuzzleItemUse: puzzleTable_.onItemUse(m, out); break;
    case puzzle::MsgPuzzleReserveExit: puzzleTable_.onReserveExit(out); break;
    case puzzle::MsgPuzzleItemModeSet: puzzleTable_.onItemModeSet(readPuzzleValue(m), out); break;
    case puzzle::MsgPuzzleTeamSelect: puzzleTable_.onTeamSelect(readPuzzleValue(m), out); break;
    // Whether the player was seated has to be asked before onLeave, which ends that. A leave sent
    // without a seat does not restart the wait for the automatic entry.
    case puzzle::MsgPuzzleLeave:
        if (puzzleTable_.seated())
            lobbyEnteredAt_ = now;
        // The money it returns is not needed, as followTable reads the same amount from the table
        // just below.
        puzzleTable_.onLeave(out, now);
        break;
    default: break;  // acknowledgements, reports and votes are only recorded
    }
    followTable(out);
    listPlayerOutIfGone(out);
}

void DemoWorld::onPokerMessage(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    uint32_t now = nowMs();
    switch (m.code) {
    case poker::MsgPokerChooseOpenCard: table_.onChooseOpenCard(readPokerValue(m), out, now); break;
    case poker::MsgPokerBet: table_.onBet(readPokerValue(m), out, now); break;
    case poker::MsgPokerReserveExit: table_.onReserveExit(out); break;
    // As with the puzzle table, the seat is checked before the leave clears it.
    case poker::MsgPokerLeave:
        if (table_.seated())
            lobbyEnteredAt_ = now;
        table_.onLeave(out);
        break;
    default: break;  // the deal's answer and votes are only recorded
    }
    followTable(out);
    listPlayerOutIfGone(out);
}

// Sends the whole waiting room: the result first, then rooms, users and a few lines of chat. The
// rooms must be in the format of the client's own game, which is why the login has to come first.
void DemoWorld::enterLobby(Replies& out)
{
    entered_ = true;
    lobbyEnteredAt_ = nowMs();
    out.send(channelEnterResult(fw2d::ChannelEntered));
    // The waiting room follows at once: rooms, users, a little chat.
    if (puzzleClient_)
        out.send(puzzleRoomList(puzzleRooms_));
    else if (goStopClient_)
        out.send(goStopRoomList(goStopRooms_));
    else
        out.send(roomList(rooms_));
    out.send(lobbyUserList(lobbyUsers()));
    // Chosen first by the client's game, then by whether that game is played here; Go-Stop again
    // follows the poker switch.
    const char* notice = puzzleClient_ ? (playsPuzzle_ ? "데모 서버의 대기실입니다. 2인용, 4인용, 6인용 방에서 봇과 겨룰 수 있습니다."
                                                       : "데모 서버의 대기실입니다. 방은 아직 열리지 않습니다.")
                         : goStopClient_ ? (playsPoker_ ? "데모 서버의 대기실입니다. 3인용 방에서 고스톱을 칠 수 있습니다."
                                                        : "데모 서버의 대기실입니다. 방은 아직 열리지 않습니다.")
                                       : (playsPoker_ ? "데모 서버의 대기실입니다. 5인용과 6인용 방에서 포커를 칠 수 있습니다."
                                                      : "데모 서버의 대기실입니다. 방은 아직 열리지 않습니다.");
    out.send(chatNotice(fw2d::ChatNoticeLobbySystemLine, plat::cp949(notice)));
    out.send(chatNoticeTagged(fw2d::ChatNoticePublic, 2, plat::cp949("별빛"), 9, plat::cp949("안녕하세요!")));
    out.send(chatNoticeTagged(fw2d::ChatNoticePublic, 11, "", 0, plat::cp949("한판 하실 분?")));
}

// Gives the place back before the counts are read, so the list sent no longer includes the player.
void DemoWorld::onLobbyLeave(const RecordedMessage&, Replies& out)
{
    std::lock_guard lock(mutex_);
    entered_ = false;
    givePlaceBack();
    out.send(channelList(groups_, countsOf(groups_.front(), 0)));
}

// Echoes the player's line according to its kind. Other kinds, and room lines without a seat, get
// no answer.
void DemoWorld::onChatSend(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    ChatSendSeen seen = readChatSend(m);
    if (seen.kind == fw2d::ChatSendLobby)
        out.send(chatNoticeTagged(fw2d::ChatNoticePublic, ownUserNumber, player_.guildName, player_.guildRank,
                                  seen.text));
    else if (seen.kind == fw2d::ChatSendPrivate)
        out.send(chatNoticeTagged(fw2d::ChatNoticeWhisperEcho, seen.target, "", 0, seen.text));
    else if (seen.kind == fw2d::ChatSendRoom && tableSeated()) {
        // The room hears the line, the sender too, named by the seat the
        // table gave the player.
        out.send(chatNoticeTagged(fw2d::ChatNoticeRoom, playerSeat(), player_.guildName, player_.guildRank,
                                  seen.text));
        // After the echo, so the player's line appears before anything the table sends in reply to
        // it.
        if (puzzleTable_.seated())
            puzzleTable_.onPlayerChat(out, nowMs());
    }
}

void DemoWorld::onRoomMake(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    if (goStopClient_) {
        // Every Go-Stop room has three seats and the request (50 bytes)
        // names none; the two opponents sit down with the player.
        // The room takes the first free place of the list.
        const RoomMakeSeen seen = readRoomMakeFixedSeats(m);
        // Stops at the first place without players. If every place is taken, room ends up equal to
        // the list's size, and the check below refuses the request.
        uint16_t room = 0;
        while (room < goStopRooms_.size() && goStopRooms_[room].players > 0)
            ++room;
        if (playsPoker_ && !tableSeated() && room < goStopRooms_.size()) {
            seatBots(room, 2);
            enterGostopRoom(out);
            out.send(goStopRoomMade(room, 0, seen.title));
            listPlayerIn(out, room, 0);
        } else {
            out.send(roomEnterResult(fw2d::RoomMakeRefused));
        }
        return;
    }
    RoomMakeSeen seen = readRoomMake(m);
    if (puzzleClient_) {
        // The bots come in after the player, who is master.
        if (playsPuzzle_ && puzzleSeats(seen.seats) && !tableSeated()) {
            // The puzzle and poker requests name the room themselves, so no free place is looked
            // for. botsFor gives one bot for two seats and two for four or six.
            seatBots(seen.room, botsFor(seen.seats));
            enterPuzzleRoom(out, botsFor(seen.seats), true);
            out.send(roomMade(seen.room, seen.seats, 0, seen.title));
            listPlayerIn(out, seen.room, 0);
        } else {
            out.send(roomEnterResult(fw2d::RoomMakeRefused));
        }
        return;
    }
    // One opponent comes in after the player.
    if (playsPoker_ && playedSeats(seen.seats) && !table_.seated()) {
        seatBots(seen.room, 1);
        enterRoom(out, 1, true);
        out.send(roomMade(seen.room, seen.seats, 0, seen.title));
        listPlayerIn(out, seen.room, 0);
    } else {
        out.send(roomEnterResult(fw2d::RoomMakeRefused));
    }
}

void DemoWorld::onRoomJoin(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    // The number comes from the client and may lie outside the list; each game's branch checks it
    // before using the entry.
    uint16_t room = readFirstU16(m);
    if (goStopClient_) {
        const GoStopRoomEntry* r = room < goStopRooms_.size() ? &goStopRooms_[room] : nullptr;
        // Full is tested first so that the client is told the actual reason; an unknown, empty or
        // secret room, or a player who is already seated, gets the general refusal.
        if (r && r->players >= 3)
            out.send(roomEnterResult(fw2d::RoomEnterFull));
        else if (playsPoker_ && r && r->players > 0 && r->secret == 0 && !tableSeated()) {
            seatBots(room, 2);
            enterGostopRoom(out);
            listPlayerIn(out, room, r->players);
        } else
            out.send(roomEnterResult(fw2d::RoomEnterRefused));
        return;
    }
    if (puzzleClient_) {
        const PuzzleRoomEntry* r = room < puzzleRooms_.size() ? &puzzleRooms_[room] : nullptr;
        // An empty room does not count as full and falls through to the refusal: puzzle rooms
        // without players can be made but not joined.
        if (r && r->players > 0 && r->players >= r->capacity)
            out.send(roomEnterResult(fw2d::RoomEnterFull));
        else if (playsPuzzle_ && r && r->players > 0 && r->secret == 0 && !tableSeated()) {
            seatBots(room, botsFor(r->capacity));
            enterPuzzleRoom(out, botsFor(r->capacity), false);
            listPlayerIn(out, room, r->players);
        } else
            out.send(roomEnterResult(fw2d::RoomEnterRefused));
        return;
    }
    if (room < rooms_.size() && rooms_[room].players >= rooms_[room].capacity)
        out.send(roomEnterResult(fw2d::RoomEnterFull));
    else if (playsPoker_ && room < rooms_.size() && playedSeats(rooms_[room].capacity) && rooms_[room].secret == 0 &&
             !table_.seated()) {
        seatBots(room, opponentsFor(rooms_[room].players));
        enterRoom(out, opponentsFor(rooms_[room].players), false);
        listPlayerIn(out, room, rooms_[room].players);
    } else
        out.send(roomEnterResult(fw2d::RoomEnterRefused));
}

// The password only chooses between two refusals, so a wrong one can be told from a right one, but
// this request seats nobody.
void DemoWorld::onSecretRoomJoin(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    SecretJoinSeen seen = readSecretRoomJoin(m);
    out.send(roomEnterResult(seen.password == secretPassword ? fw2d::RoomEnterRefused : fw2d::RoomWrongPassword));
}

void DemoWorld::onUserInfoRequest(const RecordedMessage& m, Replies& out)
{
    std::lock_guard lock(mutex_);
    uint16_t number = m.reader().u16(fw2d::UserInfoRequestLayout::target);
    UserInfoEntry info;
    // Stays in the reply when the number belongs to no cast member; otherwise the whole entry is
    // replaced below.
    info.age = 0xFFFF;
    if (const DemoCastMember* member = castMember(number))
        info = shownAs(*member);
    out.send(userInfoReply(info));
}

void DemoWorld::onFindUser(const RecordedMessage& m, Replies& out)
{
    // The reply's place: a channel group, or one of these.
    constexpr uint16_t notConnected = 0xFFFF, notInAChannel = 0xFFFE;
    constexpr uint16_t noRoom = 0xFFFF;
    std::lock_guard lock(mutex_);
    const std::string id = readFindUser(m);
    for (const LobbyUser& u : lobbyUsers()) {
        if (u.userId != id)
            continue;
        // The player is logged in but in no sub-channel, so there is no place to report.
        if (u.number == ownUserNumber && !place_) {
            out.send(findUserReply(notInAChannel, 0, 0, noRoom));
            return;
        }
        // The cast stays in its home sub-channel while nobody is in one.
        const Place where = place_.value_or(castHome);
        // A user's room is 8 bits wide and the reply's is 16, so the waiting room's 0xFF has to be
        // turned into 0xFFFF; passed on as it is, it would read as room 255.
        out.send(findUserReply(where.groupId, where.channel, where.subChannel,
                               u.room == 0xFF ? noRoom : uint16_t(u.room)));
        return;
    }
    out.send(findUserReply(notConnected, 0, 0, noRoom));
}

} // namespace peer
