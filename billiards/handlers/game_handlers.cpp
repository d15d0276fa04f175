// The dispatch of received blocks and the handlers of the connection and the
// game at a table: login, shots, turns, ball in hand, the end of a game.
#include "billiards/handlers/game_handlers.h"

#include "billiards/panel/score_panel.h"
#include "billiards/physics/aim.h"
#include "billiards/protocol/server_records.h"
#include "billiards/senders/view_senders.h"
#include "billiards/services/program_caption.h"
#include "platform/compiler/false_alarms.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"
#include "platform/window/messages.h"

#include <string>

namespace billiards {

namespace {

// The place a pocketed cue ball waits at until it is placed again.
constexpr double kCueBallParking = 156.2499976716936;

// The close command a wrong game type posts to the frame.
constexpr uint32_t kScClose = 0xF060;

} // namespace

// Maps a server code to its handler by plain index. The array has one place more than
// kHighestServerCode so that this code is itself a valid index. A new code needs an entry here and
// must not exceed that constant.
const std::array<GameHandlers::Handler, kHighestServerCode + 1>& GameHandlers::dispatchTable()
{
    static const auto table = [] {
        // The braces set every entry to null, and a code that gets no handler below stays null.
        std::array<Handler, kHighestServerCode + 1> t{};
        t[SM_SERVER_READY] = &GameHandlers::frameOnServerReady;
        t[SM_LOGIN_RESULT] = &GameHandlers::frameOnLoginResult;
        t[SM_SESSION_CLOSED] = &GameHandlers::frameOnSessionClosed;
        t[SM_USER_DROPPED] = &GameHandlers::frameOnUserDropped;
        t[SM_ROOM_MOVE] = &GameHandlers::frameOnRoomMove;
        t[SM_USER_ENTERED] = &GameHandlers::frameOnUserEntered;
        t[SM_ROOM_ENTRY] = &GameHandlers::frameOnRoomEntry;
        t[SM_USER_LIST] = &GameHandlers::frameOnUserList;
        t[SM_LEAVE_RESULT] = &GameHandlers::frameOnLeaveResult;
        t[SM_ROOM_STATE] = &GameHandlers::frameOnRoomState;
        t[SM_USER_LEFT] = &GameHandlers::frameOnUserLeft;
        t[SM_USER_CHANGED] = &GameHandlers::frameOnUserChanged;
        t[SM_CHAT] = &GameHandlers::frameOnChat;
        t[SM_ROOM_INFO] = &GameHandlers::frameOnRoomInfo;
        t[SM_USER_INFO] = &GameHandlers::frameOnUserInfo;
        t[SM_ROOM_OPTION] = &GameHandlers::frameOnRoomOption;
        t[SM_TEAM_CHANGE] = &GameHandlers::frameOnTeamChange;
        t[SM_GAME_REQUEST] = &GameHandlers::frameOnGameRequest;
        t[SM_GAME_START] = &GameHandlers::frameOnGameStart;
        t[SM_AIM] = &GameHandlers::frameOnAim;
        t[SM_SHOT] = &GameHandlers::frameOnShot;
        t[SM_TURN] = &GameHandlers::frameOnTurn;
        t[SM_BALL_FIX] = &GameHandlers::frameOnBallFix;
        t[SM_MONEY] = &GameHandlers::frameOnMoney;
        t[SM_TIME_LIMIT] = &GameHandlers::frameOnTimeLimit;
        t[SM_WINNER] = &GameHandlers::frameOnWinner;
        t[SM_GIVEUP_MODE] = &GameHandlers::frameOnGiveupMode;
        t[SM_GIVEUP] = &GameHandlers::frameOnGiveup;
        t[SM_IGNORED] = &GameHandlers::emptyOneArg;
        t[SM_LEAVE_RESERVE] = &GameHandlers::frameOnLeaveReserve;
        t[SM_KEEPALIVE] = &GameHandlers::frameOnKeepAlive;
        return t;
    }();
    return table;
}

// Returns 0 only for code 0. Every other block returns 1, even when its code is negative, too high
// or has no handler, so the result does not tell whether anything was handled.
int32_t GameHandlers::frameDispatchMessage(const GameBlock& block)
{
    const int32_t code = blockCode(block);
    if (code == 0)
        return 0;
    // The range test must come before the lookup, because the code comes from the block and
    // indexes the table directly.
    if (code < 0 || code > kHighestServerCode)
        return 1;
    if (Handler h = dispatchTable()[code])
        (this->*h)(block);
    return 1;
}

// ---- helpers ----

void GameHandlers::notice(int32_t x, const std::string& text, uint32_t ms)
{
    // Callers choose only the x position, the text and the duration; the rest of the box is the
    // same for each notice.
    view_.msgBoxShow(x, 210, 265, 117, 1, text, "msgbox2.pvk");
    view_.msgBoxSetTimeout(ms, plat::timeGetTime());
}

void GameHandlers::restoreWhenMaximized()
{
    // The only call used is a toggle, so without this test a normal window would become maximized.
    if (view_.titleBarIsMaximized())
        view_.titleBarToggleMaximize();
}

void GameHandlers::setButtons(std::initializer_list<int32_t> indexes, int32_t on)
{
    for (int32_t i : indexes)
        view_.tableButtonEnable(i, on);
}

void GameHandlers::setOptionButtons(int32_t option)
{
    // Only these three game types use the option and team buttons; for the others the buttons stay
    // as they are.
    const int32_t t = fields().m_gameType;
    if (t != GameThreeBall && t != GameFourBall && t != GameFreePocket)
        return;
    // The enabled option button is the one that leads to the other state. Option 1 enables
    // ButtonOptionOff and both team buttons; option 0 enables ButtonOptionOn alone.
    const int32_t on = option ? 1 : 0;
    view_.tableButtonEnable(ButtonOptionOff, on);
    view_.tableButtonEnable(ButtonOptionOn, 1 - on);
    view_.tableButtonEnable(ButtonTeamA, on);
    view_.tableButtonEnable(ButtonTeamB, on);
}

void GameHandlers::setGiveupModeButtons(int32_t allowed)
{
    // Exactly one of the two buttons is enabled, the one that switches away from the current mode.
    view_.tableButtonEnable(ButtonGiveupModeOn, allowed ? 0 : 1);
    view_.tableButtonEnable(ButtonGiveupModeOff, allowed ? 1 : 0);
}

// ---- login and connection ----

void GameHandlers::frameOnServerReady(const GameBlock&) { view_.viewSenders().viewSendLogin(); }
// One reply goes out for each keepalive block that arrives.
void GameHandlers::frameOnKeepAlive(const GameBlock&) { view_.viewSenders().viewSendKeepAlive(); }

// Shows the reason, then shuts the view down and asks the frame to quit with code 1. Callers must
// return straight afterwards, since the view is already shut down.
void GameHandlers::refuseLogin(const std::string& text)
{
    plat::messageBox(0, text, kProgramCaption, plat::MB_OK);
    restoreWhenMaximized();
    view_.viewShutdown();
    frame_.frameQuit(1);
}

// Checks the status first, then the version, then the game type. A bad status or version ends the
// program through refuseLogin, so the fields are touched only after both have passed.
void GameHandlers::frameOnLoginResult(const GameBlock& b)
{
    LoginResultMessage m;
    decode(b, m);
    // Timer 5 stops on any login answer, a refusal included.
    view_.viewKillTimer(5);
    if (m.status != 1) {
        // This general text stays for a status without its own case, such as -2.
        const char* text = "접속 실패";
        switch (m.status) {
        case -1:
            text = "존재하지 않는 아이디 입니다.";
            break;
        case -3:
            text = "ID가 이미 사용중입니다.";
            break;
        case -5:
            text = "사용자가 꽉찼습니다.";
            break;
        case -8:
            text = "다른 게임 진행중";
            break;
        case -9:
            text = "로그인 안했음";
            break;
        case -10:
            text = "게임 타입이 다름";
            break;
        default:
            break;
        }
        refuseLogin(plat::cp949(text));
        return;
    }
    if (m.version != frame_.frameClientVersion()) {
        refuseLogin(plat::cp949("버전이 다릅니다. 서버에 접속 할 수 없음."));
        return;
    }
    ViewFields& f = fields();
    f.ballRadius = ballRadiusFor(m.gameType);
    if (m.gameType < 0 || m.gameType > 5) {
        plat::messageBox(0, plat::cp949("잘못된 게임 타입이 넘어 왔습니다."), kProgramCaption, plat::MB_OK);
        restoreWhenMaximized();
        f.m_gameType = GameThreeBall;
        frame_.framePostSysCommand(kScClose);
    } else {
        f.m_gameType = m.gameType;
    }
    view_.msgBoxShow(260, 88, 279, 324, 1, "", "notice.pvk");
    // The notice stays for at most 60000 ms, which is one minute.
    view_.msgBoxSetTimeout(60000, plat::timeGetTime());
}

void GameHandlers::frameOnSessionClosed(const GameBlock&)
{
    restoreWhenMaximized();
    // The connection is dropped at once, while timer 6 is set to follow 1.5 seconds later.
    frame_.frameDisconnect();
    view_.viewSetTimer(6, 1500);
}

// ---- the table ----

void GameHandlers::frameOnRoomOption(const GameBlock& b)
{
    RoomOptionMessage m;
    decode(b, m);
    // An invalid answer leaves the field, the panel and the buttons as they were.
    if (m.valid != 1)
        return;
    // Reduced to 0 or 1 once, so that the field, the panel and the buttons all work from the same
    // value.
    const int32_t option = m.option ? 1 : 0;
    fields().m_roomOption = option;
    view_.scorePanel().scorePanelSetOption(option);
    setOptionButtons(option);
    repaintPanel();
}

void GameHandlers::frameOnTeamChange(const GameBlock& b)
{
    TeamChangeMessage m;
    decode(b, m);
    // Any result other than 1 changes no team and only adds a chat line. On success the name may
    // still be missing from the room data, so the member text is written only when an entry is
    // found.
    if (m.result == 1) {
        // g++ 12's false alarm on assigning a short literal to a string (see platform/compiler/false_alarms.h)
        SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        if (RoomMemberTexts* e = fields().m_roomData.memberByName(m.name))
            e->team = m.team ? "B" : "A";
        SUITE_GCC_FALSE_ALARM_END
        if (isMe(m.name)) {
            fields().m_userRecord.team = m.team;
            chat(ChatRoomNotice, plat::cp949("팀을 변경 하였습니다."));
        } else {
            chat(ChatRoomNotice, m.name + plat::cp949("님이 팀을 변경 하였습니다."));
        }
        // The panel has its own numbers for the teams: team 0, shown as A, becomes 2, and the
        // other team becomes 1.
        view_.scorePanel().scorePanelSetScoreByName(m.name, m.team == 0 ? 2 : 1);
    } else {
        chat(ChatRoomNotice, plat::cp949("팀 변경이 실패 하였습니다."));
    }
    repaintPanel();
}

// The result matters only when the name is this player's; for others the request is announced as
// it comes.
void GameHandlers::frameShowGameRequest(const std::string& name, int32_t result)
{
    if (!isMe(name)) {
        chat(ChatRoomNotice, name + plat::cp949(" 님이 게임을 신청하였습니다"));
    } else if (result == 1) {
        // The flag and the two buttons change together: after a request only the cancel button can
        // be used, and frameShowGameCancel turns all three back.
        fields().m_userRecord.requested = 1;
        view_.tableButtonEnable(ButtonRequest, 0);
        view_.tableButtonEnable(ButtonCancel, 1);
        chat(ChatRoomNotice, plat::cp949("게임을 신청 하였습니다"));
    } else {
        chat(ChatRoomNotice, plat::cp949("게임 신청이 실패 하였습니다"));
    }
    // g++ 12's false alarm on assigning a short literal to a string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    if (RoomMemberTexts* e = fields().m_roomData.memberByName(name))
        e->ready = "1";
    SUITE_GCC_FALSE_ALARM_END
    view_.scorePanel().scorePanelSetStateByName(name, 1);
}

void GameHandlers::frameShowGameCancel(const std::string& name, int32_t result)
{
    // As with a request, the result is looked at only for this player's own name.
    if (!isMe(name)) {
        chat(ChatRoomNotice, name + plat::cp949(" 님이 게임 신청을 취소 하였습니다"));
    } else if (result == 1) {
        fields().m_userRecord.requested = 0;
        view_.tableButtonEnable(ButtonRequest, 1);
        view_.tableButtonEnable(ButtonCancel, 0);
        chat(ChatRoomNotice, plat::cp949("게임 신청을 취소 하였습니다"));
    }
    // g++ 12's false alarm on assigning a short literal to a string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    if (RoomMemberTexts* e = fields().m_roomData.memberByName(name))
        e->ready = "0";
    SUITE_GCC_FALSE_ALARM_END
    view_.scorePanel().scorePanelSetStateByName(name, 0);
}

void GameHandlers::frameOnGameRequest(const GameBlock& b)
{
    GameRequestMessage m;
    decode(b, m);
    // Every request value other than 1 is treated as a cancel.
    if (m.request == 1)
        frameShowGameRequest(m.name, m.result);
    else
        frameShowGameCancel(m.name, m.result);
    repaintPanel();
}

// Either explains why the game cannot start, or resets the state of the last game or practice and
// sets up the first turn. A block that fails to decode, or a status other than 1, returns before
// any game state changes.
void GameHandlers::frameOnGameStart(const GameBlock& b)
{
    GameStartMessage m;
    if (!decode(b, m))
        return;
    ViewFields& f = fields();
    CScorePanel& panel = view_.scorePanel();
    const bool master = isMe(f.m_roomData.masterName);
    if (m.status != 1) {
        // A player who is not the master gets the same text whatever the status; only the master
        // is told the exact reason.
        if (!master) {
            notice(280, plat::cp949("방장만이 게임을 시작 할 수 있습니다"), 2500);
            return;
        }
        switch (m.status) {
        case -1:
            notice(280, plat::cp949("혼자서는 게임을 시작 할 수 없습니다"), 2500);
            break;
        case -2:
            notice(280, plat::cp949("게임 신청을 하지 않은 유저가 있습니다"), 2500);
            break;
        case -3:
            notice(290, plat::cp949("편이 맞지 않습니다"), 2500);
            break;
        case -5:
            notice(290, plat::cp949("배팅 금액을 설정하세요"), 2500);
            break;
        // A status without a case, such as -4, passes without a notice.
        default:
            break;
        }
        return;
    }

    if (master) {
        f.m_giveupAllowed = 0;
        // The start button stays disabled until frameOnMoney enables it again for the master.
        view_.tableButtonEnable(ButtonStart, 0);
    }
    CRoomData& room = f.m_roomData;
    room.shooterName = m.firstShooter;
    room.shooterCompanion.clear();
    panel.scorePanelSetShooter(m.firstShooter);
    // Both own-turn marks start out equal. They can differ later, because frameOnTurn always
    // updates turnFlag but raises m_ownTurn only when m_mayShoot is set.
    const int32_t mine = isMe(m.firstShooter) ? 1 : 0;
    f.m_ownTurn = mine;
    // The record's own-turn mark follows the turn from the start, so that a
    // mark left from the last game never hands this player the first shot.
    f.m_userRecord.turnFlag = mine;
    // The shot clock is the field, the panel's seconds, the start tick and timer 3, which fires
    // every 1000 ms. They must be reset together, as frameOnTurn does too, or the panel and the
    // count drift apart.
    f.m_shotClock = 30;
    view_.viewSetTimer(3, 1000);
    panel.scorePanelSetTurnSeconds(30);
    f.m_shotClockTick = plat::timeGetTime();
    room.turnNames.fill(m.firstShooter);

    // Takes the smaller of the two, so the loop never runs past the table's arrays when
    // m_ballCount is larger.
    const int32_t count = f.m_ballCount < tableBalls ? f.m_ballCount : tableBalls;
    for (int32_t i = 0; i < count; ++i) {
        ballSetActive(f.m_balls[i]);
        f.m_balls[i].x = m.x[i];
        f.m_balls[i].y = m.y[i];
    }
    // A negative cue ball means no choice was sent, and the current selection stays.
    if (m.cueBall >= 0)
        view_.viewSelectBall(m.cueBall);

    // The request is used up by the start. Together with the ready marks cleared below, this means
    // that a new game needs a new request.
    f.m_userRecord.requested = 0;
    room.running = 1;
    f.m_userRecord.inGame = 1;
    panel.scorePanelSetStatus(1);
    setButtons({ButtonRequest, ButtonCancel, ButtonTimeUp, ButtonTimeDown}, 0);
    // Giving up is not offered in the gamble type, and frameOnMoney leaves the give-up buttons
    // alone for it as well.
    if (f.m_gameType != GameThreeBallGamble)
        view_.tableButtonEnable(ButtonGiveup, 1);
    // These are the same three types that setOptionButtons handles, so option and team cannot be
    // changed during a game.
    if (f.m_gameType == GameThreeBall || f.m_gameType == GameFourBall || f.m_gameType == GameFreePocket)
        setButtons({ButtonOptionOff, ButtonOptionOn, ButtonTeamA, ButtonTeamB}, 0);
    view_.viewFocusChatEdit();
    // g++ 12's false alarm on assigning a short literal to a string (see platform/compiler/false_alarms.h)
    SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
    for (RoomMemberTexts& e : room.members)
        e.ready = "0";
    SUITE_GCC_FALSE_ALARM_END

    f.m_ballMoveMode = 0;
    // The balls settle in the next frame; no shot's end is due for that.
    f.m_mayShoot = 0;
    f.m_shotToReport = 0;
    chat(ChatRoomNotice, plat::cp949("게임이 시작 되었습니다"));
    // Motion left from before the start would carry the balls away from the positions just set.
    for (CBall& ball : f.m_balls)
        ballStopMotion(ball);

    // The gamble type starts its clock at the full limit, the others at 0. A time value of 20
    // gives clock 20 and limit 20 in a gamble, but clock 0 and limit 20 elsewhere.
    if (f.m_gameType == GameThreeBallGamble) {
        panel.scorePanelSetClock(m.timeValue);
        panel.scorePanelSetTimeLimit(m.timeValue);
    } else {
        panel.scorePanelSetClock(0);
        panel.scorePanelSetTimeLimit(m.timeValue);
    }

    f.m_leaveReserved = 0;
    f.m_userRecord.strokeCounters[0] = f.m_userRecord.strokeCounters[1] = 0;
    // Switched off for the length of the game; frameOnMoney switches it on again.
    view_.viewSetCapture(0);
    // The per-game flags: a game is no practice, and no combo or placement
    // carries over.
    f.m_practice = 0;
    f.m_combo = 0;
    f.m_comboDisplay = 0.0f;
    f.m_placeBallIndex = -1;
    // A practice replay that still plays stops here: otherwise the scene
    // keeps the aim for it, and its next shot would follow in the game.
    view_.replayStop();
    f.m_turnBegan = 1;
    view_.viewPlaySound(7, 100);
    repaintPanel();
}

void GameHandlers::frameOnAim(const GameBlock& b)
{
    AimMessage m;
    // During the own turn the aim belongs to this player, and a message from outside must not
    // overwrite it.
    if (!decode(b, m) || m.valid != 1 || fields().m_ownTurn)
        return;
    fields().m_aimX = m.aimX;
    fields().m_aimY = m.aimY;
}

// Starts the shot locally from the positions and the stroke in the message, then records it. The
// order matters: balls are placed first, the cue ball is struck next, and the record is added
// last, when it is complete.
void GameHandlers::frameOnShot(const GameBlock& b)
{
    ShotMessage m;
    if (!decode(b, m) || m.valid != 1)
        return;
    ViewFields& f = fields();
    // Every ball starts the shot at rest, as on every other client, even when
    // a late frame left the last shot's balls rolling.
    for (int i = 0; i < tableBalls; ++i) {
        ballStopMotion(f.m_balls[i]);
        f.m_balls[i].x = m.x[i];
        f.m_balls[i].y = m.y[i];
        // Only the value 1 counts as in play; any other value becomes 0.
        f.m_balls[i].inPlay = m.inPlay[i] == 1 ? 1 : 0;
    }
    // The aim is converted once, and both the strike and the record use the converted values, so
    // the record holds what was really played.
    const float aimX = aimToTable(m.aimX);
    const float aimY = aimToTable(m.aimY);
    // The strike must follow the loop above, since ballStopMotion would otherwise take away the
    // motion it gives.
    f.cueBall().ballStrike(aimX, aimY, m.power, m.sideAngle, m.verticalAngle);
    // While m_mayShoot is 0 the shot is under way: a turn message arriving now neither gives this
    // player the table nor moves the balls.
    f.m_mayShoot = 0;
    f.m_shotToReport = 1;
    f.m_shotAwaitingEcho = 0;
    view_.viewResetShotEvents();
    view_.viewSetCuePull(0);
    view_.viewSetShotTime(plat::timeGetTime());
    // The shot clock rests while the balls roll; frameOnTurn starts it again.
    view_.viewKillTimer(3);

    const CScorePanel& panel = view_.scorePanel();
    ShotRecord r;
    r.gameType = f.m_gameType;
    r.power = m.power;
    r.cueBall = view_.viewCurrentBall();
    r.x = m.x;
    r.y = m.y;
    // Copied from the balls and not from the message, so the record holds the flags already
    // reduced to 0 or 1.
    for (int i = 0; i < tableBalls; ++i)
        r.inPlay[i] = f.m_balls[i].inPlay;
    r.sideAngle = m.sideAngle;
    r.verticalAngle = m.verticalAngle;
    r.aimX = aimX;
    r.aimY = aimY;
    // The shooter is stored as a place on the panel, matching the order of the four names saved
    // below.
    r.shooterIndex = panel.scorePanelFindName(m.shooter);
    r.gameShot = 1;
    for (int i = 0; i < 4; ++i) {
        panel.scorePanelGetName(i, r.names[i]);
        r.handicaps[i] = panel.scorePanelGetAverage(i);
        panel.scorePanelGetTeamPair(i, r.remaining[i], r.finishing[i]);
    }
    view_.shotRecorderAppend(r);
}

// Applies the outcome of the last shot to the balls and the panel, then passes the turn on. It may
// arrive while the shot still rolls on this client, so the steps that need resting balls depend on
// m_mayShoot.
void GameHandlers::frameOnTurn(const GameBlock& b)
{
    TurnMessage m;
    decode(b, m);
    ViewFields& f = fields();
    CScorePanel& panel = view_.scorePanel();

    // The in-play flags are taken at once, even while balls roll; the positions further down are
    // not.
    for (int i = 0; i < tableBalls; ++i)
        f.m_balls[i].inPlay = m.inPlay[i] == 1 ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        panel.scorePanelSetPair(i, m.shownValue[i], m.change[i]);
        panel.scorePanelSetTeamPair(i, m.remaining[i], m.finishing[i]);
    }
    panel.scorePanelSetMode(m.counter);
    if (m.cueBall >= 0)
        view_.viewSelectBall(m.cueBall);
    if (m.lastPlayer && f.m_gameType == GameThreeBallGamble)
        chat(ChatNoticeToAll, plat::cp949("마지막 유저입니다."));
    // Without a running game the panel and the cue ball are brought up to date, but no turn is
    // passed and no shot clock starts.
    if (!f.m_roomData.running)
        return;

