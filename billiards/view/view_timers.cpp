// The view's timers: the shot clock (3), the server's answer time-out (5),
// the quit after the session closed (6), saving and loading shots (8, 9),
// the next replayed shot (10) and the end of a painted box's time (11).
#include "billiards/physics/ball_in_hand.h"
#include "billiards/senders/view_senders.h"
#include "billiards/view/morvell_view.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

namespace billiards {

void CMorvellView::OnTimer(int32_t id)
{
    switch (id) {
    case 3:
        viewShotClock();
        break;
    case 5:
        viewKillTimer(5);
        viewModalBox(plat::cp949("서버로부터 응답이 없습니다."));
        frame_.frameDisconnect();
        if (m_titleBar.titleBarIsMaximized())
            m_titleBar.titleBarToggleMaximize();
        // No longer connected: the caption bar's close shuts down and quits.
        m_titleBar.titleBarClose();
        break;
    case 6:
        viewKillTimer(6);
        viewShutdown();
        viewQuit(1);
        break;
    case 8:
        viewKillTimer(8);
        saveShots();
        break;
    case 9:
        viewKillTimer(9);
        loadShots();
        break;
    case 10:
        viewKillTimer(10);
        replayPlayStep();
        break;
    case kMsgBoxTimer:
        viewMsgBoxTimer();
        break;
    default:
        break;
    }
}

void CMorvellView::viewMsgBoxTimer()
{
    viewKillTimer(kMsgBoxTimer);
    if (!m_msgBox.msgBoxIsVisible())
        return;
    if (!m_msgBox.msgBoxCheckTimeout()) {
        // What the box covered is painted again, the whole screen at once.
        viewInvalidate(0, 0, kWidth, kHeight);
        return;
    }
    if (const uint32_t left = m_msgBox.msgBoxTimeLeft())
        viewArmTimer(kMsgBoxTimer, left);
}

void CMorvellView::viewShotClock()
{
    ViewFields& f = f_;
    viewKillTimer(3);
    // Whole seconds of real time since the turn began: a late tick takes
    // more, and the part of a second that a tick did not take is carried to
    // the next one (the base moves by whole seconds only), so the clock keeps
    // to real time whenever the timer fires.
    const uint32_t seconds = (plat::timeGetTime() - f.m_shotClockTick) / 1000;
    if (seconds == 0) {
        // A tick before the second is full moves nothing: no repaint, no aim.
        viewArmTimer(3, 1000);
        return;
    }
    f.m_shotClock -= static_cast<int32_t>(seconds);
    f.m_shotClockTick += seconds * 1000;
    m_scorePanel.scorePanelSetTurnSeconds(f.m_shotClock);

    if (f.m_shotClock > 0) {
        const PanelRect r = m_scorePanel.scorePanelTick();
        viewInvalidate(r.left, r.top, r.right, r.bottom);
        if (f.m_shotClock == 6) {
            if (!f.m_ownTurn) {
                viewArmTimer(3, 1000);
                return;
            }
            viewPlaySound(15, 100);
        }
        if (f.m_ownTurn)
            viewSenders().viewSendAim();
        viewArmTimer(3, 1000);
        return;
    }

    f.m_shotClock = 30;
    frameAddChatLine(0x010101, plat::cp949("샷 시간 초과"));
    const bool pocketGame =
        f.m_gameType == GameFifteen || f.m_gameType == GameNine || f.m_gameType == GameFreePocket;
    if (pocketGame && f.m_ballMoveMode) {
        const bool fixedLine = f.m_gameType == GameFifteen || f.m_gameType == GameNine;
        viewPlaceBall(f, 0, fixedLine, m_mouseX, m_mouseY);
        if (f.m_ownTurn && !f.m_practice)
            viewSenders().viewSendBallFix(f.m_currentBall);
        f.m_ballMoveMode = 0;
    }
    if (f.m_ownTurn) {
        viewSenders().viewSendShot(0.0f, 0.0f, 0, 0.0f, 0.0f);
        f.m_shotAwaitingEcho = 1;
    }
}

} // namespace billiards
