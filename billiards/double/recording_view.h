#pragma once
// A stand-in for the view (CMorvellView) in
// tests of the frame, the handlers, the widgets and the dialogs. It keeps the
// view's fields and a real score panel, sends through the real senders, runs
// the real physics frame, and records what is asked of the widgets as state
// a test can read: the table and replay buttons, the grid cells, the user
// list, the chat lines, the message box, the caption bar, the information
// windows, timers and sounds. Entering the waiting room or a table, racks and
// practice set their fields as the view does.
#include "billiards/senders/view_senders.h"
#include "billiards/panel/score_panel.h"
#include "billiards/services/view_services.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace billiards {

class RecordingView final : public ViewServices {
public:
    explicit RecordingView(FrameServices& frame);

    // ---- what a test reads ----
    struct GridCell {
        std::string title;
        int32_t password = 0;
        int32_t players = 0;
        int32_t maximum = 4;
        int32_t state = 1;
        bool operator==(const GridCell&) const = default;
    };
    struct UserRow {
        std::string name;
        int32_t icon = 0;
        int32_t level = 0;
        int32_t score = 0;
        bool operator==(const UserRow&) const = default;
    };
    struct ChatLine {
        uint32_t colour = 0;
        std::string text;
        bool operator==(const ChatLine&) const = default;
    };
    struct MessageBox {
        bool visible = false;
        int32_t x = 0, y = 0, width = 0, height = 0, buttons = 0, tag = 0;
        int32_t textX = 0, textY = 0, lineSpacing = 0, style = -1;  // style -1: the short form
        std::string text;
        std::string picture;
        uint32_t timeoutMs = 0;
        uint32_t shownAt = 0;
    };
    struct RoomInfo {
        bool visible = false;
        std::string title;
        int32_t room = 0;
        int32_t count = 0;
        std::array<std::string, 4> names;
        std::array<int32_t, 4> values{};
    };
    struct UserInfo {
        bool visible = false;
        std::array<std::string, 17> fields;
    };
    struct Sound {
        int32_t index = 0;
        int32_t volume = 0;
        bool operator==(const Sound&) const = default;
    };

    std::array<int32_t, 16> tableButtons{};   // 1 enabled
    std::array<int32_t, 8> replayButtons{};
    std::array<GridCell, 72> grid;
    std::vector<UserRow> users;
    std::vector<ChatLine> chat;
    MessageBox msgBox;
    int32_t titleRoom = 0;
    std::string titleText;
    bool maximized = false;
    RoomInfo roomInfo;
    UserInfo userInfo;
    std::map<int32_t, uint32_t> timers;  // running timers and their periods
    std::vector<Sound> sounds;
    std::vector<ShotRecord> shotRecords;
    std::vector<std::string> calls;  // every other operation, as "name args"
    int32_t capture = -1;            // the last viewSetCapture value
    int shutdowns = 0;
    int captionCloses = 0;
    int helpShown = 0;
    int d3dCleanups = 0;
    int d3dRestarts = 0;
    int32_t d3dRestartResult = 1;    // what d3dRestart answers
    int invalidations = 0;

    // Ends the program (the live double posts the quit; tests record it).
    std::function<void(int32_t)> quit;
    // Starts and stops real timers (the live double); tests leave it empty.
    std::function<void(int32_t id, uint32_t ms)> armTimer;
    std::function<void(int32_t id)> disarmTimer;

    // The physics of one frame at m_fps while a shot runs (as the scene does).
    void stepPhysics();
    // The view's timers 5 (no answer) and 6 (quit after the session closed).
    void onTimer(int32_t id);
    const ChatLine* lastChat() const { return chat.empty() ? nullptr : &chat.back(); }
    bool called(const std::string& entry) const;

    // ---- ViewServices ----
    ViewFields& fields() override { return fields_; }
    CScorePanel& scorePanel() override { return panel_; }
    FrameServices& frame() override { return frame_; }

