// Shot results by game type, from the step events of a whole shot written
// as text: steps separated by ';', each a list of "c<n>" (n cushion contacts
// of the cue ball), "h<j>" (the cue ball touched ball j) and "p<j>" (ball j
// was pocketed).
#include "billiards/physics/shot_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace billiards {
namespace {

// The number indexes hitBall and pocketed without a range check, so the text must name balls on
// the table; a letter without digits makes std::stoi throw. "c1; h7 h3; h2" gives three steps, the
// second with balls 7 and 3 touched.
std::vector<StepResult> parseSteps(std::string_view text)
{
    // Starts with one empty step, so that steps.back() is valid before the first ';' and a text
    // without one is a single step.
    std::vector<StepResult> steps(1);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ';') {
            steps.emplace_back();
            ++i;
            continue;
        }
        if (c == 'c' || c == 'h' || c == 'p') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                ++end;
            }
            const int32_t n = std::stoi(std::string(text.substr(i + 1, end - i - 1)));
            StepResult& s = steps.back();
            if (c == 'c') {
                // Assigned, not added: a second c in the same step would replace the first, so
                // three contacts in one step are written c3.
                s.cushionHits = n;
            } else if (c == 'h') {
                s.hitBall[n] = 1;
            } else {
                s.pocketed[n] = 1;
            }
            i = end;
            continue;
        }
        // Spaces and other characters outside the notation are passed over.
        ++i;
    }
    return steps;
}

struct Case {
    const char* what;
    int32_t gameType;
    int32_t cueBall;
    const char* steps;
    const char* outBefore;  // balls already out of play before the shot
    int32_t result;
    // Ball numbers in ascending order, whatever the order of pocketing: "p12; p7" expects {7, 12}.
    std::vector<int32_t> pocketTexts;
};

// In the three-ball cases a score needs both other balls and three cushion contacts before the
// second of them. The result is then 1 plus the number of steps with a cushion before the first
// ball, at most 4: "c1; c2; h1; h2" has three contacts in two such steps and gives 3. In
// nine-ball, -1 is a foul and -2 a foul with ball 9 pocketed.
const Case cases[] = {
    // Three-ball, either cue ball.
    {"red, three cushions, other cue ball", GameThreeBall, 0, "h2; c1; c1; c1; h1", "", 1, {}},
    {"a cushion, red, two cushions, other cue ball", GameThreeBall, 0, "c1; h2; c1; c1; h1", "", 2, {}},
    {"two steps with cushions before the first ball", GameThreeBall, 0, "c1; c2; h1; h2", "", 3, {}},
    {"three such steps", GameThreeBall, 0, "c1; c1; c1; h2; h1", "", 4, {}},
    {"five such steps", GameThreeBall, 0, "c1; c1; c1; c1; c1; h2 h1", "", 4, {}},
    {"cushions after both balls do not count", GameThreeBall, 0, "h2; c1; h1; c1; c1", "", 0, {}},
    {"both balls, two cushions", GameThreeBall, 0, "h2; c1; c1; h1", "", 0, {}},
    {"one ball only", GameThreeBall, 0, "h2; c1; c1; c1", "", 0, {}},
    {"nothing but cushions", GameThreeBall, 0, "c1; c1; c1", "", -1, {}},
    {"cue ball 1: ball 0 is the other cue ball", GameThreeBall, 1, "h2; c3; h0", "", 1, {}},
    {"cue ball 1 touching ball 1's own flag is nothing", GameThreeBall, 1, "h2; c3; h1", "", 0, {}},
    {"gamble counts as three-ball", GameThreeBallGamble, 0, "c1; h2; c2; h1", "", 2, {}},
    // Four-ball.
    {"both reds after a cushion, three cushions", GameFourBall, 0, "c1; h2; c2; h3", "", 3, {}},
    {"both reds, three cushions, none first", GameFourBall, 0, "h2; c3; h3", "", 2, {}},
    {"both reds, fewer cushions", GameFourBall, 0, "h3; c1; h2", "", 1, {}},
    {"both reds and the other cue ball", GameFourBall, 0, "h2; h3; h1", "", -1, {}},
    {"one red", GameFourBall, 0, "h3; c3", "", 0, {}},
    {"no red", GameFourBall, 0, "c3; h1", "", -1, {}},
    // Fifteen-ball.
    {"cue ball pocketed with ball 5", GameFifteen, 0, "h5; p0 p5", "", -1, {5}},
    {"two balls pocketed", GameFifteen, 0, "h3; p12; p7", "", 1, {7, 12}},
    {"a touch, nothing pocketed", GameFifteen, 0, "h3", "", 0, {}},
    {"nothing touched", GameFifteen, 0, "c2; p4", "", -1, {}},
    // Nine-ball.
    {"lowest ball first, nothing pocketed", GameNine, 0, "h4", "1 2 3", 0, {}},
    {"lowest first, ball 6 pocketed", GameNine, 0, "h4; p6", "1 2 3", 1, {}},
    {"lowest first, ball 9 pocketed", GameNine, 0, "h4; p9", "1 2 3", 2, {}},
    {"lowest first, cue ball pocketed", GameNine, 0, "h4; p0", "1 2 3", -1, {}},
    {"cue ball and 9 pocketed", GameNine, 0, "h4; p0 p9", "1 2 3", -2, {}},
    {"ball 5 first while 4 is on the table", GameNine, 0, "h5", "1 2 3", -1, {}},
    {"ball 5 first while 4 is on the table, 9 pocketed", GameNine, 0, "h5; p9", "1 2 3", -2, {}},
    {"ball 4 first and pocketed", GameNine, 0, "h4; p4", "1 2 3", 1, {}},
    {"a lower ball pocketed makes the first ball fine", GameNine, 0, "h6; p4", "1 2 3", 1, {}},
    {"nothing touched", GameNine, 0, "c1", "", -1, {}},
    // Free pocket.
    {"two pocketed", GameFreePocket, 0, "h2; p2 p3", "", 2, {}},
    {"a touch, nothing pocketed", GameFreePocket, 0, "h9", "", 0, {}},
    {"cue ball pocketed", GameFreePocket, 0, "h2; p2 p0", "", -1, {}},
    {"nothing touched", GameFreePocket, 0, "c1", "", -1, {}},
    // Anything else.
    {"an unknown game type", 9, 0, "h2; p2", "", 0, {}},
};

