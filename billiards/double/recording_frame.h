#pragma once
// A stand-in for the frame in tests of the handlers, the senders, the
// widgets and the dialogs: it keeps every block it is asked to send while
// "connected", and records the chat lines, system commands and quits.
#include "billiards/handlers/game_handlers.h"
#include "billiards/services/view_services.h"

#include <string>
#include <vector>

namespace billiards {

class RecordingFrame final : public FrameServices, public HandlerFrame {
public:
    // The view that receives the chat lines (frameAddChatLine), when set.
    ViewServices* view = nullptr;

    std::string userId = "tester";
    std::string serverHost = "127.0.0.1";
    int32_t serverPort = 7100;
    int32_t handshakeDone = 1;
    int32_t displayState = 1;
    uint32_t window = 0;
    bool connected = true;
    int32_t connectResult = 1;  // what frameConnect answers
    std::string clientVersion = "1.01.400";

    std::vector<GameBlock> sent;
    std::vector<uint32_t> sysCommands;
    std::vector<int32_t> quits;
    int disconnects = 0;
    int quitAnswersAwaited = 0;
    int connects = 0;

    // The codes of the blocks sent, in order.
    std::vector<int32_t> sentCodes() const;

    const std::string& frameUserId() const override { return userId; }
    const std::string& frameServerHost() const override { return serverHost; }
    int32_t frameServerPort() const override { return serverPort; }
    int32_t frameHandshakeDone() const override { return handshakeDone; }
    int32_t frameDisplayState() const override { return displayState; }
    uint32_t frameWindow() const override { return window; }
    bool frameConnected() const override { return connected; }
    int32_t frameConnect(const std::string&, int32_t) override
    {
        ++connects;
        if (!connectResult)
            return 0;
        connected = true;
        return 1;
    }
    void frameSendMessage(const GameBlock& block) override
    {
        if (connected)
            sent.push_back(block);
    }
    void frameDisconnect() override
    {
        if (!connected)
            return;
        connected = false;
        ++disconnects;
    }
    void frameAwaitQuitAnswer() override { ++quitAnswersAwaited; }
    void frameAddChatLine(uint32_t colour, const std::string& text) override
    {
        if (view)
            view->chatLogAddLine(colour, text);
    }
    const std::string& frameClientVersion() const override { return clientVersion; }
    void framePostSysCommand(uint32_t command) override { sysCommands.push_back(command); }
    void frameQuit(int32_t exitCode) override { quits.push_back(exitCode); }
};

} // namespace billiards
