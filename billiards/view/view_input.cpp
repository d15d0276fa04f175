// The view's mouse, keys and buttons on both screens. This first form keeps
// the start-up, the screens and the paint working (the cursor's place, the
// capture flag, practice); the stroke, aiming, hot keys and the buttons'
// actions come with the input's own change.
#include "billiards/view/morvell_view.h"

namespace billiards {

void CMorvellView::OnLButtonDown(uint32_t, int32_t x, int32_t y)
{
    f_.m_leftDown = 1;
    m_mouseX = x;
    m_mouseY = y;
}

void CMorvellView::OnMouseMove(uint32_t, int32_t x, int32_t y)
{
    m_mouseX = x;
    m_mouseY = y;
}

void CMorvellView::OnLButtonUp(uint32_t, int32_t x, int32_t y)
{
    f_.m_leftDown = 0;
    m_mouseX = x;
    m_mouseY = y;
}

void CMorvellView::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) {}

bool CMorvellView::PreTranslateMessage(plat::UINT, plat::WPARAM, plat::LPARAM) { return false; }

void CMorvellView::viewOnKickButton() {}
void CMorvellView::viewWaitRoomButtonAction(int32_t) {}
void CMorvellView::viewTableButtonAction(int32_t) {}
void CMorvellView::viewUserListAction(int32_t) {}

void CMorvellView::viewMsgBoxInput(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY)
{
    m_msgBox.msgBoxDraw(dc, mouseX, mouseY, f_.m_leftDown);
}

void CMorvellView::viewSetCapture(int32_t on) { f_.m_freeCursor = on ? 1 : 0; }

void CMorvellView::viewSetCuePull(int32_t distance)
{
    cuePull_ = distance;
    f_.m_pull = distance;
}

void CMorvellView::viewStartPractice()
{
    if (!f_.m_userRecord.inGame)
        practiceSetUp();
}

} // namespace billiards
