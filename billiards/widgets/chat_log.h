#pragma once
// The chat and notice lines of the billiards view, newest first: under the
// room grid on the waiting room, in the table's top-left corner on the table,
// where they expire one by one. Each line keeps at most 67 bytes, cut on a
// character boundary, and its colour (0, the programs' "no colour", becomes
// yellow).
#include "platform/canvas/picture_canvas.h"
#include "platform/surface/text.h"

#include <cstdint>
#include <deque>
#include <string>

namespace billiards {

struct ChatLine {
    std::string text;  // at most 67 bytes
    uint32_t colour = 0;
    bool operator==(const ChatLine&) const = default;
};

class CChatLog {
public:
    static constexpr size_t kLineBytes = 67;
    static constexpr int32_t kWidth = 469;

    CChatLog();
    virtual ~CChatLog();
    CChatLog(const CChatLog&) = delete;
    CChatLog& operator=(const CChatLog&) = delete;

    // Drops every line and sets the log up; the colour is kept and never read.
    int32_t chatLogSetup(int32_t lineLimit, int32_t visibleLines, int32_t x, int32_t y, int32_t lineHeight,
                         uint32_t colour, uint32_t expiry, int32_t direction, int32_t shadow);
    int32_t chatLogAddLine(const std::string& text, uint32_t colour);
    int32_t chatLogDropOldest();
    void chatLogSetOrigin(int32_t x, int32_t y);
    // (x, y, width 469, height lineHeight x visibleLines).
    plat::Rect chatLogGetRect() const;
    // Drops the oldest line when `expiry` has passed since the last change:
    // at most one line per call. 0 when the log never expires, else 1.
    int32_t chatLogExpire();
    // The next chatLogExpire (the next drawing) would drop a line.
    bool chatLogExpiryDue() const;
    void chatLogDraw(plat::PictureCanvas& dc);
    void chatLogDestroy();

    int32_t count() const { return static_cast<int32_t>(lines_.size()); }
    // Line 0 is the newest.
    const ChatLine& line(int32_t i) const { return lines_[i]; }
    int32_t firstVisible = 0;

private:
    int32_t lineLimit_ = 0;
    int32_t visibleLines_ = 0;
    uint32_t expiry_ = 0;
    uint32_t lastChange_ = 0;
    int32_t x_ = 0, y_ = 0, lineHeight_ = 0;
    int32_t shadow_ = 0;
    int32_t direction_ = 0;
    uint32_t colour_ = 0;
    std::deque<ChatLine> lines_;
    plat::HFONT font_ = nullptr;
};

} // namespace billiards
