// The score panel's drawings: badges, texts and colours, the turn seconds,
// the clock, the time limit and the team totals.
#include "billiards/panel/score_panel.h"
#include "billiards/widgets/tests/widget_fixture.h"

namespace billiards::testing {
namespace {

// Each cell of the test pictures has its own block colour, so reading one pixel of the target
// tells which cell was drawn there. Texts are checked through the recorded calls instead.
class ScorePanelDrawTest : public WidgetTest {
protected:
    CScorePanel panel;

    void SetUp() override
    {
        WidgetTest::SetUp();
        // Badges: player i, look e in blockColour(e * 6 + i); the ready mark below.
        putPicture("BkUser.pvk", 93, 146, [](int x, int y) {
            // Look 1 of place 0 is colour 6 and look 0 of place 1 is colour 1, so a mix-up of row
            // and column shows. The rows from 128 down are the ready mark.
            return y < 128 ? blockColour((y / 32) * 6 + x / 15) : blockColour(60);
        });
        putPicture("gwindow1.pvk", 800, 100, [](int, int) { return blockColour(61); });
        // Large digits d in blockColour(70 + d), small ones 80 + d, bars 90 + e.
        putPicture("number.pvk", 170, 60, [](int x, int y) {
            if (y < 20)
                return blockColour(70 + x / 17);
            if (y < 21)
                return 0u;
            if (y < 35)
                return blockColour(80 + x / 10);
            // The bar of look 1 starts at row 35 and gets colour 91.
            return blockColour(90 + (y - 29) / 6);
        });
        // One block for each time limit, numbered from 0 downwards.
        putBlocks("gtime.pvk", 42, 84, 42, 28);
        panel.scorePanelLoadImages("BkUser.pvk", "gwindow1.pvk", "number.pvk", "gtime.pvk");
        // The tests rely on this order: amy has place 0 and bob place 1, which fixes their x
        // positions.
        panel.scorePanelAddPlayer("amy", 0, 7);
        panel.scorePanelAddPlayer("bob", 0, 9);
    }
    // The default type 1 makes the handicap the target; only type 0 reads the three-ball value.
    void drawGame(int type = 1)
    {
        plat::PictureCanvas dc = canvas();
        panel.scorePanelDrawGame(dc, type);
    }
    void drawGamble()
    {
        plat::PictureCanvas dc = canvas();
        panel.scorePanelDraw(dc);
    }
};

TEST_F(ScorePanelDrawTest, TurnSecondsShowAtMost30FromTheRight)
{
    panel.scorePanelSetStatus(1);
    struct Case {
        int32_t seconds;
        std::vector<std::pair<int, int>> digits;  // (x, digit)
    };
    // Digits are listed from the units leftwards. 45 is capped to 30, so 0 is expected at x 27 and
    // 3 at x 10.
    const Case cases[] = {{45, {{27, 0}, {10, 3}}}, {7, {{27, 7}}}, {0, {}}};
    for (const Case& c : cases) {
        clearTarget();
        panel.scorePanelSetTurnSeconds(c.seconds);
        drawGame();
        // One pixel inside the digit, whose corner is at (x, 558).
        for (auto [x, d] : c.digits)
            EXPECT_EQ(at(x + 1, 559), blockColour(70 + d)) << c.seconds;
        // x 11 lies in the tens place, which must still show the background's colour 61.
        if (c.digits.size() < 2) {
            EXPECT_EQ(at(11, 559), blockColour(61)) << "no digit before: the background";
        }
    }
}

TEST_F(ScorePanelDrawTest, TheClockShowsHoursAndMinutesInBlack)
{
    panel.scorePanelSetStatus(1);
    // 1 hour, 2 minutes and 5 seconds; the seconds are dropped.
    panel.scorePanelSetClock(3725);
    drawGame();
    auto clockText = texts.find("01:02");
    ASSERT_EQ(clockText.size(), 1u);
    EXPECT_EQ(clockText[0].x, 11);
    EXPECT_EQ(clockText[0].y, 535);
    EXPECT_EQ(clockText[0].colour, plat::RGB(0, 0, 0));
    panel.scorePanelSetStatus(0);
    // Without this the "01:02" recorded by the first drawing would still be found.
    texts.clear();
    drawGame();
    EXPECT_TRUE(texts.find("01:02").empty()) << "only while a game runs";
}

TEST_F(ScorePanelDrawTest, ChangesAreDrawnWithTheirSignInTheirColour)
{
    panel.scorePanelSetStatus(1);
    // Both must be in the game, since changes are not drawn for players who are out of it.
    panel.scorePanelSetWindowByName("amy", 1);
    panel.scorePanelSetWindowByName("bob", 1);
    // The last argument is the change.
    panel.scorePanelSetPair(0, 7, -300);
    panel.scorePanelSetPair(1, 9, 0);
    drawGamble();
    auto minus = texts.find("-300");
    ASSERT_EQ(minus.size(), 1u);
    EXPECT_EQ(minus[0].colour, plat::RGB(255, 0, 0));
    EXPECT_EQ(minus[0].x, 65 + 101);
    // Looks by position, since a change of 0 could be drawn as more than one text. The waiting
    // text starts 5 pixels further left and would not match.
    for (const plat::PictureTextCall& c : texts.calls())
        EXPECT_FALSE(c.x == 65 + 168 + 101 && c.y == 548) << "a change of 0 draws nothing";
    panel.scorePanelSetPair(1, 9, 50);
    texts.clear();
    drawGamble();
    ASSERT_EQ(texts.find("+50").size(), 1u);
    EXPECT_EQ(texts.find("+50")[0].colour, plat::RGB(0, 255, 255));
}

TEST_F(ScorePanelDrawTest, HandicapColoursAndTheGreyOfPlayersOutOfTheGame)
{
    panel.scorePanelSetStatus(1);
    panel.scorePanelSetWindowByName("amy", 1);
    panel.scorePanelSetValueByName("amy", 80);
    panel.scorePanelSetValueByName("bob", 175);
    drawGame();
    // The handicap is padded to four characters, hence the spaces. Amy's name is white, so the
    // grey of her 80 comes from levelColour and not from her name.
    EXPECT_EQ(texts.find("  80")[0].colour, plat::RGB(155, 155, 155));
    EXPECT_EQ(texts.find(" 175")[0].colour, plat::RGB(155, 155, 155)) << "bob is not in the game: his name's grey";
    EXPECT_EQ(texts.find("amy")[0].colour, plat::RGB(255, 255, 255));
    EXPECT_EQ(texts.find(k(" 대 기 중")).size(), 1u);
    // 160 + 168 - 95 is the left edge of place 1's badge. In the running game bob's look drops to
    // 0 because he is out of it.
    EXPECT_EQ(at(160 + 168 - 95 + 1, 530), blockColour(0 * 6 + 1)) << "bob's badge in look 0";
    EXPECT_EQ(at(160 - 95 + 1, 530), blockColour(1 * 6 + 0)) << "amy's badge in look 1";
}

TEST_F(ScorePanelDrawTest, FinishingTextsAndTargets)
{
    panel.scorePanelSetStatus(1);
    panel.scorePanelSetWindowByName("amy", 1);
    panel.scorePanelSetWindowByName("bob", 1);
    panel.scorePanelSetValueByName("bob", 150);
    // The arguments are the remaining count and the finishing kind: amy has 0 left and shows the
    // text of kind 2, while bob still has 12 and shows numbers.
    panel.scorePanelSetTeamByName("amy", 0, 2);
    panel.scorePanelSetTeamByName("bob", 12, 0);
    drawGame();
    auto finishing = texts.find(k(" 빈 쿠 션"));
    ASSERT_EQ(finishing.size(), 1u);
    EXPECT_EQ(finishing[0].x, 160 - 39);
    EXPECT_EQ(texts.find("  12 /")[0].x, 160 + 168 - 39);
    // Without the option the target is his own handicap, so the same text appears beside his name
    // and behind the remaining count.
    EXPECT_EQ(texts.find(" 150").size(), 2u) << "bob's handicap and his target";
}

TEST_F(ScorePanelDrawTest, TeamTotalsAddOnlyThePlayersInThePanel)
{
    CScorePanel& p = panel;
    // Drops the two players that SetUp added, so that "c" lands in place 2.
    p.scorePanelClearScores();
    // A stale place: four players before, their targets kept by the clearing.
    for (const char* n : {"a", "b", "c", "d"})
        p.scorePanelAddPlayer(n, 0, 0);
    p.scorePanelSetValue2ByName("c", 900);
    // The count returns to 0 but place 2 keeps its 900. With two players added next, that place
    // lies just outside the count.
    p.scorePanelClearScores();
    p.scorePanelAddPlayer("amy", 0, 0);
    p.scorePanelAddPlayer("bob", 0, 0);
    p.scorePanelSetOption(1);
    p.scorePanelSetStatus(1);
    for (const char* n : {"amy", "bob"}) {
        p.scorePanelSetWindowByName(n, 1);
        // Puts both on team 1, whose members show the sum.
        p.scorePanelSetScoreByName(n, 1);
        // A remaining count above 0 is needed, or the finishing branch would run and no target
        // would be drawn.
        p.scorePanelSetTeamByName(n, 5, 0);
    }
    p.scorePanelSetValue2ByName("amy", 150);
    p.scorePanelSetValue2ByName("bob", 200);
    // Type 0 makes the totals use the three-ball values set above.
    drawGame(0);
    EXPECT_EQ(texts.find(" 350").size(), 2u) << "both of team 1 show 150 + 200, never the stale 900";
}

TEST_F(ScorePanelDrawTest, BeforeAGameReadyMarksAndTheTimeLimitPicture)
{
    // The status is not set before the first drawing, which relies on a new panel having no game
    // running.
    panel.scorePanelSetStateByName("amy", 1);
    panel.scorePanelSetTimeLimit(60);
    drawGame();
    EXPECT_EQ(at(160 - 38 + 1, 546), blockColour(60)) << "amy's ready mark";
    EXPECT_EQ(texts.find(k(" 대 기 중")).size(), 1u) << "bob is not ready";
    panel.scorePanelSetStatus(0);
    clearTarget();
    // Called directly because scorePanelDrawGame does not draw the time limit.
    plat::PictureCanvas dc = canvas();
    panel.scorePanelDrawTimeLimit(dc);
    EXPECT_EQ(at(7, 557), blockColour(2)) << "the 60-minute picture";
    panel.scorePanelSetTimeLimit(45);
    panel.scorePanelDrawTimeLimit(dc);
    EXPECT_EQ(at(7, 557), blockColour(0)) << "any other limit: the first picture";
}

} // namespace
} // namespace billiards::testing
