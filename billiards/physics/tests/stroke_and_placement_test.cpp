// The hit point and stroke factors, the ball in hand and the drawing order.
#include "billiards/physics/ball_in_hand.h"
#include "billiards/physics/draw_order.h"
#include "billiards/physics/stroke_factors.h"

#include <gtest/gtest.h>

#include <vector>

namespace billiards {
namespace {

TEST(HitPoint, TheOffsetStaysWithinTheCircleAndTruncatesTowardsZero)
{
    struct Case {
        // The raw offset is start + mouse - press, shortened to length 43 when it is longer: (30,
        // 40) becomes (25.8, 34.4) and then (25, 34). The mirrored move must give -25, where
        // rounding down would give -26.
        int32_t mouseX, mouseY, pressX, pressY, startX, startY;
        int32_t offsetX, offsetY;
    } cases[] = {
        {110, 120, 100, 100, 0, 0, 10, 20},      // inside: as moved
        {130, 140, 100, 100, 0, 0, 25, 34},      // 50 away: scaled by 43/50
        {70, 60, 100, 100, 0, 0, -25, -34},      // towards zero on the negative side
        {186, 100, 100, 100, 0, 0, 43, 0},       // far along x
        {100, 100, 100, 100, 12, -7, 12, -7},    // no move: the starting offset
        {100, 143, 100, 100, 0, 0, 0, 43},       // exactly on the circle
    };
    for (const Case& c : cases) {
        ViewFields view;
        view.m_pull = 9;
        viewHandicapScale(view, c.mouseX, c.mouseY, c.pressX, c.pressY, c.startX, c.startY);
        EXPECT_EQ(view.m_spinOffsetX, c.offsetX) << c.mouseX << "," << c.mouseY;
        EXPECT_EQ(view.m_spinOffsetY, c.offsetY) << c.mouseX << "," << c.mouseY;
        EXPECT_EQ(view.m_hitX, c.offsetX + 45);
        EXPECT_EQ(view.m_hitY, c.offsetY + 45);
        EXPECT_EQ(view.m_pull, 0);
    }
}

TEST(StrokeFactors, TheLevelOfTheGameTypePicksTheRow)
{
    // Levels are matched exactly: 31 does not fall back to the row of 30 but gets 1.0, 0.8 and
    // 1.0, as level 0 does. Fifteen-ball and nine-ball have no level slot and expect 1.0
    // throughout.
    struct Case {
        int32_t gameType;
        int32_t levelIndex;  // the user's level slot for that type (-1: none)
        int32_t level;
        float power, side, vert;
    } cases[] = {
        {GameThreeBall, 0, 30, 0.9f, 0.4f, 0.3f},         {GameThreeBallGamble, 1, 150, 1.0f, 0.6f, 0.8f},
        {GameFourBall, 2, 250, 1.025f, 0.6f, 0.95f},      {GameFreePocket, 3, 1000, 1.05f, 0.8f, 1.05f},
        {GameThreeBall, 0, 120, 0.98f, 0.4f, 0.7f},       {GameThreeBall, 0, 700, 1.045f, 0.8f, 1.03f},
        {GameThreeBall, 0, 31, 1.0f, 0.8f, 1.0f},         {GameThreeBall, 0, 0, 1.0f, 0.8f, 1.0f},
        {GameFifteen, -1, 0, 1.0f, 1.0f, 1.0f},           {GameNine, -1, 0, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        ViewFields view;
        view.m_gameType = c.gameType;
        if (c.levelIndex >= 0) {
            view.m_userRecord.level[c.levelIndex] = c.level;
        }
        viewHandicapScale(view, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(view.m_powerFactor, c.power) << c.gameType << " level " << c.level;
        EXPECT_EQ(view.m_sideSpinFactor, c.side) << c.gameType << " level " << c.level;
        EXPECT_EQ(view.m_vertSpinFactor, c.vert) << c.gameType << " level " << c.level;
    }
}

TEST(StrokeFactors, BeforeTheFirstDragThePowerIsWholeAndThereIsNoSpin)
{
    ViewFields view;
    EXPECT_EQ(view.m_powerFactor, 1.0f);
    EXPECT_EQ(view.m_sideSpinFactor, 0.0f);
    EXPECT_EQ(view.m_vertSpinFactor, 0.0f);
}

// Ball in hand on a table of radius 12 with ball 1 at (400, 250).
class BallInHandTest : public ::testing::Test {
protected:
    ViewFields view;
    void SetUp() override
    {
        view.ballRadius = 12;
        for (int32_t i = 0; i < tableBalls; ++i) {
            // Parks the balls in a column at x = 900, away from the spots the tests use and 25
            // apart, which keeps them clear of one another at a diameter of 24.
            view.m_balls[i].x = 900;
            view.m_balls[i].y = 40 + 25 * i;
        }
        // The fractions show what happened to the ball: an accepted move ends on whole
        // coordinates, 300.7 + 50 giving 350, while a refused one must leave 300.7 as it was.
        view.m_balls[0].x = 300.7;
        view.m_balls[0].y = 250.2;
        view.m_balls[1].x = 400;
        view.m_balls[1].y = 250;
        // viewPlaceBall measures the mouse's move from this point, and the tests that call it
        // twice expect it to stay at (100, 100) between the calls.
        view.m_lastMouseX = 100;
        view.m_lastMouseY = 100;
    }
    std::pair<double, double> cue() const { return {view.m_balls[0].x, view.m_balls[0].y}; }
};

TEST_F(BallInHandTest, TheBallFollowsTheMouseWithScreenYUpwards)
{
    viewPlaceBall(view, 0, false, 150, 80);
    EXPECT_EQ(cue(), (std::pair<double, double>{350, 270}));
    EXPECT_EQ(view.m_placeBlocked, 0);
}

TEST_F(BallInHandTest, TheCushionLinesStopIt)
{
    // The limits lie one radius inside the table's edge, and a ball on a limit is refused: cursor
    // x -188 is a move of -288, to 12.7 and so 12. Cursor y 338 also ends on 12, and y -138 on
    // 488, which is 500 - 12.
    struct Case {
        int32_t cursorX, cursorY;
    } cases[] = {{-188, 100}, {800, 100}, {100, 338}, {100, -138}};
    for (const Case& c : cases) {
        ViewFields before = view;
        viewPlaceBall(view, 0, false, c.cursorX, c.cursorY);
        EXPECT_EQ(cue(), (std::pair<double, double>{300.7, 250.2})) << c.cursorX << "," << c.cursorY;
        view = before;
    }
    viewPlaceBall(view, 0, false, -187, 100);  // x = 13: just inside
    EXPECT_EQ(view.m_balls[0].x, 13.0);
}

TEST_F(BallInHandTest, AnotherBallBlocksAndTheNextMoveStartsFromTheBlockedPoint)
{
    viewPlaceBall(view, 0, false, 180, 100);  // (380, 250): 20 from ball 1
    EXPECT_EQ(cue(), (std::pair<double, double>{300.7, 250.2}));
    EXPECT_EQ(view.m_placeBlocked, 1);
    EXPECT_EQ(view.m_placeBlockedX, 380);
    // The next move starts at (380, 250), not at the ball.
    viewPlaceBall(view, 0, false, 100, 60);  // (380, 290)
    // The move is 0 across and 40 up, added to the blocked point (380, 250). The result is about
    // 45 from ball 1, so it is free.
    EXPECT_EQ(cue(), (std::pair<double, double>{380, 290}));
    EXPECT_EQ(view.m_placeBlocked, 0);
}

TEST_F(BallInHandTest, ABallOutOfPlayBlocksToo)
{
    view.m_balls[1].inPlay = 0;
    // A distance of 24 is exactly two radii: touching already counts as blocked.
    viewPlaceBall(view, 0, false, 176, 100);  // (376, 250): 24 from ball 1
    EXPECT_EQ(view.m_placeBlocked, 1);
    viewPlaceBall(view, 0, false, 75, 100);  // from (376, 250) back to (351, 250)
    EXPECT_EQ(cue(), (std::pair<double, double>{351, 250}));
}

TEST_F(BallInHandTest, TheFixedLineKeepsTheCueBallOnXTwoForty)
{
    // The mouse moves 400 across, which is ignored, and 50 up, which takes y from 250 to 300.
    viewPlaceBall(view, 0, true, 500, 50);
    EXPECT_EQ(cue(), (std::pair<double, double>{240, 300}));
}

TEST(DrawOrder, FarthestFirstInSceneUnitsOnEqualDistancesByIndex)
{
    ViewFields view;
    view.m_ballCount = 4;
    // The eye above the table's far corner (1000, 500) in scene units.
    view.m_eye = {625.0f, 200.0f, 312.5f};
    // A scene unit is 1.6 table units, so ball 1 at x = 200 stands at 125, 500 from the eye's 625.
    // Without the scaling, ball 0 would be about 488 away and ball 1 about 465, which reverses
    // their order.
    view.m_balls[0] = {};
    view.m_balls[0].x = 1000;  // 312.5 away
    view.m_balls[0].y = 0;
    view.m_balls[1].x = 200;  // 500 away; in table units it would be nearer than ball 0
    view.m_balls[1].y = 500;
    view.m_balls[2].x = 1000;  // as far as ball 0
    view.m_balls[2].y = 0;
    view.m_balls[3].x = 1000;  // under the eye
    view.m_balls[3].y = 500;
    // A ball out of play is still sorted: ball 3 keeps its place in the expected order.
    view.m_balls[3].inPlay = 0;
    // One entry past m_ballCount: the 9 must survive, which shows that the sort writes no further
    // than the four balls.
    view.m_drawOrder[4] = 9;
    viewSortBallsByDistance(view);
    const std::vector<int8_t> order(view.m_drawOrder, view.m_drawOrder + 5);
    EXPECT_EQ(order, (std::vector<int8_t>{1, 0, 2, 3, 9}));
}

} // namespace
} // namespace billiards
