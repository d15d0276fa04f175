// The connection's messages (server ready, login result, session end,
// keep-alive) and the waiting room's: users, rooms, chat and information.
#include "billiards/handlers/tests/handler_fixture.h"

namespace billiards::testing {
namespace {

using LoginTest = HandlerTest;

// Sends the handlers the messages of connecting and of the waiting room, and checks the answers:
// blocks sent, quits and disconnects on the frame, lists, chat, timers and boxes on the view.
// LoginTest and LobbyTest are two names for the same plain fixture, so each test begins with a
// fresh view and frame, the user "me" and a three-ball game. Several tests run a table of cases
// over that one fixture, and those that count boxes or chat lines clear them before each row.
TEST_F(LoginTest, ServerReadyAnswersWithTheLoginOfTheLaunchLinesUser)
{
    fields().m_userId = "alice";
    fields().m_gameType = GameFourBall;
    deliverCode(SM_SERVER_READY);
    ASSERT_EQ(frame.sent.size(), 1u);
    LoginRequest r;
    decode(frame.sent[0], r);
    EXPECT_EQ(blockCode(frame.sent[0]), CM_LOGIN);
    EXPECT_EQ(r, (LoginRequest{"alice", GameFourBall}));
    deliverCode(SM_KEEPALIVE);
    EXPECT_EQ(sentCodes(), (std::vector<int32_t>{CM_LOGIN, CM_KEEPALIVE}));
}

// One login answer from the server and the message box it must raise.
struct LoginCase {
    int32_t status;
    const char* version;
    int32_t gameType;
    const char* box;  // null: accepted
};

// Among these rows only status 1 together with version 1.01.400 gets in; 1.01.401 is refused
// although the status is good. The statuses 0 and 2 have no text of their own and share the one of
// -7.
const LoginCase kLoginCases[] = {
    {1, "1.01.400", 3, nullptr},
    {1, "1.01.401", 3, "버전이 다릅니다. 서버에 접속 할 수 없음."},
    {1, "", 0, "버전이 다릅니다. 서버에 접속 할 수 없음."},
    {-1, "1.01.400", 0, "존재하지 않는 아이디 입니다."},
    {-3, "1.01.400", 0, "ID가 이미 사용중입니다."},
    {-5, "1.01.400", 0, "사용자가 꽉찼습니다."},
    {-7, "1.01.400", 0, "접속 실패"},
    {-8, "1.01.400", 0, "다른 게임 진행중"},
    {-9, "1.01.400", 0, "로그인 안했음"},
    {-10, "1.01.400", 0, "게임 타입이 다름"},
    {0, "1.01.400", 0, "접속 실패"},
    {2, "1.01.400", 0, "접속 실패"},
};

TEST_F(LoginTest, EachStatusAndVersionGetsItsAnswer)
{
    for (const LoginCase& c : kLoginCases) {
        boxes.clear();
        frame.quits.clear();
        view.shutdowns = 0;
        // Set before each row so that a refusal can be seen to restore the window.
        view.maximized = true;
        // Any answer ends the wait for the login, so timer 5 must be gone after refusals as well
        // as after the accepted one.
        view.timers[5] = 15000;
        view.msgBox = {};
        deliver(LoginResultMessage{c.status, c.version, c.gameType});
        EXPECT_EQ(view.timers.count(5), 0u) << c.status;
        // An accepted login takes over the game type and puts up the notice picture for 60000 ms,
        // with no message box and no quit.
        if (!c.box) {
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_EQ(fields().m_gameType, c.gameType);
            EXPECT_TRUE(view.msgBox.visible);
            EXPECT_EQ(view.msgBox.picture, "notice.pvk");
            EXPECT_EQ(view.msgBox.timeoutMs, 60000u);
            EXPECT_TRUE(frame.quits.empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.status << " " << c.version;
        EXPECT_EQ(boxes.boxes()[0].text, k(c.box)) << c.status;
        // A refusal quits the frame with 1 and shuts the view down once.
        EXPECT_EQ(frame.quits, std::vector<int32_t>{1}) << c.status;
        EXPECT_EQ(view.shutdowns, 1);
        EXPECT_FALSE(view.maximized) << "the window is restored first";
    }
}

TEST_F(LoginTest, TheGameTypeSetsTheBallRadius)
{
    // The logins follow one another on the same view, so the radius has to be set each time: type
    // 5 must bring back 13 after type 4 left 12.
    const std::pair<int32_t, int32_t> cases[] = {{0, 13}, {1, 14}, {2, 12}, {3, 12}, {4, 12}, {5, 13}};
    for (auto [type, radius] : cases) {
        deliver(LoginResultMessage{1, "1.01.400", type});
        EXPECT_EQ(fields().ballRadius, radius) << type;
    }
}

TEST_F(LoginTest, AWrongGameTypeClosesThroughTheCloseCommand)
{
    view.maximized = true;
    // Status and version are good here, and only the type 9 is wrong. The old game type stays in
    // place.
    deliver(LoginResultMessage{1, "1.01.400", 9});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, k("잘못된 게임 타입이 넘어 왔습니다."));
    EXPECT_EQ(fields().m_gameType, GameThreeBall);
    // 0xF060 is the Windows SC_CLOSE command. The window is closed that way, not through the quit
    // used for refused logins.
    EXPECT_EQ(frame.sysCommands, std::vector<uint32_t>{0xF060});
    EXPECT_FALSE(view.maximized);
    EXPECT_TRUE(frame.quits.empty());
}

TEST_F(LoginTest, TheSessionsEndDisconnectsAndStartsTheQuitTimer)
{
    view.maximized = true;
    deliverCode(SM_SESSION_CLOSED);
    EXPECT_EQ(frame.disconnects, 1);
    EXPECT_FALSE(view.maximized);
    // The quit is delayed by 1500 ms. The test fires timer 6 by hand instead of waiting, and that
    // brings the shutdown.
    EXPECT_EQ(view.timers.at(6), 1500u);
    view.onTimer(6);
    EXPECT_EQ(view.shutdowns, 1);
}

using LobbyTest = HandlerTest;

TEST_F(LobbyTest, RoomEntriesFillTheGridCells)
{
    RoomEntryMessage m;
    m.count = 4;
    // Room numbers count from 1 and cells from 0, so room 3 fills cell 2. The entry's last value,
    // 0 or 1, gives cell state 2 or 3, and an entry not in use gives 1. Room 73 has no cell and is
    // passed over without a box.
    m.rooms = {RoomEntry{1, 3, "fun", 2, 1, 0}, RoomEntry{1, 4, "busy", 4, 0, 1}, RoomEntry{0, 5, "gone", 3, 1, 1},
               RoomEntry{1, 73, "none", 1, 0, 0}};
    deliver(m);
    EXPECT_EQ(view.grid[2], (RecordingView::GridCell{"fun", 1, 2, 4, 2}));
    EXPECT_EQ(view.grid[3], (RecordingView::GridCell{"busy", 0, 4, 4, 3}));
    // Not in use: empty whatever else it says.
    EXPECT_EQ(view.grid[4].state, 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LobbyTest, ARoomCountOutsideTheGridIsSaidAndCut)
{
    for (int32_t count : {-1, 73, 1000}) {
        boxes.clear();
        RoomEntryMessage m;
        m.count = count;
        // Nine entries are supplied whatever the count claims, so the count alone is at odds with
        // the grid. Each bad count is reported exactly once.
        m.rooms.assign(9, RoomEntry{1, 1, "x", 1, 0, 0});
        deliver(m);
        ASSERT_EQ(boxes.boxes().size(), 1u) << count;
        EXPECT_EQ(boxes.boxes()[0].text, k("잘못된 방정보"));
    }
}

TEST_F(LobbyTest, UsersAreListedWithThePairOfTheGameType)
{
    fields().m_gameType = GameNine;
    UserEntry u;
    u.name = "amy";
    u.level = 7;
    // Nine-ball reads the pair at index 3, so "amy" is listed with icon 4 and score 250.
    u.pairs[3] = IconScore{4, 250};
    UserListMessage list;
    list.count = 1;
    list.users = {u};
    deliver(list);
    // A change for a user not yet listed adds a row. "bob" has no pairs filled in, so his icon and
    // score are 0.
    deliver(UserChangedMessage{UserEntry{"bob", 2, {}}});
    EXPECT_EQ(view.users, (std::vector<RecordingView::UserRow>{{"amy", 4, 7, 250}, {"bob", 0, 2, 0}}));
    deliver(UserLeftMessage{"amy"});
    EXPECT_EQ(view.users.size(), 1u);
    EXPECT_EQ(view.users[0].name, "bob");
}

struct ChatCase {
    int32_t kind;
    const char* line;  // null: nothing in the chat log
    uint32_t colour;
};

TEST_F(LobbyTest, ChatKindsGiveTheirLinesAndColours)
{
    // Kind 0 pads the name to 12 characters before the colon, so "amy" is followed by nine spaces.
    // The kinds 2 and -1 show nothing at all, and 11 goes to the message box instead of the chat.
    const ChatCase cases[] = {
        {0, "amy         : hi", 0xFFFFFF},
        {1, "hi", 0xFFFF00},
        {3, "hi", 0xFF0000},
        {9, "<전체공지>hi", 0xFF},
        {10, "  hi", 0xFF},
        {2, nullptr, 0},
        {11, nullptr, 0},
        {-1, nullptr, 0},
    };
    for (const ChatCase& c : cases) {
        view.chat.clear();
        view.msgBox = {};
        deliver(ChatMessage{"amy", "hi", c.kind});
        if (c.line) {
            ASSERT_EQ(view.chat.size(), 1u) << c.kind;
            EXPECT_EQ(view.chat[0], (RecordingView::ChatLine{c.colour, k(c.line)})) << c.kind;
        } else {
            EXPECT_TRUE(view.chat.empty()) << c.kind;
        }
        EXPECT_EQ(view.msgBox.visible, c.kind == 11) << c.kind;
        if (c.kind == 11) {
            EXPECT_EQ(view.msgBox.text, "hi");
            EXPECT_EQ(view.msgBox.timeoutMs, 1500u);
            EXPECT_EQ(view.msgBox.shownAt, clock.now());
        }
    }
}

TEST_F(LobbyTest, ServerTextIsNeverAFormat)
{
    // Name and text both hold printf conversions and must come out letter for letter. Used as a
    // format, they would make printf look for arguments that were not passed.
    deliver(ChatMessage{"%s%n", "%d%s%x", 0});
    ASSERT_EQ(view.chat.size(), 1u);
    EXPECT_EQ(view.chat[0].text, "%s%n        : %d%s%x");
}

TEST_F(LobbyTest, ADroppedUserIsToldOnlyInARoom)
{
    // No room number is set yet, so even value 2, which gives a line inside a room, is silent.
    deliver(UserDroppedMessage{"amy", 2});
    EXPECT_TRUE(view.chat.empty());
    fields().m_roomData.roomNumber = 3;
    // In a room value 1 still says nothing; only 2 brings the line.
    deliver(UserDroppedMessage{"amy", 1});
    EXPECT_TRUE(view.chat.empty());
    deliver(UserDroppedMessage{"amy", 2});
    ASSERT_EQ(view.chat.size(), 1u);
    EXPECT_EQ(view.chat[0], (RecordingView::ChatLine{0x9B, "amy" + k("님의 접속이 비정상적으로 끊어졌습니다")}));
    deliver(UserEnteredMessage{"bob", 0});
    deliver(UserEnteredMessage{"bob", 1});
    EXPECT_EQ(view.lastChat()->text, "bob" + k("님이 들어 오셨습니다."));
}

TEST_F(LobbyTest, RoomMovesSwitchScreensAndTheCaption)
{
    deliver(RoomMoveMessage{12, "me"});
    EXPECT_TRUE(view.called("viewEnterTable"));
    // The number is kept in both the room data and the user record, and the two have to agree.
    EXPECT_EQ(fields().m_roomData.roomNumber, 12);
    EXPECT_EQ(fields().m_userRecord.roomNumber, 12);
    EXPECT_EQ(view.titleRoom, 12);
    fields().m_roomData.masterName = "amy";
    // Room 0 is the waiting room. Going there also clears the master's name, so the old room's
    // master does not linger.
    deliver(RoomMoveMessage{0, "me"});
    EXPECT_TRUE(view.called("viewEnterWaitingRoom"));
    EXPECT_EQ(view.titleRoom, 0);
    EXPECT_EQ(fields().m_roomData.masterName, "");
    // Room numbers the grid does not have are not stored.
    view.calls.clear();
    deliver(RoomMoveMessage{-4, "me"});
    deliver(RoomMoveMessage{73, "me"});
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(fields().m_userRecord.roomNumber, 0);
}

TEST_F(LobbyTest, ALeaveIsRefusedOrBackToTheWaitingRoom)
{
    fields().m_userRecord.roomNumber = 4;
    // 0 refuses the leave, and the room number stays 4. Only the accepted leave below sets it to
    // 0.
    deliver(LeaveResultMessage{0});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, k("퇴장 불가능."));
    EXPECT_EQ(fields().m_userRecord.roomNumber, 4);
    deliver(LeaveResultMessage{1});
    EXPECT_TRUE(view.called("viewEnterWaitingRoom"));
    EXPECT_EQ(fields().m_userRecord.roomNumber, 0);
}

TEST_F(LobbyTest, UserInformationByGameType)
{
    UserInfoMessage m;
    m.found = 1;
    m.name = "amy";
    m.secondText = "guild";
    // The fixture's clock stands at 1,700,000,000, so the difference is 3,700,000,000, beyond the
    // 2,147,483,647 a signed 32-bit number can hold.
    m.timeValue = -2'000'000'000;  // the difference needs 64 bits
    m.location = 7;
    m.field4 = 42;
    // Each value tells where it came from: 45 is the fifth value of row 4.
    for (int c = 0; c < 5; ++c)
        m.results[c] = {c * 10 + 1, c * 10 + 2, c * 10 + 3, c * 10 + 4, c * 10 + 5, c * 10 + 6, c * 10 + 7, c * 10 + 8};
    struct Case {
        int32_t gameType;
        const char* e;  // field 12
        const char* a;  // field 5
    };
    // Types 5 and 6 read rows 0 and 1, while 2, 3 and 4 read the row of their own number. Field 12
    // shows the row's fifth value, but "0" for types 2 and 3.
    for (Case c : {Case{5, "5", "1"}, Case{6, "15", "11"}, Case{2, "0", "21"}, Case{3, "0", "31"}, Case{4, "45", "41"}}) {
        fields().m_gameType = c.gameType;
        deliver(m);
        const auto& f = view.userInfo.fields;
        EXPECT_EQ(f[12], c.e) << c.gameType;
        EXPECT_EQ(f[5], c.a) << c.gameType;
    }
    // The loop ended with type 4, so the numbers below come from row 4, and reordering the cases
    // would change them. Field 4 is the exception: its 42 is the message's field4. The reference
    // also sees the later deliveries.
    const auto& f = view.userInfo.fields;
    EXPECT_TRUE(view.userInfo.visible);
    EXPECT_EQ(f[0], "amy");
    EXPECT_EQ(f[1], "guild");
    EXPECT_EQ(f[3], "3700000000");
    EXPECT_EQ(f[4], "42");
    EXPECT_EQ(f[11], "42");
    EXPECT_EQ(f[13], "43");
    EXPECT_EQ(f[7], "44");
    EXPECT_EQ(f[8], "46");
    EXPECT_EQ(f[14], "47");
    EXPECT_EQ(f[15], "48");
    EXPECT_EQ(f[16], "7" + k("번방"));
    // A positive location is shown as a room number, 0 as the waiting room and -1 as not
    // connected.
    m.location = 0;
    deliver(m);
    EXPECT_EQ(f[16], k("대기실"));
    m.location = -1;
    deliver(m);
    EXPECT_EQ(f[16], k("접속중이 아닙니다"));
}

TEST_F(LobbyTest, AnUnknownUserIsOnlyAChatLine)
{
    UserInfoMessage m;
    // With found at 0 the name is not used: the information window stays closed and one fixed line
    // is shown.
    m.found = 0;
    m.name = "zed";
    deliver(m);
    EXPECT_FALSE(view.userInfo.visible);
    ASSERT_EQ(view.chat.size(), 1u);
    EXPECT_EQ(view.chat[0], (RecordingView::ChatLine{0xFF0000, k("없는 아이디입니다")}));
}

} // namespace
} // namespace billiards::testing
