#pragma once
// The demo billiards server: any user enters the waiting room (a refusal
// only for a user id already inside), with a few robot users listed beside
// the real ones; chat to all, in a room or whispered ("/to NAME TEXT");
// room and user information; rooms made and joined (password, at most four
// members); a whole game at a table against the robot "robot", who joins a
// room a moment after it is made, asks for the game, shoots what the physics
// says scores, and plays by the rules of demo_game.h; turns, the winner and
// the money at the end. Shots are relayed to every member of the room, the
// shooter too; aims to the others. The shooter's CM_SHOT_END settles a shot;
// the robot's shots are settled by the server's own simulation once a
// player's client has finished it (or after a while). A tour takes a client
// that sits idle in the waiting room into a room with the robot and starts
// the game for it.
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/demo_game.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace peer {

struct DemoOptions {
    int gameType = 0;
    std::string version = "1.01.400";
    std::string robotName = "robot";
    int targetPoints = 2;
    // The tour: idle in the waiting room this long (0: never), then taken
    // into a room; the game starts this long after that.
    uint32_t tourAfterMs = 0;
    uint32_t tourStartAfterMs = 1500;
    // The robot's pauses: before joining a made room, asking for the game,
    // and shooting.
    uint32_t robotPauseMs = 800;
    // The robot's shots miss (softly), so that the turn passes to the
    // player after each of them.
    bool robotMisses = false;
    // How long the server waits for a player's client to finish the robot's
    // shot before it goes on.
    uint32_t shotEndWaitMs = 30000;
    // Keep-alive asked of every client this often (0: never).
    uint32_t keepAliveEveryMs = 30000;
};

class DemoWorld final : public ServerWorld {
public:
    explicit DemoWorld(DemoOptions options);

    // A line for each thing that happens, for the command line's log.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    void onConnect(BilliardsServer& server, int client) override;
    void onBlock(BilliardsServer& server, int client, const ReceivedBlock& block) override;
    void onDisconnect(BilliardsServer& server, int client) override;
    void onTick(BilliardsServer& server, uint32_t nowMs) override;

    // How many games came to their end (any thread).
    int gamesFinished() const;
    // Who shoots next in the first room with a running game; empty when no
    // game runs or a shot is on its way (any thread).
    std::string shooterName() const;

    // Each shot relayed, and the shot ends the clients sent while it ran.
    struct ShotLog {
        billiards::ShotSetup setup;
        std::string shooter;
        std::vector<std::pair<std::string, billiards::ShotEndReport>> ends;  // (client's user, report)
    };
    std::vector<ShotLog> shotLog() const;

private:
    static constexpr int kRobot = -1;  // the member id of the robot

    struct User {
        std::string name;
        bool loggedIn = false;
        int room = 0;  // 0 in the waiting room
        uint32_t idleSince = 0;
        uint32_t lastKeepAlive = 0;
    };
    struct Member {
        int id = 0;  // a client, or kRobot
        int ready = 0;
        int team = 0;
        bool inGame = false;
    };
    struct PendingShot {
        billiards::ShotMessage shot;
        billiards::ShotOutcome outcome;  // the server's own simulation
        bool robot = false;
        int shooterClient = -1;
        uint32_t relayedAt = 0;
        size_t logIndex = 0;  // in the shot log
    };
    struct Room {
        int number = 0;
        std::string title;
        std::string password;
        std::vector<Member> members;  // the first is the master
        int option = 0;
        int timeLimit = 1800;  // seconds
        int giveupMode = 0;
        std::unique_ptr<DemoGame> game;
        std::optional<PendingShot> pending;
        uint32_t startedAt = 0;
        uint32_t robotJoinAt = 0;     // 0: no join due
        uint32_t robotReadyAt = 0;
        uint32_t robotShootAt = 0;
        uint32_t tourStartAt = 0;
        bool inUse() const { return !members.empty(); }
    };

    std::string nameOf(int id) const;
    Room* roomOf(int client);
    Member* memberOf(Room& room, int id);
    void log(const std::string& line);
    void sendToRoom(BilliardsServer& s, const Room& room, const billiards::GameBlock& b, int except = -2);
    void sendToLobby(BilliardsServer& s, const billiards::GameBlock& b, int except = -1);
    void sendLobbyLists(BilliardsServer& s, int client);
    void sendRoomEntry(BilliardsServer& s, const Room& room, int only = -1);
    void sendRoomState(BilliardsServer& s, const Room& room);
    billiards::RoomStateMessage roomState(const Room& room) const;
    billiards::UserEntry userEntry(const std::string& name) const;

    void login(BilliardsServer& s, int client, const billiards::GameBlock& b);
    void chat(BilliardsServer& s, int client, const billiards::GameBlock& b);
    void userInfo(BilliardsServer& s, int client, const billiards::GameBlock& b);
    void createRoom(BilliardsServer& s, int client, int number, const std::string& title, const std::string& password);
    void joinRoom(BilliardsServer& s, int client, const billiards::GameBlock& b);
    void enterRoom(BilliardsServer& s, int client, Room& room);
    void leaveRoom(BilliardsServer& s, int client, bool answer);
    void startGame(BilliardsServer& s, Room& room);
    void relayShot(BilliardsServer& s, Room& room, const billiards::ShotMessage& shot, bool robot, int client);
    void shotEnd(BilliardsServer& s, int client, const billiards::GameBlock& b);
    void settle(BilliardsServer& s, Room& room, int32_t result, const billiards::BallFloats& x,
                const billiards::BallFloats& y, const billiards::BallInts& inPlay);
    void endGame(BilliardsServer& s, Room& room);
    void tickRoom(BilliardsServer& s, Room& room, uint32_t now);

    DemoOptions options_;
    std::map<int, User> users_;
    std::array<Room, billiards::kRoomCount + 1> rooms_;  // 1..72
    std::function<void(const std::string&)> log_;
    mutable std::mutex mutex_;  // for what other threads read: the count and the shot log
    int gamesFinished_ = 0;
    std::vector<ShotLog> shots_;
};

} // namespace peer
