/*
 * Plays the view's part in memory: calls change plain fields, button arrays, lists and a timer
 * map, and some add their name to a call log. The game state sits in fields_, which the senders
 * and the physics work on as well. Entering the table resets that state, racks the balls and goes
 * on to the practice set-up; entering the waiting room empties the lists and the grid. Timers pass
 * through viewSetTimer and viewKillTimer, which keep the map and the optional hooks in step, and
 * an expiry arrives through onTimer.
 */
#include "billiards/double/recording_view.h"

#include "billiards/physics/physics_frame.h"
#include "billiards/physics/racks.h"
#include "billiards/physics/shot_rules.h"
#include "billiards/services/program_caption.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <algorithm>

namespace billiards {

RecordingView::RecordingView(FrameServices& frame) : frame_(frame), senders_(fields_, frame, panel_)
{
    tableButtons.fill(1);
    replayButtons.fill(1);
    fields_.m_fps = 60.0f;
}

bool RecordingView::called(const std::string& entry) const
{
    // Compares whole entries, so part of a recorded name finds nothing.
    return std::find(calls.begin(), calls.end(), entry) != calls.end();
}

void RecordingView::stepPhysics()
{
    // Physics runs only while no shot may be made; once m_mayShoot is set, further steps leave the
    // balls alone.
    if (!fields_.m_mayShoot)
        scenePhysicsFrame(fields_, *this);
}

void RecordingView::onTimer(int32_t id)
{
    // Each branch kills its timer first, so every id fires once per setting. Ids 5 and 6 both
    // count a shutdown and call quit with 1 if that hook is set, but only 5 shows a message and
    // disconnects the frame.
    if (id == 5) {
        viewKillTimer(5);
        plat::messageBox(0, plat::cp949("서버로부터 응답이 없습니다."), kProgramCaption, plat::MB_OK);
        frame_.frameDisconnect();
        ++shutdowns;
        if (quit)
            quit(1);
    } else if (id == 6) {
        viewKillTimer(6);
        ++shutdowns;
        if (quit)
            quit(1);
    } else {
        viewKillTimer(id);
    }
}

// The billiards:: prefix reaches the free function; without it the lookup would stop at this
// member, whose parameters do not fit.
void RecordingView::viewCountShotEvent(const StepResult& step) { billiards::viewCountShotEvent(fields_, step); }
void RecordingView::viewResetShotEvents() { billiards::viewResetShotEvents(fields_); }

void RecordingView::viewSetTimer(int32_t id, uint32_t ms)
{
    // Setting an id again overwrites its interval, and the hook is called each time.
    timers[id] = ms;
    if (armTimer)
        armTimer(id, ms);
}

void RecordingView::viewKillTimer(int32_t id)
{
    // Killing an id that is not in the map is harmless; the hook is still told.
    timers.erase(id);
    if (disarmTimer)
        disarmTimer(id);
}

void RecordingView::viewSelectBall(int32_t index)
{
    // Any other index leaves the current ball as it was.
    if (index == 0 || index == 1)
        fields_.m_currentBall = index;
}

void RecordingView::viewRackForGameType()
{
    // The count is taken from m_gameType, so the type must be set before this call.
    fields_.m_ballCount = ballCountFor(fields_.m_gameType);
    rackForGameType(fields_);
}

void RecordingView::practiceSetUp()
{
    fields_.m_practice = 1;
    fields_.m_ownTurn = 1;
    viewRackForGameType();
    viewSelectBall(0);
    // Done after the rack, so the balls start at rest whatever motion they had before.
    for (CBall& b : fields_.m_balls)
        ballStopMotion(b);
    fields_.m_userRecord.strokeCounters[0] = fields_.m_userRecord.strokeCounters[1] = 0;
}

void RecordingView::viewStartPractice()
{
    calls.push_back("viewStartPractice");
    // The call is logged either way, but a game in progress keeps its balls, turn and stroke
    // counters.
    if (!fields_.m_userRecord.inGame)
        practiceSetUp();
}

void RecordingView::viewTurnStarted()
{
    calls.push_back("viewTurnStarted");
    fields_.m_cameraMode = 1;
    viewPlaySound(5, 100);
}

void RecordingView::viewEnterWaitingRoom()
{
    calls.push_back("viewEnterWaitingRoom");
    ViewFields& f = fields_;
    // The counterpart of viewEnterTable: m_screen 0 and capture 1 here, 1 and 0 there.
    f.m_screen = 0;
    capture = 1;
    grid.fill(GridCell{});
    viewKillTimer(3);
    f.m_ownTurn = 0;
    f.m_ballMoveMode = 0;
    f.m_chatOnTable = 1;
    chat.clear();
    users.clear();
    f.m_chatMode = 0;
}

void RecordingView::viewEnterTable()
{
    calls.push_back("viewEnterTable");
    ViewFields& f = fields_;
    f.m_screen = 1;
    capture = 0;
    f.m_cameraDistance = 937;
    f.m_cameraYaw = 4.712389f;
    f.m_ownTurn = 0;
    f.m_userRecord.inGame = 0;
    f.m_userRecord.turnFlag = 0;
    f.m_ballMoveMode = 0;
    f.m_practice = 0;
    f.m_roomOption = 0;
    f.m_chatOnTable = 1;
    f.m_ctrlHeld = 0;
    f.m_combo = 0;
    tableButtons[0] = 0;
    tableButtons[1] = 1;
    tableButtons[2] = 0;
    tableButtons[3] = 1;
    // Of buttons 0 to 10, only 1 and 3 end up on.
    for (int i = 4; i <= 10; ++i)
        tableButtons[i] = 0;
    if (f.m_gameType == GameThreeBallGamble)
        tableButtons[11] = tableButtons[12] = tableButtons[13] = 0;
    f.m_shotClock = 30;
    chat.clear();
    for (RoomMemberTexts& m : f.m_roomData.members)
        m.ready.assign(1, '0');
    for (CBall& b : f.m_balls)
        b.kind = f.m_gameType;
    viewRackForGameType();
    for (CBall& b : f.m_balls)
        ballSetActive(b);
    viewSelectBall(0);
    f.m_roomData.enterTableClear();
    // With the music off the sound is still requested, at 0 in place of 100.
    viewPlaySound(6, f.m_musicOn ? 100 : 0);
    f.m_userRecord.requested = 0;
    panel_.scorePanelReset();
    tableButtons[14] = 0;
    tableButtons[15] = 1;
    f.m_chatMode = 0;
    // inGame was cleared above, so this runs unless a call in between set it again. It overrides
    // the earlier zeros: m_practice and m_ownTurn both end at 1.
    if (!f.m_userRecord.inGame)
        practiceSetUp();
}

void RecordingView::msgBoxShow(int32_t x, int32_t y, int32_t width, int32_t height, int32_t buttons,
                               const std::string& text, const std::string& picture, int32_t tag)
{
    // Starting from a fresh box drops the timeout, style and text position of the one before, so
    // msgBoxSetTimeout has to come after the show.
    msgBox = MessageBox{};
    msgBox.visible = true;
    msgBox.x = x;
    msgBox.y = y;
    msgBox.width = width;
    msgBox.height = height;
    msgBox.buttons = buttons;
    msgBox.tag = tag;
    msgBox.text = text;
    msgBox.picture = picture;
}

void RecordingView::msgBoxShowStyled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineCount,
                                     const std::string& text, int32_t textX, int32_t textY, int32_t lineSpacing,
                                     const std::string& picture, int32_t buttons, int32_t tag, int32_t style,
                                     int32_t visible)
{
    // A line count of 0 or less drops the text. The fields below must follow this call, which
    // resets them and makes the box visible.
    msgBoxShow(x, y, width, height, buttons, lineCount > 0 ? text : std::string(), picture, tag);
    msgBox.visible = visible != 0;
    msgBox.textX = textX;
    msgBox.textY = textY;
    msgBox.lineSpacing = lineSpacing;
    msgBox.style = style;
}