    f.m_roomData.shooterName = m.nextShooter;
    f.m_combo = m.combo;
    f.m_comboDisplay = 22.0f;

    // Must be read before turnFlag is overwritten below. It tells whether the last turn was this
    // player's.
    const bool wasMine = f.m_userRecord.turnFlag != 0;
    const bool nextMine = isMe(m.nextShooter);
    // The line is left out only when this player keeps the turn.
    if (!nextMine || !wasMine)
        chat(ChatRoomNotice, m.nextShooter + plat::cp949("님이 칠 차례입니다"));
    panel.scorePanelSetShooter(m.nextShooter);

    int32_t remaining = 0, finishing = 0;
    panel.scorePanelGetTeamByName(f.m_userRecord.userId, remaining, finishing);
    // The sound for a negative value is for the player who had the turn. Outside the gamble type
    // it also needs something remaining: with a value of -1 and remaining 0 a three-ball game
    // stays silent.
    if (wasMine && m.shotValue < 0 && (f.m_gameType == GameThreeBallGamble || remaining > 0))
        view_.viewPlaySound(9, 100);
    bool finishingSound = false;
    if (nextMine) {
        // Values 1 to 3 select sounds 23 to 25, so 2 plays sound 24. This sound replaces the turn
        // sound and also holds back the shot sound below.
        if (finishing >= 1 && finishing <= 3) {
            view_.viewPlaySound(22 + finishing, 100);
            finishingSound = true;
        } else if (!wasMine) {
            view_.viewPlaySound(12, 100);
        }
        // With balls still rolling the player does not get the table yet, but turnFlag notes that
        // the turn is theirs.
        if (f.m_mayShoot)
            f.m_ownTurn = 1;
        f.m_userRecord.turnFlag = 1;
        f.m_turnBegan = 1;
    } else {
        f.m_userRecord.turnFlag = 0;
        f.m_ownTurn = 0;
    }
    if (!finishingSound) {
        // Values of 4 and more play sound 22, 2 and 3 play sound 21, and 1 or less plays neither.
        // This depends on the shot alone, not on whose it was.
        if (m.shotValue > 3)
            view_.viewPlaySound(22, 100);
        else if (m.shotValue > 1)
            view_.viewPlaySound(21, 100);
    }

