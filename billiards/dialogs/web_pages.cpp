/*
 * Builds the three page addresses from a host and passes them to the platform's browser call. The
 * free functions only make text; the dialog's view methods each give one address to open(), which
 * counts it, remembers it and launches it. An empty address stands for no page: it clears the
 * remembered one and launches nothing.
 */
#include "billiards/dialogs/web_pages.h"

#include "platform/dialogs/web_page.h"

namespace billiards {

std::string percentEncode(const std::string& bytes)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 0x7F stays positive and c >> 4 stays within 0 to 15: 0xB0
    // gives "%B0".
    for (unsigned char c : bytes) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string boardPageUrl(const std::string& host, const std::string& userId)
{
    return host + "/boardm/mboard.php3?id=" + percentEncode(userId);
}

std::string eventBoardUrl(const std::string& host) { return host + "/boardm/event/mboard.htm"; }

std::string leaderboardUrl(const std::string& host, int32_t gameType)
{
    const char* table = nullptr;
    switch (gameType) {
    case 0:
    case 5:
        table = "3ball";
        break;
    case 1:
        table = "4ball";
        break;
    case 4:
        table = "14ball";
        break;
    default:
        return {};
    }
    return host + "/boardm/velkor.html?table=" + table + "&kind=everage";
}

void CBoardDlg::open(const std::string& url)
{
    // Counted before the test, so an empty address raises the number too.
    ++openings_;
    page_ = url;
    if (!url.empty())
        plat::openWebPage(url);
}

void CBoardDlg::viewOpenBoard(const std::string& host, const std::string& userId)
{
    open(boardPageUrl(host, userId));
}

void CBoardDlg::viewOpenEventBoard(const std::string& host) { open(eventBoardUrl(host)); }

void CBoardDlg::openLeaderboard(const std::string& host, int32_t gameType) { open(leaderboardUrl(host, gameType)); }

} // namespace billiards
