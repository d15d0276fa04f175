// The handlers of users, rooms and chat: the waiting room's grid and user
// list, entering and leaving rooms, a room's members with their scores and
// the table buttons that follow from them, the information windows, chat.
#include "billiards/handlers/game_handlers.h"

#include "billiards/panel/score_panel.h"
#include "billiards/protocol/server_records.h"
#include "billiards/services/program_caption.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

#include <ctime>
#include <string>

namespace billiards {

namespace {

std::string number(int64_t v) { return std::to_string(v); }

} // namespace

// Only kind 2 is announced, and only while the client is in a room. In the waiting room, where the
// room number is 0, the message leaves no trace.
void GameHandlers::frameOnUserDropped(const GameBlock& b)
{
    UserDroppedMessage m;
    decode(b, m);
    if (m.kind == 2 && fields().m_roomData.roomNumber != 0)
        chat(ChatDropped, m.name + plat::cp949("님의 접속이 비정상적으로 끊어졌습니다"));
}

void GameHandlers::frameOnRoomMove(const GameBlock& b)
{
    RoomMoveMessage m;
    decode(b, m);
    // A room number the grid does not have is not stored.
    if (m.room < 0 || m.room > kRoomCount)
        return;
    ViewFields& f = fields();
    // Entering a room starts without a game request: the own request flag is cleared, and the
    // panel state of the named user goes to 0.
    if (m.room > 0) {
        f.m_userRecord.requested = 0;
        view_.scorePanel().scorePanelSetStateByName(m.name, 0);
    }
    // The number is held twice, in the user record and in the room data, and frameOnLeaveResult
    // resets both. Keep them in step: frameOnUserDropped reads the room data's copy.
    f.m_userRecord.roomNumber = m.room;
    f.m_roomData.roomNumber = m.room;
    // Room 0 means the waiting room. For a table the title bar gets the number with an empty
    // title, and frameOnRoomState fills in the real one.
    if (m.room == 0) {
        view_.viewEnterWaitingRoom();
        f.m_roomData.masterName.clear();
        view_.titleBarSetRoom(0, "");
    } else {
        view_.viewEnterTable();
        view_.titleBarSetRoom(m.room, "");
    }
}

// Writes the chat line only; the user list itself is fed by frameOnUserList and
// frameOnUserChanged.
void GameHandlers::frameOnUserEntered(const GameBlock& b)
{
    UserEnteredMessage m;
    decode(b, m);
    if (m.flag != 0)
        chat(ChatRoomNotice, m.name + plat::cp949("님이 들어 오셨습니다."));
}

void GameHandlers::frameOnRoomEntry(const GameBlock& b)
{
    RoomEntryMessage m;
    decode(b, m);
    if (m.count < 0 || m.count > kRoomCount)
        plat::messageBox(0, plat::cp949("잘못된 방정보"), kProgramCaption, plat::MB_OK);
    // The loop follows the decoded entries and not the count, and checks the number of each one,
    // because the cell index is derived from it.
    for (const RoomEntry& e : m.rooms) {
        if (e.room < 1 || e.room > kRoomCount)
            continue;
        // Rooms count from 1 and cells from 0, so room 1 fills cell 0 and room kRoomCount the last
        // cell.
        int32_t cell = e.room - 1;
        // With any other flag value the cell keeps its title and lock, while its players and state
        // are still updated.
        if (e.passwordFlag == 0 || e.passwordFlag == 1)
            view_.waitRoomGridSetRoom(cell, e.title, e.passwordFlag);
        view_.waitRoomGridSetPlayers(cell, e.players, 4);
        // State 1 is a room not in use, 2 one in use without a game, 3 one with a game running.
        // The inUse test comes first, so the playing flag of an unused room has no effect.
        view_.waitRoomGridSetState(cell, e.inUse == 0 ? 1 : (e.playing ? 3 : 2));
    }
    view_.viewInvalidate(0, 32, 550, 388);
}

void GameHandlers::frameOnUserList(const GameBlock& b)
{
    UserListMessage m;
    decode(b, m);
    if (m.count <= 0)
        return;
    for (const UserEntry& u : m.users) {
        // A user carries an icon and score per game type; the list shows the pair for the type
        // this client is running.
        const IconScore& p = u.pairFor(fields().m_gameType);
        view_.userListAdd(u.name, p.icon, u.level, 0, 0, p.score);
    }
    view_.viewInvalidate(570, 34, 800, 390);
}

void GameHandlers::frameOnUserChanged(const GameBlock& b)
{
    UserChangedMessage m;
    decode(b, m);
    const IconScore& p = m.user.pairFor(fields().m_gameType);
    view_.userListAdd(m.user.name, p.icon, m.user.level, 0, 0, p.score);
    view_.viewInvalidate(570, 34, 800, 420);
}

void GameHandlers::frameOnUserLeft(const GameBlock& b)
{
    UserLeftMessage m;
    decode(b, m);
    view_.userListRemove(m.name);
    view_.viewInvalidateErase(0, 32, 800, 600);
}

void GameHandlers::frameOnLeaveResult(const GameBlock& b)
{
    LeaveResultMessage m;
    decode(b, m);
    // Any result but 1 is a refusal. It returns before the view or the room fields are touched, so
    // the client stays in its room.
    if (m.result != 1) {
        plat::messageBox(0, plat::cp949("퇴장 불가능."), kProgramCaption, plat::MB_OK);
        return;
    }
    ViewFields& f = fields();
    view_.viewEnterWaitingRoom();
    f.m_userRecord.roomNumber = 0;
    f.m_roomData.roomNumber = 0;
    f.m_roomData.masterName.clear();
}

void GameHandlers::frameOnChat(const GameBlock& b)
{
    ChatMessage m;
    decode(b, m);
    switch (m.kind) {
    case 0: {
        // "%-12s: %s", written out: the name padded to 12 columns.
        std::string line = m.name;
        // The padding counts bytes and never cuts: "alice" gets 7 spaces before the colon, a name
        // of 12 bytes or more gets none.
        if (line.size() < 12)
            line.append(12 - line.size(), ' ');
        chat(ChatWhite, line + ": " + m.text);
        break;
    }
    case 1:
        chat(ChatCyan, m.text);
        break;
    case 3:
        chat(ChatUserError, m.text);
        break;
    case 9:
        chat(ChatNoticeToAll, plat::cp949("<전체공지>") + m.text);
        break;
    // Same colour as kind 9, with a two-space indent in place of the prefix.
    case 10:
        chat(ChatNoticeToAll, "  " + m.text);
        break;
    // Kind 11 opens the painted box instead of adding a chat line. The box is shown first, then
    // given its timeout of 1500 ms counted from the current timeGetTime.
    case 11:
        view_.msgBoxShow(290, 210, 265, 117, 1, m.text, "msgbox2.pvk");
        view_.msgBoxSetTimeout(1500, plat::timeGetTime());
        break;
    default:
        break;
    }
}

// Reads the same record as frameOnRoomState but fills only the information window, so looking at
// another room leaves the own room data, panel and buttons alone.
void GameHandlers::frameOnRoomInfo(const GameBlock& b)
{
    RoomStateMessage m;
    decode(b, m);
    view_.roomInfoDlgClear();
    view_.roomInfoDlgShow();
    view_.roomInfoDlgSetTitle(m.title);
    view_.roomInfoDlgSetValue(m.room);
    for (size_t i = 0; i < m.members.size(); ++i)
        view_.roomInfoDlgAddMember(static_cast<int32_t>(i), m.members[i].name, m.members[i].handicap);
}

void GameHandlers::frameOnUserInfo(const GameBlock& b)
{
    UserInfoMessage m;
    decode(b, m);
    if (m.found != 1) {
        chat(ChatUserError, plat::cp949("없는 아이디입니다"));
        return;
    }
    const int32_t type = fields().m_gameType;
    const auto& r = m.results[resultColumnFor(type)];
    // An unset epochSeconds falls back to the system clock; calling an empty std::function would
    // throw.
    int64_t now = epochSeconds ? epochSeconds() : static_cast<int64_t>(std::time(nullptr));
    view_.userInfoDlgShow();
    view_.userInfoDlgSetField(0, m.name);
    view_.userInfoDlgSetField(1, m.secondText);
    // Elapsed seconds: a clock of 1000 and a timeValue of 400 give 600. The subtraction is done in
    // 64 bits, so a timeValue ahead of the local clock shows as a negative number instead of
    // wrapping.
    view_.userInfoDlgSetField(3, number(now - static_cast<int64_t>(m.timeValue)));
    view_.userInfoDlgSetField(4, number(m.field4));
    // The dialog's field numbers do not follow the order of the result column, so each value is
    // placed by hand: r[1] goes to field 11, r[3] to field 7.
    view_.userInfoDlgSetField(5, number(r[0]));
    view_.userInfoDlgSetField(11, number(r[1]));
    view_.userInfoDlgSetField(13, number(r[2]));
    view_.userInfoDlgSetField(7, number(r[3]));
    view_.userInfoDlgSetField(12, number(type == GameFifteen || type == GameNine ? 0 : r[4]));
    view_.userInfoDlgSetField(8, number(r[5]));
    view_.userInfoDlgSetField(14, number(r[6]));
    view_.userInfoDlgSetField(15, number(r[7]));
    std::string where;
    if (m.location == 0)
        where = plat::cp949("대기실");
    else if (m.location > 0)
        where = number(m.location) + plat::cp949("번방");
    else
        where = plat::cp949("접속중이 아닙니다");
    view_.userInfoDlgSetField(16, where);
}

// Replaces the whole picture of the room: clears the panel and the member texts, refills them from
// the record, and last derives the table buttons from the values just stored.
void GameHandlers::frameOnRoomState(const GameBlock& b)
{
    RoomStateMessage m;
    decode(b, m);
    ViewFields& f = fields();
    CScorePanel& panel = view_.scorePanel();
    CRoomData& room = f.m_roomData;

    panel.scorePanelClearScores();
    room.clearMembers();
    view_.titleBarSetRoom(m.room, m.title);

    const int32_t inGame = m.inGame != 0 ? 1 : 0;
    f.m_userRecord.inGame = inGame;
    room.running = inGame;
    panel.scorePanelSetStatus(inGame);
    // Seconds on the wire, whole minutes in the panel: 1800 becomes 30, and 90 becomes 1 because
    // the division drops the rest.
    panel.scorePanelSetTimeLimit(m.timeLimit / 60);
    f.m_roomOption = m.option;
    panel.scorePanelSetOption(m.option);
    f.m_giveupAllowed = m.giveupMode;
    room.memberCount = static_cast<int32_t>(m.members.size());

    // Stays 0 when the own name is not among the members, which then counts as watching in the
    // button choice below.
    int32_t ownInGame = 0;
    for (size_t k = 0; k < m.members.size(); ++k) {
        const RoomMember& r = m.members[k];
        room.members[k] = RoomMemberTexts{r.name, number(r.entryValue), number(r.shownValue), r.team ? "B" : "A",
                                          number(r.ready)};
        // The player is added first because the setters after it find their row by name.
        panel.scorePanelAddPlayer(r.name, r.entryValue, r.shownValue);
        panel.scorePanelSetValueByName(r.name, r.handicap);
        panel.scorePanelSetTeamByName(r.name, r.remaining, r.finishingShot);
        panel.scorePanelSetValue2ByName(r.name, r.threeBallHandicap);
        panel.scorePanelSetWindowByName(r.name, r.inGameValue);
        if (m.option)
            panel.scorePanelSetScoreByName(r.name, r.team == 0 ? 2 : 1);
        panel.scorePanelSetStateByName(r.name, r.ready == 1 ? 1 : 0);
        if (isMe(r.name)) {
            ownInGame = r.inGameValue;
            f.m_isPlayer = r.inGameValue != 0 ? 1 : 0;
            // Each of these four game types has its own level slot; for other types the stored
            // levels stay as they are.
            switch (f.m_gameType) {
            case GameThreeBall:
                f.m_userRecord.level[0] = r.handicap;
                break;
            case GameThreeBallGamble:
                f.m_userRecord.level[1] = r.handicap;
                break;
            case GameFourBall:
                f.m_userRecord.level[2] = r.handicap;
                break;
            case GameFreePocket:
                f.m_userRecord.level[3] = r.handicap;
                break;
            default:
                break;
            }
            f.m_userRecord.requested = r.ready;
        }
    }
    // The first member in the record is the room's master, so the order the server sends matters.
    // An empty list leaves no master.
    room.masterName = m.members.empty() ? std::string() : m.members[0].name;

    // The table buttons.
    const bool master = !m.members.empty() && isMe(m.members[0].name);
    const bool gamble = f.m_gameType == GameThreeBallGamble;
    // The buttons depend on three things: whether a game runs, whether this user plays in it, and
    // whether he is the master. The gamble type changes some of the sets.
    if (!inGame) {
        if (master) {
            setButtons({ButtonStart}, 1);
            setButtons({ButtonRequest, ButtonCancel}, 0);
            if (gamble)
                setButtons({ButtonTimeUp, ButtonTimeDown}, 1);
        } else {
            setButtons({ButtonStart}, 0);
            const bool requested = f.m_userRecord.requested != 0;
            // Exactly one of the two is enabled: Request before asking for a game, Cancel
            // afterwards. The flag was refreshed from the own member entry in the loop above.
            view_.tableButtonEnable(ButtonRequest, requested ? 0 : 1);
            view_.tableButtonEnable(ButtonCancel, requested ? 1 : 0);
            if (gamble)
                setButtons({ButtonTimeUp, ButtonTimeDown}, 0);
            view_.viewSetCapture(1);
        }
        if (!gamble)
            setButtons({ButtonGiveupModeOn, ButtonGiveupModeOff, ButtonGiveup}, 0);
        setButtons({ButtonLeaveReserve}, 0);
        setButtons({ButtonLeave}, 1);
    } else if (ownInGame == 0) {
        // A watcher of the running game.
        if (master && !gamble)
            setGiveupModeButtons(m.giveupMode);
        else if (!master)
            setButtons({ButtonGiveupModeOn, ButtonGiveupModeOff}, 0);
        setButtons({ButtonLeaveReserve}, 0);
        setButtons({ButtonLeave}, 1);
        setButtons({ButtonStart, ButtonRequest, ButtonCancel, ButtonGiveup}, 0);
    } else if (master && gamble) {
        // In the gamble type players keep Leave during a game; in the other types a player gets
        // Giveup and Leave is disabled.
        setButtons({ButtonLeave}, 1);
    } else if (master) {
        setGiveupModeButtons(m.giveupMode);
        setButtons({ButtonGiveup}, 1);
        setButtons({ButtonLeaveReserve, ButtonLeave, ButtonStart, ButtonRequest, ButtonCancel}, 0);
    } else if (gamble) {
        setButtons({ButtonLeave}, 1);
        setButtons({ButtonStart, ButtonRequest, ButtonCancel}, 0);
    } else {
        setButtons({ButtonGiveup}, 1);
        setButtons({ButtonGiveupModeOn, ButtonGiveupModeOff, ButtonLeaveReserve, ButtonLeave, ButtonStart,
                    ButtonRequest, ButtonCancel},
                   0);
    }
    setOptionButtons(m.option);
    view_.viewInvalidate(0, 518, 800, 600);
}

} // namespace billiards