    f.m_shotClock = 30;
    view_.viewSetTimer(3, 1000);
    panel.scorePanelSetTurnSeconds(30);
    f.m_shotClockTick = plat::timeGetTime();
    // Positions are corrected only with the balls at rest, and only for balls marked valid;
    // otherwise rolling balls would jump in the middle of the shot.
    if (f.m_mayShoot)
        for (int i = 0; i < tableBalls; ++i)
            if (m.positionValid[i]) {
                f.m_balls[i].x = m.x[i];
                f.m_balls[i].y = m.y[i];
            }
    // This has to follow the corrections above, or a position sent for ball 0 could put a pocketed
    // cue ball back on the table.
    if (!f.m_balls[0].inPlay)
        f.m_balls[0].x = f.m_balls[0].y = kCueBallParking;
    panel.scorePanelSetClock(m.clock);
    repaintPanel();
}

void GameHandlers::frameOnBallFix(const GameBlock& b)
{
    BallFixMessage m;
    if (!decode(b, m))
        return;
    ViewFields& f = fields();
    // Kind 1 puts a ball at a given place, kind 3 lets this player place the cue ball, and any
    // other kind does nothing.
    if (m.kind == 1) {
        f.m_balls[m.ball].x = m.x;
        f.m_balls[m.ball].y = m.y;
        ballSetActive(f.m_balls[0]);
    } else if (m.kind == 3) {
        f.m_ballMoveMode = 1;
        view_.viewTurnStarted();
        // The cue ball may have been pocketed, so it is made active before the player moves it.
        ballSetActive(f.m_balls[0]);
    }
}

