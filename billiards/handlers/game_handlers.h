#pragma once
// The handlers of the server's messages: one per code of the dispatch table,
// each reading its record once through the codec's bounded reader and then
// calling the view's services, the score panel and the room records. They
// run on the client's one thread and keep no state of their own.
#include "billiards/protocol/game_block.h"
#include "billiards/services/view_services.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace billiards {

// What the handlers need of the frame besides the view's services.
class HandlerFrame {
public:
    virtual ~HandlerFrame() = default;
    // The client's version text, compared with the login result's.
    virtual const std::string& frameClientVersion() const = 0;
    virtual void frameDisconnect() = 0;
    // Posts a system command (SC_CLOSE) to the frame itself.
    virtual void framePostSysCommand(uint32_t command) = 0;
    // Ends the message loop with this exit code.
    virtual void frameQuit(int32_t exitCode) = 0;
};

// Chat colours (0x00BBGGRR).
enum : uint32_t {
    ChatWhite = 0xFFFFFF,
    ChatRoomNotice = 0xFF00,
    ChatNoticeToAll = 0xFF,
    ChatUserError = 0xFF0000,
    ChatDropped = 0x9B,
    ChatCyan = 0xFFFF00,
};

// The table buttons by their index in the view's set of 16.
enum TableButton : int32_t {
    ButtonStart = 0,
    ButtonRequest = 1,
    ButtonCancel = 2,
    ButtonLeave = 3,
    ButtonLeaveReserve = 4,
    ButtonTimeUp = 5,
    ButtonTimeDown = 6,
    ButtonOptionOff = 7,
    ButtonOptionOn = 8,
    ButtonTeamA = 9,
    ButtonTeamB = 10,
    ButtonGiveupModeOn = 11,
    ButtonGiveupModeOff = 12,
    ButtonGiveup = 13,
};

class GameHandlers {
public:
    GameHandlers(ViewServices& view, HandlerFrame& frame) : view_(view), frame_(frame) {}

    // Calls the handler of the block's code: 0 for code 0, 1 for every other
    // code (codes outside the table are ignored).
    int32_t frameDispatchMessage(const GameBlock& block);

    // Seconds since 1970, for the user information's connection time; tests
    // set their own.
    std::function<int64_t()> epochSeconds;

    // Login and connection.
    void frameOnServerReady(const GameBlock& b);
    void frameOnLoginResult(const GameBlock& b);
    void frameOnSessionClosed(const GameBlock& b);
    void frameOnKeepAlive(const GameBlock& b);
    // Lobby and rooms.
    void frameOnUserDropped(const GameBlock& b);
    void frameOnRoomMove(const GameBlock& b);
    void frameOnUserEntered(const GameBlock& b);
    void frameOnRoomEntry(const GameBlock& b);
    void frameOnUserList(const GameBlock& b);
    void frameOnLeaveResult(const GameBlock& b);
    void frameOnRoomState(const GameBlock& b);
    void frameOnUserLeft(const GameBlock& b);
    void frameOnUserChanged(const GameBlock& b);
    void frameOnChat(const GameBlock& b);
    void frameOnRoomInfo(const GameBlock& b);
    void frameOnUserInfo(const GameBlock& b);
    // The table.
    void frameOnRoomOption(const GameBlock& b);
    void frameOnTeamChange(const GameBlock& b);
    void frameOnGameRequest(const GameBlock& b);
    void frameOnGameStart(const GameBlock& b);
    void frameOnAim(const GameBlock& b);
    void frameOnShot(const GameBlock& b);
    void frameOnTurn(const GameBlock& b);
    void frameOnBallFix(const GameBlock& b);
    void frameOnMoney(const GameBlock& b);
    void frameOnTimeLimit(const GameBlock& b);
    void frameOnWinner(const GameBlock& b);
    void frameOnGiveupMode(const GameBlock& b);
    void frameOnGiveup(const GameBlock& b);
    void frameOnLeaveReserve(const GameBlock& b);
    void emptyOneArg(const GameBlock&) {}

    using Handler = void (GameHandlers::*)(const GameBlock&);
    // The handler of each code 0..0xA1 (null: ignored). Code 0 is null too;
    // the dispatcher answers it with 0.
    static const std::array<Handler, kHighestServerCode + 1>& dispatchTable();

private:
    void frameShowGameRequest(const std::string& name, int32_t result);
    void frameShowGameCancel(const std::string& name, int32_t result);
    bool isMe(const std::string& name) const { return !name.empty() && name == fields().m_userRecord.userId; }
    ViewFields& fields() const { return view_.fields(); }
    void chat(uint32_t colour, const std::string& text) { view_.frame().frameAddChatLine(colour, text); }
    // The painted box with one button and "msgbox2.pvk", closing after ms.
    void notice(int32_t x, const std::string& text, uint32_t ms);
    void restoreWhenMaximized();
    void refuseLogin(const std::string& text);
    void setButtons(std::initializer_list<int32_t> indexes, int32_t on);
    void setOptionButtons(int32_t option);
    void setGiveupModeButtons(int32_t allowed);
    void repaintPanel() { view_.viewInvalidate(0, 518, 800, 600); }

    ViewServices& view_;
    HandlerFrame& frame_;
};

} // namespace billiards