void RecordingView::msgBoxSetTimeout(uint32_t ms, uint32_t startTime)
{
    msgBox.timeoutMs = ms;
    msgBox.shownAt = startTime;
}

void RecordingView::titleBarSetRoom(int32_t room, const std::string& title)
{
    // A room of 0 or below clears the number and the title together.
    titleRoom = room > 0 ? room : 0;
    titleText = room > 0 ? title : std::string();
}

void RecordingView::userListAdd(const std::string& name, int32_t icon, int32_t level, int32_t, int32_t,
                                int32_t score)
{
    // Names are not checked for repeats, so adding one twice gives two rows.
    users.push_back({name, icon, level, score});
}

void RecordingView::userListRemove(const std::string& name)
{
    // Takes out the first matching row only; an unknown name changes nothing.
    auto it = std::find_if(users.begin(), users.end(), [&](const UserRow& r) { return r.name == name; });
    if (it != users.end())
        users.erase(it);
}

void RecordingView::waitRoomGridSetRoom(int32_t cell, const std::string& title, int32_t password)
{
    if (cell < 0 || cell >= 72)
        return;
    // Replaces the whole cell, so players and state set earlier are lost; the two setters below
    // belong after it.
    grid[cell] = GridCell{title, password, 0, 4, 1};
}