TEST(ShotResults, EachGameTypeScoresItsShots)
{
    for (const Case& c : cases) {
        ViewFields view;
        view.m_gameType = c.gameType;
        view.m_currentBall = c.cueBall;
        // std::stoi reports in used how many characters it read; one more drops the space. The min
        // matters at the last number: with "3" left, used + 1 is 2 but the view holds one
        // character.
        for (std::string_view out = c.outBefore; !out.empty();) {
            std::size_t used = 0;
            const int32_t j = std::stoi(std::string(out), &used);
            view.m_balls[j].inPlay = 0;
            out.remove_prefix(std::min(out.size(), used + 1));
        }
        view.m_shotCounters.pocketed[1] = 1;  // left over from an earlier shot
        // Has to come before the steps are counted, or ball 1 from the earlier shot would be mixed
        // into this one.
        viewResetShotEvents(view);
        for (const StepResult& s : parseSteps(c.steps)) {
            // A step is counted before its balls leave play, and viewShotResult runs on the table
            // as the shot left it: in "h4; p4" ball 4 is already out by then, yet must still pass
            // as the lowest ball at the start.
            viewCountShotEvent(view, s);
            for (int32_t j = 0; j < tableBalls; ++j) {
                if (s.pocketed[j]) {
                    view.m_balls[j].inPlay = 0;
                }
            }
        }
        const ShotResult r = viewShotResult(view);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.pocketTexts, c.pocketTexts) << c.what;
    }
}

TEST(ShotResults, PocketGamesRememberTheFirstBallTouched)
{
    ViewFields view;
    view.m_gameType = GameFifteen;
    for (const StepResult& s : parseSteps("c1; h7 h3; h2")) {
        viewCountShotEvent(view, s);
    }
    EXPECT_EQ(view.m_shotCounters.firstContact, 1);
    // Touches within one step have no order among them, so the lower number is expected, 3 rather
    // than 7. Ball 2 in the later step must not replace it.
    EXPECT_EQ(view.m_shotCounters.firstBall, 3);
}

} // namespace
} // namespace billiards
