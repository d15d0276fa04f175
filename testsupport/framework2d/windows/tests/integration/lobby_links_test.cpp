// The waiting room's links reach the real windows and the capture.
#include "windows_fixture.h"

#include "framework2d/capture/capture_file.h"
#include "framework2d/capture/capture_screen.h"
#include "framework2d/gfx/display.h"
#include "framework2d/gfx/image.h"
#include "framework2d/lobby/user_info_reply.h"
#include "platform/window/save_dialog.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fw2d::testing {
namespace {

TEST_F(WindowsTest, TheWaitingRoomsCaptureLinkSavesTheBackBuffer)
{
    const LobbyLinks& links = lobbyContext().links;
    ASSERT_TRUE(links.captureScreen);
    // The back buffer shows the waiting room's board with a few changes.
    BoardImage board;
    WorkPool pool;
    ASSERT_TRUE(poolCreate(pool, 2u << 20));
    ASSERT_TRUE(imageLoad(board, "Image\\lobyBoard.img", 0, &pool));
    BackBuffer& back = display().back;
    ASSERT_EQ(board.width, back.width);
    std::copy(board.pixels, board.pixels + board.width * board.height, back.pixels);
    for (int i = 0; i < 500; ++i)
        back.pixels[i * 97 % (back.width * back.height)] ^= 0x1234;

    std::filesystem::path file = d->programFolder() / "lobby.zcf";
    plat::SaveDialogRecorder dialog(file.string());
    links.captureScreen("tester", "Image\\lobyBoard.img");
    ASSERT_EQ(dialog.requests().size(), 1u) << (d->boxes().empty() ? "" : plat::cp949ToUtf8(d->boxes().back().text));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<uint16_t> picture(board.pixels, board.pixels + board.width * board.height);
    ASSERT_EQ(captureApplyPicture(bytes.data(), bytes.size(), picture.data(), board.width, board.height), 1);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), back.pixels));
    poolFree(pool);
}

// The waiting room keeps the ID and level of its request in the one user
// information record (not in a seat of a room), and the reply shows them.
TEST_F(WindowsTest, TheWaitingRoomsRequestAndReplyGoThroughTheUserInformationRecord)
{
    addUsers({{"tester", 1, 3, "대기실"}, {"bob", 2, 4, "대기실"}});
    userInfoRecord()->seat = 3;  // left from a room
    lobbyRequestUserInfo(appResources().channelUserList, 1);
    EXPECT_STREQ(userInfoRecord()->requestedId, "bob");
    EXPECT_EQ(userInfoRecord()->requestedLevel, 4u);
    EXPECT_EQ(userInfoRecord()->seat, userInfoNoSeat);
    EXPECT_EQ(sentEventually(MsgUserInfoRequest).size(), 1u);

    const LobbyLinks& links = lobbyContext().links;
    UserInfoReply reply;
    reply.money = 123;
    reply.guildRank = 9;
    links.userInfoShowReply(reply);
    ASSERT_TRUE(userInfoExists());
    EXPECT_STREQ(userInfoRecord()->shownId, "bob");
    EXPECT_EQ(userInfoRecord()->level, 4u);
    EXPECT_EQ(userInfoRecord()->money, 123u);
    userInfoRecord()->expelOffer = 1;
    links.userInfoOnLobbyEnter();
    EXPECT_EQ(userInfoRecord()->expelOffer, 0u);
    EXPECT_EQ(userInfoRecord()->privateChatOffer, 1u);
    EXPECT_TRUE(userInfoExists());  // it stays open
}

} // namespace
} // namespace fw2d::testing
