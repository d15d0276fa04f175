/*
 * Keeps one table's score, turn and resting balls, and searches for the robot's shots. A shot
 * record passes through setupOf into the physics, and the result comes back to settle, the one
 * place where points and ball positions change after construction. The message builders only read
 * that state, so they describe the turn after the shot when called after settle. chooseRobotShot
 * works on copies of the balls and leaves the game as it was.
 */
#include "peers/billiards/demo_game.h"

#include "billiards/physics/game_type.h"
#include "billiards/physics/racks.h"

#include <cmath>

namespace peer {

using namespace billiards;

namespace {

bool onTable(float x, float y)
{
    return std::isfinite(x) && std::isfinite(y) && x >= 0.0f && x <= 1000.0f && y >= 0.0f && y <= 500.0f;
}

} // namespace

DemoGame::DemoGame(int gameType, std::vector<std::string> players, int target)
    : gameType_(gameType), target_(target > 0 ? target : 2)
{
    for (std::string& n : players)
        players_.push_back(DemoPlayer{std::move(n), 0, 0});
    // The list must hold at least one entry: shooterName indexes it with shooter_, and settle
    // takes a remainder by its size.
    if (players_.empty())
        players_.push_back(DemoPlayer{"", 0, 0});
    ViewFields rack;
    rack.m_gameType = gameType_;
    rack.m_ballCount = ballCountFor(gameType_);
    rackForGameType(rack);
    for (int i = 0; i < tableBalls; ++i) {
        x_[i] = static_cast<float>(rack.m_balls[i].x);
        y_[i] = static_cast<float>(rack.m_balls[i].y);
        inPlay_[i] = i < rack.m_ballCount ? rack.m_balls[i].inPlay : 0;
    }
}

// A third or later player in a carom game gets ball 0 again, as only index 1 maps to ball 1.
int DemoGame::cueBallOf(int player) const { return isCaromGame(gameType_) && player == 1 ? 1 : 0; }

int DemoGame::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < players_.size(); ++i)
        if (players_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

GameStartMessage DemoGame::startMessage(int timeValue) const
{
    GameStartMessage m;
    m.status = 1;
    m.firstShooter = shooterName();
    for (int i = 0; i < tableBalls; ++i) {
        m.x[i] = x_[i];
        m.y[i] = y_[i];
    }
    m.cueBall = cueBallOf(shooter_);
    m.timeValue = timeValue;
    return m;
}

void DemoGame::ballsInto(ShotMessage& shot) const
{
    for (int i = 0; i < tableBalls; ++i) {
        shot.x[i] = x_[i];
        shot.y[i] = y_[i];
        shot.inPlay[i] = inPlay_[i];
    }
}

ShotSetup DemoGame::setupOf(const ShotMessage& shot) const
{
    ShotSetup s;
    s.gameType = gameType_;
    // The cue ball follows the turn kept here, not anything the shot record says.
    s.cueBall = cueBallOf(shooter_);
    for (int i = 0; i < tableBalls; ++i) {
        s.balls[i].inPlay = shot.inPlay[i] == 1 ? 1 : 0;
        s.balls[i].x = shot.x[i];
        s.balls[i].y = shot.y[i];
    }
    s.aimX = shot.aimX;
    s.aimY = shot.aimY;
    s.power = shot.power;
    s.sideAngle = shot.sideAngle;
    s.vertAngle = shot.verticalAngle;
    return s;
}

bool DemoGame::settle(int32_t result, const BallFloats& x, const BallFloats& y, const BallInts& inPlay)
{
    const int used = ballCountFor(gameType_);
    // All balls are checked before any is stored, so a refused report changes neither balls,
    // score, shot count nor turn.
    for (int i = 0; i < used; ++i)
        if (inPlay[i] == 1 && !onTable(x[i], y[i]))
            return false;
    for (int i = 0; i < tableBalls; ++i) {
        const bool in = i < used && inPlay[i] == 1;
        inPlay_[i] = in ? 1 : 0;
        // A ball out of play keeps its last coordinates; only its flag tells that it is gone.
        if (in) {
            x_[i] = x[i];
            y_[i] = y[i];
        }
    }
    if (!isCaromGame(gameType_) && !inPlay_[0]) {
        inPlay_[0] = 1;
        x_[0] = 250.0f;
        y_[0] = 250.0f;
    }
    ++shots_;
    for (DemoPlayer& p : players_)
        p.change = 0;
    DemoPlayer& s = players_[shooter_];
    // With target 2 and two players, a score by player 0 at 1 point makes 2 and sets winner_ to 0,
    // the turn staying put. A miss by player 1 gives (1 + 1) % 2 = 0, so player 0 shoots next.
    if (result > 0) {
        s.points += 1;
        s.change = 1;
        ++combo_;
        if (s.points >= target_)
            winner_ = shooter_;
    } else {
        combo_ = 0;
        shooter_ = (shooter_ + 1) % static_cast<int>(players_.size());
    }
    return true;
}

TurnMessage DemoGame::turnMessage(int32_t shotValue, int32_t clockSeconds, const std::vector<std::string>& rows) const
{
    TurnMessage t;
    t.shotValue = shotValue;
    t.nextShooter = shooterName();
    for (int i = 0; i < tableBalls; ++i) {
        t.x[i] = x_[i];
        t.y[i] = y_[i];
        t.positionValid[i] = true;
        t.inPlay[i] = inPlay_[i];
    }
    t.counter = shots_;
    for (size_t row = 0; row < rows.size() && row < t.change.size(); ++row) {
        const int i = indexOf(rows[row]);
        // A row without a player keeps the message's default values.
        if (i < 0)
            continue;
        t.change[row] = players_[i].change;
        t.shownValue[row] = players_[i].points;
        t.remaining[row] = target_ - players_[i].points;
    }
    t.clock = clockSeconds;
    t.cueBall = cueBallOf(shooter_);
    t.combo = combo_;
    return t;
}

MoneyMessage DemoGame::moneyMessage() const
{
    MoneyMessage m;
    for (size_t i = 0; i < players_.size(); ++i) {
        // Before the game is over winner_ is -1, so each player would be listed as a loser.
        const bool won = static_cast<int>(i) == winner_;
        m.entries.push_back(MoneyEntry{players_[i].name, won ? 1 : -1, won ? 1000 : -1000, 0});
    }
    return m;
}

WinnerMessage DemoGame::winnerMessage() const
{
    WinnerMessage w;
    w.name = winner_ >= 0 ? players_[winner_].name : std::string();
    w.place = 1;
    return w;
}

void DemoGame::giveUp(int player)
{
    // With a single player nobody is left to win, and winner_ stays as it was.
    if (player < 0 || players_.size() < 2)
        return;
    winner_ = (player + 1) % static_cast<int>(players_.size());
}

ShotMessage chooseRobotShot(const DemoGame& game, const std::string& robotName, bool toMiss)
{
    ShotMessage shot;
    shot.valid = 1;
    shot.shooter = robotName;
    game.ballsInto(shot);
    const int cue = game.cueBallOf(game.shooter());
    const int used = ballCountFor(game.gameType());
    if (toMiss) {
        // Away from each object ball in turn (the point opposite it, seen
        // from the cue ball), softly.
        for (int j = 0; j < used; ++j) {
            if (j == cue || shot.inPlay[j] != 1)
                continue;
            ShotMessage candidate = shot;
            // Aim values are table coordinates divided by 1.6. With the cue ball at x 300 and the
            // object ball at 400, the opposite point is 200 and the aim 125.
            candidate.aimX = (2 * shot.x[cue] - shot.x[j]) / 1.6f;
            candidate.aimY = (2 * shot.y[cue] - shot.y[j]) / 1.6f;
            candidate.power = 200;
            ShotOutcome out = simulateShot(game.setupOf(candidate), 20000);
            if (out.finished && out.result <= 0)
                return candidate;
        }
    }
    static const float kOffsets[] = {0.0f, 9.0f, -9.0f, 18.0f, -18.0f};
    static const int32_t kPowers[] = {650, 850, 450};
    bool haveFirst = false;
    ShotMessage first = shot;
    // The balls change fastest and the power slowest: each object ball is tried dead centre at 650
    // before any offset, and 850 comes only after all five offsets failed.
    for (int32_t power : kPowers)
        for (float offset : kOffsets)
            for (int j = 0; j < used; ++j) {
                if (j == cue || shot.inPlay[j] != 1)
                    continue;
                ShotMessage candidate = shot;
                // The offset moves the aim diagonally. For a ball at (500, 250) and offset 9 the
                // point is (509, 241), sent as (318.125, 150.625).
                candidate.aimX = (shot.x[j] + offset) / 1.6f;
                candidate.aimY = (shot.y[j] - offset) / 1.6f;
                candidate.power = power;
                // Kept before the simulation, so there is a shot to return even if none scores.
                // Without an object ball in play the bare record goes back.
                if (!haveFirst) {
                    first = candidate;
                    haveFirst = true;
                }
                ShotOutcome out = simulateShot(game.setupOf(candidate), 20000);
                if (out.finished && out.result > 0)
                    return candidate;
            }
    return first;
}

} // namespace peer
