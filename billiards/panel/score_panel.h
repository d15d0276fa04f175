#pragma once
// The table screen's score panel: up to four players side by side with their
// names, handicaps, scores and what they still have to make, the shooter, the
// turn countdown, the game clock and the room's time limit. The room and game
// messages fill it; the view draws it below the table and asks it for names
// and rectangles. Failures are kept as a last-error number (601 place in use,
// 602 panel full, 603 name not found) that nothing reads.
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"
#include "platform/surface/text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace billiards {

struct PanelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PanelRect&) const = default;
};

class CScorePanel {
public:
    static constexpr int kPlaces = 4;
    enum : int32_t { ErrorPlaceInUse = 601, ErrorFull = 602, ErrorNotFound = 603 };

    CScorePanel();
    virtual ~CScorePanel();
    CScorePanel(const CScorePanel&) = delete;
    CScorePanel& operator=(const CScorePanel&) = delete;

    // Everything cleared: per-player values 0, names empty, entry values -1;
    // option, status, counter, turn seconds, clock, time limit, shooter and
    // count 0; last error -1.
    void scorePanelReset();
    // Names empty; shown value, change, entry value, team, ready, handicap,
    // finishing shot and in game 0; count 0. The three-ball handicaps and the
    // remaining values stay.
    void scorePanelClearScores();
    // At place `count`: 0 with 602 when full, 0 with 601 when the place's
    // name is not empty; else the player with team 2 and ready 0, and 1.
    int32_t scorePanelAddPlayer(const std::string& name, int32_t entryValue, int32_t shownValue);
    int32_t scorePanelSetScoreByName(const std::string& name, int32_t team);
    void scorePanelSetTitle(const std::string& text);
    int32_t scorePanelSetPair(int32_t index, int32_t shownValue, int32_t change);
    void scorePanelSetValueByName(const std::string& name, int32_t handicap);
    int32_t scorePanelGetAverage(int32_t index) const;
    int32_t scorePanelCurrentAverage() const;
    void scorePanelSetValue2ByName(const std::string& name, int32_t threeBallHandicap);
    int32_t scorePanelSetTeamPair(int32_t index, int32_t remaining, int32_t finishing);
    void scorePanelSetTeamByName(const std::string& name, int32_t remaining, int32_t finishing);
    void scorePanelGetTeamByName(const std::string& name, int32_t& remaining, int32_t& finishing) const;
    int32_t scorePanelGetTeamPair(int32_t index, int32_t& remaining, int32_t& finishing) const;
    void scorePanelSetMode(int32_t number) { counter_ = number; }
    void scorePanelSetTurnSeconds(int32_t seconds) { turnSeconds_ = seconds; }
    void scorePanelSetTimeLimit(int32_t minutes) { timeLimit_ = minutes; }
    void scorePanelSetClock(int32_t seconds) { clock_ = seconds; }
    int32_t scorePanelGetClock() const { return clock_; }
    void scorePanelSetOption(int32_t value) { option_ = value; }
    int32_t scorePanelSetShooter(const std::string& name);
    int32_t scorePanelSetStateByName(const std::string& name, int32_t ready);
    void scorePanelSetStatus(int32_t value) { status_ = value; }
    int32_t scorePanelSetWindowByName(const std::string& name, int32_t inGame);
    int32_t scorePanelCount() const { return count_; }
    int32_t scorePanelGetName(int32_t index, std::string& out) const;
    int32_t scorePanelFindName(const std::string& name) const;
    // Player 0's name box (89, 531) 130 x 20 and the step to the next player.
    void scorePanelNameRect(PanelRect& rect, int32_t& step) const;
    int32_t scorePanelGetTimeLimit() const { return timeLimit_; }
    // The turn countdown's area, which the view repaints every second.
    PanelRect scorePanelTick() const { return {-7, 558, 44, 578}; }

    // The four pictures: badges and ready mark, the background, the digits
    // and bars, the time limits. One that fails is left out silently.
    void scorePanelLoadImages(const std::string& badges, const std::string& background, const std::string& numbers,
                              const std::string& timeLimits);
    // The panel of the gamble (game type 5), and of the other game types.
    void scorePanelDraw(plat::PictureCanvas& dc);
    void scorePanelDrawGame(plat::PictureCanvas& dc, int32_t gameType);
    void scorePanelDrawCounter(plat::PictureCanvas& dc);
    void scorePanelDrawTurnSeconds(plat::PictureCanvas& dc);
    void scorePanelDrawClock(plat::PictureCanvas& dc);
    void scorePanelDrawTimeLimit(plat::PictureCanvas& dc);
    void scorePanelDestroy();

    // For the drawing and for tests.
    struct Player {
        std::string name;  // at most 24 bytes; empty marks a free place
        int32_t shownValue = 0;
        int32_t change = 0;
        int32_t entryValue = 0;
        int32_t team = 0;
        int32_t ready = 0;
        int32_t handicap = 0;
        int32_t threeBallHandicap = 0;
        int32_t remaining = 0;
        int32_t finishing = 0;
        int32_t inGame = 0;
    };
    const Player& player(int i) const { return players_[i]; }
    const std::string& title() const { return title_; }
    int32_t option() const { return option_; }
    int32_t status() const { return status_; }
    int32_t counter() const { return counter_; }
    int32_t turnSeconds() const { return turnSeconds_; }
    int32_t shooter() const { return shooter_; }
    int32_t lastError() const { return lastError_; }

private:
    int find(const std::string& name) const;
    bool validIndex(int32_t index) const { return index >= 0 && index < count_; }

    std::array<Player, kPlaces> players_;
    std::string title_;
    int32_t option_ = 0;
    int32_t status_ = 0;
    int32_t counter_ = 0;
    int32_t turnSeconds_ = 0;
    int32_t clock_ = 0;
    int32_t timeLimit_ = 0;
    int32_t shooter_ = 0;
    int32_t count_ = 0;
    int32_t lastError_ = -1;
    // Pictures 1..4 of scorePanelLoadImages, and the panel's font.
    std::array<plat::Picture, 4> images_;
    plat::HFONT font_ = nullptr;
};

} // namespace billiards