// Ends the game on this client: turn marks, timers and buttons go back to the idle state, results
// are announced, and the table returns to practice. It is the counterpart of frameOnGameStart, so
// state set there usually needs its reset here.
void GameHandlers::frameOnMoney(const GameBlock& b)
{
    MoneyMessage m;
    decode(b, m);
    ViewFields& f = fields();
    CScorePanel& panel = view_.scorePanel();
    const bool gamble = f.m_gameType == GameThreeBallGamble;

    f.m_ownTurn = 0;
    f.m_userRecord.turnFlag = 0;
    f.m_roomData.turnCounter = 0;
    f.m_userRecord.inGame = 0;
    // With the game over the player can leave directly, so the reservation button gives way to the
    // leave button.
    view_.tableButtonEnable(ButtonLeave, 1);
    view_.tableButtonEnable(ButtonLeaveReserve, 0);
    if (!gamble)
        setButtons({ButtonGiveupModeOn, ButtonGiveupModeOff, ButtonGiveup}, 0);
    view_.viewKillTimer(3);

    view_.viewRackForGameType();

    f.m_roomData.running = 0;
    panel.scorePanelSetStatus(0);
    view_.viewSelectBall(0);
    view_.tableButtonEnable(ButtonRequest, 1);
    view_.tableButtonEnable(ButtonCancel, 0);
    panel.scorePanelClearScores();

    // The amounts are announced only in the gamble type. The sounds follow this player's own
    // entry: 19 for result 1, 20 for -1, and none for other results.
    for (const MoneyEntry& e : m.entries) {
        if (gamble)
            chat(ChatWhite, e.name + plat::cp949("님의 변경된 금액은 ") + std::to_string(e.money) + plat::cp949("입니다"));
        if (isMe(e.name)) {
            if (e.result == 1)
                view_.viewPlaySound(19, 100);
            else if (e.result == -1)
                view_.viewPlaySound(20, 100);
        }
    }

    // Every member goes back to team A and not ready, so nothing chosen for the last game counts
    // for the next.
    for (RoomMemberTexts& e : f.m_roomData.members) {
        // g++ 12's false alarm on assigning a short literal to a string (see platform/compiler/false_alarms.h)
        SUITE_GCC_FALSE_ALARM_BEGIN("-Wrestrict")
        e.team = "A";
        e.ready = "0";
        SUITE_GCC_FALSE_ALARM_END
    }
    // The master starts games and does not request them, so this takes back the request button
    // enabled above and offers the start button.
    if (isMe(f.m_roomData.masterName)) {
        view_.tableButtonEnable(ButtonStart, 1);
        setButtons({ButtonRequest, ButtonCancel}, 0);
    }

    f.m_combo = 0;
    f.m_placeBallIndex = -1;
    view_.viewKillTimer(1);
    // Practice begins only after the running flags and the combo are cleared; the next
    // frameOnGameStart turns it off again.
    view_.viewStartPractice();
    f.m_turnBegan = 1;
    f.m_cameraDistance = 937;
    f.m_cameraYaw = 4.712389f;
    setButtons({ButtonTimeUp, ButtonTimeDown}, 0);
    view_.viewSetCapture(1);
    repaintPanel();
}

