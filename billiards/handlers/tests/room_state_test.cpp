// The room's full state: the members into the room data and the score
// panel, the player's own entry into the view and the user record, and the
// table buttons that follow from who is master and who plays.
#include "billiards/handlers/tests/handler_fixture.h"

namespace billiards::testing {
namespace {

// Each test gives a room message to the handlers and reads what they left in the view, the fields
// and the score panel.
class RoomStateTest : public HandlerTest {
protected:
    // Buttons 0..13 as '1' on, '0' off, '.' untouched by the message.
    std::string buttons()
    {
        std::string s;
        // A button still at 7, the value the test fills in before it delivers the message, was not
        // written and becomes a dot. Other values become their digit, 0 as '0' and 1 as '1'.
        for (int i = 0; i < 14; ++i)
            s += view.tableButtons[i] == 7 ? '.' : char('0' + view.tableButtons[i]);
        return s;
    }
};

// One room state and the buttons that must follow from it. inGame is handed to room(), while
// ownInGame and requested go into the player's own entry as inGameValue and ready.
struct ButtonCase {
    const char* what;
    int inGame;
    int ownInGame;
    bool master;
    int gameType;
    int requested;
    int giveupMode;
    int option;
    const char* buttons;  // 0..13
};

// A string is read by index. In "10010..0100000" buttons 0, 3 and 8 are on, 5 and 6 must keep
// their old value, and the rest are off.
const ButtonCase kButtonCases[] = {
    {"no game, master, three-ball", 0, 0, true, 0, 0, 0, 0, "10010..0100000"},
    {"no game, master, gamble: time limit buttons", 0, 0, true, 5, 0, 0, 0, "1001011......."},
    {"no game, not master, not asked yet", 0, 0, false, 0, 0, 0, 0, "01010..0100000"},
    {"no game, not master, asked, gamble", 0, 0, false, 5, 1, 0, 0, "0011000......."},
    {"watching, master, give-up allowed", 1, 0, true, 0, 0, 1, 0, "00010..0100010"},
    {"watching, not master, team play", 1, 0, false, 1, 0, 0, 1, "00010..1011000"},
    {"watching, master, gamble", 1, 0, true, 5, 0, 0, 0, "00010........0"},
    {"playing, master, gamble", 1, 1, true, 5, 0, 0, 0, "...1.........."},
    {"playing, master, free pocket, give-up not allowed", 1, 1, true, 4, 0, 0, 0, "00000..0100101"},
    {"playing, not master, gamble", 1, 1, false, 5, 0, 0, 0, "0001.........."},
    {"playing, not master, fifteen-ball", 1, 1, false, 2, 0, 0, 0, "00000......001"},
};

TEST_F(RoomStateTest, TableButtonsFollowMasterGameAndGameType)
{
    for (const ButtonCase& c : kButtonCases) {
        fields().m_gameType = c.gameType;
        view.tableButtons.fill(7);
        // A value the check below does not accept, so that a 1 left by an earlier row cannot pass
        // for this one.
        view.capture = -1;
        // The first member is the master. The player's place in the list therefore decides the
        // role, and the index on the next line must follow the same choice.
        RoomStateMessage m = c.master ? room({"me", "amy"}, c.inGame) : room({"amy", "me"}, c.inGame);
        RoomMember& me = m.members[c.master ? 0 : 1];
        me.inGameValue = c.ownInGame;
        me.ready = c.requested;
        m.giveupMode = c.giveupMode;
        m.option = c.option;
        deliver(m);
        EXPECT_EQ(buttons(), c.buttons) << c.what;
        EXPECT_EQ(fields().m_isPlayer, c.ownInGame) << c.what;
        EXPECT_EQ(fields().m_userRecord.requested, c.requested) << c.what;
        if (!c.inGame && !c.master) {
            EXPECT_EQ(view.capture, 1) << c.what;
        }
    }
}

TEST_F(RoomStateTest, OneMemberMakesThePlayerMasterWithStartOn)
{
    view.tableButtons.fill(7);
    deliver(room({"me"}));
    EXPECT_EQ(fields().m_roomData.masterName, "me");
    EXPECT_EQ(view.tableButtons[0], 1);
    EXPECT_EQ(view.tableButtons[1], 0);
    EXPECT_EQ(view.tableButtons[2], 0);
}

TEST_F(RoomStateTest, MembersFillTheRoomDataAndThePanel)
{
    fields().m_gameType = GameFourBall;
    RoomStateMessage m = room({"amy", "me", "bob"});
    // Team play, without which amy's team could not be told from the player's below.
    m.option = 1;
    m.timeLimit = 3600;
    m.giveupMode = 1;
    m.members[0].entryValue = 11;
    m.members[0].shownValue = 9;
    m.members[0].team = 1;
    m.members[0].ready = 1;
    m.members[1].handicap = 250;
    m.members[1].remaining = 4;
    m.members[1].finishingShot = 2;
    m.members[1].threeBallHandicap = 25;
    deliver(m);

    const CRoomData& r = fields().m_roomData;
    // The texts are the name, entry value, shown value, team letter and ready mark. Team 1 is
    // written as "B".
    EXPECT_EQ(r.members[0], (RoomMemberTexts{"amy", "11", "9", "B", "1"}));
    EXPECT_EQ(r.members[1], (RoomMemberTexts{"me", "0", "0", "A", "0"}));
    // No fourth member came, yet the entry's team and ready mark are "A" and "0", not empty.
    EXPECT_EQ(r.members[3], (RoomMemberTexts{"", "", "", "A", "0"}));
    EXPECT_EQ(r.memberCount, 3);
    EXPECT_EQ(r.masterName, "amy");
    EXPECT_EQ(view.titleRoom, 5);
    EXPECT_EQ(view.titleText, "table");
    EXPECT_EQ(fields().m_roomOption, 1);
    EXPECT_EQ(fields().m_giveupAllowed, 1);
    // The player's handicap for four-ball (the third level kept).
    EXPECT_EQ(fields().m_userRecord.level[2], 250);

    EXPECT_EQ(panel().scorePanelCount(), 3);
    // The message's 3600 reads back as 60, a sixtieth of it.
    EXPECT_EQ(panel().scorePanelGetTimeLimit(), 60);
    const CScorePanel::Player& amy = panel().player(0);
    EXPECT_EQ(amy.entryValue, 11);
    EXPECT_EQ(amy.shownValue, 9);
    EXPECT_EQ(amy.team, 1);  // team B with team play
    EXPECT_EQ(amy.ready, 1);
    const CScorePanel::Player& me = panel().player(1);
    // The panel numbers teams in its own way: the player's team, "A" in the room data, is 2 here,
    // while amy's "B" is 1.
    EXPECT_EQ(me.team, 2);
    EXPECT_EQ(me.handicap, 250);
    EXPECT_EQ(me.remaining, 4);
    EXPECT_EQ(me.finishing, 2);
    EXPECT_EQ(me.threeBallHandicap, 25);
}

TEST_F(RoomStateTest, AShorterStateClearsTheEntriesAfterItsMembers)
{
    // The longer state has to come first, so that entries 2 and 3 hold names which the shorter one
    // must remove.
    deliver(room({"amy", "me", "bob", "cat"}));
    deliver(room({"amy", "me"}));
    EXPECT_EQ(fields().m_roomData.members[2].name, "");
    EXPECT_EQ(fields().m_roomData.members[3].name, "");
    EXPECT_EQ(panel().scorePanelCount(), 2);
}

TEST_F(RoomStateTest, RoomInformationHoldsAtMostFourMembers)
{
    RoomStateMessage m = room({"a", "b", "c", "d"});
    GameBlock block = encode(m, SM_ROOM_INFO);
    // The count is changed in the encoded block, so it disagrees with the four entries there. The
    // handler must stop at 4 and not take the 6 as it stands.
    BlockWriter(block).i32(RoomStateLayout::memberCount, 6);  // two more than a room holds
    handlers.frameDispatchMessage(block);
    EXPECT_TRUE(view.roomInfo.visible);
    EXPECT_EQ(view.roomInfo.count, 4);
    EXPECT_EQ(view.roomInfo.title, "table");
    EXPECT_EQ(view.roomInfo.room, 5);
    EXPECT_EQ(view.roomInfo.names[3], "d");
    EXPECT_EQ(view.roomInfo.values[0], 150);
}

} // namespace
} // namespace billiards::testing
