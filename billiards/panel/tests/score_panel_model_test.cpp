// The score panel's players and values, as the room and game messages set
// them and the view reads them.
#include "billiards/panel/score_panel.h"

#include <gtest/gtest.h>

namespace billiards {
namespace {

// Works on the panel's data alone, so no pictures or canvas are needed.
class ScorePanelModel : public ::testing::Test {
protected:
    CScorePanel panel;
    // Fills all four places. A failed ASSERT leaves only this helper, not the test that called it.
    void addFour()
    {
        for (const char* n : {"amy", "bob", "cat", "dan"})
            ASSERT_EQ(panel.scorePanelAddPlayer(n, 1, 2), 1);
    }
};

TEST_F(ScorePanelModel, AFifthPlayerFailsWith602AndChangesNothing)
{
    addFour();
    // The failure must show in the result and the error code, while the count and the names stay
    // as they were.
    EXPECT_EQ(panel.scorePanelAddPlayer("eve", 5, 6), 0);
    EXPECT_EQ(panel.lastError(), CScorePanel::ErrorFull);
    EXPECT_EQ(panel.scorePanelCount(), 4);
    EXPECT_EQ(panel.scorePanelFindName("eve"), -1);
}

TEST_F(ScorePanelModel, AddedPlayersStartOnTeamTwoNotReady)
{
    panel.scorePanelAddPlayer("amy", 11, 22);
    const CScorePanel::Player& p = panel.player(0);
    EXPECT_EQ(p.name, "amy");
    EXPECT_EQ(p.entryValue, 11);
    EXPECT_EQ(p.shownValue, 22);
    EXPECT_EQ(p.team, 2);
    EXPECT_EQ(p.ready, 0);
}

TEST_F(ScorePanelModel, ReadsOutsideTheCountGiveMinusOne)
{
    addFour();
    panel.scorePanelSetValueByName("bob", 150);
    EXPECT_EQ(panel.scorePanelGetAverage(1), 150);
    // Tries both sides of the valid places 0 to 3.
    EXPECT_EQ(panel.scorePanelGetAverage(-1), -1);
    EXPECT_EQ(panel.scorePanelGetAverage(4), -1);
    // Starting from 0 shows that the failed call really writes -1 into both.
    int32_t r = 0, f = 0;
    EXPECT_EQ(panel.scorePanelGetTeamPair(4, r, f), 0);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(f, -1);
    std::string name;
    EXPECT_EQ(panel.scorePanelGetName(4, name), 0);
}

TEST_F(ScorePanelModel, UnknownNamesReport603OrChangeNothing)
{
    addFour();
    struct Case {
        const char* what;
        int32_t result;
    };
    // The four calls run here, while the table is being filled, so the error checked after the
    // loop is the one left when all of them are done.
    const Case cases[] = {
        {"team", panel.scorePanelSetScoreByName("zed", 1)},
        {"shooter", panel.scorePanelSetShooter("zed")},
        {"ready", panel.scorePanelSetStateByName("zed", 1)},
        {"in game", panel.scorePanelSetWindowByName("zed", 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_EQ(panel.lastError(), CScorePanel::ErrorNotFound);
    // Starting from 9 shows that an unknown name writes 0 into both, unlike a place outside the
    // count, which gives -1.
    int32_t r = 9, f = 9;
    panel.scorePanelGetTeamByName("zed", r, f);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(f, 0);
}

TEST_F(ScorePanelModel, ClearingScoresKeepsThreeBallTargetsAndRemaining)
{
    addFour();
    panel.scorePanelSetValue2ByName("amy", 25);
    // Remaining 7 and finishing 2 are set together, but the clearing keeps the first and zeroes
    // the second.
    panel.scorePanelSetTeamByName("amy", 7, 2);
    panel.scorePanelSetValueByName("amy", 150);
    panel.scorePanelClearScores();
    EXPECT_EQ(panel.scorePanelCount(), 0);
    // Place 0 can still be read with a count of 0, which is how the kept values become visible.
    EXPECT_EQ(panel.player(0).name, "");
    EXPECT_EQ(panel.player(0).threeBallHandicap, 25);
    EXPECT_EQ(panel.player(0).remaining, 7);
    EXPECT_EQ(panel.player(0).finishing, 0);
    EXPECT_EQ(panel.player(0).handicap, 0);
    // A reset clears them too.
    panel.scorePanelReset();
    EXPECT_EQ(panel.player(0).remaining, 0);
    EXPECT_EQ(panel.player(0).entryValue, -1);
    EXPECT_EQ(panel.lastError(), -1);
}

TEST_F(ScorePanelModel, PairsTakeAnyPlaceButTeamPairsOnlyCountedOnes)
{
    panel.scorePanelAddPlayer("amy", 0, 0);
    // Place 3 is the last of the four and is accepted although only one player has been added;
    // place 4 is refused.
    EXPECT_EQ(panel.scorePanelSetPair(3, 9, -300), 1);
    EXPECT_EQ(panel.player(3).change, -300);
    EXPECT_EQ(panel.scorePanelSetPair(4, 9, 1), 0);
    EXPECT_EQ(panel.scorePanelSetTeamPair(1, 5, 1), 0);
    EXPECT_EQ(panel.scorePanelSetTeamPair(0, 5, 1), 1);
}

TEST_F(ScorePanelModel, ANameLongerThanItsPlaceIsCut)
{
    panel.scorePanelAddPlayer(std::string(30, 'n'), 0, 0);
    EXPECT_EQ(panel.player(0).name, std::string(24, 'n'));
    // The title's last character takes two bytes, the 24th and 25th. Cutting at 24 bytes would
    // leave half of it, so the whole character goes.
    panel.scorePanelSetTitle(std::string(23, 't') + "\xB0\xA1");
    EXPECT_EQ(panel.title(), std::string(23, 't'));
}

} // namespace
} // namespace billiards