void GameHandlers::frameOnTimeLimit(const GameBlock& b)
{
    TimeLimitMessage m;
    decode(b, m);
    if (!m.valid)
        return;
    // The message gives seconds and the panel takes whole minutes, with the rest dropped: 150
    // seconds become 2.
    view_.scorePanel().scorePanelSetTimeLimit(m.seconds / 60);
    view_.viewInvalidate(662, 553, 720, 584);
}

void GameHandlers::frameOnWinner(const GameBlock& b)
{
    WinnerMessage m;
    decode(b, m);
    std::string text;
    // The team form is tested first, so a team game with four members names the team and no place.
    // Without teams, more than two members get a place, such as 2 for the second, and two players
    // get a plain winner's line.
    if (m.teamGame)
        text = plat::cp949(m.team ? " B팀의 " : " A팀의 ") + m.name + plat::cp949("님이 승리 하였습니다");
    else if (fields().m_roomData.memberCount > 2)
        text = m.name + plat::cp949("님이 ") + std::to_string(m.place) + plat::cp949("등 하였습니다");
    else
        text = m.name + plat::cp949("님이 승리 하였습니다");
    // The sound plays whenever the line names this player, whatever the place.
    if (isMe(m.name))
        view_.viewPlaySound(26, 100);
    chat(ChatWhite, text);
}

