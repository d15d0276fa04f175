#pragma once
// The demo mode of the fake game server: accepts any user, answers the
// login with a made-up player, sends a channel list of a few groups with
// their user counts, answers list requests with the counts of the asked
// channel and lets the client into any sub-channel that is not full. The
// waiting room behind it has a few rooms and users and some chat; chat
// lines come back to the client (waiting-room and private lines, and room
// lines while a table serves its room) and information requests are answered.
// Making or joining a room is refused with the server's reasons, unless the
// world plays poker: then a five- or six-seat room is served by the demo
// table (DemoPokerTable) and only secret and full rooms are refused. A
// puzzle client (known by its login's version) sees the puzzle clients'
// waiting room (rooms of 2, 4 and 6 with their icons); when the world plays
// puzzles, its rooms are served by the demo puzzle table (DemoPuzzleTable).
// A Go-Stop client sees fifteen three-seat rooms in the Go-Stop list form;
// when the world plays poker, the rooms it joins or makes are served by the
// demo Go-Stop table (DemoGostopTable) with the same times. A table seats
// the users the waiting-room list places in the room, and users from the
// waiting room for the seats left; the lists show them all in the room
// while the player sits there, and those who came with it back in the
// waiting room once it left. Each of these users is one record (the cast,
// DemoCastMember) that the lists, the information window and the tables
// read: what a table seats is what the lists and the window say, and what
// the user wins or loses there the lists and the window say next.
// The cast of the demo (the users the waiting room lists besides the player)
// is in every sub-channel that is not full, so each of those counts the cast
// and, while the player is there, the player too: the count the channel list
// shows and the waiting room's own count agree. Leaving the waiting room or
// the connection gives the player's place back. "Find user" answers where
// the player and the cast are, and the not-found answer for anyone else.
#include "peers/gameserver/demo_cast.h"
#include "peers/gameserver/demo_gostop_table.h"
#include "peers/gameserver/demo_poker_table.h"
#include "peers/gameserver/demo_puzzle_table.h"
#include "peers/gameserver/game_server.h"
#include "peers/gameserver/lobby_messages.h"
#include "peers/gameserver/screen_messages.h"
#include "peers/gameserver/variant_lobby_messages.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace peer {

class DemoWorld {
public:
    DemoWorld();

    // Installs the answers on a server (before it starts); the world must
    // outlive the server. The demo serves one client at a time: one that
    // comes while another is served is told that the server is full.
    void serve(GameServer& server);
    // The tour: a client that has logged in but entered no sub-channel
    // this long after connecting is taken into the first one that is not
    // full, as if it had asked (so that an unattended run reaches the
    // waiting room). 0, the default, leaves every client where it is.
    void setTourAfterMs(uint32_t ms) { tourAfterMs_ = ms; }
    void onTour(Replies& out);
    // Five- and six-seat rooms (three-seat rooms for a Go-Stop client) are
    // played at the demo tables with these times.
    void setPlaysPoker(bool plays, DemoTableTiming timing = {});
    // Rooms of puzzle clients are played at the demo puzzle table.
    void setPlaysPuzzle(bool plays, DemoPuzzleTiming timing = {});
    // Where the table's lines for the operator go (none by default).
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    // The room tour: a client that has sat in the waiting room this long
    // without going into a room is taken into room 1 (a six-seat room with
    // two players), as if it had asked, once per connection. 0, the
    // default, leaves it there. Needs setPlaysPoker.
    void setRoomEntryAfterMs(uint32_t ms) { roomEntryAfterMs_ = ms; }
    // The world's clock: the table's deals and answers for a silent player,
    // and the room tour. serve() runs it every 250 ms, unless the clock is
    // stepped by the caller.
    void onClock(Replies& out);
    // Milliseconds of a steady clock; a test sets its own. A clock that is
    // `stepped` moves only when the test says: serve() leaves onClock to the
    // test (which runs it through GameServer::call after each step).
    void setClock(std::function<uint32_t()> clock, bool stepped = false)
    {
        clock_ = std::move(clock);
        clockStepped_ = stepped;
    }

    // The answers themselves, for tests.
    void onLoginRequest(const RecordedMessage& m, Replies& out);
    void onChannelListRequest(const RecordedMessage& m, Replies& out);
    void onChannelEnter(const RecordedMessage& m, Replies& out);
    void onLobbyLeave(const RecordedMessage& m, Replies& out);
    void onChatSend(const RecordedMessage& m, Replies& out);
    void onRoomMake(const RecordedMessage& m, Replies& out);
    void onRoomJoin(const RecordedMessage& m, Replies& out);
    void onSecretRoomJoin(const RecordedMessage& m, Replies& out);
    void onUserInfoRequest(const RecordedMessage& m, Replies& out);
    void onFindUser(const RecordedMessage& m, Replies& out);
    // The room's messages (while a room is served): to the poker, the
    // puzzle or the Go-Stop table by the connection's game.
    void onRoomMessage(const RecordedMessage& m, Replies& out);
    void onPokerMessage(const RecordedMessage& m, Replies& out);
    void onPuzzleMessage(const RecordedMessage& m, Replies& out);
    void onGostopMessage(const RecordedMessage& m, Replies& out);
    bool inRoom() const;
    uint64_t playerMoney() const;

