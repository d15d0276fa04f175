/*
 * Holds the panel's player records in a fixed array and gives access to them by place number or by
 * name. Players are appended at count_, so the used places run from 0 to count_ - 1, and the
 * setters that take a name go through find to turn it into a place. Adding must therefore come
 * before any setter by name. lastError_ is sticky: a later success leaves it alone, and only a
 * full reset puts it back to -1.
 */
#include "billiards/panel/score_panel.h"

#include "platform/encoding/cp949.h"

namespace billiards {

namespace {

constexpr size_t kNameBytes = 24;

// The limit counts bytes, not characters; cp949FitLength picks the prefix length, and a shorter
// text passes through whole.
std::string cut24(const std::string& text)
{
    return text.substr(0, plat::cp949FitLength(text.data(), text.size(), kNameBytes));
}

} // namespace

CScorePanel::CScorePanel()
{
    // The reset leaves title_ alone, so it is cleared separately.
    scorePanelReset();
    title_.clear();
    font_ = plat::createFont(12, 6, 100, plat::cp949("굴림체"));
}

CScorePanel::~CScorePanel() { scorePanelDestroy(); }

// Also run by the destructor, so after an explicit call it runs twice; nulling font_ keeps the
// second run from passing on the deleted handle.
void CScorePanel::scorePanelDestroy()
{
    scorePanelReset();
    for (plat::Picture& p : images_)
        p.release();
    plat::deleteFont(font_);
    font_ = nullptr;
}

void CScorePanel::scorePanelReset()
{
    for (Player& p : players_) {
        p = Player{};
        // Player{} would leave 0 here, so the -1 has to come after it.
        p.entryValue = -1;
    }
    option_ = status_ = counter_ = turnSeconds_ = clock_ = timeLimit_ = shooter_ = count_ = 0;
    lastError_ = -1;
}

// Unlike the full reset, this sets entry values to 0 rather than -1, and keeps the shooter, clock,
// time limit and last error.
void CScorePanel::scorePanelClearScores()
{
    for (Player& p : players_) {
        p.name.clear();
        p.shownValue = p.change = p.entryValue = p.team = p.ready = p.handicap = p.finishing = p.inGame = 0;
    }
    count_ = 0;
}

int CScorePanel::find(const std::string& name) const
{
    // An empty name marks a free place, so it must never match a player.
    if (name.empty())
        return -1;
    for (int i = 0; i < count_; ++i)
        if (players_[i].name == name)
            return i;
    return -1;
}

int32_t CScorePanel::scorePanelAddPlayer(const std::string& name, int32_t entryValue, int32_t shownValue)
{
    // This check has to come first, since count_ is used as an index right below; at 4 it would
    // point past the array.
    if (count_ >= kPlaces) {
        lastError_ = ErrorFull;
        return 0;
    }
    Player& p = players_[count_];
    // Places from count_ on are expected to have empty names, which both clearing methods ensure.
    if (!p.name.empty()) {
        lastError_ = ErrorPlaceInUse;
        return 0;
    }
    // Fields not set here, such as handicap or remaining, keep what the place already held.
    p.name = cut24(name);
    p.entryValue = entryValue;
    p.shownValue = shownValue;
    p.team = 2;
    p.ready = 0;
    ++count_;
    return 1;
}

int32_t CScorePanel::scorePanelSetScoreByName(const std::string& name, int32_t team)
{
    int i = find(name);
    if (i < 0) {
        lastError_ = ErrorNotFound;
        return 0;
    }
    // The value stored is the team, whatever the method's name says.
    players_[i].team = team;
    return 1;
}

void CScorePanel::scorePanelSetTitle(const std::string& text) { title_ = cut24(text); }

int32_t CScorePanel::scorePanelSetPair(int32_t index, int32_t shownValue, int32_t change)
{
    // Checked against the four places, not count_, so a pair can be set before its player is
    // added; adding then overwrites shownValue but keeps change.
    if (index < 0 || index >= kPlaces)
        return 0;
    players_[index].shownValue = shownValue;
    players_[index].change = change;
    return 1;
}

void CScorePanel::scorePanelSetValueByName(const std::string& name, int32_t handicap)
{
    int i = find(name);
    if (i >= 0)
        players_[i].handicap = handicap;
}

int32_t CScorePanel::scorePanelGetAverage(int32_t index) const
{
    return validIndex(index) ? players_[index].handicap : -1;
}

int32_t CScorePanel::scorePanelCurrentAverage() const
{
    // Checked against kPlaces, not count_: with shooter 2 and an empty panel this gives place 2's
    // handicap, where scorePanelGetAverage(2) gives -1.
    return shooter_ >= 0 && shooter_ < kPlaces ? players_[shooter_].handicap : -1;
}

void CScorePanel::scorePanelSetValue2ByName(const std::string& name, int32_t threeBallHandicap)
{
    int i = find(name);
    if (i >= 0)
        players_[i].threeBallHandicap = threeBallHandicap;
}

int32_t CScorePanel::scorePanelSetTeamPair(int32_t index, int32_t remaining, int32_t finishing)
{
    if (!validIndex(index))
        return 0;
    players_[index].remaining = remaining;
    players_[index].finishing = finishing;
    return 1;
}

void CScorePanel::scorePanelSetTeamByName(const std::string& name, int32_t remaining, int32_t finishing)
{
    int i = find(name);
    if (i >= 0) {
        players_[i].remaining = remaining;
        players_[i].finishing = finishing;
    }
}

// An unknown name yields 0 and 0, which looks the same as stored zeros; the version by index
// reports -1 and 0 as its result instead.
void CScorePanel::scorePanelGetTeamByName(const std::string& name, int32_t& remaining, int32_t& finishing) const
{
    int i = find(name);
    remaining = i >= 0 ? players_[i].remaining : 0;
    finishing = i >= 0 ? players_[i].finishing : 0;
}

int32_t CScorePanel::scorePanelGetTeamPair(int32_t index, int32_t& remaining, int32_t& finishing) const
{
    if (!validIndex(index)) {
        remaining = finishing = -1;
        return 0;
    }
    remaining = players_[index].remaining;
    finishing = players_[index].finishing;
    return 1;
}

int32_t CScorePanel::scorePanelSetShooter(const std::string& name)
{
    int i = find(name);
    if (i < 0) {
        lastError_ = ErrorNotFound;
        return 0;
    }
    // Stored as a place number, not a name; an unknown name leaves the previous shooter in place.
    shooter_ = i;
    return 1;
}

int32_t CScorePanel::scorePanelSetStateByName(const std::string& name, int32_t ready)
{
    int i = find(name);
    if (i < 0) {
        lastError_ = ErrorNotFound;
        return 0;
    }
    players_[i].ready = ready;
    return 1;
}

int32_t CScorePanel::scorePanelSetWindowByName(const std::string& name, int32_t inGame)
{
    int i = find(name);
    if (i < 0) {
        lastError_ = ErrorNotFound;
        return 0;
    }
    players_[i].inGame = inGame;
    return 1;
}

int32_t CScorePanel::scorePanelGetName(int32_t index, std::string& out) const
{
    // On failure out is left untouched, so the caller must check the result.
    if (!validIndex(index))
        return 0;
    out = players_[index].name;
    return 1;
}

int32_t CScorePanel::scorePanelFindName(const std::string& name) const { return find(name); }

void CScorePanel::scorePanelNameRect(PanelRect& rect, int32_t& step) const
{
    // Adding step to left and right once per place gives the other boxes: place 3 starts at 89 + 3
    // * 168 = 593 and ends at 723.
    rect = {89, 531, 89 + 130, 531 + 20};
    step = 168;
}

} // namespace billiards
