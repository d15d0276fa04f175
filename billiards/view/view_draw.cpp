// Painting: the waiting room through its back buffer, the table's lower part
// (score panel and buttons), the caption bar, and the 2D overlay drawn over
// every frame of the table.
#include "billiards/view/morvell_view.h"
#include "platform/picture/picture.h"
#include "platform/window/present.h"

#include <cmath>

namespace billiards {

void CMorvellView::drawWaitingRoom()
{
    plat::PictureCanvas dc(m_backBuffer.view());
    const int32_t held = f_.m_leftDown;
    const int32_t mx = hoverX(), my = hoverY();
    dc.blit(0, 0, kWidth, kHeight, m_pictures.waitmain.view(), 0, 0);
    m_roomGrid.waitRoomGridDraw(dc, mx, my);
    const int32_t clicked = m_waitButtons.buttonSetDrawAll(dc, mx, my, held);
    m_chatLog.chatLogDraw(dc);
    // The list's own click tracking is not used: a row acts on the press
    // (viewUserListInput).
    m_userList.userListDraw(dc, mx, my, held, &m_pictures.visitlevel, 1);
    // The scroll bar runs over the users; a dragged thumb scrolls the list.
    m_scrollBar.imageScrollBarSetRange(0, m_userList.userListCount());
    if (m_scrollBar.imageScrollBarDraw(dc, mx, my, held))
        m_userList.userListSetFirst(m_scrollBar.value());
    if (m_msgBox.msgBoxIsVisible())
        viewMsgBoxInput(dc, mx, my, held);
    // A click that completed during the paint acts as the mouse's own would.
    if (clicked >= 0)
        viewWaitRoomButtonAction(clicked);
    plat::blitPicture(m_screenPicture.view(), 0, 0, kWidth, kHeight, m_backBuffer.view(), 0, 0, plat::RasterOp::Copy);
}

void CMorvellView::drawTableLower()
{
    plat::PictureCanvas dc(m_screenPicture.view());
    if (f_.m_gameType == GameThreeBallGamble)
        m_scorePanel.scorePanelDraw(dc);
    else
        m_scorePanel.scorePanelDrawGame(dc, f_.m_gameType);
    // A press the painted box took is no press of the buttons beneath it.
    const int32_t held = f_.m_leftDown && !m_frameButton.boxHoldsPress();
    const int32_t clicked = m_tableButtons.buttonSetDrawAll(dc, hoverX(), hoverY(), held);
    if (m_kickVisible)
        m_kickButton.DrawItem(dc);
    if (clicked >= 0) {
        viewTableButtonAction(clicked);
        viewWantFrame();
    }
}

void CMorvellView::OnDraw()
{
    if (f_.m_screen == 0)
        drawWaitingRoom();
    else
        drawTableLower();
    // The caption bar over the top of either screen.
    m_titleBar.OnPaint();
    plat::blitPicture(m_screenPicture.view(), 0, 0, CTitleBarDlg::kWidth, CTitleBarDlg::kHeight,
                      m_titleBar.surface().view(), 0, 0, plat::RasterOp::Copy);
    const bool shown = m_hwnd && plat::presentPicture(m_hwnd, m_screenPicture.view());
    // The first picture of a started view (not a paint during its start-up).
    if (shown && f_.m_ready && setup_.firstPicture) {
        const std::function<void()> first = std::move(setup_.firstPicture);
        setup_.firstPicture = nullptr;
        first();
    }

    // The first paint of a screen asks for one more, whole.
    int32_t& latch = f_.m_screen == 0 ? m_latchWaiting : m_latchTable;
    if (latch) {
        latch = 0;
        (f_.m_screen == 0 ? m_latchTable : m_latchWaiting) = 1;
        viewInvalidate(0, 0, kWidth, kHeight);
    }
}

void CMorvellView::drawPowerGauge(plat::PictureCanvas& dc)
{
    if (f_.m_screen != 1 || !f_.m_ownTurn || !f_.m_ctrlHeld)
        return;
    const plat::PictureView power = m_pictures.power.view();
    const int32_t h = static_cast<int32_t>(std::trunc(f_.m_maxPull * 4.6));
    dc.blit(764, 470 - h, 11, h, power, 69, 470 - h, plat::RasterOp::And);
    dc.blit(764, 470 - h, 11, h, power, 58, 470 - h, plat::RasterOp::Or);
    dc.blit(750, 5, 29, 490, power, 29, 0, plat::RasterOp::And);
    dc.blit(750, 5, 29, 490, power, 0, 0, plat::RasterOp::Or);
}

void CMorvellView::viewDrawOverlayOn(plat::PictureView target)
{
    if (f_.m_screen != 1)
        return;
    // The button as this frame sees it: each press and release once, at
    // the place it happened, even when both came since the last frame.
    const bool change = m_frameButton.changesWaiting();
    const FrameButtonLatch::Look button = m_frameButton.nextFrame(m_mouseX, m_mouseY);
    const bool away = m_pointerAway && !change;
    const int32_t mx = away ? -1 : button.x;
    const int32_t my = away ? -1 : button.y - kRenderY;
    plat::PictureCanvas dc(target);
    if (f_.m_chatOnTable)
        m_chatLog.chatLogDraw(dc);
    if (f_.m_helpOverlay)
        dc.blit(503, 0, 800, 470, m_pictures.help3d.view(), 0, 0);
    dc.blit(750, 491, 29, 5, m_pictures.mark3d.view(), 29, 0, plat::RasterOp::And);
    dc.blit(750, 491, 29, 5, m_pictures.mark3d.view(), 0, 0, plat::RasterOp::Or);
    if (f_.m_mayShoot)
        drawPowerGauge(dc);
    // A press the box took is the box's alone; the box answers no other.
    if (f_.m_replayPanel && !f_.m_userRecord.inGame)
        replayPanelDraw(dc, mx, my, button.held && !button.boxs);
    viewMsgBoxInput(dc, mx, my, button.held && button.boxs);
    // The next change waits for its frame; the last one's answer shows in
    // the frame after it.
    if (button.held != overlayLeftDown_ || m_frameButton.changesWaiting()) {
        overlayLeftDown_ = button.held;
        viewWantFrame();
    }
}

void CMorvellView::viewDrawOverlay(plat3d::Device3D& device)
{
    const plat::PictureView target = device.lockBackBuffer();
    if (target.pixels)
        viewDrawOverlayOn(target);
    device.unlockBackBuffer();
}

} // namespace billiards