void GameHandlers::frameOnGiveupMode(const GameBlock& b)
{
    GiveupModeMessage m;
    decode(b, m);
    if (!m.valid)
        return;
    const int32_t allowed = m.mode ? 1 : 0;
    fields().m_giveupAllowed = allowed;
    chat(ChatRoomNotice, plat::cp949(allowed ? "포기 가능 모드로 설정 되었습니다" : "포기 불가능 모드로 설정 되었습니다"));
    // Everyone stores the mode and sees the chat line, but the buttons change only for the player
    // named in the message.
    if (isMe(m.name))
        setGiveupModeButtons(allowed);
    view_.viewInvalidate(734, 521, 796, 558);
}

void GameHandlers::frameOnGiveup(const GameBlock& b)
{
    GiveupMessage m;
    decode(b, m);
    // Result 0 is a refusal and appears as a box for 1.5 seconds; any other result is announced in
    // the chat.
    if (m.result != 0)
        chat(ChatRoomNotice, isMe(m.name) ? plat::cp949("게임을 포기하셨습니다")
                                          : m.name + plat::cp949("님이 게임을 포기하였습니다"));
    else
        notice(280, plat::cp949("방장이 게임포기를 설정해야만 합니다"), 1500);
}

void GameHandlers::frameOnLeaveReserve(const GameBlock& b)
{
    LeaveReserveMessage m;
    decode(b, m);
    if (m.valid != 1)
        return;
    const bool reserved = m.reserved == 1;
    // Another player's reservation is only news for the chat; the field and the buttons below
    // describe this player alone.
    if (!isMe(m.name)) {
        chat(ChatRoomNotice, m.name + plat::cp949(reserved ? "님이 방 나가기를 예약하였습니다."
                                                           : "님이 방 나가기 예약을 취소 하였습니다."));
        return;
    }
    fields().m_leaveReserved = reserved ? 1 : 0;
    chat(ChatRoomNotice, plat::cp949(reserved ? "방 나가기를 예약하였습니다." : "방 나가기 예약을 취소 하였습니다."));
    // One of the two buttons is enabled at a time: leaving while nothing is reserved, and taking
    // the reservation back while it stands.
    view_.tableButtonEnable(ButtonLeave, reserved ? 0 : 1);
    view_.tableButtonEnable(ButtonLeaveReserve, reserved ? 1 : 0);
}

} // namespace billiards
