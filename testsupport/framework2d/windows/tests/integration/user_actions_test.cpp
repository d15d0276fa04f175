// The actions on listed users over loopback: what goes to the server, byte
// for byte, and which notice the player sees in which pane.
#include "windows_fixture.h"

#include "framework2d/net/wire.h"

namespace fw2d::testing {
namespace {

// Runs each user action against a known list and room, then compares the bytes the server received
// and the last line of both text panes with what was expected. Most actions are rows of one table
// run by a single test; the ones that need several steps or a moving clock have tests of their
// own. Actions find their target through the channel list, so the users must be added first, and
// the row order here is what selectedRow refers to. The second field is the user number that goes
// into the messages.
const std::vector<User> kUsers = {
    {"tester", 1, 2, "대기실"},
    {"bob", 7, 4, "대기실"},
    {"carol", 9, 5, "3 번방"},  // room index 2
    {"dave", 11, 3, "12번방"},  // room index 11
};

struct ActionCase {
    const char* name;
    // A negative value stands for no usable selection: the test then selects row 0 and marks it
    // unused.
    int32_t selectedRow;
    int32_t roomTwoPlayers;       // players in room index 2
    int32_t myRoomPlayers;        // players in the player's own room
    bool sayWindowOpen;           // notices to the 1:1 pane go there only while it exists
    void (*act)();
    uint16_t code;                // message expected, 0 none
    std::vector<uint8_t> payload; // bytes from offset 6
    const char* notice;           // expected last line, "" none
    bool inPrivatePane;
};

// The rows sit on either side of each limit. Five players still leave room for inviteUser's sixth
// seat but fill the room for inviteUserFive, and a full room is reported even without a selection.
// Two players in carol's room mean she is playing, one means she can be reached. User numbers are
// two little-endian bytes, so bob's 7 is {7, 0}; the 17-letter ID is cut to 13 letters plus a
// zero.
const ActionCase kCases[] = {
    {"InviteFull", 1, 0, 6, false, inviteUser, 0, {}, "방이 꽉 차서 더이상 초대를 할 수 없습니다.", false},
    {"InviteFullWithoutSelection", -1, 0, 6, false, inviteUser, 0, {}, "방이 꽉 차서 더이상 초대를 할 수 없습니다.", false},
    {"InvitePlaying", 2, 2, 3, false, inviteUser, 0, {}, "'carol' 님이 게임중이어서 초대를 할 수 없습니다.", false},
    {"InviteWaiting", 1, 0, 3, false, inviteUser, MsgInvite, {7, 0}, "'bob' 님을  초대하였습니다.", false},
    {"InviteFiveSeatFullAtFive", 1, 0, 5, false, inviteUserFive, 0, {}, "방이 꽉 차서 더이상 초대를 할 수 없습니다.", false},
    {"PrivateChatSelf", 0, 0, 1, true, openPrivateChatFromList, 0, {}, "자기자신 에겐 1:1대화를 할 수 없습니다.", true},
    {"PrivateChatSelfWindowClosed", 0, 0, 1, false, openPrivateChatFromList, 0, {},
     "자기자신 에겐 1:1대화를 할 수 없습니다.", false},
    {"PrivateChatPlaying", 2, 2, 1, true, openPrivateChatFromList, 0, {},
     "'carol'님은 게임 중이어서 1:1대화를 할 수 없습니다.", true},
    {"PrivateChatAloneInRoom", 2, 1, 1, false, openPrivateChatFromList, 0, {}, "", false},
    {"PrivateChatAbsent", 1, 0, 1, true, [] { openPrivateChat("ghost"); }, 0, {},
     "'ghost'님은 채널에 없어 1:1대화를 할 수 없습니다.", true},
    {"KickSelf", 1, 0, 1, false, [] { kickUser("tester"); }, 0, {}, "자기자신을 아웃 시킬순 없습니다.", false},
    {"KickAbsent", 1, 0, 1, false, [] { kickUser("ghost"); }, 0, {}, "'ghost'님은 채널에 없어 아웃 시킬 수 없습니다.", false},
    {"Kick", 1, 0, 1, false, [] { kickUser("dave"); }, MsgKickUser, {11, 0}, "", false},
    {"FindCutTo13", 1, 0, 1, false, [] { requestFindUser("abcdefghijklmnopq"); }, MsgFindUser,
     {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 0}, "", false},
};

struct UserActionTable : WindowsTest, ::testing::WithParamInterface<ActionCase> {};

TEST_P(UserActionTable, SendsAndTells)
{
    const ActionCase& c = GetParam();
    addUsers(kUsers);
    select(c.selectedRow < 0 ? 0 : c.selectedRow);
    if (c.selectedRow < 0)
        appResources().channelUserList.used[0] = 0;  // no usable selection
    roomPlayers(2, c.roomTwoPlayers);
    gameLobbyWindow()->playerCount = c.myRoomPlayers;
    if (c.sayWindowOpen)
        sayWindowOpen();
    // Both last lines are noted after the setup, so a line written by opening the window is not
    // taken for the action's notice.
    std::string paneBefore = sayPaneLast();
    std::string chatBefore = lobbyChatLast();

    c.act();

    // Going through all these codes also catches an action that sends a second message of another
    // kind.
    const uint16_t codes[] = {MsgInvite, MsgKickUser, MsgFindUser, MsgUserInfoRequest, MsgExpelVoteRequest};
    for (uint16_t code : codes) {
        std::vector<std::vector<uint8_t>> seen = code == c.code ? sentEventually(code) : sent(code);
        if (code != c.code) {
            EXPECT_TRUE(seen.empty()) << std::hex << code;
            continue;
        }
        ASSERT_EQ(seen.size(), 1u);
        // The first 6 bytes are the header with mark, size and code; the payload follows.
        EXPECT_EQ(std::vector<uint8_t>(seen[0].begin() + 6, seen[0].end()), c.payload);
    }
    const std::string notice = c.notice;
    if (c.inPrivatePane) {
        EXPECT_EQ(sayPaneLast(), notice);
        EXPECT_EQ(lobbyChatLast(), chatBefore);
    } else {
        // An empty notice means that nothing may be added, so the last line must be the one from
        // before.
        EXPECT_EQ(lobbyChatLast(), notice.empty() ? chatBefore : notice);
        EXPECT_EQ(sayPaneLast(), paneBefore);
    }
    if (!notice.empty()) {
        const TextView& pane = c.inPrivatePane ? sayWindow()->pane : appResources().lobbyChat;
        // The lines form a ring and end is the slot after the newest. Adding capacity - 1 steps
        // back one without going negative: with end 0 and capacity 100 the slot is 99.
        int32_t slot = (pane.end + pane.capacity - 1) % pane.capacity;
        EXPECT_EQ(pane.colours[slot * 3 + 2], 255);  // local notices are blue
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, UserActionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second call comes while the window is open, so it must replace the partner rather than keep
// bob.
TEST_F(WindowsTest, APrivateChatWithAReachableUserOpensTheWindowWithThatPartner)
{
    addUsers(kUsers);
    select(1);
    openPrivateChatFromList();
    ASSERT_TRUE(sayWindowExists());
    EXPECT_STREQ(sayWindow()->partner, "bob");
    openPrivateChat("dave");  // room 12 has no players: not playing
    EXPECT_STREQ(sayWindow()->partner, "dave");
}

// A request without a seat sends nothing but still withdraws the offer. The last request goes out
// with expelOffer already 0, so it is the occupied seat that decides.
TEST_F(WindowsTest, TheExpelVoteAsksOnlyForAnOccupiedSeatOfTheRoom)
{
    windowLinks().sixSeatRoom.seatOccupied = [](uint16_t seat) { return seat == 2; };
    UserInfoRecord& info = *userInfoRecord();
    info.expelOffer = 1;
    info.seat = userInfoNoSeat;  // information from a list
    requestExpelVote();
    EXPECT_EQ(info.expelOffer, 0u);
    info.seat = 4;  // an empty seat
    requestExpelVote();
    EXPECT_TRUE(sent(MsgExpelVoteRequest).empty());
    info.seat = 2;
    requestExpelVote();
    std::vector<std::vector<uint8_t>> seen = sentEventually(MsgExpelVoteRequest);
    ASSERT_EQ(seen.size(), 1u);
    // The size is 8, the code 0x2C and the payload just the seat number 2.
    EXPECT_EQ(seen[0], (std::vector<uint8_t>{0x1F, 0x2F, 8, 0, 0x2C, 0, 2, 0}));
}

// Number 1 is the player's own, so the information is shown straight from the client. For carol,
// number 9, the ID and level are kept from the list when the request is sent.
TEST_F(WindowsTest, InformationOnOneselfOpensTheOwnInformationAndSendsNothing)
{
    addUsers(kUsers);
    requestUserInfo(1);
    EXPECT_TRUE(userInfoExists());
    EXPECT_STREQ(userInfoRecord()->shownId, "tester");
    EXPECT_EQ(userInfoRecord()->seat, userInfoNoSeat);
    requestUserInfo(9);
    std::vector<std::vector<uint8_t>> seen = sentEventually(MsgUserInfoRequest);
    // One message in total, so the request about oneself sent none.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(seen[0].begin() + 6, seen[0].end()), (std::vector<uint8_t>{0, 0, 9, 0}));
    EXPECT_STREQ(userInfoRecord()->requestedId, "carol");
    EXPECT_EQ(userInfoRecord()->requestedLevel, 5u);
}

// The guard holds the same line for 2000 ms and a different one for 1000 ms, counted from the last
// line sent.
TEST_F(WindowsTest, AChatLineIsHeldByTheFloodGuardAndPaddedToAnEvenLength)
{
    d->clock().advance(2000);  // the login set the last chat time
    EXPECT_EQ(sendChatLine("abc"), 1);
    EXPECT_EQ(sendChatLine("abc"), 0);  // the same line within 2000 ms
    d->clock().advance(1000);
    EXPECT_EQ(sendChatLine("abc"), 0);
    // This passes exactly 1000 ms after the first "abc", so the refused tries in between did not
    // restart the wait.
    EXPECT_EQ(sendChatLine("ab"), 1);   // another line after 1000 ms
    std::vector<std::vector<uint8_t>> seen = sentEventually(MsgChatSend, 2);
    ASSERT_EQ(seen.size(), 2u);
    // Ten bytes come before the text: "abc" needs one zero to become even, giving 14, while "ab"
    // is already even and goes out as 12 with no ending zero.
    EXPECT_EQ(seen[0].size(), 14u);
    EXPECT_EQ(seen[0].back(), 0);
    EXPECT_EQ(seen[1].size(), 12u);
    EXPECT_EQ(std::string(seen[1].begin() + 10, seen[1].end()), "ab");
}

} // namespace
} // namespace fw2d::testing
