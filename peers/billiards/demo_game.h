#pragma once
// The demo server's game at one table. No server is specified, so these
// rules are ours, kept small:
//   - The players shoot in turns; the robot, when it plays, shoots first,
//     otherwise the room master.
//   - In the carom games each player has a cue ball of their own (the first
//     player ball 0, the second ball 1); in the pocket games all share ball 0.
//   - A shot whose result is above 0 scores one point and the shooter goes
//     on; any other result passes the turn to the next player.
//   - The first player to reach the target (2 points unless set) wins.
//   - In a pocket game a pocketed cue ball comes back at (250, 250).
// The shooter's report (CM_SHOT_END) is the shot's outcome; for the robot's
// own shots the server's simulation is.
#include "billiards/physics/shot_simulation.h"
#include "billiards/protocol/client_records.h"
#include "billiards/protocol/server_records.h"

#include <array>
#include <string>
#include <vector>

namespace peer {

struct DemoPlayer {
    std::string name;
    int points = 0;
    int change = 0;  // points won by the last shot
};

class DemoGame {
public:
    DemoGame(int gameType, std::vector<std::string> players, int target);

    int gameType() const { return gameType_; }
    const std::vector<DemoPlayer>& players() const { return players_; }
    int shooter() const { return shooter_; }
    const std::string& shooterName() const { return players_[shooter_].name; }
    int cueBallOf(int player) const;
    bool over() const { return winner_ >= 0; }
    int winner() const { return winner_; }
    int shots() const { return shots_; }

    // The start of the game (status 1), the rack and the first shooter.
    billiards::GameStartMessage startMessage(int timeValue) const;
    // The shot as the physics runs it, from a shot record.
    billiards::ShotSetup setupOf(const billiards::ShotMessage& shot) const;
    // The balls now, as a shot record carries them.
    void ballsInto(billiards::ShotMessage& shot) const;

    // Settles the shot with its result and the balls at rest; false when the
    // report is not usable (a real outside the table), the balls then stay.
    bool settle(int32_t result, const billiards::BallFloats& x, const billiards::BallFloats& y,
                const billiards::BallInts& inPlay);
    // The turn that follows a settled shot. Its per-player values go by the
    // rows of the clients' score panels: the room's members in their order
    // (`rows`), not the order of play; a member who does not play gets 0.
    billiards::TurnMessage turnMessage(int32_t shotValue, int32_t clockSeconds,
                                       const std::vector<std::string>& rows) const;
    billiards::MoneyMessage moneyMessage() const;
    billiards::WinnerMessage winnerMessage() const;
    // The player who gives up loses; the next player wins.
    void giveUp(int player);
    int indexOf(const std::string& name) const;

private:
    int gameType_;
    int target_;
    std::vector<DemoPlayer> players_;
    int shooter_ = 0;
    int winner_ = -1;
    int shots_ = 0;
    int combo_ = 0;
    std::array<float, 16> x_{};
    std::array<float, 16> y_{};
    std::array<int32_t, 16> inPlay_{};
};

// A shot for the robot: the first of a fixed list of aims at the object
// balls that scores by the physics, or the first of them when none does.
// With `toMiss`, a soft push away from an object ball that scores nothing
// (by the physics), so that the turn passes at once.
billiards::ShotMessage chooseRobotShot(const DemoGame& game, const std::string& robotName, bool toMiss = false);

} // namespace peer
