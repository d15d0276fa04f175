// The two screens: the waiting room and the table, entered when the server
// moves the user out of or into a room.
#include "billiards/physics/racks.h"
#include "billiards/view/morvell_view.h"
#include "platform/window/window.h"

namespace billiards {

// OnInitialUpdate also calls this during start-up, before the buttons are defined and the sounds
// loaded. The layout and state resets therefore run unconditionally, while the button and sound
// work waits behind m_ready, which the start-up sets to 1 only near its end.
void CMorvellView::viewEnterWaitingRoom()
{
    ViewFields& f = f_;
    // A press or release the table's frames have not seen stays there.
    m_frameButton.reset();
    // 1.
    f.m_screen = 0;
    viewSetCapture(1);
    m_roomGrid.waitRoomGridResetAll();
    viewKillTimer(3);
    f.m_ownTurn = 0;
    f.m_ballMoveMode = 0;
    f.m_chatOnTable = 1;
    if (setup_.placeRenderWindow)
        setup_.placeRenderWindow(false, kRenderX, kRenderY, kRenderW, kRenderH);
    // 2.
    if (m_chatEdit.hwnd())
        plat::moveWindow(m_chatEdit.hwnd(), 138, 566, 362, 16);
    // Both edits are created only if the view has a window handle at start-up, so each is checked
    // before it is moved.
    if (m_whisperEdit)
        plat::moveWindow(m_whisperEdit, 534, 566, 126, 16);
    m_chatLog.chatLogSetup(20, 7, 137, 463, 14, 0, 0, 0, 0);
    // 3.
    m_userList.userListClear();
    m_userList.userListSetRect(566, 61, 177, 336);
    m_userList.userListSetFirst(0);
    m_userList.userListSetVisibleRows(20);
    m_userList.userListSetNameOffset(0, 0);
    m_titleBar.titleBarPlainLook();
    // The waiting room is no room, whichever message brought the player here
    // (an accepted leave names none).
    m_titleBar.titleBarSetRoom(0, "");
    // 4.
    if (f.m_ready) {
        // Sound 6 is the music that viewEnterTable starts. loadSounds marks it as looping, so
        // leaving the table has to stop it.
        viewStopSound(6);
        // Buttons 10 and 11 occupy the same rectangle at 502,564, so one goes off as the other
        // comes on.
        m_waitButtons.buttonSetEnable(10, 0);
        m_waitButtons.buttonSetEnable(11, 1);
        f.m_chatMode = 0;
    }
    // 5.
    viewFocusChatEdit();
    viewInvalidate(0, 0, kWidth, kHeight);
}

// Must run after the resets in viewEnterTable, which zero m_practice and m_ownTurn; called
// earlier, both flags set here would be lost.
void CMorvellView::practiceSetUp()
{
    ViewFields& f = f_;
    f.m_practice = 1;
    f.m_ownTurn = 1;
    viewRackForGameType();
    viewSelectBall(0);
    for (CBall& b : f.m_balls)
        ballStopMotion(b);
    f.m_userRecord.strokeCounters[0] = f.m_userRecord.strokeCounters[1] = 0;
}

void CMorvellView::viewEnterTable()
{
    ViewFields& f = f_;
    m_frameButton.reset();
    // 1.
    f.m_screen = 1;
    viewSetCapture(0);
    f.m_cameraDistance = 937;
    // 4.712389 is 3π/2, or 270 degrees expressed in radians.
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
    // 2.
    if (setup_.placeRenderWindow)
        setup_.placeRenderWindow(true, kRenderX, kRenderY, kRenderW, kRenderH);
    // The restart follows the placing of the render window, so it runs with the window already at
    // its table position.
    d3dRestart();
    // 3.
    m_tableButtons.buttonSetEnable(0, 0);
    // Buttons 0, 1, 2 and 13 share the rectangle at 744,521, and 3, 4, 11 and 12 share the one at
    // 740,567. Only 1 and 3 are switched on here. The gamble game also switches off 11, 12 and 13,
    // which leaves one live button in each place.
    m_tableButtons.buttonSetEnable(1, 1);
    m_tableButtons.buttonSetEnable(2, 0);
    m_tableButtons.buttonSetEnable(3, 1);
    for (int32_t i = 4; i <= 10; ++i)
        m_tableButtons.buttonSetEnable(i, 0);
    if (f.m_gameType == GameThreeBallGamble)
        for (int32_t i : {11, 12, 13})
            m_tableButtons.buttonSetEnable(i, 0);
    for (CNumberGrid& g : f.m_roomData.grids)
        g.numberGridFill();
    // 4.
    f.m_shotClock = 30;
    if (m_chatEdit.hwnd())
        plat::moveWindow(m_chatEdit.hwnd(), 67, 577, 324, 13);
    if (m_whisperEdit)
        plat::moveWindow(m_whisperEdit, 428, 577, 119, 13);
    m_chatLog.chatLogSetup(9, 8, 20, 20, 15, 0xFFFFFF, 6000, 1, 1);
    // 5.
    for (RoomMemberTexts& m : f.m_roomData.members)
        m.ready.assign(1, '0');
    if (frame_.frameConnected())
        m_titleBar.titleBarTnLook();
    viewFocusChatEdit();
    // 6.
    for (CBall& b : f.m_balls)
        b.kind = f.m_gameType;
    viewRackForGameType();
    for (CBall& b : f.m_balls)
        ballSetActive(b);
    viewSelectBall(0);
    // 7.
    f.m_roomData.enterTableClear();
    // 8.
    viewPlaySound(6, f.m_musicOn ? 100 : 0);
    f.m_userRecord.requested = 0;
    m_titleBar.titleBarEnableHelp();
    // The help window is the waiting room's; at the table the flag it left
    // shows the table's help panel instead.
    viewShowHelpDialog(0);
    m_scorePanel.scorePanelReset();
    // Buttons 14 and 15 lie on the same spot at 395,576, so just one of them may be on; 15 goes
    // with m_chatMode 0.
    m_tableButtons.buttonSetEnable(14, 0);
    m_tableButtons.buttonSetEnable(15, 1);
    f.m_chatMode = 0;
    // 9.
    if (!f.m_userRecord.inGame)
        practiceSetUp();
    viewFocusChatEdit();
    viewInvalidate(0, 0, kWidth, kHeight);
}

} // namespace billiards
