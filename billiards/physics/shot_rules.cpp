/*
 * Gathers what the cue ball did over a shot and turns it into a score. viewResetShotEvents clears
 * the counters before the shot, viewCountShotEvent folds in each physics step in order, and
 * viewShotResult reads the counters afterwards. Counting and scoring both switch on m_gameType, so
 * it must not change during a shot; a type not listed counts nothing and scores 0.
 */
#include "billiards/physics/shot_rules.h"

namespace billiards {

void viewResetShotEvents(ViewFields& view) { view.m_shotCounters = ShotCounters{}; }

void viewCountShotEvent(ViewFields& view, const StepResult& s)
{
    ShotCounters& c = view.m_shotCounters;
    // The other cue ball is 1 while ball 0 shoots, and 0 while ball 1 does.
    const int32_t otherCue = view.m_currentBall == 0 ? 1 : 0;
    switch (view.m_gameType) {
    case GameThreeBall:
    case GameThreeBallGamble:
        // The flags still hold the state before this step, so a cushion in the same step as the
        // first ball contact counts as before it. cushionsFirst grows by one for such a step,
        // cushionsUntilBoth by the number of contacts: cushionHits = 2 adds 1 to the former and 2
        // to the latter.
        if (c.hitRed == 0 && c.hitOtherCue == 0 && s.cushionHits > 0) {
            c.cushionsFirst += 1;
        }
        if (!(c.hitRed == 1 && c.hitOtherCue == 1)) {
            c.cushionsUntilBoth += s.cushionHits;
        }
        // The flag is copied only while it is 0; otherwise a later step without contact would
        // erase the hit.
        if (c.hitRed == 0) {
            c.hitRed = s.hitBall[2];
        }
        if (c.hitOtherCue == 0) {
            c.hitOtherCue = s.hitBall[otherCue];
        }
        break;
    case GameFourBall:
        // Four-ball needs only whether a cushion came before the reds, so this is a flag and not a
        // count.
        if (c.hitRed1 == 0 && c.hitRed2 == 0 && s.cushionHits > 0) {
            c.cushionFirst = 1;
        }
        if (!(c.hitRed1 == 1 && c.hitRed2 == 1)) {
            c.cushionsUntilBoth += s.cushionHits;
        }
        if (c.hitRed1 == 0) {
            c.hitRed1 = s.hitBall[2];
        }
        if (c.hitRed2 == 0) {
            c.hitRed2 = s.hitBall[3];
        }
        if (c.hitOtherCue == 0) {
            c.hitOtherCue = s.hitBall[otherCue];
        }
        break;
    case GameFifteen:
    case GameNine:
    case GameFreePocket:
        if (c.firstContact == 0) {
            // If several balls are touched in the same step, the lowest number becomes firstBall.
            for (int32_t j = 0; j < tableBalls; ++j) {
                if (s.hitBall[j]) {
                    c.firstContact = 1;
                    c.firstBall = j;
                    break;
                }
            }
        }
        for (int32_t j = 0; j < tableBalls; ++j) {
            if (s.pocketed[j]) {
                c.pocketed[j] = 1;
            }
        }
        break;
    default:
        break;
    }
}

namespace {

int32_t threeBallResult(const ShotCounters& c)
{
    if (c.hitRed == 0 && c.hitOtherCue == 0) {
        return -1;
    }
    // The score is 1 plus the steps with cushion contact before any ball, capped at 4:
    // cushionsFirst of 0, 2 and 5 give 1, 3 and 4. Both balls hit with fewer than three cushions
    // give 0.
    if (c.hitRed && c.hitOtherCue && c.cushionsUntilBoth >= 3) {
        return c.cushionsFirst >= 3 ? 4 : c.cushionsFirst + 1;
    }
    return 0;
}

int32_t fourBallResult(const ShotCounters& c)
{
    // Touching the other cue ball spoils the shot even when both reds were hit.
    if ((c.hitRed1 == 0 && c.hitRed2 == 0) || c.hitOtherCue) {
        return -1;
    }
    if (c.hitRed1 && c.hitRed2) {
        if (c.cushionsUntilBoth >= 3) {
            return c.cushionFirst ? 3 : 2;
        }
        return 1;
    }
    return 0;
}

int32_t fifteenResult(const ShotCounters& c, std::vector<int32_t>& pocketTexts)
{
    if (c.firstContact == 0) {
        return -1;
    }
    bool any = false;
    // The texts are filled before the test of ball 0, so a shot that pockets balls 0 and 5 returns
    // -1 and still reports 5.
    for (int32_t j = 1; j <= 15; ++j) {
        if (c.pocketed[j]) {
            pocketTexts.push_back(j);
            any = true;
        }
    }
    if (c.pocketed[0]) {
        return -1;
    }
    return any ? 1 : 0;
}

int32_t nineResult(const ShotCounters& c, const ViewFields& view)
{
    if (c.firstContact == 0) {
        return -1;
    }
    // Tested ahead of the first-contact rule: the cue ball and the 9 down together give -2
    // whichever ball was hit first.
    if (c.pocketed[0] && c.pocketed[9]) {
        return -2;
    }
    // The search sees the balls as they are now, after the shot; 10 stands for none of 1 to 9 in
    // play.
    int32_t lowest = 10;
    for (int32_t j = 1; j <= 9; ++j) {
        if (view.m_balls[j].inPlay) {
            lowest = j;
            break;
        }
    }
    bool lowerPocketed = false;
    // A lowest ball that was hit and pocketed is no longer in play, so the search above finds a
    // higher one. If ball 1 was hit first and went down, lowest is 2 and firstBall is 1;
    // pocketed[1] then keeps this from counting as a wrong first contact.
    for (int32_t j = 1; j <= 8 && j < lowest; ++j) {
        if (c.pocketed[j]) {
            lowerPocketed = true;
        }
    }
    if (c.firstBall != lowest && !lowerPocketed) {
        return c.pocketed[9] ? -2 : -1;
    }
    if (c.pocketed[0]) {
        return -1;
    }
    if (c.pocketed[9]) {
        return 2;
    }
    for (int32_t j = 1; j <= 8; ++j) {
        if (c.pocketed[j]) {
            return 1;
        }
    }
    return 0;
}

int32_t freePocketResult(const ShotCounters& c)
{
    // Pocketing the cue ball forfeits the points of the other balls, which otherwise count one
    // each.
    if (c.firstContact == 0 || c.pocketed[0]) {
        return -1;
    }
    int32_t n = 0;
    for (int32_t j = 1; j <= 15; ++j) {
        n += c.pocketed[j] ? 1 : 0;
    }
    return n;
}

} // namespace

ShotResult viewShotResult(const ViewFields& view)
{
    ShotResult r;
    const ShotCounters& c = view.m_shotCounters;
    switch (view.m_gameType) {
    case GameThreeBall:
    case GameThreeBallGamble:
        r.result = threeBallResult(c);
        break;
    case GameFourBall:
        r.result = fourBallResult(c);
        break;
    case GameFifteen:
        r.result = fifteenResult(c, r.pocketTexts);
        break;
    case GameNine:
        r.result = nineResult(c, view);
        break;
    case GameFreePocket:
        r.result = freePocketResult(c);
        break;
    default:
        break;
    }
    return r;
}

} // namespace billiards
