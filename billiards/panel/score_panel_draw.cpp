// The score panel's two drawings: the gamble's (game type 5) and the other
// game types', on the 800 x 100 strip at y 518 of the table screen.
#include "billiards/panel/score_panel.h"

#include "billiards/assets/pvk_image.h"
#include "billiards/widgets/level_colour.h"
#include "platform/encoding/cp949.h"

#include <algorithm>
#include <cstdio>

namespace billiards {

namespace {

// Only the background and the shooter's bar follow this value. The other y positions below are
// written out as screen coordinates, so moving the strip means changing them too.
constexpr int32_t kTop = 518;
constexpr plat::COLORREF kWhite = plat::RGB(255, 255, 255);
constexpr plat::COLORREF kGrey = plat::RGB(155, 155, 155);

// These index images_, and scorePanelLoadImages fills the entries in the same order.
enum Image { Badges = 0, Background = 1, Numbers = 2, TimeLimits = 3 };


// The format must take exactly one int. The longest result here, an 11-character negative number
// with " /" behind it, fits the buffer.
std::string format(const char* f, int32_t v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Returns nullptr for every value but 1 to 3, and the caller then draws nothing.
const char* finishingText(int32_t finishing)
{
    switch (finishing) {
    case 1:
        return " 3 쿠  션";
    case 2:
        return " 빈 쿠 션";
    case 3:
        return " 3 빈쿠션";
    default:
        return nullptr;
    }
}

// Sets the colour on each call, so no text depends on the colour of the one drawn before it.
void text(plat::PictureCanvas& dc, plat::COLORREF colour, int32_t x, int32_t y, const std::string& cp949Text)
{
    dc.setTextColor(colour);
    dc.textOut(x, y, cp949Text);
}

} // namespace

void CScorePanel::scorePanelLoadImages(const std::string& badges, const std::string& background,
                                       const std::string& numbers, const std::string& timeLimits)
{
    const std::string* files[] = {&badges, &background, &numbers, &timeLimits};
    // A failed load releases its own entry and the loop goes on, so one bad file does not keep the
    // other pictures from loading.
    for (int i = 0; i < 4; ++i)
        if (loadPvkImage(*files[i], images_[i]) != PvkLoaded)
            images_[i].release();
}

// The background goes first because it covers the whole strip. The four helpers at the end test
// status_ themselves and can therefore be called unconditionally.
void CScorePanel::scorePanelDraw(plat::PictureCanvas& dc)
{
    dc.blit(0, kTop, 800, 100, images_[Background].view(), 0, 0);
    plat::HFONT previous = dc.selectFont(font_);
    const bool running = status_ != 0;
    const plat::PictureView badges = images_[Badges].view();
    for (int32_t i = 0; i < count_; ++i) {
        const Player& p = players_[i];
        // Places are 168 pixels apart: place 0 starts at x 65, place 2 at 401.
        const int32_t x = 65 + 168 * i;
        if (running) {
            // The column in the picture is the place, the row the state: place 2 in the game is
            // cut from (30, 32).
            dc.blit(x, 529, 15, 32, badges, 15 * i, p.inGame ? 32 : 0);
            if (!p.inGame)
                text(dc, kGrey, x + 96, 548, plat::cp949("대기중"));
            if (i == shooter_)
                dc.blit(x - 1, kTop, 153, 6, images_[Numbers].view(), 0, p.inGame ? 35 : 29);
        } else {
            dc.blit(x, 529, 15, 32, badges, 15 * i, 0);
            if (p.ready)
                dc.blit(x + 57, 545, 93, 18, badges, 0, 128);
            else
                text(dc, kGrey, x + 96, 548, plat::cp949("대기중"));
        }
        const plat::COLORREF nameColour = p.inGame ? kWhite : kGrey;
        text(dc, nameColour, x + 24, 531, p.name);
        if (!p.ready)
            text(dc, kWhite, x + 21, 548, format("%d", p.shownValue));
        // "%d" brings its own minus, while a gain needs the written plus: -300 is red, 50 becomes
        // a cyan "+50", and 0 is left out.
        if (running && p.inGame && p.change != 0)
            text(dc, p.change < 0 ? plat::RGB(255, 0, 0) : plat::RGB(0, 255, 255), x + 101, 548,
                 format(p.change < 0 ? "%d" : "+%d", p.change));
        text(dc, levelColour(p.handicap, nameColour), x + 116, 531, format("%d", p.handicap));
    }
    scorePanelDrawCounter(dc);
    scorePanelDrawTurnSeconds(dc);
    scorePanelDrawClock(dc);
    scorePanelDrawTimeLimit(dc);
    // Puts back the caller's font, so an early return added above would leave the panel's font
    // selected.
    dc.selectFont(previous);
}

// Unlike scorePanelDraw, this draws neither the counter nor the time limit.
void CScorePanel::scorePanelDrawGame(plat::PictureCanvas& dc, int32_t gameType)
{
    dc.blit(0, kTop, 800, 100, images_[Background].view(), 0, 0);
    plat::HFONT previous = dc.selectFont(font_);
    const bool running = status_ != 0;
    // The number a player has to reach: game type 0 has its own field, the other types use the
    // handicap. The figure beside the name is p.handicap in either case.
    auto target = [&](const Player& p) { return gameType == 0 ? p.threeBallHandicap : p.handicap; };
    // The teams' totals over the players in the panel only: a cleared place
    // keeps its old target, which must not count.
    int32_t teamTwo = 0, others = 0;
    // Any team value other than 2 adds to the second sum. The sums are shown only when option_ is
    // set.
    for (int32_t i = 0; i < count_; ++i)
        (players_[i].team == 2 ? teamTwo : others) += target(players_[i]);
    const plat::PictureView badges = images_[Badges].view();
    for (int32_t i = 0; i < count_; ++i) {
        const Player& p = players_[i];
        // The origin lies 95 pixels right of the badge, so the badges stand at 65, 233 and so on,
        // as in the other drawing.
        const int32_t d = 160 + 168 * i;
        // The look is the badge's row and also selects the shooter's bar. With option_ set it
        // tells the team, otherwise whether the player is ready or a game is running.
        int32_t look;
        if (option_)
            look = p.team == 1 ? 2 : (p.team == 2 ? 3 : 0);
        else
            look = running ? 1 : (p.ready ? 1 : 0);
        if (running) {
            if (!p.inGame) {
                text(dc, kGrey, d - 39, 548, plat::cp949(" 대 기 중"));
                // Must come before the badge is drawn below: a player out of the game loses the
                // team's look.
                look = 0;
            } else if (i == shooter_) {
                dc.blit(d - 96, kTop, 153, 6, images_[Numbers].view(), 0, 29 + 6 * look);
            }
            dc.blit(d - 95, 529, 15, 32, badges, 15 * i, 32 * look);
        } else {
            dc.blit(d - 95, 529, 15, 32, badges, 15 * i, 32 * look);
            if (p.ready)
                dc.blit(d - 38, 545, 93, 18, badges, 0, 128);
            else
                text(dc, kGrey, d - 39, 548, plat::cp949(" 대 기 중"));
        }
        const plat::COLORREF nameColour = p.inGame ? kWhite : kGrey;
        text(dc, nameColour, d - 71, 531, p.name);
        text(dc, levelColour(p.handicap, nameColour), d + 21, 531, format("%4d", p.handicap));
        if (running && p.inGame) {
            // With nothing remaining, the finishing text takes the place of both numbers;
            // finishing 0 leaves the place blank.
            if (p.remaining < 1) {
                if (const char* f = finishingText(p.finishing))
                    text(dc, kWhite, d - 39, 548, plat::cp949(f));
            } else {
                // Without option_, or with a team other than 1 and 2, the player's own target
                // stays.
                int32_t shown = target(p);
                if (option_ && p.team == 2)
                    shown = teamTwo;
                else if (option_ && p.team == 1)
                    shown = others;
                text(dc, kWhite, d, 548, format("%4d", shown));
                text(dc, kWhite, d - 39, 548, format("%4d /", p.remaining));
            }
        }
    }
    scorePanelDrawTurnSeconds(dc);
    scorePanelDrawClock(dc);
    dc.selectFont(previous);
}

void CScorePanel::scorePanelDrawCounter(plat::PictureCanvas& dc)
{
    if (status_ == 0 || counter_ <= 0)
        return;
    // Draws from the units leftwards: 120 puts 0 at x 690, 2 at 680 and 1 at 670. The loop ends
    // when no digits are left, so there are no leading zeros.
    int32_t n = counter_;
    for (int32_t x = 690; n > 0; x -= 10, n /= 10)
        dc.blit(x, 575, 10, 14, images_[Numbers].view(), 10 * (n % 10), 21);
}

void CScorePanel::scorePanelDrawTurnSeconds(plat::PictureCanvas& dc)
{
    if (status_ == 0 || turnSeconds_ <= 0)
        return;
    // The cap keeps the number to two digits, at x 27 and 10; a third would start at x -7, off the
    // screen.
    int32_t n = std::min(turnSeconds_, 30);
    for (int32_t x = 27; n > 0; x -= 17, n /= 10)
        dc.blit(x, 558, 17, 20, images_[Numbers].view(), 17 * (n % 10), 0);
}

void CScorePanel::scorePanelDrawClock(plat::PictureCanvas& dc)
{
    if (status_ == 0)
        return;
    const int32_t hours = clock_ / 3600;
    // The clock is in seconds: 3725 gives 1 hour and 62 % 60 = 2 minutes, "01:02". A negative
    // clock would give a negative remainder, hence the test.
    const int32_t minutes = clock_ < 0 ? 0 : (clock_ / 60) % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hours, minutes);
    text(dc, plat::RGB(0, 0, 0), 11, 535, buf);
}

void CScorePanel::scorePanelDrawTimeLimit(plat::PictureCanvas& dc)
{
    if (status_ != 0)
        return;
    // The picture holds three rows of 28 pixels; any limit other than 30 or 60 takes the first.
    const int32_t row = timeLimit_ == 30 ? 28 : (timeLimit_ == 60 ? 56 : 0);
    dc.blit(6, 556, 42, 28, images_[TimeLimits].view(), 0, row);
}

} // namespace billiards
