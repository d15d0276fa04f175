#pragma once
// The portal's web pages the billiards client shows: the board (with the
// user id in its query), the event board and the leaderboard of the game
// type, all on the portal's web host (a setting, with its scheme). The board
// dialog opens each page in the user's browser in place of an embedded
// browser control; an opening replaces the one before.
#include <cstdint>
#include <string>

namespace billiards {

// Query text as the web expects it: letters, digits and "-_.~" as they are,
// every other byte (CP949 bytes included) as %XX.
std::string percentEncode(const std::string& bytes);

std::string boardPageUrl(const std::string& host, const std::string& userId);
std::string eventBoardUrl(const std::string& host);
// Empty for the game types without a leaderboard (2 and 3).
std::string leaderboardUrl(const std::string& host, int32_t gameType);

class CBoardDlg {
public:
    CBoardDlg() = default;
    virtual ~CBoardDlg() = default;

    // The view's entry points: each replaces an open page with a fresh one.
    void viewOpenBoard(const std::string& host, const std::string& userId);
    void viewOpenEventBoard(const std::string& host);
    // Nothing opens for a game type without a leaderboard (the dialog stays empty).
    void openLeaderboard(const std::string& host, int32_t gameType);

    // The page shown now (empty: none) and how many openings there were.
    const std::string& page() const { return page_; }
    int openings() const { return openings_; }

private:
    void open(const std::string& url);

    std::string page_;
    int openings_ = 0;
};

} // namespace billiards