    bool frameConnected() const override { return frame_.frameConnected(); }
    void viewPlaySound(int32_t index, int32_t volume) override { sounds.push_back({index, volume}); }
    void viewCountShotEvent(const StepResult& step) override;
    void viewSendShotEnd() override { senders_.viewSendShotEnd(); }
    void frameAddChatLine(uint32_t colour, const std::string& text) override { frame_.frameAddChatLine(colour, text); }
    void viewSetTimer(int32_t id, uint32_t ms) override;
    void viewStartPractice() override;
    void viewTurnStarted() override;
    void viewInvalidate(int32_t, int32_t, int32_t, int32_t) override { ++invalidations; }

    void viewEnterWaitingRoom() override;
    void viewEnterTable() override;
    void viewShutdown() override { ++shutdowns; }
    void viewKillTimer(int32_t id) override;
    void d3dCleanup() override { ++d3dCleanups; }
    int32_t d3dRestart() override
    {
        ++d3dRestarts;
        return d3dRestartResult;
    }
    void d3dOnMove() override { calls.push_back("d3dOnMove"); }
    void viewSelectBall(int32_t index) override;
    int32_t viewCurrentBall() const override { return fields_.m_currentBall; }
    void viewSetCapture(int32_t on) override { capture = on; }
    void viewResetShotEvents() override;
    void viewSetCuePull(int32_t distance) override { cuePull_ = distance; }
    void viewSetShotTime(uint32_t ms) override { fields_.m_shotStartTime = ms; }
    void viewRackForGameType() override;
    void shotRecorderAppend(const ShotRecord& record) override { shotRecords.push_back(record); }
    void viewFocusChatEdit() override {}
    void viewSetWhisperTarget(const std::string& name) override { fields_.m_whisperTarget = name; }
    void viewShowHelpDialog(int32_t show) override { helpShown = show; }
    bool viewHelpDialogShown() const override { return helpShown != 0; }
    void viewInvalidateErase(int32_t, int32_t, int32_t, int32_t) override { ++invalidations; }

    ViewSenders& viewSenders() override { return senders_; }

    void msgBoxShow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t buttons, const std::string& text,
                    const std::string& picture, int32_t tag = 0) override;
    void msgBoxShowStyled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineCount,
                          const std::string& text, int32_t textX, int32_t textY, int32_t lineSpacing,
                          const std::string& picture, int32_t buttons, int32_t tag, int32_t style,
                          int32_t visible) override;
    void msgBoxSetTimeout(uint32_t ms, uint32_t startTime) override;

    bool titleBarIsMaximized() override { return maximized; }
    void titleBarToggleMaximize() override { maximized = !maximized; }
    void titleBarFollowDisplay(bool fullScreen) override { maximized = fullScreen; }
    void titleBarClose() override { ++captionCloses; }
    void titleBarSetRoom(int32_t room, const std::string& title) override;

    void userListAdd(const std::string& name, int32_t icon, int32_t level, int32_t a, int32_t b,
                     int32_t score) override;
    void userListRemove(const std::string& name) override;
    void waitRoomGridSetRoom(int32_t cell, const std::string& title, int32_t password) override;
    void waitRoomGridSetPlayers(int32_t cell, int32_t players, int32_t maximum) override;
    void waitRoomGridSetState(int32_t cell, int32_t state) override;
    void chatLogAddLine(uint32_t colour, const std::string& text) override { chat.push_back({colour, text}); }

    void tableButtonEnable(int32_t index, int32_t on) override;
    void replayButtonEnable(int32_t index, int32_t on) override;
    // As the panel's stop: playing 0, play shown instead of stop, timer 10
    // gone, the hit point of a replay that played back at the centre.
    void replayStop() override;

    void roomInfoDlgClear() override;
    void roomInfoDlgShow() override { roomInfo.visible = true; }
    void roomInfoDlgSetTitle(const std::string& title) override { roomInfo.title = title; }
    void roomInfoDlgSetValue(int32_t roomNumber) override { roomInfo.room = roomNumber; }
    void roomInfoDlgAddMember(int32_t index, const std::string& name, int32_t value) override;
    void userInfoDlgShow() override { userInfo.visible = true; }
    void userInfoDlgSetField(int32_t index, const std::string& text) override;

private:
    void practiceSetUp();

    ViewFields fields_;
    CScorePanel panel_;
    FrameServices& frame_;
    ViewSenders senders_;
    int32_t cuePull_ = 0;
};

} // namespace billiards
