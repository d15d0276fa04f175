#pragma once
// The six games the client plays on one table. The view keeps the game type
// as an int (m_gameType); these are its values.
#include <cstdint>

namespace billiards {

enum GameType : int32_t {
    GameThreeBall = 0,       // three-ball carom: cue balls 0 and 1, red 2
    GameFourBall = 1,        // four-ball carom: cue balls 0 and 1, reds 2 and 3
    GameFifteen = 2,         // fifteen-ball pocket game
    GameNine = 3,            // nine-ball pocket game
    GameFreePocket = 4,      // free pocket game on the fifteen-ball rack
    GameThreeBallGamble = 5, // three-ball carom for money
};

// Carom games are played on the table without pockets.
constexpr bool isCaromGame(int32_t gameType)
{
    return gameType == GameThreeBall || gameType == GameFourBall || gameType == GameThreeBallGamble;
}

// The balls a game type uses (the view's m_ballCount).
constexpr int32_t ballCountFor(int32_t gameType)
{
    switch (gameType) {
    case GameThreeBall:
    case GameThreeBallGamble:
        return 3;
    case GameFourBall:
        return 4;
    case GameNine:
        return 10;
    default:
        return 16;
    }
}

// The program-wide ball radius the login result sets for a game type
// (14 before any login).
constexpr int32_t ballRadiusFor(int32_t gameType)
{
    if (gameType == GameFourBall) {
        return 14;
    }
    if (gameType == GameFifteen || gameType == GameNine || gameType == GameFreePocket) {
        return 12;
    }
    return 13;
}
constexpr int32_t initialBallRadius = 14;

} // namespace billiards
