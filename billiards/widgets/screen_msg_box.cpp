/*
 * Sets up, times and paints one message box at a time. msgBoxShow resets everything and stores the
 * new box; each msgBoxDraw then checks the time-out, paints the frame, passes the mouse to the
 * button set and writes the text on top. Because msgBoxShow clears the time-out, msgBoxSetTimeout
 * has to follow it. When the time is up the whole box is reset, picture and buttons included.
 */
#include "billiards/widgets/screen_msg_box.h"

#include "billiards/assets/pvk_image.h"
#include "billiards/services/program_caption.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

#include <algorithm>

namespace billiards {

namespace {

constexpr int32_t kMsgBoxButtonW = 44;
constexpr int32_t kMsgBoxButtonH = 43;

} // namespace

void CScreenMsgBox::msgBoxReset()
{
    lines_.clear();
    lineCount_ = measureCount_ = 0;
    x_ = y_ = w_ = h_ = 0;
    textX_ = textY_ = lineSpacing_ = 0;
    visible_ = 0;
    style_ = StyleWholePicture;
    buttonCount_ = 0;
    tag_ = -1;
    timeout_ = shownAt_ = 0;
    picture_.release();
    buttons_.buttonSetClear();
}

void CScreenMsgBox::msgBoxShow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t lineCount,
                               const std::string& text, int32_t textX, int32_t textY, int32_t lineSpacing,
                               const std::string& pictureFile, int32_t buttonCount, int32_t tag, int32_t style,
                               int32_t visible)
{
    msgBoxReset();
    // lineCount only decides whether there is text: for any value above 0 the text is stored and
    // measured as one line.
    if (lineCount > 0) {
        lines_.push_back(text);
        lineCount_ = lineCount;
        measureCount_ = 1;
    }
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
    textX_ = textX;
    textY_ = textY;
    lineSpacing_ = lineSpacing;
    buttonCount_ = buttonCount;
    tag_ = tag;
    style_ = style;
    if (loadPvkImage(pictureFile, picture_) != PvkLoaded)
        plat::messageBox(0, pictureFile + plat::cp949(" 파일 열기에 실패 했습니다"), kProgramCaption, plat::MB_OK);
    // Set only after the failure message, so a draw during that message still finds the box
    // hidden.
    visible_ = visible ? 1 : 0;
    if (buttonCount == 1 || buttonCount == 2) {
        buttons_.buttonSetAllocate(buttonCount);
        buttons_.buttonSetLoadImage("msgboxbt.pvk");
        // Both buttons start at the box's corner; in the framed style placeButtons moves them at
        // each draw.
        buttons_.buttonSetDefine(0, 43, x, y, kMsgBoxButtonW, kMsgBoxButtonH, 0, 0, 0, 0, 0, 0);
        if (buttonCount == 2)
            buttons_.buttonSetDefine(1, 0, x, y, kMsgBoxButtonW, kMsgBoxButtonH, 0, 0, 0, 0, 0, 0);
    } else {
        buttonCount_ = 0;
    }
}

void CScreenMsgBox::msgBoxSetTimeout(uint32_t timeoutMs, uint32_t startTime)
{
    timeout_ = timeoutMs;
    shownAt_ = startTime;
}

int32_t CScreenMsgBox::msgBoxCheckTimeout()
{
    if (timeout_ > 0 && plat::timeGetTime() - shownAt_ > timeout_) {
        msgBoxReset();
        return 0;
    }
    return 1;
}

uint32_t CScreenMsgBox::msgBoxTimeLeft() const
{
    if (!visible_ || timeout_ == 0)
        return 0;
    const uint32_t elapsed = plat::timeGetTime() - shownAt_;
    // The box goes once more than `timeout_` has passed.
    return elapsed > timeout_ ? 1 : timeout_ - elapsed + 1;
}

int32_t CScreenMsgBox::frameTextWidth() const
{
    size_t longest = 0;
    for (int32_t i = 0; i < measureCount_ && i < static_cast<int32_t>(lines_.size()); ++i)
        longest = std::max(longest, lines_[i].size());
    // Six pixels for each byte: 20 bytes give 120, while 3 bytes are raised to 15 and give 90.
    return 6 * std::max<int32_t>(15, static_cast<int32_t>(longest));
}

void CScreenMsgBox::placeButtons()
{
    const int32_t W = frameTextWidth();
    const int32_t top = y_ + 15 * measureCount_ + 40;
    // With W = 90 and one line the buttons stand at x + 19 and x + 87, both at y + 55, inside the
    // foot that drawFramed starts at y + 45.
    buttons_.buttonSetSetPosition(0, x_ + W / 2 - 26, top, kMsgBoxButtonW, kMsgBoxButtonH);
    if (buttonCount_ == 2)
        buttons_.buttonSetSetPosition(1, x_ + W / 2 + 42, top, kMsgBoxButtonW, kMsgBoxButtonH);
}

void CScreenMsgBox::drawFramed(plat::PictureCanvas& dc)
{
    const plat::PictureView pic = picture_.view();
    const int32_t W = frameTextWidth();
    const int32_t C = W / 6;
    const int32_t L = measureCount_;
    dc.blit(x_, y_, 30, 30, pic, 0, 0);
    for (int32_t k = 0; k < C; ++k)
        dc.blit(x_ + 30 + 6 * k, y_, 6, 30, pic, 30, 0);
    dc.blit(x_ + 30 + W, y_, 30, 30, pic, 37, 0);
    for (int32_t r = 0; r < L; ++r) {
        const int32_t ry = y_ + 30 + 15 * r;
        dc.blit(x_, ry, 30, 15, pic, 0, 30);
        // Counting from 1 with the offset 24 puts the first piece at x + 30, in line with the top
        // and the foot.
        for (int32_t u = 1; u <= C; ++u)
            dc.blit(x_ + 24 + 6 * u, ry, 6, 15, pic, 30, 30);
        dc.blit(x_ + 30 + W, ry, 30, 15, pic, 37, 30);
    }
    const int32_t by = y_ + 30 + 15 * L;
    // Buttons need the taller foot: with one line the box is 30 + 15 + 70 = 115 high, without
    // buttons 75.
    const int32_t bh = buttonCount_ ? 70 : 30;
    const int32_t sy = buttonCount_ ? 75 : 45;
    dc.blit(x_, by, 30, bh, pic, 0, sy);
    for (int32_t k = 0; k < C; ++k)
        dc.blit(x_ + 30 + 6 * k, by, 6, bh, pic, 30, sy);
    dc.blit(x_ + 30 + W, by, 30, bh, pic, 37, sy);
}

int32_t CScreenMsgBox::msgBoxDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held)
{
    if (!visible_)
        return -1;
    if (!msgBoxCheckTimeout())
        return -1;
    if (style_ == StyleFramed) {
        // The places must be set before buttonSetDrawAll tests the mouse against them.
        placeButtons();
        drawFramed(dc);
    } else {
        dc.blit(x_, y_, w_, h_, picture_.view(), 0, 0);
    }
    const int32_t clicked = buttonCount_ ? buttons_.buttonSetDrawAll(dc, mouseX, mouseY, held) : -1;
    dc.setTextColor(plat::RGB(255, 255, 255));
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int32_t step = static_cast<int32_t>(i) * lineSpacing_;
        if (style_ == StyleFramed)
            dc.textOut(x_ + 30, y_ + 30 + step, lines_[i]);
        else
            dc.textOut(textX_, textY_ + step, lines_[i]);
    }
    return clicked < 0 ? 0 : clicked + 1;
}

} // namespace billiards
