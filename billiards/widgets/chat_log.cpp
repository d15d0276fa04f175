/*
 * Keeps coloured lines with the newest at the front and paints a window of them. Adding a line may
 * push out the oldest, and each drawing first lets chatLogExpire drop at most one. Both restart
 * lastChange_, from which the expiry is counted. chatLogSetup has to come before the first line,
 * because the limit starts at 0 and a line would be dropped at once.
 */
#include "billiards/widgets/chat_log.h"

#include "platform/encoding/cp949.h"
#include "platform/time/clock.h"

#include <algorithm>

namespace billiards {

CChatLog::CChatLog() : font_(plat::createFont(12, 6, 500, plat::cp949("굴림체"))) {}

CChatLog::~CChatLog() { chatLogDestroy(); }

void CChatLog::chatLogDestroy()
{
    lines_.clear();
    plat::deleteFont(font_);
    font_ = nullptr;
}

int32_t CChatLog::chatLogSetup(int32_t lineLimit, int32_t visibleLines, int32_t x, int32_t y, int32_t lineHeight,
                               uint32_t colour, uint32_t expiry, int32_t direction, int32_t shadow)
{
    lines_.clear();
    lineLimit_ = lineLimit;
    visibleLines_ = visibleLines;
    x_ = x;
    y_ = y;
    lineHeight_ = lineHeight;
    colour_ = colour;
    expiry_ = expiry;
    direction_ = direction;
    shadow_ = shadow;
    firstVisible = 0;
    lastChange_ = 0;
    return 1;
}

int32_t CChatLog::chatLogAddLine(const std::string& text, uint32_t colour)
{
    ChatLine line;
    line.text = text.substr(0, plat::cp949FitLength(text.data(), text.size(), kLineBytes));
    line.colour = colour == 0 ? plat::RGB(255, 255, 0) : colour;
    lines_.push_front(std::move(line));
    // With lineLimit 10 the tenth line pushes out the oldest, so nine stay.
    if (count() >= lineLimit_)
        chatLogDropOldest();
    lastChange_ = plat::timeGetTime();
    return 1;
}

int32_t CChatLog::chatLogDropOldest()
{
    if (lines_.empty())
        return 0;
    lines_.pop_back();
    return 1;
}

void CChatLog::chatLogSetOrigin(int32_t x, int32_t y)
{
    x_ = x;
    y_ = y;
}

plat::Rect CChatLog::chatLogGetRect() const { return {x_, y_, x_ + kWidth, y_ + lineHeight_ * visibleLines_}; }

int32_t CChatLog::chatLogExpire()
{
    if (expiry_ == 0)
        return 0;
    const uint32_t now = plat::timeGetTime();
    // Unsigned subtraction keeps the age right when the millisecond clock wraps. Restarting the
    // time gives the next line a full expiry of its own instead of letting all old lines go in
    // quick succession.
    if (now - lastChange_ > expiry_) {
        chatLogDropOldest();
        lastChange_ = now;
    }
    return 1;
}

bool CChatLog::chatLogExpiryDue() const
{
    return expiry_ != 0 && !lines_.empty() && plat::timeGetTime() - lastChange_ > expiry_;
}

void CChatLog::chatLogDraw(plat::PictureCanvas& dc)
{
    chatLogExpire();
    const int32_t n = std::min(count(), visibleLines_);
    if (n <= 0)
        return;
    plat::HFONT previous = dc.selectFont(font_);
    // Rows are filled upwards from here. With lineHeight 15, 5 visible and 2 lines, direction 0
    // starts at y + 75 and puts the newest at y + 60; any other direction starts at y + 30, so the
    // older line sits at y.
    int32_t bottom = direction_ == 0 ? y_ + lineHeight_ * visibleLines_ : y_ + lineHeight_ * n;
    for (int32_t i = firstVisible; i < firstVisible + n && i < count(); ++i) {
        const ChatLine& l = lines_[i];
        bottom -= lineHeight_;
        if (shadow_) {
            const bool bright = plat::GetRValue(l.colour) > 150 || plat::GetGValue(l.colour) > 150 ||
                                plat::GetBValue(l.colour) > 150;
            // The shadow is painted first so that the text covers it.
            dc.setTextColor(bright ? plat::RGB(0, 0, 0) : plat::RGB(255, 255, 255));
            dc.textOut(x_ + 1, bottom + 1, l.text);
        }
        dc.setTextColor(l.colour);
        dc.textOut(x_, bottom, l.text);
    }
    dc.selectFont(previous);
}

} // namespace billiards