void RecordingView::waitRoomGridSetPlayers(int32_t cell, int32_t players, int32_t maximum)
{
    if (cell < 0 || cell >= 72)
        return;
    grid[cell].players = players;
    grid[cell].maximum = maximum;
}

void RecordingView::waitRoomGridSetState(int32_t cell, int32_t state)
{
    if (cell >= 0 && cell < 72)
        grid[cell].state = state;
}

void RecordingView::tableButtonEnable(int32_t index, int32_t on)
{
    // Any nonzero value is stored as 1, and an index outside 0 to 15 is ignored.
    if (index >= 0 && index < 16)
        tableButtons[index] = on ? 1 : 0;
}

void RecordingView::replayButtonEnable(int32_t index, int32_t on)
{
    if (index >= 0 && index < 8)
        replayButtons[index] = on ? 1 : 0;
}

void RecordingView::replayStop()
{
    // Tested before the flag is cleared: spin and hit point go back to 0 and 45 only if a replay
    // was running, so a stop without one keeps the player's aim. The buttons and timer 10 are
    // reset in both cases.
    if (fields_.m_replayPlaying) {
        fields_.m_spinOffsetX = fields_.m_spinOffsetY = 0;
        fields_.m_hitX = fields_.m_hitY = 45;
    }
    fields_.m_replayPlaying = 0;
    replayButtonEnable(7, 0);
    replayButtonEnable(2, 1);
    viewKillTimer(10);
}

void RecordingView::roomInfoDlgClear()
{
    // Clearing empties the contents but leaves the dialog shown or hidden as it was.
    bool visible = roomInfo.visible;
    roomInfo = RoomInfo{};
    roomInfo.visible = visible;
}

void RecordingView::roomInfoDlgAddMember(int32_t index, const std::string& name, int32_t value)
{
    if (index < 0 || index >= 4)
        return;
    roomInfo.names[index] = name;
    roomInfo.values[index] = value;
    // The count follows the last index given, so members go in rising order: 0, 1, 2 gives 3.
    roomInfo.count = index + 1;
}

void RecordingView::userInfoDlgSetField(int32_t index, const std::string& text)
{
    // Accepts 0 to 16 and ignores the rest.
    if (index >= 0 && index < 17)
        userInfo.fields[index] = text;
}

} // namespace billiards
