/*
 * Runs the lobby, the rooms and the games of the demo server from four server events: connect,
 * block, tick and disconnect. Blocks from a client change its user entry or its room at once,
 * while the robot's moves are times stored in the room that tickRoom acts on when they are due. A
 * shot from either side goes through relayShot, which simulates it and leaves it pending; shotEnd,
 * or a timeout for the robot's shots, then settles it and sends the next turn or ends the game.
 * Users are keyed by client id, and room 0 means the lobby.
 */
#include "peers/billiards/demo_world.h"

#include "platform/encoding/cp949.h"

#include <algorithm>

namespace peer {

using namespace billiards;

namespace {

// The robot takes one of these places like any other member.
constexpr int kRoomCapacity = 4;
constexpr int kUsersPerBlock = UserListLayout::maxEntries;
constexpr int kRoomsPerBlock = RoomEntryLayout::maxEntries;

} // namespace

DemoWorld::DemoWorld(DemoOptions options) : options_(std::move(options))
{
    // The loop includes kRoomCount because rooms are indexed by their own number. Slot 0 is never
    // given out, since 0 in a user's entry stands for the lobby.
    for (int i = 0; i <= kRoomCount; ++i)
        rooms_[i].number = i;
}

int DemoWorld::gamesFinished() const
{
    std::lock_guard lock(mutex_);
    return gamesFinished_;
}

std::string DemoWorld::shooterName() const
{
    std::lock_guard lock(mutex_);
    // Gives the shooter of the first room that waits for a shot. A room whose shot is still
    // pending is passed over, and the name is empty when no room qualifies.
    for (const Room& room : rooms_)
        if (room.game && !room.game->over() && !room.pending)
            return room.game->shooterName();
    return {};
}

std::vector<DemoWorld::ShotLog> DemoWorld::shotLog() const
{
    std::lock_guard lock(mutex_);
    return shots_;
}

void DemoWorld::log(const std::string& line)
{
    if (log_)
        log_(line);
}

std::string DemoWorld::nameOf(int id) const
{
    // The robot has no entry in users_, so its name must come from the options. An unknown id
    // gives an empty name.
    if (id == kRobot)
        return options_.robotName;
    auto it = users_.find(id);
    return it == users_.end() ? std::string() : it->second.name;
}

DemoWorld::Room* DemoWorld::roomOf(int client)
{
    auto it = users_.find(client);
    // Null means the client is in the lobby or unknown; callers use this as the test for being in
    // a room.
    if (it == users_.end() || it->second.room < 1 || it->second.room > kRoomCount)
        return nullptr;
    return &rooms_[it->second.room];
}

DemoWorld::Member* DemoWorld::memberOf(Room& room, int id)
{
    for (Member& m : room.members)
        if (m.id == id)
            return &m;
    return nullptr;
}

void DemoWorld::sendToRoom(BilliardsServer& s, const Room& room, const GameBlock& b, int except)
{
    // The robot is a member without a connection, so nothing is sent to it. `except` spares the
    // client whose own action is being passed on.
    for (const Member& m : room.members)
        if (m.id != kRobot && m.id != except)
            s.send(m.id, b);
}

void DemoWorld::sendToLobby(BilliardsServer& s, const GameBlock& b, int except)
{
    // Connected clients that have not logged in and users inside a room are left out.
    for (const auto& [client, user] : users_)
        if (user.loggedIn && user.room == 0 && client != except)
            s.send(client, b);
}

UserEntry DemoWorld::userEntry(const std::string& name) const
{
    UserEntry u;
    u.name = name;
    u.level = name == options_.robotName ? 9 : 5;
    for (IconScore& p : u.pairs)
        p = IconScore{name == options_.robotName ? 1 : 0, 150};
    return u;
}

void DemoWorld::sendLobbyLists(BilliardsServer& s, int client)
{
    // The robot is put first by hand, as the loop over users_ would not find it.
    std::vector<std::string> names{options_.robotName};
    for (const auto& [id, user] : users_)
        if (user.loggedIn)
            names.push_back(user.name);
    // The names are cut into blocks of at most kUsersPerBlock. If a block held 10, 23 names would
    // go out as 10, 10 and 3, each block with its own count and not the total.
    for (size_t at = 0; at < names.size(); at += kUsersPerBlock) {
        UserListMessage m;
        for (size_t i = at; i < names.size() && i < at + kUsersPerBlock; ++i)
            m.users.push_back(userEntry(names[i]));
        m.count = static_cast<int32_t>(m.users.size());
        s.send(client, encode(m));
    }
    RoomEntryMessage rooms;
    for (int n = 1; n <= kRoomCount; ++n) {
        const Room& r = rooms_[n];
        if (!r.inUse())
            continue;
        rooms.rooms.push_back(RoomEntry{1, n, r.title, static_cast<int32_t>(r.members.size()), r.password.empty() ? 0 : 1,
                                        r.game ? 1 : 0});
        // A full block is sent at once and the list emptied for the next. What remains follows
        // after the loop, so a number of rooms that fits exactly sends no empty block at the end.
        if (static_cast<int>(rooms.rooms.size()) == kRoomsPerBlock) {
            rooms.count = kRoomsPerBlock;
            s.send(client, encode(rooms));
            rooms.rooms.clear();
        }
    }
    if (!rooms.rooms.empty()) {
        rooms.count = static_cast<int32_t>(rooms.rooms.size());
        s.send(client, encode(rooms));
    }
}

void DemoWorld::sendRoomEntry(BilliardsServer& s, const Room& room, int only)
{
    RoomEntryMessage m;
    m.count = 1;
    // The first value is 0 for a room no longer in use, which is how the lobby hears that a room
    // has gone.
    m.rooms.push_back(RoomEntry{room.inUse() ? 1 : 0, room.number, room.title,
                                static_cast<int32_t>(room.members.size()), room.password.empty() ? 0 : 1,
                                room.game ? 1 : 0});
    if (only >= 0)
        s.send(only, encode(m));
    else
        sendToLobby(s, encode(m));
}

RoomStateMessage DemoWorld::roomState(const Room& room) const
{
    RoomStateMessage m;
    m.room = room.number;
    m.title = room.title;
    m.option = room.option;
    m.inGame = room.game ? 1 : 0;
    m.giveupMode = room.giveupMode;
    m.timeLimit = room.timeLimit;
    for (const Member& member : room.members) {
        RoomMember r;
        r.name = nameOf(member.id);
        r.handicap = 150;
        r.threeBallHandicap = 150;
        r.team = member.team;
        r.ready = member.ready;
        r.inGameValue = member.inGame ? 1 : 0;
        if (room.game) {
            // Scores are found by name, not by the member's position, because the order of play
            // differs from the order of members. A member who only watches is not found and keeps
            // the default values.
            int i = room.game->indexOf(r.name);
            if (i >= 0) {
                r.shownValue = room.game->players()[i].points;
                r.remaining = options_.targetPoints - room.game->players()[i].points;
            }
        } else {
            // Between games the whole target is still to be scored. During one, a player with 1
            // point of 2 has 1 remaining.
            r.remaining = options_.targetPoints;
        }
        m.members.push_back(r);
    }
    return m;
}

void DemoWorld::sendRoomState(BilliardsServer& s, const Room& room) { sendToRoom(s, room, encode(roomState(room))); }

// ---- connection and lobby ----

void DemoWorld::onConnect(BilliardsServer& s, int client)
{
    // Starts from a fresh entry that is not logged in; until login succeeds, onBlock accepts
    // nothing else from this client. Both times start now, so that the first keep-alive waits its
    // full interval.
    users_[client] = User{};
    users_[client].idleSince = s.nowMs();
    users_[client].lastKeepAlive = s.nowMs();
    s.send(client, encodeCodeOnly(SM_SERVER_READY));
}

void DemoWorld::login(BilliardsServer& s, int client, const GameBlock& b)
{
    LoginRequest r;
    decode(b, r);
    User& user = users_[client];
    if (user.loggedIn)
        return;
    // Names must be unique among those inside, the robot's included: turns, scores and private
    // chat all find a player by name.
    bool taken = r.userId == options_.robotName;
    for (const auto& [id, other] : users_)
        taken = taken || (id != client && other.loggedIn && other.name == r.userId);
    if (r.userId.empty() || taken) {
        // The result is -1 for an empty name and -3 for one already taken. The connection stays,
        // so the client may try again with another.
        s.send(client, encode(LoginResultMessage{r.userId.empty() ? -1 : -3, "", 0}));
        const char* why = r.userId.empty()                    ? "no name"
                          : r.userId == options_.robotName ? "the robot's own name"
                                                              : "a user of that name is inside";
        log("refused \"" + r.userId + "\": " + why);
        return;
    }
    user.name = r.userId;
    // Set before the lists are sent, so that the newcomer finds their own name among the users.
    user.loggedIn = true;
    user.idleSince = s.nowMs();
    s.send(client, encode(LoginResultMessage{1, options_.version, options_.gameType}));
    sendLobbyLists(s, client);
    s.send(client, encode(ChatMessage{"", plat::cp949("데모 서버입니다. 방을 만들면 robot이 상대합니다."), 1}));
    // The others in the lobby get the user's entry first and the notice of entering after it. The
    // newcomer is excepted, having just received the full lists.
    sendToLobby(s, encode(UserChangedMessage{userEntry(user.name)}), client);
    sendToLobby(s, encode(UserEnteredMessage{user.name, 1}), client);
    log("\"" + user.name + "\" entered");
}

void DemoWorld::chat(BilliardsServer& s, int client, const GameBlock& b)
{
    ChatRequest r;
    decode(b, r);
    const std::string name = nameOf(client);
    // A private message names its target up to the first blank: "/to guest1 nice shot" gives
    // target "guest1" and text "nice shot". Without a second blank the whole rest is the target
    // and the text is empty.
    if (r.text.rfind("/to ", 0) == 0) {
        std::string rest = r.text.substr(4);
        size_t blank = rest.find(' ');
        std::string target = rest.substr(0, blank);
        std::string text = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
        if (target == options_.robotName) {  // listed, but no connection to send to
            s.send(client, encode(ChatMessage{name, text, 0}));
            return;
        }
        for (const auto& [id, user] : users_)
            if (user.loggedIn && user.name == target) {
                s.send(id, encode(ChatMessage{name, text, 0}));
                // The sender gets a copy to show in their own window, but not a second one when
                // writing to themselves.
                if (id != client)
                    s.send(client, encode(ChatMessage{name, text, 0}));
                return;
            }
        s.send(client, encode(ChatMessage{"", plat::cp949("없는 아이디입니다"), 3}));
        return;
    }
    // Open chat stays where the sender is, in the room or in the lobby, and comes back to the
    // sender too.
    if (Room* room = roomOf(client))
        sendToRoom(s, *room, encode(ChatMessage{name, r.text, 0}));
    else
        sendToLobby(s, encode(ChatMessage{name, r.text, 0}));
}

void DemoWorld::userInfo(BilliardsServer& s, int client, const GameBlock& b)
{
    UserInfoRequest r;
    decode(b, r);
    UserInfoMessage m;
    m.name = r.name;
    if (r.name == options_.robotName) {
        m.found = 1;
        m.secondText = "demo";
        m.location = 0;
        // The robot can sit in several rooms at once, as each room invites it separately. The last
        // one found, with the highest number, is reported.
        for (int i = 1; i <= kRoomCount; ++i)
            for (const Member& member : rooms_[i].members)
                if (member.id == kRobot)
                    m.location = i;
    }
    for (const auto& [id, user] : users_)
        if (user.loggedIn && user.name == r.name) {
            m.found = 1;
            m.secondText = "guest";
            m.location = user.room;
        }
    if (m.found) {
        m.field4 = 5;
        for (auto& column : m.results)
            column = {12, 7, 5, 150, 3, 2, 1, 0};
    }
    s.send(client, encode(m));
}

// ---- rooms ----

void DemoWorld::createRoom(BilliardsServer& s, int client, int number, const std::string& title,
                           const std::string& password)
{
    // A user is in one room at a time; a request from inside a room is ignored without an answer.
    if (roomOf(client))
        return;
    Room* room = nullptr;
    // The wanted number is used only if it exists and is free. Otherwise, as with the tour's -1,
    // the loop below takes the lowest free room.
    if (number >= 1 && number <= kRoomCount && !rooms_[number].inUse())
        room = &rooms_[number];
    for (int n = 1; !room && n <= kRoomCount; ++n)
        if (!rooms_[n].inUse())
            room = &rooms_[n];
    if (!room) {
        s.send(client, encode(ChatMessage{"", plat::cp949("빈 방이 없습니다"), 3}));
        return;
    }
    // Clearing the room also wipes its number, which must be put back: enterRoom copies it into
    // the user's entry, and roomOf finds the room by it. The clearing drops timers and settings of
    // earlier use.
    const int n = room->number;
    *room = Room{};
    room->number = n;
    room->title = title.empty() ? std::string("demo") : title;
    room->password = password;
    log("\"" + nameOf(client) + "\" made room " + std::to_string(n));
    enterRoom(s, client, *room);
}

void DemoWorld::joinRoom(BilliardsServer& s, int client, const GameBlock& b)
{
    JoinRoomRequest r;
    decode(b, r);
    if (roomOf(client))
        return;
    const char* refusal = nullptr;
    // The range test has to come first, because the later tests index rooms_ with the number the
    // client sent.
    if (r.room < 1 || r.room > kRoomCount || !rooms_[r.room].inUse())
        refusal = "없는 방입니다";
    else if (rooms_[r.room].members.size() >= kRoomCapacity)
        refusal = "방이 꽉 찼습니다";
    else if (rooms_[r.room].password != r.password)
        refusal = "비밀번호가 틀렸습니다";
    if (refusal) {
        s.send(client, encode(ChatMessage{"", plat::cp949(refusal), 3}));
        return;
    }
    enterRoom(s, client, rooms_[r.room]);
}

void DemoWorld::enterRoom(BilliardsServer& s, int client, Room& room)
{
    // Newcomers go to the end, so the first member is the one who has been there longest;
    // CM_GAME_START is accepted from that place alone.
    room.members.push_back(Member{client, 0, 0, false});
    User& user = users_[client];
    // Set before the messages go out: the client then counts as being in the room and is no longer
    // sent the lobby's copy of the room entry.
    user.room = room.number;
    s.send(client, encode(RoomMoveMessage{room.number, user.name}));
    sendRoomState(s, room);
    sendRoomEntry(s, room);
    const bool robotIn = std::any_of(room.members.begin(), room.members.end(), [](const Member& m) { return m.id == kRobot; });
    // The robot comes only to an open room with a place left. Each person who enters before it
    // sets the time anew, so it arrives one pause after the last of them.
    if (!robotIn && room.members.size() < kRoomCapacity && room.password.empty())
        room.robotJoinAt = s.nowMs() + options_.robotPauseMs;
}

// `answer` is true for a client that asks to leave and false for one that is gone. The first is
// refused with 0 while it plays in a running game; for the second the game is ended.
void DemoWorld::leaveRoom(BilliardsServer& s, int client, bool answer)
{
    Room* room = roomOf(client);
    if (!room) {
        if (answer)
            s.send(client, encode(LeaveResultMessage{0}));
        return;
    }
    Member* me = memberOf(*room, client);
    if (room->game && me && me->inGame) {
        if (answer) {
            s.send(client, encode(LeaveResultMessage{0}));
            return;
        }
        // A player who goes away gives the game up.
        log("\"" + nameOf(client) + "\" went away in room " + std::to_string(room->number) +
            " before the game's end: the game is given up");
        // This must come before the member is erased and while the user entry still exists, since
        // the player is found through the name. endGame then clears inGame for everyone in the
        // room.
        room->game->giveUp(room->game->indexOf(nameOf(client)));
        endGame(s, *room);
    }
    room->members.erase(std::remove_if(room->members.begin(), room->members.end(),
                                       [&](const Member& m) { return m.id == client; }),
                        room->members.end());
    users_[client].room = 0;
    users_[client].idleSince = s.nowMs();
    if (answer) {
        s.send(client, encode(LeaveResultMessage{1}));
        sendLobbyLists(s, client);
    }
    // all_of is also true for no members, so an empty room is cleared just like one where only the
    // robot is left.
    const bool onlyRobot = std::all_of(room->members.begin(), room->members.end(), [](const Member& m) { return m.id == kRobot; });
    if (onlyRobot) {
        const int n = room->number;
        *room = Room{};
        room->number = n;
    } else {
        sendRoomState(s, *room);
    }
    // Sent after the clearing, so the lobby sees the room as it now is. The one who left is
    // already counted in the lobby and gets it too.
    sendRoomEntry(s, *room);
}

// ---- the game ----

void DemoWorld::startGame(BilliardsServer& s, Room& room)
{
    // The order of this list is the order of play. Members A, robot, B with B not ready give
    // robot, A: the robot first, then the first member, who needs no ready mark, then those who
    // are ready.
    std::vector<std::string> players;
    for (const Member& m : room.members)
        if (m.id == kRobot)
            players.push_back(options_.robotName);
    for (size_t i = 0; i < room.members.size(); ++i) {
        const Member& m = room.members[i];
        if (m.id != kRobot && (i == 0 || m.ready))
            players.push_back(nameOf(m.id));
    }
    room.game = std::make_unique<DemoGame>(options_.gameType, players, options_.targetPoints);
    for (Member& m : room.members) {
        // Read back from the game's own list, so that the mark and the players cannot differ.
        // Members left out stay in the room and watch.
        m.inGame = room.game->indexOf(nameOf(m.id)) >= 0;
        m.ready = 0;
    }
    room.startedAt = s.nowMs();
    room.pending.reset();
    // Cleared so that a tour's start time does not begin another game once this one is over.
    room.tourStartAt = 0;
    // The limit is kept in seconds and sent in whole minutes: 600 becomes 10, and 90 becomes 1.
    sendToRoom(s, room, encode(room.game->startMessage(room.timeLimit / 60)));
    sendRoomState(s, room);
    sendRoomEntry(s, room);
    // The robot does not shoot here; tickRoom does it after the pause, when the clients have had
    // the start message.
    if (room.game->shooterName() == options_.robotName)
        room.robotShootAt = s.nowMs() + options_.robotPauseMs;
    log("a game started in room " + std::to_string(room.number));
}

void DemoWorld::relayShot(BilliardsServer& s, Room& room, const ShotMessage& shot, bool robot, int client)
{
    PendingShot p;
    p.shot = shot;
    p.shot.valid = 1;
    // Simulated before the shot is sent, so that an outcome is at hand if the shooter's report
    // cannot be read, and for each shot of the robot.
    p.outcome = simulateShot(room.game->setupOf(p.shot));
    p.robot = robot;
    p.shooterClient = client;
    p.relayedAt = s.nowMs();
    {
        std::lock_guard lock(mutex_);
        // The index lets shotEnd add the clients' reports to this entry later. It stays right
        // because entries are only ever added at the end.
        p.logIndex = shots_.size();
        shots_.push_back(ShotLog{room.game->setupOf(p.shot), p.shot.shooter, {}});
    }
    // While this is set no other shot is accepted in the room; it is cleared just before the shot
    // is settled, or when the game ends.
    room.pending = p;
    sendToRoom(s, room, encode(p.shot, SM_SHOT));
}

void DemoWorld::shotEnd(BilliardsServer& s, int client, const GameBlock& b)
{
    Room* room = roomOf(client);
    ShotEndReport r;
    const bool usable = decode(b, r);
    if (!room || !room->game || !room->pending) {
        log("a shot's end without a shot, from \"" + nameOf(client) + "\"");
        return;
    }
    // A copy, because room->pending is reset below while the outcome is still needed.
    PendingShot p = *room->pending;
    // Each readable report is logged while the shot is pending, also those that do not decide
    // anything, so that the ends seen by different clients can be compared.
    if (usable) {
        std::lock_guard lock(mutex_);
        shots_[p.logIndex].ends.emplace_back(nameOf(client), r);
    }
    // For a player's shot only the shooter's own report counts. If it cannot be read, the wait
    // ends all the same and the server's outcome is used.
    if (!p.robot && client == p.shooterClient) {
        room->pending.reset();
        if (usable) {
            settle(s, *room, r.result, r.x, r.y, r.state);
            return;
        }
    } else if (p.robot) {
        // For the robot's shot the first report from someone in the game only tells that the shot
        // has been shown. Its numbers are not used, and later reports find nothing pending.
        Member* m = memberOf(*room, client);
        if (!m || !m->inGame)
            return;
        room->pending.reset();
    } else {
        return;  // another player's client finished the shooter's shot
    }
    // The server's own outcome.
    BallFloats x{}, y{};
    BallInts in{};
    for (int i = 0; i < kBallSlots; ++i) {
        x[i] = static_cast<float>(p.outcome.balls[i].x);
        y[i] = static_cast<float>(p.outcome.balls[i].y);
        in[i] = p.outcome.balls[i].inPlay;
    }
    settle(s, *room, p.outcome.result, x, y, in);
}

void DemoWorld::settle(BilliardsServer& s, Room& room, int32_t result, const BallFloats& x, const BallFloats& y,
                       const BallInts& inPlay)
{
    // Taken before the game settles the shot, which may pass the turn on; the log line is about
    // the one who shot.
    const int shooter = room.game->shooter();
    // After a refused report the turn message still goes out below, with the old balls and the
    // same shooter, so the game goes on with another try.
    if (!room.game->settle(result, x, y, inPlay)) {
        log("a shot's end with balls off the table: the balls stay");
    } else {
        const DemoPlayer& p = room.game->players()[size_t(shooter)];
        log("\"" + p.name + "\" shot in room " + std::to_string(room.number) +
            (p.change > 0 ? " and scored: " : " and scored nothing: ") + std::to_string(p.points) + " of " +
            std::to_string(options_.targetPoints) + (options_.targetPoints == 1 ? " point" : " points"));
    }
    // No turn follows a won game, and endGame destroys room.game, which the lines below would use.
    if (room.game->over()) {
        endGame(s, room);
        return;
    }
    // Whole seconds since the game began: 65400 ms gives 65.
    const int32_t clock = static_cast<int32_t>((s.nowMs() - room.startedAt) / 1000);
    std::vector<std::string> rows;
    for (const Member& m : room.members)
        rows.push_back(nameOf(m.id));
    sendToRoom(s, room, encode(room.game->turnMessage(result, clock, rows)));
    // Covers both a turn passed to the robot and a robot that scored and shoots again.
    if (room.game->shooterName() == options_.robotName)
        room.robotShootAt = s.nowMs() + options_.robotPauseMs;
}

void DemoWorld::endGame(BilliardsServer& s, Room& room)
{
    if (!room.game)
        return;
    // Both messages and the log line read the winner from the game, so they have to come before
    // the reset.
    sendToRoom(s, room, encode(room.game->winnerMessage()));
    sendToRoom(s, room, encode(room.game->moneyMessage()));
    log("\"" + room.game->winnerMessage().name + "\" won in room " + std::to_string(room.number));
    room.game.reset();
    room.pending.reset();
    room.robotShootAt = 0;
    for (Member& m : room.members) {
        m.inGame = false;
        m.ready = 0;
    }
    {
        std::lock_guard lock(mutex_);
        ++gamesFinished_;
    }
    // With the game gone, this shows the members as not playing and the full target as remaining.
    sendRoomState(s, room);
    sendRoomEntry(s, room);
    if (memberOf(room, kRobot))
        room.robotReadyAt = s.nowMs() + options_.robotPauseMs;
}

// Runs the room's timers, where 0 means not set. They follow one another: the robot joins, that
// sets the time for its ready mark, and a started game sets the time for its shot.
void DemoWorld::tickRoom(BilliardsServer& s, Room& room, uint32_t now)
{
    if (room.robotJoinAt && now >= room.robotJoinAt) {
        // Cleared before the tests, so a robot that finds the room full does not keep trying; the
        // next person to enter may set it again.
        room.robotJoinAt = 0;
        if (room.inUse() && room.members.size() < kRoomCapacity && !memberOf(room, kRobot)) {
            room.members.push_back(Member{kRobot, 0, 0, false});
            sendRoomState(s, room);
            sendRoomEntry(s, room);
            room.robotReadyAt = now + options_.robotPauseMs;
        }
    }
    if (room.robotReadyAt && now >= room.robotReadyAt) {
        room.robotReadyAt = 0;
        // The robot may have left with a cleared room or a game may be running by now; the time
        // then lapses, and endGame sets a new one.
        if (Member* robot = memberOf(room, kRobot); robot && !room.game) {
            robot->ready = 1;
            sendToRoom(s, room, encode(GameRequestMessage{options_.robotName, 1, 1}));
        }
    }
    // The time is left standing when the robot is not ready yet, so the start is tried again on
    // each tick until startGame clears it.
    if (room.tourStartAt && now >= room.tourStartAt && !room.game) {
        Member* robot = memberOf(room, kRobot);
        if (robot && robot->ready)
            startGame(s, room);
    }
    if (!room.game)
        return;
    // Only the robot's shot has this limit. If no playing client reports its end in time, the
    // outcome simulated at the relay settles it, so the turn does not hang on a silent client.
    if (room.pending && room.pending->robot && now - room.pending->relayedAt > options_.shotEndWaitMs) {
        PendingShot p = *room.pending;
        room.pending.reset();
        BallFloats x{}, y{};
        BallInts in{};
        for (int i = 0; i < kBallSlots; ++i) {
            x[i] = static_cast<float>(p.outcome.balls[i].x);
            y[i] = static_cast<float>(p.outcome.balls[i].y);
            in[i] = p.outcome.balls[i].inPlay;
        }
        settle(s, room, p.outcome.result, x, y, in);
        return;
    }
    // The turn is checked again, as the time alone does not prove that the robot is still the one
    // to shoot.
    if (!room.pending && room.robotShootAt && now >= room.robotShootAt &&
        room.game->shooterName() == options_.robotName) {
        room.robotShootAt = 0;
        ShotMessage shot = chooseRobotShot(*room.game, options_.robotName, options_.robotMisses);
        // The aim goes first, so that the clients can show it before the shot, as they do for a
        // person's aim.
        sendToRoom(s, room, encode(AimMessage{1, shot.aimX, shot.aimY}));
        relayShot(s, room, shot, true, kRobot);
    }
}

void DemoWorld::onTick(BilliardsServer& s, uint32_t now)
{
    for (auto& [client, user] : users_) {
        if (!user.loggedIn || !s.clientOpen(client))
            continue;
        // An interval of 0 turns keep-alives off; the same holds for the tour below.
        if (options_.keepAliveEveryMs && now - user.lastKeepAlive >= options_.keepAliveEveryMs) {
            user.lastKeepAlive = now;
            s.send(client, encodeCodeOnly(SM_KEEPALIVE));
        }
        // createRoom adds no user, only changes this one's entry, so the loop over users_ can go
        // on. If no room is free, roomOf gives null and the user stays in the lobby.
        if (options_.tourAfterMs && user.room == 0 && now - user.idleSince >= options_.tourAfterMs) {
            createRoom(s, client, -1, "demo tour", "");
            if (Room* room = roomOf(client)) {
                // Replaces the pause that enterRoom has just set. As the rooms are run after this
                // loop, the robot joins within the same tick.
                room->robotJoinAt = now;
                room->tourStartAt = now + options_.tourStartAfterMs;
                log("the tour takes \"" + user.name + "\" into room " + std::to_string(room->number));
            }
        }
    }
    for (int n = 1; n <= kRoomCount; ++n)
        if (rooms_[n].inUse())
            tickRoom(s, rooms_[n], now);
}

void DemoWorld::onDisconnect(BilliardsServer& s, int client)
{
    auto it = users_.find(client);
    if (it == users_.end())
        return;
    // Has to come before the erase, because leaving a room looks up the user's room and name.
    leaveRoom(s, client, false);
    // Copied, since the erase below ends the entry that `it` points to.
    const std::string name = it->second.name;
    const bool loggedIn = it->second.loggedIn;
    users_.erase(client);
    if (loggedIn) {
        sendToLobby(s, encode(UserLeftMessage{name}));
        log("\"" + name + "\" left");
    }
}

void DemoWorld::onBlock(BilliardsServer& s, int client, const ReceivedBlock& r)
{
    const GameBlock& b = r.block;
    auto it = users_.find(client);
    if (it == users_.end())
        return;
    User& user = it->second;
    if (r.code == CM_LOGIN) {
        login(s, client, b);
        return;
    }
    if (!user.loggedIn)
        return;
    // Any block from a user in the lobby counts as activity and puts the tour off; inside a room
    // the time does not matter.
    if (user.room == 0)
        user.idleSince = s.nowMs();
    Room* room = roomOf(client);
    const std::string name = user.name;
    switch (r.code) {
    // Only answers. The user's entry and place in a room are cleared by onDisconnect.
    case CM_QUIT:
        s.send(client, encodeCodeOnly(SM_SESSION_CLOSED));
        log("\"" + name + "\" quits");
        break;
    case CM_CHAT:
        chat(s, client, b);
        break;
    case CM_ROOM_INFO: {
        RoomInfoRequest q;
        decode(b, q);
        if (q.room >= 1 && q.room <= kRoomCount)
            s.send(client, encode(roomState(rooms_[q.room]), SM_ROOM_INFO));
        break;
    }
    case CM_USER_INFO:
        userInfo(s, client, b);
        break;
    case CM_CREATE_ROOM: {
        CreateRoomRequest q;
        decode(b, q);
        // The password counts only when its flag is set; an empty one makes an open room, which
        // the robot may enter.
        createRoom(s, client, q.room, q.title, q.passwordFlag ? q.password : std::string());
        break;
    }
    case CM_JOIN_ROOM:
        joinRoom(s, client, b);
        break;
    case CM_LEAVE:
        leaveRoom(s, client, true);
        break;
    case CM_GAME_REQUEST:
        if (room && !room->game) {
            GameRequestRequest q;
            decode(b, q);
            // A request of 1 marks the member ready and any other value takes the mark back. It is
            // accepted between games only, as startGame clears the marks.
            if (Member* m = memberOf(*room, client))
                m->ready = q.request == 1 ? 1 : 0;
            sendToRoom(s, *room, encode(GameRequestMessage{name, 1, q.request == 1 ? 1 : 0}));
        }
        break;
    case CM_GAME_START:
        if (room && !room->game && !room->members.empty() && room->members[0].id == client) {
            // A lone member gets -1. With two or more, one member without a ready mark is enough
            // for -2; the first member's own mark is not asked for, since starting the game says
            // as much.
            int32_t status = 1;
            if (room->members.size() < 2)
                status = -1;
            for (size_t i = 1; i < room->members.size(); ++i)
                if (!room->members[i].ready)
                    status = -2;
            if (status == 1)
                startGame(s, *room);
            else
                s.send(client, encode(GameStartMessage{status, "", {}, {}, 0, 0}));
        }
        break;
    case CM_ROOM_OPTION:
        if (room) {
            RoomOptionRequest q;
            decode(b, q);
            room->option = q.option ? 1 : 0;
            sendToRoom(s, *room, encode(RoomOptionMessage{1, room->option}));
        }
        break;
    case CM_TEAM:
        if (room) {
            TeamRequest q;
            decode(b, q);
            if (Member* m = memberOf(*room, client))
                m->team = q.team ? 1 : 0;
            sendToRoom(s, *room, encode(TeamChangeMessage{name, 1, q.team ? 1 : 0}));
        }
        break;
    case CM_TIME_LIMIT:
        if (room) {
            TimeLimitRequest q;
            decode(b, q);
            // Held to one minute up to one hour: 30 becomes 60 and 5000 becomes 3600. The room is
            // told the value kept, not the one asked for.
            room->timeLimit = std::clamp(q.seconds, 60, 3600);
            sendToRoom(s, *room, encode(TimeLimitMessage{1, room->timeLimit}));
        }
        break;
    case CM_GIVEUP_MODE:
        if (room) {
            GiveupModeRequest q;
            decode(b, q);
            room->giveupMode = q.mode ? 1 : 0;
            sendToRoom(s, *room, encode(GiveupModeMessage{name, 1, room->giveupMode}));
        }
        break;
    case CM_GIVEUP:
        if (room && room->game) {
            // Giving up must be allowed in the room; otherwise the asker alone gets a 0 and the
            // game goes on.
            if (!room->giveupMode) {
                s.send(client, encode(GiveupMessage{name, 0}));
                break;
            }
            sendToRoom(s, *room, encode(GiveupMessage{name, 1}));
            log("\"" + name + "\" gave the game up in room " + std::to_string(room->number));
            room->game->giveUp(room->game->indexOf(name));
            endGame(s, *room);
        }
        break;
    case CM_LEAVE_RESERVE:
        if (room) {
            LeaveReserveRequest q;
            decode(b, q);
            sendToRoom(s, *room, encode(LeaveReserveMessage{name, 1, q.reserve ? 1 : 0}));
        }
        break;
    case CM_AIM:
        // Only the shooter's aim is passed on, and not back to the shooter, whose client already
        // shows it.
        if (room && room->game && room->game->shooterName() == name) {
            AimRequest q;
            if (decode(b, q))
                sendToRoom(s, *room, encode(AimMessage{1, q.aimX, q.aimY}), client);
        }
        break;
    case CM_SHOT:
        // A second shot is dropped until the first is settled, so one turn cannot be played twice.
        if (room && room->game && !room->pending && room->game->shooterName() == name) {
            ShotMessage q;
            if (decode(b, q))
                relayShot(s, *room, q, false, client);
        }
        break;
    case CM_SHOT_END:
        shotEnd(s, client, b);
        break;
    case CM_BALL_FIX:
        if (room && room->game) {
            BallFixRequest q;
            // The ball number must name a real slot before it is passed on. The game's own
            // positions do not change here; they follow the settled shot.
            if (decode(b, q) && q.ball >= 0 && q.ball < kBallSlots)
                sendToRoom(s, *room, encode(BallFixMessage{1, q.ball, q.x, q.y}), client);
        }
        break;
    case CM_POCKET_TEXT:
        log("\"" + name + "\" pocketed ball " + std::to_string(r.pocket.ball));
        break;
    default:
        break;
    }
}

} // namespace peer