    // The waiting room as the demo shows it; the player is user 1.
    static constexpr uint16_t ownUserNumber = 1;
    static constexpr const char* secretPassword = "1234";
    const std::vector<RoomEntry>& rooms() const { return rooms_; }
    const std::vector<PuzzleRoomEntry>& puzzleRooms() const { return puzzleRooms_; }
    const std::vector<GoStopRoomEntry>& goStopRooms() const { return goStopRooms_; }
    static constexpr uint16_t goStopClientVersion = 290;
    const DemoGostopTable& gostopTable() const { return gostopTable_; }
    const DemoPuzzleTable& puzzleTable() const { return puzzleTable_; }
    // The money a user of the cast has now (units of 100 won); 0 for an ID
    // that is none of them.
    uint64_t castMoney(const std::string& userId) const;
    // The users with the player (its ID from the last login) first.
    std::vector<LobbyUser> lobbyUsers() const;

    const std::vector<ChannelGroupEntry>& groups() const { return groups_; }
    // Where a client is in the channels: a sub-channel of a channel of a group.
    struct Place {
        uint16_t groupId = 0;
        uint16_t channel = 0;
        uint16_t subChannel = 0;
    };
    // The sub-channel the cast is found in while no player is in one.
    static constexpr Place castHome{0, 0, 0};
    // Users in a sub-channel; 0 for a place that does not exist.
    uint16_t users(uint16_t groupId, uint16_t channel, uint16_t subChannel) const;
    void setPlayer(const AcceptedPlayer& player) { player_ = player; }

private:
    const ChannelGroupEntry* findGroup(uint16_t groupId) const;
    std::vector<uint16_t> countsOf(const ChannelGroupEntry& group, uint16_t channel) const;
    size_t firstSlot(const ChannelGroupEntry& group, uint16_t channel) const;
    // The user count of a place that exists, else null.
    uint16_t* countOf(const Place& place);
    // Takes a place that is not full for the player (and enters the waiting
    // room) or returns false; the place it held is given back first.
    bool takePlace(const Place& place, Replies& out);
    void givePlaceBack();
    std::optional<Place> place_;  // this connection's, once it entered

    mutable std::mutex mutex_;
    std::vector<ChannelGroupEntry> groups_;
    // Users of every sub-channel of every channel, group after group.
    std::vector<uint16_t> users_;
    AcceptedPlayer player_;
    std::string lastUserId_ = "guest";
    uint32_t tourAfterMs_ = 0;
    bool loggedIn_ = false;  // this connection's
    bool entered_ = false;
    void enterLobby(Replies& out);
    void enterRoom(Replies& out, int opponents, bool joiningLater);
    void enterPuzzleRoom(Replies& out, int bots, bool playerIsMaster);
    void enterGostopRoom(Replies& out);
    // The players a table seats with the player in room `room`: the users
    // the lists place there, in order, then users from the waiting room up
    // to `count`. Remembers which came from the waiting room for
    // listPlayerIn and hands them all to the table of this client's game.
    void seatBots(uint16_t room, int count);
    // The waiting room's lists follow the player: into room `room` (which
    // listed `playersBefore` players) with the users seatBots brought from
    // the waiting room, and back out, with them, once no table seats it
    // any more; the users it found there stay.
    void listPlayerIn(Replies& out, uint16_t room, uint8_t playersBefore);
    void listPlayerOutIfGone(Replies& out);
    struct PlayerRoom {
        uint16_t index = 0;
        uint8_t playersBefore = 0;
        std::vector<uint16_t> broughtIn;  // user numbers
    };
    std::vector<uint16_t> bringingIn_;  // seatBots' choice until listPlayerIn
    std::optional<PlayerRoom> playerRoom_;  // this connection's
    bool tableSeated() const { return table_.seated() || puzzleTable_.seated() || gostopTable_.seated(); }
    // The player's seat at the table that serves its room.
    uint16_t playerSeat() const
    {
        if (gostopTable_.seated())
            return DemoGostopTable::ownSeat;
        return puzzleTable_.seated() ? DemoPuzzleTable::ownSeat : DemoPokerTable::ownSeat;
    }
    uint32_t nowMs() const { return clock_(); }
    std::function<uint32_t()> clock_;
    bool clockStepped_ = false;
    std::function<void(const std::string&)> log_;
    bool playsPoker_ = false;
    DemoTableTiming timing_;
    DemoPokerTable table_;
    uint32_t roomEntryAfterMs_ = 0;
    uint32_t lobbyEnteredAt_ = 0;
    bool roomToured_ = false;  // this connection's
    std::vector<RoomEntry> rooms_;
    bool playsPuzzle_ = false;
    DemoPuzzleTiming puzzleTiming_;
    DemoPuzzleTable puzzleTable_;
    // This connection's client is a puzzle client of this piece's layout.
    bool puzzleClient_ = false;
    PuzzlePiece puzzlePiece_ = PuzzlePiece::Pair;
    std::vector<PuzzleRoomEntry> puzzleRooms_;
    DemoGostopTable gostopTable_;
    // This connection's client is a Go-Stop client.
    bool goStopClient_ = false;
    std::vector<GoStopRoomEntry> goStopRooms_;
    // The cast, its money in the bounds of castPokerBounds_.
    std::vector<DemoCastMember> cast_;
    bool castPokerBounds_ = true;
    bool pokerBounds() const { return !puzzleClient_ && !goStopClient_; }
    DemoCastMember* castMember(uint16_t number);
    // The cast members seatBots seated, in the table's bot order.
    std::vector<uint16_t> seatedCast_;
    // The table's money into the player's and the seated cast's records;
    // a cast member whose class changed is told to the lists.
    void followTable(Replies& out);
};

} // namespace peer
