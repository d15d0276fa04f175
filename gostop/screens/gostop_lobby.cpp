#include "gostop/screens/gostop_screens.h"

#include <vector>

namespace gostop {
namespace {

using fw2d::popupNoPage;

// The framework's pages up to 17, and its invitation question as page 18;
// no page for being put out by the room's master, for the last room one
// was put out of or for too much money in the channel.
std::vector<fw2d::ScreenPage> lobbyPages()
{
    const fw2d::LobbyVariant& framework = fw2d::frameworkLobbyVariant();
    std::vector<fw2d::ScreenPage> pages;
    for (std::size_t i = 0; i < framework.pageCount; ++i) {
        fw2d::ScreenPage p = framework.pages[i];
        if (p.key == fw2d::LobbyPageInvitation)
            p.key = fw2d::LobbyPageExpelled;
        else if (p.key >= fw2d::LobbyPageExpelled)
            continue;
        pages.push_back(p);
    }
    return pages;
}

// The chat pane's scroll bar one pixel right of the framework's in both
// layouts; the rest of each layout is the framework's.
fw2d::LobbyLayout withChatScrollAt(fw2d::LobbyLayout l, int32_t left)
{
    l.chatScroll.right = left + (l.chatScroll.right - l.chatScroll.left);
    l.chatScroll.left = left;
    return l;
}

} // namespace

const fw2d::LobbyVariant& goStopLobbyVariant()
{
    static const std::vector<fw2d::ScreenPage> pages = lobbyPages();
    static const fw2d::LobbyLayout normal = withChatScrollAt(fw2d::lobbyNormalLayout(), 513);
    static const fw2d::LobbyLayout wide = withChatScrollAt(fw2d::lobbyWideLayout(), 513);
    static const fw2d::LobbyVariant variant = [] {
        fw2d::LobbyVariant v;
        v.pages = pages.data();
        v.pageCount = pages.size();
        v.makeFormRows = 7;
        v.invitationPage = fw2d::LobbyPageExpelled;
        v.refusalPages = {popupNoPage,
                          fw2d::LobbyPageRoomFull,
                          popupNoPage,
                          fw2d::LobbyPageCannotMake,
                          fw2d::LobbyPageSecretLimit,
                          fw2d::LobbyPageCannotEnter,
                          fw2d::LobbyPageWrongPassword,
                          popupNoPage,
                          popupNoPage};
        v.noticePages = {fw2d::LobbyPageNoMoney, popupNoPage};
        v.roomChoiceCount = 0;
        v.titleEdit = {305, 269, 180, 16};
        v.newPasswordEdit = {418, 297, 64, 16};
        v.whisperOnFrame = 17;
        v.whisperOffFrame = 20;
        v.whisperMarkOnFrame = 16;
        v.whisperMarkOffFrame = 19;
        v.toWideFrame = 22;
        v.toNormalFrame = 24;
        v.tabAllFrame = 26;
        v.tabWaitingFrame = 28;
        v.tabAllMarkFrame = 30;
        v.tabWaitingMarkFrame = 31;
        v.layoutButton = {514, 548, 527, 561};
        v.normalLayout = &normal;
        v.wideLayout = &wide;
        return v;
    }();
    return variant;
}

} // namespace gostop
